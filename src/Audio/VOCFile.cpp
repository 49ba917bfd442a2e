#include <algorithm>

#include "VOCFile.h"

#include "Assets/ByteReader.h"
#include "debug/Debug.h"
#include "utilities/Buffer.h"
#include "vfs/Manager.h"

// Layout (little-endian):
//   0   19 bytes  signature text, ignored
//   19  u8        0x1A
//   20  u16       header size: offset of the first block
//   22  u16       version
//   24  u16       checksum: 0x1233 - version
//   header size   blocks until a terminator or the end of the file
// Block: u8 type, u24 body size, body. Bodies of the types read:
//   0  terminator    none
//   1  sound data    u8 frequency divisor (rate = 1000000 / (256 - divisor)), u8 codec (0: 8-bit unsigned), samples
//   6  repeat start  u16 count: the enclosed samples play count + 1 times (0xFFFF: endless)
//   7  repeat end    none

namespace
{
	constexpr int BLOCK_HEADER_SIZE = 4;

	// Appends while the decoded total stays within the limit; false when something had to be left out.
	bool appendCapped(std::vector<uint8_t> &samples, const uint8_t *bytes, int count)
	{
		const int room = VOCFile::MAX_AUDIO_BYTES - static_cast<int>(samples.size());
		const int taken = std::min(count, room);
		samples.insert(samples.end(), bytes, bytes + taken);
		return taken == count;
	}
} // namespace

VOCFile::VOCFile()
{
	this->sampleRate = 0;
}

bool VOCFile::init(const char *filename)
{
	Buffer<std::byte> bytes;
	if (!VFS::Manager::get().read(filename, &bytes))
	{
		DebugLogErrorFormat("Could not read \"%s\".", filename);
		return false;
	}

	return this->initFromBytes(filename, bytes);
}

bool VOCFile::initFromBytes(const char *filename, Span<const std::byte> bytes)
{
	this->audioData.clear();
	this->sampleRate = 0;

	ByteReader header(bytes);
	header.skip(19);
	const uint8_t eofByte = header.readU8();
	const int headerSize = header.readU16();
	const int version = header.readU16();
	const int checksum = header.readU16();
	if (eofByte != EOF_BYTE)
	{
		DebugLogErrorFormat("Invalid EOF byte \"%d\".", eofByte);
		return false;
	}

	if (checksum != (CHECKSUM_BASE - version))
	{
		DebugLogErrorFormat("Invalid checksum \"%d\".", checksum);
		return false;
	}

	const uint8_t *data = reinterpret_cast<const uint8_t *>(bytes.begin());
	const int fileSize = bytes.getCount();
	std::vector<uint8_t> samples;
	samples.reserve(static_cast<size_t>(std::min(fileSize, MAX_AUDIO_BYTES)));
	std::vector<uint8_t> repeatSamples;
	bool isRepeatOpen = false;
	int repeatCount = 0;
	int rate = 0;

	// Offsets in 64 bits: a block size near its limit may point far past the file.
	int64_t blockOffset = headerSize;
	bool isDone = false;
	while (!isDone && ((blockOffset + BLOCK_HEADER_SIZE) <= fileSize))
	{
		const int blockStart = static_cast<int>(blockOffset);
		const uint8_t type = data[blockStart];
		if (type == static_cast<uint8_t>(BlockType::Terminator))
		{
			break;
		}

		const int declaredSize = data[blockStart + 1] | (data[blockStart + 2] << 8) | (data[blockStart + 3] << 16);
		const int bodyOffset = blockStart + BLOCK_HEADER_SIZE;
		const int bodySize = std::min(declaredSize, fileSize - bodyOffset);
		if (bodySize < declaredSize)
		{
			DebugLogWarningFormat("Block at offset %d of \"%s\" runs past the end of the file; reading stops there.", blockStart, filename);
			isDone = true;
		}

		const uint8_t *body = data + bodyOffset;
		bool isCapped = false;
		switch (type)
		{
		case static_cast<uint8_t>(BlockType::SoundData):
		{
			if (bodySize < 2)
			{
				DebugLogErrorFormat("Sound block at offset %d of \"%s\" has no room for its rate and codec.", blockStart, filename);
				return false;
			}

			const int codec = body[1];
			if (codec != 0)
			{
				DebugLogErrorFormat("Codec %d of \"%s\" not supported (only 8-bit unsigned PCM).", codec, filename);
				return false;
			}

			const int blockRate = 1000000 / (256 - body[0]);
			if (rate == 0)
			{
				rate = blockRate;
			}
			else if (blockRate != rate)
			{
				DebugLogErrorFormat("Second sample rate %d Hz in \"%s\" (first %d Hz).", blockRate, filename, rate);
				return false;
			}

			std::vector<uint8_t> &target = isRepeatOpen ? repeatSamples : samples;
			isCapped = !appendCapped(target, body + 2, bodySize - 2);
			break;
		}
		case static_cast<uint8_t>(BlockType::RepeatStart):
			repeatCount = (bodySize >= 2) ? (body[0] | (body[1] << 8)) : 0;
			if (repeatCount == ENDLESS_REPEAT)
			{
				DebugLogWarningFormat("Endless repeat in \"%s\" plays once.", filename);
				repeatCount = 0;
			}

			isRepeatOpen = true;
			break;
		case static_cast<uint8_t>(BlockType::RepeatEnd):
			if (isRepeatOpen)
			{
				for (int i = 0; (i <= repeatCount) && !isCapped; i++)
				{
					isCapped = !appendCapped(samples, repeatSamples.data(), static_cast<int>(repeatSamples.size()));
				}

				repeatSamples.clear();
				isRepeatOpen = false;
			}

			break;
		default:
			DebugLogErrorFormat("Block type \"%d\" not implemented in \"%s\".", type, filename);
			return false;
		}

		if (isCapped)
		{
			DebugLogWarningFormat("\"%s\" decodes to more than %d bytes; the rest is left out.", filename, MAX_AUDIO_BYTES);
			isDone = true;
		}

		blockOffset = static_cast<int64_t>(bodyOffset) + declaredSize;
	}

	if (samples.empty())
	{
		DebugLogErrorFormat("No samples in \"%s\".", filename);
		return false;
	}

	this->audioData = std::move(samples);
	this->sampleRate = rate;
	return true;
}

Span<uint8_t> VOCFile::getAudioData()
{
	return Span<uint8_t>(this->audioData.data(), static_cast<int>(this->audioData.size()));
}

Span<const uint8_t> VOCFile::getAudioData() const
{
	return Span<const uint8_t>(this->audioData.data(), static_cast<int>(this->audioData.size()));
}

int VOCFile::getSampleRate() const
{
	return this->sampleRate;
}
