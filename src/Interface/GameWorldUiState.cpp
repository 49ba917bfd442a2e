#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "SDL_scancode.h"

#include "GameWorldUiConversation.h"
#include "GameWorldUiModel.h"
#include "GameWorldUiReactions.h"
#include "GameWorldUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraPaletteName.h"
#include "Assets/TextAssetLibrary.h"
#include "Assets/TextureUtils.h"
#include "Entities/CreatureDefinitionLibrary.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Game/Game.h"
#include "Game/GameCombatContext.h"
#include "Input/InputActionMapName.h"
#include "Items/ItemLibrary.h"
#include "Player/Player.h"
#include "Player/PlayerLogic.h"
#include "Player/WeaponAnimationLibrary.h"
#include "Player/WeaponAnimationUtils.h"
#include "Stats/CharacterClassLibrary.h"
#include "Time/ClockLibrary.h"
#include "UI/UiLibrary.h"
#include "World/MapDefinition.h"
#include "WorldMap/LocationDefinition.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"
#include "utilities/String.h"

namespace
{
	constexpr int GAME_WORLD_WEAPON_SCENE_WIDTH = 320;
	constexpr int GAME_WORLD_WEAPON_SCENE_HEIGHT = 147;
	constexpr int GAME_WORLD_COMPASS_SLIDER_Y = 7;
	constexpr int GAME_WORLD_MODERN_BARS_X = 48;
	constexpr int GAME_WORLD_MODERN_BARS_BOTTOM_MARGIN = 32;
	constexpr int GAME_WORLD_MELEE_DIRECTION_COUNT = 8;
	constexpr int GAME_WORLD_MIDDLE_CURSOR_REGION = 4; // Clicks there reach into the world.

	const Int2 GameWorldClassicBarsPosition(57, 194);
	const Int2 GameWorldModernReticlePosition(160, 100);
	const Int2 GameWorldClassicReticlePosition(160, 73);
	const Int2 GameWorldModernLowerTextPosition(160, 171);
	const Int2 GameWorldClassicLowerTextPosition(160, 144);
	const Int2 GameWorldActionTextPosition(160, 20);

	bool isGameWorldModern(const Game &game)
	{
		return game.options.getGraphics_ModernInterface();
	}

	Int2 getGameWorldSceneViewDims(const Game &game)
	{
		return game.window.getSceneViewDimensions();
	}

	double getGameWorldHurtAspectRatio(const Game &game)
	{
		const Int2 sceneViewDims = getGameWorldSceneViewDims(game);
		return static_cast<double>(sceneViewDims.x) / static_cast<double>(sceneViewDims.y);
	}

	// The weapon in hand is drawn unless it is sheathed.
	bool isPlayerWeaponVisible(const Player &player)
	{
		const WeaponAnimationDefinition &animDef =
		    WeaponAnimationLibrary::getInstance().getDefinition(player.getEquippedWeaponAnimationDefID());
		const int stateIndex = player.weaponAnimInst.currentStateIndex;
		if (stateIndex < 0)
		{
			return false;
		}

		DebugAssertIndex(stateIndex, WeaponAnimationDefinition::MAX_STATES);
		return std::string_view(animDef.states[stateIndex].name) != WeaponAnimationUtils::STATE_SHEATHED;
	}

	bool isGameWorldCompassShown(const Game &game)
	{
		return game.options.getMisc_ShowCompass() && !game.gameState.isResting();
	}

	void setGameWorldCompassActive(UiManager &uiManager, bool active)
	{
		uiManager.setElementActive(GameWorldUI::state.compassSliderID, active);
		uiManager.setElementActive(GameWorldUI::state.compassFrameID, active);
	}

	void allocGameWorldKeyTextures(Game &game)
	{
		GameWorldUiState &state = GameWorldUI::state;
		const std::optional<int> metadataID = game.textureManager.tryGetMetadataID(GameWorldUiView::KeysFilename);
		int keyCount = 0;
		if (metadataID.has_value())
		{
			// One image per key slot at most: the slots are all a key image can show.
			const int imageCount = game.textureManager.getMetadata(*metadataID).getTextureCount();
			keyCount = std::min(imageCount, Player::KEY_INVENTORY_SIZE);
		}
		else
		{
			DebugLogErrorFormat("Couldn't get texture file metadata ID for key textures \"%s\".", GameWorldUiView::KeysFilename);
		}

		state.keyTextureIDs.assign(keyCount, -1);
		for (int i = 0; i < keyCount; i++)
		{
			if (!TextureUtils::tryAllocUiTexture(TextureAsset(GameWorldUiView::KeysFilename, i), TextureAsset(DovraPaletteName::Default),
			                                     game.textureManager, game.renderer, &state.keyTextureIDs[i]))
			{
				DebugCrashFormat("Couldn't create UI texture for key %d.", i);
			}
		}
	}

