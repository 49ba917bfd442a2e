#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GameWorldUiConversation.h"
#include "GameWorldUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraPaletteName.h"
#include "Entities/EntityChunkManager.h"
#include "Game/Game.h"
#include "Input/InputActionMapName.h"
#include "Input/InputListenerRegistry.h"
#include "Stats/CharacterClassLibrary.h"
#include "UI/UiCallbackTables.h"
#include "World/DovraInteriorType.h"
#include "World/MapDefinition.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	constexpr int CONVERSATION_CENTER_X = 160;
	constexpr int CONVERSATION_CENTER_Y = 100;
	constexpr int CONVERSATION_ROW_HEIGHT = 24;
	constexpr int CONVERSATION_ROW_MARGIN = 14; // The dark row is 7 wider than the widest text on each side.
	constexpr int CONVERSATION_DRUNK_EFFECT_INDEX = 5;
	constexpr double CONVERSATION_DRUNK_THRESHOLD = 0.5;

	const Int2 ConversationPlayerGoldPosition(160, 160);
	const Color ConversationPlayerGoldColor(28, 89, 125, 255);
	constexpr int CONVERSATION_PLAYER_GOLD_WORST_CASE_LENGTH = 15;

	// Whom an option is offered to.
	enum class ConversationOffer
	{
		Always,
		CastsMagic,  // A player of a spell-casting class.
		NoRentedRoom // No room rented in the tavern the player stands in.
	};

	// One row of a box: its text, what choosing it does and its input action. A null callback is looked up by its
	// name in the game world's callback tables.
	struct ConversationOptionDefinition
	{
		std::string ExeDataServices::*text;
		const char *buttonCallbackName;
		UiButtonCallback onSelected;
		const char *actionName;
		const char *inputActionCallbackName;
		UiInputActionCallback onAction;
		ConversationOffer condition;
	};

	struct ConversationBoxDefinition
	{
		ConversationMessageBoxType type;
		const char *mapName;
		std::string ExeDataServices::*title;
		std::vector<ConversationOptionDefinition> options;
	};

	using ConversationTexts = ExeDataServices;

	// Each type's box, in type order.
	const ConversationBoxDefinition ConversationBoxDefinitions[] = {
		{ ConversationMessageBoxType::NpcGeneral,
		  InputActionMapName::NpcGeneral,
		  &ConversationTexts::citizenModalTitle,
		  { { &ConversationTexts::citizenModalWhoAreYou, "onNpcWhoAreYouButtonSelected", GameWorldUI::onNpcWhoAreYouButtonSelected,
		      "NpcWhoAreYou", "onNpcWhoAreYouInputAction", GameWorldUI::onNpcWhoAreYouInputAction, ConversationOffer::Always },
		    { &ConversationTexts::citizenModalWhereIs, "onNpcWhereIsButtonSelected", nullptr, "NpcWhereIs", "onNpcWhereIsInputAction",
		      nullptr, ConversationOffer::Always },
		    { &ConversationTexts::citizenModalRumors, "onNpcRumorsButtonSelected", GameWorldUI::onNpcRumorsButtonSelected, "NpcRumors",
		      "onNpcRumorsInputAction", GameWorldUI::onNpcRumorsInputAction, ConversationOffer::Always },
		    { &ConversationTexts::citizenModalExit, "onCloseConversationButtonSelected", GameWorldUI::onCloseConversationButtonSelected,
		      "NpcExit", "onNpcExitInputAction", GameWorldUI::onNpcExitInputAction, ConversationOffer::Always } } },
		{ ConversationMessageBoxType::NpcRumors,
		  InputActionMapName::NpcRumors,
		  &ConversationTexts::citizenRumorsModalTitle,
		  { { &ConversationTexts::citizenRumorsModalGeneral, "onNpcRumorsGeneralButtonSelected", nullptr, "NpcRumorsGeneral",
		      "onNpcRumorsGeneralInputAction", nullptr, ConversationOffer::Always },
		    { &ConversationTexts::citizenRumorsModalWork, "onNpcRumorsWorkButtonSelected", nullptr, "NpcRumorsWork",
		      "onNpcRumorsWorkInputAction", nullptr, ConversationOffer::Always } } },
		{ ConversationMessageBoxType::EquipmentStore,
		  InputActionMapName::EquipmentStore,
		  &ConversationTexts::equipmentModalTitle,
		  { { &ConversationTexts::equipmentModalBuy, "onNpcEquipmentBuyButtonSelected", GameWorldUI::onNpcEquipmentBuyButtonSelected,
		      "EquipmentStoreBuy", "onEquipmentStoreBuyInputAction", GameWorldUI::onEquipmentStoreBuyInputAction,
		      ConversationOffer::Always },
		    { &ConversationTexts::equipmentModalSell, "onNpcEquipmentSellButtonSelected", nullptr, "EquipmentStoreSell",
		      "onEquipmentStoreSellInputAction", nullptr, ConversationOffer::Always },
		    { &ConversationTexts::equipmentModalRepair, "onNpcEquipmentRepairButtonSelected", nullptr, "EquipmentStoreRepair",
		      "onEquipmentStoreRepairInputAction", nullptr, ConversationOffer::Always },
		    { &ConversationTexts::equipmentModalSteal, "onNpcEquipmentStealButtonSelected", nullptr, "EquipmentStoreSteal",
		      "onEquipmentStoreStealInputAction", nullptr, ConversationOffer::Always },
		    { &ConversationTexts::equipmentModalExit, "onCloseConversationButtonSelected", GameWorldUI::onCloseConversationButtonSelected,
		      "EquipmentStoreExit", "onEquipmentStoreExitInputAction", GameWorldUI::onEquipmentStoreExitInputAction,
		      ConversationOffer::Always } } },
		{ ConversationMessageBoxType::EquipmentStoreBuy,
		  InputActionMapName::EquipmentStoreBuy,
		  &ConversationTexts::equipmentBuyModalTitle,
		  { { &ConversationTexts::equipmentBuyModalWeapons, "onNpcEquipmentBuyWeaponsButtonSelected", nullptr, "EquipmentStoreBuyWeapon",
		      "onEquipmentStoreBuyWeaponInputAction", nullptr, ConversationOffer::Always },
		    { &ConversationTexts::equipmentBuyModalArmor, "onNpcEquipmentBuyArmorButtonSelected", nullptr, "EquipmentStoreBuyArmor",
		      "onEquipmentStoreBuyArmorInputAction", nullptr, ConversationOffer::Always } } },
		{ ConversationMessageBoxType::MagesGuild,
		  InputActionMapName::MagesGuild,
		  &ConversationTexts::magesGuildModalTitle,
		  { { &ConversationTexts::magesGuildModalBuy, "onNpcMagesGuildBuyButtonSelected", GameWorldUI::onNpcMagesGuildBuyButtonSelected,
		      "MagesGuildBuy", "onMagesGuildBuyInputAction", GameWorldUI::onMagesGuildBuyInputAction, ConversationOffer::Always },
		    { &ConversationTexts::magesGuildModalDetectMagic, "onNpcMagesGuildDetectMagicButtonSelected", nullptr, "MagesGuildDetectMagic",
		      "onMagesGuildDetectMagicInputAction", nullptr, ConversationOffer::Always },
		    { &ConversationTexts::magesGuildModalSpellmaker, "onNpcMagesGuildSpellmakerButtonSelected", nullptr, "MagesGuildSpellmaker",
		      "onMagesGuildSpellmakerInputAction", nullptr, ConversationOffer::CastsMagic },
		    { &ConversationTexts::magesGuildModalSteal, "onNpcMagesGuildStealButtonSelected",
		      GameWorldUI::onNpcMagesGuildStealButtonSelected, "MagesGuildSteal", "onMagesGuildStealInputAction",
		      GameWorldUI::onMagesGuildStealInputAction, ConversationOffer::Always },
		    { &ConversationTexts::magesGuildModalExit, "onCloseConversationButtonSelected", GameWorldUI::onCloseConversationButtonSelected,
		      "MagesGuildExit", "onMagesGuildExitInputAction", GameWorldUI::onMagesGuildExitInputAction, ConversationOffer::Always } } },
		{ ConversationMessageBoxType::MagesGuildBuy,
		  InputActionMapName::MagesGuildBuy,
		  &ConversationTexts::magesGuildPickItemModalTitle,
		  { { &ConversationTexts::magesGuildPickItemModalPotions, "onNpcMagesGuildBuyPotionsButtonSelected", nullptr,
		      "MagesGuildBuyPotions", "onMagesGuildBuyPotionsInputAction", nullptr, ConversationOffer::Always },
		    { &ConversationTexts::magesGuildPickItemModalMagicItems, "onNpcMagesGuildBuyMagicItemsButtonSelected", nullptr,
		      "MagesGuildBuyMagicItems", "onMagesGuildBuyMagicItemsInputAction", nullptr, ConversationOffer::Always },
		    { &ConversationTexts::magesGuildPickItemModalSpells, "onNpcMagesGuildBuySpellsButtonSelected", nullptr, "MagesGuildBuySpells",
		      "onMagesGuildBuySpellsInputAction", nullptr, ConversationOffer::CastsMagic } } },
		{ ConversationMessageBoxType::MagesGuildSteal,
		  InputActionMapName::MagesGuildSteal,
		  &ConversationTexts::magesGuildPickItemModalTitle,
		  { { &ConversationTexts::magesGuildPickItemModalPotions, "onNpcMagesGuildStealPotionsButtonSelected", nullptr,
		      "MagesGuildStealPotions", "onMagesGuildStealPotionsInputAction", nullptr, ConversationOffer::Always },
		    { &ConversationTexts::magesGuildPickItemModalMagicItems, "onNpcMagesGuildStealMagicItemsButtonSelected", nullptr,
		      "MagesGuildStealMagicItems", "onMagesGuildStealMagicItemsInputAction", nullptr, ConversationOffer::Always } } },
		{ ConversationMessageBoxType::Tavern,
		  InputActionMapName::Tavern,
		  &ConversationTexts::tavernModalTitle,
		  { { &ConversationTexts::tavernModalBuyDrinks, "onNpcTavernBuyDrinksButtonSelected", nullptr, "TavernBuyDrinks",
		      "onTavernBuyDrinksInputAction", nullptr, ConversationOffer::Always },
		    { &ConversationTexts::tavernModalGetARoom, "onNpcTavernGetARoomButtonSelected", nullptr, "TavernGetRoom",
		      "onTavernGetRoomInputAction", nullptr, ConversationOffer::NoRentedRoom },
		    { &ConversationTexts::tavernModalSneakIntoARoom, "onNpcTavernSneakIntoARoomButtonSelected", nullptr, "TavernSneakIntoRoom",
		      "onTavernSneakIntoRoomInputAction", nullptr, ConversationOffer::NoRentedRoom },
		    { &ConversationTexts::tavernModalRumors, "onNpcTavernRumorsButtonSelected", GameWorldUI::onNpcTavernRumorsButtonSelected,
		      "TavernRumors", "onTavernRumorsInputAction", GameWorldUI::onTavernRumorsInputAction, ConversationOffer::Always },
		    { &ConversationTexts::tavernModalExit, "onCloseConversationButtonSelected", GameWorldUI::onCloseConversationButtonSelected,
		      "TavernExit", "onTavernExitInputAction", GameWorldUI::onTavernExitInputAction, ConversationOffer::Always } } },
		{ ConversationMessageBoxType::TavernRumors,
		  InputActionMapName::TavernRumors,
		  &ConversationTexts::citizenRumorsModalTitle,
		  { { &ConversationTexts::citizenRumorsModalGeneral, "onNpcTavernRumorsGeneralButtonSelected", nullptr, "TavernRumorsGeneral",
		      "onTavernRumorsGeneralInputAction", nullptr, ConversationOffer::Always },
		    { &ConversationTexts::citizenRumorsModalWork, "onNpcTavernRumorsWorkButtonSelected", nullptr, "TavernRumorsWork",
		      "onTavernRumorsWorkInputAction", nullptr, ConversationOffer::Always } } },
		{ ConversationMessageBoxType::Temple,
		  InputActionMapName::Temple,
		  &ConversationTexts::templeModalTitle,
		  { { &ConversationTexts::templeModalBless, "onNpcTempleBlessButtonSelected", nullptr, "TempleBless", "onTempleBlessInputAction",
		      nullptr, ConversationOffer::Always },
		    { &ConversationTexts::templeModalCure, "onNpcTempleCureButtonSelected", nullptr, "TempleCure", "onTempleCureInputAction",
		      nullptr, ConversationOffer::Always },
		    { &ConversationTexts::templeModalHeal, "onNpcTempleHealButtonSelected", nullptr, "TempleHeal", "onTempleHealInputAction",
		      nullptr, ConversationOffer::Always },
		    { &ConversationTexts::templeModalExit, "onCloseConversationButtonSelected", GameWorldUI::onCloseConversationButtonSelected,
		      "TempleExit", "onTempleExitInputAction", GameWorldUI::onTempleExitInputAction, ConversationOffer::Always } } }
	};

	const ConversationBoxDefinition &getConversationBoxDefinition(ConversationMessageBoxType type)
	{
		return GameWorldUI::findConversationEntry(ConversationBoxDefinitions, type);
	}

	// An option without its own callbacks takes those the game world's tables hold under its name: the lists',
	// where-is' and services' options live in their own files.
	UiButtonCallback getConversationButtonCallback(const ConversationOptionDefinition &option)
	{
		const UiButtonCallback callback =
		    (option.onSelected != nullptr) ? option.onSelected
		                                   : UiCallbackTables::findButtonCallback(GameWorldUI::NamespaceString, option.buttonCallbackName);
		DebugAssertMsg(callback != nullptr, option.buttonCallbackName);
		return callback;
	}

	UiInputActionCallback getConversationInputActionCallback(const ConversationOptionDefinition &option)
	{
		const UiInputActionCallback callback =
		    (option.onAction != nullptr)
		        ? option.onAction
		        : UiCallbackTables::findInputActionCallback(GameWorldUI::NamespaceString, option.inputActionCallbackName);
		DebugAssertMsg(callback != nullptr, option.inputActionCallbackName);
		return callback;
	}

	bool hasRentedRoomHere(const GameState &gameState)
	{
		const MapDefinition &mapDef = gameState.getActiveMapDef();
		return (mapDef.getMapType() == MapType::Interior) &&
		       (mapDef.getSubDefinition().interior.interiorType == DovraInteriorType::Tavern) && (gameState.getTavernRoomType() >= 0) &&
		       (gameState.getTavernRoomSecondsLeft() > 0.0);
	}

	bool isConversationOptionOffered(ConversationOffer condition, const Game &game)
	{
		switch (condition)
		{
		case ConversationOffer::CastsMagic:
			return CharacterClassLibrary::getInstance().getDefinition(game.player.classID).castsMagic;
		case ConversationOffer::NoRentedRoom:
			return !hasRentedRoomHere(game.gameState);
		default:
			return true;
		}
	}

	UiElementInitInfo makeConversationElementInfo(const std::string &name, const Int2 &position, int drawOrder)
	{
		return UiElementInitInfo(name, position, UiPivotType::Middle, drawOrder);
	}

	int createConversationTextBox(const std::string &name, const Int2 &position, const std::string &text, int paletteID, Game &game)
	{
		UiTextBoxInitInfo textBoxInfo;
		textBoxInfo.text = text;
		textBoxInfo.fontName = GameWorldUI::ConversationFontName;
		textBoxInfo.paletteID = paletteID;
		textBoxInfo.alignment = TextAlignment::MiddleCenter;
		return game.uiManager.createTextBox(makeConversationElementInfo(name, position, 1), textBoxInfo,
		                                    GameWorldUI::state.conversationModalContextID, game.renderer);
	}

	void addConversationListener(const std::string &actionName, const InputActionCallback &callback, Game &game)
	{
		game.uiManager.addInputActionListener(actionName, callback, GameWorldUI::ConversationModalContextName, game.inputManager);
	}

	// The box gives way to another one; the world stays paused.
	void switchConversationMessageBox(ConversationMessageBoxType type)
	{
		GameWorldUI::getGame().uiManager.disableTopMostContext();
		GameWorldUI::showConversationMessageBox(type);
	}

	// TEMPLATE.DAT key offset of the who-are-you answer: a static NPC's personality, nothing for a citizen.
	int getWhoAreYouKeyOffset(const EntityDefinition &entityDef)
	{
		if (entityDef.type == EntityDefinitionType::Citizen)
		{
			return 0;
		}

		if (entityDef.type == EntityDefinitionType::StaticNPC)
		{
			DebugAssertMsg(entityDef.staticNpc.type == StaticNpcEntityDefinitionType::General,
			               "staticNpcEntityDef.type == StaticNpcEntityDefinitionType::General");
			return entityDef.staticNpc.personalityType;
		}

		DebugCrash("Unhandled return: " + std::to_string(static_cast<int>(entityDef.type)));
		return 0;
	}
} // namespace

