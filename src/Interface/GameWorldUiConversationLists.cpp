#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DialogueDirections.h"
#include "GameWorldUiConversation.h"
#include "GameWorldUiConversationLists.h"
#include "GameWorldUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraPaletteName.h"
#include "Game/Game.h"
#include "Items/ItemLibrary.h"
#include "Math/DovraRandom.h"
#include "Math/Vector3f.h"
#include "Math/Vector3i.h"
#include "UI/DovraFontName.h"
#include "World/MapDefinition.h"
#include "World/MapType.h"
#include "WorldMap/LocationDefinition.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	constexpr int CONVERSATION_LIST_LINE_LENGTH = 60;
	constexpr int CONVERSATION_LIST_SCROLL_BUTTON_X = 9;
	constexpr int CONVERSATION_LIST_CURE_EFFECT_INDEX = 0;

	const Color ConversationListTextColor(190, 113, 0, 255);
	const Color ConversationListHighlightColor(251, 239, 77, 255);

	// A list's picture, where the list lies in it, its scroll buttons' heights in it, and how its rows are written.
	struct ConversationListLayout
	{
		ConversationListBoxType type;
		const char *imageFilename;
		Int2 listOffset; // From the picture's top-left corner.
		Int2 listSize;
		int upButtonY, downButtonY; // From the picture's top edge.
		const char *fontName;
		std::vector<int> columnOffsets;
	};

	using ConversationListType = ConversationListBoxType;

	// clang-format off
	const ConversationListLayout ConversationListLayouts[] = {
		{ ConversationListType::WhereIs, "POPUP11.IMG", Int2(28, 20), Int2(185, 81), 7, 102, DovraFontName::Dovra, { 0 } },
		{ ConversationListType::EquipmentStoreBuyWeapons, "POPUP3.IMG", Int2(30, 28), Int2(275, 72), 9, 104, DovraFontName::Teeny,
		  { 0, 170, 197, 218, 253 } },
		{ ConversationListType::EquipmentStoreBuyArmor, "POPUP4.IMG", Int2(30, 28), Int2(275, 72), 9, 104, DovraFontName::Teeny,
		  { 0, 154, 203, 218, 253 } },
		{ ConversationListType::EquipmentStoreSell, "NEWPOP.IMG", Int2(29, 24), Int2(155, 56), 9, 82, DovraFontName::Teeny, { 0 } },
		{ ConversationListType::EquipmentStoreRepair, "NEWPOP.IMG", Int2(29, 24), Int2(155, 56), 9, 82, DovraFontName::Teeny, { 0 } },
		{ ConversationListType::MagesGuildBuyPotions, "NEWPOP.IMG", Int2(29, 24), Int2(150, 56), 9, 82, DovraFontName::Teeny, { 0, 123 } },
		{ ConversationListType::MagesGuildBuyMagicItems, "POPUP7.IMG", Int2(30, 28), Int2(270, 72), 9, 104, DovraFontName::Teeny, { 0, 180 } },
		{ ConversationListType::MagesGuildBuySpells, "NEWPOP.IMG", Int2(29, 24), Int2(150, 56), 9, 82, DovraFontName::Teeny, { 0 } },
		{ ConversationListType::TavernBuyDrinks, "POPUP5.IMG", Int2(29, 24), Int2(155, 54), 9, 82, DovraFontName::Dovra, { 0, 120 } },
		{ ConversationListType::TavernGetRoom, "NEWPOP.IMG", Int2(29, 36), Int2(170, 44), 9, 82, DovraFontName::A, { 0, 112 } },
		{ ConversationListType::TempleCure, "NEWPOP.IMG", Int2(29, 24), Int2(155, 65), 9, 82, DovraFontName::Dovra, { 0 } }
	};
	// clang-format on

	const ConversationListLayout &getConversationListLayout(ConversationListBoxType type)
	{
		return GameWorldUI::findConversationEntry(ConversationListLayouts, type);
	}

	const ExeDataServices &getConversationListServices()
	{
		return BinaryAssetLibrary::getInstance().getExeData().services;
	}

	// A row's outcome is told over the gold line, which then shows the gold after it: a purchase, a sale, a drink, a room.
	void showConversationListPopUp(const std::string &text, TextAlignment alignment, const std::function<void()> &onClosed)
	{
		GameWorldUI::updateShopkeeperPlayerGold();
		GameWorldUI::showTextPopUp(text, GameWorldUI::ConversationListPopUpFontName, alignment, onClosed);
	}

	void showConversationListPopUp(const std::string &text, TextAlignment alignment, ConversationMessageBoxType returnBox)
	{
		showConversationListPopUp(text, alignment, GameWorldUI::makeReturnToMessageBoxCallback(returnBox));
	}

	// The list replaces the box it was chosen from; the world stays paused.
	void switchToConversationListBox(ConversationListBoxType type)
	{
		GameWorldUI::getGame().uiManager.disableTopMostContext();
		GameWorldUI::showConversationListBox(type);
	}

	UiListBoxItem makeConversationListRow(std::vector<std::string> texts, std::function<void(MouseButtonType)> callback)
	{
		UiListBoxItem item;
		item.texts = std::move(texts);
		item.callback = std::move(callback);
		return item;
	}

	std::string makeConversationListPrice(int price)
	{
		return String::format("%d gp", price);
	}

	// The library's items of the types, in library order, each with the columns made of it, bought at its value.
	template <typename MakeColumns>
	std::vector<UiListBoxItem> makeConversationListGoodsRows(EnumFlags<ItemType> itemTypes, ConversationMessageBoxType returnBox,
	                                                         const MakeColumns &makeColumns)
	{
		std::vector<UiListBoxItem> rows;
		const ItemLibrary &itemLibrary = ItemLibrary::getInstance();
		for (int itemDefID = 0; itemDefID < itemLibrary.getDefinitionCount(); itemDefID++)
		{
			const ItemDefinition &itemDef = itemLibrary.getDefinition(itemDefID);
			if (itemTypes.any(itemDef.type))
			{
				const int price = itemDef.getGoldValue();
				rows.push_back(makeConversationListRow(makeColumns(itemDef, price),
				                                       GameWorldUI::makeShopkeeperItemPurchaseCallback(itemDefID, price, returnBox)));
			}
		}

		return rows;
	}

	// The player's occupied inventory slots of the types (all types when none are given), by display name.
	template <typename MakeCallback>
	std::vector<UiListBoxItem> makeConversationListInventoryRows(const Player &player, std::optional<EnumFlags<ItemType>> itemTypes,
	                                                             const MakeCallback &makeCallback)
	{
		std::vector<UiListBoxItem> rows;
		const ItemLibrary &itemLibrary = ItemLibrary::getInstance();
		for (int slotIndex = 0; slotIndex < player.inventory.getTotalSlotCount(); slotIndex++)
		{
			const ItemInstance &slot = player.inventory.getSlot(slotIndex);
			if (!slot.isValid())
			{
				continue;
			}

			const ItemDefinition &itemDef = itemLibrary.getDefinition(slot.defID);
			if (!itemTypes.has_value() || itemTypes->any(itemDef.type))
			{
				rows.push_back(makeConversationListRow({ itemDef.getDisplayNameWithoutQty() }, makeCallback(slotIndex)));
			}
		}

		return rows;
	}

	// The options of the map's where-is question, or the buildings an option listed, which are then forgotten so that
	// the next where-is list shows the options again.
	std::vector<UiListBoxItem> makeConversationListWhereIsRows(const Game &game)
	{
		std::vector<UiListBoxItem> rows;
		std::vector<DialogueDirectionsDetailEntry> &buildings = GameWorldUI::state.whereIsDetailEntries;
		if (!buildings.empty())
		{
			for (const DialogueDirectionsDetailEntry &building : buildings)
			{
				rows.push_back(makeConversationListRow({ building.name }, GameWorldUI::makeDirectionsDetailEntryCallback(building)));
			}

			buildings.clear();
			return rows;
		}

		const MapType mapType = game.gameState.getActiveMapDef().getMapType();
		const DialogueManager &dialogueManager = game.dialogueManager;
		if ((mapType == MapType::City) || (mapType == MapType::Wilderness))
		{
			const auto &options =
			    (mapType == MapType::City) ? dialogueManager.getCityWhereIsEntries() : dialogueManager.getWildWhereIsEntries();
			for (const DialogueDirectionsEntry &option : options)
			{
				rows.push_back(makeConversationListRow({ option.name }, GameWorldUI::makeDirectionsEntryCallback(option)));
			}
		}

		return rows;
	}

	std::vector<UiListBoxItem> makeConversationListRows(ConversationListBoxType type, const Game &game)
	{
		const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
		const ExeDataServices &services = exeData.services;
		const ExeDataEquipment &equipment = exeData.equipment;
		switch (type)
		{
		case ConversationListBoxType::WhereIs:
			return makeConversationListWhereIsRows(game);
		case ConversationListBoxType::EquipmentStoreBuyWeapons:
			return makeConversationListGoodsRows(
			    ItemType::Weapon, ConversationMessageBoxType::EquipmentStore,
			    [&equipment](const ItemDefinition &itemDef, int price)
			    {
				    const int handCount = equipment.weaponHandednesses.at(itemDef.weapon.index);
				    return std::vector<std::string> { itemDef.getDisplayNameWithoutQty(), String::format("%-8d", handCount),
					                                  String::format("%-.1f", itemDef.getWeight()), String::format("%10d", price), "gp" };
			    });
		case ConversationListBoxType::EquipmentStoreBuyArmor:
			return makeConversationListGoodsRows(
			    EnumFlags<ItemType>(ItemType::Armor) | ItemType::Shield, ConversationMessageBoxType::EquipmentStore,
			    [&equipment](const ItemDefinition &itemDef, int price)
			    {
				    const int bodyPart = (itemDef.type == ItemType::Armor) ? itemDef.armor.index : itemDef.shield.index;
				    return std::vector<std::string> { itemDef.getDisplayNameWithoutQty(), equipment.bodyPartNames.at(bodyPart),
					                                  String::format("%-.1f", itemDef.getWeight()), String::format("%10d", price), "gp" };
			    });
		case ConversationListBoxType::EquipmentStoreSell:
			return makeConversationListInventoryRows(game.player, std::nullopt, GameWorldUI::makeShopkeeperItemSellCallback);
		case ConversationListBoxType::EquipmentStoreRepair:
			return makeConversationListInventoryRows(game.player,
			                                         EnumFlags<ItemType>(ItemType::Armor) | ItemType::Shield | ItemType::Weapon,
			                                         GameWorldUI::makeShopkeeperItemRepairCallback);
		case ConversationListBoxType::MagesGuildBuyPotions:
			return makeConversationListGoodsRows(
			    ItemType::Consumable, ConversationMessageBoxType::MagesGuild,
			    [](const ItemDefinition &itemDef, int price)
			    {
				    return std::vector<std::string> { String::format("%.28s", itemDef.getDisplayNameWithoutQty().c_str()),
					                                  makeConversationListPrice(price) };
			    });
		case ConversationListBoxType::MagesGuildBuyMagicItems:
			return makeConversationListGoodsRows(
			    EnumFlags<ItemType>(ItemType::Accessory) | ItemType::Trinket, ConversationMessageBoxType::MagesGuild,
			    [](const ItemDefinition &itemDef, int price)
			    {
				    return std::vector<std::string> { String::format("%.30s", itemDef.getDisplayNameWithoutQty().c_str()),
					                                  makeConversationListPrice(price) };
			    });
		case ConversationListBoxType::MagesGuildBuySpells:
		{
			std::vector<UiListBoxItem> rows;
			for (const SpellsGEntry &spell : BinaryAssetLibrary::getInstance().getSpellsG().entries)
			{
				if (!spell.name.empty())
				{
					rows.push_back(makeConversationListRow({ spell.name }, GameWorldUI::makeMagesGuildSpellPurchaseCallback(spell.name)));
				}
			}

			return rows;
		}
		case ConversationListBoxType::TavernBuyDrinks:
		{
			const uint32_t citySeed = game.gameState.getLocationDefinition().getCityDef().citySeed;
			std::vector<UiListBoxItem> rows;
			for (const int drinkIndex : GameWorldUI::getTavernDrinkIndices(citySeed))
			{
				const std::string &drinkName = services.tavernDrinks[drinkIndex];
				const int price = services.tavernDrinkGoldPrices[drinkIndex];
				rows.push_back(makeConversationListRow({ String::format("%.22s", drinkName.c_str()), makeConversationListPrice(price) },
				                                       GameWorldUI::makeTavernDrinkPurchaseCallback(drinkName, price)));
			}

			return rows;
		}
		case ConversationListBoxType::TavernGetRoom:
		{
			std::vector<UiListBoxItem> rows;
			for (int roomIndex = 0; roomIndex < static_cast<int>(std::size(GameWorldUI::TavernRoomPrices)); roomIndex++)
			{
				const int price = GameWorldUI::TavernRoomPrices[roomIndex];
				rows.push_back(makeConversationListRow(
				    { String::format("%.13s", services.tavernRoomTypes[roomIndex].c_str()), makeConversationListPrice(price) },
				    GameWorldUI::makeTavernRoomPurchaseCallback(roomIndex, price)));
			}

			return rows;
		}
		case ConversationListBoxType::TempleCure:
			if (game.player.diseaseID < 0)
			{
				return {};
			}

			return { makeConversationListRow({ exeData.status.effectNames.at(CONVERSATION_LIST_CURE_EFFECT_INDEX) },
				                             GameWorldUI::makeTempleCurePurchaseCallback()) };
		default:
			DebugCrash("Not implemented.");
			return {};
		}
	}

	// The player's voxel column: the feet's x and z rounded down.
	Int3 getWhereIsPlayerVoxel(const Player &player)
	{
		const Double3 feet = player.getFeetPosition();
		return Int3(static_cast<int>(std::floor(feet.x)), 0, static_cast<int>(std::floor(feet.z)));
	}

	void showWhereIsAnswer(const std::string &text)
	{
		GameWorldUI::showTextPopUp(text, GameWorldUI::ConversationListPopUpFontName, TextAlignment::TopLeft,
		                           GameWorldUI::makeReturnToMessageBoxCallback(ConversationMessageBoxType::NpcGeneral));
	}

	// The answer about the building, which the automap marks when it is near.
	void answerWhereIs(const DialogueDirectionsDetailEntry *building, Game &game)
	{
		bool isNearby = false;
		const std::string text = DialogueDirections::GetSubstitutedTextForDirectionsEntry(building, getWhereIsPlayerVoxel(game.player),
		                                                                                  game.dialogueManager, &isNearby);
		showWhereIsAnswer(text);
		if (isNearby && (building != nullptr))
		{
			game.gameState.addAutomapDirectionsDetailEntry(building->name, building->position);
		}
	}

	// Kinds of place the wilderness has none of.
	bool isWhereIsCityOnly(DovraMenuType menuType)
	{
		return (menuType == DovraMenuType::None) || (menuType == DovraMenuType::MagesGuild) || (menuType == DovraMenuType::Palace);
	}
} // namespace

