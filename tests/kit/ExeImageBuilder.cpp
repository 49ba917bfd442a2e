#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>

#include "BsaWriter.h"
#include "ExeImageBuilder.h"
#include "ExePacker.h"

#include "Assets/DovraTypes.h"
#include "Assets/ExeData.h"
#include "utilities/KeyValueFile.h"

namespace
{
	uint32_t hashName(const std::string &sectionName, const char *key)
	{
		// FNV-1a over "Section.Key".
		uint32_t hash = 2166136261u;
		const std::string text = sectionName + "." + key;
		for (const char c : text)
		{
			hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
		}

		return hash;
	}

	std::string makeText(const std::string &sectionName, const ExeKeyInfo &info, int index)
	{
		std::string text = sectionName + "." + info.key;
		if (index >= 0)
		{
			text += "[" + std::to_string(index) + "]";
		}

		return text;
	}

	// Element values; the sign follows the field's element type.
	int64_t toValue(uint32_t raw, int byteWidth, bool isSigned)
	{
		const int bits = byteWidth * 8;
		const uint64_t mask = (bits == 32) ? 0xFFFFFFFFull : ((1ull << bits) - 1);
		const uint64_t value = raw & mask;
		if (isSigned && ((value >> (bits - 1)) & 1))
		{
			return static_cast<int64_t>(value) - static_cast<int64_t>(mask + 1);
		}

		return static_cast<int64_t>(value);
	}

	void appendLittleEndian(std::vector<uint8_t> &bytes, uint32_t value, int byteWidth)
	{
		for (int i = 0; i < byteWidth; i++)
		{
			bytes.push_back(static_cast<uint8_t>(value >> (i * 8)));
		}
	}

	// numbers[i] for element i of a numeric item: spread out and covering both halves of the range.
	uint32_t rawNumber(uint32_t seed, int index)
	{
		return (seed >> 3) + (static_cast<uint32_t>(index) * 2654435761u);
	}

	void appendNumbers(std::vector<uint8_t> &bytes, std::vector<int64_t> &row, uint32_t seed, int first, int count, int byteWidth,
	                   bool isSigned)
	{
		for (int i = 0; i < count; i++)
		{
			const uint32_t raw = rawNumber(seed, first + i);
			appendLittleEndian(bytes, raw, byteWidth);
			row.push_back(toValue(raw, byteWidth, isSigned));
		}
	}

	// Codes that name one of a few things, planted inside their range so that an installation made from the
	// image starts without complaint: armour codes 0 to 3, one or two hands, creature sound indices, and the
	// class ID bytes of the mages (the first six classes cast magic as classes 0 to 5).
	std::optional<std::vector<uint32_t>> makeCodes(const std::string &sectionName, const std::string &key, int count)
	{
		std::vector<uint32_t> codes(static_cast<size_t>(count));
		for (int i = 0; i < count; i++)
		{
			if ((sectionName == "CharacterClasses") && (key == "AllowedArmors"))
			{
				codes[i] = static_cast<uint32_t>(i % 4);
			}
			else if ((sectionName == "CharacterClasses") && (key == "ClassNumbersToIDs"))
			{
				codes[i] = (i < 6) ? (0x20u | static_cast<uint32_t>(i)) : static_cast<uint32_t>(i);
			}
			else if ((sectionName == "Entities") && (key == "CreatureSounds"))
			{
				codes[i] = static_cast<uint32_t>(i); // There are more sound names than creatures.
			}
			else if ((sectionName == "Equipment") && (key == "WeaponHandednesses"))
			{
				codes[i] = 1 + static_cast<uint32_t>(i % 2);
			}
			else
			{
				return std::nullopt;
			}
		}

		return codes;
	}
} // namespace

bool TestKit::isListReference(const std::string &sectionName, const ExeKeyInfo &info)
{
	const std::string key = info.key;
	return (sectionName == "CharacterClasses") && ((key == "AllowedShields") || (key == "AllowedWeapons"));
}

int TestKit::getDefaultFixedLength(const std::string &sectionName, const ExeKeyInfo &info)
{
	// The text, then a line break and a zero byte that the reader must keep.
	return static_cast<int>(makeText(sectionName, info, -1).size()) + 2;
}

