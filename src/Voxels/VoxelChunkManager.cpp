#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "VoxelChunkManager.h"
#include "VoxelUtils.h"
#include "World/LevelDefinition.h"
#include "World/LevelInfoDefinition.h"
#include "World/MapDefinition.h"
#include "World/MapSubDefinition.h"

#include "debug/Debug.h"

namespace
{
	// Voxel IDs of a chunk are the level info's plus one, since the chunk's own air set is ID 0.
	constexpr int LEVEL_TO_CHUNK_ID_OFFSET = 1;

	// The first set after the level info's air set: the plain floor around an interior.
	constexpr int INTERIOR_FLOOR_ID = 2;

	// Non-negative remainder, so the city ground repeats in every direction.
	int wrapIndex(int index, int bufferSize)
	{
		DebugAssert(bufferSize > 0);
		const int remainder = index % bufferSize;
		return (remainder < 0) ? (remainder + bufferSize) : remainder;
	}

	int ceilDivide(int value, int divisor)
	{
		return (value + divisor - 1) / divisor;
	}

	// Whether the chunk lies over the level that starts at chunk (0, 0).
	bool isChunkInsideLevel(const Int2 &chunkPosition, int levelWidth, int levelDepth)
	{
		return (chunkPosition.x >= 0) && (chunkPosition.y >= 0) && (chunkPosition.x < ceilDivide(levelWidth, Chunk::WIDTH)) &&
			(chunkPosition.y < ceilDivide(levelDepth, Chunk::DEPTH));
	}

	// The part of a level that one chunk shows: level voxels [offset, offset + 64) clipped to the level.
	struct LevelWindow
	{
		Int2 offset;
		int endX, height, endZ;

		LevelWindow(const LevelDefinition &levelDef, const Int2 &offset)
			: offset(offset)
		{
			this->endX = std::min(offset.x + Chunk::WIDTH, levelDef.getWidth());
			this->height = levelDef.getHeight();
			this->endZ = std::min(offset.y + Chunk::DEPTH, levelDef.getDepth());
		}

		bool contains(const Int3 &voxel) const
		{
			return (voxel.x >= this->offset.x) && (voxel.x < this->endX) && (voxel.y >= 0) && (voxel.y < this->height) &&
				(voxel.z >= this->offset.y) && (voxel.z < this->endZ);
		}

		Int3 toChunkVoxel(const Int3 &voxel) const
		{
			return Int3(voxel.x - this->offset.x, voxel.y, voxel.z - this->offset.y);
		}
	};

	// One placement list: each entry's definition is added to the chunk once, the first time one of its
	// voxels is in the window, and every voxel in the window is mapped to it.
	template<typename AddDefFunc, typename AddPositionFunc>
	void populatePlacements(const std::vector<LevelVoxelPlacementDefinition> &placements, int levelDefCount,
		const LevelWindow &window, AddDefFunc &&addDef, AddPositionFunc &&addPosition)
	{
		for (const LevelVoxelPlacementDefinition &placement : placements)
		{
			DebugAssertIndex(placement.id, levelDefCount);
			std::optional<int> chunkDefID;
			for (const Int3 &voxel : placement.voxels)
			{
				if (!window.contains(voxel))
				{
					continue;
				}

				if (!chunkDefID.has_value())
				{
					chunkDefID = addDef(placement.id);
				}

				addPosition(*chunkDefID, window.toChunkVoxel(voxel));
			}
		}
	}

	void setVoxelIDs(VoxelChunk &chunk, int x, int y, int z, int shapeID, int textureID, int shadingID, int traitsID)
	{
		chunk.setShapeDefID(x, y, z, shapeID);
		chunk.setTextureDefID(x, y, z, textureID);
		chunk.setShadingDefID(x, y, z, shadingID);
		chunk.setTraitsDefID(x, y, z, traitsID);
	}

	DovraVoxelType getTraitsType(const VoxelChunk &chunk, int x, int y, int z)
	{
		return chunk.getTraitsDef(chunk.getTraitsDefID(x, y, z)).type;
	}

	// A neighbour in a shorter chunk reads as air above its top.
	int getShapeDefIDOrAir(const VoxelChunk &chunk, const Int3 &voxel)
	{
		return (voxel.y >= 0) && (voxel.y < chunk.getHeight()) ? chunk.getShapeDefID(voxel.x, voxel.y, voxel.z) : 0;
	}

	Double3 getVoxelCenter(const Int2 &chunkPosition, int x, int y, int z, double ceilingScale)
	{
		return Double3((chunkPosition.x * Chunk::WIDTH) + x + 0.5, (y + 0.5) * ceilingScale,
			(chunkPosition.y * Chunk::DEPTH) + z + 0.5);
	}

