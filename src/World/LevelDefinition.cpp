#include <algorithm>

#include "LevelDefinition.h"

namespace
{
	// Placements are few per level, so a front-to-back search keeps first-added order at no real cost.
	template<typename PlacementType, typename PointType>
	void addPlacement(std::vector<PlacementType> &placements, int id, const PointType &point)
	{
		const auto iter = std::find_if(placements.begin(), placements.end(),
			[id](const PlacementType &placement) { return placement.id == id; });

		if (iter != placements.end())
		{
			if constexpr (std::is_same_v<PlacementType, LevelEntityPlacementDefinition>)
			{
				iter->positions.emplace_back(point);
			}
			else
			{
				iter->voxels.emplace_back(point);
			}
		}
		else
		{
			placements.emplace_back(id, point);
		}
	}
}

LevelDefinition::LevelDefinition()
{
	this->floorReplacementShapeDefID = 0;
	this->floorReplacementTextureDefID = 0;
	this->floorReplacementShadingDefID = 0;
	this->floorReplacementTraitsDefID = 0;
	this->floorReplacementChasmDefID = -1;
}

void LevelDefinition::init(int width, int height, int depth)
{
	for (Buffer3D<int> *grid : { &this->voxelShapeIDs, &this->voxelTextureIDs, &this->voxelShadingIDs, &this->voxelTraitsIDs })
	{
		grid->init(width, height, depth);
		grid->fill(0);
	}
}

int LevelDefinition::getWidth() const
{
	return this->voxelShapeIDs.getWidth();
}

int LevelDefinition::getHeight() const
{
	return this->voxelShapeIDs.getHeight();
}

int LevelDefinition::getDepth() const
{
	return this->voxelShapeIDs.getDepth();
}

int LevelDefinition::getVoxelShapeID(int x, int y, int z) const
{
	return this->voxelShapeIDs.get(x, y, z);
}

int LevelDefinition::getVoxelTextureID(int x, int y, int z) const
{
	return this->voxelTextureIDs.get(x, y, z);
}

int LevelDefinition::getVoxelShadingID(int x, int y, int z) const
{
	return this->voxelShadingIDs.get(x, y, z);
}

int LevelDefinition::getVoxelTraitsID(int x, int y, int z) const
{
	return this->voxelTraitsIDs.get(x, y, z);
}

void LevelDefinition::setVoxelShapeID(int x, int y, int z, int id)
{
	this->voxelShapeIDs.set(x, y, z, id);
}

void LevelDefinition::setVoxelTextureID(int x, int y, int z, int id)
{
	this->voxelTextureIDs.set(x, y, z, id);
}

void LevelDefinition::setVoxelShadingID(int x, int y, int z, int id)
{
	this->voxelShadingIDs.set(x, y, z, id);
}

void LevelDefinition::setVoxelTraitsID(int x, int y, int z, int id)
{
	this->voxelTraitsIDs.set(x, y, z, id);
}

void LevelDefinition::setVoxel(int x, int y, int z, int shapeID, int textureID, int shadingID, int traitsID)
{
	this->setVoxelShapeID(x, y, z, shapeID);
	this->setVoxelTextureID(x, y, z, textureID);
	this->setVoxelShadingID(x, y, z, shadingID);
	this->setVoxelTraitsID(x, y, z, traitsID);
}

int LevelDefinition::getFloorReplacementShapeDefID() const
{
	return this->floorReplacementShapeDefID;
}

int LevelDefinition::getFloorReplacementTextureDefID() const
{
	return this->floorReplacementTextureDefID;
}

int LevelDefinition::getFloorReplacementShadingDefID() const
{
	return this->floorReplacementShadingDefID;
}

int LevelDefinition::getFloorReplacementTraitsDefID() const
{
	return this->floorReplacementTraitsDefID;
}

int LevelDefinition::getFloorReplacementChasmDefID() const
{
	return this->floorReplacementChasmDefID;
}

void LevelDefinition::setFloorReplacementShapeDefID(int id)
{
	this->floorReplacementShapeDefID = id;
}

void LevelDefinition::setFloorReplacementTextureDefID(int id)
{
	this->floorReplacementTextureDefID = id;
}

void LevelDefinition::setFloorReplacementShadingDefID(int id)
{
	this->floorReplacementShadingDefID = id;
}

void LevelDefinition::setFloorReplacementTraitsDefID(int id)
{
	this->floorReplacementTraitsDefID = id;
}

void LevelDefinition::setFloorReplacementChasmDefID(int id)
{
	this->floorReplacementChasmDefID = id;
}

void LevelDefinition::addEntity(int entityDefID, const Double2 &position)
{
	addPlacement(this->entityPlacements, entityDefID, position);
}

void LevelDefinition::addLock(int lockDefID, const Int3 &voxel)
{
	addPlacement(this->lockPlacements, lockDefID, voxel);
}

void LevelDefinition::addTrigger(int triggerDefID, const Int3 &voxel)
{
	addPlacement(this->triggerPlacements, triggerDefID, voxel);
}

void LevelDefinition::addTransition(int transitionDefID, const Int3 &voxel)
{
	addPlacement(this->transitionPlacements, transitionDefID, voxel);
}

void LevelDefinition::addBuildingName(int buildingNameID, const Int3 &voxel)
{
	addPlacement(this->buildingNamePlacements, buildingNameID, voxel);
}

void LevelDefinition::addDoor(int doorDefID, const Int3 &voxel)
{
	addPlacement(this->doorPlacements, doorDefID, voxel);
}

void LevelDefinition::addChasm(int chasmDefID, const Int3 &voxel)
{
	addPlacement(this->chasmPlacements, chasmDefID, voxel);
}

const std::vector<LevelEntityPlacementDefinition> &LevelDefinition::getEntityPlacements() const
{
	return this->entityPlacements;
}

const std::vector<LevelLockPlacementDefinition> &LevelDefinition::getLockPlacements() const
{
	return this->lockPlacements;
}

const std::vector<LevelTriggerPlacementDefinition> &LevelDefinition::getTriggerPlacements() const
{
	return this->triggerPlacements;
}

const std::vector<LevelTransitionPlacementDefinition> &LevelDefinition::getTransitionPlacements() const
{
	return this->transitionPlacements;
}

const std::vector<LevelBuildingNamePlacementDefinition> &LevelDefinition::getBuildingNamePlacements() const
{
	return this->buildingNamePlacements;
}

const std::vector<LevelDoorPlacementDefinition> &LevelDefinition::getDoorPlacements() const
{
	return this->doorPlacements;
}

const std::vector<LevelChasmPlacementDefinition> &LevelDefinition::getChasmPlacements() const
{
	return this->chasmPlacements;
}
