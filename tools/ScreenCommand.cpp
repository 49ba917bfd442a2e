#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DevCommand.h"
#include "ToolGameRun.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Game/Game.h"
#include "Game/TravelData.h"
#include "Interface/AutomapUiState.h"
#include "Interface/CharacterEquipmentUiState.h"
#include "Interface/CharacterUiState.h"
#include "Interface/CharacterCreationState.h"
#include "Interface/ChooseAttributesUiState.h"
#include "Interface/ChooseClassCreationUiState.h"
#include "Interface/ChooseClassUiState.h"
#include "Interface/ChooseGenderUiState.h"
#include "Interface/ChooseNameUiState.h"
#include "Interface/ChooseRaceUiState.h"
#include "Interface/CinematicLibrary.h"
#include "Interface/CinematicUiState.h"
#include "Interface/CinematicUtils.h"
#include "Interface/GameWorldUiConversation.h"
#include "Interface/GameWorldUiConversationLists.h"
#include "Interface/GameWorldUiState.h"
#include "Interface/ImageSequenceUiState.h"
#include "Interface/ImageUiState.h"
#include "Interface/IntroUiMVC.h"
#include "Interface/LevelUpUiState.h"
#include "Interface/LoadSaveUiState.h"
#include "Interface/LogbookUiState.h"
#include "Interface/MainMenuUiState.h"
#include "Interface/MainQuestSplashUiState.h"
#include "Interface/OptionsUiState.h"
#include "Interface/PauseMenuUiState.h"
#include "Interface/ProvinceMapUiState.h"
#include "Interface/TextCinematicUiState.h"
#include "Interface/WorldMapUiState.h"
#include "Items/ItemLibrary.h"
#include "Stats/CharacterClassLibrary.h"

namespace
{
	constexpr char NAME[] = "screen";
	constexpr char USAGE[] = "<game folder> <context> <file.png> [frames]";

	constexpr char GAME_WORLD_MODERN_NAME[] = "GameWorldModern";
	constexpr char GAME_WORLD_STATUS_NAME[] = "GameWorldStatus";
	constexpr char LOAD_SAVE_POP_UP_NAME[] = "LoadSavePopUp";
	constexpr char PROVINCE_MAP_ESTIMATE_NAME[] = "ProvinceMapEstimate";
	constexpr char PROVINCE_MAP_SEARCH_NAME[] = "ProvinceMapSearch";
	constexpr char PROVINCE_MAP_SEARCH_RESULTS_NAME[] = "ProvinceMapSearchResults";
	constexpr char WORLD_MAP_TRAVEL_NAME[] = "WorldMapTravel";
	constexpr int WORLD_MAP_TRAVEL_TOWN_ID = 8;
	constexpr int WORLD_MAP_TRAVEL_DAYS = 48;

	void openMainMenu(Game &game)
	{
		game.setNextContext(MainMenuUI::ContextName);
	}

	// The vision at the start of the main quest, at its animation's frame time; its end returns to the main menu.
	void openVision(Game &game)
	{
		auto isVision = [](const TextCinematicDefinition &definition)
		{ return (definition.kind == TextCinematicKind::MainQuest) && (definition.variant == 0); };

		const int index = CinematicLibrary::getInstance().tryFindTextCinematic(isVision).value();
		const std::string &filename = CinematicLibrary::getInstance().getTextCinematic(index).animationFilename;
		const double secondsPerImage = CinematicUtils::tryGetSecondsPerImage(filename.c_str(), game.textureManager)
		                                   .value_or(CinematicUtils::DEFAULT_SECONDS_PER_IMAGE);
		game.player.displayName = "Player";
		TextCinematicUiInitInfo::init(index, secondsPerImage, [&game]() { openMainMenu(game); });
		game.setNextContext(TextCinematicUI::ContextName);
	}