	Double3 getWorldPoint(const CoordDouble3 &coord)
	{
		return Double3((coord.chunk.x * Chunk::WIDTH) + coord.point.x, coord.point.y, (coord.chunk.y * Chunk::DEPTH) + coord.point.z);
	}

	const VoxelDoorDefinition &getDoorDefAt(const VoxelChunk &chunk, int x, int y, int z)
	{
		VoxelChunk::VoxelDoorDefID doorDefID = -1;
		const bool hasDoorDef = chunk.tryGetDoorDefID(x, y, z, &doorDefID);
		DebugAssertMsg(hasDoorDef, "Expected door def ID to exist.");
		return chunk.getDoorDef(doorDefID);
	}

	void playDoorCloseSound(const VoxelDoorDefinition &doorDef, const Double3 &position,
		const VoxelChunkManager::PlaySoundFunc &playSound)
	{
		if (playSound)
		{
			playSound(doorDef.closeSoundFilename, position);
		}
	}
}

int VoxelChunkManager::getChasmDefCount() const
{
	return static_cast<int>(this->chasmDefs.size());
}

const VoxelChasmDefinition &VoxelChunkManager::getChasmDef(int id) const
{
	DebugAssertIndex(id, static_cast<int>(this->chasmDefs.size()));
	return this->chasmDefs[id];
}

int VoxelChunkManager::findOrAddChasmDef(const VoxelChasmDefinition &chasmDef)
{
	const auto iter = std::find(this->chasmDefs.begin(), this->chasmDefs.end(), chasmDef);
	if (iter != this->chasmDefs.end())
	{
		return static_cast<int>(iter - this->chasmDefs.begin());
	}

	this->chasmDefs.emplace_back(chasmDef);
	return static_cast<int>(this->chasmDefs.size()) - 1;
}

void VoxelChunkManager::getChasmWallFlags(const VoxelChunk &chunk, int x, int y, int z, bool outFlags[4]) const
{
	int chunkIndices[4];
	int shapeDefIDs[4];
	this->getAdjacentVoxelIDsInternal<int>(CoordInt3(chunk.getPosition(), Int3(x, y, z)), getShapeDefIDOrAir, 0,
		chunkIndices, shapeDefIDs);

	for (int i = 0; i < 4; i++)
	{
		outFlags[i] = (chunkIndices[i] >= 0) &&
			this->getChunkAtIndex(chunkIndices[i]).getShapeDef(shapeDefIDs[i]).isContextSensitive;
	}
}

