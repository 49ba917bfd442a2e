#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "AutomapUiMVC.h"
#include "AutomapUiState.h"

#include "Assets/DovraTextureName.h"
#include "Assets/TextureAsset.h"
#include "Assets/TextureUtils.h"
#include "Game/Game.h"
#include "Input/InputActionMapName.h"
#include "UI/UiCursorOverrideState.h"
#include "UI/UiLibrary.h"
#include "World/Chunk.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"

namespace
{
	UiElementInitInfo makeAutomapElementInfo(const std::string &name, int drawOrder)
	{
		UiElementInitInfo elementInfo;
		elementInfo.name = name;
		elementInfo.pivot = UiPivotType::TopLeft;
		elementInfo.clipRect = Rect(AutomapUiView::CLIP_X, AutomapUiView::CLIP_Y, AutomapUiView::CLIP_WIDTH, AutomapUiView::CLIP_HEIGHT);
		elementInfo.drawOrder = drawOrder;
		elementInfo.renderSpace = UiRenderSpace::Classic;
		return elementInfo;
	}

	// The picture as a new UI texture; -1 when it can't be made. A texture that can't be filled is kept.
	int makeAutomapTexture(Game &game)
	{
		const AutomapUiView::MapSource source = AutomapUiView::makeMapSource(game);
		AutomapUI::state.offset = AutomapUiModel::makeInitialOffset(source.playerVoxel.x, source.playerVoxel.y);
		Buffer2D<Color> texels;
		AutomapUiView::drawMap(source, texels);

		const int textureID = game.renderer.createUiTexture(AutomapUiView::TEXTURE_SIZE, AutomapUiView::TEXTURE_SIZE);
		if (textureID < 0)
		{
			DebugLogError("Couldn't create UI texture for automap.");
			return -1;
		}

		const int byteCount = texels.getWidth() * texels.getHeight() * static_cast<int>(sizeof(Color));
		if (!game.renderer.populateUiTexture(
		        textureID, Span<const std::byte>(reinterpret_cast<const std::byte *>(texels.begin()), byteCount), nullptr))
		{
			DebugLogError("Couldn't populate UI texture for automap.");
		}

		return textureID;
	}

	// A label for every building that directions marked, placed by update.
	void createDirectionsEntryTextBoxes(Game &game)
	{
		for (const DialogueDirectionsDetailEntry &entry : game.gameState.getAutomapDirectionsEntries())
		{
			UiTextBoxInitInfo textBoxInfo;
			textBoxInfo.worstCaseText = entry.name;
			textBoxInfo.text = entry.name;
			textBoxInfo.fontName = AutomapUiView::LabelFontName;
			textBoxInfo.textColor = AutomapUiView::LabelTextColor;
			textBoxInfo.alignment = TextAlignment::TopLeft;
			game.uiManager.createTextBox(makeAutomapElementInfo(AutomapUiModel::makeDirectionsEntryElementName(entry), 2), textBoxInfo,
			                             AutomapUI::state.contextInstID, game.renderer);
		}
	}
} // namespace

AutomapUiState::AutomapUiState() : game(nullptr), contextInstID(-1), automapTextureID(-1), cursorTextureID(-1) {}

AutomapUiState AutomapUI::state;