const char *GameWorldUI::getConversationMessageBoxTypeName(ConversationMessageBoxType type)
{
	return getConversationBoxDefinition(type).mapName;
}

void GameWorldUI::showConversationMessageBox(ConversationMessageBoxType type)
{
	GameWorldUiState &state = GameWorldUI::state;
	Game &game = GameWorldUI::getGame();
	UiManager &uiManager = game.uiManager;
	const int contextID = state.conversationModalContextID;
	uiManager.clearContextElements(contextID, game.inputManager, game.renderer);

	// Only the first box of a conversation finds the world running.
	const bool isFirstBox = game.shouldSimulateScene;
	if (isFirstBox)
	{
		const Player &player = game.player;
		state.playerStatusSnapshot =
		    GameWorldPlayerStatusSnapshot { player.diseaseID, player.diseaseSeconds, player.paralysisSeconds, player.drunkenness };
	}

	const ConversationBoxDefinition &boxDef = getConversationBoxDefinition(type);
	std::vector<const ConversationOptionDefinition *> options;
	for (const ConversationOptionDefinition &option : boxDef.options)
	{
		if (isConversationOptionOffered(option.condition, game))
		{
			options.push_back(&option);
		}
	}

	const std::optional<TextureIdSequence<int>> paletteIDs = game.textureManager.tryGetPaletteIDs(DovraPaletteName::Default);
	const int paletteID = paletteIDs.has_value() ? paletteIDs->getID(0) : 0;

	const ExeDataServices &services = BinaryAssetLibrary::getInstance().getExeData().services;
	const int optionCount = static_cast<int>(options.size());
	const int titleY = CONVERSATION_CENTER_Y - ((CONVERSATION_ROW_HEIGHT / 2) * optionCount);
	const Int2 titlePosition(CONVERSATION_CENTER_X, titleY);
	const int titleTextBoxID =
	    createConversationTextBox(ConversationTitleTextBoxName, titlePosition, services.*boxDef.title, paletteID, game);
	int rowWidth = uiManager.getTransformGlobalRect(titleTextBoxID).width;

	std::vector<Int2> rowPositions;
	for (int i = 0; i < optionCount; i++)
	{
		const Int2 position(CONVERSATION_CENTER_X, titleY + (CONVERSATION_ROW_HEIGHT * (i + 1)));
		const std::string name = ConversationButtonNamePrefix + std::to_string(i) + "TextBox";
		const int textBoxID = createConversationTextBox(name, position, services.*(options[i]->text), paletteID, game);
		rowWidth = std::max(rowWidth, uiManager.getTransformGlobalRect(textBoxID).width);
		rowPositions.push_back(position);
	}

	const Int2 rowSize(rowWidth + CONVERSATION_ROW_MARGIN, CONVERSATION_ROW_HEIGHT);
	const int rowTextureID =
	    uiManager.getOrAddTexture(UiTexturePatternType::Dark, rowSize.x, rowSize.y, game.textureManager, game.renderer);
	UiElementInitInfo titleImageInfo = makeConversationElementInfo(ConversationTitleImageName, titlePosition, 0);
	titleImageInfo.sizeType = UiTransformSizeType::Manual;
	titleImageInfo.size = rowSize;
	uiManager.createImage(titleImageInfo, rowTextureID, contextID, game.renderer);

	for (int i = 0; i < optionCount; i++)
	{
		const ConversationOptionDefinition &option = *options[i];
		const std::string buttonName = ConversationButtonNamePrefix + std::to_string(i);
		UiElementInitInfo imageInfo = makeConversationElementInfo(buttonName + "Image", rowPositions[i], 0);
		imageInfo.sizeType = UiTransformSizeType::Manual;
		imageInfo.size = rowSize;
		uiManager.createImage(imageInfo, rowTextureID, contextID, game.renderer);

		UiButtonInitInfo buttonInfo;
		buttonInfo.mouseButtonFlags = MouseButtonType::Left;
		buttonInfo.contentElementName = imageInfo.name;
		buttonInfo.callback = getConversationButtonCallback(option);
		uiManager.createButton(makeConversationElementInfo(buttonName, rowPositions[i], 0), buttonInfo, contextID);
	}

	// A right click anywhere ends the conversation; a left click off the rows does nothing.
	UiElementInitInfo backInfo;
	backInfo.name = ConversationBackButtonName;
	backInfo.sizeType = UiTransformSizeType::Manual;
	backInfo.size = Int2(320, 200);
	UiButtonInitInfo backButtonInfo;
	backButtonInfo.mouseButtonFlags = MouseButtonType::Right;
	backButtonInfo.callback = GameWorldUI::onCloseConversationButtonSelected;
	uiManager.createButton(backInfo, backButtonInfo, contextID);

	addConversationListener(
	    "Back",
	    [](const InputActionCallbackValues &values)
	    {
		    if (values.performed)
		    {
			    GameWorldUI::onCloseConversationButtonSelected(MouseButtonType::Left);
		    }
	    },
	    game);

	GameWorldUI::setShopkeeperPlayerGoldVisible(false);
	GameWorldUI::setConversationMessageBoxInputActionMapActive(boxDef.mapName);
	for (const ConversationOptionDefinition *option : options)
	{
		addConversationListener(option->actionName, getConversationInputActionCallback(*option), game);
	}

	uiManager.setContextEnabled(contextID, true);
	if (isFirstBox)
	{
		GameWorldUI::onPauseChanged(true);
	}
}