std::array<int, GameWorldUI::TAVERN_DRINKS_OFFERED> GameWorldUI::getTavernDrinkIndices(uint32_t citySeed)
{
	std::array<int, TAVERN_DRINK_COUNT> indices;
	std::iota(indices.begin(), indices.end(), 0);

	DovraRandom random(citySeed);
	for (int i = 0; i < (TAVERN_DRINK_COUNT - 1); i++)
	{
		const int k = random.next() % (TAVERN_DRINK_COUNT - i);
		if (k != 0)
		{
			std::swap(indices[i], indices[i + k]);
		}
	}

	std::array<int, TAVERN_DRINKS_OFFERED> offered;
	std::copy(indices.begin(), indices.begin() + TAVERN_DRINKS_OFFERED, offered.begin());
	return offered;
}

void GameWorldUI::showConversationListBox(ConversationListBoxType type)
{
	Game &game = GameWorldUI::getGame();
	UiManager &uiManager = game.uiManager;
	const int contextID = GameWorldUI::state.conversationModalContextID;
	uiManager.clearContextElements(contextID, game.inputManager, game.renderer);

	const ConversationListLayout &layout = getConversationListLayout(type);
	std::vector<UiListBoxItem> rows = makeConversationListRows(type, game);

	// The where-is picture hangs from the top of the screen; the shops' lie over the middle of the world view.
	const bool isWhereIs = type == ConversationListBoxType::WhereIs;
	const int imageTextureID = uiManager.getOrAddTexture(TextureAsset(layout.imageFilename), TextureAsset(DovraPaletteName::Default),
	                                                     game.textureManager, game.renderer);
	const UiElementInitInfo imageInfo(ConversationListBoxImageName, isWhereIs ? Int2(160, 0) : Int2(160, 61),
	                                  isWhereIs ? UiPivotType::Top : UiPivotType::Middle, 0);
	const int imageID = uiManager.createImage(imageInfo, imageTextureID, contextID, game.renderer);
	const Rect imageRect = uiManager.getTransformGlobalRect(imageID);
	const Int2 imagePosition(imageRect.x, imageRect.y);

	UiListBoxInitInfo listBoxInfo;
	listBoxInfo.textureWidth = layout.listSize.x;
	listBoxInfo.textureHeight = layout.listSize.y;
	listBoxInfo.columnPixelOffsets = layout.columnOffsets;
	listBoxInfo.itemPixelSpacing = 0;
	listBoxInfo.fontName = layout.fontName;
	listBoxInfo.textColor = ConversationListTextColor;
	listBoxInfo.isHighlightEnabled = true;
	listBoxInfo.highlightedTextColor = ConversationListHighlightColor;
	listBoxInfo.mouseButtonFlags = MouseButtonType::Left;
	listBoxInfo.scrollDeltaScale = 1.0;
	UiElementInitInfo listBoxElementInfo(ConversationListBoxName, imagePosition + layout.listOffset, UiPivotType::TopLeft, 1);
	listBoxElementInfo.sizeType = UiTransformSizeType::Manual; // Clickable before the next frame sizes it.
	listBoxElementInfo.size = layout.listSize;
	const int listBoxID = uiManager.createListBox(listBoxElementInfo, listBoxInfo, contextID, game.renderer);
	for (UiListBoxItem &row : rows)
	{
		uiManager.insertBackListBoxItem(listBoxID, std::move(row));
	}

	GameWorldUI::createListBoxScrollControls(
	    listBoxID, ConversationListBoxUpButtonName, imagePosition + Int2(CONVERSATION_LIST_SCROLL_BUTTON_X, layout.upButtonY),
	    ConversationListBoxDownButtonName, imagePosition + Int2(CONVERSATION_LIST_SCROLL_BUTTON_X, layout.downButtonY), contextID,
	    ConversationModalContextName);

	// A right click anywhere and "Back" end the whole conversation, as from a box.
	UiElementInitInfo backInfo(ConversationBackButtonName, Int2::Zero, UiPivotType::TopLeft, 0);
	backInfo.sizeType = UiTransformSizeType::Manual;
	backInfo.size = Int2(320, 200);
	UiButtonInitInfo backButtonInfo;
	backButtonInfo.mouseButtonFlags = MouseButtonType::Right;
	backButtonInfo.callback = GameWorldUI::onCloseConversationButtonSelected;
	uiManager.createButton(backInfo, backButtonInfo, contextID);

	uiManager.addInputActionListener(
	    "Back",
	    [](const InputActionCallbackValues &values)
	    {
		    if (values.performed)
		    {
			    GameWorldUI::onCloseConversationButtonSelected(MouseButtonType::Right);
		    }
	    },
	    ConversationModalContextName, game.inputManager);

	GameWorldUI::setShopkeeperPlayerGoldVisible(!isWhereIs);
	uiManager.setContextEnabled(contextID, true);
}