TestKit::ExeItem TestKit::makeExeItem(const std::string &sectionName, const ExeKeyInfo &info, int fixedLength)
{
	const uint32_t seed = hashName(sectionName, info.key);
	ExeItem item;
	std::vector<uint8_t> &bytes = item.bytes;

	switch (info.reader)
	{
	case ExeReader::String:
	{
		const std::string text = makeText(sectionName, info, -1);
		bytes.assign(text.begin(), text.end());
		bytes.push_back(0);
		bytes.resize(std::max(bytes.size(), EXE_TEXT_ROOM), 0);
		item.expected.strings.push_back(text);
		break;
	}
	case ExeReader::StringFixedLength:
	{
		const std::string pattern = makeText(sectionName, info, -1) + std::string("\n\0", 2);
		std::string text;
		for (int i = 0; i < fixedLength; i++)
		{
			text += pattern[static_cast<size_t>(i) % pattern.size()];
		}

		bytes.assign(text.begin(), text.end());
		item.expected.strings.push_back(text);
		break;
	}
	case ExeReader::StringArray:
		for (int i = 0; i < info.count; i++)
		{
			// Some strings are empty: two zero bytes in a row.
			const std::string text = (((seed + static_cast<uint32_t>(i)) % 5) == 3) ? std::string() : makeText(sectionName, info, i);
			bytes.insert(bytes.end(), text.begin(), text.end());
			bytes.push_back(0);
			item.expected.strings.push_back(text);
		}

		break;
	case ExeReader::StridedStrings:
		for (int i = 0; i < info.count; i++)
		{
			// The rest of each slot holds bytes that must not be read.
			const std::string text = ((i % 4) == 1) ? std::string() : makeText(sectionName, info, i);
			const size_t slotStart = bytes.size();
			bytes.insert(bytes.end(), text.begin(), text.end());
			bytes.push_back(0);
			if (i < (info.count - 1))
			{
				bytes.resize(slotStart + static_cast<size_t>(info.param), 0xEE);
			}

			item.expected.strings.push_back(text);
		}

		break;
	case ExeReader::Int16Array:
		if (isListReference(sectionName, info))
		{
			// References to byte lists must name no more lists than exist: lists 0 to 3 (or 5), by
			// descending value so that the index order differs from the element order, and 0 for none.
			const int listCount = (std::string(info.key) == "AllowedShields") ? 4 : 6;
			item.expected.rows.emplace_back();
			for (int i = 0; i < info.count; i++)
			{
				const int k = i % (listCount + 1);
				const uint32_t value = (k == 0) ? 0 : static_cast<uint32_t>(0x100 * (listCount + 1 - k));
				appendLittleEndian(bytes, value, 2);
				item.expected.rows.back().push_back(value);
			}

			break;
		}

		[[fallthrough]];
	case ExeReader::Int8:
	case ExeReader::Int16:
	case ExeReader::Int8Array:
	case ExeReader::Int32Array:
	{
		if (const std::optional<std::vector<uint32_t>> codes = makeCodes(sectionName, info.key, info.count))
		{
			item.expected.rows.emplace_back();
			for (const uint32_t code : *codes)
			{
				appendLittleEndian(bytes, code, (info.reader == ExeReader::Int8Array) ? 1 : 2);
				item.expected.rows.back().push_back(code);
			}

			break;
		}

		const int width = ((info.reader == ExeReader::Int8) || (info.reader == ExeReader::Int8Array)) ? 1
		                  : (info.reader == ExeReader::Int32Array)                                    ? 4
		                                                                                              : 2;
		item.expected.rows.emplace_back();
		appendNumbers(bytes, item.expected.rows.back(), seed, 0, info.count, width, info.signedElements);
		break;
	}
	case ExeReader::Int8PairArray:
	case ExeReader::Int16PairArray:
	{
		const int width = (info.reader == ExeReader::Int8PairArray) ? 1 : 2;
		for (int i = 0; i < info.count; i++)
		{
			item.expected.rows.emplace_back();
			appendNumbers(bytes, item.expected.rows.back(), seed, i * 2, 2, width, info.signedElements);
		}

		break;
	}
	case ExeReader::Int8Rows:
		for (int row = 0; row < info.count; row++)
		{
			item.expected.rows.emplace_back();
			appendNumbers(bytes, item.expected.rows.back(), seed, row * info.param, info.param, 1, info.signedElements);
		}

		break;
	case ExeReader::TerminatedLists:
		for (int list = 0; list < info.count; list++)
		{
			// Lengths 0 to 3; values 1 to 254 so that neither terminator occurs inside a list.
			const int length = static_cast<int>((seed + static_cast<uint32_t>(list)) % 4);
			std::vector<int64_t> row;
			for (int i = 0; i < length; i++)
			{
				const uint8_t value = static_cast<uint8_t>(1 + (rawNumber(seed, (list * 4) + i) % 254));
				bytes.push_back(value);
				row.push_back(value);
			}

			bytes.push_back(static_cast<uint8_t>(info.param));
			item.expected.rows.push_back(std::move(row));
		}

		break;
	case ExeReader::CountedList:
	{
		const int count = static_cast<int>(seed % 9);
		bytes.push_back(static_cast<uint8_t>(count));
		item.expected.rows.emplace_back();
		appendNumbers(bytes, item.expected.rows.back(), seed, 0, count, 1, false);
		break;
	}
	case ExeReader::List:
		item.expected.rows.emplace_back();
		appendNumbers(bytes, item.expected.rows.back(), seed, 0, DovraTypes::List::SIZE / 2, 2, false);
		break;
	case ExeReader::OffsetValue:
		break;
	}

	return item;
}

