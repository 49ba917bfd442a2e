#include <string>
#include <utility>

#include "EntityDefinition.h"

#include "debug/Debug.h"

namespace
{
	[[noreturn]] void crashUnhandled(const char *file, int line, int value)
	{
		Debug::crash(file, line, "Unhandled return: " + std::to_string(value));
	}
}

EntityDefinition::EntityDefinition()
{
	this->type = EntityDefinitionType::Decoration;
	this->enemy = { EnemyEntityDefinitionType::Creature, 0, false, 0 };
	this->citizen = { false, 0 };
	this->staticNpc = { StaticNpcEntityDefinitionType::General, 0, 0 };
	this->item = { ItemEntityDefinitionType::Key, 0 };
	this->container = { ContainerEntityDefinitionType::Holder, false, false };
	this->vfx = { VfxEntityAnimationType::SpellProjectile, 0 };
	this->transition = { -1 };
	this->decoration = { 0, 1.0, false, false, false, false, false, 0 };
}

void EntityDefinition::initEnemyCreature(int creatureIndex, EntityAnimationDefinition &&animDef)
{
	this->type = EntityDefinitionType::Enemy;
	this->animDef = std::move(animDef);
	this->enemy.type = EnemyEntityDefinitionType::Creature;
	this->enemy.creatureIndex = creatureIndex;
}

void EntityDefinition::initEnemyHuman(bool male, int charClassDefID, EntityAnimationDefinition &&animDef)
{
	this->type = EntityDefinitionType::Enemy;
	this->animDef = std::move(animDef);
	this->enemy.type = EnemyEntityDefinitionType::Human;
	this->enemy.male = male;
	this->enemy.charClassDefID = charClassDefID;
}

void EntityDefinition::initCitizen(bool male, int climateType, EntityAnimationDefinition &&animDef)
{
	this->type = EntityDefinitionType::Citizen;
	this->animDef = std::move(animDef);
	this->citizen.male = male;
	this->citizen.climateType = climateType;
}

void EntityDefinition::initStaticNpcGeneral(int personalityType, EntityAnimationDefinition &&animDef)
{
	Debug::assertCondition(__FILE__, __LINE__, personalityType != PERSONALITY_CITIZEN, "type != DovraNpcPersonalityType::Citizen");
	this->type = EntityDefinitionType::StaticNPC;
	this->animDef = std::move(animDef);
	this->staticNpc.type = StaticNpcEntityDefinitionType::General;
	this->staticNpc.personalityType = personalityType;
}

void EntityDefinition::initStaticNpcShopkeeper(int shopkeeperType, EntityAnimationDefinition &&animDef)
{
	this->type = EntityDefinitionType::StaticNPC;
	this->animDef = std::move(animDef);
	this->staticNpc.type = StaticNpcEntityDefinitionType::Shopkeeper;
	this->staticNpc.shopkeeperType = shopkeeperType;
}

void EntityDefinition::initStaticNpcTavernPatron(EntityAnimationDefinition &&animDef)
{
	this->type = EntityDefinitionType::StaticNPC;
	this->animDef = std::move(animDef);
	this->staticNpc.type = StaticNpcEntityDefinitionType::TavernPatron;
}

void EntityDefinition::initStaticNpcRuler(EntityAnimationDefinition &&animDef)
{
	this->type = EntityDefinitionType::StaticNPC;
	this->animDef = std::move(animDef);
	this->staticNpc.type = StaticNpcEntityDefinitionType::Ruler;
}

void EntityDefinition::initItemKey(EntityAnimationDefinition &&animDef)
{
	this->type = EntityDefinitionType::Item;
	this->animDef = std::move(animDef);
	this->item.type = ItemEntityDefinitionType::Key;
}

void EntityDefinition::initItemQuestItem(int yOffset, EntityAnimationDefinition &&animDef)
{
	this->type = EntityDefinitionType::Item;
	this->animDef = std::move(animDef);
	this->item.type = ItemEntityDefinitionType::QuestItem;
	this->item.yOffset = yOffset;
}

void EntityDefinition::initContainerHolder(bool isLocked, EntityAnimationDefinition &&animDef)
{
	this->type = EntityDefinitionType::Container;
	this->animDef = std::move(animDef);
	this->container.type = ContainerEntityDefinitionType::Holder;
	this->container.isLocked = isLocked;
}

void EntityDefinition::initContainerPile(bool isLevelPile, EntityAnimationDefinition &&animDef)
{
	this->type = EntityDefinitionType::Container;
	this->animDef = std::move(animDef);
	this->container.type = ContainerEntityDefinitionType::Pile;
	this->container.isLevelPile = isLevelPile;
}

