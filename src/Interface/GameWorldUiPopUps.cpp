#include <cctype>
#include <charconv>
#include <optional>

#include "GameWorldUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraPaletteName.h"
#include "Entities/EntityChunkManager.h"
#include "Game/Game.h"
#include "Input/InputActionMapName.h"
#include "Items/ItemInventory.h"
#include "Items/ItemLibrary.h"
#include "UI/FontLibrary.h"
#include "UI/TextRenderUtils.h"
#include "World/DovraInteriorType.h"
#include "World/MapDefinition.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"
#include "utilities/String.h"

// The game-world screen's pop-ups: text, loot, and the camp and manual-hours modals.

namespace
{
	constexpr int GAME_WORLD_TEXT_POP_UP_MARGIN = 12; // The dark frame is 6 wider than the text on every side.
	constexpr int GAME_WORLD_LOOT_LINE_COUNT = 7;
	constexpr int GAME_WORLD_LOOT_LINE_LENGTH = 24;
	constexpr int GAME_WORLD_CAMP_BOX_WIDTH = 156;
	constexpr int GAME_WORLD_CAMP_BOX_HEIGHT = 24;
	constexpr int GAME_WORLD_HOURS_BOX_WIDTH = 231;
	constexpr int GAME_WORLD_HOURS_BOX_HEIGHT = 30;

	const Color GameWorldTextPopUpColor(251, 239, 77, 255);
	const Color GameWorldLootTextColor(211, 142, 0, 255);
	const Color GameWorldLootHighlightColor(235, 199, 52, 255);
	const Color GameWorldCampTextColor(215, 158, 4, 255);
	const Color GameWorldHoursTextColor(231, 215, 0, 255);

	const Int2 GameWorldModernPopUpCenter(160, 100);
	const Int2 GameWorldClassicPopUpCenter(160, 73);

	// Pop-ups sit over the middle of the scene view, which the classic bar shortens.
	Int2 getGameWorldPopUpCenter(const Game &game)
	{
		return game.options.getGraphics_ModernInterface() ? GameWorldModernPopUpCenter : GameWorldClassicPopUpCenter;
	}

	// A button over the whole classic screen.
	void createGameWorldFullscreenButton(const char *name, int drawOrder, EnumFlags<MouseButtonType> mouseButtons,
	                                     const std::function<void()> &onPressed, int contextID, UiManager &uiManager)
	{
		UiElementInitInfo elementInfo(name, Int2::Zero, UiPivotType::TopLeft, drawOrder);
		elementInfo.sizeType = UiTransformSizeType::Manual;
		elementInfo.size = Int2(320, 200);
		UiButtonInitInfo buttonInfo;
		buttonInfo.mouseButtonFlags = mouseButtons;
		buttonInfo.callback = [onPressed](MouseButtonType) { onPressed(); };
		uiManager.createButton(elementInfo, buttonInfo, contextID);
	}

	void addGameWorldPerformedListener(const char *actionName, const std::function<void()> &onPerformed, const char *contextName,
	                                   Game &game)
	{
		game.uiManager.addInputActionListener(
		    actionName,
		    [onPerformed](const InputActionCallbackValues &values)
		    {
			    if (values.performed)
			    {
				    onPerformed();
			    }
		    },
		    contextName, game.inputManager);
	}

	// The executable's modal texts end in a character the screen doesn't show.
	std::string withoutLastCharacter(const std::string &text)
	{
		return text.empty() ? text : text.substr(0, text.size() - 1);
	}

	ItemInventory &getGameWorldLootInventory(Game &game)
	{
		EntityChunkManager &entityChunkManager = game.sceneManager.entityChunkManager;
		const EntityInstance &entityInst = entityChunkManager.getEntity(GameWorldUI::state.lootEntityID);
		return entityChunkManager.getItemInventory(entityInst.itemInventoryInstID);
	}

	int countOccupiedLootSlots(const ItemInventory &inventory, int endSlot)
	{
		int count = 0;
		for (int i = 0; i < endSlot; i++)
		{
			count += inventory.getSlot(i).isValid() ? 1 : 0;
		}

		return count;
	}

