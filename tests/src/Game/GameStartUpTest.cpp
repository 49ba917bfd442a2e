#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "SDL_video.h"

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "Audio/AudioManager.h"
#include "Audio/SoundLibrary.h"
#include "Game/Game.h"
#include "Items/ItemConditionLibrary.h"
#include "Items/ItemLibrary.h"
#include "Items/ItemMaterialLibrary.h"
#include "Stats/CharacterClassLibrary.h"
#include "Stats/CharacterRaceLibrary.h"
#include "debug/Debug.h"
#include "kit/BootedGame.h"
#include "kit/LogOrder.h"
#include "kit/MidiWriter.h"
#include "kit/TestPatterns.h"
#include "kit/VocWriter.h"
#include "utilities/String.h"

using TestKit::logHasInOrder;

namespace
{
	// Boots the game; log receives what start-up wrote.
	bool boot(TestKit::BootedGame &booted, std::string &log, const std::function<void()> &beforeInit = {})
	{
		bool success = false;
		std::string error;
		log = TestKit::captureStderr([&]() { success = booted.boot(false, &error, beforeInit); });
		log += error;
		return success;
	}

	std::string readFile(const std::string &path)
	{
		std::ifstream stream(path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
	}

	void removeFile(const std::string &path)
	{
		ASSERT_TRUE(std::filesystem::remove(path)) << path;
	}
}

TEST(GameStartUp, TheSyntheticInstallationBootsAndRunsUntilTheQuitEvent)
{
	// The program's own backends, on the test video driver.
	TestKit::BootedGame booted(false);
	const TestKit::StartUpFolders &folders = booted.folders;
	std::string log;
	ASSERT_TRUE(boot(booted, log)) << log;

	// The libraries made from the executable's tables are filled.
	EXPECT_EQ(ItemLibrary::getInstance().getDefinitionCount(), 247);
	EXPECT_GT(ItemConditionLibrary::getInstance().getDefinitionCount(), 0);
	EXPECT_GT(ItemMaterialLibrary::getInstance().getDefinitionCount(), 0);
	EXPECT_EQ(CharacterClassLibrary::getInstance().getDefinitionCount(), CharacterClassLibrary::CLASS_COUNT);
	EXPECT_EQ(CharacterRaceLibrary::getInstance().getDefinitionCount(), CharacterRaceLibrary::RACE_COUNT);

	int framesRun = 0;
	log += TestKit::captureStderr([&]()
	{
		booted.runFrames(120, FrameLoopHost::makeSystem(), [&framesRun](int frame, FrameStage stage)
		{
			if (stage == FrameStage::CleanUp)
			{
				framesRun = frame;
			}
		});
	});

	log += TestKit::captureStderr([&]() { booted.game = nullptr; });

	EXPECT_EQ(framesRun, 120);
	const std::string changesPath = folders.getChangesFilePath();
	EXPECT_TRUE(logHasInOrder(log, {
		"] Initializing (Platform: Linux).\n",
		"] Reading defaults \"" + folders.getBasePath() + "options/options-default.txt\".\n",
		"] Creating options file at \"" + changesPath + "\".\n",
		"] Saved settings in \"" + changesPath + "\".\n",
		"] CD version assets found in \"" + folders.getBasePath() + "Dovra\".\n",
		"] Initializing.\n", // The audio manager, the window, the renderer and the input manager.
		"] Initializing.\n",
		"] Initializing.\n",
		"] Initializing.\n",
		"] Initializing Dovra level assets.\n",
		"] Initializing binary assets.\n",
		"] Initializing text assets.\n",
		"] Initializing physics with 1 threads, 250000 max bodies.\n",
		"] Closing.\n", // The game state, then the renderer.
		"] Closing.\n" }));

	// The file is written when it is made; nothing changed to save at the loop's end.
	EXPECT_EQ(log.find("Saved settings", log.find("] Initializing physics with")), std::string::npos) << log;
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
	EXPECT_EQ(readFile(changesPath), "# The engine saves options here that differ from the defaults.\n\n");
}

// Start-up opens the sound device with the audio options and loads the installation's sounds and the shipped
// lists; the tick stage gives a finished one-shot's source back, also while the world stands still.
TEST(GameStartUp, AudioStartsAndFinishedSoundsAreReclaimedEveryFrame)
{
	TestKit::BootedGame booted(false);
	std::string log;
	ASSERT_TRUE(boot(booted, log, [&]()
	{
		booted.folders.writeChangesFile("[Audio]\nSoundChannels=5\n");
		TestKit::VocWriter voc;
		voc.addSound(TestKit::VocWriter::divisorForRate(11025), std::vector<uint8_t>(110, 128)); // 10 ms.
		const std::vector<uint8_t> bytes = voc.write();
		std::ofstream stream(booted.folders.getGamePath() + "CLICK.VOC", std::ios::binary);
		stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	})) << log;

	AudioManager &audioManager = booted.game->audioManager;
	EXPECT_EQ(audioManager.getFreeSources().size(), 5u) << log;
	EXPECT_TRUE(audioManager.tryGetSoundBuffer("CLICK.VOC").has_value());
	EXPECT_FALSE(audioManager.getSingleInstanceSounds().empty());
	EXPECT_EQ(SoundLibrary::getInstance().getFilenames().size(), 27u);

	audioManager.playSoundOneShot("CLICK.VOC");
	ASSERT_EQ(audioManager.getFreeSources().size(), 4u);
	EXPECT_FALSE(booted.game->shouldSimulateScene);
	log = TestKit::captureStderr([&]() { booted.runFrames(60, FrameLoopHost::makeSystem()); });
	EXPECT_EQ(audioManager.getSoundInstanceCount(), 0) << log;
	EXPECT_EQ(audioManager.getFreeSources().size(), 5u);
}

// Before the first frame the main menu's music starts looping; without a main menu entry the music stops.
TEST(GameStartUp, TheMainMenuMusicPlaysFromTheFirstFrame)
{
	TestKit::BootedGame booted(false);
	std::string log;
	ASSERT_TRUE(boot(booted, log, [&]()
	{
		const std::vector<uint8_t> bytes = TestKit::MidiWriter().addProgramChange(0, 0).addNote(0, 60, 100, 960).write();
		std::ofstream stream(booted.folders.getGamePath() + "MENU.MID", std::ios::binary);
		stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
		std::ofstream definitions(booted.folders.getDataPath() + "audio/MusicDefinitions.txt", std::ios::trunc);
		definitions << "[MainMenu]\nMenu=MENU.MID\n[Night]\nNight=NIGHT.MID\n";
	})) << log;

	AudioManager &audioManager = booted.game->audioManager;
	log = TestKit::captureStderr([&]() { booted.runFrames(3, FrameLoopHost::makeSystem()); });
	EXPECT_NE(log.find("] Playing music MENU.MID.\n"), std::string::npos) << log;
	EXPECT_EQ(audioManager.getCurrentMusicFilename(), "MENU.MID");
	ASSERT_NE(audioManager.tryGetMusicStream(), nullptr);
	EXPECT_TRUE(audioManager.tryGetMusicStream()->hasThread());
	TestKit::captureStderr([&]() { booted.game = nullptr; });

	TestKit::BootedGame silent(false);
	ASSERT_TRUE(boot(silent, log, [&]()
	{
		std::ofstream definitions(silent.folders.getDataPath() + "audio/MusicDefinitions.txt", std::ios::trunc);
		definitions << "[Night]\nNight=NIGHT.MID\n";
	})) << log;

	log = TestKit::captureStderr([&]() { silent.runFrames(1, FrameLoopHost::makeSystem()); });
	EXPECT_NE(log.find("Warning: Missing main menu music.\n"), std::string::npos) << log;
	EXPECT_EQ(silent.game->audioManager.tryGetMusicStream(), nullptr);
}

TEST(GameStartUp, EachFailureStopsStartUpWithItsMessage)
{
	using Folders = TestKit::StartUpFolders;
	struct FailureCase
	{
		const char *name;
		std::function<void(Folders &folders)> prepare;
		std::function<std::vector<std::string>(const Folders &folders)> lines; // In order; the last ends start-up.
		const char *absent; // Never reported: start-up stopped before.
	};

	const FailureCase cases[] =
	{
		{ "no icon",
			[](Folders &folders) { removeFile(folders.getDataPath() + "icon.bmp"); },
			[](const Folders &folders) -> std::vector<std::string>
			{
				const std::string path = folders.getDataPath() + "icon.bmp";
				return { "Warning: Could not load .BMP \"" + path + "\".", "Error: Couldn't load window icon with path \"" + path + "\"." };
			},
			nullptr },
		{ "no clock definitions",
			[](Folders &folders) { removeFile(folders.getDataPath() + "Clocks.txt"); },
			[](const Folders &folders) -> std::vector<std::string>
			{
				return { "Error: Couldn't init clock library with path \"" + folders.getDataPath() + "Clocks.txt\"." };
			},
			"UI" },
		{ "no music definitions",
			[](Folders &folders) { removeFile(folders.getDataPath() + "audio/MusicDefinitions.txt"); },
			[](const Folders &folders) -> std::vector<std::string>
			{
				const std::string path = folders.getDataPath() + "audio/MusicDefinitions.txt";
				return { "Error: Couldn't init KeyValueFile \"" + path + "\".", "Error: Couldn't init music library with path \"" + path + "\"." };
			},
			"UI" },
		{ "two fonts missing",
			[](Folders &folders)
			{
				folders.installation.files.erase("FONT_B.DAT");
				folders.installation.files.erase("FONT_D.DAT");
				std::string error;
				ASSERT_TRUE(folders.installation.writeArchive(folders.getGamePath(), &error)) << error;
			},
			[](const Folders&) -> std::vector<std::string>
			{
				return { "Could not open \"FONT_B.DAT\".", "Warning: Could not init font file \"FONT_B.DAT\".",
					"Warning: Couldn't init font definition \"FONT_B.DAT\".", "Error: Couldn't init font library." };
			},
			"FONT_D.DAT" },
		{ "no layout",
			[](Folders &folders)
			{
				for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator(folders.getDataPath() + "ui/"))
				{
					removeFile(entry.path().string());
				}
			},
			[](const Folders &folders) -> std::vector<std::string>
			{
				return { "Error: Couldn't find UI assets in \"" + folders.getDataPath() + "ui/\".", "Error: Couldn't init UI library." };
			},
			"icon" },
		{ "no fog table",
			[](Folders &folders)
			{
				folders.installation.files.erase("FOG.TXT");
				std::string error;
				ASSERT_TRUE(folders.installation.writeArchive(folders.getGamePath(), &error)) << error;
			},
			[](const Folders&) -> std::vector<std::string>
			{
				return { "Error: Couldn't get fog texture builder ID for \"FOG.TXT\".", "Error: Couldn't init all weather textures.",
					"Error: Couldn't init render weather manager." };
			},
			"render light manager" },
		{ "Vulkan on the test video driver",
			[](Folders &folders) { folders.writeChangesFile("[Graphics]\nGraphicsAPI=0\n"); },
			[](const Folders&) -> std::vector<std::string>
			{
				return { "Error: Couldn't create SDL_Window (dimensions: 1280x720, window mode: 0, ", "Error: Couldn't init window." };
			},
			"renderer" },
	};

