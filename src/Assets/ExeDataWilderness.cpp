#include "ExeDataWilderness.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataWilderness>, 5> WILDERNESS_FIELDS = {
		{ makeExeField<ExeReader::CountedList, &ExeDataWilderness::normalBlocks>("NormalBlocks"),
		  makeExeField<ExeReader::CountedList, &ExeDataWilderness::villageBlocks>("VillageBlocks"),
		  makeExeField<ExeReader::CountedList, &ExeDataWilderness::dungeonBlocks>("DungeonBlocks"),
		  makeExeField<ExeReader::CountedList, &ExeDataWilderness::tavernBlocks>("TavernBlocks"),
		  makeExeField<ExeReader::CountedList, &ExeDataWilderness::templeBlocks>("TempleBlocks") }
	};
}

bool ExeDataWilderness::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, WILDERNESS_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataWilderness::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, WILDERNESS_FIELDS);
}

bool ExeDataWilderness::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, WILDERNESS_FIELDS, key, outValue);
}
