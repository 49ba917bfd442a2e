#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "SDL_scancode.h"

#include "CharacterUiState.h"
#include "GameWorldUiModel.h"
#include "GameWorldUiState.h"
#include "LogbookUiState.h"
#include "PauseMenuUiState.h"
#include "WorldMapUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Entities/EntityAnimationUtils.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Entities/EntityInitInfo.h"
#include "Game/Game.h"
#include "Player/CombatLogic.h"
#include "Player/Player.h"
#include "Player/WeaponAnimationLibrary.h"
#include "Player/WeaponAnimationUtils.h"
#include "Stats/CharacterClassLibrary.h"
#include "World/MapDefinition.h"

#include "debug/Debug.h"

namespace
{
	constexpr const char *GAME_WORLD_AUTOMAP_CONTEXT_NAME = "Automap";
	constexpr const char *GAME_WORLD_SPELL_SOUND = "SLOWBALL.VOC";
	constexpr int GAME_WORLD_SPELL_COST = 10;
	constexpr int GAME_WORLD_SPELL_COUNT = 12;
	constexpr double GAME_WORLD_SPELL_START_DROP = 0.2; // Below the eye.
	constexpr double GAME_WORLD_SPELL_START_DISTANCE = 0.1;

	// Most of the screen's answers wait until a rest is over.
	bool isGameWorldResting()
	{
		return GameWorldUI::getGame().gameState.isResting();
	}

	void showGameWorldRefusal(const std::string &text)
	{
		GameWorldUI::showTextPopUp(text, GameWorldUiView::StatusPopUpFontName, TextAlignment::MiddleCenter);
	}

	// Not with enemies near, nor from inside a building or a dungeon.
	void openGameWorldWorldMap(Game &game)
	{
		const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
		if (game.sceneManager.entityChunkManager.anyEnemiesNearby(game.player.getEyePosition()))
		{
			showGameWorldRefusal(exeData.travel.notSafeToTravel);
		}
		else if (game.gameState.getActiveMapDef().getMapType() == MapType::Interior)
		{
			showGameWorldRefusal(exeData.travel.notAllowedToTravel);
		}
		else
		{
			game.setNextContext(WorldMapUI::ContextName);
		}
	}

	// Sheathed weapons are drawn and idle ones put away; an attack or a transition under way is left alone.
	void toggleGameWorldWeapon(Player &player)
	{
		const WeaponAnimationDefinition &animDef =
		    WeaponAnimationLibrary::getInstance().getDefinition(player.getEquippedWeaponAnimationDefID());
		const int currentStateIndex = player.weaponAnimInst.currentStateIndex;
		if ((currentStateIndex < 0) || (currentStateIndex >= animDef.stateCount))
		{
			return;
		}

		const std::string_view currentStateName = animDef.states[currentStateIndex].name;
		const char *transitionStateName = nullptr;
		const char *followUpStateName = nullptr;
		if (currentStateName == WeaponAnimationUtils::STATE_SHEATHED)
		{
			transitionStateName = WeaponAnimationUtils::STATE_UNSHEATHING;
			followUpStateName = WeaponAnimationUtils::STATE_IDLE;
		}
		else if (currentStateName == WeaponAnimationUtils::STATE_IDLE)
		{
			transitionStateName = WeaponAnimationUtils::STATE_SHEATHING;
			followUpStateName = WeaponAnimationUtils::STATE_SHEATHED;
		}
		else
		{
			return;
		}

		// Without either state the weapon would be left in a transition that never ends.
		int transitionStateIndex = -1;
		int followUpStateIndex = -1;
		if (!animDef.tryGetStateIndex(transitionStateName, &transitionStateIndex) ||
		    !animDef.tryGetStateIndex(followUpStateName, &followUpStateIndex))
		{
			return;
		}

		player.weaponAnimInst.setStateIndex(transitionStateIndex);
		player.weaponAnimInst.setNextStateIndex(followUpStateIndex);
	}

