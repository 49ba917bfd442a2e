#include <algorithm>

#include "VoxelChunk.h"

#include "debug/Debug.h"
#include "utilities/DefinitionList.h"

namespace
{
	bool tryGetMapping(const std::unordered_map<Int3, int> &map, int x, int y, int z, int *outID)
	{
		const auto iter = map.find(Int3(x, y, z));
		if (iter == map.end())
		{
			return false;
		}

		*outID = iter->second;
		return true;
	}

	// Linear search by voxel; instance lists are short.
	template<typename T>
	int findInstIndex(const std::vector<T> &insts, int x, int y, int z)
	{
		const auto iter = std::find_if(insts.begin(), insts.end(),
			[x, y, z](const T &inst) { return (inst.x == x) && (inst.y == y) && (inst.z == z); });
		return (iter != insts.end()) ? static_cast<int>(iter - insts.begin()) : -1;
	}
}

VoxelChunk::VoxelChunk()
{
	this->floorReplacementShapeDefID = -1;
	this->floorReplacementTextureDefID = -1;
	this->floorReplacementShadingDefID = -1;
	this->floorReplacementTraitsDefID = -1;
	this->floorReplacementChasmDefID = -1;
}

void VoxelChunk::init(const Int2 &position, int height)
{
	DebugAssert(height >= 0);
	Chunk::init(position, height);
	this->shapeDefIDs.init(Chunk::WIDTH, height, Chunk::DEPTH);
	this->textureDefIDs.init(Chunk::WIDTH, height, Chunk::DEPTH);
	this->shadingDefIDs.init(Chunk::WIDTH, height, Chunk::DEPTH);
	this->traitsDefIDs.init(Chunk::WIDTH, height, Chunk::DEPTH);
	this->dirtyTypes.init(Chunk::WIDTH, height, Chunk::DEPTH);
	this->shapeDefIDs.fill(0);
	this->textureDefIDs.fill(0);
	this->shadingDefIDs.fill(0);
	this->traitsDefIDs.fill(0);
	this->dirtyTypes.fill(0);

	// Population may dirty every voxel.
	this->dirtyShapeDefPositions.reserve(Chunk::WIDTH * Chunk::DEPTH * height);
}

void VoxelChunk::clear()
{
	Chunk::clear();
	this->shapeDefs.clear();
	this->textureDefs.clear();
	this->shadingDefs.clear();
	this->traitsDefs.clear();
	this->transitionDefs.clear();
	this->triggerDefs.clear();
	this->lockDefs.clear();
	this->buildingNames.clear();
	this->doorDefs.clear();
	this->shapeDefIDs.clear();
	this->textureDefIDs.clear();
	this->shadingDefIDs.clear();
	this->traitsDefIDs.clear();
	this->transitionDefIndices.clear();
	this->triggerDefIndices.clear();
	this->lockDefIndices.clear();
	this->buildingNameIndices.clear();
	this->doorDefIndices.clear();
	this->chasmDefIndices.clear();
	this->dirtyTypes.clear();
	this->dirtyShapeDefPositions.clear();
	this->dirtyFaceActivationPositions.clear();
	this->dirtyDoorAnimInstPositions.clear();
	this->dirtyDoorVisInstPositions.clear();
	this->dirtyFadeAnimInstPositions.clear();
	this->doorAnimInsts.clear();
	this->fadeAnimInsts.clear();
	this->chasmWallInsts.clear();
	this->doorVisInsts.clear();
	this->triggerInsts.clear();
	this->pendingDoorAnimInstRemovals.clear();
	this->pendingFadeAnimInstRemovals.clear();
}

int VoxelChunk::getShapeDefCount() const { return static_cast<int>(this->shapeDefs.size()); }
int VoxelChunk::getTextureDefCount() const { return static_cast<int>(this->textureDefs.size()); }
int VoxelChunk::getShadingDefCount() const { return static_cast<int>(this->shadingDefs.size()); }
int VoxelChunk::getTraitsDefCount() const { return static_cast<int>(this->traitsDefs.size()); }
int VoxelChunk::getTransitionDefCount() const { return static_cast<int>(this->transitionDefs.size()); }
int VoxelChunk::getTriggerDefCount() const { return static_cast<int>(this->triggerDefs.size()); }
int VoxelChunk::getLockDefCount() const { return static_cast<int>(this->lockDefs.size()); }
int VoxelChunk::getBuildingNameCount() const { return static_cast<int>(this->buildingNames.size()); }
int VoxelChunk::getDoorDefCount() const { return static_cast<int>(this->doorDefs.size()); }