namespace
{
	bool parseNumber(const std::string &text, int base, int *outValue)
	{
		size_t start = 0;
		while ((start < text.size()) && (text[start] == ' '))
		{
			start++;
		}

		if ((base == 16) && (text.compare(start, 2, "0x") == 0))
		{
			start += 2;
		}

		// Offsets and lengths of a test image are small: at most 7 digits keeps them inside int.
		const std::string digits = text.substr(start);
		if (digits.empty() || (digits.size() > 7) ||
		    (digits.find_first_not_of(base == 16 ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos))
		{
			return false;
		}

		*outValue = static_cast<int>(std::stol(digits, nullptr, base));
		return true;
	}
} // namespace

std::vector<uint8_t> TestKit::makeExeTextsPlant(const std::vector<std::string> &texts)
{
	std::vector<uint8_t> bytes;
	for (const std::string &text : texts)
	{
		bytes.insert(bytes.end(), text.begin(), text.end());
		bytes.push_back(0);
	}

	return bytes;
}

std::vector<uint8_t> TestKit::makeExeInt16Plant(const std::vector<uint16_t> &values)
{
	std::vector<uint8_t> bytes;
	for (const uint16_t value : values)
	{
		appendLittleEndian(bytes, value, 2);
	}

	return bytes;
}

bool TestKit::buildExeImage(const KeyValueFile &exeStrings, ExeImage *outImage, std::string *outError, const ExePlants &plants)
{
	struct Placed
	{
		int offset;
		std::string section, key;
		ExeItem item;
		const std::vector<uint8_t> *plant; // Written in place of the item's bytes when set.
	};

	std::vector<Placed> placed;
	for (const ExeSectionInfo &sectionInfo : ExeData::getLayout())
	{
		const KeyValueFileSection *section = exeStrings.findSection(sectionInfo.name);
		if (section == nullptr)
		{
			*outError = std::string("no section ") + sectionInfo.name;
			return false;
		}

		for (const ExeKeyInfo &info : sectionInfo.keys)
		{
			std::string_view valueView;
			if (!section->tryGetValue(info.key, valueView))
			{
				*outError = std::string("no key ") + sectionInfo.name + "." + info.key;
				return false;
			}

			const std::string value(valueView);
			const size_t comma = value.find(',');
			int offset = 0;
			int length = 0;
			const bool wellFormed = info.takesLength()
			                            ? ((comma != std::string::npos) && parseNumber(value.substr(0, comma), 16, &offset) &&
			                               parseNumber(value.substr(comma + 1), 10, &length))
			                            : ((comma == std::string::npos) && parseNumber(value, 16, &offset));
			if (!wellFormed)
			{
				*outError = std::string("bad value \"") + value + "\" for " + sectionInfo.name + "." + info.key;
				return false;
			}

			Placed item { offset, sectionInfo.name, info.key, TestKit::makeExeItem(sectionInfo.name, info, length), nullptr };
			if (info.reader == ExeReader::OffsetValue)
			{
				item.item.expected.rows.push_back({ offset });
			}

			const auto plantIter = plants.find(std::make_pair(std::string(sectionInfo.name), std::string(info.key)));
			if (plantIter != plants.end())
			{
				if (plantIter->second.size() > item.item.bytes.size())
				{
					*outError = std::string("the plant for ") + sectionInfo.name + "." + info.key + " has " +
					            std::to_string(plantIter->second.size()) + " bytes; the item has room for " +
					            std::to_string(item.item.bytes.size());
					return false;
				}

				item.plant = &plantIter->second;
			}

			placed.push_back(std::move(item));
		}
	}

	std::sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) { return a.offset < b.offset; });

	int imageSize = 0;
	int previousEnd = 0;
	std::string previousName;
	for (const Placed &item : placed)
	{
		const int size = static_cast<int>(item.item.bytes.size());
		if ((size > 0) && (item.offset < previousEnd))
		{
			*outError = item.section + "." + item.key + " overlaps " + previousName;
			return false;
		}

		if (size > 0)
		{
			previousEnd = item.offset + size;
			previousName = item.section + "." + item.key;
		}

		imageSize = std::max(imageSize, item.offset + size);
	}

	outImage->bytes.assign(static_cast<size_t>(imageSize), std::byte { 0xCC });
	outImage->expected.clear();
	for (const Placed &item : placed)
	{
		const std::vector<uint8_t> &bytes = (item.plant != nullptr) ? *item.plant : item.item.bytes;
		std::transform(bytes.begin(), bytes.end(), outImage->bytes.begin() + item.offset, [](uint8_t b) { return std::byte { b }; });
		if (item.plant == nullptr)
		{
			outImage->expected[std::make_pair(item.section, item.key)] = item.item.expected;
		}
	}

	return true;
}