	void createGameWorldCodeElements(Game &game, bool modern)
	{
		GameWorldUiState &state = GameWorldUI::state;
		UiManager &uiManager = game.uiManager;
		Renderer &renderer = game.renderer;
		const Int2 windowDims = game.window.getPixelDimensions();

		const WeaponAnimationDefinition &fistsDef = WeaponAnimationLibrary::getInstance().getDefinition(-1);
		const int fistsTextureID = uiManager.getOrAddTexture(fistsDef.frames[0].textureAsset, TextureAsset(DovraPaletteName::Default),
		                                                     game.textureManager, renderer);
		UiElementInitInfo weaponInfo(GameWorldUI::WeaponImageName, Int2::Zero, UiPivotType::TopLeft, 0);
		weaponInfo.sizeType = modern ? UiTransformSizeType::Manual : UiTransformSizeType::Content;
		weaponInfo.renderSpace = modern ? UiRenderSpace::Native : UiRenderSpace::Classic;
		state.weaponImageID = uiManager.createImage(weaponInfo, fistsTextureID, state.contextID, renderer);

		state.keyImageIDs.clear();
		for (int i = 0; i < static_cast<int>(state.keyTextureIDs.size()); i++)
		{
			const std::string name = String::format(GameWorldUI::KeyImageNameFormat, i);
			state.keyImageIDs.push_back(uiManager.createImage(UiElementInitInfo(name, Int2(8, 16 + (10 * i)), UiPivotType::TopLeft, 0),
			                                                  state.keyTextureIDs[i], state.contextID, renderer));
		}

		GameWorldUI::updateDoorKeys();

		const Int2 barsPosition =
		    modern ? game.window.nativeToOriginal(Int2(GAME_WORLD_MODERN_BARS_X, windowDims.y - GAME_WORLD_MODERN_BARS_BOTTOM_MARGIN))
		           : GameWorldClassicBarsPosition;
		state.statusBarsImageID =
		    uiManager.createImage(UiElementInitInfo(GameWorldUI::PlayerStatusBarsImageName, barsPosition, UiPivotType::BottomLeft, 5),
		                          state.statusBarsTextureID, state.contextID, renderer);

		const Int2 reticlePosition = modern ? GameWorldModernReticlePosition : GameWorldClassicReticlePosition;
		state.reticleImageID =
		    uiManager.createImage(UiElementInitInfo(GameWorldUI::ModernModeReticleImageName, reticlePosition, UiPivotType::Middle, 1),
		                          state.modernModeCursorTextureID, state.contextID, renderer);

		UiElementInitInfo hurtInfo(GameWorldUI::PlayerHurtImageName, Int2::Zero, UiPivotType::TopLeft, 3);
		hurtInfo.sizeType = UiTransformSizeType::Manual;
		hurtInfo.size = getGameWorldSceneViewDims(game);
		hurtInfo.renderSpace = UiRenderSpace::Native;
		state.hurtImageID = uiManager.createImage(hurtInfo, state.playerHurtTextureID, state.contextID, renderer);
		uiManager.setElementActive(state.hurtImageID, false);
	}

	// The elements the frame update and the reactions change, looked up once.
	void findGameWorldLayoutElements(const UiManager &uiManager)
	{
		GameWorldUiState &state = GameWorldUI::state;
		state.triggerTextBoxID = uiManager.getElementByName(GameWorldUI::TriggerTextBoxName);
		state.actionTextBoxID = uiManager.getElementByName(GameWorldUI::ActionTextBoxName);
		state.effectTextBoxID = uiManager.getElementByName(GameWorldUI::EffectTextBoxName);
		state.campingHoursTextBoxID = uiManager.getElementByName(GameWorldUI::CampingHoursTextBoxName);
		state.statusGradientImageID = uiManager.getElementByName(GameWorldUI::StatusGradientImageName);
		state.compassSliderID = uiManager.getElementByName(GameWorldUI::CompassSliderName);
		state.compassFrameID = uiManager.getElementByName(GameWorldUI::CompassFrameName);
	}

