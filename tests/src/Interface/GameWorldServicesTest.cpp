#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

#include "Interface/GameWorldUiConversation.h"
#include "Interface/GameWorldUiServices.h"
#include "Items/ItemInstance.h"
#include "Items/ItemLibrary.h"
#include "Items/ItemType.h"
#include "Math/DovraRandom.h"
#include "Stats/CharacterClassLibrary.h"
#include "WorldMap/LocationDefinition.h"
#include "WorldMap/ProvinceLibrary.h"
#include "kit/DialogueTemplates.h"
#include "kit/RandomSearch.h"
#include "kit/ServiceTexts.h"
#include "kit/StaticNpcHall.h"

#include "GameWorldUiTestFixture.h"

namespace
{
	using TestKit::captureStderr;
	namespace Hall = TestKit::StaticNpcHall;
	namespace Texts = TestKit::ServiceTexts;

	constexpr const char *PLAYER_FIRST_NAME = "Mira";
	constexpr const char *PLAYER_NAME = "Mira Vel";

	ExeDataServices makeServices(const std::array<uint8_t, 4> &chances, const Texts::QualityBands &cityStateBands)
	{
		ExeDataServices services;
		services.serviceQualityChances = chances;
		services.cityStateServiceQualities = cityStateBands;
		services.townServiceQualities = Texts::TownQualities;
		services.villageServiceQualities = Texts::VillageQualities;
		return services;
	}

	// The kit's hall of static NPCs with the services' texts; the player a thief of a class that can steal, with a name
	// the texts show.
	class GameWorldServicesTest : public GameWorldUiTest
	{
	protected:
		void beforeBoot() override
		{
			TestKit::SyntheticInstallation &installation = this->booted.folders.installation;
			TestKit::DialogueTemplates::add(installation);
			Texts::add(installation);
			Hall::add(installation);
		}

		void preparePlayer()
		{
			Player &player = this->game().player;
			player.firstName = PLAYER_FIRST_NAME;
			player.displayName = PLAYER_NAME;
			const CharacterClassLibrary &classes = CharacterClassLibrary::getInstance();
			for (int i = 0; i < classes.getDefinitionCount(); i++)
			{
				if ((classes.getDefinition(i).thievingDivisor > 0) && !classes.getDefinition(i).castsMagic)
				{
					player.classID = i;
					return;
				}
			}

			FAIL() << "No class can steal.";
		}

		void enterHall(DovraInteriorType interiorType)
		{
			this->startInStaticNpcHall(interiorType);
			this->preparePlayer();
		}

		void startInWilderness()
		{
			this->start(
			    { MainMenuUiModel::TestType_Wilderness, 0, MainMenuUiModel::WildPlaceholderName, std::nullopt, MapType::Wilderness });
			ASSERT_EQ(this->game().gameState.getActiveMapDef().getMapType(), MapType::Wilderness);
			this->preparePlayer();
		}

		// A conversation with the static NPC at the position, its box open.
		void startConversationWith(const Double2 &position)
		{
			const std::string log = this->talkTo(position);
			ASSERT_EQ(this->getTopMostContextName(), GameWorldUI::ConversationModalContextName) << log;
		}

		bool isConversationOn() const { return this->booted.game->dialogueManager.entityInstID >= 0; }

		// The pop-up is dismissed with Back, as its closing would be with a click.
		std::string dismissPopUp()
		{
			EXPECT_EQ(this->getTopMostContextName(), GameWorldUI::TextPopUpContextName);
			return this->pressKey(SDLK_ESCAPE);
		}

		const UiTextBox &getPopUpTextBox() const
		{
			const UiManager &uiManager = this->booted.game->uiManager;
			return uiManager.getTextBox(uiManager.getElementByName(GameWorldUI::TextPopUpTextBoxName));
		}

		// A chance far above 100 or far below 0, by the player's level.
		void setThievingChance(bool aboveHundred)
		{
			Player &player = this->game().player;
			player.attributes.get(PrimaryAttributes::INTELLIGENCE).maxValue = 10000;
			player.attributes.get(PrimaryAttributes::AGILITY).maxValue = 10000;
			player.level = aboveHundred ? 1000 : -1000;
			const int divisor = CharacterClassLibrary::getInstance().getDefinition(player.classID).thievingDivisor;
			ASSERT_GE((20000 / divisor) * 999, 100);
		}

