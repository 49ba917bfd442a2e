#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "CharacterEquipmentUiMVC.h"
#include "CharacterEquipmentUiState.h"
#include "CharacterSheetUiMVC.h"
#include "CharacterUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Game/Game.h"
#include "Input/InputActionMapName.h"
#include "Items/ItemLibrary.h"
#include "Player/InventoryUiMVC.h"
#include "Stats/CharacterClassLibrary.h"
#include "UI/UiLibrary.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"
#include "utilities/String.h"

namespace
{
	constexpr int ITEM_DETAIL_DRAW_ORDER = 1;
	constexpr int DROP_ITEM_DRAW_ORDER = 2;
	constexpr int INVENTORY_HIGHLIGHT_MARGIN = 2; // The frame sits this far outside the row.
	const Int2 ItemDetailTextPosition(84, 164);
	const Int2 DropItemTitlePosition(160, 70);
	constexpr int DROP_ITEM_FIRST_BUTTON_Y = 100;
	constexpr int DROP_ITEM_BUTTON_SPACING = 30;
	constexpr int DROP_ITEM_BOX_MARGIN = 14; // Added to the widest text.
	constexpr int DROP_ITEM_BOX_HEIGHT = 30;
	const Int2 EquipmentPopUpScreenSize(320, 200);
	constexpr const char *DropItemContainerIdleStateName = "Idle";

	Game &getEquipmentGame()
	{
		return *CharacterEquipmentUI::state.game;
	}

	int getEquipmentElement(const char *name)
	{
		return getEquipmentGame().uiManager.getElementByName(name);
	}

	void setEquipmentText(const char *elementName, const std::string &text)
	{
		getEquipmentGame().uiManager.setTextBoxText(getEquipmentElement(elementName), text);
	}

	void closeEquipmentPopUp()
	{
		getEquipmentGame().uiManager.disableTopMostContext();
	}

	void addEquipmentPopUpBackListener(const char *contextName, Game &game)
	{
		auto onBack = [](const InputActionCallbackValues &values)
		{
			if (values.performed)
			{
				closeEquipmentPopUp();
			}
		};

		game.uiManager.addInputActionListener("Back", onBack, contextName, game.inputManager);
	}

	void createEquipmentBackButton(const char *name, int drawOrder, EnumFlags<MouseButtonType> mouseButtons, int contextID, Game &game)
	{
		UiElementInitInfo elementInfo;
		elementInfo.name = name;
		elementInfo.sizeType = UiTransformSizeType::Manual;
		elementInfo.size = EquipmentPopUpScreenSize;
		elementInfo.drawOrder = drawOrder;

		UiButtonInitInfo buttonInfo;
		buttonInfo.mouseButtonFlags = mouseButtons;
		buttonInfo.callback = [](MouseButtonType) { closeEquipmentPopUp(); };
		game.uiManager.createButton(elementInfo, buttonInfo, contextID);
	}

	int createEquipmentPopUpTextBox(const std::string &name, const std::string &text, const Int2 &position, int drawOrder,
	                                const Color &color, int lineSpacing, int contextID, Game &game)
	{
		UiElementInitInfo elementInfo;
		elementInfo.name = name;
		elementInfo.position = position;
		elementInfo.pivot = UiPivotType::Middle;
		elementInfo.drawOrder = drawOrder;

		UiTextBoxInitInfo textBoxInfo;
		textBoxInfo.text = text;
		textBoxInfo.fontName = CharacterEquipmentUiView::ItemDetailFontName;
		textBoxInfo.textColor = color;
		textBoxInfo.alignment = TextAlignment::MiddleCenter;
		textBoxInfo.lineSpacing = lineSpacing;
		return game.uiManager.createTextBox(elementInfo, textBoxInfo, contextID, game.renderer);
	}

	void showEquipmentRefusal(const std::string &text)
	{
		CharacterEquipmentUI::showItemDetail(text.c_str(), CharacterEquipmentUiView::RefusalTextColor);
	}

	void recolorInventoryRow(Game &game, int listBoxID, int slotIndex)
	{
		const ItemInventory &inventory = game.player.inventory;
		game.uiManager.setListBoxItemColorOverride(listBoxID, CharacterEquipmentUiModel::getRowOfSlot(inventory, slotIndex),
		                                           InventoryUiView::getItemDisplayColor(slotIndex, game.player));
	}

