#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CombatReactions.h"
#include "DovraPlayerUtils.h"
#include "Player.h"
#include "PlayerLogic.h"

#include "Assets/DovraTemplateDat.h"
#include "Assets/ExeData.h"
#include "Collision/Physics.h"
#include "Collision/RayCastHit.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityUtils.h"
#include "Game/GameState.h"
#include "Interface/GameWorldUiModel.h"
#include "Math/DovraRandom.h"
#include "Math/Random.h"
#include "Stats/CharacterClassLibrary.h"
#include "Time/DovraClockUtils.h"
#include "Voxels/VoxelChunk.h"
#include "Voxels/VoxelUtils.h"
#include "World/DovraInteriorType.h"
#include "World/LevelInfoDefinition.h"
#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	constexpr char QUEST_ITEM_SOUND[] = "FANFARE2.VOC";
	constexpr char LOCK_PICKED_SOUND[] = "LOCK.VOC";
	constexpr char UNLOCKED_STATE_NAME[] = "Unlocked";
	constexpr int PICKPOCKET_TEXT_LINE_LENGTH = 60;
	constexpr char INTERACTION_POP_UP_FONT_NAME[] = "DOVRAFNT.DAT";
	constexpr int NIGHT_LOCK_LEVEL_COUNT = 10;
	constexpr uint32_t NIGHT_LOCK_MULTIPLIER = 10092589;
	constexpr int WILD_FOLD_OFFSET = 32; // Wilderness voxels fold onto the city-sized block around (32, 32).

	bool isStealing(const PlayerLogic::InteractionContext &context)
	{
		return context.interactionType == GameWorldInteractionType::Steal;
	}

	// Steal mode lasts for one attempt.
	void endStealMode(PlayerLogic::InteractionContext &context)
	{
		if (isStealing(context))
		{
			context.interactionType = GameWorldInteractionType::Normal;
			context.combat.reactions.setInteractionType(GameWorldInteractionType::Normal);
		}
	}

	void showInteractionText(const std::string &text, PlayerLogic::InteractionContext &context)
	{
		context.combat.reactions.showActionText(text, CombatLogic::getActionTextSeconds(text));
	}

	// The player's thieving values against a lock; a level below 1 counts as 1, as the rules divide by it.
	bool attemptLockpick(int lockLevel, const CharacterClassDefinition &classDef, PlayerLogic::InteractionContext &context)
	{
		const Player &player = context.combat.player;
		return DovraPlayerUtils::attemptThieving(std::max(lockLevel, 1), classDef.thievingDivisor, player.level, player.attributes,
		                                         context.combat.dovraRandom);
	}

	void showLockDifficulty(int lockLevel, const CharacterClassDefinition &classDef, PlayerLogic::InteractionContext &context)
	{
		const Player &player = context.combat.player;
		const ExeData &exeData = context.combat.exeData;
		const int index = DovraPlayerUtils::getLockDifficultyMessageIndex(std::max(lockLevel, 1), classDef.thievingDivisor, player.level,
		                                                                  player.attributes, exeData, context.combat.dovraRandom);
		showInteractionText(GameWorldUiModel::getLockDifficultyMessage(index, exeData), context);
	}

	// A text of the TEMPLATE.DAT entry chosen by the general generator, or none (after an error line) for an
	// entry the file lacks or that holds no text.
	std::optional<std::string> tryGetTemplateText(int entryKey, PlayerLogic::InteractionContext &context)
	{
		const std::vector<std::vector<DovraTemplateDatEntry>> &lists = context.templateDat.getEntryLists();
		if (!lists.empty())
		{
			const std::vector<DovraTemplateDatEntry> &list = lists.front();
			const auto iter =
			    std::find_if(list.begin(), list.end(), [entryKey](const DovraTemplateDatEntry &entry) { return entry.key == entryKey; });
			if ((iter != list.end()) && !iter->values.empty())
			{
				const int valueIndex = context.combat.random.next(static_cast<int>(iter->values.size()));
				return iter->values[valueIndex];
			}
		}

		DebugLogErrorFormat("TEMPLATE.DAT has no text for entry %d.", entryKey);
		return std::nullopt;
	}

	void pickpocket(const CharacterClassDefinition &classDef, PlayerLogic::InteractionContext &context)
	{
		// People walk only where a city's location is, so outside one there is no purse and no guard to call.
		if (!context.cityType.has_value())
		{
			DebugLog("No city here; the theft takes nothing.");
			return;
		}

		Player &player = context.combat.player;
		const ExeData &exeData = context.combat.exeData;
		const DovraCityType cityType = *context.cityType;
		int entryKey = -1;
		int gold = 0;
		bool isCaught = false;
		if (!DovraPlayerUtils::attemptPickpocket(cityType, classDef.thievingDivisor, player.level, player.attributes,
		                                         context.combat.dovraRandom, exeData, &entryKey, &gold, &isCaught))
		{
			showInteractionText(exeData.thieving.thievingFailure, context);
			if (isCaught)
			{
				context.combat.reactions.queueCityGuardEncounter(false);
			}

			return;
		}

		player.gold += gold;
		const std::optional<std::string> text = tryGetTemplateText(entryKey, context);
		if (text.has_value())
		{
			context.combat.reactions.showTextPopUp(String::distributeNewlines(*text, PICKPOCKET_TEXT_LINE_LENGTH), INTERACTION_POP_UP_FONT_NAME,
			                                       TextAlignment::MiddleCenter, {});
		}
	}

	void interactWithEnemy(EntityInstanceID id, const EntityInstance &entityInst, const EntityDefinition &entityDef,
	                       bool isInActivationRange, PlayerLogic::InteractionContext &context)
	{
		EntityCombatState &combatState = context.combat.entityChunkManager.getCombatState(entityInst.combatStateID);
		if (combatState.isDying)
		{
			return;
		}

		const bool wasStealing = isStealing(context);
		endStealMode(context);
		std::string name;
		if (EntityUtils::tryGetDisplayName(entityDef, context.combat.charClassLibrary, &name))
		{
			std::string text = context.combat.exeData.ui.inspectedEntityName;
			const size_t formatIndex = text.find("%s");
			if (formatIndex != std::string::npos)
			{
				text.replace(formatIndex, 2, name);
			}

			showInteractionText(text, context);
		}
		else
		{
			DebugLogErrorFormat("Expected enemy entity %d to have display name.", id);
		}

		if (!combatState.isDead || !isInActivationRange || wasStealing)
		{
			return;
		}

		if (!combatState.hasBeenLootedBefore)
		{
			combatState.hasBeenLootedBefore = true;
			context.combat.reactions.onEnemyCorpseInteractedFirstTime(id, entityDef);
		}
		else
		{
			context.combat.reactions.onEnemyCorpseInteracted(id, entityDef);
		}
	}

	// The voxel of the chunk that an entity stands in, at the level of its feet.
	CoordInt3 getEntityVoxel(const Double3 &position, double ceilingScale)
	{
		const Int2 chunk = EntityChunkManager::getChunkOfPosition(position);
		const int x = static_cast<int>(std::floor(position.x)) - (chunk.x * Chunk::WIDTH);
		const int z = static_cast<int>(std::floor(position.z)) - (chunk.y * Chunk::DEPTH);
		return CoordInt3(chunk, Int3(x, static_cast<int>(std::floor(position.y / ceilingScale)), z));
	}

	void pickUpItem(EntityInstanceID id, const Double3 &position, const EntityDefinition &entityDef,
	                PlayerLogic::InteractionContext &context)
	{
		EntityChunkManager &entityChunkManager = context.combat.entityChunkManager;
		const CoordInt3 voxel = getEntityVoxel(position, context.ceilingScale);
		if (entityDef.item.type == ItemEntityDefinitionType::QuestItem)
		{
			context.combat.reactions.playSoundAt(QUEST_ITEM_SOUND, position);
			DebugLogFormat("Picked up quest item (entity %d).", id);
			entityChunkManager.queueEntityDestroy(id, &voxel.chunk);
			return;
		}

		const int chunkIndex = context.voxelChunkManager.tryGetChunkIndex(voxel.chunk);
		VoxelChunk::VoxelTriggerDefID triggerDefID;
		if ((chunkIndex < 0) || !context.voxelChunkManager.getChunkAtIndex(chunkIndex)
		                             .tryGetTriggerDefID(voxel.voxel.x, voxel.voxel.y, voxel.voxel.z, &triggerDefID))
		{
			return;
		}

		const int keyID = context.voxelChunkManager.getChunkAtIndex(chunkIndex).getTriggerDef(triggerDefID).keyID;
		if (keyID >= 0)
		{
			context.combat.player.addToKeyInventory(keyID);
			const Int2 chunk = voxel.chunk;
			context.combat.reactions.onKeyPickedUp(keyID, [&entityChunkManager, id, chunk]()
			                                       { entityChunkManager.queueEntityDestroy(id, &chunk); });
		}
	}

	// The clicked transition entity as a hit on its voxel, through the face towards the player's feet.
	void enterTransitionEntity(const RayCastHit &hit, const Double3 &position, const EntityDefinition &entityDef,
	                           PlayerLogic::InteractionContext &context)
	{
		const TransitionDefinition &transitionDef = context.levelInfoDef.getTransitionDef(entityDef.transition.transitionDefID);

		const Double3 feet = context.combat.player.getFeetPosition();
		const double dx = feet.x - position.x;
		const double dz = feet.z - position.z;
		VoxelFacing3D facing;
		if (std::abs(dx) >= std::abs(dz))
		{
			facing = (dx >= 0.0) ? VoxelFacing3D::PositiveX : VoxelFacing3D::NegativeX;
		}
		else
		{
			facing = (dz >= 0.0) ? VoxelFacing3D::PositiveZ : VoxelFacing3D::NegativeZ;
		}

		RayCastHit voxelHit;
		voxelHit.t = hit.t;
		voxelHit.point = hit.point;
		voxelHit.type = RayCastHitType::Voxel;
		voxelHit.voxelHit.voxel = getEntityVoxel(position, context.ceilingScale);
		voxelHit.voxelHit.facing = facing;
		context.combat.reactions.handleMapTransition(voxelHit, transitionDef);
	}

	void interactWithContainer(EntityInstanceID id, const EntityInstance &entityInst, const EntityDefinition &entityDef,
	                           const Double3 &position, const CharacterClassDefinition &classDef, PlayerLogic::InteractionContext &context)
	{
		EntityChunkManager &entityChunkManager = context.combat.entityChunkManager;
		const ExeData &exeData = context.combat.exeData;
		EntityLockState *lockState = (entityInst.lockStateID >= 0) ? &entityChunkManager.getLockState(entityInst.lockStateID) : nullptr;
		const bool isLocked = (lockState != nullptr) && lockState->isLocked;
		const int lockLevel = isLocked ? PlayerLogic::getContainerLockLevel(position, exeData.thieving.thievingChestMaxLockLevel) : 0;
		if (isStealing(context))
		{
			endStealMode(context);
			if (!isLocked)
			{
				return;
			}

			if (!attemptLockpick(lockLevel, classDef, context))
			{
				showInteractionText(exeData.thieving.thievingFailureChest, context);
				return;
			}

			lockState->isLocked = false;
			const std::optional<int> unlockedAnimStateIndex = entityDef.animDef.findStateIndex(UNLOCKED_STATE_NAME);
			DebugAssert(unlockedAnimStateIndex.has_value());
			entityChunkManager.getAnimationInstance(entityInst.animInstID).setStateIndex(*unlockedAnimStateIndex);
			context.combat.reactions.playSoundAt(LOCK_PICKED_SOUND, position);
			showInteractionText(exeData.thieving.thievingSuccessChest, context);
		}
		else if (isLocked)
		{
			showLockDifficulty(lockLevel, classDef, context);
		}
		else
		{
			context.combat.reactions.onContainerInventoryOpened(id, entityChunkManager.getItemInventory(entityInst.itemInventoryInstID));
		}
	}

	bool isNightLockedInteriorType(int interiorType)
	{
		switch (static_cast<DovraInteriorType>(interiorType))
		{
		case DovraInteriorType::Equipment:
		case DovraInteriorType::House:
		case DovraInteriorType::MagesGuild:
		case DovraInteriorType::Mansion:
		case DovraInteriorType::Temple:
			return true;
		default:
			return false;
		}
	}

	// The remainder of the division, with the dividend's sign.
	int foldWildCoordinate(int coordinate)
	{
		return WILD_FOLD_OFFSET + ((coordinate + WILD_FOLD_OFFSET) % Chunk::WIDTH);
	}

	void fadeVoxel(VoxelChunk &chunk, const Int3 &voxel)
	{
		if (chunk.tryGetFadeAnimInstIndex(voxel.x, voxel.y, voxel.z) < 0)
		{
			VoxelFadeAnimationInstance fadeAnimInst;
			fadeAnimInst.init(voxel.x, voxel.y, voxel.z, 1.0, 0.0);
			chunk.addFadeAnimInst(std::move(fadeAnimInst));
		}
	}

	void enterTransitionVoxel(const RayCastHit &hit, VoxelChunk &chunk, const CharacterClassDefinition &classDef,
	                          PlayerLogic::InteractionContext &context)
	{
		const Int3 &voxel = hit.voxelHit.voxel.voxel;
		VoxelChunk::VoxelTransitionDefID transitionDefID;
		if (!chunk.tryGetTransitionDefID(voxel.x, voxel.y, voxel.z, &transitionDefID))
		{
			return;
		}

		const TransitionDefinition &transitionDef = chunk.getTransitionDef(transitionDefID);
		if (transitionDef.type == TransitionType::InteriorLevelChange)
		{
			return;
		}

		// Only interior entrances close at night; gates and exits have no interior type.
		const ExeData &exeData = context.combat.exeData;
		const GameState &gameState = context.combat.gameState;
		std::optional<int> lockLevel;
		if ((transitionDef.type == TransitionType::EnterInterior) &&
		    DovraClockUtils::nightMusicIsActive(gameState.getClock(), context.clockLibrary))
		{
			const int interiorType = transitionDef.prefab.interiorType;
			if (interiorType == static_cast<int>(DovraInteriorType::Palace))
			{
				context.combat.reactions.showTextPopUp(exeData.services.palaceClosedAtNight, INTERACTION_POP_UP_FONT_NAME,
				                                       TextAlignment::MiddleCenter, {});
				return;
			}

			if (isNightLockedInteriorType(interiorType))
			{
				const CoordInt2 worldVoxel(hit.voxelHit.voxel.chunk, Int2(voxel.x, voxel.z));
				const Int2 world = VoxelUtils::coordToWorldVoxel(worldVoxel);
				lockLevel = PlayerLogic::getNightEntranceLockLevel(world.x, world.y, context.mapType == MapType::Wilderness);
			}
		}

		if (isStealing(context))
		{
			endStealMode(context);
			if (lockLevel.has_value())
			{
				if (!attemptLockpick(*lockLevel, classDef, context))
				{
					showInteractionText(exeData.thieving.thievingFailure, context);
					context.combat.reactions.queueCityGuardEncounter(false);
					return;
				}

				const Int3 worldVoxel = VoxelUtils::coordToWorldVoxel(hit.voxelHit.voxel);
				const Double3 center(worldVoxel.x + 0.5, (worldVoxel.y + 0.5) * context.ceilingScale, worldVoxel.z + 0.5);
				context.combat.reactions.playSoundAt(LOCK_PICKED_SOUND, center);
			}

			context.combat.reactions.handleMapTransition(hit, transitionDef);
		}
		else if (lockLevel.has_value())
		{
			showLockDifficulty(*lockLevel, classDef, context);
		}
		else
		{
			context.combat.reactions.handleMapTransition(hit, transitionDef);
		}
	}

	void openDoor(const RayCastHit &hit, VoxelChunk &chunk, bool isGKeyHeld, const CharacterClassDefinition &classDef,
	              PlayerLogic::InteractionContext &context)
	{
		const Int3 &voxel = hit.voxelHit.voxel.voxel;
		if (chunk.tryGetDoorAnimInstIndex(voxel.x, voxel.y, voxel.z) >= 0)
		{
			return;
		}

		const bool wasStealing = isStealing(context);
		endStealMode(context);

		CombatReactions &reactions = context.combat.reactions;
		VoxelChunk::VoxelLockDefID lockDefID;
		const bool hasLock = chunk.tryGetLockDefID(voxel.x, voxel.y, voxel.z, &lockDefID);
		if (chunk.hasTriggerInst(voxel.x, voxel.y, voxel.z) || !hasLock || (chunk.getLockDef(lockDefID).keyID < 0))
		{
			// Unlocked before, or no key opens it.
			reactions.handleDoorOpen(chunk, voxel, context.ceilingScale, false, -1, false, false);
			return;
		}

		const LockDefinition &lockDef = chunk.getLockDef(lockDefID);
		if (context.combat.player.isIdInKeyInventory(lockDef.keyID))
		{
			reactions.handleDoorOpen(chunk, voxel, context.ceilingScale, true, lockDef.keyID, false, false);
		}
		else if (wasStealing)
		{
			const bool isLockpickingSuccessful = attemptLockpick(lockDef.lockLevel, classDef, context);
			if (isLockpickingSuccessful)
			{
				reactions.handleDoorOpen(chunk, voxel, context.ceilingScale, false, lockDef.keyID, true, false);
			}
			else
			{
				showInteractionText(context.combat.exeData.thieving.thievingFailure, context);
			}
		}
		else if (isGKeyHeld)
		{
			reactions.handleDoorOpen(chunk, voxel, context.ceilingScale, false, lockDef.keyID, false, false);
		}
		else
		{
			showLockDifficulty(lockDef.lockLevel, classDef, context);
		}
	}
} // namespace