	void closeGameWorldLootPopUp()
	{
		const std::function<void()> onClosed = GameWorldUI::state.lootOnClosed;
		if (onClosed)
		{
			onClosed();
		}

		GameWorldUI::onPauseChanged(false);
	}

	void takeGameWorldLootItem(int slotIndex)
	{
		Game &game = GameWorldUI::getGame();
		ItemInventory &inventory = getGameWorldLootInventory(game);
		ItemInstance &slot = inventory.getSlot(slotIndex);
		DebugAssertMsg(slot.defID >= 0, "selectedItemDefID >= 0");

		const ItemDefinition &itemDef = ItemLibrary::getInstance().getDefinition(slot.defID);
		if (itemDef.type == ItemType::Gold)
		{
			game.player.gold += slot.stackAmount;
		}
		else
		{
			game.player.inventory.insert(slot.defID, slot.stackAmount);
		}

		// Slots stay where they are while the list shows them, so each row keeps its slot.
		slot.clear();
		const int rowIndex = countOccupiedLootSlots(inventory, slotIndex);
		if (countOccupiedLootSlots(inventory, inventory.getTotalSlotCount()) == 0)
		{
			closeGameWorldLootPopUp();
		}

		UiManager &uiManager = game.uiManager;
		uiManager.eraseListBoxItem(uiManager.getElementByName(GameWorldUI::LootPopUpListBoxName), rowIndex);
	}

	void closeGameWorldCampModal()
	{
		Game &game = GameWorldUI::getGame();
		game.uiManager.disableTopMostContext();
		game.inputManager.setInputActionMapActive(InputActionMapName::Camping, false);
	}

	void onGameWorldCampCancel()
	{
		closeGameWorldCampModal();
		GameWorldUI::onPauseChanged(false);
	}

	void onGameWorldCampManualHours()
	{
		closeGameWorldCampModal();
		GameWorldUI::showCampManualHoursModal();
	}

	void onGameWorldCampUntilHealed()
	{
		Game &game = GameWorldUI::getGame();
		closeGameWorldCampModal();
		if (game.player.canRestUntilHealed())
		{
			game.gameState.startRestingUntilHealed();
			GameWorldUI::onPauseChanged(false);
		}
		else
		{
			const ExeDataCamping &camping = BinaryAssetLibrary::getInstance().getExeData().camping;
			GameWorldUI::showTextPopUp(camping.alreadyFullyRested, GameWorldUI::CampFontName, TextAlignment::MiddleCenter);
		}
	}

	void closeGameWorldManualHoursModal()
	{
		Game &game = GameWorldUI::getGame();
		game.uiManager.disableTopMostContext();
		game.inputManager.setTextInputMode(false);
		GameWorldUI::onPauseChanged(false);
	}

	void setGameWorldManualHoursText(const std::string &text)
	{
		UiManager &uiManager = GameWorldUI::getGame().uiManager;
		uiManager.setTextBoxText(uiManager.getElementByName(GameWorldUI::CampManualHoursModalInputTextBoxName), text);
	}

	void onGameWorldManualHoursAccept()
	{
		Game &game = GameWorldUI::getGame();
		closeGameWorldManualHoursModal();

		const std::string &text = GameWorldUI::state.campManualHoursText;
		int hours = 0;
		const std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), hours);
		const bool isWholeNumber = !text.empty() && (result.ec == std::errc()) && (result.ptr == (text.data() + text.size()));
		if (isWholeNumber && (hours > 0))
		{
			game.gameState.startRestingHours(hours);
		}
	}

	void onGameWorldManualHoursBackspace()
	{
		std::string &text = GameWorldUI::state.campManualHoursText;
		if (!text.empty())
		{
			text.pop_back();
			setGameWorldManualHoursText(text);
		}
	}

	// The refusal for camping here and now, if any, in the order the player is told.
	std::optional<std::string> getGameWorldCampRefusal(Game &game)
	{
		const ExeDataCamping &camping = BinaryAssetLibrary::getInstance().getExeData().camping;
		const GameState &gameState = game.gameState;
		const MapDefinition &mapDef = gameState.getActiveMapDef();
		const MapType mapType = mapDef.getMapType();
		const Player &player = game.player;
		if (game.sceneManager.entityChunkManager.anyEnemiesNearby(player.getEyePosition()))
		{
			return camping.enemiesNearbyBeforeResting;
		}

		const bool isCampingAllowed = (mapType != MapType::City) && player.groundState.onGround && !player.groundState.isSwimming;
		if (!isCampingAllowed)
		{
			return camping.campingNotAllowed;
		}

		if (mapType == MapType::Interior)
		{
			const bool isTavern = mapDef.getSubDefinition().interior.interiorType == DovraInteriorType::Tavern;
			const bool hasRentedRoom = (gameState.getTavernRoomType() >= 0) && (gameState.getTavernRoomSecondsLeft() > 0.0);
			if (isTavern && !hasRentedRoom)
			{
				return camping.tavernBedNotRented;
			}
		}

		return std::nullopt;
	}
} // namespace