		// The classic generator's next roll modulo 100 becomes the given one.
		void setThievingRoll(int roll)
		{
			this->game().dovraRandom.setState(
			    TestKit::findDovraState([roll](DovraRandom &random) { return (random.next() % 100) == roll; }));
		}

		// The general generator's next draw satisfies the predicate.
		void setGeneralDraw(const std::function<bool(Random &)> &predicate)
		{
			this->game().random.init(TestKit::findRandomSeed(predicate));
		}

		double getGuardSeconds() { return this->game().gameState.getGuardSpawnState().remainingSeconds; }
	};
} // namespace

// The building's seed keeps the door offset's high byte and halves its low byte into seven bits.
TEST(GameWorldServiceQualityTest, TheSeedComesFromTheDoorOffset)
{
	const std::pair<uint16_t, uint32_t> cases[] = {
		{ 0x1234, 0x121A }, { 0x0000, 0x0000 }, { 0x00FF, 0x007F }, { 0xFFFF, 0xFF7F }, { 0xAB01, 0xAB00 }
	};
	for (const auto &[offset, seed] : cases)
	{
		EXPECT_EQ(GameWorldUI::getServiceQualitySeed(offset), seed) << offset;
	}
}

// The quality is the first band's low value plus the second draw modulo the band's width: never the high value, every
// value below it for some building, the same for the same building, and the game's generator untouched.
TEST(GameWorldServiceQualityTest, AQualityLiesInItsBandAndLeavesTheGeneratorAlone)
{
	const ExeDataServices services = makeServices({ 100, 100, 100, 100 }, { { { 3, 7 }, { 50, 60 }, { 50, 60 }, { 50, 60 } } });
	DovraRandom random(4321);
	std::set<int> seen;
	for (uint32_t offset = 0; offset <= 0xFFFF; offset += 7)
	{
		const int quality = GameWorldUI::getServiceQuality(static_cast<uint16_t>(offset), DovraCityType::CityState, services, random);
		ASSERT_GE(quality, 3) << offset;
		ASSERT_LE(quality, 6) << offset;
		seen.insert(quality);
		ASSERT_EQ(GameWorldUI::getServiceQuality(static_cast<uint16_t>(offset), DovraCityType::CityState, services, random), quality);
	}

	EXPECT_EQ(seen, (std::set<int> { 3, 4, 5, 6 }));
	EXPECT_EQ(random.getState(), 4321u);

	// The original's draws worked out by hand. Door 0x0006 (seed 3): the state 0x01470087 rolls 327 % 101 = 24, the
	// second band; the next state 0x72F617BB gives 29430, an even offset into each city type's second band.
	const ExeDataServices kit = makeServices(Texts::QualityChances, Texts::CityStateQualities);
	EXPECT_EQ(GameWorldUI::getServiceQuality(0x0006, DovraCityType::CityState, kit, random), 7);
	EXPECT_EQ(GameWorldUI::getServiceQuality(0x0006, DovraCityType::Town, kit, random), 5);
	EXPECT_EQ(GameWorldUI::getServiceQuality(0x0006, DovraCityType::Village, kit, random), 3);

	// Door 0x1234 (seed 0x121A): the state 0xB5152E92 rolls 46357 % 101 = 99, above the last threshold, which takes the
	// last band (12, 20); the next state 0xA8E32FAA gives 43235, so 12 + 43235 % 8 = 15.
	EXPECT_EQ(GameWorldUI::getServiceQuality(0x1234, DovraCityType::CityState, kit, random), 15);
}

