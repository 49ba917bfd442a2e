#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "OptionsUiState.h"

#include "Game/Game.h"
#include "Math/Rect.h"
#include "Rendering/LockedTexture.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"
#include "UI/UiElementInitInfo.h"
#include "UI/UiLibrary.h"
#include "UI/UiListBoxItem.h"
#include "UI/UiManager.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"
#include "utilities/Span2D.h"

namespace
{
	// A UI texture of one colour, owned by the caller. Failures end the program: the screen can't be drawn.
	int makeOptionsFlatTexture(Renderer &renderer, const Int2 &dims, const Color &color, const char *createError, const char *lockError)
	{
		const int textureID = renderer.createUiTexture(dims.x, dims.y);
		if (textureID < 0)
		{
			DebugCrash(createError);
		}

		const LockedTexture lockedTexture = renderer.lockUiTexture(textureID);
		if (!lockedTexture.isValid())
		{
			DebugCrash(lockError);
		}

		const Span2D<uint32_t> texels = lockedTexture.getTexels32();
		for (int y = 0; y < texels.getHeight(); y++)
		{
			for (int x = 0; x < texels.getWidth(); x++)
			{
				texels.set(x, y, color.toBits());
			}
		}

		renderer.unlockUiTexture(textureID);
		return textureID;
	}

	int getOptionsElement(const char *name)
	{
		return OptionsUI::state.game->uiManager.getElementByName(name);
	}

	// The line under the mouse as the list box sees it now; -1 for none.
	int getOptionsHoveredLine(Game &game, int listBoxID)
	{
		return game.uiManager.getListBoxHoveredItemIndex(listBoxID, game.inputManager.getMousePosition(), game.window.getPixelDimensions(),
		                                                 game.window.getLetterboxAspectRatio());
	}

	void moveOptionsHighlightToLine(UiManager &uiManager, int listBoxID, int line)
	{
		const Rect lineRect = uiManager.getListBoxItemGlobalRect(listBoxID, line);
		uiManager.setTransformPosition(getOptionsElement(OptionsUI::ElementName_HighlightImage), Int2(lineRect.x, lineRect.y));
	}

	void freeOptionsTexture(Renderer &renderer, int &textureID)
	{
		if (textureID >= 0)
		{
			renderer.freeUiTexture(textureID);
			textureID = -1;
		}
	}
} // namespace

OptionsUiState::OptionsUiState()
    : game(nullptr), contextInstID(-1), backgroundTextureID(-1), highlightTextureID(-1), tab(-1), hoveredIndex(-1)
{
}

void OptionsUiState::init(Game &game)
{
	this->game = &game;
	this->backgroundTextureID = makeOptionsFlatTexture(game.renderer, Int2(1, 1), OptionsUI::BackgroundColor,
	                                                   "Couldn't create UI texture for options menu background.",
	                                                   "Couldn't lock texels for updating options menu background.");
	this->highlightTextureID = makeOptionsFlatTexture(game.renderer, OptionsUI::HighlightTextureDims, OptionsUI::HighlightColor,
	                                                  "Couldn't create UI texture for highlighted option.",
	                                                  "Couldn't lock texels for updating highlighted option.");
	this->graphicsOptions = OptionsUiModel::makeGraphicsOptionGroup(game);
	this->audioOptions = OptionsUiModel::makeAudioOptionGroup(game);
	this->inputOptions = OptionsUiModel::makeInputOptionGroup(game);
	this->miscOptions = OptionsUiModel::makeMiscOptionGroup(game);
	this->devOptions = OptionsUiModel::makeDevOptionGroup(game);
}

OptionsUiModel::OptionGroup &OptionsUiState::getOptionGroupForTab(int tab)
{
	switch (static_cast<OptionsUiModel::Tab>(tab))
	{
	case OptionsUiModel::Tab::Graphics:
		return this->graphicsOptions;
	case OptionsUiModel::Tab::Audio:
		return this->audioOptions;
	case OptionsUiModel::Tab::Input:
		return this->inputOptions;
	case OptionsUiModel::Tab::Misc:
		return this->miscOptions;
	case OptionsUiModel::Tab::Dev:
		return this->devOptions;
	}

	DebugCrash("Not implemented: " + std::to_string(tab));
}

OptionsUiState OptionsUI::state;

void OptionsUI::create(Game &game)
{
	OptionsUiState &state = OptionsUI::state;
	state.init(game);

	UiManager &uiManager = game.uiManager;
	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(OptionsUI::ContextName);
	state.contextInstID = uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);

	UiElementInitInfo backgroundInfo;
	backgroundInfo.name = OptionsUI::ElementName_BackgroundImage;
	backgroundInfo.sizeType = UiTransformSizeType::Manual;
	backgroundInfo.size = Int2(Window::ORIGINAL_WIDTH, Window::ORIGINAL_HEIGHT);
	uiManager.createImage(backgroundInfo, state.backgroundTextureID, state.contextInstID, game.renderer);

	UiElementInitInfo highlightInfo;
	highlightInfo.name = OptionsUI::ElementName_HighlightImage;
	highlightInfo.drawOrder = 1;
	const int highlightID = uiManager.createImage(highlightInfo, state.highlightTextureID, state.contextInstID, game.renderer);
	uiManager.setElementActive(highlightID, false);

	uiManager.addMouseMotionListener(OptionsUI::onMouseMotion, OptionsUI::ContextName, game.inputManager);
	uiManager.addMouseScrollChangedListener(OptionsUI::onMouseScrollChanged, OptionsUI::ContextName, game.inputManager);
	game.setCursorOverride(std::nullopt);
	OptionsUI::onTabButtonSelected(OptionsUiModel::Tab::Graphics);
}

