#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DialogueManager.h"
#include "GameWorldUiConversation.h"
#include "GameWorldUiServices.h"
#include "GameWorldUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeDataServices.h"
#include "Game/Game.h"
#include "Game/GameState.h"
#include "Items/ItemDefinition.h"
#include "Items/ItemLibrary.h"
#include "Items/ItemType.h"
#include "Math/DovraRandom.h"
#include "Player/DovraPlayerUtils.h"
#include "Player/Player.h"
#include "Stats/CharacterClassDefinition.h"
#include "Stats/CharacterClassLibrary.h"
#include "UI/TextAlignment.h"
#include "World/MapDefinition.h"
#include "World/MapType.h"
#include "WorldMap/LocationDefinition.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	constexpr uint32_t SERVICE_QUALITY_ROLL_RANGE = 101;

	// What each theft may take, as a mask of item types.
	constexpr uint32_t EQUIPMENT_STEAL_ITEM_TYPES =
	    static_cast<uint32_t>(ItemType::Armor) | static_cast<uint32_t>(ItemType::Shield) | static_cast<uint32_t>(ItemType::Weapon);
	constexpr uint32_t POTION_STEAL_ITEM_TYPES = static_cast<uint32_t>(ItemType::Consumable);
	constexpr uint32_t MAGIC_ITEM_STEAL_ITEM_TYPES = static_cast<uint32_t>(ItemType::Accessory) | static_cast<uint32_t>(ItemType::Trinket);

	const ExeDataServices &getServicesTexts()
	{
		return BinaryAssetLibrary::getInstance().getExeData().services;
	}

	// One draw of the game's generator against the building's quality.
	bool attemptServiceThieving(Game &game)
	{
		const int quality = GameWorldUI::getCurrentServiceQuality(game.dovraRandom);
		const Player &player = game.player;
		const CharacterClassDefinition &classDef = CharacterClassLibrary::getInstance().getDefinition(player.classID);
		return DovraPlayerUtils::attemptThieving(quality, classDef.thievingDivisor, player.level, player.attributes, game.dovraRandom);
	}

	// A caught thief's text closes into the end of the conversation, and the guards follow.
	void showCaughtThiefPopUp(TextAlignment alignment)
	{
		GameWorldUI::showTextPopUp(getServicesTexts().tavernSneakIntoRoomUnsuccessful, GameWorldUI::CaughtThiefFontName, alignment,
		                           []()
		                           {
			                           Game &game = GameWorldUI::getGame();
			                           game.uiManager.disableTopMostContext();
			                           GameWorldUI::onCloseConversationButtonSelected(MouseButtonType::Left);
			                           game.gameState.queueCityGuardEncounter(game, false);
		                           });
	}

	void showServicePopUp(const std::string &text, ConversationMessageBoxType returnBox)
	{
		GameWorldUI::showTextPopUp(text, GameWorldUI::ServiceFontName, TextAlignment::TopLeft,
		                           GameWorldUI::makeReturnToMessageBoxCallback(returnBox));
	}

	void stealServiceItem(uint32_t itemTypes, ConversationMessageBoxType returnBox)
	{
		Game &game = GameWorldUI::getGame();
		game.uiManager.disableTopMostContext();
		if (!attemptServiceThieving(game))
		{
			GameWorldUI::onPlayerStealItemFailure();
			return;
		}

		GameWorldUI::onPlayerStealItemSuccess(
		    [itemTypes](const ItemDefinition &itemDef) { return (static_cast<uint32_t>(itemDef.type) & itemTypes) != 0; }, returnBox);
	}

	void showRumor(const std::string &text, ConversationMessageBoxType returnBox)
	{
		showServicePopUp(GameWorldUI::getGame().dialogueManager.getSubstitutedText(text.c_str()), returnBox);
	}

	// The general rumours of citizens and tavern keepers alike: a draw's parity picks the key.
	void showGeneralRumor(ConversationMessageBoxType returnBox)
	{
		Game &game = GameWorldUI::getGame();
		game.uiManager.disableTopMostContext();
		const int key = ((game.random.next() % 2) != 0) ? GameWorldUI::GENERAL_RUMOR_ODD_KEY : GameWorldUI::GENERAL_RUMOR_EVEN_KEY;
		showRumor(game.dialogueManager.getRandomTemplateDatEntryValue(key), returnBox);
	}

	std::string makeWorkRumorText(int key)
	{
		return GameWorldUI::getGame().dialogueManager.getRandomTemplateDatEntryValue(key) + GameWorldUI::WorkRumorSuffix;
	}

	bool isInOrFromWilderness(const GameState &gameState)
	{
		return (gameState.getActiveMapDef().getMapType() == MapType::Wilderness) ||
		       (gameState.isActiveMapNested() && (gameState.getPrevMapDef().getMapType() == MapType::Wilderness));
	}

	template <UiButtonCallback Callback> void onServiceActionPerformed(const InputActionCallbackValues &values)
	{
		if (values.performed)
		{
			Callback(MouseButtonType::Left);
		}
	}
} // namespace

