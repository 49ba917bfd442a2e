#ifndef CLASSES_DAT_ENTRY_H
#define CLASSES_DAT_ENTRY_H

#include <cstdint>

// One class byte of CLASSES.DAT: bits 0-4 a number, bits 5-7 three flags.
struct ClassesDatEntry
{
	int number = 0;
	bool flag5 = false;
	bool flag6 = false;
	bool flag7 = false;

	static ClassesDatEntry fromByte(uint8_t value);
};

#endif