	void onInventoryItemLeftClicked(Game &game, int listBoxID, int slotIndex)
	{
		Player &player = game.player;
		const CharacterClassDefinition &charClassDef = CharacterClassLibrary::getInstance().getDefinition(player.classID);
		const ExeDataEquipment &equipment = BinaryAssetLibrary::getInstance().getExeData().equipment;
		const std::optional<std::string> refusal =
		    CharacterEquipmentUiModel::getEquipRefusalText(player.inventory, slotIndex, charClassDef, equipment);
		if (refusal.has_value())
		{
			showEquipmentRefusal(*refusal);
			return;
		}

		for (const int changedSlotIndex : CharacterEquipmentUiModel::toggleEquipped(player.inventory, slotIndex))
		{
			recolorInventoryRow(game, listBoxID, changedSlotIndex);
		}

		// Any click may take the weapon off: a shield does so to a two-handed one.
		player.refreshWeaponAnimation();
	}

	std::function<void(MouseButtonType)> MakeInventoryListBoxItemCallback(Game &game, int listBoxID, int slotIndex)
	{
		return [&game, listBoxID, slotIndex](MouseButtonType mouseButtonType)
		{
			if (mouseButtonType == MouseButtonType::Right)
			{
				const ItemDefinition &itemDef = ItemLibrary::getInstance().getDefinition(game.player.inventory.getSlot(slotIndex).defID);
				const std::string text =
				    CharacterEquipmentUiModel::getItemDetailText(itemDef, BinaryAssetLibrary::getInstance().getExeData());
				CharacterEquipmentUI::showItemDetail(text.c_str(), CharacterEquipmentUiView::ItemDetailTextColor);
				return;
			}

			onInventoryItemLeftClicked(game, listBoxID, slotIndex);
		};
	}

	// One item of the slot goes: the stack shrinks, or the slot empties in place and its row goes.
	void removeOneDroppedItem(Game &game, int slotIndex, int row)
	{
		ItemInstance &item = game.player.inventory.getSlot(slotIndex);
		const int listBoxID = getEquipmentElement(CharacterEquipmentUI::InventoryListBoxName);
		if (item.stackAmount >= 2)
		{
			item.stackAmount--;
			const ItemDefinition &itemDef = ItemLibrary::getInstance().getDefinition(item.defID);
			game.uiManager.setListBoxItemText(listBoxID, row, itemDef.getDisplayNameWithQty(item.stackAmount));
			return;
		}

		item.clear();
		game.uiManager.eraseListBoxItem(listBoxID, row);
		game.player.refreshWeaponAnimation();
	}

	// The container of the column: the one an earlier drop left, when it still takes items, else a new one.
	// -1 when the spot can't take the item (refused or logged here).
	EntityInstanceID getOrCreateDropContainer(Game &game, const Int2 &column, double ceilingScale)
	{
		EntityChunkManager &entityChunkManager = game.sceneManager.entityChunkManager;
		const EntityInstanceID existingID = entityChunkManager.getPlayerDropContainer(column);
		if (existingID >= 0)
		{
			const EntityInstance &entityInst = entityChunkManager.getEntity(existingID);
			const bool isLocked = (entityInst.lockStateID >= 0) && entityChunkManager.getLockState(entityInst.lockStateID).isLocked;
			if ((entityInst.directionID >= 0) || (entityInst.itemInventoryInstID < 0) || isLocked)
			{
				showEquipmentRefusal(BinaryAssetLibrary::getInstance().getExeData().equipment.dropItemNoRoom);
				return -1;
			}

			return existingID;
		}

		EntityDefinitionKey key;
		key.initContainer(true);
		int defID = -1;
		if (!EntityDefinitionLibrary::getInstance().tryGetDefinitionID(key, &defID))
		{
			DebugLogError("Couldn't find entity def ID for player item drop container.");
			return -1;
		}

		game.sceneManager.renderEntityManager.loadMaterialsForEntity(defID, game.textureManager, game.renderer);

		EntityInitInfo initInfo;
		initInfo.defID = defID;
		initInfo.position = Double3(column.x + 0.5, ceilingScale, column.y + 0.5);
		const std::optional<int> idleStateIndex =
		    entityChunkManager.getEntityDef(defID).animDef.findStateIndex(DropItemContainerIdleStateName);
		initInfo.initialAnimStateIndex = static_cast<int8_t>(idleStateIndex.value_or(-1));
		initInfo.isSensorCollider = true;
		initInfo.hasInventory = true;
		const EntityInstanceID entityID = entityChunkManager.createEntity(initInfo, game.random, game.physicsSystem, game.renderer);
		if (entityID < 0)
		{
			showEquipmentRefusal(BinaryAssetLibrary::getInstance().getExeData().equipment.dropItemNoRoom);
			return -1;
		}

		entityChunkManager.setPlayerDropContainer(column, entityID);
		return entityID;
	}
} // namespace