int PlayerLogic::getContainerLockLevel(const Double3 &position, int maxLockLevel)
{
	const int x = static_cast<int>(position.x * 128.0);
	const int z = static_cast<int>(position.z * 128.0);
	const uint32_t seed = static_cast<uint32_t>((((z >> 7) & 255) << 8) | ((x / 64) & 254));
	const uint32_t hash = seed * DovraRandom::MULTIPLIER;

	// A maximum of 0 leaves nothing to take a remainder by: the lowest level.
	if (maxLockLevel < 1)
	{
		return 1;
	}

	return static_cast<int>((hash >> 16) % static_cast<uint32_t>(maxLockLevel)) + 1;
}

int PlayerLogic::getNightEntranceLockLevel(int worldX, int worldZ, bool isWilderness)
{
	if (isWilderness)
	{
		worldX = foldWildCoordinate(worldX);
		worldZ = foldWildCoordinate(worldZ);
	}

	const uint32_t code = static_cast<uint32_t>((worldX * 256) + (worldZ * 2)) & 0xFFFFu;
	const uint32_t hash = code * NIGHT_LOCK_MULTIPLIER;
	return static_cast<int>((hash >> 16) % NIGHT_LOCK_LEVEL_COUNT) + 1;
}

void PlayerLogic::handleScreenToWorldInteraction(const Int2 &windowPoint, bool primary, bool isGKeyHeld, InteractionContext &context)
{
	const Player &player = context.combat.player;
	const Double3 rayDirection = GameWorldUiModel::screenToWorldRayDirection(player, context.screenView, windowPoint);
	RayCastHit hit;
	if (!Physics::rayCast(player.getEyeCoord(), rayDirection, context.ceilingScale, player.forward, true, context.voxelChunkManager,
	                      context.combat.entityChunkManager, context.collisionChunkManager, hit))
	{
		endStealMode(context);
		return;
	}

	switch (hit.type)
	{
	case RayCastHitType::Voxel:
		handleRayCastHitVoxel(hit, primary, isGKeyHeld, context);
		break;
	case RayCastHitType::Entity:
		handleRayCastHitEntity(hit, primary, context);
		break;
	default:
		DebugCrashFormat("Not implemented: %d", static_cast<int>(hit.type));
	}
}

