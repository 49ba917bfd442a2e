#ifndef VOXEL_CHUNK_H
#define VOXEL_CHUNK_H

#include <string>
#include <unordered_map>
#include <vector>

#include "VoxelChasmWallInstance.h"
#include "VoxelDirtyType.h"
#include "VoxelDoorAnimationInstance.h"
#include "VoxelDoorDefinition.h"
#include "VoxelDoorVisibilityInstance.h"
#include "VoxelFadeAnimationInstance.h"
#include "VoxelShadingDefinition.h"
#include "VoxelShapeDefinition.h"
#include "VoxelTextureDefinition.h"
#include "VoxelTraitsDefinition.h"
#include "VoxelTriggerDefinition.h"
#include "VoxelTriggerInstance.h"
#include "Math/Vector3i.h"
#include "World/Chunk.h"
#include "World/LockDefinition.h"
#include "World/TransitionDefinition.h"

#include "utilities/Buffer3D.h"
#include "utilities/Span.h"

// The voxels of one chunk of the active level: which definition each voxel uses, the chunk's own
// copies of those definitions, the rarer per-voxel definitions, the running door, fade and chasm
// wall instances, and what changed this frame (the dirty lists read by the derived chunk kinds,
// collision and rendering before the end-of-frame clean-up).
class VoxelChunk final : public Chunk
{
public:
	using VoxelShapeDefID = int;
	using VoxelTextureDefID = int;
	using VoxelShadingDefID = int;
	using VoxelTraitsDefID = int;
	using VoxelTransitionDefID = int;
	using VoxelTriggerDefID = int;
	using VoxelLockDefID = int;
	using VoxelBuildingNameID = int;
	using VoxelDoorDefID = int;
	using VoxelChasmDefID = int;
private:
	std::vector<VoxelShapeDefinition> shapeDefs;
	std::vector<VoxelTextureDefinition> textureDefs;
	std::vector<VoxelShadingDefinition> shadingDefs;
	std::vector<VoxelTraitsDefinition> traitsDefs;
	std::vector<TransitionDefinition> transitionDefs;
	std::vector<VoxelTriggerDefinition> triggerDefs;
	std::vector<LockDefinition> lockDefs;
	std::vector<std::string> buildingNames;
	std::vector<VoxelDoorDefinition> doorDefs;

	Buffer3D<VoxelShapeDefID> shapeDefIDs;
	Buffer3D<VoxelTextureDefID> textureDefIDs;
	Buffer3D<VoxelShadingDefID> shadingDefIDs;
	Buffer3D<VoxelTraitsDefID> traitsDefIDs;

	std::unordered_map<Int3, VoxelTransitionDefID> transitionDefIndices;
	std::unordered_map<Int3, VoxelTriggerDefID> triggerDefIndices;
	std::unordered_map<Int3, VoxelLockDefID> lockDefIndices;
	std::unordered_map<Int3, VoxelBuildingNameID> buildingNameIndices;
	std::unordered_map<Int3, VoxelDoorDefID> doorDefIndices;
	std::unordered_map<Int3, VoxelChasmDefID> chasmDefIndices; // Into the voxel chunk manager's shared list.

	Buffer3D<uint8_t> dirtyTypes; // VoxelDirtyType bits set this frame.
	std::vector<Int3> dirtyShapeDefPositions;
	std::vector<Int3> dirtyFaceActivationPositions;
	std::vector<Int3> dirtyDoorAnimInstPositions;
	std::vector<Int3> dirtyDoorVisInstPositions;
	std::vector<Int3> dirtyFadeAnimInstPositions;

	std::vector<VoxelDoorAnimationInstance> doorAnimInsts;
	std::vector<VoxelFadeAnimationInstance> fadeAnimInsts;
	std::vector<VoxelChasmWallInstance> chasmWallInsts;
	std::vector<VoxelDoorVisibilityInstance> doorVisInsts;
	std::vector<VoxelTriggerInstance> triggerInsts;
	std::vector<Int3> pendingDoorAnimInstRemovals; // Closed this frame.
	std::vector<Int3> pendingFadeAnimInstRemovals; // Fully faded this frame.

