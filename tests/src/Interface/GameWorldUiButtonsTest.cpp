#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Entities/EntityAnimationUtils.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Interface/GameWorldUiModel.h"
#include "Player/CombatLogic.h"
#include "Player/WeaponAnimationLibrary.h"
#include "Player/WeaponAnimationUtils.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/GameWorldStatusTexts.h"
#include "kit/ProvinceMapPlaces.h"

#include "GameWorldUiTestFixture.h"
#include "ScreenTestUtils.h"

#include "utilities/String.h"

namespace
{
	using TestKit::captureStderr;
	namespace Texts = TestKit::GameWorldStatusTexts;

	// What the screen's callbacks may change, to tell that one changed nothing.
	struct GameWorldButtonsSnapshot
	{
		std::string nextContextName, topMostContextName, actionText;
		GameWorldInteractionType interactionType;
		bool showCompass, resting;
		double spellPoints;
		int weaponStateIndex;
		size_t queuedEntityCount;

		bool operator==(const GameWorldButtonsSnapshot &other) const = default;
	};

	class GameWorldUiButtonsTest : public GameWorldUiTest
	{
	protected:
		InputActionCallbackValues values(bool performed) { return InputActionCallbackValues(&this->game(), performed, !performed, false); }

		GameWorldButtonsSnapshot snapshot()
		{
			Game &game = this->game();
			return { game.getNextContextName(),
				     this->getTopMostContextName(),
				     this->getText(GameWorldUI::ActionTextBoxName),
				     GameWorldUI::state.interactionType,
				     game.options.getMisc_ShowCompass(),
				     game.gameState.isResting(),
				     game.player.currentSpellPoints,
				     game.player.weaponAnimInst.currentStateIndex,
				     game.gameState.getEntityInitInfoQueue().size() };
		}

		const WeaponAnimationDefinition &getWeaponDef()
		{
			return WeaponAnimationLibrary::getInstance().getDefinition(this->game().player.getEquippedWeaponAnimationDefID());
		}

		int getWeaponStateIndex(const char *name)
		{
			int index = -1;
			EXPECT_TRUE(this->getWeaponDef().tryGetStateIndex(name, &index)) << name;
			return index;
		}

		// A class that casts magic or one that doesn't.
		int findClass(bool castsMagic)
		{
			const CharacterClassLibrary &library = CharacterClassLibrary::getInstance();
			for (int i = 0; i < library.getDefinitionCount(); i++)
			{
				if (library.getDefinition(i).castsMagic == castsMagic)
				{
					return i;
				}
			}

			ADD_FAILURE() << "No class with castsMagic " << castsMagic;
			return 0;
		}

		// The first enemy the library can make, at the player's feet.
		void addEnemyAtThePlayer()
		{
			Game &game = this->game();
			const EntityDefinitionLibrary &library = EntityDefinitionLibrary::getInstance();
			for (int defID = 0; defID < library.getDefinitionCount(); defID++)
			{
				const EntityDefinition &def = library.getDefinition(defID);
				const std::optional<int> stateIndex = def.animDef.findStateIndex(def.animDef.initialStateName);
				if ((def.type != EntityDefinitionType::Enemy) || !stateIndex.has_value())
				{
					continue;
				}

				EntityInitInfo initInfo;
				initInfo.defID = defID;
				initInfo.position = game.player.getFeetPosition();
				initInfo.initialAnimStateIndex = static_cast<int8_t>(*stateIndex);
				initInfo.canBeKilled = true;
				EntityInstanceID id = -1;
				captureStderr(
				    [&]()
				    { id = game.sceneManager.entityChunkManager.createEntity(initInfo, game.random, game.physicsSystem, game.renderer); });
				if (id >= 0)
				{
					return;
				}
			}

			ADD_FAILURE() << "No enemy could be made.";
		}
	};

	class GameWorldUiButtonsModernTest : public GameWorldUiButtonsTest
	{
	protected:
		void TearDown() override
		{
			GameWorldUiButtonsTest::TearDown();
			if (this->booted.game != nullptr)
			{
				this->game().options.setGraphics_ModernInterface(false);
			}
		}
	};

	class GameWorldUiButtonsCityTest : public GameWorldUiButtonsTest
	{
	protected:
		void beforeBoot() override { TestKit::ProvinceMapPlaces::add(this->booted.folders.installation); }
	};
} // namespace

