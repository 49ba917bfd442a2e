#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Entities/CreatureDefinitionLibrary.h"
#include "Entities/EntityDefinitionKey.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Interface/CinematicLibrary.h"
#include "Interface/GameWorldUiController.h"
#include "Interface/GameWorldUiReactions.h"
#include "Interface/TextCinematicUiState.h"
#include "Items/ItemLibrary.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/GameWorldStatusTexts.h"
#include "kit/MidiWriter.h"
#include "kit/VocWriter.h"

#include "GameWorldUiTestFixture.h"

namespace
{
	using testing::HasSubstr;
	using TestKit::captureStderr;
	namespace StatusTexts = TestKit::GameWorldStatusTexts;

	// Planted creatures: the first never holds gold, the second has a gold chance of 100 under item chances in the
	// upper bytes, the third a chance of 50 at level 3.
	constexpr int NO_GOLD_CREATURE = 0;
	constexpr int FULL_CHANCE_CREATURE = 1;
	constexpr int HALF_CHANCE_CREATURE = 2;
	constexpr uint32_t CREATURE_LOOT_CHANCES[] = { 0, 0x0A141E64, 50 };
	constexpr uint8_t CREATURE_LEVELS[] = { 0, 0, 3 };

	constexpr char DEATH_MUSIC[] = "DREAMGD.MID";
	constexpr char MENU_MUSIC[] = "MENU.MID";
	constexpr char DOOR_SOUND[] = "OPENDOOR.VOC";

	// The generator's next three values as the corpse's gold roll reads them.
	struct GoldRolls
	{
		int r1, r2, r3;
	};

	GoldRolls getGoldRolls(uint32_t seed)
	{
		DovraRandom random(seed);
		const int r1 = random.next() % 100;
		const int r2 = random.next() % 101;
		const int r3 = random.next() % 10;
		return { r1, r2, r3 };
	}

	uint32_t findSeed(const std::function<bool(const GoldRolls &)> &predicate)
	{
		uint32_t seed = 1;
		while (!predicate(getGoldRolls(seed)))
		{
			seed++;
		}

		return seed;
	}

	uint32_t getStateAfter(uint32_t seed, int steps)
	{
		DovraRandom random(seed);
		for (int i = 0; i < steps; i++)
		{
			random.next();
		}

		return random.getState();
	}

	std::string withName(const char *format, const std::string &name)
	{
		std::string text = format;
		text.replace(text.find('%'), 2, name);
		return text;
	}

	std::vector<uint8_t> writeMidi()
	{
		return TestKit::MidiWriter().addProgramChange(0, 0).addNote(0, 60, 100, 960).write();
	}

	std::string asString(const std::vector<uint8_t> &bytes)
	{
		return std::string(bytes.begin(), bytes.end());
	}

	class GameWorldUiControllerTest : public GameWorldUiTest
	{
	protected:
		void beforeBoot() override
		{
			TestKit::SyntheticInstallation &installation = this->booted.folders.installation;
			std::vector<uint8_t> levels(CreatureDefinitionLibrary::CREATURE_COUNT, 1);
			std::vector<uint8_t> lootChances(CreatureDefinitionLibrary::CREATURE_COUNT * 4, 0);
			for (int i = 0; i < static_cast<int>(std::size(CREATURE_LEVELS)); i++)
			{
				levels[i] = CREATURE_LEVELS[i];
				for (int byte = 0; byte < 4; byte++)
				{
					lootChances[(i * 4) + byte] = static_cast<uint8_t>(CREATURE_LOOT_CHANCES[i] >> (byte * 8));
				}
			}

			std::vector<std::string> names;
			for (int i = 0; i < CreatureDefinitionLibrary::CREATURE_COUNT; i++)
			{
				names.push_back("Beast " + std::to_string(i));
			}

			installation.exePlants[{ "Entities", "CreatureNames" }] = TestKit::makeExeTextsPlant(names);
			installation.exePlants[{ "Entities", "CreatureLevels" }] = levels;
			installation.exePlants[{ "Entities", "CreatureLootChances" }] = lootChances;
			installation.files[DEATH_MUSIC] = asString(writeMidi());
			installation.files[MENU_MUSIC] = asString(writeMidi());
			TestKit::VocWriter voc;
			voc.addSound(TestKit::VocWriter::divisorForRate(11025), std::vector<uint8_t>(11025, 128));
			installation.files[DOOR_SOUND] = asString(voc.write());
		}

