#ifndef WAV_FILE_H
#define WAV_FILE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "utilities/Span.h"

// A .WAV file decoded by SDL into 8-bit unsigned or 16-bit signed PCM with one or two channels. SDL's
// 32-bit and float samples (from 24-bit, 32-bit and float files) become 16-bit signed, rounded and clipped.
class WAVFile
{
private:
	std::vector<uint8_t> audioData; // Whole frames; 16-bit samples little-endian, as on every target.
	int sampleRate;
	int channelCount;
	int bitsPerSample;

public:
	WAVFile();

	// False after an error line naming the file.
	bool initFromBytes(const char *filename, Span<const std::byte> bytes);

	Span<uint8_t> getAudioData();
	int getSampleRate() const;
	int getChannelCount() const;  // 1 or 2.
	int getBitsPerSample() const; // 8 or 16.
};

#endif
