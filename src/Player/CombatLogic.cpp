#include <algorithm>
#include <cmath>
#include <string>

#include "CombatLogic.h"
#include "CombatReactions.h"
#include "DovraPlayerUtils.h"
#include "Player.h"

#include "Assets/ExeData.h"
#include "Entities/CreatureDefinitionLibrary.h"
#include "Entities/DovraCombatUtils.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Game/GameState.h"
#include "Items/ItemLibrary.h"
#include "Math/DovraRandom.h"
#include "Math/Random.h"
#include "Stats/CharacterClassLibrary.h"
#include "Voxels/VoxelChunk.h"
#include "debug/Debug.h"

namespace
{
	constexpr char CLANK_SOUND[] = "CLANK.VOC";
	constexpr char PLAYER_HIT_SOUND[] = "UHIT.VOC";
	constexpr char ENTITY_HIT_SOUND[] = "EHIT.VOC";
	constexpr char EXPLOSION_SOUND[] = "EXPLODE.VOC";
	constexpr int FIRST_BLOOD_VALUE = 24;
	constexpr int HAND_ARMOR_PIECE = 1;

	const ItemDefinition &getCombatItemDef(int defID)
	{
		return ItemLibrary::getInstance().getDefinition(defID);
	}

	// An enemy's damage: its first weapon for a human (1 to 5 without one), its damage range for a creature.
	int rollEnemyDamage(const EntityDefinition &entityDef, const EntityInstance &entityInst, CombatLogic::Context &context)
	{
		if (entityDef.enemy.type == EnemyEntityDefinitionType::Creature)
		{
			const CreatureDefinition &creatureDef = context.creatureLibrary.getDefinition(entityDef.enemy.creatureIndex);
			return DovraCombatUtils::rollDamage(creatureDef.damage[0], creatureDef.damage[1], context.random);
		}

		if (entityInst.itemInventoryInstID >= 0)
		{
			const ItemInventory &inventory = context.entityChunkManager.getItemInventory(entityInst.itemInventoryInstID);
			const int slotIndex = inventory.findFirstSlotIndex([](const ItemInstance &item)
			                                                   { return getCombatItemDef(item.defID).type == ItemType::Weapon; });
			if (slotIndex >= 0)
			{
				const ItemDefinition &weaponDef = getCombatItemDef(inventory.getSlot(slotIndex).defID);
				return DovraCombatUtils::rollDamage(weaponDef.weapon.damageMin, weaponDef.weapon.damageMax, context.random);
			}
		}

		return 1 + context.random.next(5);
	}

	// The player's damage by source, before the to-hit roll.
	int rollPlayerDamage(CombatResultSourceType sourceType, CombatLogic::Context &context)
	{
		const Player &player = context.player;
		switch (sourceType)
		{
		case CombatResultSourceType::Melee:
		{
			int damage;
			const int weaponSlotIndex = player.getEquippedWeaponInventorySlotIndex();
			if (weaponSlotIndex >= 0)
			{
				const ItemDefinition &weaponDef = getCombatItemDef(player.inventory.getSlot(weaponSlotIndex).defID);
				damage = DovraCombatUtils::rollDamage(weaponDef.weapon.damageMin, weaponDef.weapon.damageMax, context.random);
			}
			else
			{
				const int handSlotIndex = player.inventory.findFirstSlotIndex(
				    [](const ItemInstance &item)
				    {
					    const ItemDefinition &itemDef = getCombatItemDef(item.defID);
					    return item.isEquipped && (itemDef.type == ItemType::Armor) && (itemDef.armor.index == HAND_ARMOR_PIECE);
				    });
				const int handQuality =
				    (handSlotIndex >= 0) ? getCombatItemDef(player.inventory.getSlot(handSlotIndex).defID).armor.quality : 0;
				damage = DovraCombatUtils::rollBareHandedDamage(handQuality, context.random);
			}

			return damage + DovraPlayerUtils::calculateTotalDerivedBonuses(player.attributes).bonusDamage;
		}
		case CombatResultSourceType::Arrow:
			return DovraCombatUtils::rollArrowDamage(context.random);
		case CombatResultSourceType::Spell:
			return DovraCombatUtils::rollSpellDamage(context.random);
		default:
			DebugCrashFormat("Unrecognized combat result source %d.", static_cast<int>(sourceType));
		}
	}