void PlayerLogic::handleRayCastHitEntity(const RayCastHit &hit, bool primary, InteractionContext &context)
{
	const Player &player = context.combat.player;
	const bool isBusy = !canAct(player, context.combat.gameState);
	const bool isInTalkRange = !isBusy && (hit.t <= TALK_DISTANCE);
	const bool isInActivationRange = !isBusy && (hit.t <= ACTIVATION_DISTANCE);
	const CharacterClassDefinition &classDef = context.combat.charClassLibrary.getDefinition(player.classID);
	if (!primary)
	{
		endStealMode(context);
		return;
	}

	EntityChunkManager &entityChunkManager = context.combat.entityChunkManager;
	const EntityInstanceID id = hit.entityHit.id;
	const EntityInstance &entityInst = entityChunkManager.getEntity(id);
	const EntityDefinition &entityDef = entityChunkManager.getEntityDef(entityInst.defID);
	const Double3 position = entityChunkManager.getPosition(entityInst.positionID);
	switch (entityDef.type)
	{
	case EntityDefinitionType::Citizen:
		if (isInTalkRange)
		{
			if (isStealing(context))
			{
				endStealMode(context);
				pickpocket(classDef, context);
			}
			else
			{
				context.combat.reactions.startConversation(id);
			}
		}
		break;
	case EntityDefinitionType::StaticNPC:
		if (isInTalkRange)
		{
			if (isStealing(context))
			{
				endStealMode(context);
			}
			else
			{
				context.combat.reactions.onStaticNpcInteracted(id, entityDef.staticNpc.type);
			}
		}
		break;
	case EntityDefinitionType::Enemy:
		interactWithEnemy(id, entityInst, entityDef, isInActivationRange, context);
		break;
	case EntityDefinitionType::Item:
		if (isInActivationRange)
		{
			if (isStealing(context))
			{
				endStealMode(context);
			}
			else
			{
				pickUpItem(id, position, entityDef, context);
			}
		}
		break;
	case EntityDefinitionType::Transition:
		if (isInTalkRange)
		{
			if (isStealing(context))
			{
				endStealMode(context);
			}
			else
			{
				enterTransitionEntity(hit, position, entityDef, context);
			}
		}
		break;
	case EntityDefinitionType::Container:
		if (isInActivationRange)
		{
			interactWithContainer(id, entityInst, entityDef, position, classDef, context);
		}
		break;
	default:
		break;
	}
}