CharacterEquipmentUiState::CharacterEquipmentUiState()
    : game(nullptr), contextInstID(-1), itemDetailContextInstID(-1), dropItemContextInstID(-1)
{
}

CharacterEquipmentUiState CharacterEquipmentUI::state;

void CharacterEquipmentUI::create(Game &game)
{
	CharacterEquipmentUiState &state = CharacterEquipmentUI::state;
	state.game = &game;
	UiManager &uiManager = game.uiManager;
	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(CharacterEquipmentUI::ContextName);
	state.contextInstID = uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);
	state.itemDetailContextInstID =
	    uiManager.createContext(UiContextInitInfo(CharacterEquipmentUI::ItemDetailContextName, ITEM_DETAIL_DRAW_ORDER));
	state.dropItemContextInstID =
	    uiManager.createContext(UiContextInitInfo(CharacterEquipmentUI::DropItemModalContextName, DROP_ITEM_DRAW_ORDER));
	uiManager.setContextEnabled(state.itemDetailContextInstID, false);
	uiManager.setContextEnabled(state.dropItemContextInstID, false);

	state.dollElementIDs = CharacterSheetUiView::DollElementIDs();
	CharacterSheetUiView::createOrUpdateEquipmentUiElements(CharacterEquipmentUI::ContextName, state.contextInstID, game,
	                                                        state.dollElementIDs);
	uiManager.addMouseScrollChangedListener(CharacterEquipmentUI::onMouseScrollChanged, CharacterEquipmentUI::ContextName,
	                                        game.inputManager);

	const Player &player = game.player;
	setEquipmentText("CharacterEquipmentNameTextBox", player.displayName);
	setEquipmentText("CharacterEquipmentRaceTextBox", CharacterSheetUiModel::getPlayerRaceName(game));
	setEquipmentText("CharacterEquipmentClassTextBox", CharacterSheetUiModel::getPlayerClassName(game));
	setEquipmentText("CharacterEquipmentLevelTextBox", std::to_string(player.level));

	const int listBoxID = getEquipmentElement(CharacterEquipmentUI::InventoryListBoxName);
	const ItemInventory &inventory = player.inventory;
	for (int i = 0; i < inventory.getTotalSlotCount(); i++)
	{
		const ItemInstance &item = inventory.getSlot(i);
		if (!item.isValid())
		{
			continue;
		}

		const ItemDefinition &itemDef = ItemLibrary::getInstance().getDefinition(item.defID);
		UiListBoxItem listBoxItem;
		listBoxItem.init(itemDef.getDisplayNameWithQty(item.stackAmount), InventoryUiView::getItemDisplayColor(i, player),
		                 MakeInventoryListBoxItemCallback(game, listBoxID, i));
		uiManager.insertBackListBoxItem(listBoxID, std::move(listBoxItem));
	}

	game.setCursorOverride(std::nullopt);
	game.inputManager.setInputActionMapActive(InputActionMapName::CharacterEquipment, true);
}

void CharacterEquipmentUI::destroy()
{
	CharacterEquipmentUiState &state = CharacterEquipmentUI::state;
	Game &game = *state.game;
	for (int *contextID : { &state.contextInstID, &state.itemDetailContextInstID, &state.dropItemContextInstID })
	{
		if (*contextID >= 0)
		{
			game.uiManager.freeContext(*contextID, game.inputManager, game.renderer);
			*contextID = -1;
		}
	}

	state.dollElementIDs = CharacterSheetUiView::DollElementIDs();
	game.player.inventory.compact();
	game.inputManager.setInputActionMapActive(InputActionMapName::CharacterEquipment, false);
}

void CharacterEquipmentUI::update(double)
{
	Game &game = getEquipmentGame();
	UiManager &uiManager = game.uiManager;
	const int listBoxID = getEquipmentElement(CharacterEquipmentUI::InventoryListBoxName);
	const Rect listBoxRect = uiManager.getTransformGlobalRect(listBoxID);
	const Rect rowRect = uiManager.getListBoxItemGlobalRect(listBoxID, uiManager.getListBoxHighlightedItemIndex(listBoxID));
	const bool isRowInside = (rowRect.getTop() >= listBoxRect.getTop()) && (rowRect.getBottom() <= listBoxRect.getBottom());
	const bool hasItems = CharacterEquipmentUiModel::getOccupiedSlotCount(game.player.inventory) > 0;

	const int highlightID = getEquipmentElement(CharacterEquipmentUI::InventoryListBoxHighlightName);
	uiManager.setElementActive(highlightID, isRowInside && hasItems);
	uiManager.setTransformPosition(highlightID, Int2(rowRect.x - INVENTORY_HIGHLIGHT_MARGIN, rowRect.y - INVENTORY_HIGHLIGHT_MARGIN));

	CharacterEquipmentUiState &state = CharacterEquipmentUI::state;
	CharacterSheetUiView::createOrUpdateEquipmentUiElements(CharacterEquipmentUI::ContextName, state.contextInstID, game,
	                                                        state.dollElementIDs);
}

