#ifndef GAME_WORLD_UI_SERVICES_H
#define GAME_WORLD_UI_SERVICES_H

#include <cstdint>
#include <functional>

#include "ConversationMessageBoxType.h"

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"
#include "WorldMap/DovraCityType.h"

class DovraRandom;
struct ItemDefinition;

struct ExeDataServices;

// The conversation options that apply a rule of the game instead of opening a list: thefts and sneaking whose odds
// depend on the building's service quality, rumours, the temple's blessing and healing, and the mages guild's
// services that aren't there. Each ends in a text pop-up that returns to a box, except a caught thief's, which
// ends the conversation and calls the guards.
namespace GameWorldUI
{
	constexpr const char *ServiceFontName = "DOVRAFNT.DAT";
	constexpr const char *CaughtThiefFontName = "FONT_A.DAT";

	// TEMPLATE.DAT keys of the rumours: a general one by the parity of a draw, then the work ones.
	constexpr int GENERAL_RUMOR_ODD_KEY = 159;
	constexpr int GENERAL_RUMOR_EVEN_KEY = 185;
	constexpr int CITIZEN_WORK_RUMOR_KEY = 160;
	constexpr int TAVERN_WORK_RUMOR_KEY = 196;
	constexpr const char *WorkRumorSuffix = " (quests not implemented)";

	constexpr double SNEAKED_ROOM_SECONDS = 86400.0; // As long as a rented room.
	constexpr int SNEAKED_ROOM_LINE_LENGTH = 60;

	constexpr const char *DetectMagicText = "Detect Magic not implemented.";
	constexpr const char *SpellmakerText = "Spellmaker not implemented.";

	// The original's seed of a building from its door's voxel offset: the high byte kept, the low byte halved.
	uint32_t getServiceQualitySeed(uint16_t doorVoxelOffset);

	// The building's quality from its seed: the first draw picks a band (a draw above the last threshold takes the
	// last band), the second a value in [low, high) of the city type's band (low when the band is empty). The
	// generator is seeded for the two draws and left as it was.
	int getServiceQuality(uint16_t doorVoxelOffset, DovraCityType cityType, const ExeDataServices &services, DovraRandom &random);

	// The quality of the building the player is in; the current location must be a city.
	int getCurrentServiceQuality(DovraRandom &random);

	// One random item that passes the filter goes to the player; when none does, nothing is taken and the box
	// comes back.
	void onPlayerStealItemSuccess(const std::function<bool(const ItemDefinition &)> &filter, ConversationMessageBoxType returnBox);

	// The thief is caught: once the text is dismissed the conversation ends and the guards are called.
	void onPlayerStealItemFailure();

	void onNpcEquipmentStealButtonSelected(MouseButtonType mouseButtonType);
	void onNpcMagesGuildStealPotionsButtonSelected(MouseButtonType mouseButtonType);
	void onNpcMagesGuildStealMagicItemsButtonSelected(MouseButtonType mouseButtonType);
	void onNpcTavernSneakIntoARoomButtonSelected(MouseButtonType mouseButtonType);
	void onNpcRumorsGeneralButtonSelected(MouseButtonType mouseButtonType);
	void onNpcRumorsWorkButtonSelected(MouseButtonType mouseButtonType);
	void onNpcTavernRumorsGeneralButtonSelected(MouseButtonType mouseButtonType);
	void onNpcTavernRumorsWorkButtonSelected(MouseButtonType mouseButtonType);
	void onNpcTempleBlessButtonSelected(MouseButtonType mouseButtonType);
	void onNpcTempleHealButtonSelected(MouseButtonType mouseButtonType);
	void onNpcMagesGuildDetectMagicButtonSelected(MouseButtonType mouseButtonType);
	void onNpcMagesGuildSpellmakerButtonSelected(MouseButtonType mouseButtonType);

	void onEquipmentStoreStealInputAction(const InputActionCallbackValues &values);
	void onMagesGuildStealPotionsInputAction(const InputActionCallbackValues &values);
	void onMagesGuildStealMagicItemsInputAction(const InputActionCallbackValues &values);
	void onTavernSneakIntoRoomInputAction(const InputActionCallbackValues &values);
	void onNpcRumorsGeneralInputAction(const InputActionCallbackValues &values);
	void onNpcRumorsWorkInputAction(const InputActionCallbackValues &values);
	void onTavernRumorsGeneralInputAction(const InputActionCallbackValues &values);
	void onTavernRumorsWorkInputAction(const InputActionCallbackValues &values);
	void onTempleBlessInputAction(const InputActionCallbackValues &values);
	void onTempleHealInputAction(const InputActionCallbackValues &values);
	void onMagesGuildDetectMagicInputAction(const InputActionCallbackValues &values);
	void onMagesGuildSpellmakerInputAction(const InputActionCallbackValues &values);

	constexpr UiButtonCallbackEntry ConversationServiceButtonCallbacks[] = {
		{ "onNpcEquipmentStealButtonSelected", onNpcEquipmentStealButtonSelected },
		{ "onNpcMagesGuildStealPotionsButtonSelected", onNpcMagesGuildStealPotionsButtonSelected },
		{ "onNpcMagesGuildStealMagicItemsButtonSelected", onNpcMagesGuildStealMagicItemsButtonSelected },
		{ "onNpcTavernSneakIntoARoomButtonSelected", onNpcTavernSneakIntoARoomButtonSelected },
		{ "onNpcRumorsGeneralButtonSelected", onNpcRumorsGeneralButtonSelected },
		{ "onNpcRumorsWorkButtonSelected", onNpcRumorsWorkButtonSelected },
		{ "onNpcTavernRumorsGeneralButtonSelected", onNpcTavernRumorsGeneralButtonSelected },
		{ "onNpcTavernRumorsWorkButtonSelected", onNpcTavernRumorsWorkButtonSelected },
		{ "onNpcTempleBlessButtonSelected", onNpcTempleBlessButtonSelected },
		{ "onNpcTempleHealButtonSelected", onNpcTempleHealButtonSelected },
		{ "onNpcMagesGuildDetectMagicButtonSelected", onNpcMagesGuildDetectMagicButtonSelected },
		{ "onNpcMagesGuildSpellmakerButtonSelected", onNpcMagesGuildSpellmakerButtonSelected }
	};

	constexpr UiInputActionCallbackEntry ConversationServiceInputActionCallbacks[] = {
		{ "onEquipmentStoreStealInputAction", onEquipmentStoreStealInputAction },
		{ "onMagesGuildStealPotionsInputAction", onMagesGuildStealPotionsInputAction },
		{ "onMagesGuildStealMagicItemsInputAction", onMagesGuildStealMagicItemsInputAction },
		{ "onTavernSneakIntoRoomInputAction", onTavernSneakIntoRoomInputAction },
		{ "onNpcRumorsGeneralInputAction", onNpcRumorsGeneralInputAction },
		{ "onNpcRumorsWorkInputAction", onNpcRumorsWorkInputAction },
		{ "onTavernRumorsGeneralInputAction", onTavernRumorsGeneralInputAction },
		{ "onTavernRumorsWorkInputAction", onTavernRumorsWorkInputAction },
		{ "onTempleBlessInputAction", onTempleBlessInputAction },
		{ "onTempleHealInputAction", onTempleHealInputAction },
		{ "onMagesGuildDetectMagicInputAction", onMagesGuildDetectMagicInputAction },
		{ "onMagesGuildSpellmakerInputAction", onMagesGuildSpellmakerInputAction }
	};
} // namespace GameWorldUI

#endif