	void queueHitEffect(const EntityDefinition &targetDef, const Double3 &point, CombatResultSourceType sourceType, int value,
	                    CombatLogic::Context &context)
	{
		if (sourceType == CombatResultSourceType::Spell)
		{
			int spellIndex = -1;
			if (value >= 0)
			{
				const EntityInstance &projectile = context.entityChunkManager.getEntity(value);
				if (projectile.spellStateID >= 0)
				{
					spellIndex = context.entityChunkManager.getSpellState(projectile.spellStateID).spellIndex;
				}
			}

			const std::optional<EntityInitInfo> explosion =
			    CombatLogic::getSpellExplosionEntityInitInfo(spellIndex, point, context.entityDefLibrary);
			if (explosion.has_value())
			{
				context.gameState.queueEntityInstantiate(*explosion);
			}

			return;
		}

		int bloodIndex = 0;
		if ((targetDef.type == EntityDefinitionType::Enemy) && (targetDef.enemy.type == EnemyEntityDefinitionType::Creature))
		{
			bloodIndex = context.creatureLibrary.getDefinition(targetDef.enemy.creatureIndex).blood - FIRST_BLOOD_VALUE;
		}

		// A blood value outside the effects the library has is the tables' fault: no effect rather than an end.
		const int vfxDefID = CombatLogic::getVfxEntityDefID(VfxEntityAnimationType::MeleeStrike, bloodIndex, context.entityDefLibrary);
		if (vfxDefID < 0)
		{
			return;
		}

		EntityInitInfo initInfo;
		initInfo.defID = vfxDefID;
		initInfo.position = point;
		initInfo.initialAnimStateIndex = 0;
		initInfo.isSensorCollider = true;
		initInfo.soundFilename = ENTITY_HIT_SOUND;
		context.gameState.queueEntityInstantiate(initInfo);
	}

	// Experience for a killed enemy, or gold and the guards for a killed citizen.
	void rewardKill(const EntityDefinition &targetDef, const EntityCombatState &combatState, CombatLogic::Context &context)
	{
		if (targetDef.type == EntityDefinitionType::Enemy)
		{
			int experience;
			const char *name;
			if (targetDef.enemy.type == EnemyEntityDefinitionType::Human)
			{
				const CharacterClassDefinition &charClassDef = context.charClassLibrary.getDefinition(targetDef.enemy.charClassDefID);
				experience = DovraCombatUtils::getHumanEnemyExperience(combatState.level, charClassDef.categoryID, context.exeData);
				name = charClassDef.name;
			}
			else
			{
				const CreatureDefinition &creatureDef = context.creatureLibrary.getDefinition(targetDef.enemy.creatureIndex);
				experience = DovraCombatUtils::getCreatureExperience(creatureDef);
				name = creatureDef.name;
			}

			context.player.experience += experience;
			DebugLogFormat("%s gave %d XP.", name, experience);
		}
		else if (targetDef.type == EntityDefinitionType::Citizen)
		{
			const int gold = DovraCombatUtils::rollCitizenCorpseGold(context.random);
			context.player.gold += gold;

			std::string text = context.exeData.status.citizenCorpseGold;
			const size_t formatIndex = text.find("%d");
			if (formatIndex != std::string::npos)
			{
				text.replace(formatIndex, 2, std::to_string(gold));
			}

			context.reactions.showActionText(text, CombatLogic::getActionTextSeconds(text));
			context.reactions.queueCityGuardEncounter(true);
		}
	}
} // namespace

double CombatLogic::getActionTextSeconds(const std::string &text)
{
	return std::max(ACTION_TEXT_SECONDS_PER_CHARACTER * static_cast<double>(text.size()), ACTION_TEXT_MIN_SECONDS);
}

int CombatLogic::getVfxEntityDefID(VfxEntityAnimationType type, int index, const EntityDefinitionLibrary &entityDefLibrary)
{
	EntityDefinitionKey key;
	key.initVfx(type, index);
	int defID;
	if (!entityDefLibrary.tryGetDefinitionID(key, &defID))
	{
		DebugLogErrorFormat("Couldn't get entity definition ID for VFX type %d index %d.", static_cast<int>(type), index);
		return -1;
	}

	return defID;
}

std::optional<EntityInitInfo> CombatLogic::getSpellExplosionEntityInitInfo(int spellIndex, const Double3 &position,
                                                                           const EntityDefinitionLibrary &entityDefLibrary)
{
	const int defID = getVfxEntityDefID(VfxEntityAnimationType::SpellExplosion, spellIndex, entityDefLibrary);
	if (defID < 0)
	{
		return std::nullopt;
	}

	const EntityAnimationDefinition &animDef = entityDefLibrary.getDefinition(defID).animDef;
	double maxHeight = 0.0;
	for (int i = 0; i < animDef.keyframeCount; i++)
	{
		maxHeight = std::max(maxHeight, animDef.keyframes[i].height);
	}

	EntityInitInfo initInfo;
	initInfo.defID = defID;
	initInfo.position = Double3(position.x, position.y - (0.5 * maxHeight), position.z);
	const std::optional<int> idleStateIndex = animDef.findStateIndex("Idle");
	initInfo.initialAnimStateIndex = static_cast<int8_t>(idleStateIndex.value_or(0));
	initInfo.isSensorCollider = true;
	initInfo.canBeKilled = false;
	initInfo.soundFilename = EXPLOSION_SOUND;
	return initInfo;
}

