#include <algorithm>
#include <cmath>
#include <memory>

#include "Game.h"
#include "GameState.h"

#include "Assets/ExeData.h"
#include "Interface/CharacterLevelUpState.h"
#include "Player/CombatReactions.h"
#include "Player/DovraLevelUpUtils.h"
#include "Stats/CharacterClassLibrary.h"
#include "Stats/CharacterRaceLibrary.h"
#include "Time/DovraClockUtils.h"
#include "Voxels/VoxelChunkManager.h"
#include "Voxels/VoxelUtils.h"

#include "debug/Debug.h"

// The player's condition and level, once per frame of the world simulation.

namespace
{
	constexpr double CHASM_DAMAGE_PER_SECOND = 10.0;
	constexpr double STAMINA_DRAIN_PER_SECOND = 143.0 / 3840.0;
	constexpr double STAMINA_POINTS_PER_UNIT = 100.0 / 256.0;
	constexpr double DRUNKENNESS_DECAY_PER_SECOND = 0.0035;
	constexpr double FATAL_DRUNKENNESS = 1.0;
	constexpr double REST_TICK_SECONDS = 1.0 / 6.0;

	constexpr char EXHAUSTION_FONT_NAME[] = "DOVRAFNT.DAT";
	constexpr char LEVEL_UP_FONT_NAME[] = "DOVRAFNT.DAT";
	constexpr char LEVEL_UP_SOUND[] = "FANFARE1.VOC";
	constexpr char LEVEL_UP_CONTEXT_NAME[] = "LevelUp";

	// Counts a timer down to 0; true when it got there this time.
	bool countDownConditionTimer(double &seconds, double dt)
	{
		if (seconds <= 0.0)
		{
			return false;
		}

		seconds = std::max(seconds - dt, 0.0);
		return seconds == 0.0;
	}
} // namespace

bool GameState::isInDamagingChasm(const Double3 &feetPosition, double ceilingScale, const VoxelChunkManager &voxelChunkManager)
{
	if (!(ceilingScale > 0.0))
	{
		return false;
	}

	const Int3 worldVoxel(static_cast<int>(std::floor(feetPosition.x)), static_cast<int>(std::floor(feetPosition.y / ceilingScale)),
	                      static_cast<int>(std::floor(feetPosition.z)));
	const CoordInt3 coord = VoxelUtils::worldVoxelToCoord(worldVoxel);
	const int chunkIndex = voxelChunkManager.tryGetChunkIndex(coord.chunk);
	if (chunkIndex < 0)
	{
		return false;
	}

	const VoxelChunk &chunk = voxelChunkManager.getChunkAtIndex(chunkIndex);
	const Int3 &voxel = coord.voxel;
	if ((voxel.y < 0) || (voxel.y >= chunk.getHeight()))
	{
		return false;
	}

	VoxelChunk::VoxelChasmDefID chasmDefID;
	return chunk.tryGetChasmDefID(voxel.x, voxel.y, voxel.z, &chasmDefID) && voxelChunkManager.getChasmDef(chasmDefID).isDamaging;
}