		// At the player's feet with these items only.
		EntityInstanceID createEntity(const EntityDefinitionKey &key, const std::vector<std::pair<int, int>> &items)
		{
			Game &game = this->game();
			int defID = -1;
			if (!EntityDefinitionLibrary::getInstance().tryGetDefinitionID(key, &defID))
			{
				ADD_FAILURE() << "No definition of the key.";
				return -1;
			}

			const EntityDefinition &def = EntityDefinitionLibrary::getInstance().getDefinition(defID);
			EntityInitInfo initInfo;
			initInfo.defID = defID;
			initInfo.position = game.player.getFeetPosition();
			initInfo.initialAnimStateIndex = static_cast<int8_t>(def.animDef.findStateIndex(def.animDef.initialStateName).value_or(0));
			initInfo.hasInventory = true;
			initInfo.level = 1; // A human enemy's loot needs one.
			EntityChunkManager &entityChunkManager = game.sceneManager.entityChunkManager;
			EntityInstanceID id = -1;
			captureStderr([&]() { id = entityChunkManager.createEntity(initInfo, game.random, game.physicsSystem, game.renderer); });
			if (id < 0)
			{
				ADD_FAILURE() << "The entity couldn't be made.";
				return -1;
			}

			ItemInventory &inventory = this->getInventory(id);
			inventory.clear();
			for (const auto &[itemDefID, amount] : items)
			{
				inventory.insert(itemDefID, amount);
			}

			return id;
		}

		EntityInstanceID createCreature(int creatureIndex, const std::vector<std::pair<int, int>> &items = {})
		{
			return this->createEntity(EntityDefinitionKey::makeCreature(creatureIndex), items);
		}

		// The player's item drop: a pile.
		EntityInstanceID createPile(const std::vector<std::pair<int, int>> &items)
		{
			EntityDefinitionKey key;
			key.initContainer(true);
			return this->createEntity(key, items);
		}

		const EntityDefinition &getDefinition(EntityInstanceID id)
		{
			const EntityChunkManager &entityChunkManager = this->game().sceneManager.entityChunkManager;
			return entityChunkManager.getEntityDef(entityChunkManager.getEntity(id).defID);
		}

		ItemInventory &getInventory(EntityInstanceID id)
		{
			EntityChunkManager &entityChunkManager = this->game().sceneManager.entityChunkManager;
			return entityChunkManager.getItemInventory(entityChunkManager.getEntity(id).itemInventoryInstID);
		}

		bool isQueuedForDestroy(EntityInstanceID id)
		{
			return this->game().sceneManager.entityChunkManager.getEntity(id).isQueuedForDestroy;
		}

		int getLootRowCount()
		{
			const UiManager &uiManager = this->game().uiManager;
			return static_cast<int>(uiManager.getListBox(uiManager.getElementByName(GameWorldUI::LootPopUpListBoxName)).items.size());
		}

		void takeLootRow(int index)
		{
			UiManager &uiManager = this->game().uiManager;
			const int listBoxID = uiManager.getElementByName(GameWorldUI::LootPopUpListBoxName);
			const std::function<void(MouseButtonType)> callback = uiManager.getListBox(listBoxID).items[index].callback;
			captureStderr([&]() { callback(MouseButtonType::Left); });
		}

		std::string closeTextPopUp() { return this->press(GameWorldUI::TextPopUpBackButtonName); }

		std::string searchFirstTime(EntityInstanceID id, uint32_t seed)
		{
			this->game().dovraRandom.setState(seed);
			return captureStderr([&]()
			                     { GameWorldUiController::onEnemyCorpseInteractedFirstTime(this->game(), id, this->getDefinition(id)); });
		}

		// Closes the exhaustion pop-up for these circumstances; its log.
		std::string exhaust(bool isSwimming, bool isInterior, bool isNight, bool isParalyzed)
		{
			captureStderr([&]() { GameWorldUiController::onStaminaExhausted(this->game(), isSwimming, isInterior, isNight, isParalyzed); });
			EXPECT_EQ(this->getTopMostContextName(), "GameWorldTextPopUp");
			return this->closeTextPopUp();
		}
	};