std::function<void(MouseButtonType)> GameWorldUI::makeShopkeeperItemPurchaseCallback(int itemDefID, int price,
                                                                                     ConversationMessageBoxType returnBox)
{
	return [itemDefID, price, returnBox](MouseButtonType)
	{
		Game &game = GameWorldUI::getGame();
		game.uiManager.disableTopMostContext();
		const std::string name = ItemLibrary::getInstance().getDefinition(itemDefID).getDisplayNameWithoutQty();
		Player &player = game.player;
		std::string text;
		if (player.gold < price)
		{
			text = String::format("%s is too expensive.", name.c_str());
		}
		else
		{
			player.inventory.insert(itemDefID, 1);
			player.gold -= price;
			text = String::format("Bought %s for %d gold.", name.c_str(), price);
		}

		showConversationListPopUp(text, TextAlignment::MiddleCenter, returnBox);
	};
}

std::function<void(MouseButtonType)> GameWorldUI::makeShopkeeperItemSellCallback(int inventorySlotIndex)
{
	return [inventorySlotIndex](MouseButtonType)
	{
		Game &game = GameWorldUI::getGame();
		game.uiManager.disableTopMostContext();
		Player &player = game.player;
		ItemInstance &slot = player.inventory.getSlot(inventorySlotIndex);
		const ItemDefinition &itemDef = ItemLibrary::getInstance().getDefinition(slot.defID);

		// A stack goes whole for the value of one of its items.
		const int price = (itemDef.getGoldValue() * 3) / 4;
		player.gold += price;
		slot.clear();
		player.inventory.compact();
		player.refreshWeaponAnimation();

		const std::string text = String::format("Sold %s for %d gold.", itemDef.getDisplayNameWithoutQty().c_str(), price);
		showConversationListPopUp(text, TextAlignment::MiddleCenter, ConversationMessageBoxType::EquipmentStore);
	};
}

