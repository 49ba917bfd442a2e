// Every exe-strings value parser and executable reader against a plain reference; any difference stops
// the run. The first byte picks the mode:
//   even: the rest is a value. The number parsers must read it exactly as a stream extraction would
//         (leading blanks, sign, optional "0x" in base 16, digits up to the first other character, clamping
//         on overflow), and the key lookups must give what the parsers give for the value as stored.
//   odd:  a reader (byte 1), an address (u16), a count and a parameter (u8 each), then the image. The
//         readers stop the program on purpose for an item outside the image, so only items the reference
//         finds inside it are read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Assets/ExeDataReaders.h"
#include "kit/FuzzSupport.h"
#include "utilities/KeyValueFile.h"

namespace
{
	using Bytes = std::vector<uint8_t>;

	void check(bool condition)
	{
		if (!condition)
		{
			std::abort();
		}
	}

	int extract(std::string_view text, bool hex)
	{
		std::istringstream stream { std::string(text) };
		int value = 0;
		if (hex)
		{
			stream >> std::hex;
		}

		stream >> value;
		return value;
	}

	void checkValue(const std::string &text)
	{
		check(ExeDataReaders::parseHex(text) == extract(text, true));
		check(ExeDataReaders::parseDecimal(text) == extract(text, false));

		KeyValueFile file;
		if (!file.initFromText("[Section]\nKey=" + text + "\n", "fuzz.txt"))
		{
			return;
		}

		const KeyValueFileSection *section = file.findSection("Section");
		std::string_view value;
		if ((section == nullptr) || !section->tryGetValue("Key", value))
		{
			return;
		}

		std::string_view missing;
		if (!section->tryGetValue("Missing", missing))
		{
			check(ExeDataReaders::GetExeAddress(*section, "Missing") == 0);
			check(ExeDataReaders::GetExeAddressAndLength(*section, "Missing") == std::make_pair(0, 0));
		}

		// A value of the other form is fatal by design.
		const size_t comma = value.find(',');
		if (comma == std::string_view::npos)
		{
			check(ExeDataReaders::GetExeAddress(*section, "Key") == extract(value, true));
		}
		else if (value.find(',', comma + 1) == std::string_view::npos)
		{
			const std::pair<int, int> expected(extract(value.substr(0, comma), true), extract(value.substr(comma + 1), false));
			check(ExeDataReaders::GetExeAddressAndLength(*section, "Key") == expected);
		}
	}

	// The reference: plain reads that say when an item doesn't lie inside the image.
	class Image
	{
	private:
		const Bytes &bytes;

	public:
		explicit Image(const Bytes &bytes) : bytes(bytes) {}

		Span<const std::byte> getSpan() const
		{
			return Span<const std::byte>(reinterpret_cast<const std::byte *>(this->bytes.data()), static_cast<int>(this->bytes.size()));
		}

		bool contains(int64_t position, int64_t count) const
		{
			return (position >= 0) && (count >= 0) && ((position + count) <= static_cast<int64_t>(this->bytes.size()));
		}

		std::optional<std::string> string(int64_t position) const
		{
			if (!this->contains(position, 1))
			{
				return std::nullopt;
			}

			const auto begin = this->bytes.begin() + position;
			const auto zero = std::find(begin, this->bytes.end(), 0);
			if (zero == this->bytes.end())
			{
				return std::nullopt;
			}

			return std::string(begin, zero);
		}

		uint64_t number(int64_t position, int width) const
		{
			uint64_t value = 0;
			for (int i = width - 1; i >= 0; i--)
			{
				value = (value << 8) | this->bytes[static_cast<size_t>(position + i)];
			}

			return value;
		}
	};

	template <typename T> void checkNumbers(const Image &image, int address, int count)
	{
		constexpr int width = static_cast<int>(sizeof(T));
		if (!image.contains(address, static_cast<int64_t>(count) * width))
		{
			return;
		}

		std::vector<T> values(static_cast<size_t>(count));
		if constexpr (width == 1)
		{
			ExeDataReaders::initInt8Array(Span<T>(values.data(), count), image.getSpan(), address);
		}
		else if constexpr (width == 2)
		{
			ExeDataReaders::initInt16Array(Span<T>(values.data(), count), image.getSpan(), address);
		}
		else
		{
			ExeDataReaders::initIntArray(Span<T>(values.data(), count), image.getSpan(), address);
		}

		for (int i = 0; i < count; i++)
		{
			check(values[i] == static_cast<T>(image.number(address + (static_cast<int64_t>(i) * width), width)));
		}
	}

	void checkStrings(const Image &image, int address, int count, std::optional<int> stride)
	{
		std::vector<std::string> expected;
		int64_t position = address;
		for (int i = 0; i < count; i++)
		{
			const std::optional<std::string> text = image.string(position);
			if (!text.has_value())
			{
				return;
			}

			expected.push_back(*text);
			position += stride.has_value() ? *stride : static_cast<int64_t>(text->size() + 1);
		}

		std::vector<std::string> strings(static_cast<size_t>(count));
		if (stride.has_value())
		{
			ExeDataReaders::initStringArrayStrided(Span<std::string>(strings.data(), count), image.getSpan(), address, *stride);
		}
		else
		{
			ExeDataReaders::initStringArrayNullTerminated(Span<std::string>(strings.data(), count), image.getSpan(), address);
		}

		check(strings == expected);
	}

