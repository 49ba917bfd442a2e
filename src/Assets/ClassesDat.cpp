#include "ByteReader.h"
#include "ClassesDat.h"

#include "debug/Debug.h"

// File layout (the first 216 bytes are used):
//    0  u8[18]    one per class: bits 0-4 number, bit 5, 6, 7 flags
//   18  u8[66][3] rows of three bytes

ClassesDatEntry ClassesDatEntry::fromByte(uint8_t value)
{
	ClassesDatEntry entry;
	entry.number = value & 0x1F;
	entry.flag5 = (value & 0x20) != 0;
	entry.flag6 = (value & 0x40) != 0;
	entry.flag7 = (value & 0x80) != 0;
	return entry;
}

bool ClassesDat::initFromBytes(const char *filename, Span<const std::byte> bytes)
{
	if (bytes.getCount() < ClassesDat::FILE_SIZE)
	{
		DebugLogErrorFormat("\"%s\" is too short (%d bytes of %d).", filename, bytes.getCount(), ClassesDat::FILE_SIZE);
		return false;
	}

	ByteReader reader(bytes);
	for (ClassesDatEntry &entry : this->entries)
	{
		entry = ClassesDatEntry::fromByte(reader.readU8());
	}

	for (std::array<uint8_t, 3> &triple : this->triples)
	{
		for (uint8_t &value : triple)
		{
			value = reader.readU8();
		}
	}

	DebugAssert(!reader.hasFailed());
	return true;
}