std::function<void(MouseButtonType)> GameWorldUI::makeShopkeeperItemRepairCallback(int)
{
	return [](MouseButtonType)
	{
		GameWorldUI::getGame().uiManager.disableTopMostContext();
		showConversationListPopUp("Repairing not implemented.", TextAlignment::MiddleCenter, ConversationMessageBoxType::EquipmentStore);
	};
}

std::function<void(MouseButtonType)> GameWorldUI::makeMagesGuildSpellPurchaseCallback(const std::string &)
{
	return [](MouseButtonType)
	{
		GameWorldUI::getGame().uiManager.disableTopMostContext();
		showConversationListPopUp("Spells not implemented.", TextAlignment::MiddleCenter, ConversationMessageBoxType::MagesGuild);
	};
}

std::function<void(MouseButtonType)> GameWorldUI::makeTavernDrinkPurchaseCallback(const std::string &drinkName, int price)
{
	return [drinkName, price](MouseButtonType)
	{
		Game &game = GameWorldUI::getGame();
		game.uiManager.disableTopMostContext();
		Player &player = game.player;
		if (player.gold < price)
		{
			showConversationListPopUp(String::format("%s is too expensive.", drinkName.c_str()), TextAlignment::TopLeft,
			                          ConversationMessageBoxType::Tavern);
			return;
		}

		player.gold -= price;
		const std::string text = String::distributeNewlines(
		    String::replace(getConversationListServices().tavernConsumeDrink, "%s", drinkName), CONVERSATION_LIST_LINE_LENGTH);

		// The drink takes effect when the player has read about it.
		const std::function<void()> returnToTavern = GameWorldUI::makeReturnToMessageBoxCallback(ConversationMessageBoxType::Tavern);
		showConversationListPopUp(text, TextAlignment::TopLeft,
		                          [returnToTavern]()
		                          {
			                          GameWorldUI::getGame().player.drunkenness += TAVERN_DRINK_DRUNKENNESS;
			                          returnToTavern();
		                          });
	};
}

