#include <cstddef>
#include <cstdint>

#include "Audio/WAVFile.h"
#include "kit/FuzzSupport.h"

// The input is a .WAV file as SDL decodes it for upload: on success one or two channels of 8- or 16-bit
// samples in whole frames.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	WAVFile wav;
	if (!wav.initFromBytes("FUZZ.WAV", Span<const std::byte>(reinterpret_cast<const std::byte *>(data), static_cast<int>(size))))
	{
		return 0;
	}

	const int channels = wav.getChannelCount();
	const int bits = wav.getBitsPerSample();
	const Span<uint8_t> samples = wav.getAudioData();
	if (((channels != 1) && (channels != 2)) || ((bits != 8) && (bits != 16)) || ((samples.getCount() % (channels * bits / 8)) != 0))
	{
		__builtin_trap();
	}

	volatile unsigned int sum = 0;
	for (const uint8_t sample : samples)
	{
		sum = sum + sample;
	}

	return 0;
}
