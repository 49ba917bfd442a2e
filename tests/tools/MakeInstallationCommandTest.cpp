#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

#include "Collision/PhysicsBroadPhaseLayerInterface.h"
#include "Collision/PhysicsObjectLayerPairFilter.h"
#include "Collision/PhysicsObjectVsBroadPhaseLayerFilter.h"
#include "Entities/EntityDefinition.h"
#include "Entities/EntityDefinitionType.h"
#include "Game/Game.h"
#include "Game/OriginalGameLocator.h"
#include "Math/Vector2f.h"
#include "Math/Vector2i.h"
#include "Math/Vector3i.h"
#include "UI/UiManager.h"
#include "Voxels/VoxelTriggerDefinition.h"
#include "World/LevelDefinition.h"
#include "World/LevelEntityPlacementDefinition.h"
#include "World/LevelInfoDefinition.h"
#include "World/LevelVoxelPlacementDefinition.h"
#include "World/LockDefinition.h"
#include "World/MapDefinition.h"
#include "World/TransitionDefinition.h"
#include "kit/BootedGame.h"
#include "kit/CommandRun.h"
#include "kit/CompleteInstallation.h"
#include "kit/QuickStartGame.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"

namespace
{
	namespace fs = std::filesystem;

	TestKit::CommandRun makeInstallation(const TestKit::TempDirectory &temp, const std::string &folder, const std::string &edition)
	{
		return TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "make-installation", folder, edition }, temp,
		                                { "XDG_CONFIG_HOME=" + temp.file("config") });
	}

	// Every file under the folder with its bytes.
	std::map<std::string, std::string> readTree(const std::string &folder)
	{
		std::map<std::string, std::string> files;
		for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder))
		{
			if (entry.is_regular_file())
			{
				std::ifstream stream(entry.path(), std::ios::binary);
				files[fs::relative(entry.path(), folder).string()] =
				    std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
			}
		}

		return files;
	}

	// The program's start-up (in-process) with the command's installation of the edition as its game folder.
	class MakeInstallationCommandTest : public testing::TestWithParam<bool>
	{
	protected:
		// They outlive the game's physics world.
		PhysicsBroadPhaseLayerInterface broadPhaseLayerInterface;
		PhysicsObjectVsBroadPhaseLayerFilter objectVsBroadPhaseLayerFilter;
		PhysicsObjectLayerPairFilter objectLayerPairFilter;

		TestKit::BootedGame booted { false };
		TestKit::TempDirectory temp;
		TestKit::CommandRun run;
		std::string log;

		// A quick start gives the player physics characters, which go before the game.
		void TearDown() override { this->booted.game->player.freePhysics(); }

		std::string getFolder() const
		{
			const std::string &gamePath = this->booted.folders.getGamePath();
			return gamePath.substr(0, gamePath.size() - 1);
		}

		// Writes the installation in place of the start-up folders' own and starts the game on it, without the intro.
		void boot()
		{
			std::string error;
			bool started = false;
			this->log = TestKit::captureStderr(
			    [&]()
			    {
				    started = this->booted.boot(GetParam(), &error,
				                                [this]()
				                                {
					                                fs::remove_all(this->getFolder());
					                                this->run =
					                                    makeInstallation(this->temp, this->getFolder(), GetParam() ? "floppy" : "cd");
					                                this->booted.folders.writeChangesFile("[Misc]\nShowIntro=false\n");
				                                });
			    });

			ASSERT_EQ(this->run.status, 0) << this->run.errors;
			ASSERT_TRUE(started) << error << this->log;
		}
	};
} // namespace

// The command writes the edition into a new folder, and the program's start-up, with the folder as its game folder,
// finds that edition there and opens the main menu without an error line.
TEST_P(MakeInstallationCommandTest, WritesAnInstallationTheProgramStartsFrom)
{
	const bool floppyVersion = GetParam();
	ASSERT_NO_FATAL_FAILURE(this->boot());
	this->log += TestKit::captureStderr([this]() { this->booted.runFrames(3, TestKit::FakeFrameClock().makeHost()); });

	const std::string folder = this->getFolder();
	EXPECT_NE(this->run.output.find("edition's synthetic installation into \"" + folder + "\": "), std::string::npos) << this->run.output;
	EXPECT_NE(this->run.output.find("    [Misc]\n    DovraPaths=" + folder + "\n"), std::string::npos) << this->run.output;
	EXPECT_NE(this->run.output.find(this->temp.file("config") + "/Greyvault/options/options-changes.txt"), std::string::npos)
	    << this->run.output;

	std::optional<OriginalGameLocation> location;
	TestKit::captureStderr([&]() { location = OriginalGameLocator::find(folder); });
	ASSERT_TRUE(location.has_value());
	EXPECT_EQ(location->isFloppyVersion, floppyVersion);
	EXPECT_TRUE(fs::exists(folder + "/GLOBAL.BSA"));
	EXPECT_EQ(fs::exists(folder + "/SPEECH/1400_00A.VOC"), !floppyVersion);

	const std::string edition = floppyVersion ? "Floppy disk" : "CD";
	EXPECT_NE(this->log.find("] " + edition + " version assets found in \"" + folder + "\".\n"), std::string::npos) << this->log;
	EXPECT_EQ(this->log.find("Error: "), std::string::npos) << this->log;
	const UiManager &uiManager = this->booted.game->uiManager;
	EXPECT_EQ(uiManager.getContext(uiManager.getTopMostActiveContext()).name, "MainMenu") << this->log;
}