void GameWorldUI::closeTopMostPopUp()
{
	GameWorldUI::getGame().uiManager.disableTopMostContext();
	GameWorldUI::onPauseChanged(false);
}

void GameWorldUI::showTextPopUp(const std::string &text, const std::string &fontName, TextAlignment alignment,
                                const std::function<void()> &onClosed)
{
	Game &game = GameWorldUI::getGame();
	UiManager &uiManager = game.uiManager;
	const int contextID = GameWorldUI::state.textPopUpContextID;
	uiManager.clearContextElements(contextID, game.inputManager, game.renderer);

	const Int2 center = getGameWorldPopUpCenter(game);
	UiTextBoxInitInfo textBoxInfo;
	textBoxInfo.text = text;
	textBoxInfo.fontName = fontName;
	textBoxInfo.textColor = GameWorldTextPopUpColor;
	textBoxInfo.alignment = alignment;
	textBoxInfo.lineSpacing = 1;
	const int textBoxID = uiManager.createTextBox(UiElementInitInfo(TextPopUpTextBoxName, center, UiPivotType::Middle, 1), textBoxInfo,
	                                              contextID, game.renderer);
	const Rect textRect = uiManager.getTransformGlobalRect(textBoxID);

	const int frameTextureID =
	    uiManager.getOrAddTexture(UiTexturePatternType::Dark, textRect.width + GAME_WORLD_TEXT_POP_UP_MARGIN,
	                              textRect.height + GAME_WORLD_TEXT_POP_UP_MARGIN, game.textureManager, game.renderer);
	uiManager.createImage(UiElementInitInfo(TextPopUpImageName, center, UiPivotType::Middle, 0), frameTextureID, contextID, game.renderer);

	createGameWorldFullscreenButton(TextPopUpBackButtonName, 2, EnumFlags<MouseButtonType>(MouseButtonType::Left) | MouseButtonType::Right,
	                                onClosed, contextID, uiManager);
	addGameWorldPerformedListener("Back", onClosed, TextPopUpContextName, game);

	uiManager.setContextEnabled(contextID, true);
	GameWorldUI::onPauseChanged(true);
}

void GameWorldUI::showTextPopUp(const std::string &text, const std::string &fontName, TextAlignment alignment)
{
	GameWorldUI::showTextPopUp(text, fontName, alignment, GameWorldUI::closeTopMostPopUp);
}

