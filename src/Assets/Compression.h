#ifndef COMPRESSION_H
#define COMPRESSION_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "debug/Debug.h"
#include "utilities/Span.h"

// The original game's three compression schemes. Each decoder fills a caller-sized output from the start
// and returns false after one error line when the input is malformed; decoded bytes are never written past
// the output and input bytes are never read past the given end. Nothing is allocated: the window and tree
// live on the stack.
//
// Type 04 (LZSS, 4096-byte window of spaces, write position 0, reference index shifted by 18):
//   flag byte (bits LSB first; 1 literal, 0 reference) before every 8 items
//   literal:   1 byte
//   reference: b0, b1; length (b1 & 0x0F) + 3, window index ((b1 >> 4) << 8 | b0) + 18
//   an input that ends at an item boundary zero-fills the rest of the output.
// Type 08 (LZ with adaptive Huffman coding of 314 symbols, no count rescaling):
//   symbol < 256 literal, else a match of (symbol - 253) bytes; its distance - 1 is coded by the position
//   tables below (8 bits, then d_len - 2 more bits). Missing input reads as zero bits. A last match that runs
//   past the end of the output is cut there.
// RLE: control c >= 0x80: next byte repeated c - 127 times; c < 0x80: next c + 1 bytes copied.
namespace Compression
{
	// The most output one input byte can give before the input runs out, so that a reader can refuse a size
	// its input could never fill without allocating it. Past the input's end type 04 zero-fills and type 08
	// reads zero bits, which fill any output; RLE fails.
	constexpr int RLE_MAX_EXPANSION = 64; // A 2-byte run gives 128 bytes.
	constexpr int TYPE08_MAX_EXPANSION = 48; // A match gives at most 60 bytes for 10 bits: a 1-bit code, 9 of position.

	namespace Detail
	{
		constexpr int WINDOW_SIZE = 4096;
		constexpr int WINDOW_MASK = WINDOW_SIZE - 1;
		constexpr uint8_t WINDOW_FILL = 0x20;

		constexpr int TYPE04_INDEX_SHIFT = 18;

		constexpr int TYPE08_MAX_MATCH = 60;
		constexpr int TYPE08_SYMBOL_COUNT = 256 + TYPE08_MAX_MATCH - 2; // 314
		constexpr int TYPE08_NODE_COUNT = (TYPE08_SYMBOL_COUNT * 2) - 1; // 627
		constexpr int TYPE08_ROOT = TYPE08_NODE_COUNT - 1; // 626

		struct PositionTables
		{
			std::array<uint8_t, 256> code; // Upper six bits of a position by its first byte.
			std::array<uint8_t, 256> length; // Bits of the position's code, as in the first byte's table.
		};

		constexpr PositionTables makePositionTables()
		{
			// (entries per code value, number of code values, code length in bits)
			constexpr int RUNS[6][3] = { { 32, 1, 3 }, { 16, 3, 4 }, { 8, 8, 5 }, { 4, 12, 6 }, { 2, 24, 7 }, { 1, 16, 8 } };
			PositionTables tables {};
			int index = 0;
			int codeValue = 0;
			for (const auto &run : RUNS)
			{
				for (int value = 0; value < run[1]; value++)
				{
					for (int entry = 0; entry < run[0]; entry++)
					{
						tables.code[index] = static_cast<uint8_t>(codeValue);
						tables.length[index] = static_cast<uint8_t>(run[2]);
						index++;
					}

					codeValue++;
				}
			}

			return tables;
		}

		inline constexpr PositionTables TYPE08_POSITIONS = makePositionTables();

