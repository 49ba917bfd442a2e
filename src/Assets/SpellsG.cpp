#include "ByteReader.h"
#include "SpellsG.h"

#include "debug/Debug.h"

// File layout: 128 records of 85 bytes, 16-bit values little-endian and unaligned:
//    0  u16[18]     36  u8[3]     39  u16     41  u8[3][3]     50  u16
//   52  char[32] name, NUL-terminated unless it fills the field     84  u8

bool SpellsG::initFromBytes(const char *filename, Span<const std::byte> bytes)
{
	if (bytes.getCount() < SpellsG::FILE_SIZE)
	{
		DebugLogErrorFormat("\"%s\" is too short (%d bytes of %d).", filename, bytes.getCount(), SpellsG::FILE_SIZE);
		return false;
	}

	ByteReader reader(bytes);
	for (SpellsGEntry &entry : this->entries)
	{
		for (uint16_t &word : entry.words0)
		{
			word = reader.readU16();
		}

		for (uint8_t &value : entry.bytes36)
		{
			value = reader.readU8();
		}

		entry.word39 = reader.readU16();
		for (std::array<uint8_t, 3> &triple : entry.bytes41)
		{
			for (uint8_t &value : triple)
			{
				value = reader.readU8();
			}
		}

		entry.word50 = reader.readU16();
		entry.name = reader.readFixedString(SpellsGEntry::NAME_SIZE);
		entry.byte84 = reader.readU8();
	}

	DebugAssert(!reader.hasFailed() && (reader.getOffset() == SpellsG::FILE_SIZE));
	return true;
}