	for (const FailureCase &failureCase : cases)
	{
		SCOPED_TRACE(failureCase.name);
		TestKit::BootedGame booted;
		std::string log;
		EXPECT_FALSE(boot(booted, log, [&]() { failureCase.prepare(booted.folders); }));

		const std::vector<std::string> lines = failureCase.lines(booted.folders);
		EXPECT_TRUE(logHasInOrder(log, lines));

		// Nothing is reported after the error that ends start-up.
		const size_t lastError = log.rfind("Error: ");
		ASSERT_NE(lastError, std::string::npos) << log;
		EXPECT_EQ(log.compare(lastError, lines.back().size(), lines.back()), 0) << log;
		EXPECT_EQ(log.find('\n', lastError), log.size() - 1) << log;
		if (failureCase.absent != nullptr)
		{
			// The folders' random names may hold the text, so only what is said around the paths counts.
			const std::string messages = String::replace(log, booted.folders.getRootPath(), "<folders>/");
			EXPECT_EQ(messages.find(failureCase.absent), std::string::npos) << log;
		}
	}
}

using GameStartUpDeathTest = testing::Test;

// A fatal error after start-up keeps the option the session changed, which only a clean end used to save, and
// closes the sound device, which the audio library otherwise reports (or aborts on) as the process ends. The
// whole start runs in the dying process, so that the device's threads are its own.
TEST_F(GameStartUpDeathTest, AFatalErrorSavesTheChangedOptionsAndClosesTheSoundDevice)
{
	TestKit::BootedGame booted(false);
	EXPECT_EXIT(
		{
			Debug::setMessageBoxEnabled(false);
			std::string error;
			if (!booted.boot(false, &error))
			{
				std::exit(5);
			}

			booted.game->options.setGraphics_TargetFPS(77);
			DebugCrash("Broken.");
		},
		testing::ExitedWithCode(1),
		testing::AllOf(testing::ContainsRegex("Error: Broken\\.\n(.|\n)*Saved settings in"), testing::Not(testing::HasSubstr("not closed"))));

	EXPECT_NE(readFile(booted.folders.getChangesFilePath()).find("[Graphics]\nTargetFPS=77\n"), std::string::npos);
}

