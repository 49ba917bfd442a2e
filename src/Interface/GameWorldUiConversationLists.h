#ifndef GAME_WORLD_UI_CONVERSATION_LISTS_H
#define GAME_WORLD_UI_CONVERSATION_LISTS_H

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ConversationListBoxType.h"
#include "ConversationMessageBoxType.h"
#include "DialogueDirectionsDetailEntry.h"
#include "DialogueDirectionsEntry.h"

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

// The conversation's list boxes: a scrollable list over a picture in place of the box it came from. Choosing a row
// buys, sells, rents or cures at once and tells the outcome in a pop-up that returns to the service's box, never to
// the list. Only the back button, a right click and "Back" end the conversation from a list.
namespace GameWorldUI
{
	constexpr const char *ConversationListBoxImageName = "GameWorldConversationModalListBoxImage";
	constexpr const char *ConversationListBoxName = "GameWorldConversationModalListBox";
	constexpr const char *ConversationListBoxUpButtonName = "GameWorldConversationModalListBoxUpButton";
	constexpr const char *ConversationListBoxDownButtonName = "GameWorldConversationModalListBoxDownButton";

	constexpr const char *ConversationListPopUpFontName = "DOVRAFNT.DAT";

	constexpr int TAVERN_DRINK_COUNT = 21;
	constexpr int TAVERN_DRINKS_OFFERED = 10;
	constexpr int TavernRoomPrices[] = { 10, 20, 35, 50, 75 }; // By room type.
	constexpr double TAVERN_ROOM_RENTAL_SECONDS = 86400.0;     // One day.
	constexpr double TAVERN_DRINK_DRUNKENNESS = 0.15;

	// The drinks a city's taverns offer, as indices into the executable's drink list: a shuffle by the city's
	// seed in a generator of its own, so every visit shows the same drinks and the game's generators don't move.
	std::array<int, TAVERN_DRINKS_OFFERED> getTavernDrinkIndices(uint32_t citySeed);

	// Clears the conversation context and fills it with the type's list; the shop lists show the player's gold.
	void showConversationListBox(ConversationListBoxType type);

	// Row callbacks; each first closes the list.
	std::function<void(MouseButtonType)> makeShopkeeperItemPurchaseCallback(int itemDefID, int price, ConversationMessageBoxType returnBox);
	std::function<void(MouseButtonType)> makeShopkeeperItemSellCallback(int inventorySlotIndex);
	std::function<void(MouseButtonType)> makeShopkeeperItemRepairCallback(int inventorySlotIndex);
	std::function<void(MouseButtonType)> makeMagesGuildSpellPurchaseCallback(const std::string &spellName);
	std::function<void(MouseButtonType)> makeTavernDrinkPurchaseCallback(const std::string &drinkName, int price);
	std::function<void(MouseButtonType)> makeTavernRoomPurchaseCallback(int roomIndex, int price);
	std::function<void(MouseButtonType)> makeTempleCurePurchaseCallback();

	// Where-is rows: an option answers with the nearest building of its kind, or in a city first lists every one
	// loaded when it has a sub-list; a building answers for itself. A nearby building is marked on the automap.
	std::function<void(MouseButtonType)> makeDirectionsEntryCallback(const DialogueDirectionsEntry &entry);
	std::function<void(MouseButtonType)> makeDirectionsDetailEntryCallback(const DialogueDirectionsDetailEntry &entry);

	// Outside, the where-is list; inside, the way out, or the end of the conversation when there is no exterior.
	void onNpcWhereIsButtonSelected(MouseButtonType mouseButtonType);

	void onNpcEquipmentSellButtonSelected(MouseButtonType mouseButtonType);
	void onNpcEquipmentRepairButtonSelected(MouseButtonType mouseButtonType);
	void onNpcEquipmentBuyWeaponsButtonSelected(MouseButtonType mouseButtonType);
	void onNpcEquipmentBuyArmorButtonSelected(MouseButtonType mouseButtonType);
	void onNpcMagesGuildBuyPotionsButtonSelected(MouseButtonType mouseButtonType);
	void onNpcMagesGuildBuyMagicItemsButtonSelected(MouseButtonType mouseButtonType);
	void onNpcMagesGuildBuySpellsButtonSelected(MouseButtonType mouseButtonType);
	void onNpcTavernBuyDrinksButtonSelected(MouseButtonType mouseButtonType);
	void onNpcTavernGetARoomButtonSelected(MouseButtonType mouseButtonType);