const VoxelShapeDefinition &VoxelChunk::getShapeDef(VoxelShapeDefID id) const { return DefinitionList::get(this->shapeDefs, id); }
const VoxelTextureDefinition &VoxelChunk::getTextureDef(VoxelTextureDefID id) const { return DefinitionList::get(this->textureDefs, id); }
const VoxelShadingDefinition &VoxelChunk::getShadingDef(VoxelShadingDefID id) const { return DefinitionList::get(this->shadingDefs, id); }
const VoxelTraitsDefinition &VoxelChunk::getTraitsDef(VoxelTraitsDefID id) const { return DefinitionList::get(this->traitsDefs, id); }
const TransitionDefinition &VoxelChunk::getTransitionDef(VoxelTransitionDefID id) const { return DefinitionList::get(this->transitionDefs, id); }
const VoxelTriggerDefinition &VoxelChunk::getTriggerDef(VoxelTriggerDefID id) const { return DefinitionList::get(this->triggerDefs, id); }
const LockDefinition &VoxelChunk::getLockDef(VoxelLockDefID id) const { return DefinitionList::get(this->lockDefs, id); }
const std::string &VoxelChunk::getBuildingName(VoxelBuildingNameID id) const { return DefinitionList::get(this->buildingNames, id); }
const VoxelDoorDefinition &VoxelChunk::getDoorDef(VoxelDoorDefID id) const { return DefinitionList::get(this->doorDefs, id); }

TransitionDefinition &VoxelChunk::getTransitionDef(VoxelTransitionDefID id)
{
	DebugAssertIndex(id, static_cast<int>(this->transitionDefs.size()));
	return this->transitionDefs[id];
}

VoxelChunk::VoxelShapeDefID VoxelChunk::addShapeDef(VoxelShapeDefinition &&def) { return DefinitionList::add(this->shapeDefs, std::move(def)); }
VoxelChunk::VoxelTextureDefID VoxelChunk::addTextureDef(VoxelTextureDefinition &&def) { return DefinitionList::add(this->textureDefs, std::move(def)); }
VoxelChunk::VoxelShadingDefID VoxelChunk::addShadingDef(VoxelShadingDefinition &&def) { return DefinitionList::add(this->shadingDefs, std::move(def)); }
VoxelChunk::VoxelTraitsDefID VoxelChunk::addTraitsDef(VoxelTraitsDefinition &&def) { return DefinitionList::add(this->traitsDefs, std::move(def)); }
VoxelChunk::VoxelTransitionDefID VoxelChunk::addTransitionDef(TransitionDefinition &&def) { return DefinitionList::add(this->transitionDefs, std::move(def)); }
VoxelChunk::VoxelTriggerDefID VoxelChunk::addTriggerDef(VoxelTriggerDefinition &&def) { return DefinitionList::add(this->triggerDefs, std::move(def)); }
VoxelChunk::VoxelLockDefID VoxelChunk::addLockDef(LockDefinition &&def) { return DefinitionList::add(this->lockDefs, std::move(def)); }
VoxelChunk::VoxelBuildingNameID VoxelChunk::addBuildingName(std::string &&buildingName) { return DefinitionList::add(this->buildingNames, std::move(buildingName)); }
VoxelChunk::VoxelDoorDefID VoxelChunk::addDoorDef(VoxelDoorDefinition &&def) { return DefinitionList::add(this->doorDefs, std::move(def)); }

void VoxelChunk::setShapeDefID(int x, int y, int z, VoxelShapeDefID id)
{
	this->shapeDefIDs.set(x, y, z, id);
	this->setShapeDefDirty(x, y, z);
}

void VoxelChunk::setTextureDefID(int x, int y, int z, VoxelTextureDefID id) { this->textureDefIDs.set(x, y, z, id); }
void VoxelChunk::setShadingDefID(int x, int y, int z, VoxelShadingDefID id) { this->shadingDefIDs.set(x, y, z, id); }
void VoxelChunk::setTraitsDefID(int x, int y, int z, VoxelTraitsDefID id) { this->traitsDefIDs.set(x, y, z, id); }

