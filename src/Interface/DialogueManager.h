#ifndef DIALOGUE_MANAGER_H
#define DIALOGUE_MANAGER_H

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "DialogueDirectionsEntry.h"

#include "Math/Vector2f.h"

class Game;

// The conversation under way (the NPC talked to, the gender of the last person named, the direction the
// where-is answer points) and the replacement of the percent codes in NPC texts. Game keeps one for the run.
class DialogueManager
{
public:
	static constexpr int WHERE_IS_ENTRY_COUNT = 9;
	static constexpr int LINE_LENGTH = 65;
	static constexpr int MAX_SUBSTITUTIONS = 64; // Inserted values are scanned too, so a value naming its own code would never end.

	// Gives the value of FunctionMappings entry mappingIndex.
	using CodeEvaluator = std::function<std::string(int mappingIndex)>;

	int entityInstID;                 // The NPC talked to; -1 outside conversations.
	int subjectGender;                // -1 unknown, 0 male, 1 female.
	std::optional<int> directionName; // Index into the cardinal direction words.
private:
	Game *game;
	std::array<DialogueDirectionsEntry, WHERE_IS_ENTRY_COUNT> cityWhereIsEntries, wildWhereIsEntries;

public:
	DialogueManager();

	// Keeps the game and builds both where-is lists from the executable data.
	void init(Game &game);

	const std::array<DialogueDirectionsEntry, WHERE_IS_ENTRY_COUNT> &getCityWhereIsEntries() const;
	const std::array<DialogueDirectionsEntry, WHERE_IS_ENTRY_COUNT> &getWildWhereIsEntries() const;

	// Ends the conversation: no NPC, no gender, no direction.
	void resetConversation();

	// The text with its codes replaced, broken into lines of 65 characters. A conversation must be open.
	std::string getSubstitutedText(const char *text);

	// The scan behind getSubstitutedText, with values from the evaluator: at each '%' the longest code of
	// up to four characters wins, the scan goes on past the replaced length into the changed text, and it
	// stops with an error line after MAX_SUBSTITUTIONS replacements.
	static std::string substituteCodes(std::string_view text, const CodeEvaluator &evaluate);

	// One of the entry's values by the general generator; an entry without values gives an empty text and an
	// error line. A key TEMPLATE.DAT lacks is fatal.
	const std::string &getRandomTemplateDatEntryValue(int key) const;

	// Where the conversation's NPC stands (X, Z).
	Double2 getEntityPosition() const;

private:
	Game &getGame() const;
};

#endif
