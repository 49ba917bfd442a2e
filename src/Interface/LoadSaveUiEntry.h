#ifndef LOAD_SAVE_UI_ENTRY_H
#define LOAD_SAVE_UI_ENTRY_H

#include <string>

// One save slot as the list shows it.
struct LoadSaveUiEntry
{
	std::string displayText;
};

#endif
