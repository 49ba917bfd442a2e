#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "ByteReader.h"
#include "Compression.h"
#include "MIFFile.h"
#include "utilities/Buffer.h"
#include "vfs/Manager.h"

// File layout (little-endian, unaligned):
//   header chunk at 0:  4-byte tag, u16 H (header data size), u16 (unused), u16 x[4] at 8, u16 y[4] at 16,
//                       u8 entry level at 24, u16 (unused), u16 width at 27, u16 depth at 29
//   level chunks from 6 + H to the end: 4-byte tag, u16 S (level data size), then sub-chunks (see MIFLevel)
// A level's sub-chunks are read while the cursor is inside its S bytes; the next level starts where the last
// sub-chunk ended. An unknown tag ends its level and is read as the start of the next level chunk, so a level
// whose size overstates its data still finds the level after it.

namespace
{
	// Each layer is decoded from a type 08 stream, which gives at most TYPE08_MAX_EXPANSION bytes per byte
	// before its input runs out and zero bits stand in for it. Beyond one layer (whose decoded size is 16 bits)
	// the layers of a file may decode to no more than that, so sub-chunks of a few bytes can't each buy a decode.
	constexpr int FREE_LAYER_BYTES = UINT16_MAX;

	constexpr int MIF_HEADER_SIZE = 31;
	constexpr int MIF_CHUNK_HEADER_SIZE = 6;
	constexpr int TAG_SIZE = 4;

	using LevelLoader = int (*)(MIFLevel&, Span<const uint8_t>);
	using LevelLoaderWithDims = int (*)(MIFLevel&, Span<const uint8_t>, int, int);

	constexpr std::string_view Tag_FLAT = "FLAT";
	constexpr std::string_view Tag_INFO = "INFO";
	constexpr std::string_view Tag_INNS = "INNS";
	constexpr std::string_view Tag_LOCK = "LOCK";
	constexpr std::string_view Tag_LOOT = "LOOT";
	constexpr std::string_view Tag_NAME = "NAME";
	constexpr std::string_view Tag_NUMF = "NUMF";
	constexpr std::string_view Tag_STOR = "STOR";
	constexpr std::string_view Tag_TARG = "TARG";
	constexpr std::string_view Tag_TRIG = "TRIG";
	constexpr std::string_view Tag_FLOR = "FLOR";
	constexpr std::string_view Tag_MAP1 = "MAP1";
	constexpr std::string_view Tag_MAP2 = "MAP2";

	const std::unordered_map<std::string_view, LevelLoader> MIFLevelTags = {
		{ Tag_FLAT, MIFLevel::loadFLAT },
		{ Tag_INFO, MIFLevel::loadINFO },
		{ Tag_INNS, MIFLevel::loadINNS },
		{ Tag_LOCK, MIFLevel::loadLOCK },
		{ Tag_LOOT, MIFLevel::loadLOOT },
		{ Tag_NAME, MIFLevel::loadNAME },
		{ Tag_NUMF, MIFLevel::loadNUMF },
		{ Tag_STOR, MIFLevel::loadSTOR },
		{ Tag_TARG, MIFLevel::loadTARG },
		{ Tag_TRIG, MIFLevel::loadTRIG }
	};

	const std::unordered_map<std::string_view, LevelLoaderWithDims> MIFLevelTagsWithDims = {
		{ Tag_FLOR, MIFLevel::loadFLOR },
		{ Tag_MAP1, MIFLevel::loadMAP1 },
		{ Tag_MAP2, MIFLevel::loadMAP2 }
	};
}

MIFFile::MIFFile()
{
	this->width = 0;
	this->depth = 0;
	this->entryLevelIndex = 0;
}

bool MIFFile::init(const char *filename)
{
	Buffer<std::byte> src;
	if (!VFS::Manager::get().read(filename, &src))
	{
		DebugLogErrorFormat("Could not read \"%s\".", filename);
		return false;
	}

	return this->initFromBytes(filename, src);
}