void GameWorldUI::showLootPopUp(EntityInstanceID entityID, const std::function<void()> &onClosed)
{
	GameWorldUiState &state = GameWorldUI::state;
	Game &game = GameWorldUI::getGame();
	UiManager &uiManager = game.uiManager;
	const int contextID = state.lootPopUpContextID;
	uiManager.clearContextElements(contextID, game.inputManager, game.renderer);
	state.lootEntityID = entityID;
	state.lootOnClosed = onClosed;

	const int popUpTextureID = uiManager.getOrAddTexture(TextureAsset(LootPopUpFilename), TextureAsset(DovraPaletteName::Default),
	                                                     game.textureManager, game.renderer);
	uiManager.createImage(UiElementInitInfo(LootPopUpImageName, Int2(56, 10), UiPivotType::TopLeft, 0), popUpTextureID, contextID,
	                      game.renderer);

	const FontLibrary &fontLibrary = Singleton<FontLibrary>::getInstance();
	int fontIndex = -1;
	if (!fontLibrary.tryGetDefinitionIndex(LootFontName, &fontIndex))
	{
		DebugCrash(std::string("Couldn't get loot list box font \"") + LootFontName + "\".");
	}

	std::string worstCaseText;
	for (int line = 0; line < GAME_WORLD_LOOT_LINE_COUNT; line++)
	{
		worstCaseText += ((line > 0) ? "\n" : "") + std::string(GAME_WORLD_LOOT_LINE_LENGTH, 'W');
	}

	const TextRenderTextureGenInfo textureInfo =
	    TextRenderUtils::makeTextureGenInfo(worstCaseText, fontLibrary.getDefinition(fontIndex), nullptr, 0);
	UiListBoxInitInfo listBoxInfo;
	listBoxInfo.textureWidth = textureInfo.width;
	listBoxInfo.textureHeight = textureInfo.height;
	listBoxInfo.itemPixelSpacing = 0;
	listBoxInfo.fontName = LootFontName;
	listBoxInfo.textColor = GameWorldLootTextColor;
	listBoxInfo.isHighlightEnabled = true;
	listBoxInfo.highlightedTextColor = GameWorldLootHighlightColor;
	listBoxInfo.mouseButtonFlags = MouseButtonType::Left;
	listBoxInfo.scrollDeltaScale = 1.0;
	const int listBoxID = uiManager.createListBox(UiElementInitInfo(LootPopUpListBoxName, Int2(85, 34), UiPivotType::TopLeft, 1),
	                                              listBoxInfo, contextID, game.renderer);

	GameWorldUI::createListBoxScrollControls(listBoxID, LootPopUpListBoxUpButtonName, Int2(65, 19), LootPopUpListBoxDownButtonName,
	                                         Int2(65, 92), contextID, LootPopUpContextName);
	createGameWorldFullscreenButton(LootPopUpBackButtonName, 0, MouseButtonType::Right, closeGameWorldLootPopUp, contextID, uiManager);
	addGameWorldPerformedListener("Back", closeGameWorldLootPopUp, LootPopUpContextName, game);

	const ItemInventory &inventory = getGameWorldLootInventory(game);
	const ItemLibrary &itemLibrary = ItemLibrary::getInstance();
	for (int i = 0; i < inventory.getTotalSlotCount(); i++)
	{
		const ItemInstance &slot = inventory.getSlot(i);
		if (!slot.isValid())
		{
			continue;
		}

		const ItemDefinition &itemDef = itemLibrary.getDefinition(slot.defID);
		std::string text = itemDef.getDisplayNameWithQty(slot.stackAmount);
		if (itemDef.type == ItemType::Gold)
		{
			String::replaceFirst(text, "%u", std::to_string(slot.stackAmount));
		}

		UiListBoxItem item;
		item.init(text, std::nullopt, [i](MouseButtonType) { takeGameWorldLootItem(i); });
		uiManager.insertBackListBoxItem(listBoxID, std::move(item));
	}

	uiManager.setContextEnabled(contextID, true);
	GameWorldUI::onPauseChanged(true);
}

void GameWorldUI::createListBoxScrollControls(int listBoxID, const char *upButtonName, const Int2 &upPosition, const char *downButtonName,
                                              const Int2 &downPosition, int contextID, const char *contextName)
{
	Game &game = GameWorldUI::getGame();
	auto createScrollButton = [&](const char *name, const Int2 &position, bool up)
	{
		UiElementInitInfo elementInfo(name, position, UiPivotType::TopLeft, 0);
		elementInfo.sizeType = UiTransformSizeType::Manual;
		elementInfo.size = Int2(9, 9);
		UiButtonInitInfo buttonInfo;
		buttonInfo.mouseButtonFlags = MouseButtonType::Left;
		buttonInfo.callback = [listBoxID, up](MouseButtonType)
		{
			UiManager &manager = GameWorldUI::getGame().uiManager;
			up ? manager.scrollListBoxUp(listBoxID) : manager.scrollListBoxDown(listBoxID);
		};

		game.uiManager.createButton(elementInfo, buttonInfo, contextID);
	};

	createScrollButton(upButtonName, upPosition, true);
	createScrollButton(downButtonName, downPosition, false);
	game.uiManager.addMouseScrollChangedListener(
	    [listBoxID](Game &scrollGame, MouseWheelScrollType type, const Int2 &)
	    {
		    UiManager &manager = scrollGame.uiManager;
		    (type == MouseWheelScrollType::Up) ? manager.scrollListBoxUp(listBoxID) : manager.scrollListBoxDown(listBoxID);
	    },
	    contextName, game.inputManager);
}