	void updateGameWorldWeapon(Game &game, bool modern)
	{
		GameWorldUiState &state = GameWorldUI::state;
		UiManager &uiManager = game.uiManager;
		const Player &player = game.player;
		const WeaponAnimationDefinition &animDef =
		    WeaponAnimationLibrary::getInstance().getDefinition(player.getEquippedWeaponAnimationDefID());

		// A state without frames (its file had no screen offsets, which start-up logged) shows no weapon.
		const bool visible = isPlayerWeaponVisible(player) && (animDef.states[player.weaponAnimInst.currentStateIndex].frameCount > 0);
		uiManager.setElementActive(state.weaponImageID, visible);
		if (!visible)
		{
			return;
		}

		const WeaponAnimationDefinitionState &animState = animDef.states[player.weaponAnimInst.currentStateIndex];
		const int frameCount = animState.frameCount;
		const double framePosition = std::clamp(player.weaponAnimInst.progressPercent * static_cast<double>(frameCount), 0.0,
		                                        std::max(static_cast<double>(frameCount) - 0.00001, 0.0));
		const int frameIndex = animState.framesIndex + std::clamp(static_cast<int>(framePosition), 0, frameCount - 1);
		DebugAssertIndex(frameIndex, WeaponAnimationDefinition::MAX_FRAMES);
		const WeaponAnimationDefinitionFrame &frame = animDef.frames[frameIndex];

		const int textureID =
		    uiManager.getOrAddTexture(frame.textureAsset, TextureAsset(DovraPaletteName::Default), game.textureManager, game.renderer);
		const std::optional<Int2> textureDims = game.renderer.tryGetUiTextureDims(textureID);
		DebugAssertMsg(textureDims.has_value(), "weaponTextureDims.has_value()");

		Int2 position(frame.xOffset, frame.yOffset);
		Int2 size = *textureDims;
		if (modern)
		{
			const Int2 windowDims = game.window.getPixelDimensions();
			auto scale = [](int value, int from, int to)
			{ return static_cast<int>(std::round((static_cast<double>(value) / static_cast<double>(from)) * static_cast<double>(to))); };

			position = Int2(scale(frame.xOffset, GAME_WORLD_WEAPON_SCENE_WIDTH, windowDims.x),
			                scale(frame.yOffset, GAME_WORLD_WEAPON_SCENE_HEIGHT, windowDims.y));
			size = Int2(scale(textureDims->x, GAME_WORLD_WEAPON_SCENE_WIDTH, windowDims.x),
			            scale(textureDims->y, GAME_WORLD_WEAPON_SCENE_HEIGHT, windowDims.y));
		}

		uiManager.setTransformPosition(state.weaponImageID, position);
		uiManager.setTransformSize(state.weaponImageID, size);
		uiManager.setImageTexture(state.weaponImageID, textureID);
	}

	void updateGameWorldStatusBars(Game &game)
	{
		GameWorldUiState &state = GameWorldUI::state;
		const Player &player = game.player;
		auto isSameHeight = [](double current, double maximum, const std::pair<double, double> &shown)
		{ return GameWorldUiView::getStatusBarHeight(current, maximum) == GameWorldUiView::getStatusBarHeight(shown.first, shown.second); };

		if (isSameHeight(player.currentHealth, player.maxHealth, state.shownHealth) &&
		    isSameHeight(player.currentStamina, player.maxStamina, state.shownStamina) &&
		    isSameHeight(player.currentSpellPoints, player.maxSpellPoints, state.shownSpellPoints))
		{
			return;
		}

		state.shownHealth = { player.currentHealth, player.maxHealth };
		state.shownStamina = { player.currentStamina, player.maxStamina };
		state.shownSpellPoints = { player.currentSpellPoints, player.maxSpellPoints };
		GameWorldUiView::updateStatusBarsTexture(state.statusBarsTextureID, player, game.renderer);
	}

