#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "Audio/AudioManager.h"
#include "Audio/MidiDevice.h"
#include "Audio/MidiSong.h"
#include "debug/Debug.h"
#include "debug/FatalCleanup.h"
#include "kit/GameFolder.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "kit/VocWriter.h"

namespace
{
	// A song whose first read is a fatal error, raised on the music stream's thread.
	class FailingSong final : public MidiSong
	{
	public:
		void getFormat(int *sampleRate) override
		{
			*sampleRate = 44100;
		}

		size_t read(char*, size_t) override
		{
			DebugCrash("The song can't be read.");
		}

		bool seek(size_t) override
		{
			return true;
		}
	};

	class FailingSongDevice final : public MidiDevice
	{
	public:
		std::unique_ptr<MidiSong> open(const std::string&) override
		{
			return std::make_unique<FailingSong>();
		}
	};
}

// On the OpenAL library itself (its null device unless ALSOFT_DRIVERS says otherwise): sounds load, play
// out, are reclaimed by the frame update, and everything is released on destruction.
TEST(AudioManagerLibraryTest, SoundsPlayOutOnTheLibrary)
{
	setenv("ALSOFT_DRIVERS", "null", 0);
	const TestKit::GameFolder game;
	TestKit::VocWriter writer;
	writer.addSound(TestKit::VocWriter::divisorForRate(11025), std::vector<uint8_t>(1100, 128));
	game.writeFile("CLICK.VOC", writer.write());
	const TestKit::TempDirectory audioData;
	audioData.writeFile("SingleInstanceSounds.txt", "CLICK.VOC\n");
	audioData.writeFile("VocRepair.txt", "CLICK.VOC,0,10,0\n");

	AudioManager manager;
	const std::string log = TestKit::captureStderr([&] { manager.init(1.0, 0.5, 8, 2, false, "", audioData.getPath()); });
	ASSERT_EQ(8u, manager.getFreeSources().size()) << log;
	EXPECT_TRUE(manager.tryGetSoundBuffer("CLICK.VOC").has_value());

	manager.playSoundOneShot("CLICK.VOC", Double3(2.0, 0.0, 1.0));
	manager.playSoundOneShot("CLICK.VOC");
	EXPECT_TRUE(manager.anyPlayingSounds("CLICK.VOC"));
	EXPECT_EQ(7u, manager.getFreeSources().size());

	// 1100 samples at 11111 Hz: about 0.1 s.
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while ((manager.getSoundInstanceCount() > 0) && (std::chrono::steady_clock::now() < deadline))
	{
		manager.update();
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}

	EXPECT_EQ(0, manager.getSoundInstanceCount());
	EXPECT_EQ(8u, manager.getFreeSources().size());
	EXPECT_FALSE(manager.anyPlayingSounds("CLICK.VOC"));
}

// A fatal error on the music thread while the main thread goes on with the open device, as the game's frame loop
// does, ends the process with status 1 and nothing more: no clean-up at exit runs against the device still open
// ("AL lib: ... device not closed") or the threads still using it (an abort).
TEST(AudioManagerLibraryDeathTest, AFatalErrorOnTheMusicThreadEndsTheProcessQuietly)
{
	setenv("ALSOFT_DRIVERS", "null", 0);
	const TestKit::GameFolder game;
	const TestKit::TempDirectory audioData;
	EXPECT_EXIT(
		{
			Debug::setMessageBoxEnabled(false);
			AudioManager manager;
			manager.init(1.0, 1.0, 4, 0, false, "", audioData.getPath());
			Debug::setFatalCleanup([&manager]() { manager.shutdown(); });
			MidiDevice::sInstance = std::make_unique<FailingSongDevice>();
			manager.playMusic("SONG.XMI", true);

			const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
			while (std::chrono::steady_clock::now() < deadline)
			{
				manager.update();
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}
		},
		testing::ExitedWithCode(1),
		testing::AllOf(testing::HasSubstr("] Error: The song can't be read.\n"), testing::Not(testing::HasSubstr("AL lib")),
			testing::Not(testing::HasSubstr("Assertion"))));
}
