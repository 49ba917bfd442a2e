#include <algorithm>
#include <stdexcept>

#include "ExePacker.h"

namespace TestKit
{
	namespace
	{
		// Written out here independently of the unpacker's tables, so that a wrong code in either shows up.
		const char *const LENGTH_CODES[] =
		{
			"10", "11", "000", "0010", "0011", "0100", "01010", "01011", "01100", "011010", "011011", // 2 to 12
			"0111010", "0111011", "0111100", "01111010", "01111011", "01111100", // 13 to 18
			"011111010", "011111011", "011111100", "011111101", "011111110", "011111111" // 19 to 24
		};

		const char *const SPECIAL_CODE = "011100";

		const char *const DISTANCE_CODES[] =
		{
			"1", "0000", "0001", "00100", "00101", "00110", "00111", "010000", "010001", "010010", "010011",
			"010100", "010101", "010110", "0101110", "0101111", "0110000", "0110001", "0110010", "0110011",
			"0110100", "0110101", "0110110", "0110111", "0111000", "0111001", "0111010", "0111011", "0111100",
			"0111101", "0111110", "0111111"
		};

		constexpr int MAX_UNPACKED_SIZE = (16 * 0xFFFF) + 0xFFFF;
		constexpr int HASH_BITS = 15;
		constexpr int MAX_CHAIN = 48;

		void appendU16(std::string &out, uint16_t value)
		{
			out.push_back(static_cast<char>(value & 0xFF));
			out.push_back(static_cast<char>(value >> 8));
		}

		int hash3(const std::vector<uint8_t> &image, size_t i)
		{
			const uint32_t value = image[i] | (image[i + 1] << 8) | (image[i + 2] << 16);
			return static_cast<int>((value * 2654435761u) >> (32 - HASH_BITS));
		}
	}

	ExePacker::ExePacker()
	{
		this->stream = { 0, 0 };
		this->wordOffset = 0;
		this->bitIndex = 0;
	}

	void ExePacker::writeBit(bool bit)
	{
		if (bit)
		{
			this->stream[this->wordOffset + (this->bitIndex / 8)] |= static_cast<uint8_t>(1 << (this->bitIndex % 8));
		}

		this->bitIndex++;
		if (this->bitIndex == 16)
		{
			// The reader fetches the next word at once, so it comes before any byte written later.
			this->wordOffset = this->stream.size();
			this->stream.push_back(0);
			this->stream.push_back(0);
			this->bitIndex = 0;
		}
	}

	void ExePacker::writeBits(const char *bits)
	{
		for (const char *c = bits; *c != '\0'; c++)
		{
			if ((*c != '0') && (*c != '1'))
			{
				throw std::invalid_argument(std::string("Not a bit string: ") + bits);
			}

			this->writeBit(*c == '1');
		}
	}

	void ExePacker::writeByte(uint8_t byte)
	{
		this->stream.push_back(byte);
	}

	int ExePacker::getBitIndex() const
	{
		return this->bitIndex;
	}

	void ExePacker::literal(uint8_t byte)
	{
		this->writeBit(false);
		const int key = 16 - this->bitIndex;
		this->writeByte(static_cast<uint8_t>(byte ^ key));
	}

	void ExePacker::copy(int length, int distance)
	{
		if ((length < MIN_COPY) || (length > MAX_COPY) || (distance < 0) || (distance > MAX_DISTANCE) ||
			((length == 2) && (distance > MAX_SHORT_DISTANCE)))
		{
			throw std::invalid_argument("No copy code for length " + std::to_string(length) + " and distance " + std::to_string(distance) + ".");
		}

		this->writeBit(true);
		if (length <= 24)
		{
			this->writeBits(LENGTH_CODES[length - 2]);
		}
		else
		{
			this->writeBits(SPECIAL_CODE);
			this->writeByte(static_cast<uint8_t>(length - 25));
		}

		if (length != 2)
		{
			this->writeBits(DISTANCE_CODES[distance >> 8]);
		}

		this->writeByte(static_cast<uint8_t>(distance & 0xFF));
	}