void GameWorldUI::setConversationMessageBoxInputActionMapActive(const char *name)
{
	InputManager &inputManager = GameWorldUI::getGame().inputManager;
	for (const char *mapName : ConversationInputActionMapNames)
	{
		const bool active = !String::isNullOrEmpty(name) && (std::string_view(name) == mapName);
		inputManager.setInputActionMapActive(mapName, active);
	}
}

void GameWorldUI::onCloseConversationButtonSelected(MouseButtonType)
{
	GameWorldUiState &state = GameWorldUI::state;
	Game &game = GameWorldUI::getGame();
	UiManager &uiManager = game.uiManager;
	state.whereIsDetailEntries.clear();

	// Drinks bought during the conversation may have made the player drunk.
	const bool gotDrunk = (game.player.drunkenness >= CONVERSATION_DRUNK_THRESHOLD) &&
	                      (state.playerStatusSnapshot.drunkenness < CONVERSATION_DRUNK_THRESHOLD);
	if (gotDrunk)
	{
		const ExeDataStatus &status = BinaryAssetLibrary::getInstance().getExeData().status;
		std::string text = String::replace(status.effect, "%s", status.effectNames[CONVERSATION_DRUNK_EFFECT_INDEX]);
		if (!text.empty())
		{
			text.pop_back();
		}

		uiManager.setTextBoxText(state.effectTextBoxID, text);
		state.effectTextRemainingSeconds = GameWorldUI::getTextSeconds(text, EFFECT_TEXT_MIN_SECONDS);
	}

	state.playerStatusSnapshot = GameWorldPlayerStatusSnapshot();
	uiManager.setContextEnabled(state.conversationModalContextID, false);
	uiManager.setContextEnabled(state.shopkeeperBackgroundContextID, false);
	game.dialogueManager.resetConversation();
	GameWorldUI::setConversationMessageBoxInputActionMapActive(nullptr);
	GameWorldUI::onPauseChanged(false);
}

