#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "SDL_keyboard.h"
#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Entities/EntityChunkManager.h"
#include "Game/Game.h"
#include "Interface/GameWorldUiState.h"
#include "Interface/MainMenuUiMVC.h"
#include "Interface/MainMenuUiState.h"
#include "Math/DovraRandom.h"
#include "Player/DovraPlayerUtils.h"
#include "Player/Player.h"
#include "Stats/CharacterClassLibrary.h"
#include "UI/UiManager.h"
#include "WorldMap/LocationDefinition.h"
#include "kit/BootedGame.h"
#include "kit/CompleteInstallation.h"
#include "kit/FakeInputState.h"
#include "kit/GameRig.h"
#include "kit/RandomSearch.h"
#include "kit/TestPatterns.h"

namespace
{
	constexpr uint32_t QUICK_START_SEED = 1;
	constexpr double BESIDE_DISTANCE = 1.0; // Within talk range, and near enough that the person stops to face the player.
	constexpr int MAX_WAIT_FRAMES = 120;

	// The game booted over the complete synthetic installation, where every caught thief is followed by the guards.
	class GameWorldTheftLoopTest : public testing::Test
	{
	protected:
		TestKit::BootedGame booted;
		TestKit::FakeInputState input;
		TestKit::FakeFrameClock clock;

		void SetUp() override
		{
			std::string error;
			ASSERT_TRUE(TestKit::CompleteInstallation::add(this->booted.folders.installation, &error)) << error;
			this->booted.folders.installation.exePlants[{ "Thieving", "ThievingEntranceNoGuardsChance" }] = { 0 };
			bool started = false;
			const std::string log = TestKit::captureStderr([&]() { started = this->booted.boot(false, &error); });
			ASSERT_TRUE(started) << error << log;
			this->game().inputManager.setStateSource(this->input.makeSource());
		}

		Game &game() { return *this->booted.game; }

		// The person nearest the player, if any.
		std::optional<EntityInstanceID> findNearestCitizen()
		{
			const EntityChunkManager &entities = this->game().sceneManager.entityChunkManager;
			const Double3 feet = this->game().player.getFeetPosition();
			std::optional<EntityInstanceID> nearest;
			double nearestDistance = std::numeric_limits<double>::infinity();
			for (const EntityInstanceID id : entities.getCitizenIDs())
			{
				const Double3 position = entities.getPosition(entities.getEntity(id).positionID);
				const double distance = std::hypot(position.x - feet.x, position.z - feet.z);
				if (distance < nearestDistance)
				{
					nearest = id;
					nearestDistance = distance;
				}
			}

			return nearest;
		}

		Double3 getCitizenPosition(EntityInstanceID id)
		{
			const EntityChunkManager &entities = this->game().sceneManager.entityChunkManager;
			return entities.getPosition(entities.getEntity(id).positionID);
		}

		// The person's chance against a thief of the player's class in the location's kind of city.
		int getPickpocketChance()
		{
			const Player &player = this->game().player;
			const DovraCityType cityType = this->game().gameState.getLocationDefinition().getCityDef().cityType;
			const int thievingDivisor = CharacterClassLibrary::getInstance().getDefinition(player.classID).thievingDivisor;
			return DovraPlayerUtils::calculateThievingChance(4 - static_cast<int>(cityType), thievingDivisor, player.level,
			                                                 player.attributes);
		}

		// Steal mode and the click on the middle of the person in one frame, the game's generator set to the draws given.
		void stealFrom(EntityInstanceID id, uint32_t dovraState)
		{
			const double middleHeight = this->game().sceneManager.entityChunkManager.getEntityBounds(id).height / 2.0;
			this->game().dovraRandom.setState(dovraState);
			TestKit::pushKeyPress(SDLK_p);
			TestKit::clickWorldPoint(this->game(), this->getCitizenPosition(id) + Double3(0.0, middleHeight, 0.0));
		}

		std::string getShownText(const char *textBoxName)
		{
			const UiManager &uiManager = this->game().uiManager;
			const int id = uiManager.getElementByName(textBoxName);
			return ((id >= 0) && uiManager.getElement(id).active) ? uiManager.getTextBox(id).text : std::string();
		}

		std::string getTopMostContextName()
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getContext(uiManager.getTopMostActiveContext()).name;
		}
	};
} // namespace

