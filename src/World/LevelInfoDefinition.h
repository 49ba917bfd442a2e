#ifndef LEVEL_INFO_DEFINITION_H
#define LEVEL_INFO_DEFINITION_H

#include <string>
#include <unordered_map>
#include <vector>

#include "LockDefinition.h"
#include "TransitionDefinition.h"

#include "Voxels/VoxelChasmDefinition.h"
#include "Voxels/VoxelDoorDefinition.h"
#include "Voxels/VoxelShadingDefinition.h"
#include "Voxels/VoxelShapeDefinition.h"
#include "Voxels/VoxelTextureDefinition.h"
#include "Voxels/VoxelTraitsDefinition.h"
#include "Voxels/VoxelTriggerDefinition.h"

#include "Entities/EntityDefinition.h"

// The definitions a level's grids and placements point at; an ID is the index in its list. Lists only
// grow, and nothing here looks for an equal record: sharing is the level readers' business.
class LevelInfoDefinition
{
private:
	std::vector<VoxelShapeDefinition> voxelShapeDefs;
	std::vector<VoxelTextureDefinition> voxelTextureDefs;
	std::vector<VoxelShadingDefinition> voxelShadingDefs;
	std::vector<VoxelTraitsDefinition> voxelTraitsDefs;
	std::vector<LockDefinition> lockDefs;
	std::vector<VoxelTriggerDefinition> triggerDefs;
	std::vector<TransitionDefinition> transitionDefs;
	std::vector<std::string> buildingNames;
	std::unordered_map<int, std::string> buildingNameOverrides;
	std::vector<VoxelDoorDefinition> doorDefs;
	std::vector<VoxelChasmDefinition> chasmDefs;
	double ceilingScale;

	std::vector<EntityDefinition> entityDefs; // Level-local; ID = index.
public:
	LevelInfoDefinition();

	// Stores the ceiling scale and adds the air shape, texture, shading and traits as ID 0 of their lists.
	// The shape is made with the given mesh library (the process-wide one by default).
	void init(double ceilingScale, const MeshLibrary &meshLibrary);
	void init(double ceilingScale);

	// Each returns the new element's ID.
	int addVoxelShapeDef(VoxelShapeDefinition &&def);
	int addVoxelTextureDef(VoxelTextureDefinition &&def);
	int addVoxelShadingDef(VoxelShadingDefinition &&def);
	int addVoxelTraitsDef(VoxelTraitsDefinition &&def);
	int addLockDef(LockDefinition &&def);
	int addTriggerDef(VoxelTriggerDefinition &&def);
	int addTransitionDef(TransitionDefinition &&def);
	int addBuildingName(std::string &&name);
	int addDoorDef(VoxelDoorDefinition &&def);
	int addChasmDef(VoxelChasmDefinition &&def);

	// Replaces the name shown for a building-name ID.
	void setBuildingNameOverride(int id, std::string &&name);

	// A bad ID is fatal.
	const VoxelShapeDefinition &getVoxelShapeDef(int id) const;
	const VoxelTextureDefinition &getVoxelTextureDef(int id) const;
	const VoxelShadingDefinition &getVoxelShadingDef(int id) const;
	const VoxelTraitsDefinition &getVoxelTraitsDef(int id) const;
	const LockDefinition &getLockDef(int id) const;
	const VoxelTriggerDefinition &getTriggerDef(int id) const;
	const TransitionDefinition &getTransitionDef(int id) const;
	const VoxelDoorDefinition &getDoorDef(int id) const;
	const VoxelChasmDefinition &getChasmDef(int id) const;

	// The override when there is one, else the list entry; a bad ID without an override is fatal.
	const std::string &getBuildingName(int id) const;

	int getVoxelShapeDefCount() const;
	int getVoxelTextureDefCount() const;
	int getVoxelShadingDefCount() const;
	int getVoxelTraitsDefCount() const;
	int getLockDefCount() const;
	int getTriggerDefCount() const;
	int getTransitionDefCount() const;
	int getBuildingNameCount() const;
	int getDoorDefCount() const;
	int getChasmDefCount() const;

	double getCeilingScale() const;

	// Level-local entity definitions; a bad ID is fatal.
	int addEntityDef(EntityDefinition &&def);
	const EntityDefinition &getEntityDef(int id) const;
	int getEntityDefCount() const;

	// A lock record met again at the same voxel changes only the level of the first one's definition.
	void setLockLevel(int lockDefID, int lockLevel);

	// A city names the interiors its entrances lead to after the building names are known.
	void setTransitionDisplayName(int transitionDefID, std::string &&displayName);
};

#endif
