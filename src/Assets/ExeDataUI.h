#ifndef EXE_DATA_UI_H
#define EXE_DATA_UI_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "DovraTypes.h"
#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "UI" section of the exe-strings file; each field is named after its key.
struct ExeDataUI
{
	static constexpr char SECTION_NAME[] = "UI";

	DovraTypes::List chooseClassList {};
	DovraTypes::List buyingWeapons {};
	DovraTypes::List buyingArmor {};
	DovraTypes::List spellmaker {};
	DovraTypes::List popUp5 {};
	DovraTypes::List loadSave {};
	DovraTypes::List characterClassSelection {};
	DovraTypes::List buyingMagicItems {};
	DovraTypes::List travelCitySelection {};
	DovraTypes::List dialogue {};
	DovraTypes::List roomSelectionAndCures {};
	DovraTypes::List generalLootAndSelling {};
	std::array<uint16_t, 16> followerPortraitPositions {};
	std::array<uint16_t, 14> maleArmorClassPositions {};
	std::array<uint16_t, 14> femaleArmorClassPositions {};
	std::array<uint8_t, 30> helmetPaletteIndices {};
	std::array<uint8_t, 30> race1HelmetPaletteValues {};
	std::array<uint8_t, 30> race3HelmetPaletteValues {};
	std::array<uint8_t, 30> race4HelmetPaletteValues {};
	std::string currentWorldPosition;
	std::string inspectedEntityName;

	// False (with a warning, nothing read) when the file has no "UI" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