// The wilderness around a city is the city's location, and its people can be pickpocketed there too. Quick-started
// into the wilderness and standing beside a person, the player presses P and clicks the person in one frame: the
// theft is made against the city's kind, a purse the first time. The second time the player is caught: the failure
// shows, and the city's guards come out into the wilderness. Nothing ends the game and no error line is logged.
TEST_F(GameWorldTheftLoopTest, APersonInTheWildernessIsPickpocketedAndACaughtThiefMeetsTheCitysGuards)
{
	const ExeDataThieving &thieving = BinaryAssetLibrary::getInstance().getExeData().thieving;
	Game &game = this->game();
	std::optional<EntityInstanceID> citizen;
	int step = 0, waitFrames = 0, goldBefore = 0, goldAfterPurse = 0;
	MapType mapType = MapType::None;
	bool guardsCame = false;
	std::string purseContext, caughtText;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    this->booted.runFramesAtInput(
		        (4 * MAX_WAIT_FRAMES) + 10, this->clock.makeHost(),
		        [&](int)
		        {
			        const int chance = (step >= 2) ? this->getPickpocketChance() : 0;
			        const auto pick = [chance](DovraRandom &r) { return static_cast<int>(r.next() % 100) <= chance; };
			        switch (step)
			        {
			        case 0:
				        game.setNextContext(MainMenuUI::ContextName);
				        game.handleContextChanges();
				        game.random.init(QUICK_START_SEED);
				        MainMenuUiController::onQuickStartButtonSelected(
				            game, MainMenuUiModel::TestType_Wilderness, 0, MainMenuUiModel::WildPlaceholderName, std::nullopt,
				            DovraWeatherType::Clear, MapType::Wilderness, []() { return std::optional<uint32_t>(QUICK_START_SEED); });
				        break;
			        case 1:
			        {
				        // Beside the nearest person, still, so that the person stops and faces the player.
				        mapType = game.gameState.getActiveMapDef().getMapType();
				        citizen = this->findNearestCitizen();
				        if (!citizen.has_value())
				        {
					        TestKit::pushQuitEvent();
					        step = 100;
					        return;
				        }

				        const Double3 position = this->getCitizenPosition(*citizen);
				        game.player.setFeetPosition(
				            Double3(position.x + BESIDE_DISTANCE, game.gameState.getActiveCeilingScale(), position.z));
				        game.player.setPhysicsVelocity(Double3::Zero);
				        break;
			        }
			        case 2:
				        break;
			        case 3:
				        // A purse: the pick succeeds and the loot roll lies below the junk threshold.
				        goldBefore = game.player.gold;
				        this->stealFrom(*citizen, TestKit::findDovraState(
				                                      [&](DovraRandom &r)
				                                      { return pick(r) && (r.next() < thieving.thievingPickpocketJunkThreshold); }));
				        break;
			        case 4:
				        goldAfterPurse = game.player.gold;
				        purseContext = this->getTopMostContextName();
				        TestKit::pushKeyPress(SDLK_ESCAPE);
				        break;
			        case 5:
				        // Caught: the pick fails and the person notices.
				        this->stealFrom(*citizen, TestKit::findDovraState([&](DovraRandom &r)
				                                                          { return !pick(r) && ((r.next() % 100) < (100 - chance)); }));
				        break;
			        case 6:
				        caughtText = this->getShownText(GameWorldUI::ActionTextBoxName);
				        break;
			        case 7:
				        if (game.sceneManager.entityChunkManager.getEnemyIDs().getCount() > 0)
				        {
					        guardsCame = true;
				        }
				        else if (++waitFrames < MAX_WAIT_FRAMES)
				        {
					        return;
				        }

				        TestKit::pushQuitEvent();
				        break;
			        default:
				        return;
			        }

			        step++;
		        });
	    });

	ASSERT_EQ(mapType, MapType::Wilderness) << log;
	ASSERT_TRUE(citizen.has_value()) << "No person in the wilderness.";
	ASSERT_EQ(step, 8) << log;
	EXPECT_GT(goldAfterPurse, goldBefore);
	EXPECT_EQ(purseContext, GameWorldUI::TextPopUpContextName);
	EXPECT_EQ(caughtText, thieving.thievingFailure);
	EXPECT_EQ(GameWorldUI::state.interactionType, GameWorldInteractionType::Normal);
	EXPECT_TRUE(guardsCame);
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
}