void CharacterEquipmentUI::onMouseScrollChanged(Game &game, MouseWheelScrollType type, const Int2 &)
{
	const int listBoxID = game.uiManager.getElementByName(CharacterEquipmentUI::InventoryListBoxName);
	if (type == MouseWheelScrollType::Up)
	{
		game.uiManager.scrollListBoxUp(listBoxID);
	}
	else
	{
		game.uiManager.scrollListBoxDown(listBoxID);
	}
}

void CharacterEquipmentUI::showItemDetail(const char *text, Color color)
{
	const CharacterEquipmentUiState &state = CharacterEquipmentUI::state;
	Game &game = *state.game;
	const int contextID = state.itemDetailContextInstID;
	game.uiManager.clearContextElements(contextID, game.inputManager, game.renderer);

	createEquipmentPopUpTextBox(CharacterEquipmentUI::ItemDetailTextBoxName, text, ItemDetailTextPosition, 0, color, 1, contextID, game);
	createEquipmentBackButton(CharacterEquipmentUI::ItemDetailBackButtonName, 1,
	                          EnumFlags<MouseButtonType>(MouseButtonType::Left) | MouseButtonType::Right, contextID, game);
	addEquipmentPopUpBackListener(CharacterEquipmentUI::ItemDetailContextName, game);
	game.uiManager.setContextEnabled(contextID, true);
}

void CharacterEquipmentUI::showDropItemMessageBox(const std::string &text, const std::function<void()> &onAccepted)
{
	const CharacterEquipmentUiState &state = CharacterEquipmentUI::state;
	Game &game = *state.game;
	UiManager &uiManager = game.uiManager;
	const int contextID = state.dropItemContextInstID;
	uiManager.clearContextElements(contextID, game.inputManager, game.renderer);

	const Color textColor = CharacterEquipmentUiView::DropQuestionTextColor;
	const int titleID = createEquipmentPopUpTextBox(CharacterEquipmentUI::DropItemTitleTextBoxName, text, DropItemTitlePosition, 1,
	                                                textColor, 0, contextID, game);
	int maxWidth = uiManager.getTransformGlobalRect(titleID).width;
	const char *answers[] = { "Yes", "No" };
	for (int i = 0; i < 2; i++)
	{
		const Int2 position(DropItemTitlePosition.x, DROP_ITEM_FIRST_BUTTON_Y + (DROP_ITEM_BUTTON_SPACING * i));
		const int answerID = createEquipmentPopUpTextBox(String::format(CharacterEquipmentUI::DropItemButtonTextBoxNameFormat, i),
		                                                 answers[i], position, 1, textColor, 0, contextID, game);
		maxWidth = std::max(maxWidth, uiManager.getTransformGlobalRect(answerID).width);
	}

	const Int2 boxSize(maxWidth + DROP_ITEM_BOX_MARGIN, DROP_ITEM_BOX_HEIGHT);
	const int boxTextureID =
	    uiManager.getOrAddTexture(UiTexturePatternType::Dark, boxSize.x, boxSize.y, game.textureManager, game.renderer);
	auto createBox = [&](const std::string &name, const Int2 &position)
	{
		UiElementInitInfo elementInfo;
		elementInfo.name = name;
		elementInfo.position = position;
		elementInfo.sizeType = UiTransformSizeType::Manual;
		elementInfo.size = boxSize;
		elementInfo.pivot = UiPivotType::Middle;
		uiManager.createImage(elementInfo, boxTextureID, contextID, game.renderer);
	};

	createBox(CharacterEquipmentUI::DropItemTitleImageName, DropItemTitlePosition);
	for (int i = 0; i < 2; i++)
	{
		const Int2 position(DropItemTitlePosition.x, DROP_ITEM_FIRST_BUTTON_Y + (DROP_ITEM_BUTTON_SPACING * i));
		const std::string imageName = String::format(CharacterEquipmentUI::DropItemButtonImageNameFormat, i);
		createBox(imageName, position);

		UiElementInitInfo buttonElementInfo;
		buttonElementInfo.name = String::format(CharacterEquipmentUI::DropItemButtonNameFormat, i);
		buttonElementInfo.position = position;
		buttonElementInfo.pivot = UiPivotType::Middle;

		UiButtonInitInfo buttonInfo;
		buttonInfo.contentElementName = imageName;
		if (i == 0)
		{
			buttonInfo.callback = [onAccepted](MouseButtonType)
			{
				closeEquipmentPopUp();
				onAccepted();
			};
		}
		else
		{
			buttonInfo.callback = [](MouseButtonType) { closeEquipmentPopUp(); };
		}

		uiManager.createButton(buttonElementInfo, buttonInfo, contextID);
	}

	createEquipmentBackButton(CharacterEquipmentUI::DropItemBackButtonName, 0, EnumFlags<MouseButtonType>(MouseButtonType::Right),
	                          contextID, game);
	addEquipmentPopUpBackListener(CharacterEquipmentUI::DropItemModalContextName, game);
	uiManager.setContextEnabled(contextID, true);
}

