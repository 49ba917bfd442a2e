#ifndef CHARACTER_QUESTION_H
#define CHARACTER_QUESTION_H

#include <string>

// One class question of QUESTION.TXT with its three answers. The texts are cut to the game's field sizes
// (the sizes include a terminating NUL).
struct CharacterQuestion
{
	static constexpr int DESCRIPTION_SIZE = 1024;
	static constexpr int ANSWER_SIZE = 512;

	struct Answer
	{
		std::string text;
		int category = -1; // 0, 1 or 2; -1 when the text carries no category tag.
	};

	std::string description;
	Answer a, b, c;
};

#endif