std::function<void(MouseButtonType)> GameWorldUI::makeTavernRoomPurchaseCallback(int roomIndex, int price)
{
	return [roomIndex, price](MouseButtonType)
	{
		Game &game = GameWorldUI::getGame();
		game.uiManager.disableTopMostContext();
		const std::string &roomName = getConversationListServices().tavernRoomTypes.at(roomIndex);
		Player &player = game.player;
		std::string text;
		if (player.gold < price)
		{
			text = String::format("%s is too expensive.", roomName.c_str());
		}
		else
		{
			player.gold -= price;
			game.gameState.setTavernRoom(roomIndex, TAVERN_ROOM_RENTAL_SECONDS);
			text = getConversationListServices().tavernRoomRented;
			String::replaceFirst(text, "%s", roomName);
		}

		showConversationListPopUp(text, TextAlignment::MiddleCenter, ConversationMessageBoxType::Tavern);
	};
}

std::function<void(MouseButtonType)> GameWorldUI::makeTempleCurePurchaseCallback()
{
	return [](MouseButtonType)
	{
		Game &game = GameWorldUI::getGame();
		game.uiManager.disableTopMostContext();
		Player &player = game.player;
		player.diseaseID = -1;
		player.diseaseSeconds = 0.0;
		std::string text = getConversationListServices().templeReceiveCuring;
		String::replaceFirst(text, "%s", player.displayName);
		showConversationListPopUp(text, TextAlignment::MiddleCenter, ConversationMessageBoxType::Temple);
	};
}