void VoxelChunk::addTransitionDefPosition(VoxelTransitionDefID id, const Int3 &voxel)
{
	DebugAssert(this->transitionDefIndices.find(voxel) == this->transitionDefIndices.end());
	this->transitionDefIndices.emplace(voxel, id);
}

void VoxelChunk::addTriggerDefPosition(VoxelTriggerDefID id, const Int3 &voxel)
{
	DebugAssert(this->triggerDefIndices.find(voxel) == this->triggerDefIndices.end());
	this->triggerDefIndices.emplace(voxel, id);
}

void VoxelChunk::addLockDefPosition(VoxelLockDefID id, const Int3 &voxel)
{
	DebugAssert(this->lockDefIndices.find(voxel) == this->lockDefIndices.end());
	this->lockDefIndices.emplace(voxel, id);
}

void VoxelChunk::addBuildingNamePosition(VoxelBuildingNameID id, const Int3 &voxel)
{
	DebugAssert(this->buildingNameIndices.find(voxel) == this->buildingNameIndices.end());
	this->buildingNameIndices.emplace(voxel, id);
}

void VoxelChunk::addDoorDefPosition(VoxelDoorDefID id, const Int3 &voxel)
{
	DebugAssert(this->doorDefIndices.find(voxel) == this->doorDefIndices.end());
	this->doorDefIndices.emplace(voxel, id);
}

void VoxelChunk::addChasmDefPosition(VoxelChasmDefID id, const Int3 &voxel)
{
	DebugAssert(this->chasmDefIndices.find(voxel) == this->chasmDefIndices.end());
	this->chasmDefIndices.emplace(voxel, id);
}

const std::unordered_map<Int3, VoxelChunk::VoxelTransitionDefID> &VoxelChunk::getTransitionDefPositions() const
{
	return this->transitionDefIndices;
}

bool VoxelChunk::tryGetTransitionDefID(int x, int y, int z, VoxelTransitionDefID *outID) const
{
	int id = -1;
	if (!tryGetMapping(this->transitionDefIndices, x, y, z, &id))
	{
		return false;
	}

	DebugAssertIndex(id, static_cast<int>(this->transitionDefs.size()));
	*outID = id;
	return true;
}

bool VoxelChunk::tryGetTriggerDefID(int x, int y, int z, VoxelTriggerDefID *outID) const
{
	int id = -1;
	if (!tryGetMapping(this->triggerDefIndices, x, y, z, &id))
	{
		return false;
	}

	DebugAssertIndex(id, static_cast<int>(this->triggerDefs.size()));
	*outID = id;
	return true;
}

bool VoxelChunk::tryGetLockDefID(int x, int y, int z, VoxelLockDefID *outID) const
{
	int id = -1;
	if (!tryGetMapping(this->lockDefIndices, x, y, z, &id))
	{
		return false;
	}

	DebugAssertIndex(id, static_cast<int>(this->lockDefs.size()));
	*outID = id;
	return true;
}

bool VoxelChunk::tryGetBuildingNameID(int x, int y, int z, VoxelBuildingNameID *outID) const
{
	return tryGetMapping(this->buildingNameIndices, x, y, z, outID);
}

bool VoxelChunk::tryGetDoorDefID(int x, int y, int z, VoxelDoorDefID *outID) const
{
	return tryGetMapping(this->doorDefIndices, x, y, z, outID);
}

bool VoxelChunk::tryGetChasmDefID(int x, int y, int z, VoxelChasmDefID *outID) const
{
	return tryGetMapping(this->chasmDefIndices, x, y, z, outID);
}

void VoxelChunk::removeVoxelMappings(const Int3 &voxel)
{
	this->transitionDefIndices.erase(voxel);
	this->triggerDefIndices.erase(voxel);
	this->lockDefIndices.erase(voxel);
	this->buildingNameIndices.erase(voxel);
	this->doorDefIndices.erase(voxel);
	this->chasmDefIndices.erase(voxel);
}

void VoxelChunk::trySetVoxelDirtyInternal(int x, int y, int z, std::vector<Int3> &dirtyPositions, VoxelDirtyType dirtyType)
{
	uint8_t &dirtyByte = this->dirtyTypes.get(x, y, z);
	const uint8_t bit = static_cast<uint8_t>(dirtyType);
	if ((dirtyByte & bit) == 0)
	{
		dirtyPositions.emplace_back(x, y, z);
		dirtyByte |= bit;
	}
}

