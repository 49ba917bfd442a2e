#ifndef ENTITY_INIT_INFO_H
#define ENTITY_INIT_INFO_H

#include <cstdint>
#include <optional>
#include <string>

#include "EntityNpcName.h"

#include "Math/Vector3f.h"

// Everything one entity is created from; copied freely, also queued for creation later in the frame.
struct EntityInitInfo
{
	int defID = -1;
	Double3 position; // Bottom centre in the world.
	int8_t initialAnimStateIndex = -1;
	bool isSensorCollider = false;
	bool canBeKilled = false;                    // Behaviour and combat state; a dynamic body when it also has a direction.
	std::optional<Double3> direction;            // A body that moves.
	std::optional<int8_t> citizenDirectionIndex; // 0 to 3.
	std::optional<EntityNpcName> npcName;
	std::optional<uint16_t> citizenColorSeed;
	std::optional<int> raceID;  // With the colour seed.
	std::optional<bool> isMale; // Gives the dialogue state.
	int level = -1;             // A human enemy's.
	bool hasInventory = false;
	bool isCreature = false;
	std::optional<bool> isLocked;
	int cityType = -1; // Loot inputs.
	int interiorType = -1;
	int levelIndex = -1;
	int guardType = -1; // 0 to 2 for a city guard.
	std::optional<int> spellIndex;
	std::string soundFilename; // Played at the position when a queued creation is carried out.
};

#endif