std::function<void(MouseButtonType)> GameWorldUI::makeDirectionsEntryCallback(const DialogueDirectionsEntry &entry)
{
	return [entry](MouseButtonType)
	{
		Game &game = GameWorldUI::getGame();
		game.uiManager.disableTopMostContext();
		const bool isWilderness = game.gameState.getActiveMapDef().getMapType() == MapType::Wilderness;
		if (entry.hasSubList)
		{
			if (isWilderness)
			{
				showWhereIsAnswer(getConversationListServices().citizenRumorsModalWorkAskInTown);
				return;
			}

			GameWorldUI::state.whereIsDetailEntries =
			    DialogueDirections::GetDirectionsDetailEntries(entry.menuType, game.sceneManager.voxelChunkManager);
			GameWorldUI::showConversationListBox(ConversationListBoxType::WhereIs);
			return;
		}

		if (isWilderness && isWhereIsCityOnly(entry.menuType))
		{
			showWhereIsAnswer(BinaryAssetLibrary::getInstance().getExeData().dialogue.directionIsCityOnly);
			return;
		}

		const VoxelChunkManager &voxelChunkManager = game.sceneManager.voxelChunkManager;
		const std::vector<DialogueDirectionsDetailEntry> buildings =
		    DialogueDirections::GetDirectionsDetailEntries(entry.menuType, voxelChunkManager);
		const int nearestIndex = DialogueDirections::GetNearestDirectionsDetailEntryIndex(
		    Span<const DialogueDirectionsDetailEntry>(buildings.data(), static_cast<int>(buildings.size())),
		    getWhereIsPlayerVoxel(game.player), voxelChunkManager);
		answerWhereIs((nearestIndex >= 0) ? &buildings[nearestIndex] : nullptr, game);
	};
}

