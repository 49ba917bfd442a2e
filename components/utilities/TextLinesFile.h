#ifndef TEXT_LINES_FILE_H
#define TEXT_LINES_FILE_H

#include <string>
#include <vector>

// A text file read as its lines, each trimmed of whitespace; empty lines and lines starting with '#' are
// dropped. A '#' later in a line is part of it.
class TextLinesFile
{
private:
	std::vector<std::string> lines;
public:
	// False with an error when the file is missing; the lines held before are then kept.
	bool init(const char *filename);

	// The same over text already in memory.
	void initFromText(const std::string &text);

	int getLineCount() const;
	const std::string &getLine(int index) const;
};

#endif