// The main menu's quick start into the start dungeon builds its level without an error line: the door, the locked door
// with its key in a trigger, the trigger's text, a creature and loot, and the stairs up and down.
TEST_P(MakeInstallationCommandTest, TheStartDungeonHasItsStairsDoorsLockTriggersCreatureAndLoot)
{
	ASSERT_NO_FATAL_FAILURE(this->boot());
	Game &game = *this->booted.game;
	game.physicsSystem.Init(Game::MAX_PHYSICS_BODIES, this->broadPhaseLayerInterface, this->objectVsBroadPhaseLayerFilter,
	                        this->objectLayerPairFilter);
	const std::string questLog = TestKit::captureStderr([&game]() { TestKit::quickStartIntoStartDungeon(game); });

	EXPECT_EQ(questLog.find("Error: "), std::string::npos) << questLog;
	const MapDefinition &mapDef = game.gameState.getActiveMapDef();
	ASSERT_EQ(mapDef.getLevelCount(), 2) << questLog;
	const LevelDefinition &level = mapDef.getLevel(0);
	const LevelInfoDefinition &levelInfo = mapDef.getLevelInfoForLevel(0);

	// The level's X is the file's row, its Z the column.
	ASSERT_EQ(level.getLockPlacements().size(), 1u);
	ASSERT_EQ(levelInfo.getLockDefCount(), 1);
	const LockDefinition &lock = levelInfo.getLockDef(0);
	EXPECT_EQ(Int2(lock.z, lock.x), TestKit::CompleteInstallation::StartDungeonLockedDoor);
	EXPECT_EQ(lock.lockLevel, 1);

	using TextTrigger = std::pair<Int2, std::string>;
	using KeyTrigger = std::pair<Int2, int>;
	std::vector<TextTrigger> texts;
	std::vector<KeyTrigger> keys;
	for (int i = 0; i < levelInfo.getTriggerDefCount(); i++)
	{
		const VoxelTriggerDefinition &trigger = levelInfo.getTriggerDef(i);
		const Int2 point(trigger.z, trigger.x);
		if (trigger.keyID >= 0)
		{
			keys.emplace_back(point, trigger.keyID);
		}
		else
		{
			texts.emplace_back(point, trigger.text);
			EXPECT_TRUE(trigger.isSingleShot);
		}
	}

	EXPECT_EQ(texts, (std::vector<TextTrigger> { { TestKit::CompleteInstallation::StartDungeonTextTrigger,
	                                               std::string(TestKit::CompleteInstallation::StartDungeonText) + "\n" } }));
	EXPECT_EQ(keys, (std::vector<KeyTrigger> { { TestKit::CompleteInstallation::StartDungeonKeyTrigger, lock.keyID } }));
	EXPECT_EQ(level.getDoorPlacements().size(), 1u); // Both doors are of one definition.

	// The creature, the treasure pile and the key on its trigger, each where the layout puts it.
	std::vector<std::pair<EntityDefinitionType, Int2>> entities;
	for (const LevelEntityPlacementDefinition &placement : level.getEntityPlacements())
	{
		for (const Double2 &position : placement.positions)
		{
			entities.emplace_back(levelInfo.getEntityDef(placement.id).type,
			                      Int2(static_cast<int>(std::floor(position.y)), static_cast<int>(std::floor(position.x))));
		}
	}

	std::sort(entities.begin(), entities.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
	using TestKit::CompleteInstallation::StartDungeonCreature, TestKit::CompleteInstallation::StartDungeonLoot;
	EXPECT_EQ(entities, (std::vector<std::pair<EntityDefinitionType, Int2>> {
	                        { EntityDefinitionType::Enemy, StartDungeonCreature },
	                        { EntityDefinitionType::Item, TestKit::CompleteInstallation::StartDungeonKeyTrigger },
	                        { EntityDefinitionType::Container, StartDungeonLoot } }));

	// Level 0 goes up and down, level 1 only up, each stair where the layout puts it.
	using Stairs = std::pair<bool, Int2>;
	auto getStairs = [&mapDef](int levelIndex)
	{
		std::vector<Stairs> stairs;
		const LevelInfoDefinition &info = mapDef.getLevelInfoForLevel(levelIndex);
		for (const LevelTransitionPlacementDefinition &placement : mapDef.getLevel(levelIndex).getTransitionPlacements())
		{
			for (const Int3 &voxel : placement.voxels)
			{
				stairs.emplace_back(info.getTransitionDef(placement.id).isLevelUp, Int2(voxel.z, voxel.x));
			}
		}

		std::sort(stairs.begin(), stairs.end(), [](const Stairs &a, const Stairs &b) { return a.first < b.first; });
		return stairs;
	};

	using TestKit::CompleteInstallation::StartDungeonStairsDown, TestKit::CompleteInstallation::StartDungeonStairsUp;
	EXPECT_EQ(getStairs(0), (std::vector<Stairs> { { false, StartDungeonStairsDown }, { true, StartDungeonStairsUp } }));
	EXPECT_EQ(getStairs(1), (std::vector<Stairs> { { true, StartDungeonStairsDown } }));

	// The player starts in the middle of the start voxel, clear of the corridor's walls.
	const Int2 &start = TestKit::CompleteInstallation::StartDungeonStart;
	ASSERT_GE(mapDef.getStartPointCount(), 1);
	EXPECT_EQ(mapDef.getStartPoint(0), Double2(start.y + 0.5, start.x + 0.5));
}

INSTANTIATE_TEST_SUITE_P(Editions, MakeInstallationCommandTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) { return info.param ? std::string("Floppy") : std::string("CD"); });

