#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "CombatReactions.h"
#include "Player.h"
#include "PlayerLogic.h"
#include "WeaponAnimationLibrary.h"
#include "WeaponAnimationUtils.h"

#include "Entities/DovraCombatUtils.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Items/ItemLibrary.h"
#include "Math/Vector2f.h"
#include "Voxels/VoxelChunk.h"
#include "World/CardinalDirection.h"
#include "debug/Debug.h"

namespace
{
	constexpr char SWING_SOUND[] = "SWISH.VOC";
	constexpr char ARROW_FIRE_SOUND[] = "ARROWFR.VOC";
	constexpr char DOOR_BASH_SOUND[] = "BASH.VOC";
	constexpr double ARROW_START_DISTANCE = 0.1;
	constexpr double MIN_SWING_DRAG = 0.06; // Of the window's smaller side.

	// The swing of each cardinal direction of a drag, north first.
	constexpr std::array<const char *, 8> SWING_STATE_NAMES = { WeaponAnimationUtils::STATE_FORWARD, WeaponAnimationUtils::STATE_RIGHT,
		                                                        WeaponAnimationUtils::STATE_RIGHT,   WeaponAnimationUtils::STATE_DOWN_RIGHT,
		                                                        WeaponAnimationUtils::STATE_DOWN,    WeaponAnimationUtils::STATE_DOWN_LEFT,
		                                                        WeaponAnimationUtils::STATE_LEFT,    WeaponAnimationUtils::STATE_LEFT };

	// The cardinal direction 0 to 7 of this frame's swing, or -1 for none.
	int getSwingDirection(const PlayerLogic::AttackInput &input, const Player &player)
	{
		if (input.isModernInterface)
		{
			const int direction = player.queuedMeleeSwingDirection;
			return ((direction >= 0) && (direction < static_cast<int>(SWING_STATE_NAMES.size()))) ? direction : -1;
		}

		const int minDimension = std::min(input.windowDims.x, input.windowDims.y);
		if (minDimension <= 0)
		{
			return -1;
		}

		const Double2 drag(static_cast<double>(input.cursorDrag.x) / minDimension, static_cast<double>(input.cursorDrag.y) / minDimension);
		if (drag.length() < MIN_SWING_DRAG)
		{
			return -1;
		}

		return static_cast<int>(CardinalDirection::getDirectionName(Double2(drag.y, -drag.x)));
	}

	void queueArrow(const Player &player, const Double3 &aim, CombatLogic::Context &context)
	{
		const int defID = CombatLogic::getVfxEntityDefID(VfxEntityAnimationType::BowProjectile, 0, context.entityDefLibrary);
		if (defID < 0)
		{
			return;
		}

		const EntityAnimationDefinition &animDef = context.entityDefLibrary.getDefinition(defID).animDef;
		EntityInitInfo initInfo;
		initInfo.defID = defID;
		initInfo.position = player.getEyePosition() + (aim * ARROW_START_DISTANCE);
		initInfo.initialAnimStateIndex = static_cast<int8_t>(animDef.findStateIndex(WeaponAnimationUtils::STATE_IDLE).value_or(0));
		initInfo.isSensorCollider = true;
		initInfo.direction = aim;
		context.gameState.queueEntityInstantiate(initInfo);
	}

	void gatherSwingHits(const Player &player, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager, double ceilingScale,
	                     CombatLogic::Context &context)
	{
		const Double3 center = player.getPhysicsPosition() + (player.forward * CombatLogic::MELEE_REACH);
		std::vector<EntityInstanceID> entityIDs;
		CombatLogic::gatherMeleeHits(center, ceilingScale, voxelChunkManager, context.entityChunkManager, context.gameState.getVoxelHits(),
		                             entityIDs);
		for (const EntityInstanceID id : entityIDs)
		{
			context.gameState.addCombatEntityResult({ id, CombatResultSourceType::Melee, -1 });
		}
	}
} // namespace