	// A character part made: the first class, a name and male, as the screens after the class read them.
	void openCharacterCreation(Game &game, const char *contextName)
	{
		auto record = std::make_unique<CharacterCreationState>();
		record->classDefID = 0;
		std::snprintf(record->name, sizeof(record->name), "%s", "Player");
		record->male = true;
		game.setCharacterCreationState(std::move(record));
		game.setNextContext(contextName);
	}

	// The attribute screen of that character, of the first race, under its first prompt.
	void openAttributes(Game &game)
	{
		openCharacterCreation(game, ChooseAttributesUI::ContextName);
		game.getCharacterCreationState().raceID = 0;
	}

	// The prompt closed, and Done pressed with the points left or, when spent first, once more after the save.
	void showAttributesPopUp(bool spendPoints, bool save)
	{
		ChooseAttributesUI::onInitialPopUpBackButtonSelected(MouseButtonType::Left);
		const CharacterCreationState &record = ChooseAttributesUI::state.game->getCharacterCreationState();
		while (spendPoints && (record.bonusPoints > 0))
		{
			ChooseAttributesUI::onPrimaryAttributeButtonUpDownSelected(0, true);
		}

		ChooseAttributesUI::onDoneButtonSelected(MouseButtonType::Left);
		if (save)
		{
			ChooseAttributesUI::onSaveRerollSaveButtonSelected(MouseButtonType::Left);
		}
	}

	constexpr char RACE_CONFIRM_NAME[] = "ChooseRaceProvinceConfirm";
	constexpr char RACE_PAGE_2_NAME[] = "ChooseRaceProvinceConfirmed2";
	constexpr int RACE_PROVINCE_ID = 0;

	// The first province clicked, after the prompt.
	void selectRaceProvince(Game &game)
	{
		ChooseRaceUI::onInitialPopUpBackButtonSelected(MouseButtonType::Left);
		ChooseRaceUI::selectProvince(game, RACE_PROVINCE_ID);
	}

	void openLoadSave(Game &game)
	{
		LoadSaveUI::state.mode = LoadSaveMode::Load;
		game.setNextContext(LoadSaveUI::ContextName);
	}

	// The main menu's own quick start (the start dungeon), as F starts it; the modern interface fills the window.
	void openGameWorld(Game &game, bool modern)
	{
		game.options.setGraphics_ModernInterface(modern);
		game.window.fullGameWindow = modern;
		MainMenuUI::onTestGameInputAction(InputActionCallbackValues(&game, true, false, false));
	}

	void openClassicGameWorld(Game &game)
	{
		openGameWorld(game, false);
	}

	// A conversation box over the quick-started world, as a click on an NPC opens it.
	template<ConversationMessageBoxType Type>
	void showGameWorldConversationBox(Game &)
	{
		GameWorldUI::showConversationMessageBox(Type);
	}

	// A conversation list over the quick-started world, from the box that offers it. The drinks are those of the first
	// province's first city-state; the cure is offered to a diseased player.
	template<ConversationMessageBoxType Box, ConversationListBoxType Type>
	void showGameWorldConversationList(Game &game)
	{
		if constexpr (Type == ConversationListBoxType::TavernBuyDrinks)
		{
			game.gameState.setCurrentLocation(0, 0);
		}
		else if constexpr (Type == ConversationListBoxType::TempleCure)
		{
			game.player.diseaseID = 10;
		}

		GameWorldUI::showConversationMessageBox(Box);
		GameWorldUI::showConversationListBox(Type);
	}

	// Province 0 of a new game whose player stands at its first city-state.
	void openProvinceMap(Game &game)
	{
		game.gameState.init(game.dovraRandom);
		game.gameState.setCurrentLocation(0, 0);
		ProvinceMapUI::state.provinceID = 0;
		game.setNextContext(ProvinceMapUI::ContextName);
	}

	// The world map of a new game begun at the first province's first city-state; travelling, with a journey of two
	// seconds' horse to the province's first town.
	void openWorldMap(Game &game, bool travelling)
	{
		game.gameState.init(game.dovraRandom);
		game.gameState.setCurrentLocation(0, 0);
		if (travelling)
		{
			game.gameState.setTravelData(TravelData { WORLD_MAP_TRAVEL_TOWN_ID, 0, WORLD_MAP_TRAVEL_DAYS });
			WorldMapUI::state.fastTravelRequested = true;
		}

		game.setNextContext(WorldMapUI::ContextName);
	}