void PlayerLogic::handleRayCastHitVoxel(const RayCastHit &hit, bool primary, bool isGKeyHeld, InteractionContext &context)
{
	const CoordInt3 &coord = hit.voxelHit.voxel;
	VoxelChunk &chunk = context.voxelChunkManager.getChunkAtPosition(coord.chunk);
	const Int3 &voxel = coord.voxel;
	const VoxelTraitsDefinition &traitsDef = chunk.getTraitsDef(chunk.getTraitsDefID(voxel.x, voxel.y, voxel.z));
	if (!primary)
	{
		const bool wasStealing = isStealing(context);
		endStealMode(context);
		VoxelChunk::VoxelBuildingNameID buildingNameID;
		if (!wasStealing && (traitsDef.type == DovraVoxelType::Wall) &&
		    chunk.tryGetBuildingNameID(voxel.x, voxel.y, voxel.z, &buildingNameID))
		{
			showInteractionText(chunk.getBuildingName(buildingNameID), context);
		}

		return;
	}

	const Player &player = context.combat.player;
	if (!canAct(player, context.combat.gameState))
	{
		return;
	}

	const CharacterClassDefinition &classDef = context.combat.charClassLibrary.getDefinition(player.classID);
	switch (traitsDef.type)
	{
	case DovraVoxelType::Wall:
	case DovraVoxelType::Floor:
	case DovraVoxelType::Raised:
	case DovraVoxelType::Diagonal:
	case DovraVoxelType::TransparentWall:
	case DovraVoxelType::Edge:
	{
		if (isGKeyHeld && !isStealing(context))
		{
			fadeVoxel(chunk, voxel);
			return;
		}

		const bool canEnter =
		    (traitsDef.type == DovraVoxelType::Wall) || ((traitsDef.type == DovraVoxelType::Edge) && traitsDef.edge.collides);
		if (canEnter && (hit.t <= VOXEL_ACTIVATION_DISTANCE))
		{
			enterTransitionVoxel(hit, chunk, classDef, context);
		}

		break;
	}
	case DovraVoxelType::Door:
		if (hit.t <= VOXEL_ACTIVATION_DISTANCE)
		{
			openDoor(hit, chunk, isGKeyHeld, classDef, context);
		}

		break;
	default:
		break;
	}
}