// Bands the original couldn't use: a roll above every threshold takes the last band, a band without width gives its low
// value, and a quality of 0 (a divisor of the thieving chance) counts as 1.
TEST(GameWorldServiceQualityTest, RollsAboveTheThresholdsAndEmptyBandsHaveAnAnswer)
{
	struct MendCase
	{
		const char *name;
		std::array<uint8_t, 4> chances;
		Texts::QualityBands bands;
		int quality;
	};

	// Door 0x1234 rolls 99 and then 43235.
	const MendCase cases[] = {
		{ "above every threshold", { 0, 10, 20, 30 }, { { { 1, 2 }, { 2, 3 }, { 3, 4 }, { 40, 41 } } }, 40 },
		{ "equal values", { 100, 100, 100, 100 }, { { { 5, 5 }, { 1, 2 }, { 1, 2 }, { 1, 2 } } }, 5 },
		{ "high below low", { 100, 100, 100, 100 }, { { { 9, 4 }, { 1, 2 }, { 1, 2 }, { 1, 2 } } }, 9 },
		{ "the last threshold itself", { 0, 0, 0, 99 }, { { { 1, 2 }, { 1, 2 }, { 1, 2 }, { 30, 33 } } }, 30 + (43235 % 3) },
		{ "a zero band", { 100, 100, 100, 100 }, { { { 0, 0 }, { 1, 2 }, { 1, 2 }, { 1, 2 } } }, 1 },
		{ "a band drawing 0", { 100, 100, 100, 100 }, { { { 0, 1 }, { 1, 2 }, { 1, 2 }, { 1, 2 } } }, 1 },
	};

	DovraRandom random;
	for (const MendCase &mendCase : cases)
	{
		const ExeDataServices services = makeServices(mendCase.chances, mendCase.bands);
		EXPECT_EQ(GameWorldUI::getServiceQuality(0x1234, DovraCityType::CityState, services, random), mendCase.quality) << mendCase.name;
	}
}

// In a building of a city the quality comes from the default door offset, which is said in the log: its draws pick the
// first band's low value of the city's type, and the game's generator is left as it was.
TEST_F(GameWorldServicesTest, TheCurrentQualityUsesTheCitysTypeAndTheDefaultOffset)
{
	ASSERT_NO_FATAL_FAILURE(this->enterHall(DovraInteriorType::Equipment));
	Game &game = this->game();
	const int provinceIndex = game.gameState.getProvinceIndex();
	const ProvinceDefinition &provinceDef = ProvinceLibrary::getInstance().getDefinition(provinceIndex);
	const std::pair<DovraCityType, int> cases[] = { { DovraCityType::CityState, Texts::CityStateQualities[0].first },
		                                            { DovraCityType::Town, Texts::TownQualities[0].first },
		                                            { DovraCityType::Village, Texts::VillageQualities[0].first } };
	for (const auto &[cityType, quality] : cases)
	{
		SCOPED_TRACE(static_cast<int>(cityType));
		int locationIndex = -1;
		for (int i = 0; (i < provinceDef.getLocationCount()) && (locationIndex < 0); i++)
		{
			const LocationDefinition &locationDef = provinceDef.getLocationDef(i);
			if ((locationDef.getType() == LocationDefinitionType::City) && (locationDef.getCityDef().cityType == cityType))
			{
				locationIndex = i;
			}
		}

		ASSERT_GE(locationIndex, 0);
		game.gameState.setCurrentLocation(provinceIndex, locationIndex);
		game.dovraRandom.setState(777);
		int result = -1;
		const std::string log = captureStderr([&]() { result = GameWorldUI::getCurrentServiceQuality(game.dovraRandom); });
		EXPECT_EQ(result, quality);
		EXPECT_NE(log.find("No door voxel offset; using default of 0 to get service quality."), std::string::npos) << log;
		EXPECT_EQ(game.dovraRandom.getState(), 777u);
	}
}

