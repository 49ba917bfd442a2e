#ifndef TYPE08_WRITER_H
#define TYPE08_WRITER_H

#include <cstdint>
#include <vector>

#include "Assets/Compression.h"

namespace TestKit
{
	// Writes a type 08 stream symbol by symbol with the same adaptive code tree as the decoder. Once the
	// tree's root count is full the tree stops adapting, as the decoder's does, so streams longer than the
	// decoder accepts can be written too.
	class Type08Writer
	{
	private:
		Compression::Detail::Type08Tree tree;
		std::vector<uint8_t> bytes;
		uint32_t bitBuffer;
		int bitCount;
		int outputCount;
		int symbolCount;

		void putBits(int count, uint32_t value); // The low `count` bits, most significant first.
		void putSymbol(int symbol);
	public:
		// Symbols the decoder reads before it refuses a stream.
		static constexpr int MAX_SYMBOLS = 65535 - Compression::Detail::TYPE08_SYMBOL_COUNT + 1;

		Type08Writer();

		void literal(uint8_t value);

		// A match of `length` (3..60) bytes starting `distance` (1..4096) bytes back.
		void match(int distance, int length);

		// The stream with its last byte padded with zero bits.
		std::vector<uint8_t> finish() const;

		int getOutputCount() const;
		int getSymbolCount() const;
	};
}

#endif