std::function<void()> GameWorldUI::makeReturnToMessageBoxCallback(ConversationMessageBoxType type)
{
	return [type]() { switchConversationMessageBox(type); };
}

void GameWorldUI::setShopkeeperPlayerGoldVisible(bool visible)
{
	Game &game = GameWorldUI::getGame();
	UiManager &uiManager = game.uiManager;
	int textBoxID = uiManager.getElementByName(ConversationPlayerGoldTextBoxName);
	if (textBoxID < 0)
	{
		UiElementInitInfo elementInfo = makeConversationElementInfo(ConversationPlayerGoldTextBoxName, ConversationPlayerGoldPosition, 1);
		UiTextBoxInitInfo textBoxInfo;
		textBoxInfo.worstCaseText = std::string(CONVERSATION_PLAYER_GOLD_WORST_CASE_LENGTH, 'W');
		textBoxInfo.fontName = ConversationFontName;
		textBoxInfo.textColor = ConversationPlayerGoldColor;
		textBoxInfo.alignment = TextAlignment::MiddleCenter;
		textBoxID = uiManager.createTextBox(elementInfo, textBoxInfo, GameWorldUI::state.shopkeeperBackgroundContextID, game.renderer);
	}

	GameWorldUI::updateShopkeeperPlayerGold();
	uiManager.setElementActive(textBoxID, visible);
}

