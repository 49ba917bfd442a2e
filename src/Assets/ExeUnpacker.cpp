#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "ExeUnpacker.h"

#include "debug/Debug.h"
#include "vfs/Manager.h"

// Compressed executable (16-bit values little-endian; N is the file size):
// | Offset    | Width | Meaning                                                              |
// | 0..751    | 752   | head, ignored                                                        |
// | 752       | u16   | first bit word                                                       |
// | 754..     | bytes | further bit words and single bytes, in the order they are consumed  |
// | N - 10    | u16   | end marker 0xFFFF                                                    |
// | N - 8     | u16   | unpacked size / 16                                                   |
// | N - 6     | u16   | further unpacked bytes                                               |
// Bits are taken from the low end of each word; the next word is fetched as soon as the sixteenth bit of the
// current one is used, so it precedes any byte read after that bit.

namespace
{
	constexpr int STREAM_OFFSET = 752;
	constexpr int TRAILER_SIZE = 10;
	constexpr uint16_t END_MARKER = 0xFFFF;

	// Up to nine bits, the longest code in either table.
	class BitVector
	{
	public:
		static constexpr int MAX_BITS = 9;
	private:
		std::array<bool, MAX_BITS> bits;
		int count;
	public:
		BitVector()
		{
			this->bits.fill(false);
			this->count = 0;
		}

		void push(bool bit)
		{
			if (this->count >= MAX_BITS)
			{
				throw std::out_of_range("BitVector holds at most " + std::to_string(MAX_BITS) + " bits.");
			}

			this->bits[this->count] = bit;
			this->count++;
		}

		void clear()
		{
			this->count = 0;
		}

		bool get(int index) const
		{
			DebugAssertIndex(index, this->count);
			return this->bits[index];
		}

		int getCount() const
		{
			return this->count;
		}
	};

	// Prefix-code decoder: bit 0 goes left, bit 1 right; leaves hold the values.
	class BitTree
	{
	private:
		struct Node
		{
			std::unique_ptr<int> value;
			std::unique_ptr<Node> left;
			std::unique_ptr<Node> right;
		};

		Node root;
	public:
		void insert(Span<const bool> bits, int value)
		{
			if (bits.getCount() == 0)
			{
				return;
			}

			Node *node = &this->root;
			for (const bool bit : bits)
			{
				std::unique_ptr<Node> &child = bit ? node->right : node->left;
				if (child == nullptr)
				{
					child = std::make_unique<Node>();
				}

				node = child.get();
			}

			node->value = std::make_unique<int>(value);
		}

		// The value at the node the bits lead to when that node is a leaf, else null.
		const int *get(const BitVector &bits) const
		{
			const Node *node = &this->root;
			for (int i = 0; i < bits.getCount(); i++)
			{
				if (bits.get(i))
				{
					const Node *right = node->right.get();
					DebugAssert(right != nullptr);
					node = right;
				}
				else
				{
					const Node *left = node->left.get();
					DebugAssert(left != nullptr);
					node = left;
				}
			}

			const bool isLeaf = (node->left == nullptr) && (node->right == nullptr);
			return isLeaf ? node->value.get() : nullptr;
		}
	};

	// Copy lengths. The special code is followed by a byte: 0xFE is a no-op, 0xFF ends the stream, anything
	// else is an extended length of byte + 25.
	constexpr int DUPLICATION1_SPECIAL_CASE = -1;
	constexpr bool Duplication1_2[] = { 1, 0 };
	constexpr bool Duplication1_3[] = { 1, 1 };
	constexpr bool Duplication1_4[] = { 0, 0, 0 };
	constexpr bool Duplication1_5[] = { 0, 0, 1, 0 };
	constexpr bool Duplication1_6[] = { 0, 0, 1, 1 };
	constexpr bool Duplication1_7[] = { 0, 1, 0, 0 };
	constexpr bool Duplication1_8[] = { 0, 1, 0, 1, 0 };
	constexpr bool Duplication1_9[] = { 0, 1, 0, 1, 1 };
	constexpr bool Duplication1_10[] = { 0, 1, 1, 0, 0 };
	constexpr bool Duplication1_11[] = { 0, 1, 1, 0, 1, 0 };
	constexpr bool Duplication1_12[] = { 0, 1, 1, 0, 1, 1 };
	constexpr bool Duplication1_SpecialCase[] = { 0, 1, 1, 1, 0, 0 };
	constexpr bool Duplication1_13[] = { 0, 1, 1, 1, 0, 1, 0 };
	constexpr bool Duplication1_14[] = { 0, 1, 1, 1, 0, 1, 1 };
	constexpr bool Duplication1_15[] = { 0, 1, 1, 1, 1, 0, 0 };
	constexpr bool Duplication1_16[] = { 0, 1, 1, 1, 1, 0, 1, 0 };
	constexpr bool Duplication1_17[] = { 0, 1, 1, 1, 1, 0, 1, 1 };
	constexpr bool Duplication1_18[] = { 0, 1, 1, 1, 1, 1, 0, 0 };
	constexpr bool Duplication1_19[] = { 0, 1, 1, 1, 1, 1, 0, 1, 0 };
	constexpr bool Duplication1_20[] = { 0, 1, 1, 1, 1, 1, 0, 1, 1 };
	constexpr bool Duplication1_21[] = { 0, 1, 1, 1, 1, 1, 1, 0, 0 };
	constexpr bool Duplication1_22[] = { 0, 1, 1, 1, 1, 1, 1, 0, 1 };
	constexpr bool Duplication1_23[] = { 0, 1, 1, 1, 1, 1, 1, 1, 0 };
	constexpr bool Duplication1_24[] = { 0, 1, 1, 1, 1, 1, 1, 1, 1 };