uint8_t VoxelChunk::getDirtyTypes(int x, int y, int z) const
{
	return this->dirtyTypes.get(x, y, z);
}

void VoxelChunk::setShapeDefDirty(int x, int y, int z)
{
	this->trySetVoxelDirtyInternal(x, y, z, this->dirtyShapeDefPositions, VoxelDirtyType::ShapeDefinition);
}

void VoxelChunk::setFaceActivationDirty(int x, int y, int z)
{
	this->trySetVoxelDirtyInternal(x, y, z, this->dirtyFaceActivationPositions, VoxelDirtyType::FaceActivation);
}

void VoxelChunk::setDoorAnimInstDirty(int x, int y, int z)
{
	this->trySetVoxelDirtyInternal(x, y, z, this->dirtyDoorAnimInstPositions, VoxelDirtyType::DoorAnimation);
}

void VoxelChunk::setDoorVisInstDirty(int x, int y, int z)
{
	this->trySetVoxelDirtyInternal(x, y, z, this->dirtyDoorVisInstPositions, VoxelDirtyType::DoorVisibility);
}

void VoxelChunk::setFadeAnimInstDirty(int x, int y, int z)
{
	this->trySetVoxelDirtyInternal(x, y, z, this->dirtyFadeAnimInstPositions, VoxelDirtyType::FadeAnimation);
}

Span<const Int3> VoxelChunk::getDirtyShapeDefPositions() const { return makeSpan(this->dirtyShapeDefPositions); }
Span<const Int3> VoxelChunk::getDirtyFaceActivationPositions() const { return makeSpan(this->dirtyFaceActivationPositions); }
Span<const Int3> VoxelChunk::getDirtyDoorAnimInstPositions() const { return makeSpan(this->dirtyDoorAnimInstPositions); }
Span<const Int3> VoxelChunk::getDirtyDoorVisInstPositions() const { return makeSpan(this->dirtyDoorVisInstPositions); }
Span<const Int3> VoxelChunk::getDirtyFadeAnimInstPositions() const { return makeSpan(this->dirtyFadeAnimInstPositions); }

void VoxelChunk::clearDirtyVoxels()
{
	// Only the listed voxels can have bits set, so clearing them is cheaper than zeroing the grid.
	for (const std::vector<Int3> *positions : { &this->dirtyShapeDefPositions, &this->dirtyFaceActivationPositions,
		&this->dirtyDoorAnimInstPositions, &this->dirtyDoorVisInstPositions, &this->dirtyFadeAnimInstPositions })
	{
		for (const Int3 &position : *positions)
		{
			this->dirtyTypes.set(position.x, position.y, position.z, 0);
		}
	}

	this->dirtyShapeDefPositions.clear();
	this->dirtyFaceActivationPositions.clear();
	this->dirtyDoorAnimInstPositions.clear();
	this->dirtyDoorVisInstPositions.clear();
	this->dirtyFadeAnimInstPositions.clear();
}

Span<const VoxelDoorAnimationInstance> VoxelChunk::getDoorAnimInsts() const { return makeSpan(this->doorAnimInsts); }
Span<const VoxelFadeAnimationInstance> VoxelChunk::getFadeAnimInsts() const { return makeSpan(this->fadeAnimInsts); }
Span<const VoxelChasmWallInstance> VoxelChunk::getChasmWallInsts() const { return makeSpan(this->chasmWallInsts); }
Span<const VoxelDoorVisibilityInstance> VoxelChunk::getDoorVisInsts() const { return makeSpan(this->doorVisInsts); }
Span<const VoxelTriggerInstance> VoxelChunk::getTriggerInsts() const { return makeSpan(this->triggerInsts); }
Span<const Int3> VoxelChunk::getPendingDoorAnimInstRemovals() const { return makeSpan(this->pendingDoorAnimInstRemovals); }
Span<const Int3> VoxelChunk::getPendingFadeAnimInstRemovals() const { return makeSpan(this->pendingFadeAnimInstRemovals); }

VoxelDoorAnimationInstance &VoxelChunk::getDoorAnimInst(int index)
{
	DebugAssertIndex(index, static_cast<int>(this->doorAnimInsts.size()));
	return this->doorAnimInsts[index];
}