	// A random one of the twelve spell projectiles leaves the player along the aim, for ten spell points.
	void castGameWorldSpell(Game &game)
	{
		Player &player = game.player;
		if (!CharacterClassLibrary::getInstance().getDefinition(player.classID).castsMagic ||
		    (static_cast<int>(player.currentSpellPoints) < GAME_WORLD_SPELL_COST))
		{
			return;
		}

		player.currentSpellPoints -= GAME_WORLD_SPELL_COST;
		const int spellIndex = game.random.next() % GAME_WORLD_SPELL_COUNT;
		const Double3 start = player.getEyePosition() - Double3(0.0, GAME_WORLD_SPELL_START_DROP, 0.0);
		const Double3 direction = game.options.getGraphics_ModernInterface()
		                              ? player.forward
		                              : GameWorldUiModel::screenToWorldRayDirection(game, game.inputManager.getMousePosition());

		const EntityDefinitionLibrary &entityDefLibrary = EntityDefinitionLibrary::getInstance();
		const int defID = CombatLogic::getVfxEntityDefID(VfxEntityAnimationType::SpellProjectile, spellIndex, entityDefLibrary);
		if (defID < 0)
		{
			DebugCrashFormat("Couldn't get spell projectile definition %d.", spellIndex);
		}

		const std::optional<int> idleStateIndex =
		    entityDefLibrary.getDefinition(defID).animDef.findStateIndex(EntityAnimationUtils::STATE_IDLE);
		DebugAssertMsg(idleStateIndex.has_value(), "idleStateIndex.has_value()");

		EntityInitInfo initInfo;
		initInfo.defID = defID;
		initInfo.position = start + (direction * GAME_WORLD_SPELL_START_DISTANCE);
		initInfo.initialAnimStateIndex = static_cast<int8_t>(*idleStateIndex);
		initInfo.isSensorCollider = true;
		initInfo.direction = direction;
		initInfo.spellIndex = spellIndex;
		initInfo.soundFilename = GAME_WORLD_SPELL_SOUND;
		game.gameState.queueEntityInstantiate(initInfo);
	}

	// The modern interface's activate and inspect: the window's middle, where the reticle is.
	void interactAtGameWorldCenter(const InputActionCallbackValues &values, bool primary)
	{
		Game &game = *values.game;
		if (!values.performed || !game.options.getGraphics_ModernInterface() || game.gameState.isResting())
		{
			return;
		}

		const Int2 windowDims = game.window.getPixelDimensions();
		const bool isGKeyHeld = primary && game.inputManager.keyIsDown(SDL_SCANCODE_G);
		GameWorldUI::interactWithWorld(game, Int2(windowDims.x / 2, windowDims.y / 2), primary, isGKeyHeld);
	}
} // namespace

void GameWorldUI::onCharacterSheetButtonSelected(MouseButtonType)
{
	if (!isGameWorldResting())
	{
		GameWorldUI::getGame().setNextContext(CharacterUI::ContextName);
	}
}

void GameWorldUI::onWeaponToggleButtonSelected(MouseButtonType)
{
	Player &player = GameWorldUI::getGame().player;
	if (!isGameWorldResting() && !(player.paralysisSeconds > 0.0))
	{
		toggleGameWorldWeapon(player);
	}
}

void GameWorldUI::onMapButtonSelected(MouseButtonType mouseButtonType)
{
	if (isGameWorldResting())
	{
		return;
	}

	Game &game = GameWorldUI::getGame();
	switch (mouseButtonType)
	{
	case MouseButtonType::Left:
		game.setNextContext(GAME_WORLD_AUTOMAP_CONTEXT_NAME);
		break;
	case MouseButtonType::Right:
		openGameWorldWorldMap(game);
		break;
	default:
		DebugCrashFormat("Not implemented: %d", static_cast<int>(mouseButtonType));
	}
}

void GameWorldUI::onStealButtonSelected(MouseButtonType)
{
	if (!isGameWorldResting())
	{
		GameWorldUI::setInteractionType(GameWorldInteractionType::Steal);
	}
}

