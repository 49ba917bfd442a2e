#ifndef VOC_REPAIR_ENTRY_H
#define VOC_REPAIR_ENTRY_H

#include <string>
#include <vector>

#include "VocRepairSpan.h"

// The repairs of one sound file, in the order the repair list gives them.
struct VocRepairEntry
{
	std::string filename; // Compared exactly with the file system's names.
	std::vector<VocRepairSpan> spans;
};

#endif