	// The first province's staff dungeon splash, as the arrival opens it.
	void openMainQuestSplash(Game &game)
	{
		MainQuestSplashUI::state.provinceID = 0;
		game.setNextContext(MainQuestSplashUI::ContextName);
	}

	// The options screen as the pause menu opens it; its other tabs are chosen in the second frame.
	void openOptions(Game &game)
	{
		game.setNextContext(OptionsUI::ContextName);
	}

	constexpr char CHARACTER_ITEM_DETAIL_NAME[] = "CharacterEquipmentItemDetail";
	constexpr char CHARACTER_DROP_ITEM_NAME[] = "CharacterEquipmentDropItemModal";

	// The library's first item the predicate takes, into the inventory; nothing when none does.
	template<typename Predicate>
	void addSheetItem(Player &player, bool equipped, int amount, const Predicate &predicate)
	{
		const std::vector<int> ids = ItemLibrary::getInstance().getDefinitionIDsIf(predicate);
		if (!ids.empty())
		{
			player.inventory.insert(ids.front(), amount);
			const int slot = player.inventory.findFirstSlotIndex([&ids](const ItemInstance &item) { return item.defID == ids.front(); });
			player.inventory.getSlot(slot).isEquipped = equipped;
		}
	}

	// A male of the first race and the first spellcasting class, portrait 0, wearing a leather helmet and a chain
	// chest piece and holding weapon 0, with three potions besides.
	void openCharacterSheet(Game &game, const char *contextName)
	{
		const CharacterClassLibrary &classes = CharacterClassLibrary::getInstance();
		int classID = 0;
		while ((classID < (classes.getDefinitionCount() - 1)) && !classes.getDefinition(classID).castsMagic)
		{
			classID++;
		}

		Player &player = game.player;
		player.displayName = "Player";
		player.male = true;
		player.raceID = 0;
		player.classID = classID;
		player.portraitID = 0;
		player.attributes.init(player.raceID, player.male, BinaryAssetLibrary::getInstance().getExeData());
		player.maxHealth = 40.0;
		player.currentHealth = 32.5;
		player.maxStamina = 50.0;
		player.currentStamina = 50.0;
		player.maxSpellPoints = 20.0;
		player.currentSpellPoints = 20.0;
		player.gold = 100;
		player.inventory.clear();
		addSheetItem(player, true, 1, [](const ItemDefinition &def)
		             { return (def.type == ItemType::Armor) && (def.armor.index == 5) && (def.armor.material == 2); });
		addSheetItem(player, true, 1, [](const ItemDefinition &def)
		             { return (def.type == ItemType::Armor) && (def.armor.index == 0) && (def.armor.material == 1); });
		addSheetItem(player, true, 1, [](const ItemDefinition &def) { return (def.type == ItemType::Weapon) && (def.weapon.index == 0); });
		addSheetItem(player, false, 3, [](const ItemDefinition &def) { return def.type == ItemType::Consumable; });
		game.setNextContext(contextName);
	}

	// The sheet's character just past a level, with three points to give.
	void openLevelUp(Game &game)
	{
		openCharacterSheet(game, LevelUpUI::ContextName);
		const Player &player = game.player;
		auto record = std::make_unique<CharacterLevelUpState>();
		record->attributes = player.attributes;
		record->maxHealth = static_cast<int32_t>(player.maxHealth);
		record->maxStamina = static_cast<int32_t>(player.maxStamina);
		record->maxSpellPoints = static_cast<int32_t>(player.maxSpellPoints);
		record->bonusPoints = 3;
		game.charLevelUpState = std::move(record);
	}

	// Each screen as one of its openers sets it up and asks for it; a follow-up acts on it in the second frame,
	// which the screen's frame count then includes by default.
	struct ScreenOpener
	{
		const char *contextName;
		void (*open)(Game &game);
		void (*followUp)(Game &game);
	};