void VoxelChunkManager::populateChunk(int chunkIndex, const Int2 &chunkPosition, const LevelDefinition &levelDef,
	const LevelInfoDefinition &levelInfoDef, const MapSubDefinition &mapSubDef)
{
	VoxelChunk &chunk = this->getChunkAtIndex(chunkIndex);
	const int levelWidth = levelDef.getWidth();
	const int levelHeight = levelDef.getHeight();
	const int levelDepth = levelDef.getDepth();
	chunk.init(chunkPosition, levelHeight);

	// The chunk's own air set is ID 0, so every level ID moves up by one.
	const DovraShapeInitCache airShapeInitCache;
	VoxelShapeDefinition airShapeDef;
	airShapeDef.initBoxFromClassic(airShapeInitCache, VoxelShapeScaleType::ScaledFromMin, 1.0);
	chunk.addShapeDef(std::move(airShapeDef));
	chunk.addTextureDef(VoxelTextureDefinition());
	chunk.addShadingDef(VoxelShadingDefinition());
	chunk.addTraitsDef(VoxelTraitsDefinition());

	for (int i = 0; i < levelInfoDef.getVoxelShapeDefCount(); i++)
	{
		chunk.addShapeDef(VoxelShapeDefinition(levelInfoDef.getVoxelShapeDef(i)));
	}

	for (int i = 0; i < levelInfoDef.getVoxelTextureDefCount(); i++)
	{
		chunk.addTextureDef(VoxelTextureDefinition(levelInfoDef.getVoxelTextureDef(i)));
	}

	for (int i = 0; i < levelInfoDef.getVoxelShadingDefCount(); i++)
	{
		chunk.addShadingDef(VoxelShadingDefinition(levelInfoDef.getVoxelShadingDef(i)));
	}

	for (int i = 0; i < levelInfoDef.getVoxelTraitsDefCount(); i++)
	{
		chunk.addTraitsDef(VoxelTraitsDefinition(levelInfoDef.getVoxelTraitsDef(i)));
	}

	chunk.floorReplacementShapeDefID = chunk.addShapeDef(
		VoxelShapeDefinition(levelInfoDef.getVoxelShapeDef(levelDef.getFloorReplacementShapeDefID())));
	chunk.floorReplacementTextureDefID = chunk.addTextureDef(
		VoxelTextureDefinition(levelInfoDef.getVoxelTextureDef(levelDef.getFloorReplacementTextureDefID())));
	chunk.floorReplacementShadingDefID = chunk.addShadingDef(
		VoxelShadingDefinition(levelInfoDef.getVoxelShadingDef(levelDef.getFloorReplacementShadingDefID())));
	chunk.floorReplacementTraitsDefID = chunk.addTraitsDef(
		VoxelTraitsDefinition(levelInfoDef.getVoxelTraitsDef(levelDef.getFloorReplacementTraitsDefID())));
	chunk.floorReplacementChasmDefID = this->findOrAddChasmDef(levelInfoDef.getChasmDef(levelDef.getFloorReplacementChasmDefID()));

	const Int2 levelOffset(chunkPosition.x * Chunk::WIDTH, chunkPosition.y * Chunk::DEPTH);
	switch (mapSubDef.type)
	{
	case MapType::Wilderness:
		DebugAssert(levelWidth == Chunk::WIDTH);
		DebugAssert(levelDepth == Chunk::DEPTH);
		VoxelChunkManager::populateChunkVoxels(chunk, levelDef, Int2::Zero);
		this->populateChunkDecorators(chunk, levelDef, levelInfoDef, Int2::Zero);
		VoxelChunkManager::populateWildBuildingNames(chunk, levelInfoDef, mapSubDef);
		this->populateChunkChasmInsts(chunk);
		VoxelChunkManager::populateChunkDoorVisibilityInsts(chunk);
		break;
	case MapType::City:
	{
		for (int z = 0; z < Chunk::DEPTH; z++)
		{
			for (int x = 0; x < Chunk::WIDTH; x++)
			{
				const int levelX = wrapIndex(levelOffset.x + x, levelWidth);
				const int levelZ = wrapIndex(levelOffset.y + z, levelDepth);
				setVoxelIDs(chunk, x, 0, z,
					levelDef.getVoxelShapeID(levelX, 0, levelZ) + LEVEL_TO_CHUNK_ID_OFFSET,
					levelDef.getVoxelTextureID(levelX, 0, levelZ) + LEVEL_TO_CHUNK_ID_OFFSET,
					levelDef.getVoxelShadingID(levelX, 0, levelZ) + LEVEL_TO_CHUNK_ID_OFFSET,
					levelDef.getVoxelTraitsID(levelX, 0, levelZ) + LEVEL_TO_CHUNK_ID_OFFSET);
			}
		}

		if (isChunkInsideLevel(chunkPosition, levelWidth, levelDepth))
		{
			VoxelChunkManager::populateChunkVoxels(chunk, levelDef, levelOffset);
			this->populateChunkDecorators(chunk, levelDef, levelInfoDef, levelOffset);
			VoxelChunkManager::populateChunkDoorVisibilityInsts(chunk);
		}

		// Ground chasms outside the city's own placements still need a chasm definition.
		for (int z = 0; z < Chunk::DEPTH; z++)
		{
			for (int x = 0; x < Chunk::WIDTH; x++)
			{
				VoxelChunk::VoxelChasmDefID chasmDefID;
				if ((getTraitsType(chunk, x, 0, z) == DovraVoxelType::Chasm) && !chunk.tryGetChasmDefID(x, 0, z, &chasmDefID))
				{
					chunk.addChasmDefPosition(chunk.floorReplacementChasmDefID, Int3(x, 0, z));
				}
			}
		}

		this->populateChunkChasmInsts(chunk);
		break;
	}
	case MapType::Interior:
	{
		int ceilingID = 0;
		for (int i = 0; i < levelInfoDef.getVoxelTraitsDefCount(); i++)
		{
			if (levelInfoDef.getVoxelTraitsDef(i).type == DovraVoxelType::Ceiling)
			{
				ceilingID = i + LEVEL_TO_CHUNK_ID_OFFSET;
				break;
			}
		}

		// A plain floor and ceiling everywhere, so the level doesn't end in a void.
		for (int z = 0; z < Chunk::DEPTH; z++)
		{
			for (int x = 0; x < Chunk::WIDTH; x++)
			{
				setVoxelIDs(chunk, x, 0, z, INTERIOR_FLOOR_ID, INTERIOR_FLOOR_ID, INTERIOR_FLOOR_ID, INTERIOR_FLOOR_ID);
				if (levelHeight >= 3)
				{
					setVoxelIDs(chunk, x, 2, z, ceilingID, ceilingID, ceilingID, ceilingID);
				}
			}
		}

		if (isChunkInsideLevel(chunkPosition, levelWidth, levelDepth))
		{
			VoxelChunkManager::populateChunkVoxels(chunk, levelDef, levelOffset);
			this->populateChunkDecorators(chunk, levelDef, levelInfoDef, levelOffset);
			this->populateChunkChasmInsts(chunk);
			VoxelChunkManager::populateChunkDoorVisibilityInsts(chunk);
		}

		break;
	}
	default:
		DebugCrash("Not implemented: " + std::to_string(static_cast<int>(mapSubDef.type)));
	}
}