// A successful theft takes one item of the option's kinds, names it, draws once from the classic generator and returns to
// the option's box; a chance above 100 counts as 100, so the highest roll still succeeds.
TEST_F(GameWorldServicesTest, AThiefTakesAnItemOfTheOptionsKinds)
{
	struct TheftCase
	{
		DovraInteriorType interiorType;
		std::vector<SDL_Keycode> keys; // From the shopkeeper's box to the theft.
		std::vector<ItemType> itemTypes;
		const std::string &returnTitle;
	};

	const ExeDataServices &services = getServices();
	const TheftCase cases[] = {
		{ DovraInteriorType::Equipment, { SDLK_t }, { ItemType::Armor, ItemType::Shield, ItemType::Weapon }, services.equipmentModalTitle },
		{ DovraInteriorType::MagesGuild, { SDLK_t, SDLK_p }, { ItemType::Consumable }, services.magesGuildModalTitle },
		{ DovraInteriorType::MagesGuild, { SDLK_t, SDLK_m }, { ItemType::Accessory, ItemType::Trinket }, services.magesGuildModalTitle },
	};

	for (const TheftCase &theftCase : cases)
	{
		SCOPED_TRACE(theftCase.returnTitle + " " + std::to_string(theftCase.keys.back()));
		if (!this->isConversationOn() ||
		    (this->game().gameState.getActiveMapDef().getSubDefinition().interior.interiorType != theftCase.interiorType))
		{
			ASSERT_NO_FATAL_FAILURE(this->enterHall(theftCase.interiorType));
			ASSERT_NO_FATAL_FAILURE(this->setThievingChance(true));
			ASSERT_NO_FATAL_FAILURE(this->startConversationWith(Hall::SHOPKEEPER));
		}

		Game &game = this->game();
		Player &player = game.player;
		player.inventory.clear();
		this->setThievingRoll(99);
		const uint32_t stateBefore = game.dovraRandom.getState();
		for (const SDL_Keycode key : theftCase.keys)
		{
			this->pressKey(key);
		}

		EXPECT_EQ(game.dovraRandom.getState(), stateBefore * DovraRandom::MULTIPLIER);
		const int slot = player.inventory.findFirstSlotIndex([](const ItemInstance &) { return true; });
		ASSERT_GE(slot, 0);
		EXPECT_EQ(player.inventory.getSlot(slot).stackAmount, 1);
		const ItemDefinition &itemDef = ItemLibrary::getInstance().getDefinition(player.inventory.getSlot(slot).defID);
		EXPECT_NE(std::find(theftCase.itemTypes.begin(), theftCase.itemTypes.end(), itemDef.type), theftCase.itemTypes.end());
		EXPECT_EQ(this->getPopUpText(), "You stole the " + itemDef.getDisplayNameWithoutQty() + ".");
		EXPECT_EQ(this->getPopUpTextBox().alignment, TextAlignment::MiddleCenter);

		this->dismissPopUp();
		EXPECT_EQ(this->getConversationTitle(), theftCase.returnTitle);
		EXPECT_EQ(this->getTopMostContextName(), GameWorldUI::ConversationModalContextName);
		EXPECT_TRUE(this->isConversationOn());
	}
}

// A negative chance counts as 0: a roll of 0 still succeeds, a roll of 1 is caught. A caught thief's text stays until it is
// dismissed; then the conversation ends and the guards come 0.6 s later, unless guards are already on their way.
TEST_F(GameWorldServicesTest, ACaughtThiefEndsTheConversationOnDismissalAndCallsTheGuards)
{
	ASSERT_NO_FATAL_FAILURE(this->enterHall(DovraInteriorType::Equipment));
	Game &game = this->game();
	Player &player = game.player;
	ASSERT_NO_FATAL_FAILURE(this->setThievingChance(false));

	player.inventory.clear();
	ASSERT_NO_FATAL_FAILURE(this->startConversationWith(Hall::SHOPKEEPER));
	this->setThievingRoll(0);
	this->pressKey(SDLK_t);
	EXPECT_GE(player.inventory.findFirstSlotIndex([](const ItemInstance &) { return true; }), 0);
	this->dismissPopUp();

	struct CaughtCase
	{
		const char *name;
		std::optional<double> pendingGuardSeconds;
		double guardSeconds;
	};

	for (const CaughtCase &caughtCase : { CaughtCase { "no guards yet", std::nullopt, 0.6 }, CaughtCase { "guards coming", 0.25, 0.25 } })
	{
		SCOPED_TRACE(caughtCase.name);
		GuardSpawnState &guards = game.gameState.getGuardSpawnState();
		guards.clearQueue();
		if (caughtCase.pendingGuardSeconds.has_value())
		{
			game.gameState.queueCityGuardEncounter(game, false);
			guards.remainingSeconds = *caughtCase.pendingGuardSeconds;
		}

		player.inventory.clear();
		if (!this->isConversationOn())
		{
			ASSERT_NO_FATAL_FAILURE(this->startConversationWith(Hall::SHOPKEEPER));
		}

		this->setThievingRoll(1);
		this->pressKey(SDLK_t);
		EXPECT_LT(player.inventory.findFirstSlotIndex([](const ItemInstance &) { return true; }), 0);
		EXPECT_EQ(this->getPopUpText(), Texts::TavernSneakIntoRoomUnsuccessful);
		EXPECT_EQ(this->getPopUpTextBox().fontDefIndex, this->getFontIndex(GameWorldUI::CaughtThiefFontName));
		EXPECT_EQ(this->getPopUpTextBox().alignment, TextAlignment::MiddleCenter);
		EXPECT_TRUE(this->isConversationOn());
		EXPECT_EQ(this->getGuardSeconds(), caughtCase.pendingGuardSeconds.value_or(std::numeric_limits<double>::infinity()));

		this->dismissPopUp();
		EXPECT_FALSE(this->isConversationOn());
		EXPECT_TRUE(game.shouldSimulateScene);
		EXPECT_EQ(this->getTopMostContextName(), GameWorldUI::ContextName);
		EXPECT_EQ(this->getGuardSeconds(), caughtCase.guardSeconds);
	}
}

