#ifndef INF_RIDDLE_H
#define INF_RIDDLE_H

#include <string>
#include <vector>

// A riddle entry of a .INF text. Each text keeps a line feed after every line.
struct INFRiddle
{
	std::vector<std::string> answers;
	std::string riddle, correct, wrong;
	int firstNumber = 0, secondNumber = 0;
};

#endif