void EntityDefinition::initVfx(VfxEntityAnimationType type, int index, EntityAnimationDefinition &&animDef)
{
	this->type = EntityDefinitionType::Vfx;
	this->animDef = std::move(animDef);
	this->vfx.type = type;
	this->vfx.index = index;
}

void EntityDefinition::initTransition(int transitionDefID, EntityAnimationDefinition &&animDef)
{
	this->type = EntityDefinitionType::Transition;
	this->animDef = std::move(animDef);
	this->transition.transitionDefID = transitionDefID;
}

void EntityDefinition::initDecoration(int yOffset, double scale, bool flatFlagBit0, bool flatFlagBit4, bool flatFlagBit5,
	bool isStreetlight, bool flatFlagBit1, int flatModifierS, EntityAnimationDefinition &&animDef)
{
	this->type = EntityDefinitionType::Decoration;
	this->animDef = std::move(animDef);
	this->decoration = { yOffset, scale, flatFlagBit0, flatFlagBit4, flatFlagBit5, isStreetlight, flatFlagBit1, flatModifierS };
}

bool EntityDefinition::operator==(const EntityDefinition &other) const
{
	if ((this->type != other.type) || !(this->animDef == other.animDef))
	{
		return false;
	}

	switch (this->type)
	{
	case EntityDefinitionType::Enemy:
		if (this->enemy.type != other.enemy.type)
		{
			return false;
		}

		switch (this->enemy.type)
		{
		case EnemyEntityDefinitionType::Creature:
			return this->enemy.creatureIndex == other.enemy.creatureIndex;
		case EnemyEntityDefinitionType::Human:
			return (this->enemy.male == other.enemy.male) && (this->enemy.charClassDefID == other.enemy.charClassDefID);
		default:
			crashUnhandled(__FILE__, __LINE__, static_cast<int>(this->enemy.type));
		}
	case EntityDefinitionType::Citizen:
		return (this->citizen.male == other.citizen.male) && (this->citizen.climateType == other.citizen.climateType);
	case EntityDefinitionType::StaticNPC:
		if (this->staticNpc.type != other.staticNpc.type)
		{
			return false;
		}

		switch (this->staticNpc.type)
		{
		case StaticNpcEntityDefinitionType::General:
			return this->staticNpc.personalityType == other.staticNpc.personalityType;
		case StaticNpcEntityDefinitionType::Shopkeeper:
			return this->staticNpc.shopkeeperType == other.staticNpc.shopkeeperType;
		case StaticNpcEntityDefinitionType::TavernPatron:
		case StaticNpcEntityDefinitionType::Ruler:
			return true;
		default:
			crashUnhandled(__FILE__, __LINE__, static_cast<int>(this->staticNpc.type));
		}
	case EntityDefinitionType::Item:
		if (this->item.type != other.item.type)
		{
			return false;
		}

		switch (this->item.type)
		{
		case ItemEntityDefinitionType::Key:
			return true;
		case ItemEntityDefinitionType::QuestItem:
			return this->item.yOffset == other.item.yOffset;
		default:
			crashUnhandled(__FILE__, __LINE__, static_cast<int>(this->item.type));
		}
	case EntityDefinitionType::Container:
		if (this->container.type != other.container.type)
		{
			return false;
		}

		switch (this->container.type)
		{
		case ContainerEntityDefinitionType::Holder:
			return this->container.isLocked == other.container.isLocked;
		case ContainerEntityDefinitionType::Pile:
			return true;
		default:
			crashUnhandled(__FILE__, __LINE__, static_cast<int>(this->container.type));
		}
	case EntityDefinitionType::Transition:
		return this->transition.transitionDefID == other.transition.transitionDefID;
	case EntityDefinitionType::Decoration:
	{
		const Decoration &a = this->decoration;
		const Decoration &b = other.decoration;
		return (a.yOffset == b.yOffset) && (a.scale == b.scale) && (a.flatFlagBit0 == b.flatFlagBit0) &&
			(a.flatFlagBit4 == b.flatFlagBit4) && (a.flatFlagBit5 == b.flatFlagBit5) && (a.isStreetlight == b.isStreetlight) &&
			(a.flatFlagBit1 == b.flatFlagBit1) && (a.flatModifierS == b.flatModifierS);
	}
	default:
		crashUnhandled(__FILE__, __LINE__, static_cast<int>(this->type));
	}
}