	void ExePacker::skip()
	{
		this->writeBit(true);
		this->writeBits(SPECIAL_CODE);
		this->writeByte(0xFE);
	}

	void ExePacker::end()
	{
		this->writeBit(true);
		this->writeBits(SPECIAL_CODE);
		this->writeByte(0xFF);
	}

	std::string ExePacker::build(int unpackedSize, uint16_t endMarker) const
	{
		if ((unpackedSize < 0) || (unpackedSize > MAX_UNPACKED_SIZE))
		{
			throw std::invalid_argument("Unpacked size out of range: " + std::to_string(unpackedSize) + ".");
		}

		// Sizes from 1048576 on need the paragraph count capped and the rest in the second field.
		const int paragraphs = std::min(unpackedSize / 16, 0xFFFF);
		const int remainder = unpackedSize - (16 * paragraphs);

		std::string out(HEAD_SIZE, '\0');
		out[0] = 'M';
		out[1] = 'Z';
		out.append(this->stream.begin(), this->stream.end());
		appendU16(out, endMarker);
		appendU16(out, static_cast<uint16_t>(paragraphs));
		appendU16(out, static_cast<uint16_t>(remainder));
		out.append(4, '\0');
		return out;
	}

	std::string ExePacker::pack(const std::vector<uint8_t> &image)
	{
		const size_t size = image.size();
		if (size > static_cast<size_t>(MAX_UNPACKED_SIZE))
		{
			throw std::invalid_argument("Image too large to pack.");
		}

		ExePacker packer;
		std::vector<int> head(size_t(1) << HASH_BITS, -1);
		std::vector<int> previous(size, -1);
		std::vector<int> lastPair(0x10000, -1);

		const auto insert = [&](size_t i)
		{
			if ((i + 2) < size)
			{
				const int hash = hash3(image, i);
				previous[i] = head[hash];
				head[hash] = static_cast<int>(i);
			}

			if ((i + 1) < size)
			{
				lastPair[image[i] | (image[i + 1] << 8)] = static_cast<int>(i);
			}
		};

		size_t i = 0;
		while (i < size)
		{
			const size_t maxLength = std::min<size_t>(MAX_COPY, size - i);
			int bestLength = 0;
			int bestDistance = 0;
			if ((i + 2) < size)
			{
				int candidate = head[hash3(image, i)];
				for (int chain = 0; (candidate >= 0) && (chain < MAX_CHAIN); chain++)
				{
					const int distance = static_cast<int>(i) - candidate;
					if (distance > MAX_DISTANCE)
					{
						break;
					}

					size_t length = 0;
					while ((length < maxLength) && (image[candidate + length] == image[i + length]))
					{
						length++;
					}

					if (static_cast<int>(length) > bestLength)
					{
						bestLength = static_cast<int>(length);
						bestDistance = distance;
					}

					candidate = previous[candidate];
				}
			}

			// A length-2 match from the chain may lie too far back for the short form.
			if (bestLength < 3)
			{
				bestLength = 0;
			}

			if ((bestLength == 0) && ((i + 1) < size))
			{
				const int candidate = lastPair[image[i] | (image[i + 1] << 8)];
				if ((candidate >= 0) && ((static_cast<int>(i) - candidate) <= MAX_SHORT_DISTANCE))
				{
					bestLength = 2;
					bestDistance = static_cast<int>(i) - candidate;
				}
			}

			if (bestLength >= MIN_COPY)
			{
				packer.copy(bestLength, bestDistance);
				for (int k = 0; k < bestLength; k++)
				{
					insert(i + k);
				}

				i += bestLength;
			}
			else
			{
				packer.literal(image[i]);
				insert(i);
				i++;
			}
		}

		packer.end();
		return packer.build(static_cast<int>(size));
	}
}
