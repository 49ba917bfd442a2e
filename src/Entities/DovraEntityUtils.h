#ifndef DOVRA_ENTITY_UTILS_H
#define DOVRA_ENTITY_UTILS_H

#include <array>
#include <cstdint>

class DovraRandom;
class ExeData;
class ItemInventory;
class Random;

struct EntityDefinition;

// The game's rules for what entities carry and for where encounters and guards appear. Rolls take the given
// DovraRandom one draw at a time in the order the rules give, so that a generator state gives the game's own
// result; only the random pieces of equipment draw from the general Random. Items come from the process-wide
// item library and character classes from the class library. The executable's tables are outside data: a value
// that names nothing is one error line and a safe result (nothing added), and every draw-until loop gives up
// after MAX_DRAW_ATTEMPTS tries.
namespace DovraEntityUtils
{
	constexpr int MAX_DRAW_ATTEMPTS = 256;
	constexpr int ARMOR_SLOT_COUNT = 7;
	constexpr int GUARD_TYPE_COUNT = 3;

	// What the loot rules read of an entity's creation besides its definition.
	struct LootInfo
	{
		int level = -1;             // A human enemy's level, or the creature's.
		int creatureLootChance = 0; // Bytes 1 to 3: magic item, weapon or armour, random equipment chances.
		int guardType = -1;         // 0 to 2 for a city guard.
		int cityType = -1;
		int interiorType = -1;
		int levelIndex = -1;
	};

	// A human enemy's gold, by its class's category; 0 for none.
	int getHumanEnemyGold(int charClassDefID, const ExeData &exeData, DovraRandom &random);

	// The armour pieces (equipment indices, -1 for none) and the material (0 plate, 1 chain, 2 leather) of a
	// human enemy of the class number and level (at least 1). A class that wears no armour leaves both as given.
	void getHumanEnemyArmor(int classID, int level, const ExeData &exeData, DovraRandom &random,
	                        std::array<int16_t, ARMOR_SLOT_COUNT> &outArmorIDs, int *outMaterial);

	// A human enemy's weapon ID, or -1 when the tables give none.
	int getHumanEnemyWeapon(int classID, const ExeData &exeData, DovraRandom &random);

	// With weaponID -1, draws a weapon whose quality is at most the threshold (at least 1); otherwise returns
	// weaponID (0 to 17). -1 when no weapon was found.
	int pickNonMagicWeapon(int weaponQualityThreshold, int weaponID, const ExeData &exeData, DovraRandom &random);

	// A human enemy's shield (equipment index 7 to 10), or -1; a two-handed weapon leaves no hand for one.
	int getHumanEnemyShield(int classID, int weaponID, const ExeData &exeData, DovraRandom &random);

	// A trinket (kind and spell), an attribute accessory (kind and attribute) or an armour-class accessory (kind and
	// material) for the item level; every output not chosen is -1.
	void pickMagicAccessoryOrTrinket(int itemLevel, const ExeData &exeData, DovraRandom &random, int *outKind, int *outMaterial,
	                                 int *outAttribute, int *outSpell);

	// The loot row (0 to 4) of a container in an interior of that type.
	int getContainerLootRow(int interiorType);

	void addContainerLoot(int interiorType, int cityType, int levelIndex, const ExeData &exeData, DovraRandom &random,
	                      Random &generalRandom, ItemInventory &inventory);
	void addCreatureLoot(int level, int lootChance, const ExeData &exeData, DovraRandom &random, Random &generalRandom,
	                     ItemInventory &inventory);
	void addHumanEnemyLoot(int charClassDefID, int level, const ExeData &exeData, DovraRandom &random, ItemInventory &inventory);
	void addGuardLoot(int guardType, const ExeData &exeData, DovraRandom &random, ItemInventory &inventory);

	// Fills a new entity's inventory by its kind: creature, guard or human enemy loot for enemies, container loot
	// for holders and level piles; the player's dropped items stay as they are.
	void addEntityLoot(const EntityDefinition &entityDef, const LootInfo &lootInfo, const ExeData &exeData, DovraRandom &random,
	                   Random &generalRandom, ItemInventory &inventory);

	// A tile for an encounter enemy near the original-game position (units of 1/128 voxel) that is not the tile
	// of the position itself, searched in three widening rings of 40 tries; false when every try failed.
	bool pickEncounterSpawnTile(int originX, int originZ, DovraRandom &random, int *outX, int *outZ);

	// The city guard tier 0 to 2, or -1 when the roll lies above every threshold.
	int pickGuardTier(const ExeData &exeData, DovraRandom &random);
} // namespace DovraEntityUtils

#endif
