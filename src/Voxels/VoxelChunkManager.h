#ifndef VOXEL_CHUNK_MANAGER_H
#define VOXEL_CHUNK_MANAGER_H

#include <functional>
#include <string>
#include <vector>

#include "VoxelChasmDefinition.h"
#include "VoxelChunk.h"
#include "Math/Vector2i.h"
#include "Math/Vector3f.h"
#include "World/CoordDouble3.h"
#include "World/SpecializedChunkManager.h"

#include "utilities/Span.h"

class LevelDefinition;
class LevelInfoDefinition;
class MapDefinition;
struct MapSubDefinition;

// The voxel chunks around the player: fills each new chunk from the active level, then every frame runs
// the doors and fades, keeps chasm walls and door visibility current, and leaves every change in the
// chunks' dirty lists for the derived chunk kinds, collision and rendering.
class VoxelChunkManager final : public SpecializedChunkManager<VoxelChunk>
{
public:
	// Plays a sound file once at a world position (the audio manager's one-shot call).
	using PlaySoundFunc = std::function<void(const std::string &filename, const Double3 &position)>;

	// A door stays open while the player's eye is nearer than this to the door voxel's centre.
	static constexpr double DOOR_CLOSE_DISTANCE = 3.0;
private:
	std::vector<VoxelChasmDefinition> chasmDefs; // Shared by every chunk of the scene; no two equal.

	// Which sides of a chasm voxel get a wall, in the neighbour order north (x - 1), east (z - 1),
	// south (x + 1), west (z + 1): those whose neighbour is in an active chunk and context-sensitive.
	void getChasmWallFlags(const VoxelChunk &chunk, int x, int y, int z, bool outFlags[4]) const;

	// Wilderness chunks name their buildings by interior kind from the chunk's building-name table.
	static void populateWildBuildingNames(VoxelChunk &chunk, const LevelInfoDefinition &levelInfoDef,
		const MapSubDefinition &mapSubDef);

	void updateDoorAnimInsts(VoxelChunk &chunk, double dt, const CoordDouble3 &playerEyeCoord, double ceilingScale,
		const PlaySoundFunc &playSound);
	void updateFadeAnimInsts(VoxelChunk &chunk, double dt);
	void propagateFaceActivationToChasmWalls();
	void updateChasmWalls(VoxelChunk &chunk);
	void updateDoorVisibilityInsts(VoxelChunk &chunk, const CoordDouble3 &playerEyeCoord);
public:
	// The index of an equal chasm definition, appending a copy when there is none.
	int findOrAddChasmDef(const VoxelChasmDefinition &chasmDef);

	int getChasmDefCount() const;
	const VoxelChasmDefinition &getChasmDef(int id) const;

	// Fills the freshly spawned chunk at the index from the level, by the map type's rules.
	void populateChunk(int chunkIndex, const Int2 &chunkPosition, const LevelDefinition &levelDef,
		const LevelInfoDefinition &levelInfoDef, const MapSubDefinition &mapSubDef);

	// Copies the level's grids where the level overlaps the chunk at the offset, adding 1 to every ID.
	static void populateChunkVoxels(VoxelChunk &chunk, const LevelDefinition &levelDef, const Int2 &levelOffset);

	// Maps the level's transitions, triggers, locks, building names, doors and chasms that fall in the
	// chunk's window of the level.
	void populateChunkDecorators(VoxelChunk &chunk, const LevelDefinition &levelDef, const LevelInfoDefinition &levelInfoDef,
		const Int2 &levelOffset);

	// One wall instance per chasm voxel with at least one walled side, as far as neighbours are active now.
	void populateChunkChasmInsts(VoxelChunk &chunk);

	// One door visibility instance per door voxel; the update computes its faces.
	static void populateChunkDoorVisibilityInsts(VoxelChunk &chunk);

	// Recomputes one chasm voxel's walls, marking it FaceActivation-dirty when they change.
	void updateChasmWallInst(VoxelChunk &chunk, int x, int y, int z);

	// The per-frame step: recycles the freed chunks, spawns and fills the new ones (from the active level,
	// or in a wilderness from each chunk's level), then animates and updates every active chunk.
	void update(double dt, Span<const Int2> newChunkPositions, Span<const Int2> freedChunkPositions,
		const CoordDouble3 &playerEyeCoord, double ceilingScale, int activeLevelIndex, const MapDefinition &mapDef,
		const PlaySoundFunc &playSound);

	// End of frame: every active chunk clears its dirty state and drops finished doors and fades.
	void cleanUp();

	// Scene change: every chunk recycled, last to first, and the shared chasm definitions dropped.
	void recycleAllChunks();
};

#endif