void GameWorldUI::onStatusButtonSelected(MouseButtonType)
{
	if (!isGameWorldResting())
	{
		GameWorldUI::showTextPopUp(GameWorldUiModel::makeStatusText(GameWorldUI::getGame()), GameWorldUiView::StatusPopUpFontName,
		                           TextAlignment::MiddleCenter);
	}
}

void GameWorldUI::onMagicButtonSelected(MouseButtonType)
{
	if (!isGameWorldResting())
	{
		castGameWorldSpell(GameWorldUI::getGame());
	}
}

void GameWorldUI::onLogbookButtonSelected(MouseButtonType)
{
	if (!isGameWorldResting())
	{
		GameWorldUI::getGame().setNextContext(LogbookUI::ContextName);
	}
}

void GameWorldUI::onUseItemButtonSelected(MouseButtonType)
{
	if (!isGameWorldResting())
	{
		DebugLog("Use item.");
	}
}

void GameWorldUI::onScrollUpButtonSelected(MouseButtonType)
{
	// The classic bar's text scrolls no further than its one line.
}

void GameWorldUI::onScrollDownButtonSelected(MouseButtonType)
{
	// As scrolling up.
}

void GameWorldUI::onActivateInputAction(const InputActionCallbackValues &values)
{
	interactAtGameWorldCenter(values, true);
}

void GameWorldUI::onInspectInputAction(const InputActionCallbackValues &values)
{
	interactAtGameWorldCenter(values, false);
}

void GameWorldUI::onCharacterSheetInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		GameWorldUI::onCharacterSheetButtonSelected(MouseButtonType::Left);
	}
}

void GameWorldUI::onToggleWeaponInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		GameWorldUI::onWeaponToggleButtonSelected(MouseButtonType::Left);
	}
}

void GameWorldUI::onAutomapInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		GameWorldUI::onMapButtonSelected(MouseButtonType::Left);
	}
}

void GameWorldUI::onWorldMapInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		GameWorldUI::onMapButtonSelected(MouseButtonType::Right);
	}
}

void GameWorldUI::onStealInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		GameWorldUI::onStealButtonSelected(MouseButtonType::Left);
	}
}

void GameWorldUI::onStatusInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		GameWorldUI::onStatusButtonSelected(MouseButtonType::Left);
	}
}

void GameWorldUI::onCastMagicInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		GameWorldUI::onMagicButtonSelected(MouseButtonType::Left);
	}
}

void GameWorldUI::onLogbookInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		GameWorldUI::onLogbookButtonSelected(MouseButtonType::Left);
	}
}

void GameWorldUI::onUseItemInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		GameWorldUI::onUseItemButtonSelected(MouseButtonType::Left);
	}
}

void GameWorldUI::onToggleCompassInputAction(const InputActionCallbackValues &values)
{
	// Also while resting: the compass shows again when the rest ends.
	if (values.performed)
	{
		Options &options = values.game->options;
		options.setMisc_ShowCompass(!options.getMisc_ShowCompass());
	}
}

void GameWorldUI::onPlayerPositionInputAction(const InputActionCallbackValues &values)
{
	Game &game = *values.game;
	if (!values.performed || game.gameState.isResting())
	{
		return;
	}

	const MapType mapType = game.gameState.getActiveMapDef().getMapType();
	GameWorldUI::setActionText(GameWorldUiModel::makePlayerPositionText(game.player.getPhysicsPosition(), mapType,
	                                                                    BinaryAssetLibrary::getInstance().getExeData()));
}

void GameWorldUI::onPauseMenuInputAction(const InputActionCallbackValues &values)
{
	Game &game = *values.game;
	if (!values.performed)
	{
		return;
	}

	if (game.gameState.isResting())
	{
		game.gameState.stopResting();
	}
	else
	{
		game.setNextContext(PauseMenuUI::ContextName);
	}
}