	// Appends the voxel to the list unless it already has the bit this frame.
	void trySetVoxelDirtyInternal(int x, int y, int z, std::vector<Int3> &dirtyPositions, VoxelDirtyType dirtyType);
public:
	// Set by population; a fully faded floor voxel becomes this one. -1 in a new chunk.
	VoxelShapeDefID floorReplacementShapeDefID;
	VoxelTextureDefID floorReplacementTextureDefID;
	VoxelShadingDefID floorReplacementShadingDefID;
	VoxelTraitsDefID floorReplacementTraitsDefID;
	VoxelChasmDefID floorReplacementChasmDefID;

	VoxelChunk();

	// Allocates the grids for the height, every voxel air (ID 0) and clean.
	void init(const Int2 &position, int height);

	// Back to the pooled state: every list, map and grid released. The floor replacement IDs stay.
	void clear();

	int getShapeDefCount() const;
	int getTextureDefCount() const;
	int getShadingDefCount() const;
	int getTraitsDefCount() const;
	int getTransitionDefCount() const;
	int getTriggerDefCount() const;
	int getLockDefCount() const;
	int getBuildingNameCount() const;
	int getDoorDefCount() const;

	const VoxelShapeDefinition &getShapeDef(VoxelShapeDefID id) const;
	const VoxelTextureDefinition &getTextureDef(VoxelTextureDefID id) const;
	const VoxelShadingDefinition &getShadingDef(VoxelShadingDefID id) const;
	const VoxelTraitsDefinition &getTraitsDef(VoxelTraitsDefID id) const;
	const TransitionDefinition &getTransitionDef(VoxelTransitionDefID id) const;
	const VoxelTriggerDefinition &getTriggerDef(VoxelTriggerDefID id) const;
	const LockDefinition &getLockDef(VoxelLockDefID id) const;
	const std::string &getBuildingName(VoxelBuildingNameID id) const;
	const VoxelDoorDefinition &getDoorDef(VoxelDoorDefID id) const;

	// Population names wilderness entrances after the building they lead into.
	TransitionDefinition &getTransitionDef(VoxelTransitionDefID id);

	// Each returns the new definition's ID.
	VoxelShapeDefID addShapeDef(VoxelShapeDefinition &&def);
	VoxelTextureDefID addTextureDef(VoxelTextureDefinition &&def);
	VoxelShadingDefID addShadingDef(VoxelShadingDefinition &&def);
	VoxelTraitsDefID addTraitsDef(VoxelTraitsDefinition &&def);
	VoxelTransitionDefID addTransitionDef(TransitionDefinition &&def);
	VoxelTriggerDefID addTriggerDef(VoxelTriggerDefinition &&def);
	VoxelLockDefID addLockDef(LockDefinition &&def);
	VoxelBuildingNameID addBuildingName(std::string &&buildingName);
	VoxelDoorDefID addDoorDef(VoxelDoorDefinition &&def);

	// Inline: the combiners read these for every voxel they test.
	VoxelShapeDefID getShapeDefID(int x, int y, int z) const { return this->shapeDefIDs.get(x, y, z); }
	VoxelTextureDefID getTextureDefID(int x, int y, int z) const { return this->textureDefIDs.get(x, y, z); }
	VoxelShadingDefID getShadingDefID(int x, int y, int z) const { return this->shadingDefIDs.get(x, y, z); }
	VoxelTraitsDefID getTraitsDefID(int x, int y, int z) const { return this->traitsDefIDs.get(x, y, z); }

	// Whole grids, x fastest, then y, then z, for a pass that indexes many voxels itself.
	const VoxelShapeDefID *getShapeDefIDs() const { return this->shapeDefIDs.begin(); }
	const VoxelTextureDefID *getTextureDefIDs() const { return this->textureDefIDs.begin(); }
	const VoxelShadingDefID *getShadingDefIDs() const { return this->shadingDefIDs.begin(); }
	const VoxelTraitsDefID *getTraitsDefIDs() const { return this->traitsDefIDs.begin(); }

	// Writing a shape marks the voxel ShapeDefinition-dirty; the other three don't mark.
	void setShapeDefID(int x, int y, int z, VoxelShapeDefID id);
	void setTextureDefID(int x, int y, int z, VoxelTextureDefID id);
	void setShadingDefID(int x, int y, int z, VoxelShadingDefID id);
	void setTraitsDefID(int x, int y, int z, VoxelTraitsDefID id);

