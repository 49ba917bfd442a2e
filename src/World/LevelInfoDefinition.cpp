#include <utility>

#include "LevelInfoDefinition.h"

#include "World/MeshLibrary.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"

namespace
{
	template<typename T>
	int appendDef(std::vector<T> &defs, T &&def)
	{
		defs.emplace_back(std::move(def));
		return static_cast<int>(defs.size()) - 1;
	}

	template<typename T>
	const T &getDef(const std::vector<T> &defs, int id)
	{
		DebugAssertIndex(id, static_cast<int>(defs.size()));
		return defs[id];
	}
}

LevelInfoDefinition::LevelInfoDefinition()
{
	this->ceilingScale = 0.0;
}

void LevelInfoDefinition::init(double ceilingScale, const MeshLibrary &meshLibrary)
{
	this->ceilingScale = ceilingScale;

	// Default cache: a unit box of no voxel kind at the floor.
	const DovraShapeInitCache airShapeInitCache;
	VoxelShapeDefinition airShapeDef;
	airShapeDef.initBoxFromClassic(airShapeInitCache, VoxelShapeScaleType::ScaledFromMin, 1.0, meshLibrary);
	this->addVoxelShapeDef(std::move(airShapeDef));
	this->addVoxelTextureDef(VoxelTextureDefinition());
	this->addVoxelShadingDef(VoxelShadingDefinition());
	this->addVoxelTraitsDef(VoxelTraitsDefinition());
}

void LevelInfoDefinition::init(double ceilingScale)
{
	this->init(ceilingScale, Singleton<MeshLibrary>::getInstance());
}

int LevelInfoDefinition::addVoxelShapeDef(VoxelShapeDefinition &&def)
{
	return appendDef(this->voxelShapeDefs, std::move(def));
}

int LevelInfoDefinition::addVoxelTextureDef(VoxelTextureDefinition &&def)
{
	return appendDef(this->voxelTextureDefs, std::move(def));
}

int LevelInfoDefinition::addVoxelShadingDef(VoxelShadingDefinition &&def)
{
	return appendDef(this->voxelShadingDefs, std::move(def));
}

int LevelInfoDefinition::addVoxelTraitsDef(VoxelTraitsDefinition &&def)
{
	return appendDef(this->voxelTraitsDefs, std::move(def));
}

int LevelInfoDefinition::addLockDef(LockDefinition &&def)
{
	return appendDef(this->lockDefs, std::move(def));
}

int LevelInfoDefinition::addTriggerDef(VoxelTriggerDefinition &&def)
{
	return appendDef(this->triggerDefs, std::move(def));
}

int LevelInfoDefinition::addTransitionDef(TransitionDefinition &&def)
{
	return appendDef(this->transitionDefs, std::move(def));
}

int LevelInfoDefinition::addDoorDef(VoxelDoorDefinition &&def)
{
	return appendDef(this->doorDefs, std::move(def));
}

int LevelInfoDefinition::addChasmDef(VoxelChasmDefinition &&def)
{
	return appendDef(this->chasmDefs, std::move(def));
}

int LevelInfoDefinition::addBuildingName(std::string &&name)
{
	return appendDef(this->buildingNames, std::move(name));
}

void LevelInfoDefinition::setBuildingNameOverride(int id, std::string &&name)
{
	this->buildingNameOverrides[id] = std::move(name);
}

const VoxelShapeDefinition &LevelInfoDefinition::getVoxelShapeDef(int id) const
{
	return getDef(this->voxelShapeDefs, id);
}

const VoxelTextureDefinition &LevelInfoDefinition::getVoxelTextureDef(int id) const
{
	return getDef(this->voxelTextureDefs, id);
}

const VoxelShadingDefinition &LevelInfoDefinition::getVoxelShadingDef(int id) const
{
	return getDef(this->voxelShadingDefs, id);
}

const VoxelTraitsDefinition &LevelInfoDefinition::getVoxelTraitsDef(int id) const
{
	return getDef(this->voxelTraitsDefs, id);
}

const LockDefinition &LevelInfoDefinition::getLockDef(int id) const
{
	return getDef(this->lockDefs, id);
}

const VoxelTriggerDefinition &LevelInfoDefinition::getTriggerDef(int id) const
{
	return getDef(this->triggerDefs, id);
}

const TransitionDefinition &LevelInfoDefinition::getTransitionDef(int id) const
{
	return getDef(this->transitionDefs, id);
}

const VoxelDoorDefinition &LevelInfoDefinition::getDoorDef(int id) const
{
	return getDef(this->doorDefs, id);
}

const VoxelChasmDefinition &LevelInfoDefinition::getChasmDef(int id) const
{
	return getDef(this->chasmDefs, id);
}

const std::string &LevelInfoDefinition::getBuildingName(int id) const
{
	const auto iter = this->buildingNameOverrides.find(id);
	if (iter != this->buildingNameOverrides.end())
	{
		return iter->second;
	}

	return getDef(this->buildingNames, id);
}

int LevelInfoDefinition::getVoxelShapeDefCount() const
{
	return static_cast<int>(this->voxelShapeDefs.size());
}

int LevelInfoDefinition::getVoxelTextureDefCount() const
{
	return static_cast<int>(this->voxelTextureDefs.size());
}

int LevelInfoDefinition::getVoxelShadingDefCount() const
{
	return static_cast<int>(this->voxelShadingDefs.size());
}

int LevelInfoDefinition::getVoxelTraitsDefCount() const
{
	return static_cast<int>(this->voxelTraitsDefs.size());
}

int LevelInfoDefinition::getLockDefCount() const
{
	return static_cast<int>(this->lockDefs.size());
}

int LevelInfoDefinition::getTriggerDefCount() const
{
	return static_cast<int>(this->triggerDefs.size());
}

int LevelInfoDefinition::getTransitionDefCount() const
{
	return static_cast<int>(this->transitionDefs.size());
}

int LevelInfoDefinition::getDoorDefCount() const
{
	return static_cast<int>(this->doorDefs.size());
}

int LevelInfoDefinition::getChasmDefCount() const
{
	return static_cast<int>(this->chasmDefs.size());
}

int LevelInfoDefinition::getBuildingNameCount() const
{
	return static_cast<int>(this->buildingNames.size());
}

double LevelInfoDefinition::getCeilingScale() const
{
	return this->ceilingScale;
}

int LevelInfoDefinition::addEntityDef(EntityDefinition &&def)
{
	return appendDef(this->entityDefs, std::move(def));
}

const EntityDefinition &LevelInfoDefinition::getEntityDef(int id) const
{
	return getDef(this->entityDefs, id);
}

int LevelInfoDefinition::getEntityDefCount() const
{
	return static_cast<int>(this->entityDefs.size());
}

void LevelInfoDefinition::setLockLevel(int lockDefID, int lockLevel)
{
	DebugAssertIndex(lockDefID, static_cast<int>(this->lockDefs.size()));
	this->lockDefs[lockDefID].lockLevel = lockLevel;
}

void LevelInfoDefinition::setTransitionDisplayName(int transitionDefID, std::string &&displayName)
{
	DebugAssertIndex(transitionDefID, static_cast<int>(this->transitionDefs.size()));
	this->transitionDefs[transitionDefID].displayName = std::move(displayName);
}
