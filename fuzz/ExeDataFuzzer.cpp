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
#include "kit/ExeFuzzImage.h"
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
	// Whether every value is of its key's form and starts inside the image (or right at its end, in the tail).
	bool hasReadableValues(const KeyValueFile &file, int imageSize)
	{
		for (const ExeSectionInfo &sectionInfo : TestKit::ExeFuzzImage::getLayout())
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
					if ((length < 0) || (length > TestKit::ExeFuzzImage::getLongestItem()))
					{
						return false;
					}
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

	const std::vector<uint8_t> &tail = TestKit::ExeFuzzImage::getTail();
	image.insert(image.end(), tail.begin(), tail.end());
	if (!TestKit::ExeFuzzImage::hasKnownListReferences(file, image))
	{
		return 0;
	}

	const Span<const std::byte> imageSpan(reinterpret_cast<const std::byte *>(image.data()), static_cast<int>(image.size()));
	const auto exeData = std::make_unique<ExeData>();
	static_cast<void>(exeData->initSections(imageSpan, file, false));

	// Every key read or not, each field can be described.
	for (const ExeSectionInfo &section : TestKit::ExeFuzzImage::getLayout())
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