bool MIFFile::initFromBytes(const char *filename, Span<const std::byte> bytes)
{
	ByteReader reader(bytes);
	const int fileSize = reader.getCount();
	if (fileSize < MIF_HEADER_SIZE)
	{
		DebugLogErrorFormat("Invalid .MIF file \"%s\" (%d bytes, the header needs %d).", filename, fileSize, MIF_HEADER_SIZE);
		return false;
	}

	const uint8_t *data = reinterpret_cast<const uint8_t*>(bytes.begin());

	MIFFile mif;
	mif.name = filename;

	reader.seek(4);
	const int headerDataSize = reader.readU16();
	reader.seek(8);
	for (Int2 &point : mif.startPoints)
	{
		point.x = reader.readU16();
	}

	for (Int2 &point : mif.startPoints)
	{
		point.y = reader.readU16();
	}

	mif.entryLevelIndex = reader.readU8();
	reader.seek(27);
	mif.width = reader.readU16();
	mif.depth = reader.readU16();
	DebugAssert(!reader.hasFailed());

	// A layer's decoded size is 16 bits, so no layer could cover a larger map; building one would take gigabytes.
	if ((static_cast<int64_t>(mif.width) * mif.depth * 2) > FREE_LAYER_BYTES)
	{
		DebugLogErrorFormat("\"%s\" is %d x %d voxels, more than a layer's %d bytes can hold.", filename, mif.width, mif.depth,
			FREE_LAYER_BYTES);
		return false;
	}

	// A layer bigger than any decoded size is refused by its loader before it decodes anything.
	const int64_t layerBytes = std::min<int64_t>(static_cast<int64_t>(mif.width) * mif.depth * 2, FREE_LAYER_BYTES);
	const int64_t maxTotalLayerBytes = FREE_LAYER_BYTES + (static_cast<int64_t>(Compression::TYPE08_MAX_EXPANSION) * fileSize);
	int64_t totalLayerBytes = 0;

	// Every level moves the offset by at least its chunk header, so the loop ends.
	int levelOffset = MIF_CHUNK_HEADER_SIZE + headerDataSize;
	while (levelOffset < fileSize)
	{
		if ((fileSize - levelOffset) < MIF_CHUNK_HEADER_SIZE)
		{
			DebugLogErrorFormat("Level chunk at offset %d of \"%s\" runs past the end of the file.", levelOffset, filename);
			return false;
		}

		const int levelDataSize = data[levelOffset + 4] | (data[levelOffset + 5] << 8);
		int cursor = levelOffset + MIF_CHUNK_HEADER_SIZE;
		const int levelEnd = std::min(cursor + levelDataSize, fileSize);

		MIFLevel level;
		while (cursor < levelEnd)
		{
			if ((fileSize - cursor) < TAG_SIZE)
			{
				DebugLogErrorFormat("Sub-chunk at offset %d of \"%s\" runs past the end of the file.", cursor, filename);
				return false;
			}

			const std::string_view tag(reinterpret_cast<const char*>(data + cursor), TAG_SIZE);
			const Span<const uint8_t> chunk(data + cursor, fileSize - cursor);
			int consumed;
			if (const auto tagIter = MIFLevelTags.find(tag); tagIter != MIFLevelTags.end())
			{
				consumed = tagIter->second(level, chunk);
			}
			else if (const auto dimsTagIter = MIFLevelTagsWithDims.find(tag); dimsTagIter != MIFLevelTagsWithDims.end())
			{
				totalLayerBytes += layerBytes;
				if (totalLayerBytes > maxTotalLayerBytes)
				{
					DebugLogErrorFormat("Layers up to offset %d of \"%s\" decode to %lld bytes, more than its %d bytes can encode.", cursor,
						filename, static_cast<long long>(totalLayerBytes), fileSize);
					return false;
				}

				consumed = dimsTagIter->second(level, chunk, mif.width, mif.depth);
			}
			else
			{
				DebugLogWarningFormat("Unrecognized .MIF tag \"%s\".", std::string(tag).c_str());
				break;
			}

			if (consumed < 0)
			{
				DebugLogErrorFormat("Malformed .MIF sub-chunk \"%s\" at offset %d of \"%s\".", std::string(tag).c_str(), cursor, filename);
				return false;
			}

			cursor += consumed;
		}

		mif.levels.push_back(std::move(level));
		levelOffset = cursor;
	}

	// The entry level is kept as stored, even past the last level: only an interior enters at it, and it checks
	// the level itself, so a stray byte in one of the city blocks that all load at start-up stops nothing.
	*this = std::move(mif);
	return true;
}

const std::string &MIFFile::getName() const
{
	return this->name;
}

int MIFFile::getWidth() const
{
	return this->width;
}

int MIFFile::getDepth() const
{
	return this->depth;
}

int MIFFile::getEntryLevelIndex() const
{
	return this->entryLevelIndex;
}

const Int2 &MIFFile::getStartPoint(int index) const
{
	DebugAssertIndex(index, START_POINT_COUNT);
	return this->startPoints[index];
}

int MIFFile::getLevelCount() const
{
	return static_cast<int>(this->levels.size());
}

const MIFLevel &MIFFile::getLevel(int index) const
{
	DebugAssertIndex(index, this->getLevelCount());
	return this->levels[index];
}

Span<const MIFLevel> MIFFile::getLevels() const
{
	return Span<const MIFLevel>(this->levels.data(), this->getLevelCount());
}
