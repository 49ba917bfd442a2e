#ifndef VOC_FILE_H
#define VOC_FILE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "utilities/Span.h"

// A Creative Voice file as the original game's sounds use it: 8-bit unsigned mono PCM at one sample rate,
// with finite repeats. Anything else in a file is refused with an error line naming it.
class VOCFile
{
public:
	enum class BlockType : uint8_t
	{
		Terminator = 0,
		SoundData = 1,
		RepeatStart = 6,
		RepeatEnd = 7
	};

	static constexpr uint8_t EOF_BYTE = 0x1A;
	static constexpr int CHECKSUM_BASE = 0x1233; // The stored checksum is this minus the version.
	static constexpr uint16_t ENDLESS_REPEAT = 0xFFFF;
	static constexpr int MAX_AUDIO_BYTES = 16 * 1024 * 1024; // About half an hour at the game's rates.
private:
	std::vector<uint8_t> audioData;
	int sampleRate;

public:
	VOCFile();

	// Reads the file through the virtual file system. False after an error line.
	bool init(const char *filename);

	// As init() on the file's bytes; the name is for messages.
	bool initFromBytes(const char *filename, Span<const std::byte> bytes);

	// The decoded samples; writable so that repairs can be applied before upload.
	Span<uint8_t> getAudioData();
	Span<const uint8_t> getAudioData() const;

	int getSampleRate() const;
};

#endif