	// High part of the copy distance.
	constexpr bool Duplication2_0[] = { 1 };
	constexpr bool Duplication2_1[] = { 0, 0, 0, 0 };
	constexpr bool Duplication2_2[] = { 0, 0, 0, 1 };
	constexpr bool Duplication2_3[] = { 0, 0, 1, 0, 0 };
	constexpr bool Duplication2_4[] = { 0, 0, 1, 0, 1 };
	constexpr bool Duplication2_5[] = { 0, 0, 1, 1, 0 };
	constexpr bool Duplication2_6[] = { 0, 0, 1, 1, 1 };
	constexpr bool Duplication2_7[] = { 0, 1, 0, 0, 0, 0 };
	constexpr bool Duplication2_8[] = { 0, 1, 0, 0, 0, 1 };
	constexpr bool Duplication2_9[] = { 0, 1, 0, 0, 1, 0 };
	constexpr bool Duplication2_10[] = { 0, 1, 0, 0, 1, 1 };
	constexpr bool Duplication2_11[] = { 0, 1, 0, 1, 0, 0 };
	constexpr bool Duplication2_12[] = { 0, 1, 0, 1, 0, 1 };
	constexpr bool Duplication2_13[] = { 0, 1, 0, 1, 1, 0 };
	constexpr bool Duplication2_14[] = { 0, 1, 0, 1, 1, 1, 0 };
	constexpr bool Duplication2_15[] = { 0, 1, 0, 1, 1, 1, 1 };
	constexpr bool Duplication2_16[] = { 0, 1, 1, 0, 0, 0, 0 };
	constexpr bool Duplication2_17[] = { 0, 1, 1, 0, 0, 0, 1 };
	constexpr bool Duplication2_18[] = { 0, 1, 1, 0, 0, 1, 0 };
	constexpr bool Duplication2_19[] = { 0, 1, 1, 0, 0, 1, 1 };
	constexpr bool Duplication2_20[] = { 0, 1, 1, 0, 1, 0, 0 };
	constexpr bool Duplication2_21[] = { 0, 1, 1, 0, 1, 0, 1 };
	constexpr bool Duplication2_22[] = { 0, 1, 1, 0, 1, 1, 0 };
	constexpr bool Duplication2_23[] = { 0, 1, 1, 0, 1, 1, 1 };
	constexpr bool Duplication2_24[] = { 0, 1, 1, 1, 0, 0, 0 };
	constexpr bool Duplication2_25[] = { 0, 1, 1, 1, 0, 0, 1 };
	constexpr bool Duplication2_26[] = { 0, 1, 1, 1, 0, 1, 0 };
	constexpr bool Duplication2_27[] = { 0, 1, 1, 1, 0, 1, 1 };
	constexpr bool Duplication2_28[] = { 0, 1, 1, 1, 1, 0, 0 };
	constexpr bool Duplication2_29[] = { 0, 1, 1, 1, 1, 0, 1 };
	constexpr bool Duplication2_30[] = { 0, 1, 1, 1, 1, 1, 0 };
	constexpr bool Duplication2_31[] = { 0, 1, 1, 1, 1, 1, 1 };

	template<size_t N>
	Span<const bool> makeCode(const bool (&bits)[N])
	{
		return Span<const bool>(bits, static_cast<int>(N));
	}

