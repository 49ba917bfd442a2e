#ifndef EXE_DATA_H
#define EXE_DATA_H

#include <cstddef>
#include <string>
#include <vector>

#include "ExeDataCalendar.h"
#include "ExeDataCamping.h"
#include "ExeDataCharacterClasses.h"
#include "ExeDataCharacterCreation.h"
#include "ExeDataCityGeneration.h"
#include "ExeDataDialogue.h"
#include "ExeDataEntities.h"
#include "ExeDataEquipment.h"
#include "ExeDataItems.h"
#include "ExeDataLight.h"
#include "ExeDataLocations.h"
#include "ExeDataLogbook.h"
#include "ExeDataMath.h"
#include "ExeDataMeta.h"
#include "ExeDataQuests.h"
#include "ExeDataRaces.h"
#include "ExeDataRaisedPlatforms.h"
#include "ExeDataServices.h"
#include "ExeDataStatus.h"
#include "ExeDataThieving.h"
#include "ExeDataTravel.h"
#include "ExeDataUI.h"
#include "ExeDataWeather.h"
#include "ExeDataWilderness.h"
#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The tables and texts of the original executable, one record per section of the edition's
// exe-strings file, whose values locate each item in the unpacked executable. Filled once at
// start-up and only read afterwards; it can't be copied or moved because a record holds views
// into its own arrays.
class ExeData
{
public:
	static constexpr char FLOPPY_VERSION_EXE_FILENAME[] = "A.EXE";
	static constexpr char CD_VERSION_EXE_FILENAME[] = "ACD.EXE";
	static inline const std::string FLOPPY_VERSION_MAP_FILENAME = "data/exe/aExeStrings.txt";
	static inline const std::string CD_VERSION_MAP_FILENAME = "data/exe/acdExeStrings.txt";

	bool isFloppyVersion = false;
	ExeDataCalendar calendar;
	ExeDataCamping camping;
	ExeDataCharacterClasses characterClasses;
	ExeDataCharacterCreation characterCreation;
	ExeDataCityGeneration cityGeneration;
	ExeDataDialogue dialogue;
	ExeDataEntities entities;
	ExeDataEquipment equipment;
	ExeDataItems items;
	ExeDataLight light;
	ExeDataLocations locations;
	ExeDataLogbook logbook;
	ExeDataMath math;
	ExeDataMeta meta;
	ExeDataQuests quests;
	ExeDataRaces races;
	ExeDataServices services;
	ExeDataStatus status;
	ExeDataThieving thieving;
	ExeDataTravel travel;
	ExeDataUI ui;
	ExeDataRaisedPlatforms raisedPlatforms;
	ExeDataWeather weather;
	ExeDataWilderness wilderness;

	ExeData() = default;
	ExeData(const ExeData &) = delete;
	ExeData(ExeData &&) = delete;
	ExeData &operator=(const ExeData &) = delete;
	ExeData &operator=(ExeData &&) = delete;

	// Unpacks the edition's executable through the virtual file system and reads every section at the
	// offsets of the edition's exe-strings file under the program's base folder. True when every
	// section was found.
	bool init(bool floppyVersion);

	// The section-reading half of init: every record from an unpacked image and a loaded exe-strings file.
	bool initSections(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile, bool floppyVersion);

	// Every section with its keys, in reading order.
	static std::vector<ExeSectionInfo> getLayout();

	// The field of a section's key in the common shape; false for an unknown section or key.
	bool tryDescribe(const std::string &sectionName, const std::string &key, ExeFieldValue *outValue) const;
};

#endif
