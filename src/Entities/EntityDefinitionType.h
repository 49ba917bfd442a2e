#ifndef ENTITY_DEFINITION_TYPE_H
#define ENTITY_DEFINITION_TYPE_H

enum class EntityDefinitionType
{
	Enemy = 0,
	Citizen = 1,
	StaticNPC = 2,
	Item = 3,
	Container = 4,
	Vfx = 5,
	Transition = 6,
	Decoration = 7
};

enum class EnemyEntityDefinitionType
{
	Creature = 0,
	Human = 1
};

enum class StaticNpcEntityDefinitionType
{
	General = 0,
	Shopkeeper = 1,
	TavernPatron = 2,
	Ruler = 3
};

enum class ItemEntityDefinitionType
{
	Key = 0,
	QuestItem = 1
};

enum class ContainerEntityDefinitionType
{
	Holder = 0,
	Pile = 1
};

enum class VfxEntityAnimationType
{
	SpellProjectile = 0,
	SpellExplosion = 1,
	MeleeStrike = 2,
	BowProjectile = 3
};

#endif