	// Without the death vision's animation.
	class GameWorldUiControllerNoVisionTest : public GameWorldUiControllerTest
	{
	protected:
		void beforeBoot() override
		{
			GameWorldUiControllerTest::beforeBoot();
			this->booted.folders.installation.files.erase("VISION.FLC");
		}
	};

	int findNonGoldItemID()
	{
		const std::vector<int> ids = ItemLibrary::getInstance().getDefinitionIDsIf(
		    [](const ItemDefinition &def) { return (def.type == ItemType::Weapon) || (def.type == ItemType::Armor); });
		return ids.empty() ? -1 : ids.front();
	}
} // namespace

// The rolls stop at the first that fails, leaving the generator that far on; the gold is (level + 1) x (r3 + 1).
TEST_F(GameWorldUiControllerTest, ACreaturesGoldFollowsItsThreeRolls)
{
	this->start();
	Game &game = this->game();
	struct GoldCase
	{
		const char *name;
		int creatureIndex;
		std::function<bool(const GoldRolls &)> predicate;
		int steps;
		bool givesGold;
	};

	const GoldCase cases[] = {
		{ "chance 0", NO_GOLD_CREATURE, [](const GoldRolls &) { return true; }, 1, false },
		{ "chance 100, r2 below", FULL_CHANCE_CREATURE, [](const GoldRolls &rolls) { return rolls.r2 < 100; }, 2, false },
		{ "chance 100, r2 exactly 100", FULL_CHANCE_CREATURE, [](const GoldRolls &rolls) { return rolls.r2 == 100; }, 3, true },
		{ "chance 50, r1 at 50", HALF_CHANCE_CREATURE, [](const GoldRolls &rolls) { return rolls.r1 == 50; }, 1, false },
		{ "chance 50, r2 below", HALF_CHANCE_CREATURE, [](const GoldRolls &rolls) { return (rolls.r1 < 50) && (rolls.r2 == 49); }, 2,
		  false },
		{ "chance 50, both pass", HALF_CHANCE_CREATURE, [](const GoldRolls &rolls) { return (rolls.r1 == 49) && (rolls.r2 == 50); }, 3,
		  true },
	};

	for (const GoldCase &goldCase : cases)
	{
		SCOPED_TRACE(goldCase.name);
		const EntityInstanceID id = this->createCreature(goldCase.creatureIndex);
		ASSERT_GE(id, 0);
		const uint32_t seed = findSeed(goldCase.predicate);
		const int goldBefore = game.player.gold;
		this->searchFirstTime(id, seed);
		EXPECT_EQ(game.dovraRandom.getState(), getStateAfter(seed, goldCase.steps));
		EXPECT_EQ(this->getTopMostContextName(), "GameWorldTextPopUp");
		const std::string name = CreatureDefinitionLibrary::getInstance().getDefinition(goldCase.creatureIndex).name;
		if (goldCase.givesGold)
		{
			const int gold = (CREATURE_LEVELS[goldCase.creatureIndex] + 1) * (getGoldRolls(seed).r3 + 1);
			EXPECT_EQ(game.player.gold, goldBefore + gold);
			EXPECT_EQ(this->getPopUpText(), withName(StatusTexts::EnemyCorpseGold, std::to_string(gold)));
		}
		else
		{
			EXPECT_EQ(game.player.gold, goldBefore);
			EXPECT_EQ(this->getPopUpText(), withName(StatusTexts::EnemyCorpseEmptyInventory, name));
		}

		// Nothing to loot: closing returns to the world.
		this->closeTextPopUp();
		EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
		EXPECT_TRUE(game.shouldSimulateScene);
	}
}

TEST_F(GameWorldUiControllerTest, ALevelZeroCreatureGivesOneToTenGold)
{
	this->start();
	Game &game = this->game();
	const EntityInstanceID id = this->createCreature(FULL_CHANCE_CREATURE);
	ASSERT_GE(id, 0);
	for (int r3 = 0; r3 < 10; r3++)
	{
		const uint32_t seed = findSeed([r3](const GoldRolls &rolls) { return (rolls.r2 == 100) && (rolls.r3 == r3); });
		const int goldBefore = game.player.gold;
		this->searchFirstTime(id, seed);
		EXPECT_EQ(game.player.gold - goldBefore, r3 + 1) << seed;
		this->closeTextPopUp();
	}
}