void VoxelChunkManager::populateChunkVoxels(VoxelChunk &chunk, const LevelDefinition &levelDef, const Int2 &levelOffset)
{
	const LevelWindow window(levelDef, levelOffset);
	for (int levelZ = levelOffset.y; levelZ < window.endZ; levelZ++)
	{
		for (int y = 0; y < window.height; y++)
		{
			for (int levelX = levelOffset.x; levelX < window.endX; levelX++)
			{
				setVoxelIDs(chunk, levelX - levelOffset.x, y, levelZ - levelOffset.y,
					levelDef.getVoxelShapeID(levelX, y, levelZ) + LEVEL_TO_CHUNK_ID_OFFSET,
					levelDef.getVoxelTextureID(levelX, y, levelZ) + LEVEL_TO_CHUNK_ID_OFFSET,
					levelDef.getVoxelShadingID(levelX, y, levelZ) + LEVEL_TO_CHUNK_ID_OFFSET,
					levelDef.getVoxelTraitsID(levelX, y, levelZ) + LEVEL_TO_CHUNK_ID_OFFSET);
			}
		}
	}
}

void VoxelChunkManager::populateChunkDecorators(VoxelChunk &chunk, const LevelDefinition &levelDef,
	const LevelInfoDefinition &levelInfoDef, const Int2 &levelOffset)
{
	const LevelWindow window(levelDef, levelOffset);

	populatePlacements(levelDef.getTransitionPlacements(), levelInfoDef.getTransitionDefCount(), window,
		[&](int id) { return chunk.addTransitionDef(TransitionDefinition(levelInfoDef.getTransitionDef(id))); },
		[&](int chunkID, const Int3 &voxel) { chunk.addTransitionDefPosition(chunkID, voxel); });

	populatePlacements(levelDef.getTriggerPlacements(), levelInfoDef.getTriggerDefCount(), window,
		[&](int id) { return chunk.addTriggerDef(VoxelTriggerDefinition(levelInfoDef.getTriggerDef(id))); },
		[&](int chunkID, const Int3 &voxel) { chunk.addTriggerDefPosition(chunkID, voxel); });

	populatePlacements(levelDef.getLockPlacements(), levelInfoDef.getLockDefCount(), window,
		[&](int id) { return chunk.addLockDef(LockDefinition(levelInfoDef.getLockDef(id))); },
		[&](int chunkID, const Int3 &voxel) { chunk.addLockDefPosition(chunkID, voxel); });

	populatePlacements(levelDef.getBuildingNamePlacements(), levelInfoDef.getBuildingNameCount(), window,
		[&](int id) { return chunk.addBuildingName(std::string(levelInfoDef.getBuildingName(id))); },
		[&](int chunkID, const Int3 &voxel) { chunk.addBuildingNamePosition(chunkID, voxel); });

	populatePlacements(levelDef.getDoorPlacements(), levelInfoDef.getDoorDefCount(), window,
		[&](int id) { return chunk.addDoorDef(VoxelDoorDefinition(levelInfoDef.getDoorDef(id))); },
		[&](int chunkID, const Int3 &voxel) { chunk.addDoorDefPosition(chunkID, voxel); });

	// Chasm definitions are shared by the whole scene, so each is registered even when none of its voxels
	// is in this chunk.
	for (const LevelChasmPlacementDefinition &placement : levelDef.getChasmPlacements())
	{
		DebugAssertIndex(placement.id, levelInfoDef.getChasmDefCount());
		const int chasmDefID = this->findOrAddChasmDef(levelInfoDef.getChasmDef(placement.id));
		for (const Int3 &voxel : placement.voxels)
		{
			if (window.contains(voxel))
			{
				chunk.addChasmDefPosition(chasmDefID, window.toChunkVoxel(voxel));
			}
		}
	}
}