void CombatLogic::gatherMeleeHits(const Double3 &center, double ceilingScale, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager,
                                  const EntityChunkManager &entityChunkManager, std::vector<GameState::VoxelHit> &outVoxelHits,
                                  std::vector<EntityInstanceID> &outEntityIDs)
{
	const Double3 boxMin = center - Double3(MELEE_HALF_SIZE, MELEE_HALF_SIZE, MELEE_HALF_SIZE);
	const Double3 boxMax = center + Double3(MELEE_HALF_SIZE, MELEE_HALF_SIZE, MELEE_HALF_SIZE);
	const int minX = static_cast<int>(std::floor(boxMin.x));
	const int maxX = static_cast<int>(std::floor(boxMax.x));
	const int minZ = static_cast<int>(std::floor(boxMin.z));
	const int maxZ = static_cast<int>(std::floor(boxMax.z));
	const int minY = static_cast<int>(std::floor(boxMin.y / ceilingScale));
	const int maxY = static_cast<int>(std::floor(boxMax.y / ceilingScale));

	for (int z = minZ; z <= maxZ; z++)
	{
		for (int x = minX; x <= maxX; x++)
		{
			const Int2 chunk = EntityChunkManager::getChunkOfPosition(Double3(x, 0.0, z));
			const int chunkIndex = voxelChunkManager.tryGetChunkIndex(chunk);
			if (chunkIndex < 0)
			{
				continue;
			}

			const int height = voxelChunkManager.getChunkAtIndex(chunkIndex).getHeight();
			for (int y = std::max(minY, 0); (y <= maxY) && (y < height); y++)
			{
				if (static_cast<int>(outVoxelHits.size()) < DovraCombatUtils::MAX_GATHERED_HITS)
				{
					outVoxelHits.push_back({ x, y, z, 0 });
				}
			}
		}
	}

	const Int2 minChunk = EntityChunkManager::getChunkOfPosition(boxMin);
	const Int2 maxChunk = EntityChunkManager::getChunkOfPosition(boxMax);
	for (int chunkZ = minChunk.y; chunkZ <= maxChunk.y; chunkZ++)
	{
		for (int chunkX = minChunk.x; chunkX <= maxChunk.x; chunkX++)
		{
			for (const EntityInstanceID id : entityChunkManager.getChunkEntities(Int2(chunkX, chunkZ)))
			{
				const EntityInstance &entityInst = entityChunkManager.getEntity(id);
				if ((entityInst.combatStateID < 0) && (entityInst.lockStateID < 0))
				{
					continue;
				}

				const Double3 &position = entityChunkManager.getPosition(entityInst.positionID);
				const BoundingBox3D &bbox = entityChunkManager.getBoundingBox(entityInst.bboxID);
				const Double3 entityMin = position + bbox.min;
				const Double3 entityMax = position + bbox.max;
				const bool overlaps = (entityMin.x <= boxMax.x) && (entityMax.x >= boxMin.x) && (entityMin.y <= boxMax.y) &&
				                      (entityMax.y >= boxMin.y) && (entityMin.z <= boxMax.z) && (entityMax.z >= boxMin.z);
				if (overlaps && (static_cast<int>(outEntityIDs.size()) < DovraCombatUtils::MAX_GATHERED_HITS))
				{
					outEntityIDs.push_back(id);
				}
			}
		}
	}
}