		// The adaptive code tree of type 08: nodes 0..626 sorted by count, root 626, leaves as 627 + symbol.
		// Counts are 16 bits and never rescaled; the root's count is the first to wrap (after 65,222 symbols),
		// and an update that would wrap it would break the tree's order, so it is refused instead.
		class Type08Tree
		{
		private:
			uint16_t freq[TYPE08_NODE_COUNT];
			uint16_t son[TYPE08_NODE_COUNT];
			uint16_t prnt[TYPE08_NODE_COUNT + TYPE08_SYMBOL_COUNT];
		public:
			Type08Tree()
			{
				for (int i = 0; i < TYPE08_SYMBOL_COUNT; i++)
				{
					this->freq[i] = 1;
					this->son[i] = static_cast<uint16_t>(i + TYPE08_NODE_COUNT);
					this->prnt[i + TYPE08_NODE_COUNT] = static_cast<uint16_t>(i);
				}

				for (int i = 0, j = TYPE08_SYMBOL_COUNT; j < TYPE08_NODE_COUNT; i += 2, j++)
				{
					this->freq[j] = static_cast<uint16_t>(this->freq[i] + this->freq[i + 1]);
					this->son[j] = static_cast<uint16_t>(i);
					this->prnt[i] = static_cast<uint16_t>(j);
					this->prnt[i + 1] = static_cast<uint16_t>(j);
				}

				this->prnt[TYPE08_ROOT] = 0;
			}

			int getRootChild() const
			{
				return this->son[TYPE08_ROOT];
			}

			// Child (position or 627 + symbol) of an internal node for a bit; node is below 626 for every
			// internal node but the root, so node + bit stays inside the tree.
			int getChild(int node, int bit) const
			{
				return this->son[node + bit];
			}

			int getParent(int nodeOrLeaf) const
			{
				return this->prnt[nodeOrLeaf];
			}

			// False when one more update would wrap the root's count.
			bool canUpdate() const
			{
				return this->freq[TYPE08_ROOT] != UINT16_MAX;
			}

			void update(int symbol)
			{
				int node = this->prnt[symbol + TYPE08_NODE_COUNT];
				do
				{
					const uint16_t k = static_cast<uint16_t>(this->freq[node] + 1);
					this->freq[node] = k;
					if ((node != TYPE08_ROOT) && (this->freq[node + 1] < k))
					{
						int l = node + 1;
						while ((l < TYPE08_ROOT) && (this->freq[l + 1] < k))
						{
							l++;
						}

						this->freq[node] = this->freq[l];
						this->freq[l] = k;

						const int i = this->son[node];
						this->prnt[i] = static_cast<uint16_t>(l);
						if (i < TYPE08_NODE_COUNT)
						{
							this->prnt[i + 1] = static_cast<uint16_t>(l);
						}

						const int j = this->son[l];
						this->son[l] = static_cast<uint16_t>(i);
						this->prnt[j] = static_cast<uint16_t>(node);
						if (j < TYPE08_NODE_COUNT)
						{
							this->prnt[j + 1] = static_cast<uint16_t>(node);
						}

						this->son[node] = static_cast<uint16_t>(j);
						node = l;
					}

					node = this->prnt[node];
				} while (node != 0);
			}
		};

		// MSB-first bit reader of type 08; past the end of the input it yields zero bits.
		template<typename InputIt>
		class Type08BitReader
		{
		private:
			InputIt it, end;
			uint32_t bits; // Valid bits are the top `count` of the low 16.
			int count;

			void refill()
			{
				while (this->count <= 8)
				{
					uint32_t value = 0;
					if (this->it != this->end)
					{
						value = static_cast<uint8_t>(*this->it);
						++this->it;
					}

					this->bits |= value << (8 - this->count);
					this->count += 8;
				}
			}
		public:
			Type08BitReader(InputIt begin, InputIt end)
				: it(begin), end(end), bits(0), count(0) { }

			int getBit()
			{
				this->refill();
				const int bit = static_cast<int>((this->bits >> 15) & 1);
				this->bits = (this->bits << 1) & 0xFFFF;
				this->count--;
				return bit;
			}

			int getByte()
			{
				this->refill();
				const int value = static_cast<int>((this->bits >> 8) & 0xFF);
				this->bits = (this->bits << 8) & 0xFFFF;
				this->count -= 8;
				return value;
			}
		};
	}

