#include <optional>
#include <string>

#include "FastTravelUiMVC.h"
#include "ProvinceMapUiState.h"
#include "ScreenUiUtils.h"
#include "WorldMapUiMVC.h"
#include "WorldMapUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/TextureAsset.h"
#include "Assets/TextureUtils.h"
#include "Game/Game.h"
#include "Input/InputActionMapName.h"
#include "UI/UiLibrary.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"

namespace
{
	constexpr const char *WorldMapGameWorldContextName = "GameWorld";

	// The player's province's name picked out, at the place its image of the names file gives. A names file
	// that is missing, places nothing or lacks the province shows no name (one error line); the map still works.
	void createHighlightedProvinceImage(Game &game, int provinceID)
	{
		WorldMapUiState &state = WorldMapUI::state;
		const char *filename = WorldMapUI::HighlightedProvinceFilename;
		TextureManager &textureManager = game.textureManager;
		const std::optional<int> metadataID = textureManager.tryGetMetadataID(filename);
		if (!metadataID.has_value())
		{
			DebugLogErrorFormat("Couldn't get texture file metadata for \"%s\"; no province name is highlighted.", filename);
			return;
		}

		const TextureFileMetadata &metadata = textureManager.getMetadata(*metadataID);
		if (!metadata.hasOffsets() || (provinceID < 0) || (provinceID >= metadata.getTextureCount()))
		{
			DebugLogErrorFormat("\"%s\" places no image for province %d; no province name is highlighted.", filename, provinceID);
			return;
		}

		const TextureAsset paletteAsset { std::string(WorldMapUI::PaletteFilename) };
		if (!TextureUtils::tryAllocUiTexture(TextureAsset(filename, provinceID), paletteAsset, textureManager, game.renderer,
		                                     &state.highlightedProvinceTextureID))
		{
			state.highlightedProvinceTextureID = -1;
			return;
		}

		game.uiManager.createImage(
		    UiElementInitInfo(WorldMapUI::HighlightedProvinceImageName, metadata.getOffset(provinceID), UiPivotType::TopLeft, 1),
		    state.highlightedProvinceTextureID, state.contextInstID, game.renderer);
	}

	// One texture per frame of the horse; the list stays empty (one error line) without the file or its frames.
	void allocFastTravelFrameTextures(Game &game)
	{
		WorldMapUiState &state = WorldMapUI::state;
		ScreenUiUtils::freeTextures(game, state.fastTravelTextureIDs);

		const char *filename = WorldMapUI::FastTravelAnimationFilename;
		const std::optional<int> metadataID = game.textureManager.tryGetMetadataID(filename);
		if (!metadataID.has_value())
		{
			DebugLogErrorFormat("Couldn't get texture file metadata for fast travel animation \"%s\".", filename);
			return;
		}

		const int frameCount = game.textureManager.getMetadata(*metadataID).getTextureCount();
		if (frameCount <= 0)
		{
			DebugLogErrorFormat("No textures in fast travel animation \"%s\".", filename);
			return;
		}

		const TextureAsset paletteAsset { std::string(WorldMapUI::PaletteFilename) };
		state.fastTravelTextureIDs.init(frameCount);
		state.fastTravelTextureIDs.fill(-1);
		for (int i = 0; i < frameCount; i++)
		{
			int textureID = -1;
			if (!TextureUtils::tryAllocUiTexture(TextureAsset(filename, i), paletteAsset, game.textureManager, game.renderer, &textureID))
			{
				DebugLogErrorFormat("Couldn't create UI texture for fast travel animation \"%s\" frame %d.", filename, i);
				continue;
			}

			state.fastTravelTextureIDs.set(i, textureID);
		}
	}

	void leaveWorldMapToGameWorld(Game &game)
	{
		game.gameState.setTravelData(std::nullopt);
		game.setNextContext(WorldMapGameWorldContextName);
	}
} // namespace

WorldMapUiState::WorldMapUiState()
    : game(nullptr), contextInstID(-1), highlightedProvinceTextureID(-1), fastTravelRequested(false), frameSeconds(0.0),
      elapsedSeconds(0.0), targetSeconds(0.0), frameIndex(-1)
{
}

WorldMapUiState::~WorldMapUiState() = default;

WorldMapUiState WorldMapUI::state;

