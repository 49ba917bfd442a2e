#ifndef EXE_DATA_EQUIPMENT_H
#define EXE_DATA_EQUIPMENT_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "Equipment" section of the exe-strings file; each field is named after its key.
struct ExeDataEquipment
{
	static constexpr char SECTION_NAME[] = "Equipment";

	std::array<uint8_t, 3> enchantmentChances {};
	std::array<std::string, 8> materialNames;
	std::array<int8_t, 8> materialBonuses {};
	std::array<uint8_t, 8> materialChances {};
	std::array<uint16_t, 8> materialPriceMultipliers {};
	std::array<std::string, 8> itemConditionNames;
	std::array<uint8_t, 3> creatureItemConditionChances {};
	std::array<uint8_t, 3> creatureItemConditionPercentages {};
	std::array<uint8_t, 5> lootItemConditionUsesFavorablePercentages {};
	std::array<uint8_t, 3> lootItemConditionPercentages {};
	std::array<std::string, 11> armorNames;
	std::array<std::string, 11> plateArmorNames;
	std::array<uint8_t, 11> plateArmorQualities {};
	std::array<uint8_t, 11> plateArmorBasePrices {};
	std::array<uint16_t, 11> plateArmorWeights {};
	std::array<std::string, 11> chainArmorNames;
	std::array<uint8_t, 11> chainArmorBasePrices {};
	std::array<uint8_t, 11> chainArmorQualities {};
	std::array<uint16_t, 11> chainArmorWeights {};
	std::array<std::string, 11> leatherArmorNames;
	std::array<uint8_t, 11> leatherArmorQualities {};
	std::array<uint8_t, 11> leatherArmorBasePrices {};
	std::array<uint16_t, 11> leatherArmorWeights {};
	std::array<uint8_t, 4> shieldArmorClasses {};
	std::array<std::string, 14> armorEnchantmentNames;
	std::array<uint8_t, 14> armorEnchantmentQualities {};
	std::array<uint8_t, 14> armorEnchantmentSpells {};
	std::array<uint16_t, 14> armorEnchantmentBonusPrices {};
	std::array<std::string, 18> weaponNames;
	std::array<uint8_t, 18> weaponQualities {};
	std::array<uint8_t, 18> weaponBasePrices {};
	std::array<uint16_t, 18> weaponWeights {};
	std::array<std::pair<uint8_t, uint8_t>, 18> weaponDamages {};
	std::array<uint8_t, 18> weaponHandednesses {};
	std::array<std::string, 14> weaponEnchantmentNames;
	std::array<uint8_t, 14> weaponEnchantmentQualities {};
	std::array<uint8_t, 14> weaponEnchantmentSpells {};
	std::array<uint16_t, 14> weaponEnchantmentBonusPrices {};
	std::array<std::string, 4> spellcastingItemNames;
	std::array<uint8_t, 4> spellcastingItemCumulativeChances {};
	std::array<uint16_t, 4> spellcastingItemBasePrices {};
	std::array<std::pair<uint8_t, uint8_t>, 4> spellcastingItemChargeRanges {};
	std::array<std::string, 15> spellcastingItemAttackSpellNames;
	std::array<uint8_t, 15> spellcastingItemAttackSpellQualities {};
	std::array<uint8_t, 15> spellcastingItemAttackSpellSpells {};
	std::array<uint16_t, 15> spellcastingItemAttackSpellPricesPerCharge {};
	std::array<std::string, 9> spellcastingItemDefensiveSpellNames;
	std::array<uint8_t, 9> spellcastingItemDefensiveSpellQualities {};
	std::array<uint8_t, 9> spellcastingItemDefensiveSpellSpells {};
	std::array<uint16_t, 9> spellcastingItemDefensiveSpellPricesPerCharge {};
	std::array<std::string, 8> spellcastingItemMiscSpellNames;
	std::array<uint8_t, 8> spellcastingItemMiscSpellQualities {};
	std::array<uint8_t, 8> spellcastingItemMiscSpellSpells {};
	std::array<uint16_t, 8> spellcastingItemMiscSpellPricesPerCharge {};
	std::array<std::string, 4> enhancementItemNames;
	std::array<std::string, 8> enhancementItemAttributeNames;
	std::array<uint8_t, 4> enhancementItemCumulativeChances {};
	std::array<uint16_t, 4> enhancementItemBasePrices {};
	std::array<uint16_t, 8> enhancementItemAttributePrices {};
	std::array<uint8_t, 5> armorClassItemMaterialChances {};
	std::array<uint16_t, 8> armorClassItemMaterialPriceMultipliers {};
	std::array<std::string, 15> potionNames;
	std::array<uint16_t, 15> potionGoldPrices {};
	std::string unidentifiedPotionName;
	std::array<std::string, 11> bodyPartNames;
	std::array<std::string, 11> weaponAnimationFilenames;
	std::string dropItem;
	std::string dropItemPermanent;
	std::string dropItemNoRoom;
	std::string dropItemNotDroppable;
	std::string dropItemRequiredByQuest;
	std::string alreadyEquippedItem;
	std::string unequippableItem;
	std::string classForbiddenItem;
	std::string itemDetailWeight;
	std::string itemDetailCondition;
	std::string itemDetailWeapon;
	std::string itemDetailArmor;
	std::string itemDetailArmorNoWeight;
	std::string itemDetailChargesLeft;
	std::string itemDetailStatBonus;
	std::string itemDetailUsesLeft;
	std::string itemDetailPotion;
	std::string staffPieceCount;

	// False (with a warning, nothing read) when the file has no "Equipment" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