uint32_t GameWorldUI::getServiceQualitySeed(uint16_t doorVoxelOffset)
{
	return (doorVoxelOffset & 0xFF00u) | ((doorVoxelOffset >> 1) & 0x7Fu);
}

int GameWorldUI::getServiceQuality(uint16_t doorVoxelOffset, DovraCityType cityType, const ExeDataServices &services, DovraRandom &random)
{
	const uint32_t savedState = random.getState();
	random.setState(GameWorldUI::getServiceQualitySeed(doorVoxelOffset));
	const int roll = random.next() % SERVICE_QUALITY_ROLL_RANGE;
	const int secondRoll = random.next();
	random.setState(savedState);

	// The original reads past its thresholds for a roll above the last one; the last band is the nearest sound answer.
	const std::array<uint8_t, 4> &chances = services.serviceQualityChances;
	int band = static_cast<int>(chances.size()) - 1;
	for (int i = 0; i < static_cast<int>(chances.size()); i++)
	{
		if (roll <= chances[i])
		{
			band = i;
			break;
		}
	}

	const std::array<std::pair<uint8_t, uint8_t>, 4> *qualities = &services.cityStateServiceQualities;
	if (cityType == DovraCityType::Town)
	{
		qualities = &services.townServiceQualities;
	}
	else if (cityType == DovraCityType::Village)
	{
		qualities = &services.villageServiceQualities;
	}

	const auto [low, high] = (*qualities)[band];

	// No range to draw from (the original divides by zero) gives the low value.
	const int quality = (high <= low) ? low : (low + (secondRoll % (high - low)));

	// The quality divides the thieving chance: a band of the data that gives 0 must not end the game at a theft.
	return std::max(quality, 1);
}

int GameWorldUI::getCurrentServiceQuality(DovraRandom &random)
{
	const GameState &gameState = GameWorldUI::getGame().gameState;
	const DovraCityType cityType = gameState.getLocationDefinition().getCityDef().cityType;

	// No scene change records the door a building was entered by, so every building takes the default offset.
	DebugLogWarning("No door voxel offset; using default of 0 to get service quality.");
	return GameWorldUI::getServiceQuality(0, cityType, getServicesTexts(), random);
}

void GameWorldUI::onPlayerStealItemSuccess(const std::function<bool(const ItemDefinition &)> &filter, ConversationMessageBoxType returnBox)
{
	Game &game = GameWorldUI::getGame();
	const ItemLibrary &itemLibrary = ItemLibrary::getInstance();
	const std::vector<int> itemDefIDs = itemLibrary.getDefinitionIDsIf(filter);
	if (itemDefIDs.empty())
	{
		DebugLogWarning("No item can be stolen here; the theft takes nothing.");
		GameWorldUI::showConversationMessageBox(returnBox);
		return;
	}

	const int itemDefID = itemDefIDs[game.random.next(static_cast<int>(itemDefIDs.size()))];
	game.player.inventory.insert(itemDefID, 1);

	const std::string itemName = itemLibrary.getDefinition(itemDefID).getDisplayNameWithoutQty();
	const std::string text = String::replace(getServicesTexts().equipmentStealSuccess, "%s", itemName);
	GameWorldUI::showTextPopUp(text, ServiceFontName, TextAlignment::MiddleCenter, GameWorldUI::makeReturnToMessageBoxCallback(returnBox));
}

void GameWorldUI::onPlayerStealItemFailure()
{
	showCaughtThiefPopUp(TextAlignment::MiddleCenter);
}

void GameWorldUI::onNpcEquipmentStealButtonSelected(MouseButtonType)
{
	stealServiceItem(EQUIPMENT_STEAL_ITEM_TYPES, ConversationMessageBoxType::EquipmentStore);
}

void GameWorldUI::onNpcMagesGuildStealPotionsButtonSelected(MouseButtonType)
{
	stealServiceItem(POTION_STEAL_ITEM_TYPES, ConversationMessageBoxType::MagesGuild);
}

void GameWorldUI::onNpcMagesGuildStealMagicItemsButtonSelected(MouseButtonType)
{
	stealServiceItem(MAGIC_ITEM_STEAL_ITEM_TYPES, ConversationMessageBoxType::MagesGuild);
}

void GameWorldUI::onNpcTavernSneakIntoARoomButtonSelected(MouseButtonType)
{
	Game &game = GameWorldUI::getGame();
	game.uiManager.disableTopMostContext();
	if (!attemptServiceThieving(game))
	{
		showCaughtThiefPopUp(TextAlignment::TopLeft);
		return;
	}

	const ExeDataServices &services = getServicesTexts();
	const int roomType = game.random.next(static_cast<int>(services.tavernRoomTypes.size()));
	game.gameState.setTavernRoom(roomType, SNEAKED_ROOM_SECONDS);

	std::string text = services.tavernSneakIntoRoomSuccessful;
	String::replaceFirst(text, "%s", services.tavernRoomTypes[roomType]);
	showServicePopUp(String::distributeNewlines(text, SNEAKED_ROOM_LINE_LENGTH), ConversationMessageBoxType::Tavern);
}

