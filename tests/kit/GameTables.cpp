#include <string>

#include "ExeImageBuilder.h"
#include "GameTables.h"

#include "Assets/ExeData.h"
#include "Items/ItemConditionLibrary.h"
#include "Items/ItemLibrary.h"
#include "Items/ItemMaterialLibrary.h"
#include "Stats/CharacterClassLibrary.h"
#include "Stats/CharacterRaceLibrary.h"
#include "debug/Debug.h"
#include "utilities/KeyValueFile.h"

namespace TestKit
{
	void readImageExeData(ExeData &exeData)
	{
		const std::string path = std::string(GREYVAULT_SOURCE_DIR) + "/" + ExeData::FLOPPY_VERSION_MAP_FILENAME;
		KeyValueFile exeStrings;
		ExeImage image;
		std::string error;
		if (!exeStrings.init(path.c_str()) || !buildExeImage(exeStrings, &image, &error))
		{
			DebugCrash("The kit can't build the executable image: " + error);
		}

		const Span<const std::byte> bytes(image.bytes.data(), static_cast<int>(image.bytes.size()));
		if (!exeData.initSections(bytes, exeStrings, true))
		{
			DebugCrash("The kit's executable image doesn't read back.");
		}
	}

	void plantGameTables(ExeData &exeData)
	{
		ExeDataCharacterClasses &classes = exeData.characterClasses;
		for (int p = 0; p < static_cast<int>(classes.classNumbersToIDs.size()); p++)
		{
			classes.allowedArmors[p] = static_cast<uint8_t>(p % 4);
			classes.classNumbersToIDs[p] = static_cast<uint8_t>((p < 6) ? (0x20 | p) : p);
		}

		classes.allowedShieldsLists = { { { 9, 10 }, {}, { 7 }, { 7, 8, 9, 10 }, {} } };
		classes.allowedWeaponsLists = { { { 0, 1, 2 }, { 3, 4, 5, 6 }, { 7, 8 }, { 9, 10, 11, 12, 13, 14, 15 }, { 2 }, { 16, 17 }, {} } };
		classes.magicClassIntelligenceMultipliers = { 0, 2, 1, 0, 2, 3, 0 };

		ExeDataEquipment &equipment = exeData.equipment;
		equipment.plateArmorQualities = { 3, 5, 7, 9, 11, 13, 15, 4, 8, 12, 16 };
		equipment.chainArmorQualities = { 2, 4, 6, 8, 10, 12, 25, 3, 7, 11, 15 };
		equipment.leatherArmorQualities = { 1, 3, 5, 7, 9, 25, 25, 2, 6, 10, 14 };
		for (int w = 0; w < static_cast<int>(equipment.weaponQualities.size()); w++)
		{
			equipment.weaponQualities[w] = static_cast<uint8_t>(w + 1);
			equipment.weaponHandednesses[w] = static_cast<uint8_t>(((w % 3) == 2) && (w >= 5) && (w <= 14) ? 2 : 1);
		}

		for (int i = 0; i < 15; i++)
		{
			equipment.spellcastingItemAttackSpellQualities[i] = static_cast<uint8_t>(i + 1);
			equipment.spellcastingItemAttackSpellSpells[i] = static_cast<uint8_t>(i);
		}

		for (int i = 0; i < 9; i++)
		{
			equipment.spellcastingItemDefensiveSpellQualities[i] = static_cast<uint8_t>(2 * (i + 1));
			equipment.spellcastingItemDefensiveSpellSpells[i] = static_cast<uint8_t>(20 + i);
		}

		for (int i = 0; i < 8; i++)
		{
			equipment.spellcastingItemMiscSpellQualities[i] = static_cast<uint8_t>(5 + i);
			equipment.spellcastingItemMiscSpellSpells[i] = static_cast<uint8_t>(40 + i);
		}

		equipment.spellcastingItemCumulativeChances = { 40, 70, 90, 100 };
		equipment.enhancementItemCumulativeChances = { 25, 50, 75, 100 };
		equipment.armorClassItemMaterialChances = { 85, 91, 95, 98, 100 };

		exeData.items.lootChances = { 40, 25, 20, 10, 90, 50, 30, 5, 60, 40, 30, 10, 50, 40, 50, 20, 30, 30, 40, 15 };
		exeData.items.palaceGoldValues = { 500, 300, 150 };

		ExeDataEntities &entities = exeData.entities;
		entities.humanEnemyGoldChances = { 40, 30, 20 };
		entities.humanEnemyChainCapableClasses = { 8, 9, 12, 14 };
		entities.humanEnemyPrimaryArmorSlots = { 0, 1, 2, 3 };
		entities.humanEnemySecondaryArmorSlots = { 4, 5, 6 };
		entities.guardArmorIDs = { 0, 2, 4, 6 };
		entities.guardShieldIDs = { 7, 8, 9 };
		entities.guardTypeChances = { 49, 79, 99 };
	}

	const ExeData &getGameExeData()
	{
		static ExeData exeData;
		static const bool planted = []()
		{
			readImageExeData(exeData);
			plantGameTables(exeData);
			return true;
		}();

		static_cast<void>(planted);
		return exeData;
	}

	void fillGameLibraries()
	{
		const ExeData &exeData = getGameExeData();
		CharacterClassLibrary::getInstance().init(exeData);
		CharacterRaceLibrary::getInstance().init(exeData);
		ItemConditionLibrary::getInstance().init(exeData);
		ItemMaterialLibrary::getInstance().init(exeData);
		ItemLibrary::getInstance().init(exeData);
	}

	const CharacterClassLibrary &getCharacterClassLibrary()
	{
		static const bool filled = []()
		{
			CharacterClassLibrary::getInstance().init(getGameExeData());
			return true;
		}();

		static_cast<void>(filled);
		return CharacterClassLibrary::getInstance();
	}
} // namespace TestKit