	void buildLengthTree(BitTree &tree)
	{
		tree.insert(makeCode(Duplication1_2), 2);
		tree.insert(makeCode(Duplication1_3), 3);
		tree.insert(makeCode(Duplication1_4), 4);
		tree.insert(makeCode(Duplication1_5), 5);
		tree.insert(makeCode(Duplication1_6), 6);
		tree.insert(makeCode(Duplication1_7), 7);
		tree.insert(makeCode(Duplication1_8), 8);
		tree.insert(makeCode(Duplication1_9), 9);
		tree.insert(makeCode(Duplication1_10), 10);
		tree.insert(makeCode(Duplication1_11), 11);
		tree.insert(makeCode(Duplication1_12), 12);
		tree.insert(makeCode(Duplication1_SpecialCase), DUPLICATION1_SPECIAL_CASE);
		tree.insert(makeCode(Duplication1_13), 13);
		tree.insert(makeCode(Duplication1_14), 14);
		tree.insert(makeCode(Duplication1_15), 15);
		tree.insert(makeCode(Duplication1_16), 16);
		tree.insert(makeCode(Duplication1_17), 17);
		tree.insert(makeCode(Duplication1_18), 18);
		tree.insert(makeCode(Duplication1_19), 19);
		tree.insert(makeCode(Duplication1_20), 20);
		tree.insert(makeCode(Duplication1_21), 21);
		tree.insert(makeCode(Duplication1_22), 22);
		tree.insert(makeCode(Duplication1_23), 23);
		tree.insert(makeCode(Duplication1_24), 24);
	}

	void buildDistanceTree(BitTree &tree)
	{
		const Span<const bool> codes[] =
		{
			makeCode(Duplication2_0), makeCode(Duplication2_1), makeCode(Duplication2_2), makeCode(Duplication2_3),
			makeCode(Duplication2_4), makeCode(Duplication2_5), makeCode(Duplication2_6), makeCode(Duplication2_7),
			makeCode(Duplication2_8), makeCode(Duplication2_9), makeCode(Duplication2_10), makeCode(Duplication2_11),
			makeCode(Duplication2_12), makeCode(Duplication2_13), makeCode(Duplication2_14), makeCode(Duplication2_15),
			makeCode(Duplication2_16), makeCode(Duplication2_17), makeCode(Duplication2_18), makeCode(Duplication2_19),
			makeCode(Duplication2_20), makeCode(Duplication2_21), makeCode(Duplication2_22), makeCode(Duplication2_23),
			makeCode(Duplication2_24), makeCode(Duplication2_25), makeCode(Duplication2_26), makeCode(Duplication2_27),
			makeCode(Duplication2_28), makeCode(Duplication2_29), makeCode(Duplication2_30), makeCode(Duplication2_31)
		};

		for (int i = 0; i < static_cast<int>(std::size(codes)); i++)
		{
			tree.insert(codes[i], i);
		}
	}

	uint16_t readU16(Span<const std::byte> bytes, int offset)
	{
		return static_cast<uint16_t>(std::to_integer<int>(bytes[offset]) | (std::to_integer<int>(bytes[offset + 1]) << 8));
	}

	// Bounded reader of the interleaved stream. Reading past the file sets a sticky failure and yields zeros.
	class StreamReader
	{
	private:
		Span<const std::byte> file;
		int cursor;
		uint16_t word;
		int bitIndex;
		bool failed;

		uint16_t fetchWord()
		{
			if (!this->file.isValidRange(this->cursor, 2))
			{
				this->failed = true;
				return 0;
			}

			const uint16_t value = readU16(this->file, this->cursor);
			this->cursor += 2;
			return value;
		}
	public:
		StreamReader(Span<const std::byte> file, int offset)
		{
			this->file = file;
			this->cursor = offset;
			this->bitIndex = 0;
			this->failed = false;
			this->word = this->fetchWord();
		}

		bool readBit()
		{
			if (this->failed)
			{
				return false;
			}

			const bool bit = ((this->word >> this->bitIndex) & 1) != 0;
			this->bitIndex++;
			if (this->bitIndex == 16)
			{
				this->word = this->fetchWord();
				this->bitIndex = 0;
			}

			return bit;
		}

		uint8_t readByte()
		{
			if (this->failed || !this->file.isValidRange(this->cursor, 1))
			{
				this->failed = true;
				return 0;
			}

			const uint8_t value = std::to_integer<uint8_t>(this->file[this->cursor]);
			this->cursor++;
			return value;
		}

		// Index of the next bit in the current word; 0 right after a fetch.
		int getBitIndex() const
		{
			return this->bitIndex;
		}

		bool hasFailed() const
		{
			return this->failed;
		}
	};

	// Reads bits until they form a complete code of the tree. Null only when the stream ran out.
	const int *readCode(StreamReader &reader, const BitTree &tree, BitVector &bits)
	{
		bits.clear();
		const int *value = nullptr;
		while (value == nullptr)
		{
			bits.push(reader.readBit());
			if (reader.hasFailed())
			{
				return nullptr;
			}

			value = tree.get(bits);
		}

		return value;
	}

