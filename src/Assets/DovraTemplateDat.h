#ifndef DOVRA_TEMPLATE_DAT_H
#define DOVRA_TEMPLATE_DAT_H

#include <string_view>
#include <vector>

#include "DovraTemplateDatEntry.h"

// The keyed texts of TEMPLATE.DAT. List 0 holds the first occurrence of each key (with its letter); a key
// defined again goes to list 1, a third time to list 2, and so on. Each list is sorted by key, then letter.
class DovraTemplateDat
{
private:
	std::vector<std::vector<DovraTemplateDatEntry>> entryLists;

public:
	// Reads the file through the virtual file system as a stream. False with an error line when it can't
	// be opened.
	bool init(const char *filename);

	// Key lines "#NNNN" (optionally followed by a letter), text lines, and ";" lines that close an entry.
	// Key lines without a number, or with a letter but too short to hold it, are logged and skipped. Replaces
	// what an earlier init read.
	void initFromText(std::string_view text);

	// The entry of list 0 with that key (the unlettered one, or the lowest letter). A key list 0 lacks, or
	// no lists at all, stop the program.
	const DovraTemplateDatEntry &getEntry(int key) const;

	const std::vector<std::vector<DovraTemplateDatEntry>> &getEntryLists() const;
};

#endif
