#ifndef CLASSES_DAT_H
#define CLASSES_DAT_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "ClassesDatEntry.h"

#include "utilities/Span.h"

// The class data of CLASSES.DAT, held as read.
class ClassesDat
{
public:
	static constexpr int ENTRY_COUNT = 18;
	static constexpr int TRIPLE_COUNT = 66;
	static constexpr int FILE_SIZE = ENTRY_COUNT + (TRIPLE_COUNT * 3); // 216.

	std::array<ClassesDatEntry, ENTRY_COUNT> entries;
	std::array<std::array<uint8_t, 3>, TRIPLE_COUNT> triples {};

	// False with an error line naming the file when it is too short; nothing changes then.
	bool initFromBytes(const char *filename, Span<const std::byte> bytes);
};

#endif