	void updateGameWorldClassicCursor(Game &game)
	{
		const GameWorldUiState &state = GameWorldUI::state;
		const Int2 mousePosition = game.inputManager.getMousePosition();
		for (int i = 0; i < GameWorldUiView::CURSOR_REGION_COUNT; i++)
		{
			if (state.nativeCursorRegions[i].contains(mousePosition))
			{
				const int textureID = state.arrowCursorTextureIDs[i];
				DebugAssertMsg(textureID >= 0, "textureID >= 0");
				game.setCursorOverride(UiCursorOverrideState(textureID, GameWorldUiView::ArrowCursorPivotTypes[i]));
				return;
			}
		}

		game.setCursorOverride(std::nullopt);
	}

	void freeGameWorldTexture(Renderer &renderer, int &textureID)
	{
		if (textureID >= 0)
		{
			renderer.freeUiTexture(textureID);
			textureID = -1;
		}
	}
} // namespace

GameWorldUiState::GameWorldUiState()
{
	this->game = nullptr;
	this->contextID = -1;
	this->textPopUpContextID = -1;
	this->lootPopUpContextID = -1;
	this->campModalContextID = -1;
	this->campManualHoursModalContextID = -1;
	this->conversationModalContextID = -1;
	this->shopkeeperBackgroundContextID = -1;
	this->statusBarsTextureID = -1;
	this->playerHurtTextureID = -1;
	this->modernModeCursorTextureID = -1;
	this->shownHealth = { 0.0, 0.0 };
	this->shownStamina = { 0.0, 0.0 };
	this->shownSpellPoints = { 0.0, 0.0 };
	this->interactionType = GameWorldInteractionType::Normal;
	this->triggerTextRemainingSeconds = 0.0;
	this->actionTextRemainingSeconds = 0.0;
	this->effectTextRemainingSeconds = 0.0;
	this->playerHurtRemainingSeconds = 0.0;
	this->lootEntityID = -1;
	this->weaponImageID = -1;
	this->statusBarsImageID = -1;
	this->reticleImageID = -1;
	this->hurtImageID = -1;
	this->triggerTextBoxID = -1;
	this->actionTextBoxID = -1;
	this->effectTextBoxID = -1;
	this->campingHoursTextBoxID = -1;
	this->statusGradientImageID = -1;
	this->compassSliderID = -1;
	this->compassFrameID = -1;
}

GameWorldUiState::~GameWorldUiState() = default;

void GameWorldUiState::updateNativeCursorRegions(int width, int height)
{
	this->nativeCursorRegions = GameWorldUiView::makeNativeCursorRegions(width, height);
}

GameWorldUiState GameWorldUI::state;

Game &GameWorldUI::getGame()
{
	DebugAssert(GameWorldUI::state.game != nullptr);
	return *GameWorldUI::state.game;
}

double GameWorldUI::getTextSeconds(const std::string &text, double minSeconds)
{
	return std::max(TEXT_SECONDS_PER_CHARACTER * static_cast<double>(text.size()), minSeconds);
}

