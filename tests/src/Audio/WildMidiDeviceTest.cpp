#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "Audio/AudioManager.h"
#include "Audio/MidiDevice.h"
#include "Audio/WildMidiDevice.h"
#include "kit/ByteFile.h"
#include "kit/CommandRun.h"
#include "kit/GameFolder.h"
#include "kit/MidiWriter.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"

namespace
{
	using testing::HasSubstr;

	constexpr const char *FREEPATS_CONFIG = "/etc/timidity/freepats.cfg";

	// About a second and a half of piano and strings at 120 beats a minute.
	std::vector<uint8_t> makeSong()
	{
		TestKit::MidiWriter writer;
		writer.addTempo(500000).addProgramChange(0, 0).addProgramChange(1, 48);
		writer.addNote(0, 60, 100, 96).addNote(0, 64, 100, 96).addNote(1, 67, 90, 96);
		return writer.write();
	}

	std::vector<int16_t> renderSong(MidiSong &song)
	{
		std::vector<int16_t> samples;
		std::vector<char> chunk(4096 * MidiSong::FRAME_SIZE);
		for (size_t frames = song.read(chunk.data(), 4096); frames > 0; frames = song.read(chunk.data(), 4096))
		{
			const size_t first = samples.size();
			samples.resize(first + (frames * 2));
			std::memcpy(samples.data() + first, chunk.data(), frames * MidiSong::FRAME_SIZE);
		}

		return samples;
	}

	// The 16-bit samples of a WAV file's data chunk.
	std::vector<int16_t> readWavSamples(const std::string &path)
	{
		std::ifstream stream(path, std::ios::binary);
		const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
		size_t offset = 12;
		while ((offset + 8) <= bytes.size())
		{
			uint32_t size = 0;
			std::memcpy(&size, bytes.data() + offset + 4, 4);
			if (std::memcmp(bytes.data() + offset, "data", 4) == 0)
			{
				const size_t count = std::min<size_t>(size, bytes.size() - offset - 8) / 2;
				std::vector<int16_t> samples(count);
				std::memcpy(samples.data(), bytes.data() + offset + 8, count * 2);
				return samples;
			}

			offset += 8 + size;
		}

		return {};
	}

	double rmsOf(const std::vector<int16_t> &samples, size_t start, size_t count)
	{
		double sum = 0.0;
		for (size_t i = start; i < (start + count); i++)
		{
			sum += static_cast<double>(samples[i]) * samples[i];
		}

		return std::sqrt(sum / static_cast<double>(count));
	}

	class WildMidiDeviceTest : public testing::Test
	{
	protected:
		TestKit::GameFolder game;

		void TearDown() override { MidiDevice::sInstance.reset(); }
	};
} // namespace

TEST_F(WildMidiDeviceTest, SongsRenderAsTheCommandLinePlayerRendersThem)
{
	this->game.writeFile("SONG.MID", makeSong());
	WildMidiDevice::makeInstance(FREEPATS_CONFIG);
	ASSERT_TRUE(WildMidiDevice::isStarted());

	std::unique_ptr<MidiSong> song = MidiDevice::sInstance->open("SONG.MID");
	ASSERT_NE(nullptr, song);
	int sampleRate = 0;
	song->getFormat(&sampleRate);
	EXPECT_EQ(48000, sampleRate);
	const std::vector<int16_t> samples = renderSong(*song);

	TestKit::TempDirectory temp;
	const std::string midiPath = temp.writeFile("SONG.MID", TestKit::asString(makeSong()));
	const TestKit::CommandRun run =
	    TestKit::CommandRun::run("wildmidi", { "-c", FREEPATS_CONFIG, "-r", "48000", "-o", temp.file("song.wav"), midiPath }, temp);
	ASSERT_EQ(0, run.status) << run.errors;
	const std::vector<int16_t> reference = readWavSamples(temp.file("song.wav"));
	ASSERT_FALSE(reference.empty());
	// The player's output differs in the last bits, and it pads its file with silence to whole blocks: the
	// two renders agree in length and, window by window, in loudness.
	size_t referenceLength = reference.size();
	while ((referenceLength > 0) && (reference[referenceLength - 1] == 0))
	{
		referenceLength--;
	}

	EXPECT_NEAR(static_cast<double>(referenceLength), static_cast<double>(samples.size()), 48000.0 * 2 * 0.05);
	constexpr size_t WINDOW = 48000; // Half a second of stereo samples.
	for (size_t start = 0; (start + WINDOW) <= samples.size(); start += WINDOW)
	{
		const double expected = rmsOf(reference, start, WINDOW);
		EXPECT_GT(expected, 100.0) << start;
		EXPECT_NEAR(expected, rmsOf(samples, start, WINDOW), expected * 0.1) << start;
	}

	// Back to the start: a song as long again.
	ASSERT_TRUE(song->seek(0));
	EXPECT_EQ(samples.size(), renderSong(*song).size());
}