	bool isSpecialCase(const BitVector &bits)
	{
		if (bits.getCount() != static_cast<int>(std::size(Duplication1_SpecialCase)))
		{
			return false;
		}

		for (int i = 0; i < bits.getCount(); i++)
		{
			if (bits.get(i) != Duplication1_SpecialCase[i])
			{
				return false;
			}
		}

		return true;
	}
}

bool ExeUnpacker::init(const char *filename)
{
	this->data.clear();
	Buffer<std::byte> fileBytes;
	if (!VFS::Manager::get().read(filename, &fileBytes))
	{
		DebugLogErrorFormat("Could not read \"%s\".", filename);
		return false;
	}

	return this->initFromBytes(fileBytes, filename);
}

bool ExeUnpacker::initFromBytes(Span<const std::byte> fileBytes, const char *filename)
{
	this->data.clear();

	BitTree lengthTree;
	BitTree distanceTree;
	buildLengthTree(lengthTree);
	buildDistanceTree(distanceTree);

	const int fileSize = fileBytes.getCount();
	if (fileSize < TRAILER_SIZE)
	{
		DebugLogErrorFormat("\"%s\" is too short for a compressed executable (%d bytes).", filename, fileSize);
		return false;
	}

	const uint16_t endMarker = readU16(fileBytes, fileSize - TRAILER_SIZE);
	if (endMarker != END_MARKER)
	{
		DebugLogErrorFormat("Invalid last compressed word \"0x%X\".", static_cast<unsigned int>(endMarker));
		return false;
	}

	const auto reportCorrupt = [filename](const std::string &reason)
	{
		DebugLogErrorFormat("Corrupt compressed data in \"%s\": %s.", filename, reason.c_str());
	};

	StreamReader reader(fileBytes, STREAM_OFFSET);
	if (reader.hasFailed())
	{
		reportCorrupt("the stream runs past the end of the file");
		return false;
	}

	const int unpackedSize = (16 * readU16(fileBytes, fileSize - 8)) + readU16(fileBytes, fileSize - 6);
	Buffer<std::byte> image(unpackedSize);
	image.fill(std::byte(0));

	BitVector bits;
	int outIndex = 0;
	while (true)
	{
		const bool isCopy = reader.readBit();
		if (!isCopy)
		{
			// The key depends on where in its word the flag bit was.
			const int bitIndex = reader.getBitIndex();
			const int key = 16 - bitIndex;
			const uint8_t byte = reader.readByte();
			if (reader.hasFailed())
			{
				reportCorrupt("the stream runs past the end of the file");
				return false;
			}

			if (outIndex >= unpackedSize)
			{
				reportCorrupt(Debug::stringFormat("a literal at %d lies outside the %d-byte image", outIndex, unpackedSize));
				return false;
			}

			image[outIndex] = static_cast<std::byte>(byte ^ key);
			outIndex++;
			continue;
		}

		const int *lengthValue = readCode(reader, lengthTree, bits);
		if (lengthValue == nullptr)
		{
			reportCorrupt("the stream runs past the end of the file");
			return false;
		}

		int length = *lengthValue;
		if (isSpecialCase(bits))
		{
			const uint8_t control = reader.readByte();
			if (reader.hasFailed())
			{
				reportCorrupt("the stream runs past the end of the file");
				return false;
			}

			if (control == 0xFE)
			{
				continue;
			}
			else if (control == 0xFF)
			{
				break;
			}

			length = control + 25;
		}

		int distanceHigh = 0;
		if (length != 2)
		{
			const int *distanceValue = readCode(reader, distanceTree, bits);
			if (distanceValue == nullptr)
			{
				reportCorrupt("the stream runs past the end of the file");
				return false;
			}

			distanceHigh = *distanceValue;
		}

		const int distanceLow = reader.readByte();
		if (reader.hasFailed())
		{
			reportCorrupt("the stream runs past the end of the file");
			return false;
		}

		const int distance = (distanceHigh * 256) + distanceLow;
		if ((outIndex - distance) < 0)
		{
			reportCorrupt(Debug::stringFormat("a copy at %d from distance %d starts before the image", outIndex, distance));
			return false;
		}

		if (length > (unpackedSize - outIndex))
		{
			reportCorrupt(Debug::stringFormat("a copy of %d bytes at %d runs past the %d-byte image", length, outIndex, unpackedSize));
			return false;
		}

		// Byte by byte, so that an overlapping source repeats what was just written.
		for (int i = 0; i < length; i++)
		{
			image[outIndex + i] = image[outIndex - distance + i];
		}

		outIndex += length;
	}

	this->data = std::move(image);
	return true;
}

Span<const std::byte> ExeUnpacker::getData() const
{
	return this->data;
}
