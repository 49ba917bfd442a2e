#ifndef MAP_LOGIC_H
#define MAP_LOGIC_H

#include <functional>
#include <optional>
#include <string>

#include "CoordInt2.h"
#include "CoordInt3.h"

#include "Math/Vector2f.h"
#include "Math/Vector2i.h"
#include "Math/Vector3f.h"
#include "Voxels/VoxelFacing3D.h"

class ClockLibrary;
class EntityChunkManager;
class VoxelChunk;

struct Clock;

// The map's reactions to the player and to the passing of time. It changes nothing of the world directly but
// the state of what the map holds.
namespace MapLogic
{
	constexpr char STREETLIGHT_ON_STATE_NAME[] = "Activated";
	constexpr char STREETLIGHT_OFF_STATE_NAME[] = "Idle";

	// Street lights switch on when the step from the old to the new clock reaches the "LamppostActivate" time
	// and off when it reaches the "LamppostDeactivate" time; otherwise nothing happens.
	void setStreetlightsActive(EntityChunkManager &entityChunkManager, const Clock &oldClock, const Clock &newClock,
	                           const ClockLibrary &clockLibrary);

	// Every street light of the active entity chunks starts the named animation state from its beginning. One
	// without that state keeps its animation, with an error line.
	void switchStreetlights(EntityChunkManager &entityChunkManager, const char *stateName);

	constexpr double DOOR_OPENING_SPEED = 1.3;

	// What a door opening leaves for the caller to show and play.
	struct DoorOpening
	{
		std::string openSoundFilename;
		Double3 soundPosition;  // The voxel's centre in world space.
		bool isUnlockedWithKey; // Newly unlocked with the key: the key pop-up, and the sound only when it closes.
		bool isLockpicked;      // Newly unlocked by picking the lock.
	};

	// The door voxel (inside the chunk) starts opening. A lock opened by its key, a picked or a bashed lock stays
	// open for the life of the chunk; a key ID below 0 never opens one. False, with an error line and nothing
	// changed, when the voxel holds no door.
	bool openDoor(VoxelChunk &chunk, const Int3 &voxel, double ceilingScale, bool isKeyApplied, int keyID, bool isLockpickingSuccessful,
	              bool isBashed, DoorOpening *outOpening);

	// The centre of a chunk's voxel in world space.
	Double3 makeVoxelCenter(const Int2 &chunk, const Int3 &voxel, double ceilingScale);

	// Whether the player could stand in a voxel of the map: nothing fills it and a floor lies under it.
	using VoxelOpenFunc = std::function<bool(const CoordInt3 &coord)>;

	// Where the player reappears on leaving an interior entered through the clicked face: one voxel out of a side
	// face (where the ray came from), carried over chunk borders. The top and the bottom lead nowhere a player
	// stands, so one clicked there (over a low building, say) comes out beside the entrance on their own side of it:
	// in the first open voxel of the four around it, ordered by how far each step goes towards the player (world X
	// and Z). None, with an error line, when none of them is open or the face is unknown.
	std::optional<CoordInt3> makeEnterInteriorReturnCoord(const CoordInt3 &hitCoord, VoxelFacing3D facing, const Double2 &playerPosition,
	                                                      const VoxelOpenFunc &isOpen);

	// Where the player starts in the wilderness after clicking the city gate's face: one voxel back through the
	// gate, in the wilderness chunk under the city chunk (the city lies at wilderness chunks 31 and 32). Another
	// face steps towards -X (an error line).
	CoordInt2 makeCityGateWildStartCoord(const CoordInt3 &gateCoord, VoxelFacing3D facing);
	constexpr int CITY_WILD_CHUNK_OFFSET = 31;

	// The step from a level-change voxel back to the player who touched it; (-1, 0) when they share a column
	// (an error line).
	Int2 getLevelTransitionReturnDirection(const CoordInt3 &playerCoord, const CoordInt3 &transitionCoord);
} // namespace MapLogic

#endif