// Gold first, then the items in the loot pop-up; a corpse emptied stays, and a later search names it.
TEST_F(GameWorldUiControllerTest, TheGoldComesBeforeTheItemsAndTheCorpseStays)
{
	this->start();
	const int itemID = findNonGoldItemID();
	ASSERT_GE(itemID, 0);
	const EntityInstanceID id = this->createCreature(FULL_CHANCE_CREATURE, { { itemID, 1 } });
	ASSERT_GE(id, 0);
	this->searchFirstTime(id, findSeed([](const GoldRolls &rolls) { return rolls.r2 == 100; }));
	EXPECT_EQ(this->getTopMostContextName(), "GameWorldTextPopUp");
	this->closeTextPopUp();
	EXPECT_EQ(this->getTopMostContextName(), "GameWorldLootPopUp");
	ASSERT_EQ(this->getLootRowCount(), 1);
	this->takeLootRow(0);
	EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
	EXPECT_TRUE(this->game().shouldSimulateScene);
	EXPECT_FALSE(this->isQueuedForDestroy(id));

	captureStderr([&]() { GameWorldUiController::onEnemyCorpseInteracted(this->game(), id, this->getDefinition(id)); });
	const std::string name = CreatureDefinitionLibrary::getInstance().getDefinition(FULL_CHANCE_CREATURE).name;
	EXPECT_EQ(this->getPopUpText(), withName(StatusTexts::EnemyCorpseEmptyInventory, name));
}

// The empty-corpse text names the creature or the human's class; anything without a name gets an error line only.
TEST_F(GameWorldUiControllerTest, AnEmptyCorpseIsNamed)
{
	this->start();
	EntityDefinitionKey humanKey;
	humanKey.initHumanEnemy(true, 0);
	const EntityInstanceID creatureID = this->createCreature(NO_GOLD_CREATURE);
	const EntityInstanceID humanID = this->createEntity(humanKey, {});
	ASSERT_GE(creatureID, 0);
	ASSERT_GE(humanID, 0);
	const std::pair<EntityInstanceID, std::string> corpses[] = {
		{ creatureID, CreatureDefinitionLibrary::getInstance().getDefinition(NO_GOLD_CREATURE).name },
		{ humanID, CharacterClassLibrary::getInstance().getDefinition(0).name }
	};

	for (const auto &[corpseID, name] : corpses)
	{
		ASSERT_FALSE(name.empty());
		const EntityInstanceID id = corpseID;
		captureStderr([&]() { GameWorldUiController::onEnemyCorpseInteracted(this->game(), id, this->getDefinition(id)); });
		EXPECT_EQ(this->getPopUpText(), withName(StatusTexts::EnemyCorpseEmptyInventory, name));
		this->closeTextPopUp();
	}

	const EntityInstanceID pileID = this->createPile({});
	ASSERT_GE(pileID, 0);
	const std::string log =
	    captureStderr([&]() { GameWorldUiController::onEnemyCorpseInteracted(this->game(), pileID, this->getDefinition(pileID)); });
	EXPECT_THAT(log, HasSubstr("Expected enemy entity " + std::to_string(pileID) + " to have display name."));
	EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
}

