#ifndef TESTKIT_EXE_PACKER_H
#define TESTKIT_EXE_PACKER_H

#include <cstdint>
#include <string>
#include <vector>

namespace TestKit
{
	// Writes executables in the compressed layout the unpacker reads:
	// | 0..751 | head (ignored by the unpacker)                                                   |
	// | 752..  | u16 bit words, bits taken from the low end, interleaved with single bytes in the  |
	// |        | order they are consumed; a new word follows right after the sixteenth bit is used |
	// | N - 10 | u16 end marker 0xFFFF, then u16 size / 16, u16 remaining bytes, 4 zero bytes       |
	// Tokens: flag 0 + byte XOR (16 - bit index after the flag) is a literal; flag 1 + length code
	// (+ distance code unless the length is 2) + low distance byte is a copy; the special length code with
	// byte 0xFE does nothing and with 0xFF ends the stream.
	class ExePacker
	{
	public:
		static constexpr int HEAD_SIZE = 752;
		static constexpr int MIN_COPY = 2;
		static constexpr int MAX_COPY = 278;
		static constexpr int MAX_SHORT_DISTANCE = 255; // Length 2 has no distance code.
		static constexpr int MAX_DISTANCE = 8191;
	private:
		std::vector<uint8_t> stream;
		size_t wordOffset; // Of the word taking bits.
		int bitIndex;
	public:
		ExePacker();

		// Raw stream pieces, for hand-assembled streams.
		void writeBit(bool bit);
		void writeBits(const char *bits); // A string of '0' and '1', first bit first.
		void writeByte(uint8_t byte);

		// The bit index the next bit goes to (0 to 15).
		int getBitIndex() const;

		void literal(uint8_t byte);
		void copy(int length, int distance);
		void skip(); // The special code with 0xFE.
		void end(); // The special code with 0xFF.

		// The whole file: head, stream so far and trailer.
		std::string build(int unpackedSize, uint16_t endMarker = 0xFFFF) const;

		// Compresses an image greedily (literals, copies of every length and distance form) into a whole file
		// that unpacks to exactly the image. The image may be at most 1114095 bytes.
		static std::string pack(const std::vector<uint8_t> &image);
	};
}

#endif
