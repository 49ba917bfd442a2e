#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "MapLogic.h"

#include "Chunk.h"

#include "Entities/EntityChunkManager.h"
#include "Time/Clock.h"
#include "Time/ClockLibrary.h"
#include "Time/DovraClockUtils.h"
#include "Voxels/VoxelChunk.h"
#include "Voxels/VoxelDoorAnimationInstance.h"
#include "Voxels/VoxelTriggerInstance.h"
#include "Voxels/VoxelUtils.h"

#include "debug/Debug.h"

void MapLogic::setStreetlightsActive(EntityChunkManager &entityChunkManager, const Clock &oldClock, const Clock &newClock,
                                     const ClockLibrary &clockLibrary)
{
	const double oldSeconds = oldClock.getTotalSeconds();
	const double newSeconds = newClock.getTotalSeconds();
	const auto isCrossed = [oldSeconds, newSeconds](double seconds) { return (oldSeconds < seconds) && (seconds <= newSeconds); };

	if (isCrossed(clockLibrary.getClock(DovraClockUtils::LamppostActivate).getTotalSeconds()))
	{
		switchStreetlights(entityChunkManager, STREETLIGHT_ON_STATE_NAME);
	}
	else if (isCrossed(clockLibrary.getClock(DovraClockUtils::LamppostDeactivate).getTotalSeconds()))
	{
		switchStreetlights(entityChunkManager, STREETLIGHT_OFF_STATE_NAME);
	}
}

void MapLogic::switchStreetlights(EntityChunkManager &entityChunkManager, const char *stateName)
{
	for (int chunkIndex = 0; chunkIndex < entityChunkManager.getChunkCount(); chunkIndex++)
	{
		for (const EntityInstanceID id : entityChunkManager.getChunkAtIndex(chunkIndex).entityIDs)
		{
			const EntityInstance &entityInst = entityChunkManager.getEntity(id);
			const EntityDefinition &entityDef = entityChunkManager.getEntityDef(entityInst.defID);
			if ((entityDef.type != EntityDefinitionType::Decoration) || !entityDef.decoration.isStreetlight)
			{
				continue;
			}

			const std::optional<int> stateIndex = entityDef.animDef.findStateIndex(stateName);
			if (!stateIndex.has_value())
			{
				DebugLogErrorFormat("Couldn't find \"%s\" animation state for streetlight entity \"%d\".", stateName, id);
				continue;
			}

			entityChunkManager.getAnimationInstance(entityInst.animInstID).setStateIndex(*stateIndex);
		}
	}
}

bool MapLogic::openDoor(VoxelChunk &chunk, const Int3 &voxel, double ceilingScale, bool isKeyApplied, int keyID,
                        bool isLockpickingSuccessful, bool isBashed, DoorOpening *outOpening)
{
	VoxelChunk::VoxelDoorDefID doorDefID;
	if (!chunk.tryGetDoorDefID(voxel.x, voxel.y, voxel.z, &doorDefID))
	{
		DebugLogErrorFormat("Expected door def ID to exist at (%s).", voxel.toString().c_str());
		return false;
	}

	DoorOpening opening;
	opening.openSoundFilename = chunk.getDoorDef(doorDefID).openSoundFilename;
	opening.soundPosition = makeVoxelCenter(chunk.getPosition(), voxel, ceilingScale);
	opening.isUnlockedWithKey = false;
	opening.isLockpicked = false;

	VoxelDoorAnimationInstance animInst;
	animInst.initOpening(voxel.x, voxel.y, voxel.z, DOOR_OPENING_SPEED);
	chunk.addDoorAnimInst(std::move(animInst));

	// Empty key slots hold -1 too, so a key ID below 0 is never held.
	const bool isKeyHeld = isKeyApplied && (keyID >= 0);
	VoxelChunk::VoxelLockDefID lockDefID;
	const bool hasLock = chunk.tryGetLockDefID(voxel.x, voxel.y, voxel.z, &lockDefID);
	if (!chunk.hasTriggerInst(voxel.x, voxel.y, voxel.z) && ((hasLock && isKeyHeld) || isLockpickingSuccessful || isBashed))
	{
		chunk.addTriggerInst(VoxelTriggerInstance(voxel.x, voxel.y, voxel.z));
		opening.isUnlockedWithKey = hasLock && isKeyHeld;
		opening.isLockpicked = !opening.isUnlockedWithKey && isLockpickingSuccessful;
	}

	*outOpening = std::move(opening);
	return true;
}

Double3 MapLogic::makeVoxelCenter(const Int2 &chunk, const Int3 &voxel, double ceilingScale)
{
	return Double3((static_cast<double>(chunk.x) * Chunk::WIDTH) + voxel.x + 0.5, (voxel.y + 0.5) * ceilingScale,
	               (static_cast<double>(chunk.y) * Chunk::DEPTH) + voxel.z + 0.5);
}

