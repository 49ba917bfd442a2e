#include <algorithm>
#include <array>

#include "ByteReader.h"
#include "RMDFile.h"
#include "utilities/Buffer.h"
#include "vfs/Manager.h"

// File layout (little-endian), told apart by the first u16 m:
//   m = 0 (stored):      exactly 24576 bytes: FLOR, MAP1, MAP2, each 4096 u16 in element order (the leading
//                        zero is FLOR's first element)
//   m != 0 (run-coded):  m = decoded u16 count, then runs from offset 2, each an s16 count c:
//                          c > 0: c literal u16 follow;  c < 0: one u16 written -c times;  c = 0: one u16 skipped
//                        runs stop once m words exist; the words are FLOR, MAP1, MAP2 in thirds.
// Only whole blocks are accepted: a run-coded file must decode to exactly 3 x 4096 words, and no run may
// write past them or read past the file.

namespace
{
	constexpr int BLOCK_WORD_COUNT = RMDFile::ELEMENTS_PER_LAYER * RMDFile::LAYER_COUNT;

	bool decodeRuns(const char *filename, ByteReader &reader, int wordCount, Span<uint16_t> out)
	{
		int o = 0;
		while (o < wordCount)
		{
			const int runOffset = reader.getOffset();
			const int count = static_cast<int16_t>(reader.readU16());
			if (count > 0)
			{
				if (count > (wordCount - o))
				{
					DebugLogErrorFormat("Run at offset %d of \"%s\" writes %d words past the block.", runOffset, filename, count - (wordCount - o));
					return false;
				}

				for (int i = 0; i < count; i++)
				{
					out[o] = reader.readU16();
					o++;
				}
			}
			else
			{
				const uint16_t value = reader.readU16();
				const int repeat = -count;
				if (repeat > (wordCount - o))
				{
					DebugLogErrorFormat("Run at offset %d of \"%s\" writes %d words past the block.", runOffset, filename, repeat - (wordCount - o));
					return false;
				}

				for (int i = 0; i < repeat; i++)
				{
					out[o] = value;
					o++;
				}
			}

			if (reader.hasFailed())
			{
				DebugLogErrorFormat("Runs of \"%s\" end with %d of %d words decoded.", filename, o, wordCount);
				return false;
			}
		}

		return true;
	}

	void copyLayer(const uint16_t *src, Buffer2D<uint16_t> &dst)
	{
		dst.init(RMDFile::WIDTH, RMDFile::DEPTH);
		std::copy(src, src + RMDFile::ELEMENTS_PER_LAYER, dst.begin());
	}
}

bool RMDFile::init(const char *filename)
{
	Buffer<std::byte> src;
	if (!VFS::Manager::get().read(filename, &src))
	{
		DebugLogErrorFormat("Could not read \"%s\".", filename);
		return false;
	}

	return this->initFromBytes(filename, src);
}

bool RMDFile::initFromBytes(const char *filename, Span<const std::byte> bytes)
{
	ByteReader reader(bytes);
	const int wordCount = reader.readU16();
	if (reader.hasFailed())
	{
		DebugLogErrorFormat("Invalid .RMD file (size: %d).", reader.getCount());
		return false;
	}

	std::array<uint16_t, BLOCK_WORD_COUNT> words;
	if (wordCount == 0)
	{
		if (reader.getCount() != BYTES_PER_FILE)
		{
			DebugLogErrorFormat("Invalid .RMD file (size: %d).", reader.getCount());
			return false;
		}

		reader.seek(0);
		for (uint16_t &word : words)
		{
			word = reader.readU16();
		}
	}
	else
	{
		if (wordCount != BLOCK_WORD_COUNT)
		{
			DebugLogErrorFormat("Invalid .RMD file \"%s\" (decodes to %d words, a block has %d).", filename, wordCount, BLOCK_WORD_COUNT);
			return false;
		}

		if (!decodeRuns(filename, reader, wordCount, Span<uint16_t>(words.data(), BLOCK_WORD_COUNT)))
		{
			return false;
		}
	}

	copyLayer(words.data(), this->flor);
	copyLayer(words.data() + ELEMENTS_PER_LAYER, this->map1);
	copyLayer(words.data() + (ELEMENTS_PER_LAYER * 2), this->map2);
	return true;
}

void RMDFile::initBlank()
{
	for (Buffer2D<uint16_t> *layer : { &this->flor, &this->map1, &this->map2 })
	{
		layer->init(WIDTH, DEPTH);
		layer->fill(0);
	}
}

Span2D<const uint16_t> RMDFile::getFLOR() const
{
	return Span2D<const uint16_t>(this->flor);
}

Span2D<const uint16_t> RMDFile::getMAP1() const
{
	return Span2D<const uint16_t>(this->map1);
}

Span2D<const uint16_t> RMDFile::getMAP2() const
{
	return Span2D<const uint16_t>(this->map2);
}