void CombatLogic::onPlayerHitByEntity(EntityInstanceID attackerID, Context &context)
{
	EntityChunkManager &entityChunkManager = context.entityChunkManager;
	const EntityInstance &attacker = entityChunkManager.getEntity(attackerID);
	const Double3 &attackerPosition = entityChunkManager.getPosition(attacker.positionID);
	Player &player = context.player;

	const int attackerLevel = (attacker.combatStateID >= 0) ? entityChunkManager.getCombatState(attacker.combatStateID).level : 0;
	const CharacterClassDefinition &playerClassDef = context.charClassLibrary.getDefinition(player.classID);
	const DovraPlayerUtils::DerivedBonuses bonuses = DovraPlayerUtils::calculateTotalDerivedBonuses(player.attributes);
	const int toHitLimit = DovraCombatUtils::getEnemyToHitLimit(attackerLevel, player.level, bonuses.bonusToDefend, playerClassDef.classID);
	if (!DovraCombatUtils::rollToHit(toHitLimit, context.dovraRandom))
	{
		context.reactions.playSoundAt(CLANK_SOUND, attackerPosition);
		return;
	}

	const EntityDefinition &attackerDef = entityChunkManager.getEntityDef(attacker.defID);
	DebugAssert(attackerDef.type == EntityDefinitionType::Enemy);
	int damage = rollEnemyDamage(attackerDef, attacker, context);

	if (attackerDef.enemy.type == EnemyEntityDefinitionType::Creature)
	{
		const DovraCombatUtils::Affliction affliction = DovraCombatUtils::rollCreatureAffliction(
		    attackerDef.enemy.creatureIndex, player.raceID, playerClassDef.classID, context.exeData, context.dovraRandom);
		if (affliction.type == DovraCombatUtils::AfflictionType::Paralysis)
		{
			DebugLogFormat("Player paralyzed %.1f seconds.", affliction.seconds);
			player.paralysisSeconds = std::max(player.paralysisSeconds, affliction.seconds);
		}
		else if (affliction.type == DovraCombatUtils::AfflictionType::Disease)
		{
			DebugLogFormat("Player diseased %.1f seconds. (not implemented)", affliction.seconds);
			player.diseaseID = affliction.diseaseID;
			player.diseaseSeconds = affliction.seconds;
		}
	}

	if (context.isImmuneToDamage)
	{
		damage = 0;
	}

	if (damage >= 1)
	{
		player.currentHealth = std::max(player.currentHealth - damage, 0.0);
		context.reactions.flashPlayerHurt(PLAYER_HURT_SECONDS);
	}

	context.reactions.playSoundAt(PLAYER_HIT_SOUND, player.getEyePosition());
}

void CombatLogic::onEntityHitByPlayer(EntityInstanceID targetID, CombatResultSourceType sourceType, int value, Context &context)
{
	EntityChunkManager &entityChunkManager = context.entityChunkManager;
	const EntityInstance &target = entityChunkManager.getEntity(targetID);
	if (target.combatStateID < 0)
	{
		return;
	}

	EntityCombatState &combatState = entityChunkManager.getCombatState(target.combatStateID);
	if (combatState.isDying || combatState.isDead)
	{
		return;
	}

	const Player &player = context.player;
	const EntityDefinition &targetDef = entityChunkManager.getEntityDef(target.defID);
	const int damage = rollPlayerDamage(sourceType, context);

	bool isHit = true;
	if ((sourceType != CombatResultSourceType::Spell) && (targetDef.type == EntityDefinitionType::Enemy))
	{
		const int humanClassID = (targetDef.enemy.type == EnemyEntityDefinitionType::Human)
		                             ? context.charClassLibrary.getDefinition(targetDef.enemy.charClassDefID).classID
		                             : -1;
		const int bonusToHit = DovraPlayerUtils::calculateTotalDerivedBonuses(player.attributes).bonusToHit;
		const int toHitLimit =
		    DovraCombatUtils::getPlayerToHitLimit(player.level, player.raceID, bonusToHit, combatState.level, humanClassID);
		isHit = DovraCombatUtils::rollToHit(toHitLimit, context.dovraRandom);
	}

	const Double3 &position = entityChunkManager.getPosition(target.positionID);
	const double halfHeight = entityChunkManager.getBoundingBox(target.bboxID).halfHeight;
	if (isHit)
	{
		combatState.currentHealth = std::max(combatState.currentHealth - damage, 0.0);

		const Double3 forward = player.getHorizontalForward();
		const Double3 point(position.x - (forward.x * HIT_EFFECT_OFFSET), position.y + std::min(halfHeight, HIT_EFFECT_MAX_HEIGHT),
		                    position.z - (forward.z * HIT_EFFECT_OFFSET));
		queueHitEffect(targetDef, point, sourceType, value, context);
	}

	if (combatState.currentHealth <= 0.0)
	{
		combatState.isDying = true;
		rewardKill(targetDef, combatState, context);
	}
	else if (sourceType != CombatResultSourceType::Spell)
	{
		context.reactions.playSoundAt(CLANK_SOUND, Double3(position.x, position.y + halfHeight, position.z));
	}
}

void CombatLogic::processCombatResults(Context &context)
{
	std::vector<CombatEntityResult> &results = context.gameState.getCombatEntityResults();
	for (const CombatEntityResult &result : results)
	{
		onEntityHitByPlayer(result.entityInstID, result.sourceType, result.value, context);
	}

	results.clear();
}