// Closing the loot pop-up moves the items left to the front; an emptied container goes only when asked, and a pile
// opened by the world is asked.
TEST_F(GameWorldUiControllerTest, AContainerIsCompactedOrDestroyedWhenEmpty)
{
	this->start();
	Game &game = this->game();
	const int itemID = findNonGoldItemID();
	const int goldID = ItemLibrary::getInstance().getGoldDefinitionID();
	ASSERT_GE(itemID, 0);

	// Three items, the first taken, closed with the right button.
	const EntityInstanceID keptID = this->createPile({ { itemID, 1 }, { goldID, 5 }, { itemID, 1 } });
	ASSERT_GE(keptID, 0);
	captureStderr([&]() { GameWorldUiController::onContainerInventoryOpened(game, keptID, true); });
	ASSERT_EQ(this->getLootRowCount(), 3);
	this->takeLootRow(0);
	this->press(GameWorldUI::LootPopUpBackButtonName, MouseButtonType::Right);
	EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
	EXPECT_TRUE(game.shouldSimulateScene);
	const ItemInventory &kept = this->getInventory(keptID);
	EXPECT_EQ(kept.getSlot(0).defID, goldID);
	EXPECT_EQ(kept.getSlot(1).defID, itemID);
	EXPECT_FALSE(kept.getSlot(2).isValid());
	EXPECT_FALSE(this->isQueuedForDestroy(keptID));

	for (const bool destroyWhenEmpty : { false, true })
	{
		SCOPED_TRACE(destroyWhenEmpty);
		const EntityInstanceID id = this->createPile({ { itemID, 1 } });
		captureStderr([&]() { GameWorldUiController::onContainerInventoryOpened(game, id, destroyWhenEmpty); });
		this->takeLootRow(0);
		EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
		EXPECT_EQ(this->isQueuedForDestroy(id), destroyWhenEmpty);
	}

	const EntityInstanceID pileID = this->createPile({ { itemID, 1 } });
	captureStderr([&]() { GameWorldUI::state.reactions->onContainerInventoryOpened(pileID, this->getInventory(pileID)); });
	this->takeLootRow(0);
	EXPECT_TRUE(this->isQueuedForDestroy(pileID));
}

// Each key text names its key; the pick-up's continuation and the door's sound wait for the pop-up's closing.
TEST_F(GameWorldUiControllerTest, KeyTextsNameTheKeyAndActWhenClosed)
{
	this->start();
	Game &game = this->game();
	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	int closedCount = 0;
	captureStderr([&]() { GameWorldUiController::onKeyPickedUp(game, 3, exeData, [&closedCount]() { closedCount++; }); });
	EXPECT_EQ(this->getPopUpText(), withName(StatusTexts::KeyPickedUp, StatusTexts::KeyNames[3]));
	EXPECT_FALSE(game.shouldSimulateScene);
	EXPECT_EQ(closedCount, 0);
	this->closeTextPopUp();
	EXPECT_EQ(closedCount, 1);
	EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
	EXPECT_TRUE(game.shouldSimulateScene);

	captureStderr([&]() { GameWorldUI::state.reactions->onDoorUnlockedWithKey(11, DOOR_SOUND, Double3(2.5, 1.0, 3.5)); });
	EXPECT_EQ(this->getPopUpText(), withName(StatusTexts::DoorUnlockedWithKey, StatusTexts::KeyNames[11]));
	EXPECT_FALSE(game.audioManager.anyPlayingSounds(DOOR_SOUND));
	this->closeTextPopUp();
	EXPECT_TRUE(game.audioManager.anyPlayingSounds(DOOR_SOUND));
	EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
}

// The text for the circumstances, carriage returns as line breaks and without its last line.
TEST_F(GameWorldUiControllerTest, TheExhaustionTextFitsTheCircumstances)
{
	this->start();
	struct TextCase
	{
		bool isSwimming, isInterior, isNight, isParalyzed;
		const char *text;
	};

	const TextCase cases[] = { { true, false, false, true, "You can't move.\nDrowned." },
		                       { true, true, true, false, "You sink.\nDrowned." },
		                       { false, false, true, true, "You faint.\nYou freeze." },
		                       { false, true, true, false, "You faint.\nYou wake." },
		                       { false, false, false, false, "You faint.\nYou wake." } };
	for (const TextCase &textCase : cases)
	{
		captureStderr(
		    [&]()
		    {
			    GameWorldUiController::onStaminaExhausted(this->game(), textCase.isSwimming, textCase.isInterior, textCase.isNight,
			                                              textCase.isParalyzed);
		    });
		EXPECT_EQ(this->getPopUpText(), textCase.text);

		// Closed around the callback: its consequences are the next tests'.
		captureStderr([]() { GameWorldUI::closeTopMostPopUp(); });
	}
}