void GameWorldUI::showCampModal()
{
	GameWorldUiState &state = GameWorldUI::state;
	Game &game = GameWorldUI::getGame();
	UiManager &uiManager = game.uiManager;
	const int contextID = state.campModalContextID;
	uiManager.clearContextElements(contextID, game.inputManager, game.renderer);

	const std::optional<TextureIdSequence<int>> paletteIDs = game.textureManager.tryGetPaletteIDs(DovraPaletteName::Default);
	DebugAssertMsg(paletteIDs.has_value(), "paletteID.has_value()");
	const int paletteID = paletteIDs->getID(0);

	const ExeDataCamping &camping = BinaryAssetLibrary::getInstance().getExeData().camping;
	const int boxTextureID = uiManager.getOrAddTexture(UiTexturePatternType::Dark, GAME_WORLD_CAMP_BOX_WIDTH, GAME_WORLD_CAMP_BOX_HEIGHT,
	                                                   game.textureManager, game.renderer);
	struct CampRow
	{
		const char *imageName, *textBoxName, *buttonName;
		const std::string &text;
		int y;
		void (*onSelected)();
	};

	const CampRow rows[] = { { CampModalTitleImageName, CampModalTitleTextBoxName, nullptr, camping.modalTitle, 80, nullptr },
		                     { CampModalManualHoursImageName, CampModalManualHoursTextBoxName, CampModalManualHoursButtonName,
		                       camping.modalRestManualHours, 104, onGameWorldCampManualHours },
		                     { CampModalUntilHealedImageName, CampModalUntilHealedTextBoxName, CampModalUntilHealedButtonName,
		                       camping.modalRestUntilHealed, 128, onGameWorldCampUntilHealed } };
	for (const CampRow &row : rows)
	{
		const Int2 center(160, row.y);
		uiManager.createImage(UiElementInitInfo(row.imageName, center, UiPivotType::Middle, 0), boxTextureID, contextID, game.renderer);

		UiTextBoxInitInfo textBoxInfo;
		textBoxInfo.text = withoutLastCharacter(row.text);
		textBoxInfo.fontName = CampFontName;
		textBoxInfo.textColor = GameWorldCampTextColor;
		textBoxInfo.alignment = TextAlignment::MiddleCenter;
		textBoxInfo.paletteID = paletteID;
		uiManager.createTextBox(UiElementInitInfo(row.textBoxName, center, UiPivotType::Middle, 1), textBoxInfo, contextID, game.renderer);

		if (row.buttonName != nullptr)
		{
			UiButtonInitInfo buttonInfo;
			const auto onSelected = row.onSelected;
			buttonInfo.callback = [onSelected](MouseButtonType) { onSelected(); };
			buttonInfo.contentElementName = row.imageName;
			uiManager.createButton(UiElementInitInfo(row.buttonName, center, UiPivotType::Middle, 0), buttonInfo, contextID);
		}
	}

	createGameWorldFullscreenButton(CampModalBackButtonName, 0, MouseButtonType::Right, onGameWorldCampCancel, contextID, uiManager);
	addGameWorldPerformedListener("Back", onGameWorldCampCancel, CampModalContextName, game);
	addGameWorldPerformedListener("CampManualHours", onGameWorldCampManualHours, CampModalContextName, game);
	addGameWorldPerformedListener("CampUntilHealed", onGameWorldCampUntilHealed, CampModalContextName, game);

	uiManager.setContextEnabled(contextID, true);
	game.inputManager.setInputActionMapActive(InputActionMapName::Camping, true);
	GameWorldUI::onPauseChanged(true);
}

