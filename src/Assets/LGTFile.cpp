#include <cstring>

#include "LGTFile.h"
#include "vfs/Manager.h"

// Layout: 13 rows of 256 bytes; anything after them is ignored. A shorter file is refused.

bool LGTFile::init(const char *filename)
{
	Buffer<std::byte> bytes;
	if (!VFS::Manager::get().read(filename, &bytes))
	{
		DebugLogErrorFormat("Could not read \"%s\".", filename);
		return false;
	}

	return this->initFromBytes(filename, bytes);
}

bool LGTFile::initFromBytes(const char *filename, Span<const std::byte> bytes)
{
	constexpr int tableSize = TABLE_WIDTH * TABLE_COUNT;
	if (bytes.getCount() < tableSize)
	{
		DebugLogErrorFormat("\"%s\" has %d bytes, needs %d for %d light tables.", filename, bytes.getCount(), tableSize, TABLE_COUNT);
		return false;
	}

	this->lightTables.init(TABLE_WIDTH, TABLE_COUNT);
	std::memcpy(this->lightTables.get(), bytes.begin(), tableSize);
	return true;
}

const Buffer2D<uint8_t> &LGTFile::getLightTables() const
{
	return this->lightTables;
}
