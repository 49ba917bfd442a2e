#ifndef ENTITY_DEFINITION_KEY_H
#define ENTITY_DEFINITION_KEY_H

#include "EntityDefinitionType.h"

enum class EntityDefinitionKeyType
{
	Creature = 0,
	HumanEnemy = 1,
	Citizen = 2,
	Container = 3,
	Vfx = 4
};

// Finds a level-independent definition in the entity definition library.
struct EntityDefinitionKey
{
	struct Creature
	{
		int creatureIndex; // 0 to 23.
	};

	struct HumanEnemy
	{
		bool male;
		int charClassID;
	};

	struct Citizen
	{
		bool male;
		int climateType;
	};

	struct Container
	{
		bool isPlayerItemDrop;
	};

	struct Vfx
	{
		VfxEntityAnimationType type;
		int index;
	};

	EntityDefinitionKeyType type;
	Creature creature;
	HumanEnemy humanEnemy;
	Citizen citizen;
	Container container;
	Vfx vfx;

	EntityDefinitionKey();

	void initCreature(int creatureIndex);
	void initHumanEnemy(bool male, int charClassID);
	void initCitizen(bool male, int climateType);
	void initContainer(bool isPlayerItemDrop);
	void initVfx(VfxEntityAnimationType type, int index);

	static EntityDefinitionKey makeCreature(int creatureIndex);

	bool operator==(const EntityDefinitionKey &other) const;
};

#endif