// With no item of the option's kinds the theft takes nothing and the box comes back.
TEST_F(GameWorldServicesTest, ATheftOfNothingReturnsToTheBox)
{
	ASSERT_NO_FATAL_FAILURE(this->enterHall(DovraInteriorType::Equipment));
	Game &game = this->game();
	game.player.inventory.clear();
	ASSERT_NO_FATAL_FAILURE(this->startConversationWith(Hall::SHOPKEEPER));
	const std::string log = captureStderr(
	    [&]()
	    {
		    game.uiManager.disableTopMostContext();
		    GameWorldUI::onPlayerStealItemSuccess([](const ItemDefinition &) { return false; }, ConversationMessageBoxType::EquipmentStore);
	    });
	EXPECT_NE(log.find("No item can be stolen here"), std::string::npos) << log;
	EXPECT_LT(game.player.inventory.findFirstSlotIndex([](const ItemInstance &) { return true; }), 0);
	EXPECT_EQ(this->getTopMostContextName(), GameWorldUI::ConversationModalContextName);
	EXPECT_EQ(this->getConversationTitle(), getServices().equipmentModalTitle);
	EXPECT_TRUE(this->isConversationOn());
}

// A sneak that succeeds rents a room of the general generator's type for a day, names it in lines of at most 60 characters
// and returns to the tavern's box, which then has no room options; one that fails is a caught thief's, left aligned.
TEST_F(GameWorldServicesTest, ASneakRentsARoomForADayOrCallsTheGuards)
{
	ASSERT_NO_FATAL_FAILURE(this->enterHall(DovraInteriorType::Tavern));
	Game &game = this->game();
	ASSERT_NO_FATAL_FAILURE(this->setThievingChance(true));
	game.gameState.setTavernRoom(-1, 0.0);
	ASSERT_NO_FATAL_FAILURE(this->startConversationWith(Hall::SHOPKEEPER));
	this->setThievingRoll(99);
	this->setGeneralDraw([](Random &random) { return random.next(5) == 4; });
	this->pressKey(SDLK_s);
	EXPECT_EQ(game.gameState.getTavernRoomType(), 4);
	EXPECT_EQ(game.gameState.getTavernRoomSecondsLeft(), 86400.0);
	EXPECT_EQ(this->getPopUpText(), "You sneak into the loft above the stable, by the chimney\nunseen.");
	EXPECT_EQ(this->getPopUpTextBox().alignment, TextAlignment::TopLeft);
	EXPECT_EQ(this->getPopUpTextBox().fontDefIndex, this->getFontIndex(GameWorldUI::ServiceFontName));
	this->dismissPopUp();
	EXPECT_EQ(this->getConversationTitle(), getServices().tavernModalTitle);
	EXPECT_LT(this->getElement((std::string(GameWorldUI::ConversationButtonNamePrefix) + "3").c_str()), 0);

	game.gameState.setTavernRoom(-1, 0.0);
	this->showConversationBox(ConversationMessageBoxType::Tavern);
	ASSERT_NO_FATAL_FAILURE(this->setThievingChance(false));
	this->setThievingRoll(1);
	this->pressKey(SDLK_s);
	EXPECT_EQ(game.gameState.getTavernRoomType(), -1);
	EXPECT_EQ(this->getPopUpText(), Texts::TavernSneakIntoRoomUnsuccessful);
	EXPECT_EQ(this->getPopUpTextBox().alignment, TextAlignment::TopLeft);
	EXPECT_EQ(this->getPopUpTextBox().fontDefIndex, this->getFontIndex(GameWorldUI::CaughtThiefFontName));
	EXPECT_TRUE(this->isConversationOn());
	this->dismissPopUp();
	EXPECT_FALSE(this->isConversationOn());
	EXPECT_EQ(this->getGuardSeconds(), 0.6);
}