void GameWorldUI::create(Game &game)
{
	GameWorldUiState &state = GameWorldUI::state;
	state.game = &game;
	UiManager &uiManager = game.uiManager;
	Renderer &renderer = game.renderer;
	Player &player = game.player;
	const bool modern = isGameWorldModern(game);
	const Int2 windowDims = game.window.getPixelDimensions();

	state.statusBarsTextureID = GameWorldUiView::allocStatusBarsTexture(game.textureManager, renderer);
	allocGameWorldKeyTextures(game);
	state.arrowCursorTextureIDs.clear();
	for (int i = 0; i < GameWorldUiView::CURSOR_REGION_COUNT; i++)
	{
		state.arrowCursorTextureIDs.push_back(GameWorldUiView::allocArrowCursorTexture(i, game.textureManager, renderer));
	}

	state.playerHurtTextureID =
	    GameWorldUiView::allocPlayerHurtTexture(getGameWorldHurtAspectRatio(game), game.window.fullGameWindow, renderer);
	state.modernModeCursorTextureID = GameWorldUiView::allocModernModeReticleTexture(renderer);

	state.updateNativeCursorRegions(windowDims.x, windowDims.y);
	state.shownHealth = { player.currentHealth, player.maxHealth };
	state.shownStamina = { player.currentStamina, player.maxStamina };
	state.shownSpellPoints = { player.currentSpellPoints, player.maxSpellPoints };
	state.interactionType = GameWorldInteractionType::Normal;
	state.playerStatusSnapshot = GameWorldPlayerStatusSnapshot();

	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(GameWorldUI::ContextName);
	state.contextID = uiManager.createContext(contextDef, game.inputManager, game.textureManager, renderer);

	const std::pair<int *, const char *> subContexts[] = { { &state.textPopUpContextID, TextPopUpContextName },
		                                                   { &state.lootPopUpContextID, LootPopUpContextName },
		                                                   { &state.campModalContextID, CampModalContextName },
		                                                   { &state.campManualHoursModalContextID, CampManualHoursModalContextName },
		                                                   { &state.conversationModalContextID, ConversationModalContextName },
		                                                   { &state.shopkeeperBackgroundContextID, ShopkeeperBackgroundContextName } };

	for (const auto &[contextID, name] : subContexts)
	{
		const int drawOrder = (contextID == &state.conversationModalContextID) ? 2 : 1;
		*contextID = uiManager.createContext(UiContextInitInfo(name, drawOrder));
		uiManager.setContextEnabled(*contextID, false);
	}

	findGameWorldLayoutElements(uiManager);
	createGameWorldCodeElements(game, modern);

	const TextureAsset portraitAsset = GameWorldUiView::getPlayerPortraitTextureAsset(player.male, player.raceID, player.portraitID);
	const int portraitTextureID =
	    uiManager.getOrAddTexture(portraitAsset, TextureAsset(DovraPaletteName::Default), game.textureManager, renderer);
	uiManager.setImageTexture(uiManager.getElementByName(PlayerPortraitImageName), portraitTextureID);
	uiManager.setTextBoxText(uiManager.getElementByName(PlayerNameTextBoxName), player.displayName);

	const Int2 lowerTextPosition = modern ? GameWorldModernLowerTextPosition : GameWorldClassicLowerTextPosition;
	uiManager.setTransformPosition(state.triggerTextBoxID, lowerTextPosition);
	uiManager.setTransformPosition(state.effectTextBoxID, lowerTextPosition);
	uiManager.setTransformPosition(state.actionTextBoxID, GameWorldActionTextPosition);

	const bool castsMagic = CharacterClassLibrary::getInstance().getDefinition(player.classID).castsMagic;
	uiManager.setElementActive(uiManager.getElementByName(NoMagicImageName), !modern && !castsMagic);

	if (!modern)
	{
		uiManager.setElementActive(state.reticleImageID, false);
	}
	else
	{
		for (const char *name : { InterfaceImageName, StatusGradientImageName, PlayerPortraitImageName, PlayerNameTextBoxName })
		{
			uiManager.setElementActive(uiManager.getElementByName(name), false);
		}

		for (const char *name : ButtonNames)
		{
			uiManager.setElementActive(uiManager.getElementByName(name), false);
		}

		uiManager.setElementActive(game.cursorImageElementID, false);
		game.inputManager.setRelativeMouseMode(true);
		game.inputManager.warpMouseToWindowCenter();
	}

	GameWorldUiView::updateStatusBarsTexture(state.statusBarsTextureID, player, renderer);
	setGameWorldCompassActive(uiManager, isGameWorldCompassShown(game));

	uiManager.addMouseButtonChangedListener(GameWorldUI::onMouseButtonChanged, ContextName, game.inputManager);
	uiManager.addMouseButtonHeldListener(GameWorldUI::onMouseButtonHeld, ContextName, game.inputManager);
	uiManager.addWindowResizedListener(GameWorldUI::onWindowResized, ContextName, game.inputManager);

	game.shouldSimulateScene = true;
	game.shouldRenderScene = true;
	game.inputManager.setInputActionMapActive(InputActionMapName::GameWorld, true);

	state.reactions = std::make_unique<GameWorldUiReactions>(game);
	game.setGameWorldReactions(state.reactions.get());

	if (!state.pendingPopUpText.empty())
	{
		GameWorldUI::showTextPopUp(state.pendingPopUpText, GameWorldUiView::StatusPopUpFontName, TextAlignment::MiddleCenter);
	}
}

