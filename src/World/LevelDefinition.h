#ifndef LEVEL_DEFINITION_H
#define LEVEL_DEFINITION_H

#include <vector>

#include "LevelEntityPlacementDefinition.h"
#include "LevelVoxelPlacementDefinition.h"

#include "Math/Vector2f.h"
#include "Math/Vector3i.h"
#include "utilities/Buffer3D.h"

// One level's voxel grids (IDs into its level info's lists; 0 is air) and where each definition sits.
class LevelDefinition
{
private:
	Buffer3D<int> voxelShapeIDs, voxelTextureIDs, voxelShadingIDs, voxelTraitsIDs;
	int floorReplacementShapeDefID, floorReplacementTextureDefID, floorReplacementShadingDefID,
		floorReplacementTraitsDefID, floorReplacementChasmDefID;
	std::vector<LevelEntityPlacementDefinition> entityPlacements;
	std::vector<LevelLockPlacementDefinition> lockPlacements;
	std::vector<LevelTriggerPlacementDefinition> triggerPlacements;
	std::vector<LevelTransitionPlacementDefinition> transitionPlacements;
	std::vector<LevelBuildingNamePlacementDefinition> buildingNamePlacements;
	std::vector<LevelDoorPlacementDefinition> doorPlacements;
	std::vector<LevelChasmPlacementDefinition> chasmPlacements;
public:
	LevelDefinition();

	// Replaces the four grids by all-air ones of the given size.
	void init(int width, int height, int depth);

	int getWidth() const;
	int getHeight() const;
	int getDepth() const;

	int getVoxelShapeID(int x, int y, int z) const;
	int getVoxelTextureID(int x, int y, int z) const;
	int getVoxelShadingID(int x, int y, int z) const;
	int getVoxelTraitsID(int x, int y, int z) const;
	void setVoxelShapeID(int x, int y, int z, int id);
	void setVoxelTextureID(int x, int y, int z, int id);
	void setVoxelShadingID(int x, int y, int z, int id);
	void setVoxelTraitsID(int x, int y, int z, int id);
	void setVoxel(int x, int y, int z, int shapeID, int textureID, int shadingID, int traitsID);

	int getFloorReplacementShapeDefID() const;
	int getFloorReplacementTextureDefID() const;
	int getFloorReplacementShadingDefID() const;
	int getFloorReplacementTraitsDefID() const;
	int getFloorReplacementChasmDefID() const;
	void setFloorReplacementShapeDefID(int id);
	void setFloorReplacementTextureDefID(int id);
	void setFloorReplacementShadingDefID(int id);
	void setFloorReplacementTraitsDefID(int id);
	void setFloorReplacementChasmDefID(int id);

	// Each adds to the entry of that ID, or appends a new entry when the ID has none yet.
	void addEntity(int entityDefID, const Double2 &position);
	void addLock(int lockDefID, const Int3 &voxel);
	void addTrigger(int triggerDefID, const Int3 &voxel);
	void addTransition(int transitionDefID, const Int3 &voxel);
	void addBuildingName(int buildingNameID, const Int3 &voxel);
	void addDoor(int doorDefID, const Int3 &voxel);
	void addChasm(int chasmDefID, const Int3 &voxel);

	const std::vector<LevelEntityPlacementDefinition> &getEntityPlacements() const;
	const std::vector<LevelLockPlacementDefinition> &getLockPlacements() const;
	const std::vector<LevelTriggerPlacementDefinition> &getTriggerPlacements() const;
	const std::vector<LevelTransitionPlacementDefinition> &getTransitionPlacements() const;
	const std::vector<LevelBuildingNamePlacementDefinition> &getBuildingNamePlacements() const;
	const std::vector<LevelDoorPlacementDefinition> &getDoorPlacements() const;
	const std::vector<LevelChasmPlacementDefinition> &getChasmPlacements() const;
};

#endif
