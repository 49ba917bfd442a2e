#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"

#include "Audio/AudioManager.h"
#include "kit/GameFolder.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "kit/VocWriter.h"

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
