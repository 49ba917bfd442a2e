#include <algorithm>
#include <optional>

#include "CinematicLibrary.h"
#include "CinematicUtils.h"
#include "GameWorldUiController.h"
#include "GameWorldUiState.h"
#include "PauseMenuUiMVC.h"
#include "TextCinematicUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Audio/MusicDefinition.h"
#include "Audio/MusicUtils.h"
#include "Entities/CreatureDefinitionLibrary.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityDefinition.h"
#include "Entities/EntityUtils.h"
#include "Game/Game.h"
#include "Items/ItemInventory.h"
#include "Stats/CharacterClassLibrary.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	// Only the lowest byte of a creature's loot chance is its gold chance; the others are the loot rules' item chances.
	constexpr int GAME_WORLD_CORPSE_GOLD_CHANCE_MASK = 0xFF;

	// Null for an entity without an inventory.
	ItemInventory *tryGetGameWorldEntityInventory(Game &game, EntityInstanceID entityID)
	{
		EntityChunkManager &entityChunkManager = game.sceneManager.entityChunkManager;
		const EntityInstance &entityInst = entityChunkManager.getEntity(entityID);
		return (entityInst.itemInventoryInstID >= 0) ? &entityChunkManager.getItemInventory(entityInst.itemInventoryInstID) : nullptr;
	}

	bool hasGameWorldInventoryItems(const ItemInventory *inventory)
	{
		return (inventory != nullptr) && (inventory->findFirstSlotIndex([](const ItemInstance &) { return true; }) >= 0);
	}

	// The inventory is looked up again on closing: the pool of inventories may have moved meanwhile.
	std::function<void()> makeGameWorldContainerClosingCallback(Game &game, EntityInstanceID entityID, bool destroyWhenEmpty)
	{
		return [&game, entityID, destroyWhenEmpty]()
		{
			ItemInventory *inventory = tryGetGameWorldEntityInventory(game, entityID);
			if (hasGameWorldInventoryItems(inventory))
			{
				inventory->compact();
			}
			else if (destroyWhenEmpty)
			{
				game.sceneManager.entityChunkManager.queueEntityDestroy(entityID);
			}

			GameWorldUI::closeTopMostPopUp();
		};
	}

	// Each roll is taken only when the one before passed; none when one fails.
	std::optional<int> rollGameWorldCorpseGold(int level, int lootChance, DovraRandom &random)
	{
		const int goldChance = lootChance & GAME_WORLD_CORPSE_GOLD_CHANCE_MASK;
		if ((random.next() % GameWorldUiController::CORPSE_GOLD_CHANCE_RANGE) >= goldChance)
		{
			return std::nullopt;
		}

		if ((random.next() % GameWorldUiController::CORPSE_GOLD_SECOND_RANGE) < goldChance)
		{
			return std::nullopt;
		}

		return (level + 1) * ((random.next() % GameWorldUiController::CORPSE_GOLD_MULTIPLIER_RANGE) + 1);
	}

	// The text with the key's name in place of its first "%s".
	std::string makeGameWorldKeyText(const std::string &format, int keyID, const ExeData &exeData)
	{
		const auto &keyNames = exeData.status.keyNames;
		DebugAssertIndex(keyID, static_cast<int>(keyNames.size()));
		std::string text = format;
		String::replaceFirst(text, "%s", keyNames[keyID]);
		return text;
	}

	void showGameWorldControllerPopUp(const std::string &text, const std::function<void()> &afterClosing)
	{
		GameWorldUI::showTextPopUp(text, GameWorldUiController::PopUpFontName, TextAlignment::MiddleCenter,
		                           [afterClosing]()
		                           {
			                           GameWorldUI::closeTopMostPopUp();
			                           afterClosing();
		                           });
	}

	// Carriage returns become line breaks and the last line goes.
	std::string makeGameWorldStaminaText(const ExeDataStatus &status, bool isSwimming, bool diesOutside, bool isParalyzed)
	{
		std::string text;
		if (isSwimming)
		{
			text = isParalyzed ? status.staminaDrowningParalyzed : status.staminaDrowning;
		}
		else
		{
			text = diesOutside ? status.staminaExhaustedDeath : status.staminaExhaustedRecover;
		}

		std::replace(text.begin(), text.end(), '\r', '\n');
		const size_t lastBreak = text.rfind('\n');
		if (lastBreak != std::string::npos)
		{
			text.erase(lastBreak);
		}

		return text;
	}
} // namespace

void GameWorldUiController::onContainerInventoryOpened(Game &game, EntityInstanceID entityID, bool destroyWhenEmpty)
{
	GameWorldUI::showLootPopUp(entityID, makeGameWorldContainerClosingCallback(game, entityID, destroyWhenEmpty));
}

