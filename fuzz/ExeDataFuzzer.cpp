#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Assets/ExeData.h"
#include "Assets/ExeDataReaders.h"
#include "Assets/ExeFieldValue.h"
#include "Assets/ExeKeyInfo.h"
#include "kit/ExeImageBuilder.h"
#include "kit/FuzzSupport.h"
#include "utilities/KeyValueFile.h"
#include "utilities/KeyValueFileSection.h"
#include "utilities/Span.h"

// The input is an exe-strings file and the unpacked executable it describes: a u16 text length, the text,
// then the image. Every section reader reads its keys from the file and its items from the image.
//
// The readers stop the program on purpose for an item outside the image or a value of the wrong form (the
// shipped file and the edition's executable belong together), so inputs whose offsets leave the image or
// whose values have the wrong form are skipped, as are images whose class tables name more byte lists than
// there are. The image gets a tail that ends every text and byte list
// read from inside it, so that its bytes may be anything.
namespace
{
	int getFixedExtent(const ExeKeyInfo &info)
	{
		switch (info.reader)
		{
		case ExeReader::Int16:
			return 2;
		case ExeReader::Int8Array:
		case ExeReader::StringArray:
			return info.count;
		case ExeReader::Int16Array:
		case ExeReader::Int8PairArray:
			return info.count * 2;
		case ExeReader::Int32Array:
		case ExeReader::Int16PairArray:
			return info.count * 4;
		case ExeReader::Int8Rows:
			return info.count * info.param;
		case ExeReader::StridedStrings:
			return (info.param * (info.count - 1)) + 1;
		case ExeReader::CountedList:
			return 256;
		case ExeReader::List:
			return 34;
		default:
			return 1;
		}
	}

	struct Layout
	{
		std::vector<ExeSectionInfo> sections;
		int zeroCount = 0; // The longest fixed-size item; the tail starts with as many zero bytes.
		std::vector<uint8_t> tail;
	};

	Layout makeLayout()
	{
		Layout layout;
		layout.sections = ExeData::getLayout();
		std::vector<uint8_t> terminators;
		for (const ExeSectionInfo &section : layout.sections)
		{
			for (const ExeKeyInfo &info : section.keys)
			{
				layout.zeroCount = std::max(layout.zeroCount, getFixedExtent(info));
				if (info.reader == ExeReader::TerminatedLists)
				{
					terminators.insert(terminators.end(), static_cast<size_t>(info.count), static_cast<uint8_t>(info.param));
				}
			}
		}

		layout.tail.assign(static_cast<size_t>(layout.zeroCount), 0);
		layout.tail.insert(layout.tail.end(), terminators.begin(), terminators.end());
		return layout;
	}

	const Layout &getLayout()
	{
		static const Layout layout = makeLayout();
		return layout;
	}

	// Whether every value is of its key's form and starts inside the image (or right at its end, in the tail).
	bool hasReadableValues(const KeyValueFile &file, int imageSize)
	{
		const Layout &layout = getLayout();
		for (const ExeSectionInfo &sectionInfo : layout.sections)
		{
			const KeyValueFileSection *section = file.findSection(sectionInfo.name);
			if (section == nullptr)
			{
				continue;
			}

			for (const ExeKeyInfo &info : sectionInfo.keys)
			{
				std::string_view value;
				if (!section->tryGetValue(info.key, value))
				{
					continue; // Read from offset 0.
				}

				const size_t comma = value.find(',');
				const bool hasOneComma = (comma != std::string_view::npos) && (value.find(',', comma + 1) == std::string_view::npos);
				if (info.takesLength() ? !hasOneComma : (comma != std::string_view::npos))
				{
					return false;
				}

				const int offset = ExeDataReaders::parseHex(value.substr(0, comma));
				if ((offset < 0) || (offset > imageSize))
				{
					return false;
				}

				if (info.takesLength())
				{
					const int length = ExeDataReaders::parseDecimal(value.substr(comma + 1));
					if ((length < 0) || (length > layout.zeroCount))
					{
						return false;
					}
				}
			}
		}

		return true;
	}

	int getOffset(const KeyValueFileSection &section, const char *key)
	{
		std::string_view value;
		return section.tryGetValue(key, value) ? ExeDataReaders::parseHex(value) : 0;
	}

	// Whether the distinct references of each list-naming key are at most its lists ("<key>Lists").
	bool hasKnownListReferences(const KeyValueFile &file, const std::vector<uint8_t> &image)
	{
		for (const ExeSectionInfo &sectionInfo : getLayout().sections)
		{
			const KeyValueFileSection *section = file.findSection(sectionInfo.name);
			for (const ExeKeyInfo &info : sectionInfo.keys)
			{
				if ((section == nullptr) || !TestKit::isListReference(sectionInfo.name, info))
				{
					continue;
				}

				const std::string listsKey = std::string(info.key) + "Lists";
				const auto lists = std::find_if(sectionInfo.keys.begin(), sectionInfo.keys.end(),
				                                [&listsKey](const ExeKeyInfo &other) { return listsKey == other.key; });
				const size_t offset = static_cast<size_t>(getOffset(*section, info.key));
				std::vector<uint16_t> references;
				for (int i = 0; i < info.count; i++)
				{
					const uint16_t reference = static_cast<uint16_t>(image[offset + (i * 2)] | (image[offset + (i * 2) + 1] << 8));
					if ((reference != 0) && (std::find(references.begin(), references.end(), reference) == references.end()))
					{
						references.push_back(reference);
					}
				}

				if ((lists == sectionInfo.keys.end()) || (static_cast<int>(references.size()) > lists->count))
				{
					return false;
				}
			}
		}

		return true;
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
	const std::vector<uint8_t> text = input.readBytes(input.readU16());
	std::vector<uint8_t> image = input.readBytes(input.getRemaining());
	const int imageSize = static_cast<int>(image.size());

	KeyValueFile file;
	if (!file.initFromText(std::string(text.begin(), text.end()), "fuzz.txt") || !hasReadableValues(file, imageSize))
	{
		return 0;
	}

	const Layout &layout = getLayout();
	image.insert(image.end(), layout.tail.begin(), layout.tail.end());
	if (!hasKnownListReferences(file, image))
	{
		return 0;
	}

	const Span<const std::byte> imageSpan(reinterpret_cast<const std::byte *>(image.data()), static_cast<int>(image.size()));
	const auto exeData = std::make_unique<ExeData>();
	static_cast<void>(exeData->initSections(imageSpan, file, false));

	// Every key read or not, each field can be described.
	for (const ExeSectionInfo &section : layout.sections)
	{
		for (const ExeKeyInfo &info : section.keys)
		{
			ExeFieldValue value;
			if (!exeData->tryDescribe(section.name, info.key, &value))
			{
				__builtin_trap();
			}
		}
	}

	return 0;
}