namespace
{
	bool writeWholeFile(const std::string &path, const std::string &bytes)
	{
		std::ofstream stream(path, std::ios::binary | std::ios::trunc);
		stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
		return static_cast<bool>(stream);
	}
} // namespace

bool TestKit::writeExeInstallation(const std::string &folder, bool floppyVersion, const KeyValueFile &exeStrings, ExeImage *outImage,
                                   std::string *outError, const ExePlants &plants)
{
	if (!TestKit::buildExeImage(exeStrings, outImage, outError, plants))
	{
		return false;
	}

	std::vector<uint8_t> image(outImage->bytes.size());
	std::transform(outImage->bytes.begin(), outImage->bytes.end(), image.begin(), [](std::byte b) { return std::to_integer<uint8_t>(b); });

	const std::string exeName = floppyVersion ? ExeData::FLOPPY_VERSION_EXE_FILENAME : ExeData::CD_VERSION_EXE_FILENAME;
	if (!writeWholeFile(folder + exeName, TestKit::ExePacker::pack(image)) ||
	    !writeWholeFile(folder + "GLOBAL.BSA", TestKit::BsaWriter().build()))
	{
		*outError = "can't write the installation in " + folder;
		return false;
	}

	return true;
}

std::string TestKit::makeExeStringsText(int baseOffset, bool reverseSections)
{
	std::vector<ExeSectionInfo> layout = ExeData::getLayout();

	// Offsets of the items in memory order, then the text in file (reading) order.
	std::vector<ExeSectionInfo> memoryOrder = layout;
	if (reverseSections)
	{
		std::reverse(memoryOrder.begin(), memoryOrder.end());
	}

	std::map<std::pair<std::string, std::string>, std::string> values;
	int offset = baseOffset;
	for (const ExeSectionInfo &sectionInfo : memoryOrder)
	{
		for (const ExeKeyInfo &info : sectionInfo.keys)
		{
			char text[32];
			if (info.takesLength())
			{
				const int length = TestKit::getDefaultFixedLength(sectionInfo.name, info);
				std::snprintf(text, sizeof(text), "0x%X,%d", offset, length);
				offset += length;
			}
			else
			{
				std::snprintf(text, sizeof(text), "0x%X", offset);
				offset += static_cast<int>(TestKit::makeExeItem(sectionInfo.name, info, 0).bytes.size());
			}

			values[std::make_pair(std::string(sectionInfo.name), std::string(info.key))] = text;
		}
	}

	std::string text;
	for (const ExeSectionInfo &sectionInfo : layout)
	{
		text += std::string(text.empty() ? "" : "\n") + "[" + sectionInfo.name + "]\n";
		for (const ExeKeyInfo &info : sectionInfo.keys)
		{
			text += std::string(info.key) + "=" + values[std::make_pair(std::string(sectionInfo.name), std::string(info.key))] + "\n";
		}
	}

	return text;
}
