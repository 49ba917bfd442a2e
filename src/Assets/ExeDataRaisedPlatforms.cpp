#include "ExeDataRaisedPlatforms.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataRaisedPlatforms>, 5> RAISED_PLATFORMS_FIELDS = {
		{ makeExeField<ExeReader::Int16Array, &ExeDataRaisedPlatforms::boxArrays>("BoxArrays"),
		  makeExeField<ExeReader::Int16Array, &ExeDataRaisedPlatforms::boxArraysCopy>("BoxArraysCopy"),
		  makeExeField<ExeReader::Int16Array, &ExeDataRaisedPlatforms::box3A>("Box3A"),
		  makeExeField<ExeReader::Int16Array, &ExeDataRaisedPlatforms::box3B>("Box3B"),
		  makeExeField<ExeReader::Int16Array, &ExeDataRaisedPlatforms::box4>("Box4") }
	};
}

bool ExeDataRaisedPlatforms::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	if (!ExeSection::init(*this, SECTION_NAME, RAISED_PLATFORMS_FIELDS, exeBytes, keyValueFile))
	{
		return false;
	}

	// Blocks 4 and 5 are the same 16 values; no view looks into the copy.
	this->boxViews[0] = Span<const uint16_t>(this->boxArrays.data(), 8);
	this->boxViews[1] = Span<const uint16_t>(this->boxArrays.data() + 8, 8);
	this->boxViews[2] = Span<const uint16_t>(this->boxArrays.data() + 16, 8);
	this->boxViews[3] = Span<const uint16_t>(this->boxArrays.data() + 24, 16);
	this->boxViews[4] = Span<const uint16_t>(this->boxArrays.data() + 40, 16);
	this->boxViews[5] = Span<const uint16_t>(this->boxArrays.data() + 40, 16);
	this->boxViews[6] = Span<const uint16_t>(this->box3A.data(), 8);
	this->boxViews[7] = Span<const uint16_t>(this->box3B.data(), 8);
	this->boxViews[8] = Span<const uint16_t>(this->box4.data(), 8);
	return true;
}

ExeSectionInfo ExeDataRaisedPlatforms::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, RAISED_PLATFORMS_FIELDS);
}

bool ExeDataRaisedPlatforms::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, RAISED_PLATFORMS_FIELDS, key, outValue);
}
