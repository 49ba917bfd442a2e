#ifndef TESTKIT_TEXT_ASSET_WRITER_H
#define TESTKIT_TEXT_ASSET_WRITER_H

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "Assets/DovraArtifactTavernText.h"
#include "Assets/DovraTradeText.h"

namespace TestKit
{
	// Writers of the files of the text asset library. The line files end every line with a carriage return
	// and a line feed, as the game's own do.
	class TextAssetWriter
	{
	public:
		struct NameChunk
		{
			std::vector<std::string> names;
			int gap = 0; // Bytes after the strings that the chunk's length field still covers.
		};

		struct Question
		{
			std::vector<std::string> descriptionLines; // The first begins with the question's digit.
			std::array<std::vector<std::string>, 3> answerLines; // The first of each begins with "a", "b", "c".
		};

		struct SpellMakerDescription
		{
			int index;
			std::vector<std::string> lines;
		};

		struct TemplateEntry
		{
			int key;
			char letter; // 0 for none.
			std::vector<std::string> lines; // Text lines, "&" after each value.
		};

		// Strings each followed by a NUL.
		static std::string writeNulStrings(const std::vector<std::string> &strings);

		// ARTFACT1.DAT, ARTFACT2.DAT: 16 artifacts of 15 NUL-terminated texts.
		static std::string writeArtifactText(const std::array<DovraArtifactTavernText, 16> &artifacts);

		// EQUIP.DAT, MUGUILD.DAT, SELLING.DAT, TAVERN.DAT: 75 NUL-terminated texts, [i][j][k] at 15i + 3j + k.
		static std::string writeTradeText(const DovraTradeText &texts);

		// DUNGEON.TXT: per entry the title line, the description's lines (split at its line feeds) and "#".
		static std::string writeDungeonTxt(const std::vector<std::pair<std::string, std::string>> &entries);

		// NAMECHNK.DAT: per chunk a u16 length (header included), a u8 count and the NUL-terminated names.
		static std::string writeNameChunks(const std::vector<NameChunk> &chunks);

		// QUESTION.TXT: each question's description lines, then its answers' lines.
		static std::string writeQuestionTxt(const std::vector<Question> &questions);

		// SPELLMKR.TXT: "#NN" and the lines of each description, then a lone "#" that ends the file.
		static std::string writeSpellMakerTxt(const std::vector<SpellMakerDescription> &descriptions);

		// TEMPLATE.DAT: "#NNNN" with the letter, then the entry's lines; a ";" line after the last entry.
		static std::string writeTemplateDat(const std::vector<TemplateEntry> &entries);

		// The text lines of values: each value followed by "&", one per line.
		static std::vector<std::string> makeTemplateLines(const std::vector<std::string> &values);
	};
} // namespace TestKit

#endif