void AutomapUI::create(Game &game)
{
	AutomapUiState &state = AutomapUI::state;
	state.game = &game;
	state.automapTextureID = makeAutomapTexture(game);

	// Without its cursor the screen keeps the default one.
	const TextureAsset paletteAsset { std::string(DovraTextureName::Automap) };
	if (!TextureUtils::tryAllocUiTexture(TextureAsset(std::string(DovraTextureName::QuillCursor)), paletteAsset, game.textureManager,
	                                     game.renderer, &state.cursorTextureID))
	{
		DebugLogError("Couldn't create UI texture for automap cursor.");
		state.cursorTextureID = -1;
	}

	UiManager &uiManager = game.uiManager;
	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(AutomapUI::ContextName);
	state.contextInstID = uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);
	uiManager.addMouseButtonHeldListener(AutomapUI::onMouseButtonHeld, AutomapUI::ContextName, game.inputManager);

	if (state.automapTextureID >= 0)
	{
		uiManager.createImage(makeAutomapElementInfo(AutomapUI::AutomapTextureElementName, 1), state.automapTextureID, state.contextInstID,
		                      game.renderer);
	}

	const int locationTextBoxID = uiManager.getElementByName(AutomapUI::LocationTextBoxElementName);
	if (locationTextBoxID >= 0)
	{
		uiManager.setTextBoxText(locationTextBoxID, AutomapUiModel::getLocationName(game.gameState));
	}
	else
	{
		DebugLogErrorFormat("The \"%s\" layout has no \"%s\".", AutomapUI::ContextName, AutomapUI::LocationTextBoxElementName);
	}

	createDirectionsEntryTextBoxes(game);

	if (state.cursorTextureID >= 0)
	{
		game.setCursorOverride(UiCursorOverrideState(state.cursorTextureID, UiPivotType::BottomLeft));
	}
	else
	{
		game.setCursorOverride(std::nullopt);
	}

	game.inputManager.setInputActionMapActive(InputActionMapName::Automap, true);
	AutomapUI::update(0.0);
}

void AutomapUI::destroy()
{
	AutomapUiState &state = AutomapUI::state;
	Game &game = *state.game;
	if (state.contextInstID >= 0)
	{
		game.uiManager.freeContext(state.contextInstID, game.inputManager, game.renderer);
		state.contextInstID = -1;
	}

	for (int *textureID : { &state.automapTextureID, &state.cursorTextureID })
	{
		if (*textureID >= 0)
		{
			game.renderer.freeUiTexture(*textureID);
			*textureID = -1;
		}
	}

	game.setCursorOverride(std::nullopt);
	game.inputManager.setInputActionMapActive(InputActionMapName::Automap, false);
}

void AutomapUI::update(double)
{
	AutomapUiState &state = AutomapUI::state;
	Game &game = *state.game;
	UiManager &uiManager = game.uiManager;
	const Int2 texturePosition = AutomapUiView::getTexturePosition(state.offset);
	const int textureElementID = uiManager.getElementByName(AutomapUI::AutomapTextureElementName);
	if (textureElementID >= 0)
	{
		uiManager.setTransformPosition(textureElementID, texturePosition);
	}

	const Double3 position = game.player.getPhysicsPosition();
	const Int2 playerChunk(static_cast<int>(std::floor(position.x / Chunk::WIDTH)),
	                       static_cast<int>(std::floor(position.z / Chunk::DEPTH)));
	for (const DialogueDirectionsDetailEntry &entry : game.gameState.getAutomapDirectionsEntries())
	{
		const int elementID = uiManager.getElementByName(AutomapUiModel::makeDirectionsEntryElementName(entry).c_str());
		if (elementID >= 0)
		{
			uiManager.setTransformPosition(elementID,
			                               AutomapUiView::getDirectionsEntryPosition(texturePosition, entry.position, playerChunk));
		}
	}
}

void AutomapUI::onMouseButtonHeld(Game &game, MouseButtonType mouseButtonType, const Int2 &position, double dt)
{
	if (mouseButtonType != MouseButtonType::Left)
	{
		return;
	}

	const Int2 classicPoint = game.window.nativeToOriginal(position);
	AutomapUI::state.offset = AutomapUI::state.offset + AutomapUiModel::getScrollDelta(classicPoint, dt);
}

void AutomapUI::onExitButtonSelected(MouseButtonType)
{
	AutomapUI::state.game->setNextContext(AutomapUI::GameWorldContextName);
}

void AutomapUI::onExitInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		AutomapUI::state.game->setNextContext(AutomapUI::GameWorldContextName);
	}
}