	void checkByteLists(const Image &image, int address, int count, uint8_t terminator)
	{
		std::vector<std::vector<uint8_t>> expected(static_cast<size_t>(count));
		int64_t position = address;
		for (std::vector<uint8_t> &list : expected)
		{
			for (;;)
			{
				if (!image.contains(position, 1))
				{
					return;
				}

				const uint8_t value = static_cast<uint8_t>(image.number(position, 1));
				position++;
				if (value == terminator)
				{
					break;
				}

				list.push_back(value);
			}
		}

		std::vector<std::vector<uint8_t>> lists(static_cast<size_t>(count));
		ExeDataReaders::initByteLists(Span<std::vector<uint8_t>>(lists.data(), count), image.getSpan(), address, terminator);
		check(lists == expected);
	}

	void checkReader(int reader, const Image &image, int address, int count, int8_t param)
	{
		switch (reader % 14)
		{
		case 0:
		{
			const std::optional<std::string> expected = image.string(address);
			std::string text;
			if (expected.has_value())
			{
				ExeDataReaders::initStringNullTerminated(text, image.getSpan(), address);
				check(text == *expected);
			}
			break;
		}
		case 1:
			if (image.contains(address, count))
			{
				std::string text;
				ExeDataReaders::initStringFixedLength(text, image.getSpan(), address, count);
				check(text.size() == static_cast<size_t>(count));
				check(std::equal(text.begin(), text.end(), image.getSpan().begin() + address,
				                 [](char c, std::byte b) { return static_cast<uint8_t>(c) == std::to_integer<uint8_t>(b); }));
			}
			break;
		case 2:
			checkStrings(image, address, count, std::nullopt);
			break;
		case 3:
			checkStrings(image, address, count, param);
			break;
		case 4:
		{
			const int64_t position = static_cast<int64_t>(address) + param;
			if (image.contains(position, 1))
			{
				check(ExeDataReaders::readByte(image.getSpan(), position) == image.number(position, 1));
			}
			break;
		}
		case 5:
			if (image.contains(address, 2))
			{
				check(ExeDataReaders::readUint16(image.getSpan(), address) == image.number(address, 2));
			}
			break;
		case 6:
			checkByteLists(image, address, count, static_cast<uint8_t>(param));
			break;
		case 7:
			if (image.contains(address, 1) && image.contains(address, 1 + static_cast<int64_t>(image.number(address, 1))))
			{
				Buffer<uint8_t> list;
				ExeDataReaders::initCountedByteList(list, image.getSpan(), address);
				check(list.getCount() == static_cast<int>(image.number(address, 1)));
				for (int i = 0; i < list.getCount(); i++)
				{
					check(list[i] == image.number(address + 1 + i, 1));
				}
			}
			break;
		case 8:
			checkNumbers<int8_t>(image, address, count);
			break;
		case 9:
			if (image.contains(address, static_cast<int64_t>(count) * 2))
			{
				std::vector<std::pair<uint8_t, uint8_t>> pairs(static_cast<size_t>(count));
				ExeDataReaders::initInt8PairArray(Span<std::pair<uint8_t, uint8_t>>(pairs.data(), count), image.getSpan(), address);
				for (int i = 0; i < count; i++)
				{
					check((pairs[i].first == image.number(address + (i * 2), 1)) &&
					      (pairs[i].second == image.number(address + (i * 2) + 1, 1)));
				}
			}
			break;
		case 10:
			checkNumbers<int16_t>(image, address, count);
			break;
		case 11:
			checkNumbers<uint16_t>(image, address, count);
			break;
		case 12:
			checkNumbers<int32_t>(image, address, count);
			break;
		default:
			// References become ranks among the distinct non-zero ones.
			if (image.contains(address, static_cast<int64_t>(count) * 2))
			{
				std::vector<uint16_t> values(static_cast<size_t>(count));
				for (int i = 0; i < count; i++)
				{
					values[i] = static_cast<uint16_t>(image.number(address + (i * 2), 2));
				}

				std::vector<int> indices(static_cast<size_t>(count));
				const int distinctCount =
				    ExeDataReaders::initIndexArray(Span<int>(indices.data(), count), Span<const uint16_t>(values.data(), count));
				for (int i = 0; i < count; i++)
				{
					int rank = -1;
					if (values[i] != 0)
					{
						std::vector<uint16_t> smaller;
						for (const uint16_t value : values)
						{
							if ((value != 0) && (value < values[i]) && (std::find(smaller.begin(), smaller.end(), value) == smaller.end()))
							{
								smaller.push_back(value);
							}
						}

						rank = static_cast<int>(smaller.size());
					}

					check(indices[i] == rank);
					check(indices[i] < distinctCount);
				}
			}
			break;
		}
	}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TestKit::FuzzInput input(data, size);
	if ((input.readU8() & 1) == 0)
	{
		checkValue(std::string(reinterpret_cast<const char *>(input.getCurrent()), input.getRemaining()));
		return 0;
	}

	const int reader = input.readU8();
	const int address = input.readU16();
	const int count = input.readU8();
	const int8_t param = static_cast<int8_t>(input.readU8());
	const Bytes bytes = input.readBytes(input.getRemaining());
	if (bytes.empty())
	{
		return 0; // An empty image has no valid range at all, not even an empty one.
	}

	checkReader(reader, Image(bytes), address, count, param);
	return 0;
}
