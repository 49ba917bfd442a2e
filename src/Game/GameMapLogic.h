#ifndef GAME_MAP_LOGIC_H
#define GAME_MAP_LOGIC_H

#include "Math/Vector3i.h"
#include "World/CoordInt3.h"

class CombatReactions;
class Game;
class MapDefinition;
class ProvinceDefinition;
class VoxelChunk;

struct LocationCityDefinition;
struct MusicDefinition;
struct RayCastHit;
struct TransitionDefinition;
struct WeatherDefinition;

// The map logic that reads and queues on the game: doors through the game-world screen, and the changes of
// map and level. The parts that need only the chunk or the coordinates are in World/MapLogic.h.
namespace MapLogic
{
	constexpr double LOCKPICK_TEXT_SECONDS_PER_CHARACTER = 0.05;
	constexpr double LOCKPICK_TEXT_MIN_SECONDS = 2.25;

	// Scene-change music selectors, read once the change is applied: the exterior music of the weather and time, and in
	// a city a jingle of its type and climate; none after a warning when the library has none.
	const MusicDefinition *chooseExteriorMusic(Game &game);
	const MusicDefinition *chooseCityJingle(Game &game);

	// The city's map in the weather, with its sky; false when it can't be built. The city's reserved blocks must be
	// known.
	bool tryMakeCityMapDefinition(Game &game, const ProvinceDefinition &provinceDef, int provinceID, const LocationCityDefinition &cityDef,
	                              const WeatherDefinition &weatherDef, MapDefinition *outMapDef);

	// The door voxel (inside the chunk) starts opening and its sound plays. A door newly unlocked with the key
	// hands its sound to the key's pop-up (the reactions' onDoorUnlockedWithKey) and takes the key from the
	// player; a picked lock says so in the action text. The melee bash passes (false, -1, false, true).
	void handleDoorOpen(Game &game, CombatReactions &reactions, VoxelChunk &chunk, const Int3 &voxel, double ceilingScale,
	                    bool isKeyApplied, int keyID, bool isLockpickingSuccessful, bool isBashed);

	// A transition voxel clicked in a city location: into or out of an interior, or through a city gate between
	// the city and its wilderness. Elsewhere nothing is queued (a warning). The hit must be a voxel hit and the
	// transition never a level change.
	void handleMapTransition(Game &game, const RayCastHit &hit, const TransitionDefinition &transitionDef);

	// The player touched a level-change voxel of an interior: the level above or below, out of the start
	// dungeon, back to the city's exterior, or at a dead end the world map.
	void handleInteriorLevelTransition(Game &game, const CoordInt3 &playerCoord, const CoordInt3 &transitionCoord);

	// Out of the start dungeon into a random city of the player's home province, without keys.
	void handleStartDungeonLevelUpVoxelEnter(Game &game);
} // namespace MapLogic

#endif