// The temple blesses and heals for nothing: a hurt player gets full health, one at full health only hears so; the
// player's name fills the texts' marker and each text returns to the temple's box.
TEST_F(GameWorldServicesTest, TheTempleBlessesAndHealsForFree)
{
	ASSERT_NO_FATAL_FAILURE(this->enterHall(DovraInteriorType::Temple));
	Game &game = this->game();
	Player &player = game.player;
	player.gold = 55;
	player.maxHealth = 40.0;

	struct TempleCase
	{
		SDL_Keycode key;
		double health;
		std::string text;
	};

	const TempleCase cases[] = { { SDLK_b, 12.0, Texts::TempleReceiveBlessing },
		                         { SDLK_h, 12.0, std::string(PLAYER_NAME) + ", you are healed." },
		                         { SDLK_h, 40.0, std::string(PLAYER_NAME) + ", you are not hurt." } };
	ASSERT_NO_FATAL_FAILURE(this->startConversationWith(Hall::SHOPKEEPER));
	for (const TempleCase &templeCase : cases)
	{
		SCOPED_TRACE(templeCase.text);
		player.currentHealth = templeCase.health;
		this->pressKey(templeCase.key);
		EXPECT_EQ(this->getPopUpText(), templeCase.text);
		EXPECT_EQ(player.currentHealth, (templeCase.key == SDLK_h) ? 40.0 : templeCase.health);
		EXPECT_EQ(player.gold, 55);
		this->dismissPopUp();
		EXPECT_EQ(this->getConversationTitle(), getServices().templeModalTitle);
	}
}

// General rumours take key 159 for an odd draw and 185 for an even one, with the codes replaced; a citizen's return to
// its general box, a tavern keeper's to the tavern's.
TEST_F(GameWorldServicesTest, GeneralRumoursTakeTheirKeyByTheDrawsParity)
{
	struct RumorCase
	{
		const Double2 &npc;
		bool oddDraw;
		int key;
		const std::string &returnTitle;
	};

	// In a tavern the hall's general NPC is a citizen to talk to and its keeper the tavern keeper.
	const ExeDataServices &services = getServices();
	const RumorCase cases[] = {
		{ Hall::GENERAL, true, 159, services.citizenModalTitle },
		{ Hall::GENERAL, false, 185, services.citizenModalTitle },
		{ Hall::SHOPKEEPER, true, 159, services.tavernModalTitle },
		{ Hall::SHOPKEEPER, false, 185, services.tavernModalTitle },
	};

	ASSERT_NO_FATAL_FAILURE(this->enterHall(DovraInteriorType::Tavern));
	for (const RumorCase &rumorCase : cases)
	{
		SCOPED_TRACE(rumorCase.returnTitle + " " + std::to_string(rumorCase.key));
		ASSERT_NO_FATAL_FAILURE(this->startConversationWith(rumorCase.npc));
		this->pressKey(SDLK_r);
		const bool oddDraw = rumorCase.oddDraw;
		this->setGeneralDraw([oddDraw](Random &random) { return ((random.next() % 2) != 0) == oddDraw; });
		this->pressKey(SDLK_g);
		EXPECT_EQ(this->getPopUpText(), "rumour " + std::to_string(rumorCase.key) + " for " + PLAYER_FIRST_NAME);
		EXPECT_EQ(this->getPopUpTextBox().alignment, TextAlignment::TopLeft);
		this->dismissPopUp();
		EXPECT_EQ(this->getConversationTitle(), rumorCase.returnTitle);
		this->pressKey(SDLK_ESCAPE);
	}
}

