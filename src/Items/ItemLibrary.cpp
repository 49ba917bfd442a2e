#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "DovraItemUtils.h"
#include "ItemLibrary.h"

#include "Assets/ExeData.h"
#include "debug/Debug.h"

namespace
{
	// Weights are stored in 1/256ths.
	constexpr double WEIGHT_SCALE = 256.0;
	constexpr int ARMOR_CLASS_ACCESSORY_PRICE_FACTOR = 50;
	constexpr int FIRST_ARMOR_CLASS_MATERIAL = 3;
	constexpr int LAST_ARMOR_CLASS_MATERIAL = 7;

	void setText(char (&text)[ItemDefinition::TEXT_SIZE], const std::string &value)
	{
		std::snprintf(text, sizeof(text), "%s", value.c_str());
	}

	void addAccessories(const ExeDataEquipment &equipment, std::vector<ItemDefinition> &definitions)
	{
		for (int kind = 0; kind < static_cast<int>(equipment.enhancementItemNames.size()); kind++)
		{
			const std::string &kindName = equipment.enhancementItemNames[kind];
			for (int material = FIRST_ARMOR_CLASS_MATERIAL; material <= LAST_ARMOR_CLASS_MATERIAL; material++)
			{
				ItemDefinition::Accessory record {};
				setText(record.name, equipment.materialNames[material] + " " + kindName);
				record.kind = static_cast<int16_t>(kind);
				setText(record.kindName, kindName);
				record.material = material;
				record.price = ARMOR_CLASS_ACCESSORY_PRICE_FACTOR * equipment.armorClassItemMaterialPriceMultipliers[material];
				record.attribute = -1;
				definitions.emplace_back().init(record);
			}

			for (int attribute = 0; attribute < static_cast<int>(equipment.enhancementItemAttributeNames.size()); attribute++)
			{
				ItemDefinition::Accessory record {};
				setText(record.name, kindName + " " + equipment.enhancementItemAttributeNames[attribute]);
				record.kind = static_cast<int16_t>(kind);
				setText(record.kindName, kindName);
				record.material = -1;
				record.price = equipment.enhancementItemBasePrices[kind] + equipment.enhancementItemAttributePrices[attribute];
				record.attribute = attribute;
				definitions.emplace_back().init(record);
			}
		}
	}

	void addArmorPieces(int material, const std::array<std::string, 11> &names, const std::array<uint16_t, 11> &weights,
	                    const std::array<uint8_t, 11> &qualities, const std::array<uint8_t, 11> &prices,
	                    std::vector<ItemDefinition> &definitions)
	{
		for (int i = 0; i < DovraItemUtils::ARMOR_PIECE_COUNT; i++)
		{
			ItemDefinition::Armor record {};
			setText(record.name, names[i]);
			record.index = static_cast<int16_t>(i);
			record.weight = weights[i] / WEIGHT_SCALE;
			record.material = material;
			record.quality = qualities[i];
			record.price = prices[i];
			definitions.emplace_back().init(record);
		}
	}

	template <size_t N>
	void addTrinkets(int kind, const ExeDataEquipment &equipment, const std::array<std::string, N> &spellNames,
	                 const std::array<uint8_t, N> &spells, std::vector<ItemDefinition> &definitions)
	{
		const std::string &kindName = equipment.spellcastingItemNames[kind];
		for (size_t i = 0; i < N; i++)
		{
			ItemDefinition::Trinket record {};
			setText(record.name, kindName + " " + spellNames[i]);
			record.kind = static_cast<int16_t>(kind);
			record.price = equipment.spellcastingItemBasePrices[kind];
			setText(record.kindName, kindName);
			record.spell = spells[i];
			definitions.emplace_back().init(record);
		}
	}

	void addWeapon(int weaponID, bool isRanged, const ExeDataEquipment &equipment, std::vector<ItemDefinition> &definitions)
	{
		DebugAssertIndex(weaponID, DovraItemUtils::WEAPON_COUNT);
		ItemDefinition::Weapon record {};
		setText(record.name, equipment.weaponNames[weaponID]);
		record.index = static_cast<int16_t>(weaponID);
		record.weight = equipment.weaponWeights[weaponID] / WEIGHT_SCALE;
		record.price = equipment.weaponBasePrices[weaponID];
		record.damageMin = equipment.weaponDamages[weaponID].first;
		record.damageMax = equipment.weaponDamages[weaponID].second;
		if (isRanged)
		{
			record.handCount = 2;
		}
		else
		{
			record.handCount = equipment.weaponHandednesses[weaponID];
			if ((record.handCount != 1) && (record.handCount != 2))
			{
				DebugLogErrorFormat("Weapon %d has handedness %d; it is taken as one-handed.", weaponID, record.handCount);
				record.handCount = 1;
			}
		}

		record.isRanged = isRanged;
		record.weaponAnimDefID = weaponID;
		definitions.emplace_back().init(record);
	}
} // namespace