void VoxelChunkManager::populateWildBuildingNames(VoxelChunk &chunk, const LevelInfoDefinition &levelInfoDef,
	const MapSubDefinition &mapSubDef)
{
	const MapGenerationWildChunkBuildingNameInfo *buildingNameInfo = mapSubDef.wild.findBuildingNameInfo(chunk.getPosition());
	if (buildingNameInfo == nullptr)
	{
		return;
	}

	std::unordered_map<int, VoxelChunk::VoxelBuildingNameID> chunkNameIDs; // Level building-name ID -> chunk's.
	std::vector<Int3> transitionVoxels;
	for (int z = 0; z < Chunk::DEPTH; z++)
	{
		for (int y = 0; y < chunk.getHeight(); y++)
		{
			for (int x = 0; x < Chunk::WIDTH; x++)
			{
				VoxelChunk::VoxelTransitionDefID transitionDefID;
				if (!chunk.tryGetTransitionDefID(x, y, z, &transitionDefID))
				{
					continue;
				}

				transitionVoxels.emplace_back(x, y, z);
				const TransitionDefinition &transitionDef = chunk.getTransitionDef(transitionDefID);
				if (transitionDef.type != TransitionType::EnterInterior)
				{
					continue;
				}

				const std::optional<int> buildingNameID =
					buildingNameInfo->tryGetBuildingNameID(static_cast<DovraInteriorType>(transitionDef.prefab.interiorType));
				if (!buildingNameID.has_value())
				{
					continue;
				}

				auto iter = chunkNameIDs.find(*buildingNameID);
				if (iter == chunkNameIDs.end())
				{
					const VoxelChunk::VoxelBuildingNameID chunkNameID =
						chunk.addBuildingName(std::string(levelInfoDef.getBuildingName(*buildingNameID)));
					iter = chunkNameIDs.emplace(*buildingNameID, chunkNameID).first;
				}

				chunk.addBuildingNamePosition(iter->second, Int3(x, y, z));
			}
		}
	}

	// The entrance shows the name of the building it leads into.
	for (const Int3 &voxel : transitionVoxels)
	{
		VoxelChunk::VoxelTransitionDefID transitionDefID;
		chunk.tryGetTransitionDefID(voxel.x, voxel.y, voxel.z, &transitionDefID);
		TransitionDefinition &transitionDef = chunk.getTransitionDef(transitionDefID);
		VoxelChunk::VoxelBuildingNameID buildingNameID;
		if ((transitionDef.type == TransitionType::EnterInterior) &&
			(transitionDef.interiorGenType == TransitionDefinition::InteriorGenType::Prefab) &&
			chunk.tryGetBuildingNameID(voxel.x, voxel.y, voxel.z, &buildingNameID))
		{
			transitionDef.displayName = chunk.getBuildingName(buildingNameID);
		}
	}
}

void VoxelChunkManager::populateChunkChasmInsts(VoxelChunk &chunk)
{
	const Int2 &chunkPosition = chunk.getPosition();
	for (int z = 0; z < Chunk::DEPTH; z++)
	{
		for (int y = 0; y < chunk.getHeight(); y++)
		{
			for (int x = 0; x < Chunk::WIDTH; x++)
			{
				if (!chunk.getShapeDef(chunk.getShapeDefID(x, y, z)).isChasm)
				{
					continue;
				}

				if (chunk.tryGetChasmWallInstIndex(x, y, z) >= 0)
				{
					DebugLogErrorFormat("Expected no existing chasm wall instance at (%d, %d, %d) in chunk (%d, %d).",
						x, y, z, chunkPosition.x, chunkPosition.y);
					continue;
				}

				bool flags[4];
				this->getChasmWallFlags(chunk, x, y, z, flags);
				if (flags[0] || flags[1] || flags[2] || flags[3])
				{
					VoxelChasmWallInstance inst;
					inst.init(x, y, z, flags[0], flags[1], flags[2], flags[3]);
					chunk.addChasmWallInst(std::move(inst));
				}
			}
		}
	}
}

void VoxelChunkManager::populateChunkDoorVisibilityInsts(VoxelChunk &chunk)
{
	DebugAssert(chunk.getDoorVisInsts().getCount() == 0);
	for (int z = 0; z < Chunk::DEPTH; z++)
	{
		for (int y = 0; y < chunk.getHeight(); y++)
		{
			for (int x = 0; x < Chunk::WIDTH; x++)
			{
				VoxelChunk::VoxelDoorDefID doorDefID;
				if (chunk.tryGetDoorDefID(x, y, z, &doorDefID))
				{
					DebugAssertIndex(doorDefID, chunk.getDoorDefCount());
					VoxelDoorVisibilityInstance inst;
					inst.init(x, y, z);
					chunk.addDoorVisInst(std::move(inst));
				}
			}
		}
	}
}

