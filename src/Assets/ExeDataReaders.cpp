#include <climits>
#include <cstring>

#include "ExeDataReaders.h"

#include "utilities/KeyValueFile.h"

namespace
{
	bool isBlank(char c)
	{
		return (c == ' ') || (c == '\t') || (c == '\n') || (c == '\v') || (c == '\f') || (c == '\r');
	}

	int digitValue(char c)
	{
		if ((c >= '0') && (c <= '9'))
		{
			return c - '0';
		}
		else if ((c >= 'a') && (c <= 'f'))
		{
			return c - 'a' + 10;
		}
		else if ((c >= 'A') && (c <= 'F'))
		{
			return c - 'A' + 10;
		}

		return -1;
	}

	int parseInteger(std::string_view text, int base)
	{
		size_t i = 0;
		while ((i < text.size()) && isBlank(text[i]))
		{
			i++;
		}

		bool negative = false;
		if ((i < text.size()) && ((text[i] == '+') || (text[i] == '-')))
		{
			negative = text[i] == '-';
			i++;
		}

		if ((base == 16) && ((i + 1) < text.size()) && (text[i] == '0') && ((text[i + 1] == 'x') || (text[i + 1] == 'X')))
		{
			i += 2;
		}

		int64_t value = 0;
		for (; i < text.size(); i++)
		{
			const int digit = digitValue(text[i]);
			if ((digit < 0) || (digit >= base))
			{
				break;
			}

			// Saturate rather than overflow; the clamp below brings it into the int range.
			value = std::min<int64_t>((value * base) + digit, static_cast<int64_t>(INT_MAX) + 1);
		}

		value = negative ? -value : value;
		return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
	}

	int clampPosition(int64_t position)
	{
		return static_cast<int>(std::clamp<int64_t>(position, INT_MIN, INT_MAX));
	}
} // namespace

int ExeDataReaders::parseHex(std::string_view text)
{
	return parseInteger(text, 16);
}

int ExeDataReaders::parseDecimal(std::string_view text)
{
	return parseInteger(text, 10);
}

int ExeDataReaders::GetExeAddress(const KeyValueFileSection &section, const std::string &key)
{
	std::string_view value;
	if (!section.tryGetValue(key, value))
	{
		DebugLogErrorFormat("Couldn't get \"%s\" (section \"%s\").", key.c_str(), section.getName().c_str());
		return 0;
	}

	DebugAssertMsgFormat(value.find(',') == std::string_view::npos, "\"%s\" (section \"%s\") should only have an offset.", key.c_str(),
	                     section.getName().c_str());
	return ExeDataReaders::parseHex(value);
}

std::pair<int, int> ExeDataReaders::GetExeAddressAndLength(const KeyValueFileSection &section, const std::string &key)
{
	std::string_view value;
	if (!section.tryGetValue(key, value))
	{
		DebugLogErrorFormat("Couldn't get \"%s\" (section \"%s\").", key.c_str(), section.getName().c_str());
		return std::make_pair(0, 0);
	}

	const size_t commaIndex = value.find(',');
	if (value.empty() || (commaIndex == std::string_view::npos) || (value.find(',', commaIndex + 1) != std::string_view::npos))
	{
		DebugCrashFormat("Invalid offset + length pair \"%s\" (section \"%s\").", key.c_str(), section.getName().c_str());
	}

	const int offset = ExeDataReaders::parseHex(value.substr(0, commaIndex));
	const int length = ExeDataReaders::parseDecimal(value.substr(commaIndex + 1));
	return std::make_pair(offset, length);
}

namespace
{
	// The string's length up to its zero byte; when there is no zero byte inside the image, a length
	// that reaches one byte past it, so that the caller's range check fails.
	int findStringLength(Span<const std::byte> exeBytes, int exeAddress)
	{
		if (!exeBytes.isValidRange(exeAddress, 1))
		{
			return 1;
		}

		const std::byte *start = exeBytes.begin() + exeAddress;
		const int remaining = exeBytes.getCount() - exeAddress;
		const void *zero = std::memchr(start, 0, static_cast<size_t>(remaining));
		if (zero == nullptr)
		{
			return remaining + 1;
		}

		return static_cast<int>(static_cast<const std::byte *>(zero) - start);
	}
} // namespace

void ExeDataReaders::initStringNullTerminated(std::string &str, Span<const std::byte> exeBytes, int exeAddress)
{
	const int length = findStringLength(exeBytes, exeAddress);
	DebugAssert(exeBytes.isValidRange(exeAddress, length));
	str.assign(reinterpret_cast<const char *>(exeBytes.begin() + exeAddress), static_cast<size_t>(length));
}

void ExeDataReaders::initStringFixedLength(std::string &str, Span<const std::byte> exeBytes, int exeAddress, int length)
{
	DebugAssert(exeBytes.isValidRange(exeAddress, length));
	str.assign(reinterpret_cast<const char *>(exeBytes.begin() + exeAddress), static_cast<size_t>(length));
}

void ExeDataReaders::initStringArrayNullTerminated(Span<std::string> strings, Span<const std::byte> exeBytes, int exeAddress)
{
	int currentStrOffset = 0;
	for (std::string &str : strings)
	{
		// Once the first string has passed its check, every later start lies inside the image.
		const int currentStrLength = findStringLength(exeBytes, exeAddress + currentStrOffset);
		DebugAssert(exeBytes.isValidRange(exeAddress + currentStrOffset, currentStrLength));
		str.assign(reinterpret_cast<const char *>(exeBytes.begin() + exeAddress + currentStrOffset), static_cast<size_t>(currentStrLength));
		currentStrOffset += currentStrLength + 1;
	}
}

void ExeDataReaders::initStringArrayStrided(Span<std::string> strings, Span<const std::byte> exeBytes, int exeAddress, int stride)
{
	for (int i = 0; i < strings.getCount(); i++)
	{
		const int stringAddress = clampPosition(static_cast<int64_t>(exeAddress) + (static_cast<int64_t>(stride) * i));
		ExeDataReaders::initStringNullTerminated(strings[i], exeBytes, stringAddress);
	}
}

uint8_t ExeDataReaders::readByte(Span<const std::byte> exeBytes, int64_t position)
{
	return std::to_integer<uint8_t>(exeBytes[clampPosition(position)]);
}

uint16_t ExeDataReaders::readUint16(Span<const std::byte> exeBytes, int exeAddress)
{
	uint16_t value = 0;
	ExeDataReaders::initIntArray(Span<uint16_t>(&value, 1), exeBytes, exeAddress);
	return value;
}

void ExeDataReaders::initByteLists(Span<std::vector<uint8_t>> lists, Span<const std::byte> exeBytes, int exeAddress, uint8_t terminator)
{
	int64_t position = exeAddress;
	for (std::vector<uint8_t> &list : lists)
	{
		uint8_t value = ExeDataReaders::readByte(exeBytes, position);
		position++;
		while (value != terminator)
		{
			list.push_back(value);
			value = ExeDataReaders::readByte(exeBytes, position);
			position++;
		}
	}
}

void ExeDataReaders::initCountedByteList(Buffer<uint8_t> &list, Span<const std::byte> exeBytes, int exeAddress)
{
	const int listSize = ExeDataReaders::readByte(exeBytes, exeAddress);
	DebugAssert(exeBytes.isValidRange(exeAddress, listSize + 1));

	list.init(listSize);
	for (int i = 0; i < listSize; i++)
	{
		list[i] = std::to_integer<uint8_t>(exeBytes[exeAddress + 1 + i]);
	}
}