void GameWorldUI::destroy()
{
	GameWorldUiState &state = GameWorldUI::state;
	Game &game = GameWorldUI::getGame();
	UiManager &uiManager = game.uiManager;
	Renderer &renderer = game.renderer;

	game.setGameWorldReactions(nullptr);
	state.reactions.reset();
	game.dialogueManager.resetConversation();

	for (int *contextID : { &state.contextID, &state.textPopUpContextID, &state.lootPopUpContextID, &state.campModalContextID,
	                        &state.campManualHoursModalContextID, &state.conversationModalContextID, &state.shopkeeperBackgroundContextID })
	{
		if (*contextID >= 0)
		{
			uiManager.freeContext(*contextID, game.inputManager, renderer);
			*contextID = -1;
		}
	}

	freeGameWorldTexture(renderer, state.statusBarsTextureID);
	for (int &textureID : state.keyTextureIDs)
	{
		freeGameWorldTexture(renderer, textureID);
	}

	for (int &textureID : state.arrowCursorTextureIDs)
	{
		freeGameWorldTexture(renderer, textureID);
	}

	state.keyTextureIDs.clear();
	state.arrowCursorTextureIDs.clear();
	freeGameWorldTexture(renderer, state.playerHurtTextureID);
	freeGameWorldTexture(renderer, state.modernModeCursorTextureID);

	state.pendingPopUpText.clear();
	state.playerHurtRemainingSeconds = 0.0;
	state.shownHealth = { 0.0, 0.0 };
	state.shownStamina = { 0.0, 0.0 };
	state.shownSpellPoints = { 0.0, 0.0 };
	state.whereIsDetailEntries.clear();
	state.lootEntityID = -1;
	state.lootOnClosed = nullptr;
	state.keyImageIDs.clear();
	for (int *elementID : { &state.weaponImageID, &state.statusBarsImageID, &state.reticleImageID, &state.hurtImageID,
	                        &state.triggerTextBoxID, &state.actionTextBoxID, &state.effectTextBoxID, &state.campingHoursTextBoxID,
	                        &state.statusGradientImageID, &state.compassSliderID, &state.compassFrameID })
	{
		*elementID = -1;
	}

	// A pop-up open when the screen ends takes its keys and its typing along.
	game.inputManager.setInputActionMapActive(InputActionMapName::GameWorld, false);
	game.inputManager.setInputActionMapActive(InputActionMapName::Camping, false);
	GameWorldUI::setConversationMessageBoxInputActionMapActive(nullptr);
	game.inputManager.setTextInputMode(false);
	if (isGameWorldModern(game))
	{
		uiManager.setElementActive(game.cursorImageElementID, true);
		game.inputManager.setRelativeMouseMode(false);
		game.inputManager.warpMouseToWindowCenter();
	}

	// Whatever the classic cursor showed last is the screen's; the next screen starts with the arrow.
	game.setCursorOverride(std::nullopt);
	game.shouldSimulateScene = false;
	game.shouldRenderScene = false;
}

void GameWorldUI::update(double dt)
{
	GameWorldUiState &state = GameWorldUI::state;
	Game &game = GameWorldUI::getGame();
	UiManager &uiManager = game.uiManager;
	const Player &player = game.player;
	const bool modern = isGameWorldModern(game);

	uiManager.setTransformPosition(state.compassSliderID,
	                               Int2(GameWorldUiView::getCompassSliderX(player.yaw), GAME_WORLD_COMPASS_SLIDER_Y));
	setGameWorldCompassActive(uiManager, isGameWorldCompassShown(game));

	updateGameWorldWeapon(game, modern);

	if (modern)
	{
		const Int2 windowDims = game.window.getPixelDimensions();
		uiManager.setTransformPosition(
		    state.statusBarsImageID,
		    game.window.nativeToOriginal(Int2(GAME_WORLD_MODERN_BARS_X, windowDims.y - GAME_WORLD_MODERN_BARS_BOTTOM_MARGIN)));
	}

	updateGameWorldStatusBars(game);

	uiManager.setElementActive(state.triggerTextBoxID, state.triggerTextRemainingSeconds > 0.0);
	uiManager.setElementActive(state.actionTextBoxID, state.actionTextRemainingSeconds > 0.0);
	uiManager.setElementActive(state.effectTextBoxID, state.effectTextRemainingSeconds > 0.0);
	uiManager.setElementActive(state.campingHoursTextBoxID, game.gameState.isResting());

	if (!modern)
	{
		const int gradientIndex = GameWorldUiView::getStatusGradientIndex(player);
		const int gradientTextureID =
		    uiManager.getOrAddTexture(TextureAsset(GameWorldUiView::StatusGradientFilename, gradientIndex),
		                              TextureAsset(DovraPaletteName::Default), game.textureManager, game.renderer);
		uiManager.setImageTexture(state.statusGradientImageID, gradientTextureID);
		updateGameWorldClassicCursor(game);
	}

	const bool hurt = state.playerHurtRemainingSeconds > 0.0;
	uiManager.setElementActive(state.hurtImageID, hurt);
	if (hurt)
	{
		state.playerHurtRemainingSeconds = std::max(state.playerHurtRemainingSeconds - dt, 0.0);
	}
}