TEST_F(WildMidiDeviceTest, TheManagerStreamsSongsThroughOpenAL)
{
	this->game.writeFile("SONG.MID", makeSong());
	this->game.writeFile("OTHER.MID", TestKit::MidiWriter().addProgramChange(0, 24).addNote(0, 50, 100, 192).write());
	this->game.writeFile("BROKEN.MID", { 'M', 'T', 'h', 'd', 0, 0 });
	TestKit::TempDirectory audioData;
	{
		AudioManager manager;
		TestKit::captureStderr([&] { manager.init(0.5, 0.5, 4, 0, false, FREEPATS_CONFIG, audioData.getPath()); });
		ASSERT_EQ(4u, manager.getFreeSources().size());

		const std::string log = TestKit::captureStderr([&] { manager.playMusic("SONG.MID", true); });
		EXPECT_THAT(log, HasSubstr("] Playing music SONG.MID.\n"));
		ASSERT_NE(nullptr, manager.tryGetMusicStream());
		EXPECT_TRUE(manager.tryGetMusicStream()->hasThread());
		EXPECT_EQ(3u, manager.getFreeSources().size());
		std::this_thread::sleep_for(std::chrono::milliseconds(200));

		manager.stopMusic();
		EXPECT_EQ(4u, manager.getFreeSources().size());
		TestKit::captureStderr([&] { manager.playMusic("OTHER.MID", false); });
		EXPECT_EQ("OTHER.MID", manager.getCurrentMusicFilename());

		// Not a song WildMidi can read: no message from the device, the manager's own warning.
		const std::string brokenLog = TestKit::captureStderr([&] { manager.playMusic("BROKEN.MID", true); });
		EXPECT_THAT(brokenLog, HasSubstr("Warning: Failed to play music BROKEN.MID.\n"));
		const std::string missingLog = TestKit::captureStderr([&] { manager.playMusic("NOSUCH.MID", true); });
		EXPECT_THAT(missingLog, HasSubstr("Warning: Failed to open \"NOSUCH.MID\".\n"));
		EXPECT_THAT(missingLog, HasSubstr("Warning: Failed to play music NOSUCH.MID.\n"));
		TestKit::captureStderr([&] { manager.playMusic("SONG.MID", true); });
	}

	// Destroying the manager stopped the stream and WildMidi.
	EXPECT_EQ(nullptr, MidiDevice::sInstance);
	EXPECT_FALSE(WildMidiDevice::isStarted());

	// A configuration WildMidi can't read: one warning without a period, and every song is refused.
	AudioManager manager;
	const std::string missingConfig = audioData.file("missing.cfg");
	const std::string log = TestKit::captureStderr([&] { manager.init(0.5, 0.5, 4, 0, false, missingConfig, audioData.getPath()); });
	EXPECT_THAT(log, HasSubstr("Warning: Cannot play music. Invalid/missing WildMIDI config \"" + missingConfig + "\"\n"));
	const std::string playLog = TestKit::captureStderr([&] { manager.playMusic("SONG.MID", true); });
	EXPECT_THAT(playLog, HasSubstr("Warning: Failed to play music SONG.MID.\n"));
	EXPECT_EQ(4u, manager.getFreeSources().size());
}
