#include "CharacterClassDefinition.h"

#include "debug/Debug.h"

CharacterClassDefinition::CharacterClassDefinition()
{
	this->name[0] = '\0';
	this->categoryID = -1;
	this->categoryName[0] = '\0';
	this->preferredAttributes[0] = '\0';
	this->castsMagic = false;
	this->healthDie = 0;
	this->spellPointsMultiplier = 0.0;
	this->initialExperienceCap = 0;
	this->thievingDivisor = 0;
	this->idByteBit6 = false;
	this->jumpMultiplier = 1.0;
	this->regainsSpellPointsOnRest = false;
	this->restHealingBonus = 0;
	this->classID = -1;
}

int CharacterClassDefinition::getAllowedArmorCount() const
{
	return static_cast<int>(this->allowedArmors.size());
}

int CharacterClassDefinition::getAllowedArmor(int index) const
{
	DebugAssertIndex(index, this->getAllowedArmorCount());
	return this->allowedArmors[index];
}

int CharacterClassDefinition::getAllowedShieldCount() const
{
	return static_cast<int>(this->allowedShields.size());
}

int CharacterClassDefinition::getAllowedShield(int index) const
{
	DebugAssertIndex(index, this->getAllowedShieldCount());
	return this->allowedShields[index];
}

int CharacterClassDefinition::getAllowedWeaponCount() const
{
	return static_cast<int>(this->allowedWeapons.size());
}

int CharacterClassDefinition::getAllowedWeapon(int index) const
{
	DebugAssertIndex(index, this->getAllowedWeaponCount());
	return this->allowedWeapons[index];
}