	const ScreenOpener Openers[] = {
		{ AutomapUI::ContextName, [](Game &game) { openGameWorld(game, false); },
		  [](Game &game) { game.setNextContext(AutomapUI::ContextName); } }, // Over the start dungeon.
		{ CharacterUI::ContextName, [](Game &game) { openCharacterSheet(game, CharacterUI::ContextName); }, nullptr },
		{ CharacterEquipmentUI::ContextName, [](Game &game) { openCharacterSheet(game, CharacterEquipmentUI::ContextName); }, nullptr },
		{ CHARACTER_DROP_ITEM_NAME, [](Game &game) { openCharacterSheet(game, CharacterEquipmentUI::ContextName); },
		  [](Game &) { CharacterEquipmentUI::onDropButtonSelected(MouseButtonType::Left); } }, // Outside a map: the item is lost.
		{ CHARACTER_ITEM_DETAIL_NAME, [](Game &game) { openCharacterSheet(game, CharacterEquipmentUI::ContextName); },
		  [](Game &game)
		  {
		      // A right click on the first row, the helmet.
		      const int listBoxID = game.uiManager.getElementByName(CharacterEquipmentUI::InventoryListBoxName);
		      const std::function<void(MouseButtonType)> callback = game.uiManager.getListBox(listBoxID).items.at(0).callback;
		      callback(MouseButtonType::Right);
		  } },
		{ ChooseAttributesUI::ContextName, openAttributes, nullptr },
		{ ChooseAttributesUI::ContextName_SaveReroll, openAttributes, [](Game &) { showAttributesPopUp(false, false); } },
		{ ChooseAttributesUI::ContextName_RemainingPointsPopUp, openAttributes, [](Game &) { showAttributesPopUp(false, true); } },
		{ ChooseAttributesUI::ContextName_PortraitPopUp, openAttributes, [](Game &) { showAttributesPopUp(true, true); } },
		{ ChooseClassUI::ContextName, [](Game &game) { openCharacterCreation(game, ChooseClassUI::ContextName); }, nullptr },
		{ ChooseClassCreationUI::ContextName, [](Game &game) { openCharacterCreation(game, ChooseClassCreationUI::ContextName); },
		  nullptr },
		{ ChooseGenderUI::ContextName, [](Game &game) { openCharacterCreation(game, ChooseGenderUI::ContextName); }, nullptr },
		{ ChooseNameUI::ContextName, [](Game &game) { openCharacterCreation(game, ChooseNameUI::ContextName); }, nullptr },
		{ ChooseRaceUI::ContextName, [](Game &game) { openCharacterCreation(game, ChooseRaceUI::ContextName); }, nullptr },
		{ RACE_CONFIRM_NAME, [](Game &game) { openCharacterCreation(game, ChooseRaceUI::ContextName); }, selectRaceProvince },
		{ RACE_PAGE_2_NAME, [](Game &game) { openCharacterCreation(game, ChooseRaceUI::ContextName); },
		  [](Game &game)
		  {
		      selectRaceProvince(game);
		      ChooseRaceUI::onProvinceConfirmPopUpAcceptButtonSelected(MouseButtonType::Left);
		      ChooseRaceUI::onProvinceConfirmed1PopUpBackButtonSelected(MouseButtonType::Left);
		  } },
		{ CinematicUI::ContextName, IntroUiController::onIntroQuoteFinished, nullptr },        // The opening scroll animation.
		{ GameWorldUI::ContextName, openClassicGameWorld, nullptr },
		{ GAME_WORLD_MODERN_NAME, [](Game &game) { openGameWorld(game, true); }, nullptr },
		{ GAME_WORLD_STATUS_NAME, openClassicGameWorld,
		  [](Game &) { GameWorldUI::onStatusButtonSelected(MouseButtonType::Left); } },
		{ "GameWorldNpcGeneral", openClassicGameWorld, showGameWorldConversationBox<ConversationMessageBoxType::NpcGeneral> },
		{ "GameWorldNpcRumors", openClassicGameWorld, showGameWorldConversationBox<ConversationMessageBoxType::NpcRumors> },
		{ "GameWorldEquipmentStore", openClassicGameWorld, showGameWorldConversationBox<ConversationMessageBoxType::EquipmentStore> },
		{ "GameWorldEquipmentStoreBuy", openClassicGameWorld,
		  showGameWorldConversationBox<ConversationMessageBoxType::EquipmentStoreBuy> },
		{ "GameWorldMagesGuild", openClassicGameWorld, showGameWorldConversationBox<ConversationMessageBoxType::MagesGuild> },
		{ "GameWorldMagesGuildBuy", openClassicGameWorld, showGameWorldConversationBox<ConversationMessageBoxType::MagesGuildBuy> },
		{ "GameWorldMagesGuildSteal", openClassicGameWorld, showGameWorldConversationBox<ConversationMessageBoxType::MagesGuildSteal> },
		{ "GameWorldTavern", openClassicGameWorld, showGameWorldConversationBox<ConversationMessageBoxType::Tavern> },
		{ "GameWorldTavernRumors", openClassicGameWorld, showGameWorldConversationBox<ConversationMessageBoxType::TavernRumors> },
		{ "GameWorldTemple", openClassicGameWorld, showGameWorldConversationBox<ConversationMessageBoxType::Temple> },
		{ "GameWorldListWhereIs", openClassicGameWorld,
		  showGameWorldConversationList<ConversationMessageBoxType::NpcGeneral, ConversationListBoxType::WhereIs> },
		{ "GameWorldListEquipmentStoreBuyWeapons", openClassicGameWorld,
		  showGameWorldConversationList<ConversationMessageBoxType::EquipmentStore, ConversationListBoxType::EquipmentStoreBuyWeapons> },
		{ "GameWorldListEquipmentStoreBuyArmor", openClassicGameWorld,
		  showGameWorldConversationList<ConversationMessageBoxType::EquipmentStore, ConversationListBoxType::EquipmentStoreBuyArmor> },
		{ "GameWorldListEquipmentStoreSell", openClassicGameWorld,
		  showGameWorldConversationList<ConversationMessageBoxType::EquipmentStore, ConversationListBoxType::EquipmentStoreSell> },
		{ "GameWorldListEquipmentStoreRepair", openClassicGameWorld,
		  showGameWorldConversationList<ConversationMessageBoxType::EquipmentStore, ConversationListBoxType::EquipmentStoreRepair> },
		{ "GameWorldListMagesGuildBuyPotions", openClassicGameWorld,
		  showGameWorldConversationList<ConversationMessageBoxType::MagesGuild, ConversationListBoxType::MagesGuildBuyPotions> },
		{ "GameWorldListMagesGuildBuyMagicItems", openClassicGameWorld,
		  showGameWorldConversationList<ConversationMessageBoxType::MagesGuild, ConversationListBoxType::MagesGuildBuyMagicItems> },
		{ "GameWorldListMagesGuildBuySpells", openClassicGameWorld,
		  showGameWorldConversationList<ConversationMessageBoxType::MagesGuild, ConversationListBoxType::MagesGuildBuySpells> },
		{ "GameWorldListTavernBuyDrinks", openClassicGameWorld,
		  showGameWorldConversationList<ConversationMessageBoxType::Tavern, ConversationListBoxType::TavernBuyDrinks> },
		{ "GameWorldListTavernGetRoom", openClassicGameWorld,
		  showGameWorldConversationList<ConversationMessageBoxType::Tavern, ConversationListBoxType::TavernGetRoom> },
		{ "GameWorldListTempleCure", openClassicGameWorld,
		  showGameWorldConversationList<ConversationMessageBoxType::Temple, ConversationListBoxType::TempleCure> },
		{ ImageUI::ContextName, IntroUiController::onIntroBookFinished, nullptr },             // The title picture.
		{ ImageSequenceUI::ContextName, IntroUiController::onOpeningScrollFinished, nullptr }, // The scroll pages.
		{ LevelUpUI::ContextName, openLevelUp, nullptr },
		{ LoadSaveUI::ContextName, openLoadSave, nullptr },
		{ LOAD_SAVE_POP_UP_NAME, openLoadSave, [](Game &) { LoadSaveUI::showSlotPopUp(0); } }, // The first slot's pop-up.
		{ LogbookUI::ContextName, [](Game &game) { game.setNextContext(LogbookUI::ContextName); }, nullptr },
		{ MainMenuUI::ContextName, openMainMenu, nullptr },
		{ MainQuestSplashUI::ContextName, openMainQuestSplash, nullptr },
		{ OptionsUI::ContextName, openOptions, nullptr }, // The Graphics tab.
		{ "OptionsAudio", openOptions, [](Game &) { OptionsUI::onTabButtonSelected(OptionsUiModel::Tab::Audio); } },
		{ "OptionsInput", openOptions, [](Game &) { OptionsUI::onTabButtonSelected(OptionsUiModel::Tab::Input); } },
		{ "OptionsMisc", openOptions, [](Game &) { OptionsUI::onTabButtonSelected(OptionsUiModel::Tab::Misc); } },
		{ "OptionsDev", openOptions, [](Game &) { OptionsUI::onTabButtonSelected(OptionsUiModel::Tab::Dev); } },
		{ PauseMenuUI::ContextName, [](Game &game) { openCharacterSheet(game, PauseMenuUI::ContextName); }, nullptr },
		{ ProvinceMapUI::ContextName, openProvinceMap, nullptr },
		{ PROVINCE_MAP_ESTIMATE_NAME, openProvinceMap, [](Game &) { ProvinceMapUI::trySelectLocation(8); } }, // The first town's estimate.
		{ PROVINCE_MAP_SEARCH_NAME, openProvinceMap,
		  [](Game &)
		  {
		      ProvinceMapUI::openSearch();
		      ProvinceMapUI::onSearchInputTextInput("location");
		  } },
		{ PROVINCE_MAP_SEARCH_RESULTS_NAME, openProvinceMap,
		  [](Game &game)
		  {
		      ProvinceMapUI::openSearch();
		      ProvinceMapUI::onSearchInputAcceptInputAction(InputActionCallbackValues(&game, true, false, false));
		  } },
		{ TextCinematicUI::ContextName, openVision, nullptr },
		{ WorldMapUI::ContextName, [](Game &game) { openWorldMap(game, false); }, nullptr },
		{ WORLD_MAP_TRAVEL_NAME, [](Game &game) { openWorldMap(game, true); }, nullptr }
	};