void WorldMapUI::create(Game &game)
{
	WorldMapUiState &state = WorldMapUI::state;
	state.game = &game;
	const int provinceID = game.gameState.getProvinceIndex();
	allocFastTravelFrameTextures(game);

	state.frameSeconds = 0.0;
	state.elapsedSeconds = 0.0;
	state.targetSeconds = 0.0;
	state.frameIndex = 0;
	if (state.fastTravelRequested)
	{
		const std::optional<TravelData> &travelData = game.gameState.getTravelData();
		DebugAssertMsg(travelData.has_value(), "travelData != nullptr");
		state.targetSeconds = WorldMapUiModel::getAnimationSeconds(travelData->travelDays);
	}

	UiManager &uiManager = game.uiManager;
	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(WorldMapUI::ContextName);
	state.contextInstID = uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);
	createHighlightedProvinceImage(game, provinceID);
	uiManager.addMouseButtonChangedListener(WorldMapUI::onMouseButtonChanged, WorldMapUI::ContextName, game.inputManager);

	// Without frames the journey runs its time with no horse to show.
	if (state.fastTravelTextureIDs.getCount() > 0)
	{
		const int popUpID = uiManager.createImage(
		    UiElementInitInfo(WorldMapUI::FastTravelPopUpImageName, WorldMapUI::FAST_TRAVEL_POP_UP_POSITION, UiPivotType::Middle, 2),
		    state.fastTravelTextureIDs.get(0), state.contextInstID, game.renderer);
		uiManager.setElementActive(popUpID, state.fastTravelRequested);
	}

	game.setCursorOverride(std::nullopt);
	game.inputManager.setInputActionMapActive(InputActionMapName::WorldMap, true);
}

void WorldMapUI::destroy()
{
	WorldMapUiState &state = WorldMapUI::state;
	Game &game = *state.game;
	if (state.contextInstID >= 0)
	{
		game.uiManager.freeContext(state.contextInstID, game.inputManager, game.renderer);
		state.contextInstID = -1;
	}

	if (state.highlightedProvinceTextureID >= 0)
	{
		game.renderer.freeUiTexture(state.highlightedProvinceTextureID);
		state.highlightedProvinceTextureID = -1;
	}

	ScreenUiUtils::freeTextures(game, state.fastTravelTextureIDs);
	state.fastTravelRequested = false;
	game.inputManager.setInputActionMapActive(InputActionMapName::WorldMap, false);
}

void WorldMapUI::update(double dt)
{
	WorldMapUiState &state = WorldMapUI::state;
	if (!state.fastTravelRequested)
	{
		return;
	}

	Game &game = *state.game;
	const std::optional<TravelData> &travelData = game.gameState.getTravelData();
	DebugAssertMsg(travelData.has_value(), "travelData != nullptr");

	const int frameCount = state.fastTravelTextureIDs.getCount();
	if (frameCount > 0)
	{
		WorldMapUiModel::advanceAnimation(dt, frameCount, &state.frameSeconds, &state.frameIndex);
	}

	state.elapsedSeconds += dt;
	if (state.targetSeconds <= state.elapsedSeconds)
	{
		// The journey is over whatever the arrival makes of it: it runs once, even where it changes no context.
		const TravelData journey = *travelData;
		state.fastTravelRequested = false;
		FastTravelUiController::onAnimationFinished(game, journey.provinceID, journey.locationID, journey.travelDays);
	}

	if (frameCount > 0)
	{
		UiManager &uiManager = game.uiManager;
		uiManager.setImageTexture(uiManager.getElementByName(WorldMapUI::FastTravelPopUpImageName),
		                          state.fastTravelTextureIDs.get(state.frameIndex));
	}
}

void WorldMapUI::onMouseButtonChanged(Game &game, MouseButtonType mouseButtonType, const Int2 &position, bool pressed)
{
	if ((mouseButtonType != MouseButtonType::Left) || !pressed || WorldMapUI::state.fastTravelRequested)
	{
		return;
	}

	const Int2 point = game.window.nativeToOriginal(position);
	const int maskIndex = WorldMapUiModel::getClickedMaskIndex(BinaryAssetLibrary::getInstance().getWorldMapMasks(), point);
	if (maskIndex == WorldMapUiModel::EXIT_MASK_INDEX)
	{
		leaveWorldMapToGameWorld(game);
	}
	else if (maskIndex >= 0)
	{
		ProvinceMapUI::state.provinceID = maskIndex;
		game.setNextContext(ProvinceMapUI::ContextName);
	}
}

void WorldMapUI::onBackButtonSelected(MouseButtonType)
{
	if (!WorldMapUI::state.fastTravelRequested)
	{
		leaveWorldMapToGameWorld(*WorldMapUI::state.game);
	}
}

void WorldMapUI::onBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed && !WorldMapUI::state.fastTravelRequested)
	{
		leaveWorldMapToGameWorld(*values.game);
	}
}