std::function<void(MouseButtonType)> GameWorldUI::makeDirectionsDetailEntryCallback(const DialogueDirectionsDetailEntry &entry)
{
	return [entry](MouseButtonType)
	{
		Game &game = GameWorldUI::getGame();
		game.uiManager.disableTopMostContext();
		answerWhereIs(&entry, game);
	};
}

void GameWorldUI::onNpcWhereIsButtonSelected(MouseButtonType)
{
	Game &game = GameWorldUI::getGame();
	game.uiManager.disableTopMostContext();
	const GameState &gameState = game.gameState;
	const MapType mapType = gameState.getActiveMapDef().getMapType();
	if ((mapType == MapType::City) || (mapType == MapType::Wilderness))
	{
		GameWorldUI::showConversationListBox(ConversationListBoxType::WhereIs);
		return;
	}

	if (!gameState.isActiveMapNested())
	{
		DebugLogWarning("No exterior map type available for Where is...");
		GameWorldUI::onCloseConversationButtonSelected(MouseButtonType::Left);
		return;
	}

	const ExeDataServices &services = getConversationListServices();
	const bool isCityExterior = gameState.getPrevMapDef().getMapType() == MapType::City;
	showWhereIsAnswer(isCityExterior ? services.citizenRumorsModalWorkAskOutside : services.citizenRumorsModalWorkAskInTown);
}