void PlayerLogic::tickWeaponAttack(const AttackInput &input, bool canAct, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager,
                                   double ceilingScale, CombatLogic::Context &context)
{
	Player &player = context.player;
	const int swingDirection = getSwingDirection(input, player);
	player.queuedMeleeSwingDirection = -1;

	const WeaponAnimationDefinition &weaponAnimDef =
	    WeaponAnimationLibrary::getInstance().getDefinition(player.getEquippedWeaponAnimationDefID());
	WeaponAnimationInstance &weaponAnimInst = player.weaponAnimInst;
	int idleStateIndex;
	if (!canAct || !weaponAnimDef.tryGetStateIndex(WeaponAnimationUtils::STATE_IDLE, &idleStateIndex) ||
	    (weaponAnimInst.currentStateIndex != idleStateIndex) || !input.isRightButtonHeld)
	{
		return;
	}

	const int weaponItemDefID = player.getEquippedWeaponItemDefID();
	const bool isRanged = (weaponItemDefID >= 0) && ItemLibrary::getInstance().getDefinition(weaponItemDefID).weapon.isRanged;
	int nextStateIndex = -1;
	const char *sound = nullptr;
	if (isRanged)
	{
		if (input.rangedAim.has_value() && weaponAnimDef.tryGetStateIndex(WeaponAnimationUtils::STATE_FIRING, &nextStateIndex))
		{
			queueArrow(player, *input.rangedAim, context);
			sound = ARROW_FIRE_SOUND;
		}
	}
	else if (swingDirection >= 0)
	{
		// A weapon without the swing's state doesn't swing.
		if (weaponAnimDef.tryGetStateIndex(SWING_STATE_NAMES[swingDirection], &nextStateIndex))
		{
			gatherSwingHits(player, voxelChunkManager, ceilingScale, context);
			sound = SWING_SOUND;
		}
	}

	if (sound != nullptr)
	{
		weaponAnimInst.setStateIndex(nextStateIndex);
		weaponAnimInst.setNextStateIndex(idleStateIndex);
		context.reactions.playSoundAt(sound, player.getEyePosition());
	}
}

void PlayerLogic::resolveVoxelHits(SpecializedChunkManager<VoxelChunk> &voxelChunkManager, double ceilingScale,
                                   CombatLogic::Context &context)
{
	Player &player = context.player;
	std::vector<GameState::VoxelHit> &voxelHits = context.gameState.getVoxelHits();
	for (const GameState::VoxelHit &hit : voxelHits)
	{
		// Only the swing (flag 0) bashes.
		const Int2 chunkPosition = EntityChunkManager::getChunkOfPosition(Double3(hit.x, 0.0, hit.z));
		const int chunkIndex = voxelChunkManager.tryGetChunkIndex(chunkPosition);
		if ((hit.flag != 0) || (chunkIndex < 0))
		{
			continue;
		}

		VoxelChunk &chunk = voxelChunkManager.getChunkAtIndex(chunkIndex);
		const Int3 voxel(hit.x - (chunkPosition.x * Chunk::WIDTH), hit.y, hit.z - (chunkPosition.y * Chunk::DEPTH));
		VoxelChunk::VoxelDoorDefID doorDefID;
		VoxelChunk::VoxelLockDefID lockDefID;
		if (!chunk.tryGetDoorDefID(voxel.x, voxel.y, voxel.z, &doorDefID) || !chunk.tryGetLockDefID(voxel.x, voxel.y, voxel.z, &lockDefID))
		{
			continue;
		}

		// A door already opening, or whose lock was opened before, has nothing to bash.
		const int lockLevel = chunk.getLockDef(lockDefID).lockLevel;
		if ((chunk.tryGetDoorAnimInstIndex(voxel.x, voxel.y, voxel.z) >= 0) || chunk.hasTriggerInst(voxel.x, voxel.y, voxel.z) ||
		    (lockLevel < 0))
		{
			continue;
		}

		const Double3 center(hit.x + 0.5, (hit.y + 0.5) * ceilingScale, hit.z + 0.5);
		context.reactions.playSoundAt(DOOR_BASH_SOUND, center);

		// Health may go below 0 here; the player's frame rules clamp it and start the death.
		if ((player.getEquippedWeaponInventorySlotIndex() < 0) && DovraCombatUtils::rollBareHandedBashHurts(context.random))
		{
			player.currentHealth -= 1.0;
		}

		const int strength = player.attributes.get(PrimaryAttributes::STRENGTH).maxValue;
		if (DovraCombatUtils::rollDoorBash(strength, lockLevel, context.random))
		{
			context.reactions.handleDoorOpen(chunk, voxel, ceilingScale, false, -1, false, true);
		}
	}

	voxelHits.clear();
}
