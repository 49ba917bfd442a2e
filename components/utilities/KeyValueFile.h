#ifndef KEY_VALUE_FILE_H
#define KEY_VALUE_FILE_H

#include <string>
#include <vector>

#include "KeyValueFileSection.h"

// A text file of named sections holding key=value pairs, with '#' comments:
//
//   # comment
//   [Section]
//   key = value # inline comment
//
// Values stay text; callers convert them. A value ends before the whitespace in front of an inline comment. Line
// feeds end lines and a carriage return before one is ignored.
class KeyValueFile
{
private:
	std::vector<KeyValueFileSection> sections;
public:
	// What a section name that the file gives a second time does. Refuse: it is an error like a bad line, and a
	// key given twice in a section is kept twice, in file order. Merge (files the player edits by pasting lines
	// into them): the section's pairs join the first section of that name, and a key given again in a section,
	// in the same block or a later one, takes the later value in place of the earlier, with a warning naming both
	// lines; each key then occurs once per section.
	enum class RepeatedSections { Refuse, Merge };

	// Parses the file. At the first bad line the error is logged and false returned; the sections read before
	// it are kept.
	bool init(const char *filename, RepeatedSections repeatedSections = RepeatedSections::Refuse);

	// The same parse over text already in memory; the name stands for the file in messages.
	bool initFromText(const std::string &text, const char *filename, RepeatedSections repeatedSections = RepeatedSections::Refuse);

	// The section with exactly this name, or null with a warning.
	const KeyValueFileSection *findSection(const std::string &name) const;

	int getSectionCount() const;
	const KeyValueFileSection &getSection(int index) const;
};

#endif