void GameWorldUI::updateShopkeeperPlayerGold()
{
	Game &game = GameWorldUI::getGame();
	const int textBoxID = game.uiManager.getElementByName(ConversationPlayerGoldTextBoxName);
	if (textBoxID >= 0)
	{
		const ExeDataServices &services = BinaryAssetLibrary::getInstance().getExeData().services;
		game.uiManager.setTextBoxText(textBoxID, services.playerGoldRemaining + std::to_string(game.player.gold));
	}
}

void GameWorldUI::onNpcWhoAreYouButtonSelected(MouseButtonType)
{
	Game &game = GameWorldUI::getGame();
	game.uiManager.disableTopMostContext();

	DialogueManager &dialogueManager = game.dialogueManager;
	EntityChunkManager &entityChunkManager = game.sceneManager.entityChunkManager;
	const EntityInstance &entityInst = entityChunkManager.getEntity(dialogueManager.entityInstID);
	int key = WHO_ARE_YOU_GREETING_KEY;
	if (entityInst.dialogueStateID >= 0)
	{
		EntityDialogueState &dialogueState = entityChunkManager.getDialogueState(entityInst.dialogueStateID);
		key = dialogueState.greeted ? WHO_ARE_YOU_AGAIN_KEY : WHO_ARE_YOU_GREETING_KEY;
		dialogueState.greeted = true;
	}
	else
	{
		// An NPC whose name couldn't be made has nothing to remember a greeting by.
		DebugLogErrorFormat("Entity %d has no dialogue state; it greets as the first time.", dialogueManager.entityInstID);
	}

	key += getWhoAreYouKeyOffset(entityChunkManager.getEntityDef(entityInst.defID));
	const std::string &value = dialogueManager.getRandomTemplateDatEntryValue(key);
	const std::string text = dialogueManager.getSubstitutedText(value.c_str());
	GameWorldUI::showTextPopUp(text, WhoAreYouFontName, TextAlignment::TopLeft,
	                           GameWorldUI::makeReturnToMessageBoxCallback(ConversationMessageBoxType::NpcGeneral));
}

