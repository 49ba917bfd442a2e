#include <optional>
#include <string>

#include "ConversationMessageBoxType.h"
#include "GameWorldUiConversation.h"
#include "GameWorldUiState.h"
#include "GameWorldUiStaticNpc.h"

#include "Assets/DovraPaletteName.h"
#include "Entities/EntityChunkManager.h"
#include "Game/Game.h"
#include "World/MapDefinition.h"

#include "debug/Debug.h"

namespace
{
	const Color ShopkeeperTitleTextColor(12, 12, 24, 255);
	constexpr int SHOPKEEPER_TITLE_MARGIN = 24;
	constexpr int SHOPKEEPER_TITLE_HEIGHT = 20;

	// The shop's name on a title strip at the top of the screen.
	void createShopkeeperTitle(Game &game, const std::string &displayName, int contextID)
	{
		UiManager &uiManager = game.uiManager;
		const bool isLongName = displayName.size() >= static_cast<size_t>(GameWorldUiController::SHOPKEEPER_LONG_TITLE_LENGTH);
		UiTextBoxInitInfo titleInfo;
		titleInfo.text = displayName;
		titleInfo.fontName =
		    isLongName ? GameWorldUiController::ShopkeeperLongTitleFontName : GameWorldUiController::ShopkeeperTitleFontName;
		titleInfo.textColor = ShopkeeperTitleTextColor;
		titleInfo.alignment = TextAlignment::MiddleCenter;
		const int titleTextBoxID = uiManager.createTextBox(
		    UiElementInitInfo(GameWorldUiController::ShopkeeperBackgroundTitleTextBoxName, Int2(160, 10), UiPivotType::Middle, 1),
		    titleInfo, contextID, game.renderer);

		const int titleWidth = uiManager.getTransformGlobalRect(titleTextBoxID).width + SHOPKEEPER_TITLE_MARGIN;
		const int titleTextureID = uiManager.getOrAddTexture(UiTexturePatternType::ShopkeeperTitle, titleWidth, SHOPKEEPER_TITLE_HEIGHT,
		                                                     game.textureManager, game.renderer);
		UiElementInitInfo titleImageInfo =
		    UiElementInitInfo(GameWorldUiController::ShopkeeperBackgroundTitleImageName, Int2(160, 0), UiPivotType::Top, 0);
		titleImageInfo.sizeType = UiTransformSizeType::Manual;
		titleImageInfo.size = Int2(titleWidth, SHOPKEEPER_TITLE_HEIGHT);
		uiManager.createImage(titleImageInfo, titleTextureID, contextID, game.renderer);
	}

	// The shop's title and the barter picture at the bottom; it stays under every box and list of the conversation.
	void fillShopkeeperBackground(Game &game, const std::string &displayName)
	{
		UiManager &uiManager = game.uiManager;
		const int contextID = GameWorldUI::state.shopkeeperBackgroundContextID;
		uiManager.clearContextElements(contextID, game.inputManager, game.renderer);

		// A building without a name has no title to show (and a text box can't be made of no text).
		if (!displayName.empty())
		{
			createShopkeeperTitle(game, displayName, contextID);
		}

		const int barterTextureID = uiManager.getOrAddTexture(TextureAsset(GameWorldUiController::ShopkeeperBarterFilename),
		                                                      TextureAsset(DovraPaletteName::Default), game.textureManager, game.renderer);
		uiManager.createImage(
		    UiElementInitInfo(GameWorldUiController::ShopkeeperBackgroundBarterImageName, Int2(160, 200), UiPivotType::Bottom, 0),
		    barterTextureID, contextID, game.renderer);

		uiManager.setContextEnabled(contextID, true);
	}

	ConversationMessageBoxType getShopkeeperBoxType(int shopkeeperType)
	{
		switch (shopkeeperType)
		{
		case 0:
			return ConversationMessageBoxType::EquipmentStore;
		case 1:
			return ConversationMessageBoxType::MagesGuild;
		case 2:
			return ConversationMessageBoxType::Tavern;
		case 3:
			return ConversationMessageBoxType::Temple;
		default:
			DebugCrash("Unhandled return: " + std::to_string(shopkeeperType));
			return ConversationMessageBoxType::EquipmentStore;
		}
	}

	void closeTavernPatronPopUp()
	{
		Game &game = *GameWorldUI::state.game;
		game.dialogueManager.resetConversation();
		game.uiManager.disableTopMostContext();
		GameWorldUI::onPauseChanged(false);
	}
} // namespace

void GameWorldUiController::onStaticNpcInteracted(Game &game, EntityInstanceID entityID, StaticNpcEntityDefinitionType type)
{
	const MapDefinition &mapDef = game.gameState.getActiveMapDef();
	const std::string displayName =
	    (mapDef.getMapType() == MapType::Interior) ? mapDef.getSubDefinition().interior.displayName : std::string();
	DialogueManager &dialogueManager = game.dialogueManager;
	switch (type)
	{
	case StaticNpcEntityDefinitionType::General:
		dialogueManager.entityInstID = entityID;
		GameWorldUI::showConversationMessageBox(ConversationMessageBoxType::NpcGeneral);
		break;
	case StaticNpcEntityDefinitionType::Shopkeeper:
	{
		dialogueManager.entityInstID = entityID;
		fillShopkeeperBackground(game, displayName);
		const EntityChunkManager &entityChunkManager = game.sceneManager.entityChunkManager;
		const EntityDefinition &entityDef = entityChunkManager.getEntityDef(entityChunkManager.getEntity(entityID).defID);
		DebugAssertMsg(entityDef.type == EntityDefinitionType::StaticNPC, "entityDef.type == EntityDefinitionType::StaticNPC");
		GameWorldUI::showConversationMessageBox(getShopkeeperBoxType(entityDef.staticNpc.shopkeeperType));
		break;
	}
	case StaticNpcEntityDefinitionType::TavernPatron:
	{
		dialogueManager.entityInstID = entityID;
		const std::string &value = dialogueManager.getRandomTemplateDatEntryValue(TAVERN_PATRON_TEMPLATE_KEY);
		const std::string text = dialogueManager.getSubstitutedText(value.c_str());
		GameWorldUI::showTextPopUp(text, GameWorldUiView::StatusPopUpFontName, TextAlignment::TopLeft, closeTavernPatronPopUp);
		break;
	}
	case StaticNpcEntityDefinitionType::Ruler:
		GameWorldUI::showTextPopUp("Ruler not implemented.", GameWorldUiView::StatusPopUpFontName, TextAlignment::MiddleCenter);
		break;
	default:
		DebugCrash("Not implemented: " + std::to_string(static_cast<int>(type)));
		break;
	}
}