	// A voxel maps to at most one definition of each kind; mapping it twice is fatal.
	void addTransitionDefPosition(VoxelTransitionDefID id, const Int3 &voxel);
	void addTriggerDefPosition(VoxelTriggerDefID id, const Int3 &voxel);
	void addLockDefPosition(VoxelLockDefID id, const Int3 &voxel);
	void addBuildingNamePosition(VoxelBuildingNameID id, const Int3 &voxel);
	void addDoorDefPosition(VoxelDoorDefID id, const Int3 &voxel);
	void addChasmDefPosition(VoxelChasmDefID id, const Int3 &voxel);

	// True with the ID when the voxel is mapped; the output is untouched otherwise.
	bool tryGetTransitionDefID(int x, int y, int z, VoxelTransitionDefID *outID) const;
	bool tryGetTriggerDefID(int x, int y, int z, VoxelTriggerDefID *outID) const;
	bool tryGetLockDefID(int x, int y, int z, VoxelLockDefID *outID) const;
	bool tryGetBuildingNameID(int x, int y, int z, VoxelBuildingNameID *outID) const;
	bool tryGetDoorDefID(int x, int y, int z, VoxelDoorDefID *outID) const;
	bool tryGetChasmDefID(int x, int y, int z, VoxelChasmDefID *outID) const;

	// Every voxel mapped to a transition, with its definition; in no particular order.
	const std::unordered_map<Int3, VoxelTransitionDefID> &getTransitionDefPositions() const;

	// A voxel that fades away loses all six mappings.
	void removeVoxelMappings(const Int3 &voxel);

	uint8_t getDirtyTypes(int x, int y, int z) const;
	void setShapeDefDirty(int x, int y, int z);
	void setFaceActivationDirty(int x, int y, int z);
	void setDoorAnimInstDirty(int x, int y, int z);
	void setDoorVisInstDirty(int x, int y, int z);
	void setFadeAnimInstDirty(int x, int y, int z);

	Span<const Int3> getDirtyShapeDefPositions() const;
	Span<const Int3> getDirtyFaceActivationPositions() const;
	Span<const Int3> getDirtyDoorAnimInstPositions() const;
	Span<const Int3> getDirtyDoorVisInstPositions() const;
	Span<const Int3> getDirtyFadeAnimInstPositions() const;

	void clearDirtyVoxels();

	Span<const VoxelDoorAnimationInstance> getDoorAnimInsts() const;
	Span<const VoxelFadeAnimationInstance> getFadeAnimInsts() const;
	Span<const VoxelChasmWallInstance> getChasmWallInsts() const;
	Span<const VoxelDoorVisibilityInstance> getDoorVisInsts() const;
	Span<const VoxelTriggerInstance> getTriggerInsts() const;
	Span<const Int3> getPendingDoorAnimInstRemovals() const;
	Span<const Int3> getPendingFadeAnimInstRemovals() const;

	VoxelDoorAnimationInstance &getDoorAnimInst(int index);
	VoxelFadeAnimationInstance &getFadeAnimInst(int index);
	VoxelChasmWallInstance &getChasmWallInst(int index);
	VoxelDoorVisibilityInstance &getDoorVisInst(int index);

	void addDoorAnimInst(VoxelDoorAnimationInstance &&animInst);
	void addFadeAnimInst(VoxelFadeAnimationInstance &&animInst);
	void addChasmWallInst(VoxelChasmWallInstance &&inst);
	void addDoorVisInst(VoxelDoorVisibilityInstance &&inst);
	void addTriggerInst(VoxelTriggerInstance &&inst);

	// Index of the instance at the voxel, -1 when there is none.
	int tryGetDoorAnimInstIndex(int x, int y, int z) const;
	int tryGetFadeAnimInstIndex(int x, int y, int z) const;
	int tryGetChasmWallInstIndex(int x, int y, int z) const;
	int tryGetDoorVisInstIndex(int x, int y, int z) const;
	bool hasTriggerInst(int x, int y, int z) const;

	// Erases keeping the order of the rest. A missing chasm wall is ignored; the door animation and
	// fade must exist.
	void removeChasmWallInst(const Int3 &voxel);
	void removeDoorAnimInst(const Int3 &voxel);
	void removeFadeAnimInst(const Int3 &voxel);

	// Queued during the frame, removed by cleanUp.
	void addPendingDoorAnimInstRemoval(const Int3 &voxel);
	void addPendingFadeAnimInstRemoval(const Int3 &voxel);

	// End of frame: dirty state cleared, then the queued door and fade removals applied.
	void cleanUp();
};

#endif
