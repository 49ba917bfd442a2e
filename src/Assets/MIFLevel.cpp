#include <cstring>
#include <vector>

#include "Compression.h"
#include "MIFLevel.h"

// Sub-chunk layout (little-endian): 4-byte tag, u16 data size N, N bytes of data.
//   FLAT, INNS, LOOT, STOR  raw bytes
//   INFO, NAME              text up to the first zero byte
//   NUMF                    u8 number of floors
//   TARG, LOCK, TRIG        records of 2, 3 and 4 bytes (a partial record is dropped)
//   FLOR, MAP1, MAP2        u16 decoded size D, then N - 2 bytes of type 08 data

namespace
{
	constexpr int SUBCHUNK_HEADER_SIZE = 6;

	int getConsumedCount(Span<const uint8_t> data)
	{
		return SUBCHUNK_HEADER_SIZE + data.getCount();
	}

	// The data of the sub-chunk at the start of `chunk`; false when its header or data runs past `chunk`.
	bool tryGetData(Span<const uint8_t> chunk, Span<const uint8_t> *outData)
	{
		if (chunk.getCount() < SUBCHUNK_HEADER_SIZE)
		{
			return false;
		}

		const int dataSize = chunk[4] | (chunk[5] << 8);
		if (dataSize > (chunk.getCount() - SUBCHUNK_HEADER_SIZE))
		{
			return false;
		}

		*outData = Span<const uint8_t>(chunk.begin() + SUBCHUNK_HEADER_SIZE, dataSize);
		return true;
	}

	int loadBytes(Span<const uint8_t> chunk, Buffer<uint8_t> &dst)
	{
		Span<const uint8_t> data;
		if (!tryGetData(chunk, &data))
		{
			return -1;
		}

		dst.init(data.getCount());
		if (data.getCount() > 0)
		{
			std::memcpy(dst.begin(), data.begin(), static_cast<size_t>(data.getCount()));
		}

		return getConsumedCount(data);
	}

	int loadText(Span<const uint8_t> chunk, std::string &dst)
	{
		Span<const uint8_t> data;
		if (!tryGetData(chunk, &data))
		{
			return -1;
		}

		int length = 0;
		while ((length < data.getCount()) && (data[length] != 0))
		{
			length++;
		}

		dst.assign(reinterpret_cast<const char*>(data.begin()), static_cast<size_t>(length));
		return getConsumedCount(data);
	}

	template<typename RecordType>
	int loadRecords(Span<const uint8_t> chunk, Buffer<RecordType> &dst)
	{
		static_assert(sizeof(RecordType) == RecordType::SIZE);

		Span<const uint8_t> data;
		if (!tryGetData(chunk, &data))
		{
			return -1;
		}

		const int recordCount = data.getCount() / RecordType::SIZE;
		dst.init(recordCount);
		if (recordCount > 0)
		{
			std::memcpy(dst.begin(), data.begin(), static_cast<size_t>(recordCount) * RecordType::SIZE);
		}

		return getConsumedCount(data);
	}

	int decodeMifLayer(Span<const uint8_t> chunk, int width, int depth, Buffer2D<uint16_t> &dst)
	{
		Span<const uint8_t> data;
		if (!tryGetData(chunk, &data))
		{
			return -1;
		}

		if (data.getCount() < 2)
		{
			DebugLogErrorFormat("Layer data of %d bytes has no decoded size.", data.getCount());
			return -1;
		}

		const int decodedSize = data[0] | (data[1] << 8);
		const int64_t layerByteCount = static_cast<int64_t>(width) * depth * 2;
		if ((width < 0) || (depth < 0) || (layerByteCount > decodedSize))
		{
			DebugLogErrorFormat("Layer of %d x %d needs %lld bytes but decodes to %d.", width, depth, static_cast<long long>(layerByteCount),
				decodedSize);
			return -1;
		}

		// Only the layer's own bytes are decoded: the bytes after them in the decoded size are never read, and
		// a stream's first bytes come out the same whatever output follows them.
		const int layerBytes = static_cast<int>(layerByteCount);
		std::vector<uint8_t> decoded(static_cast<size_t>(layerBytes));
		const uint8_t *src = data.begin() + 2;
		if (!Compression::decodeType08(src, data.end(), Span<uint8_t>(decoded.data(), layerBytes)))
		{
			return -1;
		}

		dst.init(width, depth);
		uint16_t *elements = dst.begin();
		const int elementCount = width * depth;
		for (int i = 0; i < elementCount; i++)
		{
			elements[i] = static_cast<uint16_t>(decoded[i * 2] | (decoded[(i * 2) + 1] << 8));
		}

		return getConsumedCount(data);
	}
}

