#include <algorithm>
#include <cstring>

#include "CharacterCreationState.h"
#include "CharacterCreationUiMVC.h"

#include "Assets/ExeData.h"
#include "Assets/TextAssetLibrary.h"
#include "Stats/CharacterClassLibrary.h"
#include "Stats/CharacterRaceLibrary.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	constexpr const char *ClassListWrapText = "\n   ";
	constexpr int PLATE_NAME_LENGTH = 5;
	constexpr int CHAIN_NAME_LENGTH = 5;
	constexpr int LEATHER_NAME_LENGTH = 7;
	constexpr int RACE_TEMPLATE_DAT_KEY = 1409; // The first race's description; one key per race follows.
	constexpr int RACE_DESCRIPTION_LINE_LENGTH = 40;

	std::string getFirstArmorName(const std::array<std::string, 11> &names, int length)
	{
		return names[0].substr(0, static_cast<size_t>(length));
	}
} // namespace

bool CharacterCreationUiModel::isNameBefore(std::string_view a, std::string_view b)
{
	// Compares as unsigned bytes, the shorter one first when one starts the other.
	return a.compare(b) < 0;
}

std::string CharacterCreationUiModel::fillExeText(const std::string &exeText, std::initializer_list<std::string_view> values)
{
	std::string text = String::replace(exeText, '\r', '\n');
	for (const std::string_view value : values)
	{
		String::replaceFirst(text, "%s", std::string(value));
	}

	return text;
}

std::vector<CharacterClassDefinition> ChooseClassUiModel::makeSortedClasses(const CharacterClassLibrary &library)
{
	std::vector<CharacterClassDefinition> classes;
	for (int i = 0; i < library.getDefinitionCount(); i++)
	{
		classes.push_back(library.getDefinition(i));
	}

	std::sort(classes.begin(), classes.end(),
	          [](const CharacterClassDefinition &a, const CharacterClassDefinition &b)
	          { return CharacterCreationUiModel::isNameBefore(a.name, b.name); });
	return classes;
}

std::string ChooseClassUiModel::joinListItems(const std::vector<std::string> &items)
{
	if (items.empty())
	{
		return "None.";
	}

	std::string text;
	int lineLength = 0;
	const int count = static_cast<int>(items.size());
	for (int i = 0; i < count; i++)
	{
		text += items[i];
		lineLength += static_cast<int>(items[i].size());
		if (i < (count - 1))
		{
			text += ", ";
			if (lineLength > LIST_WRAP_LENGTH)
			{
				text += ClassListWrapText;
				lineLength = 0;
			}
		}
	}

	return text + ".";
}

std::string ChooseClassUiModel::getArmorTooltipText(const CharacterClassDefinition &charClass, const ExeDataEquipment &equipment)
{
	std::vector<std::string> names;
	for (const int material : charClass.allowedArmors)
	{
		DebugAssertIndex(material, 3);
		switch (material)
		{
		case 0:
			names.push_back(getFirstArmorName(equipment.plateArmorNames, PLATE_NAME_LENGTH));
			break;
		case 1:
			names.push_back(getFirstArmorName(equipment.chainArmorNames, CHAIN_NAME_LENGTH));
			break;
		default:
			names.push_back(getFirstArmorName(equipment.leatherArmorNames, LEATHER_NAME_LENGTH));
			break;
		}
	}

	return ChooseClassUiModel::joinListItems(names);
}

std::string ChooseClassUiModel::getShieldTooltipText(const CharacterClassDefinition &charClass, const ExeDataEquipment &equipment)
{
	std::vector<int16_t> shields = charClass.allowedShields;
	std::sort(shields.begin(), shields.end());

	std::vector<std::string> names;
	for (const int16_t shield : shields)
	{
		DebugAssertIndex(shield, static_cast<int>(equipment.armorNames.size()));
		names.push_back(equipment.armorNames[shield]);
	}

	return ChooseClassUiModel::joinListItems(names);
}

std::string ChooseClassUiModel::getWeaponTooltipText(const CharacterClassDefinition &charClass, const ExeDataEquipment &equipment)
{
	std::vector<std::string> names;
	for (const int16_t weapon : charClass.allowedWeapons)
	{
		DebugAssertIndex(weapon, static_cast<int>(equipment.weaponNames.size()));
		names.push_back(equipment.weaponNames[weapon]);
	}

	std::sort(names.begin(), names.end(), CharacterCreationUiModel::isNameBefore);
	return ChooseClassUiModel::joinListItems(names);
}

std::string ChooseClassUiModel::getFullTooltipText(const CharacterClassDefinition &charClass, const ExeData &exeData)
{
	const std::string magicText = charClass.castsMagic ? String::format("Can cast magic, %s recover spell points",
	                                                                    charClass.regainsSpellPointsOnRest ? "can" : "cannot")
	                                                   : std::string("Cannot cast magic");

	const ExeDataEquipment &equipment = exeData.equipment;
	return String::format("%s (%s class)\n\n%s\nHealth die: d%d\nArmors: %s\nShields: %s\nWeapons: %s", charClass.name,
	                      charClass.categoryName, magicText.c_str(), charClass.healthDie, getArmorTooltipText(charClass, equipment).c_str(),
	                      getShieldTooltipText(charClass, equipment).c_str(), getWeaponTooltipText(charClass, equipment).c_str());
}