namespace
{
	// One voxel out of a side face in X and Z; none for the Y faces or an unknown one.
	std::optional<Int2> tryGetMapLogicFaceStep(VoxelFacing3D facing)
	{
		switch (facing)
		{
		case VoxelFacing3D::PositiveX:
			return Int2(1, 0);
		case VoxelFacing3D::NegativeX:
			return Int2(-1, 0);
		case VoxelFacing3D::PositiveZ:
			return Int2(0, 1);
		case VoxelFacing3D::NegativeZ:
			return Int2(0, -1);
		default:
			return std::nullopt;
		}
	}
} // namespace

std::optional<CoordInt3> MapLogic::makeEnterInteriorReturnCoord(const CoordInt3 &hitCoord, VoxelFacing3D facing,
                                                                const Double2 &playerPosition, const VoxelOpenFunc &isOpen)
{
	auto stepOut = [&hitCoord](const Int2 &step)
	{
		return VoxelUtils::normalizeCoord(
		    CoordInt3(hitCoord.chunk, Int3(hitCoord.voxel.x + step.x, hitCoord.voxel.y, hitCoord.voxel.z + step.y)));
	};

	const std::optional<Int2> step = tryGetMapLogicFaceStep(facing);
	if (step.has_value())
	{
		return stepOut(*step);
	}

	if ((facing != VoxelFacing3D::PositiveY) && (facing != VoxelFacing3D::NegativeY))
	{
		DebugLogError("Invalid EnterInterior returnCoord facing " + std::to_string(static_cast<int>(facing)) + ".");
		return std::nullopt;
	}

	// The steps in order of how far each goes towards the player; a tie keeps the order written.
	const Int3 worldVoxel = VoxelUtils::coordToWorldVoxel(hitCoord);
	const Double2 towardsPlayer(playerPosition.x - (worldVoxel.x + 0.5), playerPosition.y - (worldVoxel.z + 0.5));
	std::array<Int2, 4> steps = { Int2(1, 0), Int2(-1, 0), Int2(0, 1), Int2(0, -1) };
	auto getReach = [&towardsPlayer](const Int2 &candidate) { return (candidate.x * towardsPlayer.x) + (candidate.y * towardsPlayer.y); };
	std::stable_sort(steps.begin(), steps.end(), [&](const Int2 &a, const Int2 &b) { return getReach(a) > getReach(b); });
	for (const Int2 &candidate : steps)
	{
		const CoordInt3 returnCoord = stepOut(candidate);
		if (isOpen(returnCoord))
		{
			return returnCoord;
		}
	}

	DebugLogError("No open voxel with a floor beside the entrance at (" + hitCoord.voxel.toString() + ") in chunk (" +
	              hitCoord.chunk.toString() + ") to return to.");
	return std::nullopt;
}

CoordInt2 MapLogic::makeCityGateWildStartCoord(const CoordInt3 &gateCoord, VoxelFacing3D facing)
{
	const std::optional<Int2> outward = tryGetMapLogicFaceStep(facing);
	Int2 step(-1, 0);
	if (outward.has_value())
	{
		step = Int2(-outward->x, -outward->y);
	}
	else
	{
		DebugLogError("Invalid CityGate transitionDir facing " + std::to_string(static_cast<int>(facing)) + ".");
	}

	// A gate on a chunk's edge puts the start in the neighbouring chunk rather than outside its own.
	const CoordInt3 wildGate(Int2(gateCoord.chunk.x + CITY_WILD_CHUNK_OFFSET, gateCoord.chunk.y + CITY_WILD_CHUNK_OFFSET),
	                         Int3(gateCoord.voxel.x + step.x, 0, gateCoord.voxel.z + step.y));
	const CoordInt3 start = VoxelUtils::normalizeCoord(wildGate);
	return CoordInt2(start.chunk, Int2(start.voxel.x, start.voxel.z));
}

Int2 MapLogic::getLevelTransitionReturnDirection(const CoordInt3 &playerCoord, const CoordInt3 &transitionCoord)
{
	const int dx = ((transitionCoord.chunk.x - playerCoord.chunk.x) * Chunk::WIDTH) + (transitionCoord.voxel.x - playerCoord.voxel.x);
	const int dz = ((transitionCoord.chunk.y - playerCoord.chunk.y) * Chunk::DEPTH) + (transitionCoord.voxel.z - playerCoord.voxel.z);
	if (dx != 0)
	{
		return Int2((dx > 0) ? -1 : 1, 0);
	}

	if (dz != 0)
	{
		return Int2(0, (dz > 0) ? -1 : 1);
	}

	DebugLogError("Couldn't determine player direction for transition (" + transitionCoord.voxel.toString() + ") in chunk (" +
	              transitionCoord.chunk.toString() + ").");
	return Int2(-1, 0);
}