	const ScreenOpener *findOpener(const std::string &contextName)
	{
		for (const ScreenOpener &opener : Openers)
		{
			if (contextName == opener.contextName)
			{
				return &opener;
			}
		}

		return nullptr;
	}

	int runScreen(const std::vector<std::string> &args)
	{
		const ScreenOpener *opener = (args.size() >= 2) ? findOpener(args[1]) : nullptr;
		const int defaultFrameCount = ((opener != nullptr) && (opener->followUp != nullptr)) ? 2 : 1;
		const std::optional<int> frameCount =
		    (args.size() == 4) ? ToolGameRun::parseFrameCount(args[3]) : std::optional<int>(defaultFrameCount);
		if ((args.size() < 3) || (args.size() > 4) || (opener == nullptr) || !frameCount.has_value())
		{
			std::fprintf(stderr, "Usage: gvtool %s %s\n  <context> is one of:", NAME, USAGE);
			for (const ScreenOpener &known : Openers)
			{
				std::fprintf(stderr, " %s", known.contextName);
			}

			std::fprintf(stderr,
			             "\n  [frames] is 1 to %d; the default is 1, 2 for %s, %s, %s, %s, %s, %s, %s, the attribute screen's and the "
			             "province map's pop-ups, the options' other tabs and the game world's conversation boxes and lists.\n",
			             ToolGameRun::MAX_FRAMES, AutomapUI::ContextName, LOAD_SAVE_POP_UP_NAME, RACE_CONFIRM_NAME, RACE_PAGE_2_NAME,
			             CHARACTER_ITEM_DETAIL_NAME, CHARACTER_DROP_ITEM_NAME, GAME_WORLD_STATUS_NAME);
			return 2;
		}

		// The main menu comes first without the intro; the screen replaces it in the first frame.
		ToolGameRun::Settings settings;
		settings.gameFolder = args[0];
		settings.frameCount = *frameCount;
		settings.pngPath = args[2];
		settings.extraMiscOptions = "ShowIntro=false\n";
		settings.onInputStage = [opener](Game &game, int frame)
		{
			if (frame == 1)
			{
				opener->open(game);
			}
			else if ((frame == 2) && (opener->followUp != nullptr))
			{
				opener->followUp(game);
			}
		};

		return ToolGameRun::run(settings);
	}

