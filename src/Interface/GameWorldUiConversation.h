#ifndef GAME_WORLD_UI_CONVERSATION_H
#define GAME_WORLD_UI_CONVERSATION_H

#include <cstddef>
#include <functional>

#include "ConversationMessageBoxType.h"

#include "Input/InputActionCallbackValues.h"
#include "Input/InputActionMapName.h"
#include "Input/MouseButtonType.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

#include "debug/Debug.h"

// The game world's conversations: a modal box over the paused world with a title and one row per option, each
// row a button and an input action of the box's own map. A conversation lasts from its first box until
// onCloseConversationButtonSelected; boxes, lists and pop-ups in between never let the world run.
namespace GameWorldUI
{
	constexpr const char *ConversationTitleTextBoxName = "GameWorldConversationModalTitleTextBox";
	constexpr const char *ConversationTitleImageName = "GameWorldConversationModalTitleImage";
	constexpr const char *ConversationButtonNamePrefix =
	    "GameWorldConversationModalButton"; // Then the row, then "TextBox", "Image" or nothing.
	constexpr const char *ConversationBackButtonName = "GameWorldConversationModalBackButton";
	constexpr const char *ConversationPlayerGoldTextBoxName = "GameWorldConversationModalPlayerGoldTextBox";

	constexpr const char *ConversationFontName = "FONT_A.DAT";
	constexpr const char *WhoAreYouFontName = "DOVRAFNT.DAT";

	// TEMPLATE.DAT keys of the who-are-you answer, before the NPC's personality is added.
	constexpr int WHO_ARE_YOU_GREETING_KEY = 100;
	constexpr int WHO_ARE_YOU_AGAIN_KEY = 115;

	// The ten conversation maps in the order they are switched.
	constexpr const char *ConversationInputActionMapNames[] = { InputActionMapName::EquipmentStore,  InputActionMapName::EquipmentStoreBuy,
		                                                        InputActionMapName::MagesGuild,      InputActionMapName::MagesGuildBuy,
		                                                        InputActionMapName::MagesGuildSteal, InputActionMapName::NpcGeneral,
		                                                        InputActionMapName::NpcRumors,       InputActionMapName::Tavern,
		                                                        InputActionMapName::TavernRumors,    InputActionMapName::Temple };

	// The entry of the given type in a table of the conversation's boxes or lists; a type the table lacks is fatal.
	template <typename Entry, size_t Count, typename Type> const Entry &findConversationEntry(const Entry (&table)[Count], Type type)
	{
		for (const Entry &entry : table)
		{
			if (entry.type == type)
			{
				return entry;
			}
		}

		DebugCrash("Not implemented.");
		return table[0];
	}

	// The type's name, which is also its input action map's; a type outside the ten is fatal.
	const char *getConversationMessageBoxTypeName(ConversationMessageBoxType type);

	// Clears the conversation context and fills it with the type's box; the first box of a conversation keeps the
	// player's status and pauses the world.
	void showConversationMessageBox(ConversationMessageBoxType type);

	// The named conversation map on and the other nine off; null or empty switches all ten off.
	void setConversationMessageBoxInputActionMapActive(const char *name);

	// Ends the whole conversation and lets the world run again; a player who got drunk during it is told so.
	void onCloseConversationButtonSelected(MouseButtonType mouseButtonType);

	// Closes the top-most context (the pop-up running it) and shows the box again.
	std::function<void()> makeReturnToMessageBoxCallback(ConversationMessageBoxType type);

	// The player's gold under a shopkeeper's lists; made on first use in the shopkeeper background.
	void setShopkeeperPlayerGoldVisible(bool visible);

	// The gold line, once made, shows the gold the player has now.
	void updateShopkeeperPlayerGold();

	void onNpcWhoAreYouButtonSelected(MouseButtonType mouseButtonType);
	void onNpcRumorsButtonSelected(MouseButtonType mouseButtonType);
	void onNpcEquipmentBuyButtonSelected(MouseButtonType mouseButtonType);
	void onNpcMagesGuildBuyButtonSelected(MouseButtonType mouseButtonType);
	void onNpcMagesGuildStealButtonSelected(MouseButtonType mouseButtonType);
	void onNpcTavernRumorsButtonSelected(MouseButtonType mouseButtonType);

	// An option's input action: the option's callback once the action is performed.
	template <UiButtonCallback Callback> void onConversationActionPerformed(const InputActionCallbackValues &values)
	{
		if (values.performed)
		{
			Callback(MouseButtonType::Left);
		}
	}

	void onNpcWhoAreYouInputAction(const InputActionCallbackValues &values);
	void onNpcRumorsInputAction(const InputActionCallbackValues &values);
	void onNpcExitInputAction(const InputActionCallbackValues &values);
	void onEquipmentStoreBuyInputAction(const InputActionCallbackValues &values);
	void onEquipmentStoreExitInputAction(const InputActionCallbackValues &values);
	void onMagesGuildBuyInputAction(const InputActionCallbackValues &values);
	void onMagesGuildStealInputAction(const InputActionCallbackValues &values);
	void onMagesGuildExitInputAction(const InputActionCallbackValues &values);
	void onTavernRumorsInputAction(const InputActionCallbackValues &values);
	void onTavernExitInputAction(const InputActionCallbackValues &values);
	void onTempleExitInputAction(const InputActionCallbackValues &values);

	// The boxes' own callbacks; the lists', where-is' and services' options come from their own tables.
	constexpr UiButtonCallbackEntry ConversationButtonCallbacks[] = {
		{ "onCloseConversationButtonSelected", onCloseConversationButtonSelected },
		{ "onNpcWhoAreYouButtonSelected", onNpcWhoAreYouButtonSelected },
		{ "onNpcRumorsButtonSelected", onNpcRumorsButtonSelected },
		{ "onNpcEquipmentBuyButtonSelected", onNpcEquipmentBuyButtonSelected },
		{ "onNpcMagesGuildBuyButtonSelected", onNpcMagesGuildBuyButtonSelected },
		{ "onNpcMagesGuildStealButtonSelected", onNpcMagesGuildStealButtonSelected },
		{ "onNpcTavernRumorsButtonSelected", onNpcTavernRumorsButtonSelected }
	};

	constexpr UiInputActionCallbackEntry ConversationInputActionCallbacks[] = {
		{ "onNpcWhoAreYouInputAction", onNpcWhoAreYouInputAction },
		{ "onNpcRumorsInputAction", onNpcRumorsInputAction },
		{ "onNpcExitInputAction", onNpcExitInputAction },
		{ "onEquipmentStoreBuyInputAction", onEquipmentStoreBuyInputAction },
		{ "onEquipmentStoreExitInputAction", onEquipmentStoreExitInputAction },
		{ "onMagesGuildBuyInputAction", onMagesGuildBuyInputAction },
		{ "onMagesGuildStealInputAction", onMagesGuildStealInputAction },
		{ "onMagesGuildExitInputAction", onMagesGuildExitInputAction },
		{ "onTavernRumorsInputAction", onTavernRumorsInputAction },
		{ "onTavernExitInputAction", onTavernExitInputAction },
		{ "onTempleExitInputAction", onTempleExitInputAction }
	};
} // namespace GameWorldUI

#endif
