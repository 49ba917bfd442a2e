#include "ExeDataItems.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataItems>, 4> ITEMS_FIELDS = {
		{ makeExeField<ExeReader::String, &ExeDataItems::goldPiece>("GoldPiece"),
		  makeExeField<ExeReader::String, &ExeDataItems::bagOfGoldPieces>("BagOfGoldPieces"),
		  makeExeField<ExeReader::Int8Array, &ExeDataItems::lootChances>("LootChances"),
		  makeExeField<ExeReader::Int16Array, &ExeDataItems::palaceGoldValues>("PalaceGoldValues") }
	};
}

bool ExeDataItems::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, ITEMS_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataItems::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, ITEMS_FIELDS);
}

bool ExeDataItems::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, ITEMS_FIELDS, key, outValue);
}
