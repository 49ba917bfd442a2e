#ifndef EXE_DATA_READERS_H
#define EXE_DATA_READERS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "utilities/Buffer.h"
#include "utilities/Span.h"

class KeyValueFileSection;

// Parsing of exe-strings values and the readers that copy items out of the unpacked executable.
// Every reader is bounded: an item that doesn't lie wholly inside the image stops the program with
// an assertion naming the failed range check, before any byte outside the image is touched.
namespace ExeDataReaders
{
	// The key's value as a hexadecimal offset; 0 with an error line when the key is missing.
	// A value that holds a length is fatal.
	int GetExeAddress(const KeyValueFileSection &section, const std::string &key);

	// The key's value as a hexadecimal offset, a comma and a decimal length; (0, 0) with an error line
	// when the key is missing. Any other form is fatal.
	std::pair<int, int> GetExeAddressAndLength(const KeyValueFileSection &section, const std::string &key);

	// Number parsing as a stream extraction does it: leading blanks, an optional sign, in base 16 an
	// optional "0x", then digits up to the first other character. No digits give 0; values beyond the
	// int range are clamped.
	int parseHex(std::string_view text);
	int parseDecimal(std::string_view text);

	void initStringNullTerminated(std::string &str, Span<const std::byte> exeBytes, int exeAddress);
	void initStringFixedLength(std::string &str, Span<const std::byte> exeBytes, int exeAddress, int length);
	void initStringArrayNullTerminated(Span<std::string> strings, Span<const std::byte> exeBytes, int exeAddress);

	// Strings at a fixed stride: string i starts at exeAddress + stride * i whatever the length of the one before.
	void initStringArrayStrided(Span<std::string> strings, Span<const std::byte> exeBytes, int exeAddress, int stride);

	// One byte through the view's asserting index (a position beyond the int range is clamped to the end).
	uint8_t readByte(Span<const std::byte> exeBytes, int64_t position);

	// Little-endian values after a range check of all their bytes.
	uint16_t readUint16(Span<const std::byte> exeBytes, int exeAddress);

	// Byte lists back to back, each ended by the terminator (not stored).
	void initByteLists(Span<std::vector<uint8_t>> lists, Span<const std::byte> exeBytes, int exeAddress, uint8_t terminator);

	// A count byte followed by that many bytes; the list gets exactly the counted bytes.
	void initCountedByteList(Buffer<uint8_t> &list, Span<const std::byte> exeBytes, int exeAddress);

	template <typename T> void initInt8Array(Span<T> values, Span<const std::byte> exeBytes, int exeAddress)
	{
		static_assert(sizeof(T) == 1);
		for (int i = 0; i < values.getCount(); i++)
		{
			values[i] = static_cast<T>(ExeDataReaders::readByte(exeBytes, static_cast<int64_t>(exeAddress) + i));
		}
	}

	template <typename T> void initInt8PairArray(Span<std::pair<T, T>> pairs, Span<const std::byte> exeBytes, int exeAddress)
	{
		static_assert(sizeof(T) == 1);
		for (int i = 0; i < pairs.getCount(); i++)
		{
			const int64_t position = static_cast<int64_t>(exeAddress) + (static_cast<int64_t>(i) * 2);
			pairs[i].first = static_cast<T>(ExeDataReaders::readByte(exeBytes, position));
			pairs[i].second = static_cast<T>(ExeDataReaders::readByte(exeBytes, position + 1));
		}
	}

	// Little-endian values of T's width (2 or 4 bytes), all of whose bytes must lie in the image.
	template <typename T> void initIntArray(Span<T> values, Span<const std::byte> exeBytes, int exeAddress)
	{
		static_assert((sizeof(T) == 2) || (sizeof(T) == 4));
		const int byteCount = values.getCount() * static_cast<int>(sizeof(T));
		DebugAssert(exeBytes.isValidRange(exeAddress, byteCount));

		const std::byte *src = exeBytes.begin() + exeAddress;
		for (int i = 0; i < values.getCount(); i++)
		{
			std::make_unsigned_t<T> value = 0;
			for (int j = static_cast<int>(sizeof(T)) - 1; j >= 0; j--)
			{
				value = static_cast<std::make_unsigned_t<T>>((value << 8) | std::to_integer<uint8_t>(src[(i * sizeof(T)) + j]));
			}

			values[i] = static_cast<T>(value);
		}
	}

	template <typename T> void initInt16Array(Span<T> values, Span<const std::byte> exeBytes, int exeAddress)
	{
		static_assert(sizeof(T) == 2);
		ExeDataReaders::initIntArray(values, exeBytes, exeAddress);
	}

	// Turns references (0 meaning none) into positions in the ascending list of distinct references;
	// returns how many distinct references there are.
	template <typename T> int initIndexArray(Span<int> indices, Span<const T> values)
	{
		DebugAssert(indices.getCount() == values.getCount());
		std::vector<T> distinct;
		for (const T value : values)
		{
			if (value != 0)
			{
				distinct.push_back(value);
			}
		}

		std::sort(distinct.begin(), distinct.end());
		distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());

		for (int i = 0; i < values.getCount(); i++)
		{
			const T value = values[i];
			indices[i] = (value == 0) ? -1 : static_cast<int>(std::lower_bound(distinct.begin(), distinct.end(), value) - distinct.begin());
		}

		return static_cast<int>(distinct.size());
	}
} // namespace ExeDataReaders

#endif