	// A diseased player gets the cure list; a healthy one is told so.
	void onNpcTempleCureButtonSelected(MouseButtonType mouseButtonType);

	void onNpcWhereIsInputAction(const InputActionCallbackValues &values);
	void onEquipmentStoreSellInputAction(const InputActionCallbackValues &values);
	void onEquipmentStoreRepairInputAction(const InputActionCallbackValues &values);
	void onEquipmentStoreBuyWeaponInputAction(const InputActionCallbackValues &values);
	void onEquipmentStoreBuyArmorInputAction(const InputActionCallbackValues &values);
	void onMagesGuildBuyPotionsInputAction(const InputActionCallbackValues &values);
	void onMagesGuildBuyMagicItemsInputAction(const InputActionCallbackValues &values);
	void onMagesGuildBuySpellsInputAction(const InputActionCallbackValues &values);
	void onTavernBuyDrinksInputAction(const InputActionCallbackValues &values);
	void onTavernGetRoomInputAction(const InputActionCallbackValues &values);
	void onTempleCureInputAction(const InputActionCallbackValues &values);

	constexpr UiButtonCallbackEntry ConversationListButtonCallbacks[] = {
		{ "onNpcWhereIsButtonSelected", onNpcWhereIsButtonSelected },
		{ "onNpcEquipmentSellButtonSelected", onNpcEquipmentSellButtonSelected },
		{ "onNpcEquipmentRepairButtonSelected", onNpcEquipmentRepairButtonSelected },
		{ "onNpcEquipmentBuyWeaponsButtonSelected", onNpcEquipmentBuyWeaponsButtonSelected },
		{ "onNpcEquipmentBuyArmorButtonSelected", onNpcEquipmentBuyArmorButtonSelected },
		{ "onNpcMagesGuildBuyPotionsButtonSelected", onNpcMagesGuildBuyPotionsButtonSelected },
		{ "onNpcMagesGuildBuyMagicItemsButtonSelected", onNpcMagesGuildBuyMagicItemsButtonSelected },
		{ "onNpcMagesGuildBuySpellsButtonSelected", onNpcMagesGuildBuySpellsButtonSelected },
		{ "onNpcTavernBuyDrinksButtonSelected", onNpcTavernBuyDrinksButtonSelected },
		{ "onNpcTavernGetARoomButtonSelected", onNpcTavernGetARoomButtonSelected },
		{ "onNpcTempleCureButtonSelected", onNpcTempleCureButtonSelected }
	};

	constexpr UiInputActionCallbackEntry ConversationListInputActionCallbacks[] = {
		{ "onNpcWhereIsInputAction", onNpcWhereIsInputAction },
		{ "onEquipmentStoreSellInputAction", onEquipmentStoreSellInputAction },
		{ "onEquipmentStoreRepairInputAction", onEquipmentStoreRepairInputAction },
		{ "onEquipmentStoreBuyWeaponInputAction", onEquipmentStoreBuyWeaponInputAction },
		{ "onEquipmentStoreBuyArmorInputAction", onEquipmentStoreBuyArmorInputAction },
		{ "onMagesGuildBuyPotionsInputAction", onMagesGuildBuyPotionsInputAction },
		{ "onMagesGuildBuyMagicItemsInputAction", onMagesGuildBuyMagicItemsInputAction },
		{ "onMagesGuildBuySpellsInputAction", onMagesGuildBuySpellsInputAction },
		{ "onTavernBuyDrinksInputAction", onTavernBuyDrinksInputAction },
		{ "onTavernGetRoomInputAction", onTavernGetRoomInputAction },
		{ "onTempleCureInputAction", onTempleCureInputAction }
	};
} // namespace GameWorldUI

#endif