void ItemLibrary::init(const ExeData &exeData)
{
	const ExeDataEquipment &equipment = exeData.equipment;
	std::vector<ItemDefinition> &definitions = this->definitions;
	definitions.clear();

	addAccessories(equipment, definitions);

	addArmorPieces(DovraItemUtils::MATERIAL_LEATHER, equipment.leatherArmorNames, equipment.leatherArmorWeights,
	               equipment.leatherArmorQualities, equipment.leatherArmorBasePrices, definitions);
	addArmorPieces(DovraItemUtils::MATERIAL_CHAIN, equipment.chainArmorNames, equipment.chainArmorWeights, equipment.chainArmorQualities,
	               equipment.chainArmorBasePrices, definitions);
	addArmorPieces(DovraItemUtils::MATERIAL_PLATE, equipment.plateArmorNames, equipment.plateArmorWeights, equipment.plateArmorQualities,
	               equipment.plateArmorBasePrices, definitions);

	for (int i = 0; i < static_cast<int>(equipment.potionNames.size()); i++)
	{
		ItemDefinition::Consumable record {};
		setText(record.name, equipment.potionNames[i]);
		record.index = static_cast<int16_t>(i);
		record.price = equipment.potionGoldPrices[i];
		setText(record.unidentifiedName, equipment.unidentifiedPotionName);
		definitions.emplace_back().init(record);
	}

	const auto &mainQuestItemNames = exeData.quests.mainQuestItemNames;
	for (int i = 0; i < static_cast<int>(mainQuestItemNames.size()); i++)
	{
		ItemDefinition::MainQuestItem record {};
		setText(record.name, mainQuestItemNames[i]);
		record.index = static_cast<int16_t>(i);
		definitions.emplace_back().init(record);
	}

	// Shields take their weights, qualities and prices from the plate tables past the body pieces.
	for (int e = DovraItemUtils::FIRST_SHIELD_INDEX; e < DovraItemUtils::EQUIPMENT_INDEX_COUNT; e++)
	{
		ItemDefinition::Shield record {};
		setText(record.name, equipment.armorNames[e]);
		record.index = static_cast<int16_t>(e);
		record.weight = equipment.plateArmorWeights[e] / WEIGHT_SCALE;
		record.quality = equipment.plateArmorQualities[e];
		record.price = equipment.plateArmorBasePrices[e];
		definitions.emplace_back().init(record);
	}

	for (int kind = 0; kind < static_cast<int>(equipment.spellcastingItemNames.size()); kind++)
	{
		addTrinkets(kind, equipment, equipment.spellcastingItemAttackSpellNames, equipment.spellcastingItemAttackSpellSpells, definitions);
		addTrinkets(kind, equipment, equipment.spellcastingItemDefensiveSpellNames, equipment.spellcastingItemDefensiveSpellSpells,
		            definitions);
		addTrinkets(kind, equipment, equipment.spellcastingItemMiscSpellNames, equipment.spellcastingItemMiscSpellSpells, definitions);
	}

	for (const int weaponID : DovraItemUtils::MeleeWeaponIDs)
	{
		addWeapon(weaponID, false, equipment, definitions);
	}

	for (const int weaponID : DovraItemUtils::BowWeaponIDs)
	{
		addWeapon(weaponID, true, equipment, definitions);
	}

	ItemDefinition::Gold record {};
	setText(record.name, exeData.items.goldPiece);
	setText(record.pluralName, exeData.items.bagOfGoldPieces);
	definitions.emplace_back().init(record);
}

int ItemLibrary::getDefinitionCount() const
{
	return static_cast<int>(this->definitions.size());
}

const ItemDefinition &ItemLibrary::getDefinition(int defID) const
{
	DebugAssertIndex(defID, this->getDefinitionCount());
	return this->definitions[defID];
}

int ItemLibrary::getGoldDefinitionID() const
{
	const int id = this->getFirstDefinitionIndexIf([](const ItemDefinition &def) { return def.type == ItemType::Gold; });
	if (id < 0)
	{
		DebugCrash("Couldn't find gold item definition ID.");
	}

	return id;
}
