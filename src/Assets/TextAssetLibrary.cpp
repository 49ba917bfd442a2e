#include "TextAssetLibrary.h"
#include "NameRules.h"

#include "Math/DovraRandom.h"
#include "debug/Debug.h"
#include "utilities/Buffer.h"
#include "vfs/Manager.h"

namespace
{
	// The whole file, or false with an error line naming it.
	bool readFile(const char *filename, Buffer<std::byte> *outBytes)
	{
		if (!VFS::Manager::get().read(filename, outBytes))
		{
			DebugLogErrorFormat("Could not read \"%s\".", filename);
			return false;
		}

		return true;
	}

	// An entry of a chunk list chosen by one draw. An empty list fails the index assertion rather than
	// dividing by zero.
	const std::string &drawChunkEntry(const TextAssetParser::NameChunks &nameChunks, int chunkIndex, DovraRandom &random)
	{
		DebugAssertIndex(chunkIndex, static_cast<int>(nameChunks.size()));
		const std::vector<std::string> &chunk = nameChunks[chunkIndex];
		const int count = static_cast<int>(chunk.size());
		DebugAssertIndex(0, count);
		return chunk[random.next() % count];
	}
} // namespace

bool TextAssetLibrary::initArtifactText()
{
	bool success = true;
	const std::pair<const char *, TextAssetParser::ArtifactTexts *> files[] = { { ARTIFACT_TEXT_1_FILENAME, &this->artifactTavernText1 },
		                                                                        { ARTIFACT_TEXT_2_FILENAME, &this->artifactTavernText2 } };

	for (const auto &[filename, texts] : files)
	{
		Buffer<std::byte> bytes;
		success &= readFile(filename, &bytes) && TextAssetParser::parseArtifactText(filename, bytes, texts);
	}

	return success;
}

bool TextAssetLibrary::initDungeonTxt()
{
	Buffer<std::byte> bytes;
	if (!readFile(DUNGEON_TXT_FILENAME, &bytes))
	{
		return false;
	}

	TextAssetParser::parseDungeonTxt(TextAssetParser::asText(bytes), &this->dungeonTxt);
	return true;
}

bool TextAssetLibrary::initNameChunks()
{
	Buffer<std::byte> bytes;
	return readFile(NAME_CHUNKS_FILENAME, &bytes) && TextAssetParser::parseNameChunks(NAME_CHUNKS_FILENAME, bytes, &this->nameChunks);
}

bool TextAssetLibrary::initQuestionTxt()
{
	Buffer<std::byte> bytes;
	if (!readFile(QUESTION_TXT_FILENAME, &bytes))
	{
		return false;
	}

	TextAssetParser::parseQuestionTxt(TextAssetParser::asText(bytes), &this->questionTxt);
	return true;
}

bool TextAssetLibrary::initSpellMakerDescriptions()
{
	Buffer<std::byte> bytes;
	if (!readFile(SPELL_MAKER_FILENAME, &bytes))
	{
		return false;
	}

	TextAssetParser::parseSpellMakerDescriptions(SPELL_MAKER_FILENAME, TextAssetParser::asText(bytes), &this->spellMakerDescriptions);
	return true;
}

bool TextAssetLibrary::initTradeText()
{
	bool success = true;
	const std::pair<const char *, DovraTradeText *> files[] = { { EQUIP_DAT_FILENAME, &this->equipDat },
		                                                        { MUGUILD_DAT_FILENAME, &this->muguildDat },
		                                                        { SELLING_DAT_FILENAME, &this->sellingDat },
		                                                        { TAVERN_DAT_FILENAME, &this->tavernDat } };

	for (const auto &[filename, text] : files)
	{
		Buffer<std::byte> bytes;
		success &= readFile(filename, &bytes) && TextAssetParser::parseTradeText(filename, bytes, text);
	}

	return success;
}

bool TextAssetLibrary::init()
{
	DebugLog("Initializing text assets.");

	// The readers of these files append: a second start (a new game folder) must not keep the first one's entries.
	this->dungeonTxt.clear();
	this->nameChunks.clear();
	this->questionTxt.clear();

	// Every file is loaded even after one fails.
	bool success = this->initArtifactText();
	success &= this->initDungeonTxt();
	success &= this->initNameChunks();
	success &= this->initQuestionTxt();
	success &= this->initSpellMakerDescriptions();
	success &= this->templateDat.init(TEMPLATE_DAT_FILENAME);
	success &= this->initTradeText();
	return success;
}

std::string TextAssetLibrary::generateNpcName(int raceID, bool isMale, DovraRandom &random) const
{
	std::string name;
	for (const NameRule &rule : NameRules::get(raceID, isMale))
	{
		switch (rule.type)
		{
		case NameRuleType::RandomChunk:
			name += drawChunkEntry(this->nameChunks, rule.chunkIndex, random);
			break;
		case NameRuleType::Literal:
			name += rule.text;
			break;
		case NameRuleType::ChanceChunk:
		case NameRuleType::ChanceChunkText:
			// The chance draw is the only one consumed when the step is skipped.
			if ((random.next() % 100) <= rule.chance)
			{
				name += drawChunkEntry(this->nameChunks, rule.chunkIndex, random);
				if (rule.type == NameRuleType::ChanceChunkText)
				{
					name += rule.text;
				}
			}
			break;
		}
	}

	return name;
}

const TextAssetParser::ArtifactTexts &TextAssetLibrary::getArtifactTavernText1() const
{
	return this->artifactTavernText1;
}

const TextAssetParser::ArtifactTexts &TextAssetLibrary::getArtifactTavernText2() const
{
	return this->artifactTavernText2;
}

const TextAssetParser::DungeonEntries &TextAssetLibrary::getDungeonTxtEntries() const
{
	return this->dungeonTxt;
}

const TextAssetParser::NameChunks &TextAssetLibrary::getNameChunks() const
{
	return this->nameChunks;
}

const std::vector<CharacterQuestion> &TextAssetLibrary::getQuestionTxtQuestions() const
{
	return this->questionTxt;
}

const std::string &TextAssetLibrary::getSpellMakerDescription(int index) const
{
	DebugAssertIndex(index, static_cast<int>(this->spellMakerDescriptions.size()));
	return this->spellMakerDescriptions[index];
}

const DovraTemplateDat &TextAssetLibrary::getTemplateDat() const
{
	return this->templateDat;
}

const DovraTradeText &TextAssetLibrary::getEquipDat() const
{
	return this->equipDat;
}

const DovraTradeText &TextAssetLibrary::getMuguildDat() const
{
	return this->muguildDat;
}

const DovraTradeText &TextAssetLibrary::getSellingDat() const
{
	return this->sellingDat;
}

const DovraTradeText &TextAssetLibrary::getTavernDat() const
{
	return this->tavernDat;
}
