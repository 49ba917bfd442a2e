#ifndef VOC_REPAIR_SPAN_H
#define VOC_REPAIR_SPAN_H

#include <cstdint>

// A run of decoded sample bytes to overwrite with one value before upload.
struct VocRepairSpan
{
	int startIndex = 0;
	int count = 0; // 0 or less writes nothing.
	uint8_t replacementByte = 0;
};

#endif