std::optional<int> ChooseClassUiModel::findLibraryIndex(const CharacterClassLibrary &library, const char *name)
{
	int index = -1;
	if (library.tryGetDefinitionIndexIf([name](const CharacterClassDefinition &def) { return std::strcmp(def.name, name) == 0; }, &index))
	{
		return index;
	}

	return std::nullopt;
}

bool ChooseNameUiModel::isAcceptedCharacter(unsigned char byte)
{
	const unsigned char upper = byte & 0xDF;
	return (byte == ' ') || ((upper >= 'A') && (upper <= 'Z'));
}

bool ChooseNameUiModel::appendText(std::string &name, std::string_view text)
{
	bool appended = false;
	for (const char character : text)
	{
		if (static_cast<int>(name.size()) >= MAX_LENGTH)
		{
			break;
		}

		if (isAcceptedCharacter(static_cast<unsigned char>(character)))
		{
			name += character;
			appended = true;
		}
	}

	return appended;
}

std::string ChooseNameUiModel::getTitleText(const std::string &exeText, const char *className)
{
	return String::replace(exeText, "%s", className);
}

std::optional<int> ChooseRaceUiModel::getProvinceAt(const std::array<WorldMapMask, WorldMapMask::COUNT> &masks, const Int2 &point)
{
	for (int i = 0; i < PROVINCE_MASK_COUNT; i++)
	{
		const WorldMapMask &mask = masks[i];
		if (mask.getRect().contains(point) && mask.get(point.x, point.y))
		{
			return i;
		}
	}

	return std::nullopt;
}

std::string ChooseRaceUiModel::getInitialPopUpText(const CharacterCreationState &record, const ExeData &exeData,
                                                   const CharacterClassLibrary &classLibrary)
{
	const CharacterClassDefinition &charClass = classLibrary.getDefinition(record.classDefID);
	return CharacterCreationUiModel::fillExeText(exeData.characterCreation.chooseRace, { record.name, charClass.name });
}

std::string ChooseRaceUiModel::getProvinceConfirmTitleText(int raceID, const ExeData &exeData, const CharacterRaceLibrary &raceLibrary)
{
	const auto &provinceNames = exeData.locations.charCreationProvinceNames;
	DebugAssertIndex(raceID, static_cast<int>(provinceNames.size()));
	const CharacterRaceDefinition &race = raceLibrary.getDefinition(raceID);
	return CharacterCreationUiModel::fillExeText(exeData.characterCreation.confirmRace, { provinceNames[raceID], race.pluralName });
}

std::string ChooseRaceUiModel::getConfirmedText1(const CharacterCreationState &record, const ExeData &exeData,
                                                 const CharacterClassLibrary &classLibrary, const CharacterRaceLibrary &raceLibrary)
{
	const CharacterClassDefinition &charClass = classLibrary.getDefinition(record.classDefID);
	const auto &provinceNames = exeData.locations.charCreationProvinceNames;
	DebugAssertIndex(record.raceID, static_cast<int>(provinceNames.size()));
	const CharacterRaceDefinition &race = raceLibrary.getDefinition(record.raceID);
	std::string text = CharacterCreationUiModel::fillExeText(
	    exeData.characterCreation.confirmedRace1, { charClass.name, record.name, provinceNames[record.raceID], race.pluralName });

	const size_t hisIndex = text.rfind("his");
	if (!record.male && (hisIndex != std::string::npos))
	{
		text.replace(hisIndex, 3, "her");
	}

	return text;
}

std::string ChooseRaceUiModel::getConfirmedText2(int raceID, const ExeData &exeData)
{
	const DovraTemplateDatEntry &entry = TextAssetLibrary::getInstance().getTemplateDat().getEntry(RACE_TEMPLATE_DAT_KEY + raceID);
	const std::string description = entry.values.empty() ? std::string() : entry.values.front();
	return CharacterCreationUiModel::fillExeText(exeData.characterCreation.confirmedRace2, {}) + "\n" +
	       String::distributeNewlines(description, RACE_DESCRIPTION_LINE_LENGTH);
}

std::string ChooseRaceUiModel::getConfirmedText3(int classDefID, const ExeData &exeData, const CharacterClassLibrary &classLibrary)
{
	const auto &preferredAttributes = exeData.characterClasses.preferredAttributes;
	DebugAssertIndex(classDefID, static_cast<int>(preferredAttributes.size()));
	const CharacterClassDefinition &charClass = classLibrary.getDefinition(classDefID);
	return CharacterCreationUiModel::fillExeText(exeData.characterCreation.confirmedRace3,
	                                             { preferredAttributes[classDefID], charClass.name });
}

std::string ChooseRaceUiModel::getConfirmedText4(const ExeData &exeData)
{
	return CharacterCreationUiModel::fillExeText(exeData.characterCreation.confirmedRace4, {});
}

int ChooseRaceUiModel::getConfirmedParchmentHeight(int page, int textHeight)
{
	switch (page)
	{
	case 1:
		return std::max(textHeight, 40);
	case 2:
		return std::max(textHeight, 26) + 14;
	case 3:
		return std::max(textHeight, 22) + 18;
	case 4:
		return std::max(textHeight, 32) + 8;
	default:
		DebugCrash("Unhandled return: " + std::to_string(page));
	}
}