void GameWorldUI::showCampManualHoursModal()
{
	GameWorldUiState &state = GameWorldUI::state;
	Game &game = GameWorldUI::getGame();
	UiManager &uiManager = game.uiManager;
	const int contextID = state.campManualHoursModalContextID;
	uiManager.clearContextElements(contextID, game.inputManager, game.renderer);
	state.campManualHoursText.clear();

	const int boxTextureID = uiManager.getOrAddTexture(UiTexturePatternType::Dark, GAME_WORLD_HOURS_BOX_WIDTH, GAME_WORLD_HOURS_BOX_HEIGHT,
	                                                   game.textureManager, game.renderer);
	const int imageID =
	    uiManager.createImage(UiElementInitInfo(CampManualHoursModalImageName, getGameWorldPopUpCenter(game), UiPivotType::Middle, 0),
	                          boxTextureID, contextID, game.renderer);
	const Rect imageRect = uiManager.getTransformGlobalRect(imageID);

	UiTextBoxInitInfo promptInfo;
	promptInfo.text = BinaryAssetLibrary::getInstance().getExeData().camping.hoursToRest;
	promptInfo.fontName = GameWorldUiView::StatusPopUpFontName;
	promptInfo.textColor = GameWorldHoursTextColor;
	const int promptID = uiManager.createTextBox(
	    UiElementInitInfo(CampManualHoursModalTextBoxName, Int2(imageRect.x + 13, imageRect.y + 11), UiPivotType::TopLeft, 1), promptInfo,
	    contextID, game.renderer);
	const Rect promptRect = uiManager.getTransformGlobalRect(promptID);

	UiTextBoxInitInfo inputInfo;
	inputInfo.worstCaseText = std::string(MAX_CAMP_HOURS_DIGITS, 'W');
	inputInfo.fontName = GameWorldUiView::StatusPopUpFontName;
	inputInfo.textColor = GameWorldHoursTextColor;
	uiManager.createTextBox(UiElementInitInfo(CampManualHoursModalInputTextBoxName, Int2(promptRect.x + promptRect.width, promptRect.y),
	                                          UiPivotType::TopLeft, 2),
	                        inputInfo, contextID, game.renderer);

	createGameWorldFullscreenButton(CampManualHoursModalBackButtonName, 0, MouseButtonType::Right, closeGameWorldManualHoursModal,
	                                contextID, uiManager);
	addGameWorldPerformedListener("Back", closeGameWorldManualHoursModal, CampManualHoursModalContextName, game);
	uiManager.addTextInputListener(GameWorldUI::onCampManualHoursTextInput, CampManualHoursModalContextName, game.inputManager);
	addGameWorldPerformedListener("Backspace", onGameWorldManualHoursBackspace, CampManualHoursModalContextName, game);
	addGameWorldPerformedListener("Accept", onGameWorldManualHoursAccept, CampManualHoursModalContextName, game);

	uiManager.setContextEnabled(contextID, true);
	game.inputManager.setTextInputMode(true);
}

void GameWorldUI::onCampManualHoursTextInput(std::string_view text)
{
	std::string &hoursText = GameWorldUI::state.campManualHoursText;
	bool appended = false;
	for (const char c : text)
	{
		if (hoursText.size() >= static_cast<size_t>(MAX_CAMP_HOURS_DIGITS))
		{
			break;
		}

		if (std::isdigit(static_cast<unsigned char>(c)) != 0)
		{
			hoursText += c;
			appended = true;
		}
	}

	if (appended)
	{
		setGameWorldManualHoursText(hoursText);
	}
}

void GameWorldUI::onCampButtonSelected(MouseButtonType)
{
	Game &game = GameWorldUI::getGame();
	if (game.gameState.isResting())
	{
		game.gameState.stopResting();
		return;
	}

	const std::optional<std::string> refusal = getGameWorldCampRefusal(game);
	if (refusal.has_value())
	{
		GameWorldUI::showTextPopUp(*refusal, CampFontName, TextAlignment::MiddleCenter);
	}
	else
	{
		GameWorldUI::showCampModal();
	}
}

void GameWorldUI::onCampInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		GameWorldUI::onCampButtonSelected(MouseButtonType::Left);
	}
}
