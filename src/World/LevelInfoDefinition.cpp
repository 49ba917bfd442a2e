#include <utility>

#include "LevelInfoDefinition.h"

#include "World/MeshLibrary.h"

#include "debug/Debug.h"
#include "utilities/DefinitionList.h"
#include "utilities/Singleton.h"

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
	return DefinitionList::add(this->voxelShapeDefs, std::move(def));
}

int LevelInfoDefinition::addVoxelTextureDef(VoxelTextureDefinition &&def)
{
	return DefinitionList::add(this->voxelTextureDefs, std::move(def));
}

int LevelInfoDefinition::addVoxelShadingDef(VoxelShadingDefinition &&def)
{
	return DefinitionList::add(this->voxelShadingDefs, std::move(def));
}

int LevelInfoDefinition::addVoxelTraitsDef(VoxelTraitsDefinition &&def)
{
	return DefinitionList::add(this->voxelTraitsDefs, std::move(def));
}

int LevelInfoDefinition::addLockDef(LockDefinition &&def)
{
	return DefinitionList::add(this->lockDefs, std::move(def));
}

int LevelInfoDefinition::addTriggerDef(VoxelTriggerDefinition &&def)
{
	return DefinitionList::add(this->triggerDefs, std::move(def));
}

int LevelInfoDefinition::addTransitionDef(TransitionDefinition &&def)
{
	return DefinitionList::add(this->transitionDefs, std::move(def));
}

int LevelInfoDefinition::addDoorDef(VoxelDoorDefinition &&def)
{
	return DefinitionList::add(this->doorDefs, std::move(def));
}

int LevelInfoDefinition::addChasmDef(VoxelChasmDefinition &&def)
{
	return DefinitionList::add(this->chasmDefs, std::move(def));
}

int LevelInfoDefinition::addBuildingName(std::string &&name)
{
	return DefinitionList::add(this->buildingNames, std::move(name));
}

void LevelInfoDefinition::setBuildingNameOverride(int id, std::string &&name)
{
	this->buildingNameOverrides[id] = std::move(name);
}

const VoxelShapeDefinition &LevelInfoDefinition::getVoxelShapeDef(int id) const
{
	return DefinitionList::get(this->voxelShapeDefs, id);
}

const VoxelTextureDefinition &LevelInfoDefinition::getVoxelTextureDef(int id) const
{
	return DefinitionList::get(this->voxelTextureDefs, id);
}

const VoxelShadingDefinition &LevelInfoDefinition::getVoxelShadingDef(int id) const
{
	return DefinitionList::get(this->voxelShadingDefs, id);
}

const VoxelTraitsDefinition &LevelInfoDefinition::getVoxelTraitsDef(int id) const
{
	return DefinitionList::get(this->voxelTraitsDefs, id);
}

const LockDefinition &LevelInfoDefinition::getLockDef(int id) const
{
	return DefinitionList::get(this->lockDefs, id);
}

const VoxelTriggerDefinition &LevelInfoDefinition::getTriggerDef(int id) const
{
	return DefinitionList::get(this->triggerDefs, id);
}

const TransitionDefinition &LevelInfoDefinition::getTransitionDef(int id) const
{
	return DefinitionList::get(this->transitionDefs, id);
}

const VoxelDoorDefinition &LevelInfoDefinition::getDoorDef(int id) const
{
	return DefinitionList::get(this->doorDefs, id);
}

const VoxelChasmDefinition &LevelInfoDefinition::getChasmDef(int id) const
{
	return DefinitionList::get(this->chasmDefs, id);
}

const std::string &LevelInfoDefinition::getBuildingName(int id) const
{
	const auto iter = this->buildingNameOverrides.find(id);
	if (iter != this->buildingNameOverrides.end())
	{
		return iter->second;
	}

	return DefinitionList::get(this->buildingNames, id);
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
	return DefinitionList::add(this->entityDefs, std::move(def));
}

const EntityDefinition &LevelInfoDefinition::getEntityDef(int id) const
{
	return DefinitionList::get(this->entityDefs, id);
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