VoxelFadeAnimationInstance &VoxelChunk::getFadeAnimInst(int index)
{
	DebugAssertIndex(index, static_cast<int>(this->fadeAnimInsts.size()));
	return this->fadeAnimInsts[index];
}

VoxelChasmWallInstance &VoxelChunk::getChasmWallInst(int index)
{
	DebugAssertIndex(index, static_cast<int>(this->chasmWallInsts.size()));
	return this->chasmWallInsts[index];
}

VoxelDoorVisibilityInstance &VoxelChunk::getDoorVisInst(int index)
{
	DebugAssertIndex(index, static_cast<int>(this->doorVisInsts.size()));
	return this->doorVisInsts[index];
}

void VoxelChunk::addDoorAnimInst(VoxelDoorAnimationInstance &&animInst) { this->doorAnimInsts.emplace_back(std::move(animInst)); }
void VoxelChunk::addFadeAnimInst(VoxelFadeAnimationInstance &&animInst) { this->fadeAnimInsts.emplace_back(std::move(animInst)); }
void VoxelChunk::addChasmWallInst(VoxelChasmWallInstance &&inst) { this->chasmWallInsts.emplace_back(std::move(inst)); }
void VoxelChunk::addDoorVisInst(VoxelDoorVisibilityInstance &&inst) { this->doorVisInsts.emplace_back(std::move(inst)); }
void VoxelChunk::addTriggerInst(VoxelTriggerInstance &&inst) { this->triggerInsts.emplace_back(std::move(inst)); }

int VoxelChunk::tryGetDoorAnimInstIndex(int x, int y, int z) const { return findInstIndex(this->doorAnimInsts, x, y, z); }
int VoxelChunk::tryGetFadeAnimInstIndex(int x, int y, int z) const { return findInstIndex(this->fadeAnimInsts, x, y, z); }
int VoxelChunk::tryGetChasmWallInstIndex(int x, int y, int z) const { return findInstIndex(this->chasmWallInsts, x, y, z); }
int VoxelChunk::tryGetDoorVisInstIndex(int x, int y, int z) const { return findInstIndex(this->doorVisInsts, x, y, z); }
bool VoxelChunk::hasTriggerInst(int x, int y, int z) const { return findInstIndex(this->triggerInsts, x, y, z) >= 0; }

void VoxelChunk::removeChasmWallInst(const Int3 &voxel)
{
	const int index = findInstIndex(this->chasmWallInsts, voxel.x, voxel.y, voxel.z);
	if (index >= 0)
	{
		this->chasmWallInsts.erase(this->chasmWallInsts.begin() + index);
	}
}

void VoxelChunk::removeDoorAnimInst(const Int3 &voxel)
{
	const auto iter = std::find_if(this->doorAnimInsts.begin(), this->doorAnimInsts.end(),
		[&voxel](const auto &inst) { return (inst.x == voxel.x) && (inst.y == voxel.y) && (inst.z == voxel.z); });
	DebugAssert(iter != this->doorAnimInsts.end());
	this->doorAnimInsts.erase(iter);
}

void VoxelChunk::removeFadeAnimInst(const Int3 &voxel)
{
	const auto iter = std::find_if(this->fadeAnimInsts.begin(), this->fadeAnimInsts.end(),
		[&voxel](const auto &inst) { return (inst.x == voxel.x) && (inst.y == voxel.y) && (inst.z == voxel.z); });
	DebugAssert(iter != this->fadeAnimInsts.end());
	this->fadeAnimInsts.erase(iter);
}

void VoxelChunk::addPendingDoorAnimInstRemoval(const Int3 &voxel)
{
	this->pendingDoorAnimInstRemovals.emplace_back(voxel);
}

void VoxelChunk::addPendingFadeAnimInstRemoval(const Int3 &voxel)
{
	this->pendingFadeAnimInstRemovals.emplace_back(voxel);
}

void VoxelChunk::cleanUp()
{
	this->clearDirtyVoxels();

	for (const Int3 &voxel : this->pendingDoorAnimInstRemovals)
	{
		this->removeDoorAnimInst(voxel);
	}

	this->pendingDoorAnimInstRemovals.clear();

	for (const Int3 &voxel : this->pendingFadeAnimInstRemovals)
	{
		this->removeFadeAnimInst(voxel);
	}

	this->pendingFadeAnimInstRemovals.clear();
}