TEST(GameStartUp, TheChangesFileIsCreatedThenReadAtTheNextStart)
{
	TestKit::BootedGame booted;
	std::string log;
	ASSERT_TRUE(boot(booted, log)) << log;
	const std::string changesPath = booted.folders.getChangesFilePath();
	EXPECT_NE(log.find("] Creating options file at \"" + changesPath + "\".\n"), std::string::npos) << log;

	booted.game = nullptr;
	booted.game = std::make_unique<Game>(TestKit::makeRecordingBackendFactory(booted.backend));
	bool success = false;
	log = TestKit::captureStderr([&]() { success = booted.game->init(); });
	EXPECT_TRUE(success) << log;
	EXPECT_NE(log.find("] Reading changes \"" + changesPath + "\".\n"), std::string::npos) << log;
	EXPECT_EQ(log.find("Creating options file"), std::string::npos) << log;
}

TEST(GameStartUp, AScreenWidthBelowOneOpensAWindowOnePixelWide)
{
	TestKit::BootedGame booted;
	std::string log;
	ASSERT_TRUE(boot(booted, log, [&]()
	{
		booted.folders.writeChangesFile("[Graphics]\nScreenWidth=0\n");
	})) << log;

	EXPECT_NE(log.find("Warning: ScreenWidth (0) must be at least 1.\n"), std::string::npos) << log;
	int width = 0;
	int height = 0;
	SDL_GetWindowSize(booted.game->window.window, &width, &height);
	EXPECT_EQ(width, 1);
	EXPECT_EQ(height, 720);
}