void GameWorldUiController::onEnemyCorpseInteracted(Game &game, EntityInstanceID entityID, const EntityDefinition &entityDef)
{
	if (hasGameWorldInventoryItems(tryGetGameWorldEntityInventory(game, entityID)))
	{
		GameWorldUiController::onContainerInventoryOpened(game, entityID, false);
		return;
	}

	std::string name;
	if (!EntityUtils::tryGetDisplayName(entityDef, CharacterClassLibrary::getInstance(), &name))
	{
		DebugLogErrorFormat("Expected enemy entity %d to have display name.", entityID);
		return;
	}

	std::string text = BinaryAssetLibrary::getInstance().getExeData().status.enemyCorpseEmptyInventory;
	String::replaceFirst(text, "%s", name);
	GameWorldUI::showTextPopUp(text, PopUpFontName, TextAlignment::MiddleCenter);
}

void GameWorldUiController::onEnemyCorpseInteractedFirstTime(Game &game, EntityInstanceID entityID, const EntityDefinition &entityDef)
{
	const bool isCreature =
	    (entityDef.type == EntityDefinitionType::Enemy) && (entityDef.enemy.type == EnemyEntityDefinitionType::Creature);
	if (isCreature)
	{
		const CreatureDefinition &creatureDef = CreatureDefinitionLibrary::getInstance().getDefinition(entityDef.enemy.creatureIndex);
		const std::optional<int> gold = rollGameWorldCorpseGold(creatureDef.level, creatureDef.lootChance, game.dovraRandom);
		if (gold.has_value())
		{
			game.player.gold += *gold;
			std::string text = BinaryAssetLibrary::getInstance().getExeData().status.enemyCorpseGold;
			String::replaceFirst(text, "%u", std::to_string(*gold));
			showGameWorldControllerPopUp(text,
			                             [&game, entityID]()
			                             {
				                             if (hasGameWorldInventoryItems(tryGetGameWorldEntityInventory(game, entityID)))
				                             {
					                             GameWorldUiController::onContainerInventoryOpened(game, entityID, false);
				                             }
			                             });
			return;
		}
	}

	GameWorldUiController::onEnemyCorpseInteracted(game, entityID, entityDef);
}

void GameWorldUiController::onKeyPickedUp(Game &, int keyID, const ExeData &exeData, const std::function<void()> &onClosed)
{
	showGameWorldControllerPopUp(makeGameWorldKeyText(exeData.status.keyPickedUp, keyID, exeData),
	                             [onClosed]()
	                             {
		                             if (onClosed)
		                             {
			                             onClosed();
		                             }
	                             });
}

void GameWorldUiController::onDoorUnlockedWithKey(Game &game, int keyID, const std::string &soundFilename, const Double3 &soundPosition,
                                                  const ExeData &exeData)
{
	showGameWorldControllerPopUp(makeGameWorldKeyText(exeData.status.doorUnlockedWithKey, keyID, exeData),
	                             [&game, soundFilename, soundPosition]()
	                             { game.audioManager.playSoundOneShot(soundFilename, soundPosition); });
}

void GameWorldUiController::onShowPlayerDeathCinematic(Game &game)
{
	const CinematicLibrary &cinematicLibrary = CinematicLibrary::getInstance();
	const std::optional<int> index = cinematicLibrary.tryFindTextCinematic(
	    [](const TextCinematicDefinition &def) { return (def.kind == TextCinematicKind::Death) && (def.variant == 0); });
	if (!index.has_value())
	{
		DebugCrash("Couldn't find death text cinematic definition.");
	}

	const std::string &filename = cinematicLibrary.getTextCinematic(*index).animationFilename;
	const std::optional<double> secondsPerImage = CinematicUtils::tryGetSecondsPerImage(filename.c_str(), game.textureManager);
	if (!secondsPerImage.has_value())
	{
		DebugLogErrorFormat("Couldn't get texture file metadata for death cinematic \"%s\".", filename.c_str());
		return;
	}

	TextCinematicUiInitInfo::init(*index, *secondsPerImage, [&game]() { PauseMenuUiController::onNewGameButtonSelected(game); });
	game.setNextContext(TextCinematicUI::ContextName);

	// Death shares the main quest vision's good-dream music.
	const MusicDefinition *musicDef = MusicUtils::getMainQuestCinematicGoodMusicDefinition(game.random);
	if (musicDef != nullptr)
	{
		game.audioManager.playMusic(musicDef->filename, true);
	}
	else
	{
		DebugLogWarning("Missing death cinematic music.");
		game.audioManager.stopMusic();
	}
}

void GameWorldUiController::onStaminaExhausted(Game &game, bool isSwimming, bool isInterior, bool isNight, bool isParalyzed)
{
	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	const bool diesOutside = !isInterior && isNight;
	const bool dies = isSwimming || diesOutside;
	showGameWorldControllerPopUp(makeGameWorldStaminaText(exeData.status, isSwimming, diesOutside, isParalyzed),
	                             [&game, &exeData, dies]()
	                             {
		                             if (dies)
		                             {
			                             GameWorldUiController::onShowPlayerDeathCinematic(game);
			                             return;
		                             }

		                             game.player.applyRestHealing(EXHAUSTION_REST_ROOM_KIND, exeData);
		                             game.gameState.tickGameClock(EXHAUSTION_CLOCK_SECONDS, game, game.getGameWorldReactions());
	                             });
}