void GameWorldUI::onNpcRumorsButtonSelected(MouseButtonType)
{
	switchConversationMessageBox(ConversationMessageBoxType::NpcRumors);
}

void GameWorldUI::onNpcEquipmentBuyButtonSelected(MouseButtonType)
{
	switchConversationMessageBox(ConversationMessageBoxType::EquipmentStoreBuy);
}

void GameWorldUI::onNpcMagesGuildBuyButtonSelected(MouseButtonType)
{
	switchConversationMessageBox(ConversationMessageBoxType::MagesGuildBuy);
}

void GameWorldUI::onNpcMagesGuildStealButtonSelected(MouseButtonType)
{
	switchConversationMessageBox(ConversationMessageBoxType::MagesGuildSteal);
}

void GameWorldUI::onNpcTavernRumorsButtonSelected(MouseButtonType)
{
	switchConversationMessageBox(ConversationMessageBoxType::TavernRumors);
}

void GameWorldUI::onNpcWhoAreYouInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onNpcWhoAreYouButtonSelected>(values);
}

void GameWorldUI::onNpcRumorsInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onNpcRumorsButtonSelected>(values);
}

void GameWorldUI::onNpcExitInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onCloseConversationButtonSelected>(values);
}

void GameWorldUI::onEquipmentStoreBuyInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onNpcEquipmentBuyButtonSelected>(values);
}

void GameWorldUI::onEquipmentStoreExitInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onCloseConversationButtonSelected>(values);
}

void GameWorldUI::onMagesGuildBuyInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onNpcMagesGuildBuyButtonSelected>(values);
}

void GameWorldUI::onMagesGuildStealInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onNpcMagesGuildStealButtonSelected>(values);
}

void GameWorldUI::onMagesGuildExitInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onCloseConversationButtonSelected>(values);
}

void GameWorldUI::onTavernRumorsInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onNpcTavernRumorsButtonSelected>(values);
}

void GameWorldUI::onTavernExitInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onCloseConversationButtonSelected>(values);
}

void GameWorldUI::onTempleExitInputAction(const InputActionCallbackValues &values)
{
	onConversationActionPerformed<onCloseConversationButtonSelected>(values);
}