TEST_F(GameWorldUiButtonsTest, TheWeaponToggleDrawsASheathedWeaponAndSheathesAnIdleOne)
{
	this->start();
	Player &player = this->game().player;
	struct ToggleCase
	{
		const char *state;
		bool paralysed, resting;
		const char *expectedState; // With the follow-up as the next state; null when nothing changes.
		const char *expectedNextState;
	};

	const ToggleCase cases[] = {
		{ WeaponAnimationUtils::STATE_SHEATHED, false, false, WeaponAnimationUtils::STATE_UNSHEATHING, WeaponAnimationUtils::STATE_IDLE },
		{ WeaponAnimationUtils::STATE_IDLE, false, false, WeaponAnimationUtils::STATE_SHEATHING, WeaponAnimationUtils::STATE_SHEATHED },
		{ WeaponAnimationUtils::STATE_UNSHEATHING, false, false, nullptr, nullptr },
		{ WeaponAnimationUtils::STATE_SHEATHING, false, false, nullptr, nullptr },
		{ WeaponAnimationUtils::STATE_FORWARD, false, false, nullptr, nullptr },
		{ WeaponAnimationUtils::STATE_SHEATHED, true, false, nullptr, nullptr },
		{ WeaponAnimationUtils::STATE_IDLE, false, true, nullptr, nullptr }
	};

	for (const ToggleCase &c : cases)
	{
		for (const bool byKey : { false, true })
		{
			SCOPED_TRACE(std::string(c.state) + (c.paralysed ? " paralysed" : "") + (c.resting ? " resting" : "") +
			             (byKey ? " key" : " button"));
			player.weaponAnimInst.setStateIndex(this->getWeaponStateIndex(c.state));
			player.weaponAnimInst.setNextStateIndex(-1);
			player.weaponAnimInst.update(0.01);
			const double secondsBefore = player.weaponAnimInst.currentSeconds;
			player.paralysisSeconds = c.paralysed ? 5.0 : 0.0;
			c.resting ? this->game().gameState.startRestingHours(3) : this->game().gameState.stopResting();

			if (byKey)
			{
				GameWorldUI::onToggleWeaponInputAction(this->values(false)); // A hold or release isn't a press.
				EXPECT_EQ(player.weaponAnimInst.currentStateIndex, this->getWeaponStateIndex(c.state));
				GameWorldUI::onToggleWeaponInputAction(this->values(true));
			}
			else
			{
				GameWorldUI::onWeaponToggleButtonSelected(MouseButtonType::Left);
			}

			if (c.expectedState == nullptr)
			{
				EXPECT_EQ(player.weaponAnimInst.currentStateIndex, this->getWeaponStateIndex(c.state));
				EXPECT_EQ(player.weaponAnimInst.nextStateIndex, -1);
				EXPECT_EQ(player.weaponAnimInst.currentSeconds, secondsBefore);
			}
			else
			{
				// The transition starts from its beginning.
				const int stateIndex = this->getWeaponStateIndex(c.expectedState);
				EXPECT_EQ(player.weaponAnimInst.currentStateIndex, stateIndex);
				EXPECT_EQ(player.weaponAnimInst.nextStateIndex, this->getWeaponStateIndex(c.expectedNextState));
				EXPECT_EQ(player.weaponAnimInst.currentSeconds, 0.0);
				EXPECT_EQ(player.weaponAnimInst.progressPercent, 0.0);
				EXPECT_EQ(player.weaponAnimInst.targetSeconds, player.weaponAnimInst.stateTargetSeconds[stateIndex]);
			}
		}
	}
}