void GameWorldUI::onNpcRumorsGeneralButtonSelected(MouseButtonType)
{
	showGeneralRumor(ConversationMessageBoxType::NpcGeneral);
}

void GameWorldUI::onNpcRumorsWorkButtonSelected(MouseButtonType)
{
	Game &game = GameWorldUI::getGame();
	game.uiManager.disableTopMostContext();
	const std::string text = isInOrFromWilderness(game.gameState) ? getServicesTexts().citizenRumorsModalWorkAskInTown
	                                                              : makeWorkRumorText(CITIZEN_WORK_RUMOR_KEY);
	showRumor(text, ConversationMessageBoxType::NpcGeneral);
}

void GameWorldUI::onNpcTavernRumorsGeneralButtonSelected(MouseButtonType)
{
	showGeneralRumor(ConversationMessageBoxType::Tavern);
}

void GameWorldUI::onNpcTavernRumorsWorkButtonSelected(MouseButtonType)
{
	GameWorldUI::getGame().uiManager.disableTopMostContext();
	showRumor(makeWorkRumorText(TAVERN_WORK_RUMOR_KEY), ConversationMessageBoxType::Tavern);
}

void GameWorldUI::onNpcTempleBlessButtonSelected(MouseButtonType)
{
	GameWorldUI::getGame().uiManager.disableTopMostContext();
	showServicePopUp(getServicesTexts().templeReceiveBlessing, ConversationMessageBoxType::Temple);
}

void GameWorldUI::onNpcTempleHealButtonSelected(MouseButtonType)
{
	Game &game = GameWorldUI::getGame();
	game.uiManager.disableTopMostContext();
	Player &player = game.player;
	const ExeDataServices &services = getServicesTexts();
	std::string text = services.templePlayerIsFullHealth;
	if (player.currentHealth != player.maxHealth)
	{
		player.currentHealth = player.maxHealth;
		text = services.templeReceiveHealing;
	}

	String::replaceFirst(text, "%s", player.displayName);
	showServicePopUp(text, ConversationMessageBoxType::Temple);
}

void GameWorldUI::onNpcMagesGuildDetectMagicButtonSelected(MouseButtonType)
{
	GameWorldUI::getGame().uiManager.disableTopMostContext();
	showServicePopUp(DetectMagicText, ConversationMessageBoxType::MagesGuild);
}

void GameWorldUI::onNpcMagesGuildSpellmakerButtonSelected(MouseButtonType)
{
	GameWorldUI::getGame().uiManager.disableTopMostContext();
	showServicePopUp(SpellmakerText, ConversationMessageBoxType::MagesGuild);
}

void GameWorldUI::onEquipmentStoreStealInputAction(const InputActionCallbackValues &values)
{
	onServiceActionPerformed<onNpcEquipmentStealButtonSelected>(values);
}

void GameWorldUI::onMagesGuildStealPotionsInputAction(const InputActionCallbackValues &values)
{
	onServiceActionPerformed<onNpcMagesGuildStealPotionsButtonSelected>(values);
}

void GameWorldUI::onMagesGuildStealMagicItemsInputAction(const InputActionCallbackValues &values)
{
	onServiceActionPerformed<onNpcMagesGuildStealMagicItemsButtonSelected>(values);
}

void GameWorldUI::onTavernSneakIntoRoomInputAction(const InputActionCallbackValues &values)
{
	onServiceActionPerformed<onNpcTavernSneakIntoARoomButtonSelected>(values);
}

void GameWorldUI::onNpcRumorsGeneralInputAction(const InputActionCallbackValues &values)
{
	onServiceActionPerformed<onNpcRumorsGeneralButtonSelected>(values);
}

void GameWorldUI::onNpcRumorsWorkInputAction(const InputActionCallbackValues &values)
{
	onServiceActionPerformed<onNpcRumorsWorkButtonSelected>(values);
}

void GameWorldUI::onTavernRumorsGeneralInputAction(const InputActionCallbackValues &values)
{
	onServiceActionPerformed<onNpcTavernRumorsGeneralButtonSelected>(values);
}

void GameWorldUI::onTavernRumorsWorkInputAction(const InputActionCallbackValues &values)
{
	onServiceActionPerformed<onNpcTavernRumorsWorkButtonSelected>(values);
}

void GameWorldUI::onTempleBlessInputAction(const InputActionCallbackValues &values)
{
	onServiceActionPerformed<onNpcTempleBlessButtonSelected>(values);
}

void GameWorldUI::onTempleHealInputAction(const InputActionCallbackValues &values)
{
	onServiceActionPerformed<onNpcTempleHealButtonSelected>(values);
}

void GameWorldUI::onMagesGuildDetectMagicInputAction(const InputActionCallbackValues &values)
{
	onServiceActionPerformed<onNpcMagesGuildDetectMagicButtonSelected>(values);
}

void GameWorldUI::onMagesGuildSpellmakerInputAction(const InputActionCallbackValues &values)
{
	onServiceActionPerformed<onNpcMagesGuildSpellmakerButtonSelected>(values);
}
