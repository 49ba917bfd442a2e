#ifndef VOC_WRITER_H
#define VOC_WRITER_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TestKit
{
	// Writes Creative Voice files: the 26-byte header (signature, 0x1A, header size, version, checksum), then
	// blocks of a type byte, a 24-bit body size and the body, in the order they are added. Every header field
	// and a block's stated size can be set wrong on purpose; a stated size beyond the body given runs past the
	// end of the file when the block is the last.
	class VocWriter
	{
	public:
		static constexpr uint16_t VERSION = 0x010A;

		std::string signature = "Creative Voice File";
		uint8_t eofByte = 0x1A;
		uint16_t headerSize = 26; // More than 26 pads the header with zeros.
		uint16_t version = VERSION;
		std::optional<uint16_t> checksum; // Default: 0x1233 - version.

		// The divisor whose rate, 1000000 / (256 - divisor), is nearest above the wanted rate.
		static uint8_t divisorForRate(int sampleRate);

		VocWriter &addSound(uint8_t divisor, const std::vector<uint8_t> &samples, uint8_t codec = 0);
		VocWriter &addRepeatStart(uint16_t count);
		VocWriter &addRepeatEnd();
		VocWriter &addTerminator();
		VocWriter &addBlock(uint8_t type, const std::vector<uint8_t> &body, std::optional<uint32_t> statedSize = std::nullopt);

		std::vector<uint8_t> write() const;

	private:
		std::vector<uint8_t> blocks;
	};
} // namespace TestKit

#endif