void GameWorldUI::onPauseChanged(bool paused)
{
	GameWorldUiState &state = GameWorldUI::state;
	Game &game = GameWorldUI::getGame();
	UiManager &uiManager = game.uiManager;
	const bool modern = isGameWorldModern(game);
	game.shouldSimulateScene = !paused;

	if (paused)
	{
		uiManager.setElementActive(state.weaponImageID, false);
		setGameWorldCompassActive(uiManager, false);
	}
	else
	{
		uiManager.setElementActive(state.weaponImageID, isPlayerWeaponVisible(game.player));
		setGameWorldCompassActive(uiManager, isGameWorldCompassShown(game));
	}

	// The screen's update, which shows the hours text only while resting, doesn't run under a pop-up: one opened as a
	// rest ends (or by an event after the one that ended it) would otherwise keep the last hours drawn beneath it.
	uiManager.setElementActive(state.campingHoursTextBoxID, game.gameState.isResting());

	GameWorldUI::updateDoorKeys();
	uiManager.setElementActive(state.reticleImageID, !paused && modern);

	if (paused)
	{
		for (const int textBoxID : { state.triggerTextBoxID, state.actionTextBoxID, state.effectTextBoxID })
		{
			uiManager.setElementActive(textBoxID, false);
		}

		game.setCursorOverride(std::nullopt);
	}

	if (modern)
	{
		uiManager.setElementActive(game.cursorImageElementID, paused);
		game.inputManager.setRelativeMouseMode(!paused);
		game.inputManager.warpMouseToWindowCenter();
	}
}

void GameWorldUI::updateDoorKeys()
{
	GameWorldUiState &state = GameWorldUI::state;
	Game &game = GameWorldUI::getGame();
	UiManager &uiManager = game.uiManager;
	const int keyTextureCount = static_cast<int>(state.keyTextureIDs.size());
	for (int i = 0; i < static_cast<int>(state.keyImageIDs.size()); i++)
	{
		const int elementID = state.keyImageIDs[i];
		const int keyID = game.player.keyInventory[i];
		bool active = (keyID != -1) && game.shouldSimulateScene;
		if (active && ((keyID < 0) || (keyID >= keyTextureCount)))
		{
			// A key the file has no picture of stays hidden rather than ending the game.
			DebugLogErrorFormat("No key image for key ID %d.", keyID);
			active = false;
		}

		uiManager.setElementActive(elementID, active);
		if (active)
		{
			const int textureID = state.keyTextureIDs[keyID];
			const std::optional<Int2> keyDims = game.renderer.tryGetUiTextureDims(textureID);
			DebugAssertMsg(keyDims.has_value(), "keyDimensions.has_value()");
			uiManager.setImageTexture(elementID, textureID);
			uiManager.setTransformSize(elementID, *keyDims);
		}
	}
}

void GameWorldUI::setActionText(const std::string &text)
{
	GameWorldUiState &state = GameWorldUI::state;
	GameWorldUI::getGame().uiManager.setTextBoxText(state.actionTextBoxID, text);
	state.actionTextRemainingSeconds = GameWorldUI::getTextSeconds(text, ACTION_TEXT_MIN_SECONDS);
}

void GameWorldUI::setInteractionType(GameWorldInteractionType type)
{
	GameWorldUiState &state = GameWorldUI::state;
	UiManager &uiManager = GameWorldUI::getGame().uiManager;
	state.interactionType = type;
	if (type == GameWorldInteractionType::Steal)
	{
		// Shown until the type changes again.
		uiManager.setTextBoxText(state.actionTextBoxID, BinaryAssetLibrary::getInstance().getExeData().thieving.thievingInteractionType);
		state.actionTextRemainingSeconds = std::numeric_limits<double>::infinity();
	}
	else
	{
		uiManager.setTextBoxText(state.actionTextBoxID, std::string());
		state.actionTextRemainingSeconds = 0.0;
	}
}

