#include <string>

#include "EntityDefinitionKey.h"

#include "debug/Debug.h"

EntityDefinitionKey::EntityDefinitionKey()
{
	this->type = EntityDefinitionKeyType::Creature;
	this->creature = { 0 };
	this->humanEnemy = { false, 0 };
	this->citizen = { false, 0 };
	this->container = { false };
	this->vfx = { VfxEntityAnimationType::SpellProjectile, 0 };
}

void EntityDefinitionKey::initCreature(int creatureIndex)
{
	*this = EntityDefinitionKey();
	this->type = EntityDefinitionKeyType::Creature;
	this->creature.creatureIndex = creatureIndex;
}

void EntityDefinitionKey::initHumanEnemy(bool male, int charClassID)
{
	*this = EntityDefinitionKey();
	this->type = EntityDefinitionKeyType::HumanEnemy;
	this->humanEnemy = { male, charClassID };
}

void EntityDefinitionKey::initCitizen(bool male, int climateType)
{
	*this = EntityDefinitionKey();
	this->type = EntityDefinitionKeyType::Citizen;
	this->citizen = { male, climateType };
}

void EntityDefinitionKey::initContainer(bool isPlayerItemDrop)
{
	*this = EntityDefinitionKey();
	this->type = EntityDefinitionKeyType::Container;
	this->container.isPlayerItemDrop = isPlayerItemDrop;
}

void EntityDefinitionKey::initVfx(VfxEntityAnimationType type, int index)
{
	*this = EntityDefinitionKey();
	this->type = EntityDefinitionKeyType::Vfx;
	this->vfx = { type, index };
}

EntityDefinitionKey EntityDefinitionKey::makeCreature(int creatureIndex)
{
	EntityDefinitionKey key;
	key.initCreature(creatureIndex);
	return key;
}

bool EntityDefinitionKey::operator==(const EntityDefinitionKey &other) const
{
	if (this->type != other.type)
	{
		return false;
	}

	switch (this->type)
	{
	case EntityDefinitionKeyType::Creature:
		return this->creature.creatureIndex == other.creature.creatureIndex;
	case EntityDefinitionKeyType::HumanEnemy:
		return (this->humanEnemy.male == other.humanEnemy.male) && (this->humanEnemy.charClassID == other.humanEnemy.charClassID);
	case EntityDefinitionKeyType::Citizen:
		return (this->citizen.male == other.citizen.male) && (this->citizen.climateType == other.citizen.climateType);
	case EntityDefinitionKeyType::Container:
		return this->container.isPlayerItemDrop == other.container.isPlayerItemDrop;
	case EntityDefinitionKeyType::Vfx:
		return (this->vfx.type == other.vfx.type) && (this->vfx.index == other.vfx.index);
	default:
		Debug::crash(__FILE__, __LINE__, "Unhandled return: " + std::to_string(static_cast<int>(this->type)));
	}
}