void GameWorldUI::onNpcEquipmentSellButtonSelected(MouseButtonType)
{
	switchToConversationListBox(ConversationListBoxType::EquipmentStoreSell);
}

void GameWorldUI::onNpcEquipmentRepairButtonSelected(MouseButtonType)
{
	switchToConversationListBox(ConversationListBoxType::EquipmentStoreRepair);
}

void GameWorldUI::onNpcEquipmentBuyWeaponsButtonSelected(MouseButtonType)
{
	switchToConversationListBox(ConversationListBoxType::EquipmentStoreBuyWeapons);
}

void GameWorldUI::onNpcEquipmentBuyArmorButtonSelected(MouseButtonType)
{
	switchToConversationListBox(ConversationListBoxType::EquipmentStoreBuyArmor);
}

void GameWorldUI::onNpcMagesGuildBuyPotionsButtonSelected(MouseButtonType)
{
	switchToConversationListBox(ConversationListBoxType::MagesGuildBuyPotions);
}

void GameWorldUI::onNpcMagesGuildBuyMagicItemsButtonSelected(MouseButtonType)
{
	switchToConversationListBox(ConversationListBoxType::MagesGuildBuyMagicItems);
}

void GameWorldUI::onNpcMagesGuildBuySpellsButtonSelected(MouseButtonType)
{
	switchToConversationListBox(ConversationListBoxType::MagesGuildBuySpells);
}

void GameWorldUI::onNpcTavernBuyDrinksButtonSelected(MouseButtonType)
{
	switchToConversationListBox(ConversationListBoxType::TavernBuyDrinks);
}

void GameWorldUI::onNpcTavernGetARoomButtonSelected(MouseButtonType)
{
	switchToConversationListBox(ConversationListBoxType::TavernGetRoom);
}

void GameWorldUI::onNpcTempleCureButtonSelected(MouseButtonType)
{
	Game &game = GameWorldUI::getGame();
	if (game.player.diseaseID >= 0)
	{
		switchToConversationListBox(ConversationListBoxType::TempleCure);
		return;
	}

	game.uiManager.disableTopMostContext();
	std::string text = getConversationListServices().templePlayerIsNotDiseased;
	String::replaceFirst(text, "%s", game.player.displayName);
	showConversationListPopUp(text, TextAlignment::TopLeft, ConversationMessageBoxType::Temple);
}

void GameWorldUI::onNpcWhereIsInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onNpcWhereIsButtonSelected>(values);
}

void GameWorldUI::onEquipmentStoreSellInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onNpcEquipmentSellButtonSelected>(values);
}

void GameWorldUI::onEquipmentStoreRepairInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onNpcEquipmentRepairButtonSelected>(values);
}

void GameWorldUI::onEquipmentStoreBuyWeaponInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onNpcEquipmentBuyWeaponsButtonSelected>(values);
}

void GameWorldUI::onEquipmentStoreBuyArmorInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onNpcEquipmentBuyArmorButtonSelected>(values);
}

void GameWorldUI::onMagesGuildBuyPotionsInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onNpcMagesGuildBuyPotionsButtonSelected>(values);
}

void GameWorldUI::onMagesGuildBuyMagicItemsInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onNpcMagesGuildBuyMagicItemsButtonSelected>(values);
}

void GameWorldUI::onMagesGuildBuySpellsInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onNpcMagesGuildBuySpellsButtonSelected>(values);
}

void GameWorldUI::onTavernBuyDrinksInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onNpcTavernBuyDrinksButtonSelected>(values);
}

void GameWorldUI::onTavernGetRoomInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onNpcTavernGetARoomButtonSelected>(values);
}

void GameWorldUI::onTempleCureInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onNpcTempleCureButtonSelected>(values);
}