// A second run replaces the first one's files, the other edition's executable among them, and keeps the player's own,
// even where the first one's list names them.
TEST(MakeInstallationCommand, ASecondRunReplacesTheFirstKeepingOtherFiles)
{
	TestKit::TempDirectory temp;
	const std::string folder = temp.file("game");
	ASSERT_EQ(makeInstallation(temp, folder, "cd").status, 0);
	temp.writeFile("game/NAMES.DAT", "saves");

	const TestKit::CommandRun again = makeInstallation(temp, folder, "cd");
	ASSERT_EQ(again.status, 0) << again.errors;

	// A file named in the list that the command never writes is no file of the installation's.
	std::ofstream(folder + "/SYNTHETIC-INSTALLATION.txt", std::ios::app) << "../outside.txt\nNAMES.DAT\n";
	temp.writeFile("outside.txt", "mine");
	const TestKit::CommandRun floppy = makeInstallation(temp, folder + "/", "floppy");
	ASSERT_EQ(floppy.status, 0) << floppy.errors;
	EXPECT_NE(floppy.output.find("Wrote the floppy edition's synthetic installation into \"" + folder + "\": 2 files, "), std::string::npos)
	    << floppy.output;

	const std::map<std::string, std::string> files = readTree(folder);
	std::vector<std::string> names;
	for (const auto &[name, bytes] : files)
	{
		names.push_back(name);
	}

	EXPECT_EQ(names, (std::vector<std::string> { "A.EXE", "GLOBAL.BSA", "NAMES.DAT", "SYNTHETIC-INSTALLATION.txt" }));
	EXPECT_EQ(files.at("NAMES.DAT"), "saves");
	EXPECT_TRUE(fs::exists(temp.file("outside.txt")));
	EXPECT_FALSE(fs::exists(folder + "/SPEECH"));
	std::optional<OriginalGameLocation> location;
	TestKit::captureStderr([&]() { location = OriginalGameLocator::find(folder); });
	ASSERT_TRUE(location.has_value());
	EXPECT_TRUE(location->isFloppyVersion);
}

// A folder with anyone else's file is left as it is: a foreign folder, or a foreign file where the installation
// would write.
TEST(MakeInstallationCommand, RefusesAFolderWithFilesItDidNotWrite)
{
	struct Case
	{
		const char *name;
		bool earlierInstallation;
		const char *foreignFile;
		const char *expectedError;
	};

	const Case cases[] = {
		{ "a foreign folder", false, "notes.txt", "isn't empty and holds no synthetic installation" },
		{ "a foreign file in the way", true, "ACD.EXE", "holds \"ACD.EXE\", which the earlier synthetic installation didn't write" },
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		TestKit::TempDirectory temp;
		const std::string folder = temp.file("game");
		if (testCase.earlierInstallation)
		{
			ASSERT_EQ(makeInstallation(temp, folder, "floppy").status, 0);
		}

		temp.writeFile(std::string("game/") + testCase.foreignFile, "mine");
		const std::map<std::string, std::string> before = readTree(folder);

		const TestKit::CommandRun run = makeInstallation(temp, folder, "cd");
		EXPECT_EQ(run.status, 1);
		EXPECT_NE(run.errors.find(testCase.expectedError), std::string::npos) << run.errors;
		EXPECT_NE(run.errors.find("nothing was written"), std::string::npos) << run.errors;
		EXPECT_EQ(readTree(folder), before);
	}
}

TEST(MakeInstallationCommand, ABadEditionOrMissingArgumentIsAUsageError)
{
	TestKit::TempDirectory temp;
	for (const std::vector<std::string> &arguments :
	     { std::vector<std::string> { "make-installation", temp.file("game"), "dvd" }, std::vector<std::string> { "make-installation" } })
	{
		const TestKit::CommandRun run = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, arguments, temp);
		EXPECT_EQ(run.status, 2);
		EXPECT_NE(run.errors.find("Usage: gvtool make-installation <folder> <floppy|cd>"), std::string::npos) << run.errors;
	}

	EXPECT_FALSE(fs::exists(temp.file("game")));
}