void VoxelChunkManager::updateChasmWallInst(VoxelChunk &chunk, int x, int y, int z)
{
	if (getTraitsType(chunk, x, y, z) != DovraVoxelType::Chasm)
	{
		return;
	}

	bool flags[4];
	this->getChasmWallFlags(chunk, x, y, z, flags);
	const bool anyWall = flags[0] || flags[1] || flags[2] || flags[3];

	const int instIndex = chunk.tryGetChasmWallInstIndex(x, y, z);
	if (instIndex < 0)
	{
		if (anyWall)
		{
			VoxelChasmWallInstance inst;
			inst.init(x, y, z, flags[0], flags[1], flags[2], flags[3]);
			chunk.addChasmWallInst(std::move(inst));
			chunk.setFaceActivationDirty(x, y, z);
		}

		return;
	}

	if (!anyWall)
	{
		chunk.removeChasmWallInst(Int3(x, y, z));
		chunk.setFaceActivationDirty(x, y, z);
		return;
	}

	VoxelChasmWallInstance &inst = chunk.getChasmWallInst(instIndex);
	if ((inst.north != flags[0]) || (inst.east != flags[1]) || (inst.south != flags[2]) || (inst.west != flags[3]))
	{
		inst.init(x, y, z, flags[0], flags[1], flags[2], flags[3]);
		chunk.setFaceActivationDirty(x, y, z);
	}
}

void VoxelChunkManager::updateDoorAnimInsts(VoxelChunk &chunk, double dt, const CoordDouble3 &playerEyeCoord,
	double ceilingScale, const PlaySoundFunc &playSound)
{
	using StateType = VoxelDoorAnimationInstance::StateType;
	const Double3 eyePoint = getWorldPoint(playerEyeCoord);
	const Int2 &chunkPosition = chunk.getPosition();

	for (int i = chunk.getDoorAnimInsts().getCount() - 1; i >= 0; i--)
	{
		VoxelDoorAnimationInstance &inst = chunk.getDoorAnimInst(i);
		const double delta = inst.speed * dt;
		if (inst.stateType == StateType::Opening)
		{
			inst.percentOpen = std::max(inst.percentOpen, std::min(inst.percentOpen + delta, 1.0));
			if (inst.percentOpen == 1.0)
			{
				inst.stateType = StateType::Open;
			}
		}
		else if (inst.stateType == StateType::Closing)
		{
			const double newPercentOpen = inst.percentOpen - delta;
			if (newPercentOpen < 0.0)
			{
				inst.percentOpen = 0.0;
				inst.stateType = StateType::Closed;
			}
			else
			{
				inst.percentOpen = std::min(inst.percentOpen, newPercentOpen);
				if (inst.percentOpen == 0.0)
				{
					inst.stateType = StateType::Closed;
				}
			}
		}

		const Double3 voxelCenter = getVoxelCenter(chunkPosition, inst.x, inst.y, inst.z, ceilingScale);
		if (inst.stateType == StateType::Closed)
		{
			const VoxelDoorDefinition &doorDef = getDoorDefAt(chunk, inst.x, inst.y, inst.z);
			if (doorDef.closeSoundType == VoxelDoorCloseSoundType::OnClosed)
			{
				playDoorCloseSound(doorDef, voxelCenter, playSound);
			}

			chunk.addPendingDoorAnimInstRemoval(Int3(inst.x, inst.y, inst.z));
		}
		else if ((inst.stateType == StateType::Opening) || (inst.stateType == StateType::Open))
		{
			const Double3 eyeToDoor = voxelCenter - eyePoint;
			const double closeDistance = VoxelChunkManager::DOOR_CLOSE_DISTANCE;
			if (eyeToDoor.lengthSquared() >= (closeDistance * closeDistance))
			{
				inst.stateType = StateType::Closing;
				const VoxelDoorDefinition &doorDef = getDoorDefAt(chunk, inst.x, inst.y, inst.z);
				if (doorDef.closeSoundType == VoxelDoorCloseSoundType::OnClosing)
				{
					playDoorCloseSound(doorDef, voxelCenter, playSound);
				}
			}
		}

		chunk.setDoorAnimInstDirty(inst.x, inst.y, inst.z);
	}
}

