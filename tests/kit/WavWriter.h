#ifndef WAV_WRITER_H
#define WAV_WRITER_H

#include <cstdint>
#include <vector>

namespace TestKit
{
	// Writes RIFF WAVE files: a "fmt " chunk of 16 bytes and a "data" chunk holding the given bytes.
	class WavWriter
	{
	public:
		static constexpr uint16_t FORMAT_PCM = 1;
		static constexpr uint16_t FORMAT_IEEE_FLOAT = 3;

		static std::vector<uint8_t> write(uint16_t formatTag, int channelCount, int sampleRate, int bitsPerSample,
		                                  const std::vector<uint8_t> &data);
	};
} // namespace TestKit

#endif