MIFLevel::MIFLevel()
{
	this->numf = 0;
}

int MIFLevel::loadFLAT(MIFLevel &level, Span<const uint8_t> chunk)
{
	return loadBytes(chunk, level.flat);
}

int MIFLevel::loadINFO(MIFLevel &level, Span<const uint8_t> chunk)
{
	return loadText(chunk, level.info);
}

int MIFLevel::loadINNS(MIFLevel &level, Span<const uint8_t> chunk)
{
	return loadBytes(chunk, level.inns);
}

int MIFLevel::loadLOCK(MIFLevel &level, Span<const uint8_t> chunk)
{
	return loadRecords(chunk, level.locks);
}

int MIFLevel::loadLOOT(MIFLevel &level, Span<const uint8_t> chunk)
{
	return loadBytes(chunk, level.loot);
}

int MIFLevel::loadNAME(MIFLevel &level, Span<const uint8_t> chunk)
{
	return loadText(chunk, level.name);
}

int MIFLevel::loadNUMF(MIFLevel &level, Span<const uint8_t> chunk)
{
	Span<const uint8_t> data;
	if (!tryGetData(chunk, &data) || (data.getCount() < 1))
	{
		return -1;
	}

	level.numf = data[0];
	return getConsumedCount(data);
}

int MIFLevel::loadSTOR(MIFLevel &level, Span<const uint8_t> chunk)
{
	return loadBytes(chunk, level.stor);
}

int MIFLevel::loadTARG(MIFLevel &level, Span<const uint8_t> chunk)
{
	return loadRecords(chunk, level.targets);
}

int MIFLevel::loadTRIG(MIFLevel &level, Span<const uint8_t> chunk)
{
	return loadRecords(chunk, level.triggers);
}

int MIFLevel::loadFLOR(MIFLevel &level, Span<const uint8_t> chunk, int width, int depth)
{
	return decodeMifLayer(chunk, width, depth, level.flor);
}

int MIFLevel::loadMAP1(MIFLevel &level, Span<const uint8_t> chunk, int width, int depth)
{
	return decodeMifLayer(chunk, width, depth, level.map1);
}

int MIFLevel::loadMAP2(MIFLevel &level, Span<const uint8_t> chunk, int width, int depth)
{
	return decodeMifLayer(chunk, width, depth, level.map2);
}

const std::string &MIFLevel::getName() const
{
	return this->name;
}

const std::string &MIFLevel::getInfo() const
{
	return this->info;
}

int MIFLevel::getNumf() const
{
	return this->numf;
}

Span2D<const uint16_t> MIFLevel::getFLOR() const
{
	return Span2D<const uint16_t>(this->flor);
}

Span2D<const uint16_t> MIFLevel::getMAP1() const
{
	return Span2D<const uint16_t>(this->map1);
}

Span2D<const uint16_t> MIFLevel::getMAP2() const
{
	return Span2D<const uint16_t>(this->map2);
}

Span<const uint8_t> MIFLevel::getFLAT() const
{
	return Span<const uint8_t>(this->flat);
}

Span<const uint8_t> MIFLevel::getINNS() const
{
	return Span<const uint8_t>(this->inns);
}

Span<const uint8_t> MIFLevel::getLOOT() const
{
	return Span<const uint8_t>(this->loot);
}

Span<const uint8_t> MIFLevel::getSTOR() const
{
	return Span<const uint8_t>(this->stor);
}

Span<const DovraTypes::MIFTarget> MIFLevel::getTargets() const
{
	return Span<const DovraTypes::MIFTarget>(this->targets);
}

Span<const DovraTypes::MIFLock> MIFLevel::getLocks() const
{
	return Span<const DovraTypes::MIFLock>(this->locks);
}

Span<const DovraTypes::MIFTrigger> MIFLevel::getTriggers() const
{
	return Span<const DovraTypes::MIFTrigger>(this->triggers);
}
