#include "ExeDataEquipment.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataEquipment>, 84> EQUIPMENT_FIELDS = {
		{ makeExeField<ExeReader::Int8Array, &ExeDataEquipment::enchantmentChances>("EnchantmentChances"),
		  makeExeField<ExeReader::StringArray, &ExeDataEquipment::materialNames>("MaterialNames"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::materialBonuses>("MaterialBonuses"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::materialChances>("MaterialChances"),
		  makeExeField<ExeReader::Int16Array, &ExeDataEquipment::materialPriceMultipliers>("MaterialPriceMultipliers"),
		  makeExeField<ExeReader::StringArray, &ExeDataEquipment::itemConditionNames>("ItemConditionNames"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::creatureItemConditionChances>("CreatureItemConditionChances"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::creatureItemConditionPercentages>("CreatureItemConditionPercentages"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::lootItemConditionUsesFavorablePercentages>(
		      "LootItemConditionUsesFavorablePercentages"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::lootItemConditionPercentages>("LootItemConditionPercentages"),
		  makeExeField<ExeReader::StringArray, &ExeDataEquipment::armorNames>("ArmorNames"),
		  makeExeField<ExeReader::StringArray, &ExeDataEquipment::plateArmorNames>("PlateArmorNames"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::plateArmorQualities>("PlateArmorQualities"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::plateArmorBasePrices>("PlateArmorBasePrices"),
		  makeExeField<ExeReader::Int16Array, &ExeDataEquipment::plateArmorWeights>("PlateArmorWeights"),
		  makeExeField<ExeReader::StringArray, &ExeDataEquipment::chainArmorNames>("ChainArmorNames"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::chainArmorQualities>("ChainArmorQualities"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::chainArmorBasePrices>("ChainArmorBasePrices"),
		  makeExeField<ExeReader::Int16Array, &ExeDataEquipment::chainArmorWeights>("ChainArmorWeights"),
		  makeExeField<ExeReader::StringArray, &ExeDataEquipment::leatherArmorNames>("LeatherArmorNames"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::leatherArmorQualities>("LeatherArmorQualities"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::leatherArmorBasePrices>("LeatherArmorBasePrices"),
		  makeExeField<ExeReader::Int16Array, &ExeDataEquipment::leatherArmorWeights>("LeatherArmorWeights"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::shieldArmorClasses>("ShieldArmorClasses"),
		  makeExeField<ExeReader::StringArray, &ExeDataEquipment::armorEnchantmentNames>("ArmorEnchantmentNames"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::armorEnchantmentQualities>("ArmorEnchantmentQualities"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::armorEnchantmentSpells>("ArmorEnchantmentSpells"),
		  makeExeField<ExeReader::Int16Array, &ExeDataEquipment::armorEnchantmentBonusPrices>("ArmorEnchantmentBonusPrices"),
		  makeExeField<ExeReader::StringArray, &ExeDataEquipment::weaponNames>("WeaponNames"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::weaponQualities>("WeaponQualities"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::weaponBasePrices>("WeaponBasePrices"),
		  makeExeField<ExeReader::Int16Array, &ExeDataEquipment::weaponWeights>("WeaponWeights"),
		  makeExeField<ExeReader::Int8PairArray, &ExeDataEquipment::weaponDamages>("WeaponDamages"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::weaponHandednesses>("WeaponHandednesses"),
		  makeExeField<ExeReader::StringArray, &ExeDataEquipment::weaponEnchantmentNames>("WeaponEnchantmentNames"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::weaponEnchantmentQualities>("WeaponEnchantmentQualities"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::weaponEnchantmentSpells>("WeaponEnchantmentSpells"),
		  makeExeField<ExeReader::Int16Array, &ExeDataEquipment::weaponEnchantmentBonusPrices>("WeaponEnchantmentBonusPrices"),
		  makeExeField<ExeReader::StringArray, &ExeDataEquipment::spellcastingItemNames>("SpellcastingItemNames"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::spellcastingItemCumulativeChances>("SpellcastingItemCumulativeChances"),
		  makeExeField<ExeReader::Int16Array, &ExeDataEquipment::spellcastingItemBasePrices>("SpellcastingItemBasePrices"),
		  makeExeField<ExeReader::Int8PairArray, &ExeDataEquipment::spellcastingItemChargeRanges>("SpellcastingItemChargeRanges"),
		  makeExeField<ExeReader::StringArray, &ExeDataEquipment::spellcastingItemAttackSpellNames>("SpellcastingItemAttackSpellNames"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::spellcastingItemAttackSpellQualities>(
		      "SpellcastingItemAttackSpellQualities"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::spellcastingItemAttackSpellSpells>("SpellcastingItemAttackSpellSpells"),
		  makeExeField<ExeReader::Int16Array, &ExeDataEquipment::spellcastingItemAttackSpellPricesPerCharge>(
		      "SpellcastingItemAttackSpellPricesPerCharge"),
		  makeExeField<ExeReader::StringArray, &ExeDataEquipment::spellcastingItemDefensiveSpellNames>(
		      "SpellcastingItemDefensiveSpellNames"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::spellcastingItemDefensiveSpellQualities>(
		      "SpellcastingItemDefensiveSpellQualities"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::spellcastingItemDefensiveSpellSpells>(
		      "SpellcastingItemDefensiveSpellSpells"),
		  makeExeField<ExeReader::Int16Array, &ExeDataEquipment::spellcastingItemDefensiveSpellPricesPerCharge>(
		      "SpellcastingItemDefensiveSpellPricesPerCharge"),
		  makeExeField<ExeReader::StringArray, &ExeDataEquipment::spellcastingItemMiscSpellNames>("SpellcastingItemMiscSpellNames"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::spellcastingItemMiscSpellQualities>("SpellcastingItemMiscSpellQualities"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::spellcastingItemMiscSpellSpells>("SpellcastingItemMiscSpellSpells"),
		  makeExeField<ExeReader::Int16Array, &ExeDataEquipment::spellcastingItemMiscSpellPricesPerCharge>(
		      "SpellcastingItemMiscSpellPricesPerCharge"),
		  makeExeField<ExeReader::StringArray, &ExeDataEquipment::enhancementItemNames>("EnhancementItemNames"),
		  makeExeField<ExeReader::StringArray, &ExeDataEquipment::enhancementItemAttributeNames>("EnhancementItemAttributeNames"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::enhancementItemCumulativeChances>("EnhancementItemCumulativeChances"),
		  makeExeField<ExeReader::Int16Array, &ExeDataEquipment::enhancementItemBasePrices>("EnhancementItemBasePrices"),
		  makeExeField<ExeReader::Int16Array, &ExeDataEquipment::enhancementItemAttributePrices>("EnhancementItemAttributePrices"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEquipment::armorClassItemMaterialChances>("ArmorClassItemMaterialChances"),
		  makeExeField<ExeReader::Int16Array, &ExeDataEquipment::armorClassItemMaterialPriceMultipliers>(
		      "ArmorClassItemMaterialPriceMultipliers"),
		  makeExeField<ExeReader::StringArray, &ExeDataEquipment::potionNames>("PotionNames"),
		  makeExeField<ExeReader::Int16Array, &ExeDataEquipment::potionGoldPrices>("PotionGoldPrices"),
		  makeExeField<ExeReader::String, &ExeDataEquipment::unidentifiedPotionName>("UnidentifiedPotionName"),
		  makeExeField<ExeReader::StringArray, &ExeDataEquipment::bodyPartNames>("BodyPartNames"),
		  makeExeField<ExeReader::StringArray, &ExeDataEquipment::weaponAnimationFilenames>("WeaponAnimationFilenames"),
		  makeExeField<ExeReader::String, &ExeDataEquipment::dropItem>("DropItem"),
		  makeExeField<ExeReader::String, &ExeDataEquipment::dropItemPermanent>("DropItemPermanent"),
		  makeExeField<ExeReader::String, &ExeDataEquipment::dropItemNoRoom>("DropItemNoRoom"),
		  makeExeField<ExeReader::String, &ExeDataEquipment::dropItemNotDroppable>("DropItemNotDroppable"),
		  makeExeField<ExeReader::String, &ExeDataEquipment::dropItemRequiredByQuest>("DropItemRequiredByQuest"),
		  makeExeField<ExeReader::String, &ExeDataEquipment::alreadyEquippedItem>("AlreadyEquippedItem"),
		  makeExeField<ExeReader::String, &ExeDataEquipment::unequippableItem>("UnequippableItem"),
		  makeExeField<ExeReader::String, &ExeDataEquipment::classForbiddenItem>("ClassForbiddenItem"),
		  makeExeField<ExeReader::String, &ExeDataEquipment::itemDetailWeight>("ItemDetailWeight"),
		  makeExeField<ExeReader::String, &ExeDataEquipment::itemDetailCondition>("ItemDetailCondition"),
		  makeExeField<ExeReader::String, &ExeDataEquipment::itemDetailWeapon>("ItemDetailWeapon"),
		  makeExeField<ExeReader::String, &ExeDataEquipment::itemDetailArmor>("ItemDetailArmor"),
		  makeExeField<ExeReader::String, &ExeDataEquipment::itemDetailArmorNoWeight>("ItemDetailArmorNoWeight"),
		  makeExeField<ExeReader::String, &ExeDataEquipment::itemDetailChargesLeft>("ItemDetailChargesLeft"),
		  makeExeField<ExeReader::String, &ExeDataEquipment::itemDetailStatBonus>("ItemDetailStatBonus"),
		  makeExeField<ExeReader::String, &ExeDataEquipment::itemDetailUsesLeft>("ItemDetailUsesLeft"),
		  makeExeField<ExeReader::String, &ExeDataEquipment::itemDetailPotion>("ItemDetailPotion"),
		  makeExeField<ExeReader::String, &ExeDataEquipment::staffPieceCount>("StaffPieceCount") }
	};
}

bool ExeDataEquipment::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, EQUIPMENT_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataEquipment::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, EQUIPMENT_FIELDS);
}

bool ExeDataEquipment::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, EQUIPMENT_FIELDS, key, outValue);
}
