#ifndef INF_LORE_TEXT_H
#define INF_LORE_TEXT_H

#include <string>

// A lore text entry of a .INF text, each line followed by a line feed. Entries that begin with a '~' line are
// shown only once.
struct INFLoreText
{
	std::string text;
	bool isDisplayedOnce = false;
};

#endif