	const DevCommandRegistration registration(
	    { NAME, USAGE,
	      "Starts the game from the game folder with options of its own, opens the context as one of its openers does (the intro's "
	      "links for the picture and animation screens, the main-quest vision for the text cinematic), runs the frames and writes "
	      "the last one as a PNG file. LoadSavePopUp is the load/save screen with the first slot's pop-up, shown in the second frame. The "
	      "character creation screens show a character of the first class; ChooseRaceProvinceConfirm and ChooseRaceProvinceConfirmed2 "
	      "are the race screen with the first province's confirmation or second page, shown in the second frame. ChooseAttributes rolls "
	      "that character of the first race; in the second frame ChooseAttributesSaveReroll presses Done, "
	      "ChooseAttributesRemainingPointsPopUp saves with the points left and ChooseAttributesPortraitPopUp saves them spent. "
	      "LevelUp shows the sheet's character below with three points to give. ProvinceMap shows the "
	      "first province of a new game begun at its first city-state; in the second frame ProvinceMapEstimate selects its first "
	      "town, ProvinceMapSearch types \"location\" into the search and ProvinceMapSearchResults lists every visible location. WorldMap "
	      "shows the same game's world map, WorldMapTravel its horse on a journey of 48 days to the first town, MainQuestSplash the "
	      "first province's staff dungeon splash. Options shows its Graphics tab; OptionsAudio, OptionsInput, OptionsMisc and "
	      "OptionsDev choose their tab in the second frame. "
	      "Character and CharacterEquipment show the two pages of the sheet of a male of the first race and first spellcasting class "
	      "wearing a leather helmet and a chain chest piece, holding weapon 0 and carrying three potions; in the second frame "
	      "CharacterEquipmentItemDetail describes the helmet and CharacterEquipmentDropItemModal asks to drop it. "
	      "GameWorld is the main menu's quick start (the start dungeon) in the classic interface, GameWorldModern the same in the "
	      "modern one; GameWorldStatus opens the classic one's status pop-up and Automap the automap over it in the second "
	      "frame; GameWorld followed by a conversation box type (NpcGeneral, NpcRumors, EquipmentStore, EquipmentStoreBuy, "
	      "MagesGuild, MagesGuildBuy, MagesGuildSteal, Tavern, TavernRumors, Temple) shows that box over the classic one in the "
	      "second frame. GameWorldList followed by a list type (WhereIs, EquipmentStoreBuyWeapons, EquipmentStoreBuyArmor, "
	      "EquipmentStoreSell, EquipmentStoreRepair, MagesGuildBuyPotions, MagesGuildBuyMagicItems, MagesGuildBuySpells, "
	      "TavernBuyDrinks, TavernGetRoom, TempleCure) shows that list in the second frame, opened from its shop's box: the "
	      "drinks of the first province's first city-state, the cure of a diseased player; the start dungeon's where-is has no "
	      "options. PauseMenu shows the character sheet's player.",
	      runScreen });
}
