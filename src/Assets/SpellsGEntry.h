#ifndef SPELLS_G_ENTRY_H
#define SPELLS_G_ENTRY_H

#include <array>
#include <cstdint>
#include <string>

// One 85-byte record of SPELLSG.65. Only the name has a known use; the other fields are kept as read and
// named after their offset in the record.
struct SpellsGEntry
{
	static constexpr int SIZE = 85;
	static constexpr int NAME_SIZE = 32;

	std::array<uint16_t, 18> words0 {};
	std::array<uint8_t, 3> bytes36 {};
	uint16_t word39 = 0;
	std::array<std::array<uint8_t, 3>, 3> bytes41 {};
	uint16_t word50 = 0;
	std::string name; // Up to its first NUL.
	uint8_t byte84 = 0;
};

#endif