TEST_F(GameWorldUiButtonsTest, ASpellCostsTenWholePointsAndLeavesJustAheadOfTheAim)
{
	this->start();
	Game &game = this->game();
	Player &player = game.player;
	std::vector<EntityInitInfo> &queue = game.gameState.getEntityInitInfoQueue();
	queue.clear();

	// Only a class that casts magic, and only with ten whole points.
	player.classID = this->findClass(false);
	player.currentSpellPoints = 50.0;
	GameWorldUI::onMagicButtonSelected(MouseButtonType::Left);
	player.classID = this->findClass(true);
	player.currentSpellPoints = 9.9;
	GameWorldUI::onCastMagicInputAction(this->values(true));
	EXPECT_TRUE(queue.empty());
	EXPECT_EQ(player.currentSpellPoints, 9.9);

	player.currentSpellPoints = 10.0;
	GameWorldUI::onCastMagicInputAction(this->values(false));
	EXPECT_TRUE(queue.empty());

	this->input.mousePosition = Int2(100, 120);
	Random expectedRandom = game.random;
	const int spellIndex = expectedRandom.next() % 12;
	GameWorldUI::onCastMagicInputAction(this->values(true));
	EXPECT_EQ(player.currentSpellPoints, 0.0);
	ASSERT_EQ(queue.size(), 1u);

	// The classic aim is the ray under the cursor, from 0.2 below the eye.
	const EntityInitInfo &spell = queue.front();
	const Double3 aim = GameWorldUiModel::screenToWorldRayDirection(game, Int2(100, 120));
	const Double3 start = player.getEyePosition() - Double3(0.0, 0.2, 0.0) + (aim * 0.1);
	EXPECT_EQ(spell.spellIndex, spellIndex);
	const EntityDefinitionLibrary &library = EntityDefinitionLibrary::getInstance();
	EXPECT_EQ(spell.defID, CombatLogic::getVfxEntityDefID(VfxEntityAnimationType::SpellProjectile, spellIndex, library));
	EXPECT_EQ(spell.initialAnimStateIndex, *library.getDefinition(spell.defID).animDef.findStateIndex(EntityAnimationUtils::STATE_IDLE));
	EXPECT_NEAR((spell.position - start).length(), 0.0, 1e-12);
	ASSERT_TRUE(spell.direction.has_value());
	EXPECT_NEAR((*spell.direction - aim).length(), 0.0, 1e-12);
	EXPECT_TRUE(spell.isSensorCollider);
	EXPECT_FALSE(spell.canBeKilled);
	EXPECT_EQ(spell.soundFilename, "SLOWBALL.VOC");

	// Resting, nothing is cast.
	queue.clear();
	player.currentSpellPoints = 30.0;
	game.gameState.startRestingHours(2);
	GameWorldUI::onMagicButtonSelected(MouseButtonType::Left);
	EXPECT_TRUE(queue.empty());
	EXPECT_EQ(player.currentSpellPoints, 30.0);
}

TEST_F(GameWorldUiButtonsTest, TheStatusKeyShowsTheTimeTheLoadAndTheConditionAndF2ThePosition)
{
	this->start();
	Game &game = this->game();
	Player &player = game.player;
	GameState &gameState = game.gameState;
	gameState.getClock().init(13, 30, 0);
	player.diseaseID = 12;
	player.attributes.get(PrimaryAttributes::STRENGTH).maxValue = 41;

	const std::string log = this->pressKey(SDLK_v);
	ASSERT_EQ(this->getTopMostContextName(), "GameWorldTextPopUp") << log;

	// The location, the time, the date and the load on lines of their own, each value a word of its own, then the
	// condition; the frame around them inside the screen.
	const std::string text = this->getText(GameWorldUI::TextPopUpTextBoxName);
	const Buffer<std::string> splitLines = String::split(text, '\n');
	const std::vector<std::string> lines(splitLines.begin(), splitLines.end());
	std::vector<std::string> faults;
	const auto expectWords = [&](size_t lineIndex, const std::vector<std::string> &words)
	{
		size_t position = 0;
		for (const std::string &word : words)
		{
			position = (lineIndex < lines.size()) ? ScreenTestUtils::findWholeWord(lines[lineIndex], word, position) : std::string::npos;
			if (position == std::string::npos)
			{
				faults.push_back("line " + std::to_string(lineIndex) + " lacks the word \"" + word + "\"");
				return;
			}

			position += word.size();
		}
	};

	expectWords(0, { gameState.getLocationInstance().getName(gameState.getLocationDefinition()) });
	expectWords(1, { "1:30 Afternoon" });
	const std::string dateFault = ScreenTestUtils::findDateFault((lines.size() > 2) ? lines[2] : std::string(), gameState.getDate(),
	                                                             BinaryAssetLibrary::getInstance().getExeData());
	if (!dateFault.empty())
	{
		faults.push_back("line 2: " + dateFault);
	}

	expectWords(3, { std::to_string(static_cast<int>(player.inventory.getWeight())), "82" });
	EXPECT_EQ(faults, std::vector<std::string>()) << text;
	EXPECT_EQ(lines.size(), 6u) << text;
	EXPECT_EQ(std::vector<std::string>(lines.end() - std::min<ptrdiff_t>(2, std::ssize(lines)), lines.end()),
	          std::vector<std::string>({ "You're Diseased", "Sick: Pox12" }))
	    << text;
	const UiManager &uiManager = game.uiManager;
	const Rect frame = uiManager.getTransformGlobalRect(uiManager.getElementByName(GameWorldUI::TextPopUpImageName));
	EXPECT_TRUE((frame.x >= 0) && (frame.y >= 0) && ((frame.x + frame.width) <= 320) && ((frame.y + frame.height) <= 200))
	    << "the frame spans (" << frame.x << ", " << frame.y << ") to (" << (frame.x + frame.width) << ", " << (frame.y + frame.height)
	    << ") around \"" << text << "\"";
	this->press(GameWorldUI::TextPopUpBackButtonName, MouseButtonType::Right);
	ASSERT_EQ(this->getTopMostContextName(), "GameWorld");

	// An interior's position is the floored one; it shows as the action text.
	const Double3 position = player.getPhysicsPosition();
	this->pressKey(SDLK_F2);
	EXPECT_EQ(this->getText(GameWorldUI::ActionTextBoxName),
	          String::format("At %d, %d", static_cast<int>(std::floor(position.z)), static_cast<int>(std::floor(position.x))));
	EXPECT_EQ(GameWorldUI::state.actionTextRemainingSeconds, 2.25);
}