void CharacterEquipmentUI::onInventoryListBoxUpButtonSelected(MouseButtonType)
{
	getEquipmentGame().uiManager.scrollListBoxUp(getEquipmentElement(CharacterEquipmentUI::InventoryListBoxName));
}

void CharacterEquipmentUI::onInventoryListBoxDownButtonSelected(MouseButtonType)
{
	getEquipmentGame().uiManager.scrollListBoxDown(getEquipmentElement(CharacterEquipmentUI::InventoryListBoxName));
}

void CharacterEquipmentUI::onExitButtonSelected(MouseButtonType)
{
	getEquipmentGame().setNextContext(CharacterUI::ContextName);
}

void CharacterEquipmentUI::onSpellbookButtonSelected(MouseButtonType)
{
	DebugLogError("Not implemented: spellbook");
}

void CharacterEquipmentUI::onDropButtonSelected(MouseButtonType)
{
	Game &game = getEquipmentGame();
	const ItemInventory &inventory = game.player.inventory;
	const int row = game.uiManager.getListBoxHighlightedItemIndex(getEquipmentElement(CharacterEquipmentUI::InventoryListBoxName));
	const int slotIndex = CharacterEquipmentUiModel::getSlotIndexOfRow(inventory, row);
	if (slotIndex < 0)
	{
		return;
	}

	const ItemInstance &item = inventory.getSlot(slotIndex);
	const ItemDefinition &itemDef = ItemLibrary::getInstance().getDefinition(item.defID);
	const ExeDataEquipment &equipment = BinaryAssetLibrary::getInstance().getExeData().equipment;
	if (itemDef.type == ItemType::MainQuestItem)
	{
		showEquipmentRefusal(equipment.dropItemNotDroppable);
		return;
	}

	const auto removeOne = [&game, slotIndex, row]() { removeOneDroppedItem(game, slotIndex, row); };
	const GameState &gameState = game.gameState;
	if (gameState.getActiveMapDef().getMapType() != MapType::Interior)
	{
		CharacterEquipmentUI::showDropItemMessageBox(CharacterEquipmentUiModel::getDropItemPermanentText(equipment), removeOne);
		return;
	}

	const double ceilingScale = gameState.getActiveCeilingScale();
	Int2 column;
	if (!CharacterEquipmentUiModel::tryGetDropColumn(game.player.getEyePosition(), ceilingScale, game.sceneManager.voxelChunkManager,
	                                                 &column))
	{
		showEquipmentRefusal(equipment.dropItemNoRoom);
		return;
	}

	const EntityInstanceID containerID = getOrCreateDropContainer(game, column, ceilingScale);
	if (containerID < 0)
	{
		return;
	}

	const int itemDefID = item.defID;
	const std::string text = CharacterEquipmentUiModel::getDropItemText(itemDef.getDisplayNameWithoutQty(), equipment);
	CharacterEquipmentUI::showDropItemMessageBox(
	    text,
	    [&game, containerID, itemDefID, removeOne]()
	    {
		    EntityChunkManager &entityChunkManager = game.sceneManager.entityChunkManager;
		    const EntityInstance &container = entityChunkManager.getEntity(containerID);
		    entityChunkManager.getItemInventory(container.itemInventoryInstID).insert(itemDefID, 1);
		    removeOne();
	    });
}

void CharacterEquipmentUI::onBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		values.game->setNextContext(CharacterUI::ContextName);
	}
}