void VoxelChunkManager::updateFadeAnimInsts(VoxelChunk &chunk, double dt)
{
	for (int i = chunk.getFadeAnimInsts().getCount() - 1; i >= 0; i--)
	{
		VoxelFadeAnimationInstance &inst = chunk.getFadeAnimInst(i);
		if (inst.percentFaded < 1.0)
		{
			inst.percentFaded = std::max(inst.percentFaded, std::min(inst.percentFaded + (inst.speed * dt), 1.0));
		}

		const int x = inst.x;
		const int y = inst.y;
		const int z = inst.z;
		if (inst.percentFaded < 1.0)
		{
			chunk.setFadeAnimInstDirty(x, y, z);
			continue;
		}

		const Int3 voxel(x, y, z);
		if (getTraitsType(chunk, x, y, z) == DovraVoxelType::Floor)
		{
			setVoxelIDs(chunk, x, y, z, chunk.floorReplacementShapeDefID, chunk.floorReplacementTextureDefID,
				chunk.floorReplacementShadingDefID, chunk.floorReplacementTraitsDefID);

			VoxelChunk::VoxelChasmDefID chasmDefID;
			if (!chunk.tryGetChasmDefID(x, y, z, &chasmDefID))
			{
				chunk.addChasmDefPosition(chunk.floorReplacementChasmDefID, voxel);
			}

			chunk.setFaceActivationDirty(x, y, z);
		}
		else
		{
			setVoxelIDs(chunk, x, y, z, 0, 0, 0, 0);
			chunk.removeVoxelMappings(voxel);

			// A door faded mid-swing loses its definition with its mappings, so its animation goes too
			// (once, even if it also closed this frame).
			if (chunk.tryGetDoorAnimInstIndex(x, y, z) >= 0)
			{
				const Span<const Int3> pendingDoorRemovals = chunk.getPendingDoorAnimInstRemovals();
				if (std::find(pendingDoorRemovals.begin(), pendingDoorRemovals.end(), voxel) == pendingDoorRemovals.end())
				{
					chunk.addPendingDoorAnimInstRemoval(voxel);
				}
			}

			// A chasm that fades away must not keep its walls.
			if (chunk.tryGetChasmWallInstIndex(x, y, z) >= 0)
			{
				chunk.removeChasmWallInst(voxel);
				chunk.setFaceActivationDirty(x, y, z);
			}
		}

		constexpr int neighborOffsets[6][3] = { { 1, 0, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 }, { 0, 0, 1 }, { 0, 0, -1 } };
		for (const auto &offset : neighborOffsets)
		{
			const int neighborX = x + offset[0];
			const int neighborY = y + offset[1];
			const int neighborZ = z + offset[2];
			if (chunk.isValidVoxel(neighborX, neighborY, neighborZ))
			{
				chunk.setFaceActivationDirty(neighborX, neighborY, neighborZ);
			}
		}

		chunk.addPendingFadeAnimInstRemoval(voxel);
	}
}

void VoxelChunkManager::propagateFaceActivationToChasmWalls()
{
	constexpr int neighborOffsets[4][2] = { { -1, 0 }, { 0, -1 }, { 1, 0 }, { 0, 1 } };
	for (int chunkIndex = 0; chunkIndex < this->getChunkCount(); chunkIndex++)
	{
		// A copy: marks made in this chunk while walking its own list aren't passed on again.
		const VoxelChunk &chunk = this->getChunkAtIndex(chunkIndex);
		const Span<const Int3> dirtySpan = chunk.getDirtyFaceActivationPositions();
		const std::vector<Int3> dirtyPositions(dirtySpan.begin(), dirtySpan.end());
		for (const Int3 &position : dirtyPositions)
		{
			for (const auto &offset : neighborOffsets)
			{
				const CoordInt3 neighborCoord = VoxelUtils::normalizeCoord(CoordInt3(chunk.getPosition(),
					Int3(position.x + offset[0], position.y, position.z + offset[1])));
				const int neighborChunkIndex = (neighborCoord.chunk == chunk.getPosition()) ? chunkIndex :
					this->tryGetChunkIndex(neighborCoord.chunk);
				if (neighborChunkIndex < 0)
				{
					continue;
				}

				VoxelChunk &neighborChunk = this->getChunkAtIndex(neighborChunkIndex);
				const Int3 &neighborVoxel = neighborCoord.voxel;
				if (neighborChunk.tryGetChasmWallInstIndex(neighborVoxel.x, neighborVoxel.y, neighborVoxel.z) >= 0)
				{
					neighborChunk.setFaceActivationDirty(neighborVoxel.x, neighborVoxel.y, neighborVoxel.z);
				}
			}
		}
	}
}

void VoxelChunkManager::updateChasmWalls(VoxelChunk &chunk)
{
	// Walls follow the voxels whose faces may have changed...
	for (int i = 0; i < chunk.getDirtyFaceActivationPositions().getCount(); i++)
	{
		const Int3 position = chunk.getDirtyFaceActivationPositions()[i];
		this->updateChasmWallInst(chunk, position.x, position.y, position.z);
	}

	// ...and, on the border, the neighbouring chunks that came or went.
	const int height = chunk.getHeight();
	for (int z = 0; z < Chunk::DEPTH; z++)
	{
		for (int y = 0; y < height; y++)
		{
			this->updateChasmWallInst(chunk, 0, y, z);
			this->updateChasmWallInst(chunk, Chunk::WIDTH - 1, y, z);
		}
	}

	for (int x = 1; x < (Chunk::WIDTH - 1); x++)
	{
		for (int y = 0; y < height; y++)
		{
			this->updateChasmWallInst(chunk, x, y, 0);
			this->updateChasmWallInst(chunk, x, y, Chunk::DEPTH - 1);
		}
	}
}

