#include "ExeDataThieving.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataThieving>, 10> THIEVING_FIELDS = {
		{ makeExeField<ExeReader::String, &ExeDataThieving::thievingInteractionType>("ThievingInteractionType"),
		  makeExeField<ExeReader::String, &ExeDataThieving::thievingSuccess>("ThievingSuccess"),
		  makeExeField<ExeReader::String, &ExeDataThieving::thievingSuccessChest>("ThievingSuccessChest"),
		  makeExeField<ExeReader::String, &ExeDataThieving::thievingFailure>("ThievingFailure"),
		  makeExeField<ExeReader::String, &ExeDataThieving::thievingFailureChest>("ThievingFailureChest"),
		  makeExeField<ExeReader::Int8, &ExeDataThieving::thievingEntranceNoGuardsChance>("ThievingEntranceNoGuardsChance"),
		  makeExeField<ExeReader::Int16, &ExeDataThieving::thievingPickpocketJunkThreshold>("ThievingPickpocketJunkThreshold"),
		  makeExeField<ExeReader::Int8, &ExeDataThieving::thievingPickpocketMaxGold>("ThievingPickpocketMaxGold"),
		  makeExeField<ExeReader::Int8, &ExeDataThieving::thievingMagicallyHeldLockDifficultyThreshold>(
		      "ThievingMagicallyHeldLockDifficultyThreshold"),
		  makeExeField<ExeReader::Int8, &ExeDataThieving::thievingChestMaxLockLevel>("ThievingChestMaxLockLevel") }
	};
}

bool ExeDataThieving::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, THIEVING_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataThieving::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, THIEVING_FIELDS);
}

bool ExeDataThieving::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, THIEVING_FIELDS, key, outValue);
}