	template<typename InputIt>
	bool decodeType04(InputIt begin, InputIt end, Span<uint8_t> out)
	{
		using namespace Detail;

		uint8_t window[WINDOW_SIZE];
		std::memset(window, WINDOW_FILL, sizeof(window));
		int pos = 0;

		uint8_t *dst = out.begin();
		const int dstCount = out.getCount();
		int o = 0;

		InputIt it = begin;
		unsigned int flags = 0;
		int flagBits = 0;
		while (it != end)
		{
			if (flagBits == 0)
			{
				flags = static_cast<uint8_t>(*it);
				++it;
				flagBits = 8;
				if (it == end)
				{
					DebugLogError("Unexpected end of image.");
					return false;
				}
			}

			const bool isLiteral = (flags & 1) != 0;
			flags >>= 1;
			flagBits--;

			if (isLiteral)
			{
				if (o >= dstCount)
				{
					DebugLogError("Decoded image overflow.");
					return false;
				}

				const uint8_t value = static_cast<uint8_t>(*it);
				++it;
				dst[o] = value;
				o++;
				window[pos] = value;
				pos = (pos + 1) & WINDOW_MASK;
			}
			else
			{
				const int b0 = static_cast<uint8_t>(*it);
				++it;
				if (it == end)
				{
					DebugLogError("Unexpected end of image.");
					return false;
				}

				const int b1 = static_cast<uint8_t>(*it);
				++it;

				const int length = (b1 & 0x0F) + 3;
				if (length > (dstCount - o))
				{
					DebugLogError("Decoded image overflow.");
					return false;
				}

				int src = ((((b1 >> 4) << 8) | b0) + TYPE04_INDEX_SHIFT) & WINDOW_MASK;
				for (int i = 0; i < length; i++)
				{
					const uint8_t value = window[src];
					dst[o] = value;
					o++;
					window[pos] = value;
					pos = (pos + 1) & WINDOW_MASK;
					src = (src + 1) & WINDOW_MASK;
				}
			}
		}

		if (o < dstCount)
		{
			std::memset(dst + o, 0, static_cast<size_t>(dstCount - o));
		}

		return true;
	}

	template<typename InputIt>
	bool decodeType08(InputIt begin, InputIt end, Span<uint8_t> out)
	{
		using namespace Detail;

		uint8_t window[WINDOW_SIZE];
		std::memset(window, WINDOW_FILL, sizeof(window));
		int r = 0;

		Type08Tree tree;
		Type08BitReader<InputIt> reader(begin, end);

		uint8_t *dst = out.begin();
		const int dstCount = out.getCount();
		int o = 0;
		bool isTreeFrozen = false;
		while (o < dstCount)
		{
			if (isTreeFrozen)
			{
				DebugLogError("Type 08 stream is too long for its code tree.");
				return false;
			}

			int node = tree.getRootChild();
			while (node < TYPE08_NODE_COUNT)
			{
				node = tree.getChild(node, reader.getBit());
			}

			const int symbol = node - TYPE08_NODE_COUNT;
			if (tree.canUpdate())
			{
				tree.update(symbol);
			}
			else
			{
				// This symbol was read with a sound tree; the next one could not be.
				isTreeFrozen = true;
			}

			if (symbol < 256)
			{
				const uint8_t value = static_cast<uint8_t>(symbol);
				dst[o] = value;
				o++;
				window[r] = value;
				r = (r + 1) & WINDOW_MASK;
				continue;
			}

			int i = reader.getByte();
			const int upper = TYPE08_POSITIONS.code[i] << 6;
			for (int extraBits = TYPE08_POSITIONS.length[i] - 2; extraBits > 0; extraBits--)
			{
				i = (i << 1) + reader.getBit();
			}

			// A last match longer than the room left is cut at the output's end: the output is then complete.
			const int position = upper | (i & 0x3F);
			const int length = std::min(symbol - 253, dstCount - o);
			int src = (r - position - 1) & WINDOW_MASK;
			for (int k = 0; k < length; k++)
			{
				const uint8_t value = window[src];
				dst[o] = value;
				o++;
				window[r] = value;
				r = (r + 1) & WINDOW_MASK;
				src = (src + 1) & WINDOW_MASK;
			}
		}

		return true;
	}

	// Decodes chunks from [src, src + srcCount) until at least stopCount bytes exist; the last chunk may end
	// past stopCount but never past the output. Input that ends inside a chunk is an error.
	bool decodeRLE(const uint8_t *src, int srcCount, int stopCount, Span<uint8_t> out);
}

#endif
