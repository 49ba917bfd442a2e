#include <algorithm>
#include <climits>

#include "SoundFileUtils.h"

#include "debug/Debug.h"
#include "utilities/String.h"
#include "utilities/TextLinesFile.h"
#include "vfs/Manager.h"

namespace
{
	// The digits at the start of the field (after a '-' where allowed); what follows them is ignored.
	bool tryParseLeadingInteger(const std::string &field, bool allowSign, int64_t maxValue, int *outValue)
	{
		size_t index = 0;
		const bool isNegative = allowSign && !field.empty() && (field[0] == '-');
		if (isNegative)
		{
			index++;
		}

		const size_t firstDigit = index;
		int64_t value = 0;
		const int64_t limit = isNegative ? (maxValue + 1) : maxValue;
		while ((index < field.size()) && (field[index] >= '0') && (field[index] <= '9'))
		{
			value = (value * 10) + (field[index] - '0');
			if (value > limit)
			{
				return false;
			}

			index++;
		}

		if (index == firstDigit)
		{
			return false;
		}

		*outValue = static_cast<int>(isNegative ? -value : value);
		return true;
	}
} // namespace

std::vector<std::string> SoundFileUtils::listSoundFiles()
{
	const VFS::Manager &vfs = VFS::Manager::get();
	std::vector<std::string> names = vfs.listFilesWithExtension("voc");
	const std::vector<std::string> wavNames = vfs.listFilesWithExtension("wav");
	names.insert(names.end(), wavNames.begin(), wavNames.end());
	std::sort(names.begin(), names.end());
	names.erase(std::unique(names.begin(), names.end()), names.end());
	return names;
}

std::optional<SoundFileType> SoundFileUtils::tryGetFileType(const std::string &filename)
{
	const size_t dotIndex = filename.rfind('.');
	if ((dotIndex == std::string::npos) || ((filename.size() - dotIndex - 1) != 3))
	{
		return std::nullopt;
	}

	const std::string extension = filename.substr(dotIndex + 1);
	if (String::caseInsensitiveEquals(extension, "VOC"))
	{
		return SoundFileType::VOC;
	}
	else if (String::caseInsensitiveEquals(extension, "WAV"))
	{
		return SoundFileType::WAV;
	}

	return std::nullopt;
}

std::vector<VocRepairEntry> SoundFileUtils::parseVocRepairs(const TextLinesFile &lines)
{
	std::vector<VocRepairEntry> repairs;
	for (int i = 0; i < lines.getLineCount(); i++)
	{
		const std::string &line = lines.getLine(i);
		const Buffer<std::string> fields = String::split(line, ',');
		if (fields.getCount() != 4)
		{
			DebugLogErrorFormat("Invalid .VOC repair format, skipping: \"%s\"", line.c_str());
			continue;
		}

		VocRepairSpan span;
		if (!tryParseLeadingInteger(fields[1], true, INT_MAX, &span.startIndex))
		{
			DebugLogErrorFormat("Couldn't parse .VOC repair startIndex \"%s\".", fields[1].c_str());
			continue;
		}

		if (!tryParseLeadingInteger(fields[2], true, INT_MAX, &span.count))
		{
			DebugLogErrorFormat("Couldn't parse .VOC repair count \"%s\".", fields[2].c_str());
			continue;
		}

		int replacementByte = 0;
		if (!tryParseLeadingInteger(fields[3], false, UINT8_MAX, &replacementByte))
		{
			DebugLogErrorFormat("Couldn't parse .VOC repair replacementByte \"%s\".", fields[3].c_str());
			continue;
		}

		span.replacementByte = static_cast<uint8_t>(replacementByte);

		const std::string &filename = fields[0];
		auto entryIter =
		    std::find_if(repairs.begin(), repairs.end(), [&filename](const VocRepairEntry &entry) { return entry.filename == filename; });

		if (entryIter == repairs.end())
		{
			repairs.emplace_back(VocRepairEntry { filename, {} });
			entryIter = repairs.end() - 1;
		}

		entryIter->spans.emplace_back(span);
	}

	return repairs;
}

void SoundFileUtils::applyVocRepairs(const std::vector<VocRepairEntry> &repairs, const std::string &filename, Span<uint8_t> samples)
{
	const auto entryIter =
	    std::find_if(repairs.begin(), repairs.end(), [&filename](const VocRepairEntry &entry) { return entry.filename == filename; });

	if (entryIter == repairs.end())
	{
		return;
	}

	for (const VocRepairSpan &span : entryIter->spans)
	{
		if (span.count <= 0)
		{
			continue;
		}

		const int64_t start = std::max<int64_t>(span.startIndex, 0);
		const int64_t end = std::min<int64_t>(static_cast<int64_t>(span.startIndex) + span.count, samples.getCount());
		if (start >= end)
		{
			DebugLogWarningFormat("Repair of %d bytes at %d lies outside the %d sample bytes of \"%s\".", span.count, span.startIndex,
			                      samples.getCount(), filename.c_str());
			continue;
		}

		std::fill(samples.begin() + start, samples.begin() + end, span.replacementByte);
	}
}