TEST_F(GameWorldUiButtonsTest, TheWorldMapIsRefusedNearEnemiesAndIndoors)
{
	this->start();
	GameWorldUI::onWorldMapInputAction(this->values(true));
	EXPECT_EQ(this->getText(GameWorldUI::TextPopUpTextBoxName), Texts::NotAllowedToTravel);
	this->press(GameWorldUI::TextPopUpBackButtonName);

	// Enemies come first.
	this->addEnemyAtThePlayer();
	GameWorldUI::onMapButtonSelected(MouseButtonType::Right);
	EXPECT_EQ(this->getText(GameWorldUI::TextPopUpTextBoxName), Texts::NotSafeToTravel);
	EXPECT_EQ(this->getTopMostContextName(), "GameWorldTextPopUp");
	EXPECT_TRUE(this->game().getNextContextName().empty());
}

TEST_F(GameWorldUiButtonsCityTest, OutdoorsWithoutEnemiesTheWorldMapOpens)
{
	const std::string log = this->start({ MainMenuUiModel::TestType_City, 1, MainMenuUiModel::RandomCity, std::nullopt, MapType::City });
	ASSERT_EQ(this->game().gameState.getActiveMapDef().getMapType(), MapType::City) << log;
	ASSERT_FALSE(this->game().sceneManager.entityChunkManager.anyEnemiesNearby(this->game().player.getEyePosition()));
	GameWorldUI::onMapButtonSelected(MouseButtonType::Right);
	EXPECT_EQ(this->game().getNextContextName(), "WorldMap");
	EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
}

TEST_F(GameWorldUiButtonsTest, ButtonsOpenTheirScreensAndSetTheirModes)
{
	this->start();
	Game &game = this->game();
	struct OpenCase
	{
		const char *what;
		std::function<void()> run;
		const char *nextContextName;
	};

	const OpenCase cases[] = {
		{ "character sheet", []() { GameWorldUI::onCharacterSheetButtonSelected(MouseButtonType::Left); }, "Character" },
		{ "character sheet key", [this]() { GameWorldUI::onCharacterSheetInputAction(this->values(true)); }, "Character" },
		{ "map left", []() { GameWorldUI::onMapButtonSelected(MouseButtonType::Left); }, "Automap" },
		{ "automap key", [this]() { GameWorldUI::onAutomapInputAction(this->values(true)); }, "Automap" },
		{ "logbook", []() { GameWorldUI::onLogbookButtonSelected(MouseButtonType::Left); }, "Logbook" },
		{ "logbook key", [this]() { GameWorldUI::onLogbookInputAction(this->values(true)); }, "Logbook" },
		{ "pause menu key", [this]() { GameWorldUI::onPauseMenuInputAction(this->values(true)); }, "PauseMenu" },
	};

	for (const OpenCase &c : cases)
	{
		game.setNextContext("");
		c.run();
		EXPECT_EQ(game.getNextContextName(), c.nextContextName) << c.what;
	}

	game.setNextContext("");
	const GameWorldButtonsSnapshot before = this->snapshot();
	const std::string log = captureStderr([]() { GameWorldUI::onUseItemButtonSelected(MouseButtonType::Left); });
	EXPECT_NE(log.find("Use item."), std::string::npos) << log;
	EXPECT_EQ(this->snapshot(), before);

	GameWorldUI::onStealInputAction(this->values(true));
	EXPECT_EQ(GameWorldUI::state.interactionType, GameWorldInteractionType::Steal);
	EXPECT_EQ(this->getText(GameWorldUI::ActionTextBoxName),
	          BinaryAssetLibrary::getInstance().getExeData().thieving.thievingInteractionType);

	// The classic interface clicks with the mouse instead.
	GameWorldUI::onActivateInputAction(this->values(true));
	GameWorldUI::onInspectInputAction(this->values(true));
	EXPECT_EQ(GameWorldUI::state.interactionType, GameWorldInteractionType::Steal);
}