// Exhaustion where the player can rest heals one rest step at room kind 1 and moves the clock an hour on.
TEST_F(GameWorldUiControllerTest, ExhaustionInAnInteriorRestsAnHour)
{
	this->start();
	Game &game = this->game();
	Player &player = game.player;
	player.currentHealth = 1.0;
	player.currentStamina = 0.0;
	game.gameState.getClock().init(10, 15, 0);

	Player expected;
	expected.classID = player.classID;
	expected.attributes = player.attributes;
	expected.maxHealth = player.maxHealth;
	expected.maxStamina = player.maxStamina;
	expected.currentHealth = player.currentHealth;
	expected.currentStamina = player.currentStamina;
	expected.maxSpellPoints = player.maxSpellPoints;
	expected.currentSpellPoints = player.currentSpellPoints;
	expected.drunkenness = player.drunkenness;
	expected.applyRestHealing(GameWorldUiController::EXHAUSTION_REST_ROOM_KIND, BinaryAssetLibrary::getInstance().getExeData());

	this->exhaust(false, true, true, false);
	EXPECT_EQ(player.currentHealth, expected.currentHealth);
	EXPECT_EQ(player.currentStamina, expected.currentStamina);
	EXPECT_EQ(player.currentSpellPoints, expected.currentSpellPoints);
	EXPECT_GT(player.currentStamina, 0.0);
	const Clock &clock = game.gameState.getClock();
	EXPECT_EQ(clock.hours, 11);
	EXPECT_EQ(clock.minutes, 15);
	EXPECT_EQ(game.getNextContextName(), "");
	EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
}

// Drowning (or freezing outside at night) opens the death vision with its music; the vision's end leaves the game
// for the main menu.
TEST_F(GameWorldUiControllerTest, DrowningEndsInTheDeathVisionThenTheMainMenu)
{
	for (const bool swimming : { true, false })
	{
		SCOPED_TRACE(swimming);
		this->start();
		Game &game = this->game();
		TextCinematicUI::state.initInfo = TextCinematicUiInitInfo();
		this->exhaust(swimming, false, !swimming, false);
		EXPECT_EQ(game.getNextContextName(), "TextCinematic");
		const TextCinematicUiInitInfo &initInfo = TextCinematicUI::state.initInfo;
		const TextCinematicDefinition &def = CinematicLibrary::getInstance().getTextCinematic(initInfo.textCinematicDefinitionIndex);
		EXPECT_EQ(def.kind, TextCinematicKind::Death);
		EXPECT_EQ(def.variant, 0);
		EXPECT_GT(initInfo.secondsPerImage, 0.0);
		EXPECT_EQ(game.audioManager.getCurrentMusicFilename(), DEATH_MUSIC);

		ASSERT_TRUE(initInfo.callback);
		captureStderr([&]() { initInfo.callback(); });
		EXPECT_EQ(game.getNextContextName(), "MainMenu");
		EXPECT_EQ(game.gameState.getLocationIndex(), -1);
		EXPECT_EQ(game.gameState.getActiveLevelIndex(), -1);
		EXPECT_EQ(game.audioManager.getCurrentMusicFilename(), MENU_MUSIC);
	}
}

// Without the animation's metadata the vision can't play: an error line and nothing else.
TEST_F(GameWorldUiControllerNoVisionTest, AMissingVisionAnimationChangesNothing)
{
	this->start();
	Game &game = this->game();
	TextCinematicUI::state.initInfo = TextCinematicUiInitInfo();
	const std::string musicBefore = game.audioManager.getCurrentMusicFilename();
	const std::string log = this->exhaust(true, false, false, false);
	EXPECT_THAT(log, HasSubstr("Couldn't get texture file metadata for death cinematic \"VISION.FLC\"."));
	EXPECT_EQ(game.getNextContextName(), "");
	EXPECT_EQ(TextCinematicUI::state.initInfo.textCinematicDefinitionIndex, -1);
	EXPECT_EQ(game.audioManager.getCurrentMusicFilename(), musicBefore);
	EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
}

// A crime seen by the world arms the game state's guard spawn.
TEST_F(GameWorldUiControllerTest, TheScreenQueuesTheCityGuardsOnTheGameState)
{
	this->start();
	const GuardSpawnState &guards = this->game().gameState.getGuardSpawnState();
	ASSERT_FALSE(std::isfinite(guards.remainingSeconds));
	captureStderr([]() { GameWorldUI::state.reactions->queueCityGuardEncounter(true); });
	EXPECT_TRUE(std::isfinite(guards.remainingSeconds));
	EXPECT_TRUE(guards.callback);
}
