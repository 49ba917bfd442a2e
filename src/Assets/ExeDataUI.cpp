#include "ExeDataUI.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataUI>, 21> UI_FIELDS = {
		{ makeExeField<ExeReader::List, &ExeDataUI::chooseClassList>("ChooseClassList"),
		  makeExeField<ExeReader::List, &ExeDataUI::buyingWeapons>("BuyingWeapons"),
		  makeExeField<ExeReader::List, &ExeDataUI::buyingArmor>("BuyingArmor"),
		  makeExeField<ExeReader::List, &ExeDataUI::spellmaker>("Spellmaker"),
		  makeExeField<ExeReader::List, &ExeDataUI::popUp5>("PopUp5"),
		  makeExeField<ExeReader::List, &ExeDataUI::loadSave>("LoadSave"),
		  makeExeField<ExeReader::List, &ExeDataUI::characterClassSelection>("CharacterClassSelection"),
		  makeExeField<ExeReader::List, &ExeDataUI::buyingMagicItems>("BuyingMagicItems"),
		  makeExeField<ExeReader::List, &ExeDataUI::travelCitySelection>("TravelCitySelection"),
		  makeExeField<ExeReader::List, &ExeDataUI::dialogue>("Dialogue"),
		  makeExeField<ExeReader::List, &ExeDataUI::roomSelectionAndCures>("RoomSelectionAndCures"),
		  makeExeField<ExeReader::List, &ExeDataUI::generalLootAndSelling>("GeneralLootAndSelling"),
		  makeExeField<ExeReader::Int16Array, &ExeDataUI::followerPortraitPositions>("FollowerPortraitPositions"),
		  makeExeField<ExeReader::Int16Array, &ExeDataUI::maleArmorClassPositions>("MaleArmorClassPositions"),
		  makeExeField<ExeReader::Int16Array, &ExeDataUI::femaleArmorClassPositions>("FemaleArmorClassPositions"),
		  makeExeField<ExeReader::Int8Array, &ExeDataUI::helmetPaletteIndices>("HelmetPaletteIndices"),
		  makeExeField<ExeReader::Int8Array, &ExeDataUI::race1HelmetPaletteValues>("Race1HelmetPaletteValues"),
		  makeExeField<ExeReader::Int8Array, &ExeDataUI::race3HelmetPaletteValues>("Race3HelmetPaletteValues"),
		  makeExeField<ExeReader::Int8Array, &ExeDataUI::race4HelmetPaletteValues>("Race4HelmetPaletteValues"),
		  makeExeField<ExeReader::String, &ExeDataUI::currentWorldPosition>("CurrentWorldPosition"),
		  makeExeField<ExeReader::String, &ExeDataUI::inspectedEntityName>("InspectedEntityName") }
	};
}

bool ExeDataUI::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, UI_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataUI::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, UI_FIELDS);
}

bool ExeDataUI::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, UI_FIELDS, key, outValue);
}
