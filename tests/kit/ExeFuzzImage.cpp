#include <algorithm>
#include <string>
#include <string_view>

#include "ExeFuzzImage.h"
#include "ExeImageBuilder.h"

#include "Assets/ExeData.h"
#include "Assets/ExeDataReaders.h"
#include "utilities/KeyValueFile.h"
#include "utilities/KeyValueFileSection.h"

namespace TestKit
{
	namespace
	{
		// The bytes a fixed-size item of the key's reader takes.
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

		struct Tail
		{
			int longestItem = 0;
			std::vector<uint8_t> bytes;
		};

		const Tail &getTailData()
		{
			static const Tail tail = []()
			{
				Tail made;
				std::vector<uint8_t> terminators;
				for (const ExeSectionInfo &section : ExeFuzzImage::getLayout())
				{
					for (const ExeKeyInfo &info : section.keys)
					{
						made.longestItem = std::max(made.longestItem, getFixedExtent(info));
						if (info.reader == ExeReader::TerminatedLists)
						{
							terminators.insert(terminators.end(), static_cast<size_t>(info.count), static_cast<uint8_t>(info.param));
						}
					}
				}

				made.bytes.assign(static_cast<size_t>(made.longestItem), 0);
				made.bytes.insert(made.bytes.end(), terminators.begin(), terminators.end());
				return made;
			}();

			return tail;
		}

		int getOffset(const KeyValueFileSection &section, const char *key)
		{
			std::string_view value;
			return section.tryGetValue(key, value) ? ExeDataReaders::parseHex(value) : 0;
		}
	}

	const std::vector<ExeSectionInfo> &ExeFuzzImage::getLayout()
	{
		static const std::vector<ExeSectionInfo> layout = ExeData::getLayout();
		return layout;
	}

	int ExeFuzzImage::getLongestItem()
	{
		return getTailData().longestItem;
	}

	const std::vector<uint8_t> &ExeFuzzImage::getTail()
	{
		return getTailData().bytes;
	}

	bool ExeFuzzImage::hasKnownListReferences(const KeyValueFile &file, const std::vector<uint8_t> &image)
	{
		for (const ExeSectionInfo &sectionInfo : ExeFuzzImage::getLayout())
		{
			const KeyValueFileSection *section = file.findSection(sectionInfo.name);
			for (const ExeKeyInfo &info : sectionInfo.keys)
			{
				if ((section == nullptr) || !isListReference(sectionInfo.name, info))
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
}
