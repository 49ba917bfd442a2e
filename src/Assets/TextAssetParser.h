#ifndef TEXT_ASSET_PARSER_H
#define TEXT_ASSET_PARSER_H

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CharacterQuestion.h"
#include "DovraArtifactTavernText.h"
#include "DovraTradeText.h"

#include "utilities/Span.h"

// Parsers of the text asset files, on bytes already read. Each stays inside its data; a file it can't use
// gives an error line naming the file, and what was parsed before the fault is kept.
namespace TextAssetParser
{
	constexpr int ARTIFACT_COUNT = 16;
	constexpr int SPELL_MAKER_DESCRIPTION_COUNT = 43;

	using ArtifactTexts = std::array<DovraArtifactTavernText, ARTIFACT_COUNT>;
	using DungeonEntries = std::vector<std::pair<std::string, std::string>>;
	using NameChunks = std::vector<std::vector<std::string>>;
	using SpellMakerDescriptions = std::array<std::string, SPELL_MAKER_DESCRIPTION_COUNT>;

	std::string_view asText(Span<const std::byte> bytes);

	// Lines cut at line feeds; a carriage return before a line feed stays with its line. Text after the
	// last line feed is one more line (a final line feed adds no empty line).
	std::vector<std::string_view> splitLines(std::string_view text);

	// The number at the start of the text as the standard string-to-integer conversion reads it (leading
	// white space, an optional sign, decimal digits, anything after them ignored); empty when there are no
	// digits or the number is outside the int range.
	std::optional<int> parseLeadingInt(std::string_view text);

	// ARTFACT1.DAT and ARTFACT2.DAT: 240 NUL-terminated strings, 15 per artifact. False when fewer.
	bool parseArtifactText(const char *filename, Span<const std::byte> bytes, ArtifactTexts *outTexts);

	// EQUIP.DAT, MUGUILD.DAT, SELLING.DAT, TAVERN.DAT: 75 NUL-terminated strings. False when fewer.
	bool parseTradeText(const char *filename, Span<const std::byte> bytes, DovraTradeText *outText);

	// DUNGEON.TXT: a title line, description lines and a line beginning with "#" per entry. Empty lines are
	// skipped; an entry still open at the end is dropped.
	void parseDungeonTxt(std::string_view text, DungeonEntries *outEntries);

	// NAMECHNK.DAT: chunks of a u16 length (with the header), a u8 count and that many NUL-terminated strings.
	// False for a chunk that doesn't fit the file or its own length, for an empty chunk list the name recipes
	// use, and for fewer lists than they need.
	bool parseNameChunks(const char *filename, Span<const std::byte> bytes, NameChunks *outChunks);

	// QUESTION.TXT: questions starting at a line that begins with a digit, answers at lines beginning with
	// "a", "b" or "c". Empty lines are skipped; the last question is always emitted.
	void parseQuestionTxt(std::string_view text, std::vector<CharacterQuestion> *outQuestions);

	// The category tag "(5l)", "(5c)" or "(5v)" of an answer as 0, 1 or 2; -1 with an error line without one.
	int getAnswerCategory(const std::string &text);

	// SPELLMKR.TXT: numbered descriptions opened by "#NN" lines; a "#" line shorter than three characters
	// ends the file. Lines without an open description and bad numbers are logged and skipped.
	void parseSpellMakerDescriptions(const char *filename, std::string_view text, SpellMakerDescriptions *outDescriptions);
} // namespace TextAssetParser

#endif