void GameWorldUI::interactWithWorld(Game &game, const Int2 &windowPoint, bool primary, bool isGKeyHeld)
{
	GameState &gameState = game.gameState;
	const MapDefinition &mapDef = gameState.getActiveMapDef();
	if (mapDef.getMapType() == MapType::None)
	{
		return;
	}

	const LevelInfoDefinition &levelInfoDef = mapDef.getLevelInfoForLevel(gameState.getActiveLevelIndex());
	CombatLogic::Context combat = GameCombatContext::make(game);

	// The wilderness around a city is the city's location too, with its people and its guards.
	std::optional<DovraCityType> cityType;
	const LocationDefinition &locationDef = gameState.getLocationDefinition();
	if (locationDef.getType() == LocationDefinitionType::City)
	{
		cityType = locationDef.getCityDef().cityType;
	}

	PlayerLogic::InteractionContext context { combat,
		                                      game.sceneManager.voxelChunkManager,
		                                      game.sceneManager.collisionChunkManager,
		                                      TextAssetLibrary::getInstance().getTemplateDat(),
		                                      ClockLibrary::getInstance(),
		                                      levelInfoDef,
		                                      GameWorldUiModel::makeScreenView(game),
		                                      GameWorldUI::state.interactionType,
		                                      mapDef.getMapType(),
		                                      cityType,
		                                      levelInfoDef.getCeilingScale() };
	PlayerLogic::handleScreenToWorldInteraction(windowPoint, primary, isGKeyHeld, context);
}

void GameWorldUI::onMouseButtonChanged(Game &game, MouseButtonType type, const Int2 &position, bool pressed)
{
	if (!pressed)
	{
		return;
	}

	game.gameState.stopResting();

	if (!isGameWorldModern(game))
	{
		if (!GameWorldUI::state.nativeCursorRegions[GAME_WORLD_MIDDLE_CURSOR_REGION].contains(position))
		{
			return;
		}

		if (type == MouseButtonType::Left)
		{
			const bool isGKeyHeld = game.inputManager.keyIsDown(SDL_SCANCODE_G);
			GameWorldUI::interactWithWorld(game, position, true, isGKeyHeld);
		}
		else if (type == MouseButtonType::Right)
		{
			GameWorldUI::interactWithWorld(game, position, false, false);
		}

		return;
	}

	if (type != MouseButtonType::Right)
	{
		return;
	}

	Player &player = game.player;
	const WeaponAnimationDefinition &animDef =
	    WeaponAnimationLibrary::getInstance().getDefinition(player.getEquippedWeaponAnimationDefID());
	const int stateIndex = player.weaponAnimInst.currentStateIndex;
	const bool isIdle = (stateIndex >= 0) && (stateIndex < animDef.stateCount) &&
	                    (std::string_view(animDef.states[stateIndex].name) == WeaponAnimationUtils::STATE_IDLE);
	const int weaponItemDefID = player.getEquippedWeaponItemDefID();
	const bool isRanged = (weaponItemDefID >= 0) && ItemLibrary::getInstance().getDefinition(weaponItemDefID).weapon.isRanged;
	if (isIdle && !isRanged)
	{
		player.queuedMeleeSwingDirection = game.random.next() % GAME_WORLD_MELEE_DIRECTION_COUNT;
	}
}

void GameWorldUI::onMouseButtonHeld(Game &, MouseButtonType, const Int2 &, double)
{
	// Held buttons steer and swing through the world tick, which reads the mouse itself.
}

void GameWorldUI::onWindowResized(int width, int height)
{
	GameWorldUiState &state = GameWorldUI::state;
	Game &game = GameWorldUI::getGame();
	state.updateNativeCursorRegions(width, height);

	freeGameWorldTexture(game.renderer, state.playerHurtTextureID);
	state.playerHurtTextureID =
	    GameWorldUiView::allocPlayerHurtTexture(getGameWorldHurtAspectRatio(game), game.window.fullGameWindow, game.renderer);
	game.uiManager.setTransformSize(state.hurtImageID, getGameWorldSceneViewDims(game));
	game.uiManager.setImageTexture(state.hurtImageID, state.playerHurtTextureID);
}
