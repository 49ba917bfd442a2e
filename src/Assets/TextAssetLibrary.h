#ifndef TEXT_ASSET_LIBRARY_H
#define TEXT_ASSET_LIBRARY_H

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "CharacterQuestion.h"
#include "DovraArtifactTavernText.h"
#include "DovraTemplateDat.h"
#include "DovraTradeText.h"
#include "TextAssetParser.h"

#include "utilities/Singleton.h"

class DovraRandom;

// The original game's text data files for the whole run: artifact and trade texts, dungeon texts, name
// chunks, class questions, spell-maker descriptions and the keyed templates. Filled once at start-up,
// read-only afterwards.
class TextAssetLibrary : public Singleton<TextAssetLibrary>
{
private:
	TextAssetParser::ArtifactTexts artifactTavernText1;
	TextAssetParser::ArtifactTexts artifactTavernText2;
	TextAssetParser::DungeonEntries dungeonTxt;
	TextAssetParser::NameChunks nameChunks;
	std::vector<CharacterQuestion> questionTxt;
	TextAssetParser::SpellMakerDescriptions spellMakerDescriptions;
	DovraTemplateDat templateDat;
	DovraTradeText equipDat;
	DovraTradeText muguildDat;
	DovraTradeText sellingDat;
	DovraTradeText tavernDat;

	bool initArtifactText();
	bool initDungeonTxt();
	bool initNameChunks();
	bool initQuestionTxt();
	bool initSpellMakerDescriptions();
	bool initTradeText();
public:
	static constexpr char ARTIFACT_TEXT_1_FILENAME[] = "ARTFACT1.DAT";
	static constexpr char ARTIFACT_TEXT_2_FILENAME[] = "ARTFACT2.DAT";
	static constexpr char DUNGEON_TXT_FILENAME[] = "DUNGEON.TXT";
	static constexpr char NAME_CHUNKS_FILENAME[] = "NAMECHNK.DAT";
	static constexpr char QUESTION_TXT_FILENAME[] = "QUESTION.TXT";
	static constexpr char SPELL_MAKER_FILENAME[] = "SPELLMKR.TXT";
	static constexpr char TEMPLATE_DAT_FILENAME[] = "TEMPLATE.DAT";
	static constexpr char EQUIP_DAT_FILENAME[] = "EQUIP.DAT";
	static constexpr char MUGUILD_DAT_FILENAME[] = "MUGUILD.DAT";
	static constexpr char SELLING_DAT_FILENAME[] = "SELLING.DAT";
	static constexpr char TAVERN_DAT_FILENAME[] = "TAVERN.DAT";

	virtual ~TextAssetLibrary() = default;

	// Loads every file, going on after a failure; true only when all of them loaded.
	bool init();

	// A person's name for the race (0 to 23) and sex from the name chunks, drawing from the generator.
	std::string generateNpcName(int raceID, bool isMale, DovraRandom &random) const;

	const TextAssetParser::ArtifactTexts &getArtifactTavernText1() const;
	const TextAssetParser::ArtifactTexts &getArtifactTavernText2() const;
	const TextAssetParser::DungeonEntries &getDungeonTxtEntries() const;
	const TextAssetParser::NameChunks &getNameChunks() const;
	const std::vector<CharacterQuestion> &getQuestionTxtQuestions() const;
	const std::string &getSpellMakerDescription(int index) const;
	const DovraTemplateDat &getTemplateDat() const;
	const DovraTradeText &getEquipDat() const;
	const DovraTradeText &getMuguildDat() const;
	const DovraTradeText &getSellingDat() const;
	const DovraTradeText &getTavernDat() const;
};

#endif