// A citizen met in the wilderness, or in a building entered from it, sends the player to town for work; elsewhere, and
// always for a tavern keeper, work rumours come from their keys with the note that quests aren't there.
TEST_F(GameWorldServicesTest, WorkRumoursSendToTownOnlyFromTheWilderness)
{
	const std::string askInTown = std::string("Ask about work in town, ") + PLAYER_FIRST_NAME + ".";
	auto makeRumor = [](int key) { return "rumour " + std::to_string(key) + " for " + PLAYER_FIRST_NAME + " (quests not implemented)"; };
	const ExeDataServices &services = getServices();

	struct WorkCase
	{
		const char *name;
		const Double2 &npc;
		std::string text;
		const std::string &returnTitle;
	};

	// A tavern's hall: its general NPC is a citizen, its keeper the tavern keeper.
	const WorkCase cityCases[] = {
		{ "citizen in a city", Hall::GENERAL, makeRumor(160), services.citizenModalTitle },
		{ "tavern keeper in a city", Hall::SHOPKEEPER, makeRumor(196), services.tavernModalTitle },
	};

	const WorkCase wildernessCases[] = {
		{ "citizen from the wilderness", Hall::GENERAL, askInTown, services.citizenModalTitle },
		{ "tavern keeper from the wilderness", Hall::SHOPKEEPER, makeRumor(196), services.tavernModalTitle },
	};

	auto askForWork = [this](const WorkCase &workCase)
	{
		SCOPED_TRACE(workCase.name);
		ASSERT_NO_FATAL_FAILURE(this->startConversationWith(workCase.npc));
		this->pressKey(SDLK_r);
		this->pressKey(SDLK_w);
		EXPECT_EQ(this->getPopUpText(), workCase.text);
		this->dismissPopUp();
		EXPECT_EQ(this->getConversationTitle(), workCase.returnTitle);
		this->pressKey(SDLK_ESCAPE);
	};

	ASSERT_NO_FATAL_FAILURE(this->enterHall(DovraInteriorType::Tavern));
	for (const WorkCase &workCase : cityCases)
	{
		askForWork(workCase);
	}

	// Out in the wilderness itself, where the one talked to is a passer-by whose texts name only the player.
	ASSERT_NO_FATAL_FAILURE(this->startInWilderness());
	Game &game = this->game();
	game.dialogueManager.entityInstID = 0;
	this->showConversationBox(ConversationMessageBoxType::NpcRumors);
	this->pressKey(SDLK_w);
	EXPECT_EQ(this->getPopUpText(), askInTown);
	this->dismissPopUp();
	this->pressKey(SDLK_ESCAPE);

	ASSERT_NO_FATAL_FAILURE(this->enterStaticNpcHall("The Hall", DovraInteriorType::Tavern, true));
	for (const WorkCase &workCase : wildernessCases)
	{
		askForWork(workCase);
	}
}

// The mages guild's detect magic and spell maker say that they aren't there and return to the guild's box.
TEST_F(GameWorldServicesTest, TheMagesGuildsOtherServicesStandIn)
{
	ASSERT_NO_FATAL_FAILURE(this->enterHall(DovraInteriorType::MagesGuild));
	Game &game = this->game();
	const CharacterClassLibrary &classes = CharacterClassLibrary::getInstance();
	for (int i = 0; i < classes.getDefinitionCount(); i++)
	{
		if (classes.getDefinition(i).castsMagic)
		{
			game.player.classID = i;
			break;
		}
	}

	ASSERT_NO_FATAL_FAILURE(this->startConversationWith(Hall::SHOPKEEPER));
	for (const auto &[key, text] :
	     { std::pair<SDL_Keycode, const char *>(SDLK_d, "Detect Magic not implemented."), { SDLK_s, "Spellmaker not implemented." } })
	{
		this->pressKey(key);
		EXPECT_EQ(this->getPopUpText(), text);
		EXPECT_EQ(this->getPopUpTextBox().alignment, TextAlignment::TopLeft);
		this->dismissPopUp();
		EXPECT_EQ(this->getConversationTitle(), getServices().magesGuildModalTitle);
	}
}