// An inspection at the window's middle ends steal mode, whatever it meets; resting, nothing is inspected.
TEST_F(GameWorldUiButtonsModernTest, ActivateAndInspectClickTheMiddleOfTheWindow)
{
	this->game().options.setGraphics_ModernInterface(true);
	this->game().window.fullGameWindow = true;
	this->start();
	GameWorldUI::setInteractionType(GameWorldInteractionType::Steal);
	this->game().gameState.startRestingHours(1);
	GameWorldUI::onInspectInputAction(this->values(true));
	EXPECT_EQ(GameWorldUI::state.interactionType, GameWorldInteractionType::Steal);

	this->game().gameState.stopResting();
	GameWorldUI::onInspectInputAction(this->values(false));
	EXPECT_EQ(GameWorldUI::state.interactionType, GameWorldInteractionType::Steal);
	captureStderr([this]() { GameWorldUI::onInspectInputAction(this->values(true)); });
	EXPECT_EQ(GameWorldUI::state.interactionType, GameWorldInteractionType::Normal);
}

// Holds and releases change nothing; while resting only the compass, the camp and the pause menu answer.
TEST_F(GameWorldUiButtonsTest, NothingAnswersUnlessPressedAndLittleWhileResting)
{
	this->start();
	Game &game = this->game();
	game.player.currentSpellPoints = 100.0;
	game.player.classID = this->findClass(true);
	game.gameState.getEntityInitInfoQueue().clear();

	const GameWorldButtonsSnapshot idle = this->snapshot();
	for (const UiInputActionCallbackEntry &entry : GameWorldUI::InputActionCallbacks)
	{
		std::string log = captureStderr([&]() { entry.callback(this->values(false)); });
		EXPECT_EQ(this->snapshot(), idle) << entry.name;
		EXPECT_EQ(log.find("Use item."), std::string::npos) << entry.name;
	}

	game.gameState.startRestingHours(4);
	const GameWorldButtonsSnapshot resting = this->snapshot();
	for (const UiButtonCallbackEntry &entry : GameWorldUI::ButtonCallbacks)
	{
		if (std::string(entry.name) != "onCampButtonSelected")
		{
			const std::string log = captureStderr([&]() { entry.callback(MouseButtonType::Left); });
			EXPECT_EQ(this->snapshot(), resting) << entry.name;
			EXPECT_EQ(log.find("Use item."), std::string::npos) << entry.name;
		}
	}

	for (const UiInputActionCallbackEntry &entry : GameWorldUI::InputActionCallbacks)
	{
		const std::string name = entry.name;
		if ((name != "onCampInputAction") && (name != "onToggleCompassInputAction") && (name != "onPauseMenuInputAction"))
		{
			captureStderr([&]() { entry.callback(this->values(true)); });
			EXPECT_EQ(this->snapshot(), resting) << name;
		}
	}

	// The compass option turns while resting; the compass shows once the rest is over.
	const bool showCompass = game.options.getMisc_ShowCompass();
	GameWorldUI::onToggleCompassInputAction(this->values(true));
	GameWorldUI::onToggleCompassInputAction(this->values(true));
	GameWorldUI::onToggleCompassInputAction(this->values(true));
	EXPECT_EQ(game.options.getMisc_ShowCompass(), !showCompass);
	game.options.setMisc_ShowCompass(true);
	this->update();
	EXPECT_FALSE(this->isActive(GameWorldUI::CompassFrameName));

	// The pause menu's key only ends the rest.
	GameWorldUI::onPauseMenuInputAction(this->values(true));
	EXPECT_FALSE(game.gameState.isResting());
	EXPECT_TRUE(game.getNextContextName().empty());
	this->update();
	EXPECT_TRUE(this->isActive(GameWorldUI::CompassFrameName));
}
