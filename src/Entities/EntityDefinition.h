#ifndef ENTITY_DEFINITION_H
#define ENTITY_DEFINITION_H

#include "EntityAnimationDefinition.h"
#include "EntityDefinitionType.h"

// One kind of world entity: what it is, its kind's data and its animation. Only the kind record of the
// current type is meaningful.
struct EntityDefinition
{
	struct Enemy
	{
		EnemyEntityDefinitionType type;
		int creatureIndex; // Creature: 0 to 23.
		bool male; // Human.
		int charClassDefID; // Human.
	};

	struct Citizen
	{
		bool male;
		int climateType;
	};

	struct StaticNpc
	{
		StaticNpcEntityDefinitionType type;
		int personalityType; // General.
		int shopkeeperType; // Shopkeeper.
	};

	struct Item
	{
		ItemEntityDefinitionType type;
		int yOffset; // QuestItem.
	};

	struct Container
	{
		ContainerEntityDefinitionType type;
		bool isLocked; // Holder.
		bool isLevelPile; // Pile: placed by a level rather than dropped by the player.
	};

	struct Vfx
	{
		VfxEntityAnimationType type;
		int index;
	};

	struct Transition
	{
		int transitionDefID; // In the level's transition definitions.
	};

	struct Decoration
	{
		int yOffset;
		double scale;
		bool flatFlagBit0, flatFlagBit4, flatFlagBit5;
		bool isStreetlight;
		bool flatFlagBit1;
		int flatModifierS; // 0 when the flat has none.
	};

	// A personality value no static NPC of a level may have: plain citizens aren't static.
	static constexpr int PERSONALITY_CITIZEN = 0;

	EntityDefinitionType type;
	EntityAnimationDefinition animDef;
	Enemy enemy;
	Citizen citizen;
	StaticNpc staticNpc;
	Item item;
	Container container;
	Vfx vfx;
	Transition transition;
	Decoration decoration;

	EntityDefinition();

	void initEnemyCreature(int creatureIndex, EntityAnimationDefinition &&animDef);
	void initEnemyHuman(bool male, int charClassDefID, EntityAnimationDefinition &&animDef);
	void initCitizen(bool male, int climateType, EntityAnimationDefinition &&animDef);
	void initStaticNpcGeneral(int personalityType, EntityAnimationDefinition &&animDef);
	void initStaticNpcShopkeeper(int shopkeeperType, EntityAnimationDefinition &&animDef);
	void initStaticNpcTavernPatron(EntityAnimationDefinition &&animDef);
	void initStaticNpcRuler(EntityAnimationDefinition &&animDef);
	void initItemKey(EntityAnimationDefinition &&animDef);
	void initItemQuestItem(int yOffset, EntityAnimationDefinition &&animDef);
	void initContainerHolder(bool isLocked, EntityAnimationDefinition &&animDef);
	void initContainerPile(bool isLevelPile, EntityAnimationDefinition &&animDef);
	void initVfx(VfxEntityAnimationType type, int index, EntityAnimationDefinition &&animDef);
	void initTransition(int transitionDefID, EntityAnimationDefinition &&animDef);
	void initDecoration(int yOffset, double scale, bool flatFlagBit0, bool flatFlagBit4, bool flatFlagBit5, bool isStreetlight,
		bool flatFlagBit1, int flatModifierS, EntityAnimationDefinition &&animDef);

	// Level-local definitions are compared to share registrations; visual effects never are and are fatal here.
	bool operator==(const EntityDefinition &other) const;
};

#endif
