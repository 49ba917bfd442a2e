#ifndef SPELLS_G_H
#define SPELLS_G_H

#include <array>
#include <cstddef>

#include "SpellsGEntry.h"

#include "utilities/Span.h"

// The spell records of SPELLSG.65 in file order.
class SpellsG
{
public:
	static constexpr int SPELL_COUNT = 128;
	static constexpr int FILE_SIZE = SPELL_COUNT * SpellsGEntry::SIZE; // 10880.

	std::array<SpellsGEntry, SPELL_COUNT> entries;

	// False with an error line naming the file when it is too short; nothing changes then.
	bool initFromBytes(const char *filename, Span<const std::byte> bytes);
};

#endif