void VoxelChunkManager::updateDoorVisibilityInsts(VoxelChunk &chunk, const CoordDouble3 &playerEyeCoord)
{
	const Int2 &chunkPosition = chunk.getPosition();
	const int eyeVoxelX = static_cast<int>(std::floor(playerEyeCoord.point.x));
	const int eyeVoxelZ = static_cast<int>(std::floor(playerEyeCoord.point.z));

	for (int i = 0; i < chunk.getDoorVisInsts().getCount(); i++)
	{
		VoxelDoorVisibilityInstance &inst = chunk.getDoorVisInst(i);
		int neighborChunkIndices[4];
		int neighborShapeDefIDs[4];
		this->getAdjacentVoxelIDsInternal<int>(CoordInt3(chunkPosition, Int3(inst.x, inst.y, inst.z)), getShapeDefIDOrAir, 0,
			neighborChunkIndices, neighborShapeDefIDs);

		// A door face can be seen only where nothing solid stands against it.
		bool isSideOpen[4];
		for (int j = 0; j < 4; j++)
		{
			if (neighborChunkIndices[j] < 0)
			{
				isSideOpen[j] = true;
				continue;
			}

			const VoxelShapeDefinition &neighborShapeDef =
				this->getChunkAtIndex(neighborChunkIndices[j]).getShapeDef(neighborShapeDefIDs[j]);
			isSideOpen[j] = neighborShapeDef.allowsAdjacentDoorFaces || (neighborShapeDef.mesh.getVertexCount() == 0);
		}

		inst.clearVisibleFaces();

		const bool isEyeAtOrBelowX = (playerEyeCoord.chunk.x < chunkPosition.x) ||
			((playerEyeCoord.chunk.x == chunkPosition.x) && (eyeVoxelX <= inst.x));
		if (isEyeAtOrBelowX)
		{
			if (isSideOpen[0])
			{
				inst.addVisibleFace(VoxelFacing2D::NegativeX);
			}
		}
		else if (isSideOpen[2])
		{
			inst.addVisibleFace(VoxelFacing2D::PositiveX);
		}

		const bool isEyeAtOrBelowZ = (playerEyeCoord.chunk.y < chunkPosition.y) ||
			((playerEyeCoord.chunk.y == chunkPosition.y) && (eyeVoxelZ <= inst.z));
		if (isEyeAtOrBelowZ)
		{
			if (isSideOpen[1])
			{
				inst.addVisibleFace(VoxelFacing2D::NegativeZ);
			}
		}
		else if (isSideOpen[3])
		{
			inst.addVisibleFace(VoxelFacing2D::PositiveZ);
		}

		chunk.setDoorVisInstDirty(inst.x, inst.y, inst.z);
	}
}

void VoxelChunkManager::update(double dt, Span<const Int2> newChunkPositions, Span<const Int2> freedChunkPositions,
	const CoordDouble3 &playerEyeCoord, double ceilingScale, int activeLevelIndex, const MapDefinition &mapDef,
	const PlaySoundFunc &playSound)
{
	for (const Int2 &chunkPosition : freedChunkPositions)
	{
		this->recycleChunk(this->getChunkIndex(chunkPosition));
	}

	const MapSubDefinition &mapSubDef = mapDef.getSubDefinition();
	for (const Int2 &chunkPosition : newChunkPositions)
	{
		const int chunkIndex = this->spawnChunk();
		const int levelIndex = (mapSubDef.type == MapType::Wilderness) ? mapSubDef.wild.getLevelDefIndex(chunkPosition) :
			activeLevelIndex;
		this->populateChunk(chunkIndex, chunkPosition, mapDef.getLevel(levelIndex), mapDef.getLevelInfoForLevel(levelIndex),
			mapSubDef);
	}

	this->clearChunkPool();

	for (int i = 0; i < this->getChunkCount(); i++)
	{
		VoxelChunk &chunk = this->getChunkAtIndex(i);
		this->updateDoorAnimInsts(chunk, dt, playerEyeCoord, ceilingScale, playSound);
		this->updateFadeAnimInsts(chunk, dt);
	}

	this->propagateFaceActivationToChasmWalls();

	for (int i = 0; i < this->getChunkCount(); i++)
	{
		this->updateChasmWalls(this->getChunkAtIndex(i));
	}

	for (int i = 0; i < this->getChunkCount(); i++)
	{
		this->updateDoorVisibilityInsts(this->getChunkAtIndex(i), playerEyeCoord);
	}
}

void VoxelChunkManager::cleanUp()
{
	for (int i = 0; i < this->getChunkCount(); i++)
	{
		this->getChunkAtIndex(i).cleanUp();
	}
}

void VoxelChunkManager::recycleAllChunks()
{
	SpecializedChunkManager<VoxelChunk>::recycleAllChunks();
	this->chasmDefs.clear();
}
