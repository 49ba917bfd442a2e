#ifndef DIALOGUE_DIRECTIONS_ENTRY_H
#define DIALOGUE_DIRECTIONS_ENTRY_H

#include <string>

#include "DovraMenuType.h"

// One option of the where-is question: its text, the kind of building asked for and whether it opens a list.
struct DialogueDirectionsEntry
{
	std::string name;
	DovraMenuType menuType = DovraMenuType::None;
	bool hasSubList = false;
};

#endif
