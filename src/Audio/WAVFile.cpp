#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "SDL_audio.h"
#include "SDL_error.h"
#include "SDL_rwops.h"

#include "WAVFile.h"

#include "debug/Debug.h"

namespace
{
	// Round half up, then clip, as a 16-bit sample of the same value.
	int16_t toSigned16(int32_t sample)
	{
		const int64_t rounded = (static_cast<int64_t>(sample) + 0x8000) >> 16;
		return static_cast<int16_t>(std::min<int64_t>(rounded, INT16_MAX));
	}

	int16_t toSigned16(float sample)
	{
		if (std::isnan(sample))
		{
			return 0;
		}

		const double scaled = std::floor((static_cast<double>(sample) * 32768.0) + 0.5);
		return static_cast<int16_t>(std::clamp(scaled, static_cast<double>(INT16_MIN), static_cast<double>(INT16_MAX)));
	}

	uint32_t getChunkSize(const uint8_t *bytes)
	{
		return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) | (static_cast<uint32_t>(bytes[2]) << 16) |
		       (static_cast<uint32_t>(bytes[3]) << 24);
	}

	void setChunkSize(uint8_t *bytes, uint32_t value)
	{
		for (int i = 0; i < 4; i++)
		{
			bytes[i] = static_cast<uint8_t>(value >> (8 * i));
		}
	}

	// SDL allocates a chunk's stated size before reading it, so a damaged size could ask for gigabytes. Sizes
	// beyond the file are cut to what it holds; SDL then decodes as it does a truncated file. SDL also takes
	// files that begin at "WAVE", without the RIFF chunk around the others.
	void clampChunkSizes(std::vector<uint8_t> &file)
	{
		constexpr size_t CHUNK_HEADER_SIZE = 8; // Four-letter code, size.
		size_t offset = 0;
		if ((file.size() >= (CHUNK_HEADER_SIZE + 4)) && (std::memcmp(file.data(), "RIFF", 4) == 0))
		{
			offset = CHUNK_HEADER_SIZE + 4; // The RIFF chunk's size counts "WAVE" and the chunks after it.
			setChunkSize(file.data() + 4,
			             std::min(getChunkSize(file.data() + 4), static_cast<uint32_t>(std::min<size_t>(file.size() - 8, UINT32_MAX))));
		}
		else if ((file.size() >= 4) && (std::memcmp(file.data(), "WAVE", 4) == 0))
		{
			offset = 4;
		}
		else
		{
			return;
		}

		// Chunks are padded to even sizes.
		while ((offset + CHUNK_HEADER_SIZE) <= file.size())
		{
			const uint32_t room = static_cast<uint32_t>(std::min<size_t>(file.size() - offset - CHUNK_HEADER_SIZE, UINT32_MAX));
			const uint32_t size = std::min(getChunkSize(file.data() + offset + 4), room);
			setChunkSize(file.data() + offset + 4, size);
			offset += CHUNK_HEADER_SIZE + size + (size & 1);
		}
	}

	template <typename T> void convertToSigned16(const uint8_t *bytes, int sampleCount, std::vector<uint8_t> &out)
	{
		out.resize(static_cast<size_t>(sampleCount) * sizeof(int16_t));
		for (int i = 0; i < sampleCount; i++)
		{
			T sample;
			std::memcpy(&sample, bytes + (static_cast<size_t>(i) * sizeof(T)), sizeof(T));
			const int16_t converted = toSigned16(sample);
			std::memcpy(out.data() + (static_cast<size_t>(i) * sizeof(int16_t)), &converted, sizeof(int16_t));
		}
	}
} // namespace

WAVFile::WAVFile()
{
	this->sampleRate = 0;
	this->channelCount = 0;
	this->bitsPerSample = 0;
}

bool WAVFile::initFromBytes(const char *filename, Span<const std::byte> bytes)
{
	this->audioData.clear();
	this->sampleRate = 0;
	this->channelCount = 0;
	this->bitsPerSample = 0;

	const uint8_t *fileBytes = reinterpret_cast<const uint8_t *>(bytes.begin());
	std::vector<uint8_t> file(fileBytes, fileBytes + bytes.getCount());
	clampChunkSizes(file);

	SDL_AudioSpec spec;
	Uint8 *samples = nullptr;
	Uint32 byteCount = 0;
	SDL_RWops *stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
	if (SDL_LoadWAV_RW(stream, 1, &spec, &samples, &byteCount) == nullptr)
	{
		DebugLogErrorFormat("Couldn't load .WAV file \"%s\" (%s).", filename, SDL_GetError());
		return false;
	}

	const bool isKnownFormat =
	    (spec.format == AUDIO_U8) || (spec.format == AUDIO_S16LSB) || (spec.format == AUDIO_S32LSB) || (spec.format == AUDIO_F32LSB);
	bool success = false;
	if ((spec.channels != 1) && (spec.channels != 2))
	{
		DebugLogErrorFormat("Unsupported .WAV channel count (%d) in \"%s\".", spec.channels, filename);
	}
	else if (!isKnownFormat)
	{
		DebugLogErrorFormat("Unsupported .WAV sample format 0x%X in \"%s\".", spec.format, filename);
	}
	else
	{
		const int bytesPerSample = SDL_AUDIO_BITSIZE(spec.format) / 8;
		const int frameCount = static_cast<int>(byteCount / static_cast<Uint32>(bytesPerSample * spec.channels));
		const int sampleCount = frameCount * spec.channels;
		if (spec.format == AUDIO_S32LSB)
		{
			convertToSigned16<int32_t>(samples, sampleCount, this->audioData);
		}
		else if (spec.format == AUDIO_F32LSB)
		{
			convertToSigned16<float>(samples, sampleCount, this->audioData);
		}
		else
		{
			this->audioData.assign(samples, samples + (static_cast<size_t>(sampleCount) * static_cast<size_t>(bytesPerSample)));
		}

		this->sampleRate = spec.freq;
		this->channelCount = spec.channels;
		this->bitsPerSample = (spec.format == AUDIO_U8) ? 8 : 16;
		success = true;
	}

	SDL_FreeWAV(samples);
	return success;
}

Span<uint8_t> WAVFile::getAudioData()
{
	return Span<uint8_t>(this->audioData.data(), static_cast<int>(this->audioData.size()));
}

int WAVFile::getSampleRate() const
{
	return this->sampleRate;
}

int WAVFile::getChannelCount() const
{
	return this->channelCount;
}

int WAVFile::getBitsPerSample() const
{
	return this->bitsPerSample;
}
