#include <tuple>
#include <type_traits>

#include "ExeData.h"
#include "ExeUnpacker.h"

#include "Utilities/Platform.h"
#include "debug/Debug.h"
#include "utilities/KeyValueFile.h"

namespace
{
	// The records in reading order.
	constexpr auto RECORDS = std::make_tuple(
	    &ExeData::calendar, &ExeData::camping, &ExeData::characterClasses, &ExeData::characterCreation, &ExeData::cityGeneration,
	    &ExeData::dialogue, &ExeData::entities, &ExeData::equipment, &ExeData::items, &ExeData::light, &ExeData::locations,
	    &ExeData::logbook, &ExeData::math, &ExeData::meta, &ExeData::quests, &ExeData::races, &ExeData::services, &ExeData::status,
	    &ExeData::thieving, &ExeData::travel, &ExeData::ui, &ExeData::raisedPlatforms, &ExeData::weather, &ExeData::wilderness);

	// Calls visitor(member pointer) for each record in reading order.
	template <typename Visitor> void forEachRecord(Visitor &&visitor)
	{
		std::apply([&](auto... members) { (visitor(members), ...); }, RECORDS);
	}

	template <typename MemberPointer>
	using RecordOf = std::remove_cvref_t<decltype(std::declval<ExeData &>().*std::declval<MemberPointer>())>;
} // namespace

bool ExeData::init(bool floppyVersion)
{
	const char *exeFilename = floppyVersion ? ExeData::FLOPPY_VERSION_EXE_FILENAME : ExeData::CD_VERSION_EXE_FILENAME;

	// The unpacked image and the key-value file live only until the records are filled.
	ExeUnpacker exe;
	if (!exe.init(exeFilename))
	{
		DebugLogErrorFormat("Couldn't init .EXE unpacker for \"%s\".", exeFilename);
		return false;
	}

	const std::string &mapFilename = floppyVersion ? ExeData::FLOPPY_VERSION_MAP_FILENAME : ExeData::CD_VERSION_MAP_FILENAME;
	const std::string mapPath = Platform::getBasePath() + mapFilename;
	KeyValueFile keyValueFile;
	if (!keyValueFile.init(mapPath.c_str()))
	{
		DebugLogErrorFormat("Couldn't init KeyValueFile for \"%s\".", exeFilename);
		return false;
	}

	return this->initSections(exe.getData(), keyValueFile, floppyVersion);
}

bool ExeData::initSections(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile, bool floppyVersion)
{
	bool success = true;
	forEachRecord(
	    [&](auto member)
	    {
		    // Every section is read even after one is missing.
		    success &= (this->*member).init(exeBytes, keyValueFile);
	    });

	if (!success)
	{
		DebugLogError("Couldn't initialize one or more sections of ExeData.");
		return false;
	}

	this->isFloppyVersion = floppyVersion;
	return true;
}

std::vector<ExeSectionInfo> ExeData::getLayout()
{
	std::vector<ExeSectionInfo> layout;
	forEachRecord([&](auto member) { layout.push_back(RecordOf<decltype(member)>::getInfo()); });

	return layout;
}

bool ExeData::tryDescribe(const std::string &sectionName, const std::string &key, ExeFieldValue *outValue) const
{
	bool found = false;
	forEachRecord(
	    [&](auto member)
	    {
		    if (!found && (sectionName == RecordOf<decltype(member)>::SECTION_NAME))
		    {
			    found = (this->*member).tryDescribe(key, outValue);
		    }
	    });

	return found;
}