void GameState::tickPlayerCondition(double dt, Game &game, CombatReactions &reactions)
{
	Player &player = game.player;
	const bool isSwimming = player.groundState.isSwimming;
	if (!this->isResting())
	{
		const bool hasMap = this->activeMapDef.getMapType() != MapType::None;
		const bool isInLava =
		    isSwimming && hasMap &&
		    isInDamagingChasm(player.getFeetPosition(), this->getActiveCeilingScale(), game.sceneManager.voxelChunkManager);
		const double damage = isInLava ? (CHASM_DAMAGE_PER_SECOND * dt) : 0.0;
		player.currentHealth = std::max(player.currentHealth - damage, 0.0);
		if (player.currentHealth == 0.0)
		{
			reactions.onShowPlayerDeathCinematic();
		}

		double drain = dt * STAMINA_DRAIN_PER_SECOND;
		if (isSwimming)
		{
			drain *= 1.0 + CharacterRaceLibrary::getInstance().getDefinition(player.raceID).swimmingStaminaMultiplier;
		}

		player.currentStamina = std::max(player.currentStamina - (drain * STAMINA_POINTS_PER_UNIT), 0.0);
		const bool isParalyzed = player.paralysisSeconds > 0.0;
		if ((player.currentStamina == 0.0) || (isSwimming && isParalyzed))
		{
			const bool isInterior = this->activeMapDef.getMapType() == MapType::Interior;
			reactions.onStaminaExhausted(isSwimming, isInterior, DovraClockUtils::nightLightsAreActive(this->clock), isParalyzed);
		}
	}

	if (countDownConditionTimer(player.diseaseSeconds, dt))
	{
		player.diseaseID = -1;
	}

	countDownConditionTimer(player.paralysisSeconds, dt);

	if (player.drunkenness > 0.0)
	{
		player.drunkenness = std::max(player.drunkenness - (DRUNKENNESS_DECAY_PER_SECOND * dt), 0.0);
	}

	if (this->isResting())
	{
		this->restTickSeconds -= dt;
		if (this->restTickSeconds <= 0.0)
		{
			// The overshoot carries over to the next tick.
			this->restTickSeconds += REST_TICK_SECONDS;
			const bool hasRoom = (this->tavernRoomType >= 0) && (this->tavernRoomSecondsLeft > 0.0);
			player.applyRestHealing(hasRoom ? this->tavernRoomType : 0, *this->exeData);
			if (this->isRestingUntilHealed && !player.canRestUntilHealed())
			{
				this->endRest(this->exeData->camping.doneRestingHealed, reactions);
			}
		}
	}

	if (player.drunkenness >= FATAL_DRUNKENNESS)
	{
		DebugLog("Player died from being too drunk.");
		reactions.onShowPlayerDeathCinematic();
	}
}

void GameState::tickPlayerLevel(Game &game, CombatReactions &reactions)
{
	Player &player = game.player;
	if (game.sceneManager.entityChunkManager.anyEnemiesNearby(player.getEyePosition()))
	{
		return;
	}

	const CharacterClassDefinition &charClassDef = CharacterClassLibrary::getInstance().getDefinition(player.classID);
	const int levelsGained = DovraLevelUpUtils::raiseLevels(player.experience, charClassDef.initialExperienceCap, &player.level);
	if (levelsGained == 0)
	{
		return;
	}

	const int endurance = player.attributes.get(PrimaryAttributes::ENDURANCE).maxValue;
	const DovraLevelUpUtils::Gains gains = DovraLevelUpUtils::rollGains(levelsGained, charClassDef.healthDie, endurance, game.random);
	game.audioManager.playSoundOneShot(LEVEL_UP_SOUND);
	DebugLogFormat("Player is now level %d (+%d attribute points, +%d max health).", player.level, gains.attributePoints, gains.healthGain);

	Game *gamePtr = &game;
	reactions.showTextPopUp(this->exeData->status.readyToLevelUp, LEVEL_UP_FONT_NAME, TextAlignment::MiddleCenter,
	                        [gamePtr, gains]() { GameState::onLevelUpPopUpClosed(*gamePtr, gains.attributePoints, gains.healthGain); });
}

void GameState::onLevelUpPopUpClosed(Game &game, int attributePoints, int healthGain)
{
	Player &player = game.player;
	player.maxHealth = std::round(player.maxHealth + healthGain);
	player.currentHealth = std::round(player.currentHealth + healthGain);

	DebugAssert(game.charLevelUpState == nullptr);
	auto levelUpState = std::make_unique<CharacterLevelUpState>();
	levelUpState->attributes = player.attributes;
	levelUpState->maxHealth = static_cast<int32_t>(player.maxHealth);
	levelUpState->maxStamina = static_cast<int32_t>(player.maxStamina);
	levelUpState->maxSpellPoints = static_cast<int32_t>(player.maxSpellPoints);
	levelUpState->bonusPoints = attributePoints;
	game.charLevelUpState = std::move(levelUpState);

	// The game world's pop-up has closed itself before this runs, so the switch ends the game world: the world
	// stands still under the level-up screen and no other level can come before it is done.
	game.setNextContext(LEVEL_UP_CONTEXT_NAME);
}