TEST(GameStartUp, TheVoxelRenderManagerLivesFromStartUpToTheEnd)
{
	TestKit::BootedGame booted;
	std::string log;
	ASSERT_TRUE(boot(booted, log)) << log;

	// Start-up made the quad indices every combined face shares and the glowing chasms' material instance.
	const std::vector<std::string> &calls = booted.backend->getCalls();
	const auto findCall = [&calls](const std::string &prefix)
	{
		return std::find_if(calls.begin(), calls.end(), [&prefix](const std::string &call) { return call.starts_with(prefix); });
	};

	const auto quadIndices = findCall("createIndexBuffer 6 -> ");
	const auto lavaInstance = findCall("createMaterialInstance -> ");
	ASSERT_NE(quadIndices, calls.end());
	ASSERT_NE(lavaInstance, calls.end());
	const std::string quadIndicesID = quadIndices->substr(quadIndices->rfind(' ') + 1);
	const std::string lavaInstanceID = lavaInstance->substr(lavaInstance->rfind(' ') + 1);
	EXPECT_NE(findCall("setMaterialInstanceMeshLightPercent " + lavaInstanceID + " 1.00"), calls.end());

	// Both are freed when the game ends, before the renderer shuts its backend down.
	const std::shared_ptr<const std::vector<std::string>> sharedCalls = booted.backend->getSharedCalls();
	booted.game = nullptr;
	const std::vector<std::string> &endCalls = *sharedCalls;
	const auto freeIndices = std::find(endCalls.begin(), endCalls.end(), "freeIndexBuffer " + quadIndicesID);
	const auto freeInstance = std::find(endCalls.begin(), endCalls.end(), "freeMaterialInstance " + lavaInstanceID);
	const auto shutdown = std::find(endCalls.begin(), endCalls.end(), "shutdown");
	EXPECT_LT(freeIndices, shutdown);
	EXPECT_LT(freeInstance, shutdown);
	EXPECT_NE(shutdown, endCalls.end());
}