void OptionsUI::destroy()
{
	OptionsUiState &state = OptionsUI::state;
	Game &game = *state.game;
	if (state.contextInstID >= 0)
	{
		game.uiManager.freeContext(state.contextInstID, game.inputManager, game.renderer);
		state.contextInstID = -1;
	}

	freeOptionsTexture(game.renderer, state.backgroundTextureID);
	freeOptionsTexture(game.renderer, state.highlightTextureID);
	state.tab = -1;
	state.hoveredIndex = -1;
}

void OptionsUI::update(double)
{
	Game &game = *OptionsUI::state.game;
	const int listBoxID = getOptionsElement(OptionsUI::ElementName_OptionsListBox);
	const int hoveredLine = getOptionsHoveredLine(game, listBoxID);
	if (hoveredLine >= 0)
	{
		moveOptionsHighlightToLine(game.uiManager, listBoxID, hoveredLine);
	}
}

void OptionsUI::onTabButtonSelected(OptionsUiModel::Tab tab)
{
	OptionsUiState &state = OptionsUI::state;
	const int tabIndex = static_cast<int>(tab);
	if (tabIndex == state.tab)
	{
		return;
	}

	// The description and highlight stay until the mouse moves; it then finds a new line even at the same
	// index, which is another option now.
	state.tab = tabIndex;
	state.hoveredIndex = -1;
	UiManager &uiManager = state.game->uiManager;
	const int listBoxID = getOptionsElement(OptionsUI::ElementName_OptionsListBox);
	uiManager.clearListBox(listBoxID);
	uiManager.scrollListBoxUp(listBoxID);

	const OptionsUiModel::OptionGroup &group = state.getOptionGroupForTab(tabIndex);
	for (int i = 0; i < static_cast<int>(group.size()); i++)
	{
		OptionsUiModel::Option *option = group[i].get();
		auto onSelected = [&uiManager, listBoxID, i, option](MouseButtonType mouseButtonType)
		{
			if (mouseButtonType == MouseButtonType::Left)
			{
				option->tryIncrement();
			}
			else if (mouseButtonType == MouseButtonType::Right)
			{
				option->tryDecrement();
			}

			uiManager.setListBoxItemText(listBoxID, i, OptionsUiModel::getOptionDisplayText(*option));
		};

		UiListBoxItem item;
		item.init(OptionsUiModel::getOptionDisplayText(*option), std::nullopt, onSelected);
		uiManager.insertBackListBoxItem(listBoxID, std::move(item));
	}
}

void OptionsUI::onMouseMotion(Game &game, int, int)
{
	OptionsUiState &state = OptionsUI::state;
	const int listBoxID = getOptionsElement(OptionsUI::ElementName_OptionsListBox);
	const int hoveredLine = getOptionsHoveredLine(game, listBoxID);
	if (hoveredLine == state.hoveredIndex)
	{
		return;
	}

	state.hoveredIndex = hoveredLine;
	UiManager &uiManager = game.uiManager;
	std::string description;
	if (hoveredLine >= 0)
	{
		const OptionsUiModel::OptionGroup &group = state.getOptionGroupForTab(state.tab);
		DebugAssertIndex(hoveredLine, static_cast<int>(group.size()));
		description = group[hoveredLine]->description;
		moveOptionsHighlightToLine(uiManager, listBoxID, hoveredLine);
	}

	uiManager.setElementActive(getOptionsElement(OptionsUI::ElementName_HighlightImage), hoveredLine >= 0);
	uiManager.setTextBoxText(getOptionsElement(OptionsUI::ElementName_DescriptionTextBox), description);
}

void OptionsUI::onMouseScrollChanged(Game &game, MouseWheelScrollType type, const Int2 &)
{
	const int listBoxID = getOptionsElement(OptionsUI::ElementName_OptionsListBox);
	if (type == MouseWheelScrollType::Down)
	{
		game.uiManager.scrollListBoxDown(listBoxID);
	}
	else
	{
		game.uiManager.scrollListBoxUp(listBoxID);
	}

	OptionsUI::onMouseMotion(game, 0, 0);
}

void OptionsUI::onGraphicsButtonSelected(MouseButtonType)
{
	OptionsUI::onTabButtonSelected(OptionsUiModel::Tab::Graphics);
}

void OptionsUI::onAudioButtonSelected(MouseButtonType)
{
	OptionsUI::onTabButtonSelected(OptionsUiModel::Tab::Audio);
}

void OptionsUI::onInputButtonSelected(MouseButtonType)
{
	OptionsUI::onTabButtonSelected(OptionsUiModel::Tab::Input);
}

void OptionsUI::onMiscButtonSelected(MouseButtonType)
{
	OptionsUI::onTabButtonSelected(OptionsUiModel::Tab::Misc);
}

void OptionsUI::onDevButtonSelected(MouseButtonType)
{
	OptionsUI::onTabButtonSelected(OptionsUiModel::Tab::Dev);
}

void OptionsUI::onBackButtonSelected(MouseButtonType)
{
	OptionsUI::state.game->setNextContext(OptionsUI::PauseMenuContextName);
}

void OptionsUI::onListBoxScrollUpButtonSelected(MouseButtonType)
{
	OptionsUI::state.game->uiManager.scrollListBoxUp(getOptionsElement(OptionsUI::ElementName_OptionsListBox));
}

void OptionsUI::onListBoxScrollDownButtonSelected(MouseButtonType)
{
	OptionsUI::state.game->uiManager.scrollListBoxDown(getOptionsElement(OptionsUI::ElementName_OptionsListBox));
}

void OptionsUI::onBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		values.game->setNextContext(OptionsUI::PauseMenuContextName);
	}
}
