#ifndef GAME_WORLD_UI_STATIC_NPC_H
#define GAME_WORLD_UI_STATIC_NPC_H

#include "Entities/EntityDefinitionType.h"
#include "Entities/EntityInstance.h"

class Game;

namespace GameWorldUiController
{
	constexpr const char *ShopkeeperBackgroundTitleTextBoxName = "GameWorldShopkeeperBackgroundTitleTextBox";
	constexpr const char *ShopkeeperBackgroundTitleImageName = "GameWorldShopkeeperBackgroundTitleImage";
	constexpr const char *ShopkeeperBackgroundBarterImageName = "GameWorldShopkeeperBackgroundBarterImage";
	constexpr const char *ShopkeeperTitleFontName = "FONT_C.DAT";
	constexpr const char *ShopkeeperLongTitleFontName = "DOVRAFNT.DAT"; // For names too wide for the title font.
	constexpr const char *ShopkeeperBarterFilename = "MENUSCRN.IMG";
	constexpr int SHOPKEEPER_LONG_TITLE_LENGTH = 32;
	constexpr int TAVERN_PATRON_TEMPLATE_KEY = 1430;

	// A click on a static NPC: a general NPC's conversation, a shopkeeper's with the shop's backdrop, a tavern
	// patron's line, or the ruler's stand-in text.
	void onStaticNpcInteracted(Game &game, EntityInstanceID entityID, StaticNpcEntityDefinitionType type);
} // namespace GameWorldUiController

#endif
