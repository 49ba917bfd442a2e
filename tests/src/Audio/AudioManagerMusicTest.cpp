#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "Audio/AudioManager.h"
#include "Audio/MidiDevice.h"
#include "Audio/MusicDefinition.h"
#include "kit/FakeMidiDevice.h"
#include "kit/FakeMidiSong.h"
#include "kit/FakeOpenAL.h"
#include "kit/GameFolder.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "kit/VocWriter.h"

namespace
{
	using testing::HasSubstr;
	using TestKit::FakeMidiSong;
	using TestKit::FakeOpenAL;

	constexpr size_t FRAMES = OpenALStream::BUFFER_FRAMES;

	MusicDefinition makeMusic(const std::string &filename)
	{
		MusicDefinition definition;
		definition.filename = filename;
		return definition;
	}

	class AudioManagerMusicTest : public testing::Test
	{
	protected:
		FakeOpenAL fake; // Outlives the manager.
		TestKit::GameFolder game;
		TestKit::TempDirectory audioData;
		std::unique_ptr<AudioManager> manager;
		TestKit::FakeMidiDevice *device = nullptr;

		void TearDown() override { this->manager.reset(); }

		// A manager on the fake with a fake MIDI device holding the songs.
		void init(int soundChannels, const std::vector<std::pair<std::string, TestKit::FakeMidiDevice::SongSpec>> &songs)
		{
			this->manager = std::make_unique<AudioManager>(FakeOpenAL::getFunctions());
			const std::string log = TestKit::captureStderr(
			    [&]
			    { this->manager->init(0.25, 1.0, soundChannels, 0, false, this->audioData.file("none.cfg"), this->audioData.getPath()); });
			EXPECT_THAT(log, HasSubstr("Warning: Cannot play music. Invalid/missing WildMIDI config \"" + this->audioData.file("none.cfg") +
			                           "\"\n"));
			this->device = &TestKit::FakeMidiDevice::install();
			for (const auto &[name, spec] : songs)
			{
				this->device->songs.emplace(name, spec);
			}
		}

		ALuint musicSource() const
		{
			const OpenALStream *stream = this->manager->tryGetMusicStream();
			return (stream != nullptr) ? stream->getSource() : 0;
		}

		// Waits (bounded) until the condition holds under the fake's lock.
		bool waitUntil(const std::function<bool()> &condition) const
		{
			const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
			while (std::chrono::steady_clock::now() < deadline)
			{
				{
					const auto lock = this->fake.lock();
					if (condition())
					{
						return true;
					}
				}

				std::this_thread::sleep_for(std::chrono::milliseconds(2));
			}

			return false;
		}

		bool waitForQueue(size_t count)
		{
			const ALuint source = this->musicSource();
			return this->waitUntil(
			    [&]
			    {
				    const FakeOpenAL::Source &played = this->fake.sources.at(source);
				    return (played.queue.size() == count) && (played.state == AL_PLAYING);
			    });
		}

		bool waitForEnd()
		{
			return this->waitUntil([&] { return this->manager->tryGetMusicStream()->hasQuit(); });
		}

		// The frames of a queued buffer as (left, right) pairs.
		std::vector<std::pair<int16_t, int16_t>> framesOf(ALuint buffer) const
		{
			const auto lock = this->fake.lock();
			const std::vector<uint8_t> &bytes = this->fake.buffers.at(buffer).samples;
			std::vector<std::pair<int16_t, int16_t>> frames(bytes.size() / 4);
			for (size_t i = 0; i < frames.size(); i++)
			{
				std::memcpy(&frames[i].first, bytes.data() + (i * 4), 2);
				std::memcpy(&frames[i].second, bytes.data() + (i * 4) + 2, 2);
			}

			return frames;
		}

		std::vector<ALuint> queueOf(ALuint source) const
		{
			const auto lock = this->fake.lock();
			return this->fake.sources.at(source).queue;
		}

		static std::pair<int16_t, int16_t> songFrame(size_t frame)
		{
			return { FakeMidiSong::getLeftSample(frame), FakeMidiSong::getRightSample(frame) };
		}
	};
} // namespace

TEST_F(AudioManagerMusicTest, AStreamKeepsFourWholeBuffersQueuedAndPadsTheLastWithSilence)
{
	this->init(4, { { "LONG.XMI", { (FRAMES * 4) + 100, false } } });
	const std::string log = TestKit::captureStderr([&] { this->manager->playMusic("LONG.XMI", false); });
	EXPECT_EQ(std::string::npos, log.find("Warning"));
	EXPECT_THAT(log, HasSubstr("] Playing music LONG.XMI.\n"));
	EXPECT_EQ("LONG.XMI", this->manager->getCurrentMusicFilename());

	// The stream took the source at the front of the free queue and set it up for music.
	const ALuint source = this->musicSource();
	EXPECT_EQ(1u, source);
	EXPECT_EQ((std::deque<ALuint> { 2, 3, 4 }), this->manager->getFreeSources());
	ASSERT_TRUE(this->waitForQueue(4));
	{
		const auto lock = this->fake.lock();
		const FakeOpenAL::Source &played = this->fake.sources.at(source);
		EXPECT_FLOAT_EQ(0.25f, played.gain);
		EXPECT_TRUE(played.isRelative);
		EXPECT_FLOAT_EQ(0.0f, played.rolloff);
		EXPECT_FALSE(played.isLooping);
	}

	const std::vector<ALuint> first = this->queueOf(source);
	for (size_t i = 0; i < first.size(); i++)
	{
		const auto frames = this->framesOf(first[i]);
		ASSERT_EQ(FRAMES, frames.size());
		EXPECT_EQ(songFrame(i * FRAMES), frames.front());
		EXPECT_EQ(songFrame(((i + 1) * FRAMES) - 1), frames.back());
	}

	// Two buffers play out: the thread unqueues them and queues the rest of the song, padded to a whole buffer.
	this->fake.playQueuedBuffers(source, 2);
	ASSERT_TRUE(this->waitForQueue(3));
	const std::vector<ALuint> second = this->queueOf(source);
	EXPECT_EQ(first[2], second[0]);
	EXPECT_EQ(first[0], second[2]);
	const auto last = this->framesOf(second[2]);
	ASSERT_EQ(FRAMES, last.size());
	EXPECT_EQ(songFrame(FRAMES * 4), last[0]);
	EXPECT_EQ(songFrame((FRAMES * 4) + 99), last[99]);
	for (size_t i = 100; i < FRAMES; i++)
	{
		ASSERT_EQ(0, last[i].first) << i;
		ASSERT_EQ(0, last[i].second) << i;
	}

	// Once everything has played the song has ended; the stream keeps its source until the music stops.
	this->fake.playQueuedBuffers(source, 3);
	ASSERT_TRUE(this->waitForEnd());
	EXPECT_EQ((std::deque<ALuint> { 2, 3, 4 }), this->manager->getFreeSources());
	this->manager->stopMusic();
	EXPECT_EQ((std::deque<ALuint> { 1, 2, 3, 4 }), this->manager->getFreeSources());
	EXPECT_EQ(nullptr, this->manager->tryGetMusicStream());
	EXPECT_TRUE(this->fake.buffers.empty());
	EXPECT_EQ(0, this->fake.refusedCallCount);
}

TEST_F(AudioManagerMusicTest, ALoopingSongRunsOnFromItsStartInsideOneBuffer)
{
	this->init(2, { { "LOOP.XMI", { 20000, false } } });
	TestKit::captureStderr([&] { this->manager->playMusic("LOOP.XMI", true); });
	ASSERT_TRUE(this->waitForQueue(4));

	const std::vector<ALuint> queue = this->queueOf(this->musicSource());
	const auto seam = this->framesOf(queue[1]);
	const size_t tail = 20000 - FRAMES;
	EXPECT_EQ(songFrame(19999), seam[tail - 1]);
	EXPECT_EQ(songFrame(0), seam[tail]);
	EXPECT_EQ(songFrame(FRAMES - tail - 1), seam.back());
	EXPECT_EQ(songFrame(FRAMES - tail), this->framesOf(queue[2]).front());

	// A looping stream never ends by itself: the played-out queue is refilled.
	this->fake.playQueuedBuffers(this->musicSource(), 4);
	ASSERT_TRUE(this->waitForQueue(4));
	EXPECT_FALSE(this->manager->tryGetMusicStream()->hasQuit());
	this->manager->stopMusic();
	EXPECT_EQ(0, this->fake.refusedCallCount);
}

TEST_F(AudioManagerMusicTest, ALoopingSongThatGivesNoFramesEndsLikeAnyOther)
{
	// An empty song, and one whose seek to its start fails.
	this->init(2, { { "EMPTY.XMI", { 0, false } }, { "NOSEEK.XMI", { 100, true } } });
	for (const char *filename : { "EMPTY.XMI", "NOSEEK.XMI" })
	{
		SCOPED_TRACE(filename);
		TestKit::captureStderr([&] { this->manager->playMusic(filename, true); });
		ASSERT_TRUE(this->waitForEnd());
		EXPECT_TRUE(this->queueOf(this->musicSource()).empty());
		EXPECT_GE(this->device->lastSong->seekCount.load(), 1);
		this->manager->stopMusic();
		EXPECT_EQ(2u, this->manager->getFreeSources().size());
	}
}

TEST_F(AudioManagerMusicTest, AJingleIsFollowedByItsMusicOnTheFirstFrameAfterItEnds)
{
	this->init(2, { { "JINGLE.XMI", { 1000, false } }, { "TOWN.XMI", { FRAMES * 8, false } }, { "NIGHT.XMI", { FRAMES * 8, false } } });
	const MusicDefinition jingle = makeMusic("JINGLE.XMI");
	const MusicDefinition town = makeMusic("TOWN.XMI");
	const MusicDefinition night = makeMusic("NIGHT.XMI");

	TestKit::captureStderr([&] { this->manager->setMusic(&town, &jingle); });
	EXPECT_EQ("JINGLE.XMI", this->manager->getCurrentMusicFilename());
	EXPECT_EQ("TOWN.XMI", this->manager->getNextMusicFilename());
	ASSERT_TRUE(this->waitForQueue(1));
	this->manager->update();
	EXPECT_EQ("JINGLE.XMI", this->manager->getCurrentMusicFilename());

	this->fake.playQueuedBuffers(this->musicSource(), 1);
	ASSERT_TRUE(this->waitForEnd());
	const std::string log = TestKit::captureStderr([&] { this->manager->update(); });
	EXPECT_THAT(log, HasSubstr("] Playing music TOWN.XMI.\n"));
	EXPECT_EQ("TOWN.XMI", this->manager->getCurrentMusicFilename());
	EXPECT_EQ("", this->manager->getNextMusicFilename());
	ASSERT_TRUE(this->waitForQueue(4));

	// Music without a jingle replaces the jingle at once and leaves the pending name, which starts as soon
	// as no stream runs.
	TestKit::captureStderr([&] { this->manager->setMusic(&town, &jingle); });
	TestKit::captureStderr([&] { this->manager->setMusic(&night, nullptr); });
	EXPECT_EQ("NIGHT.XMI", this->manager->getCurrentMusicFilename());
	EXPECT_EQ("TOWN.XMI", this->manager->getNextMusicFilename());
	this->manager->stopMusic();
	TestKit::captureStderr([&] { this->manager->update(); });
	EXPECT_EQ("TOWN.XMI", this->manager->getCurrentMusicFilename());

	// A jingle without music plays once and leaves nothing pending; neither stops the music.
	TestKit::captureStderr([&] { this->manager->setMusic(nullptr, &jingle); });
	EXPECT_EQ("JINGLE.XMI", this->manager->getCurrentMusicFilename());
	EXPECT_EQ("", this->manager->getNextMusicFilename());
	this->manager->setMusic(nullptr, nullptr);
	EXPECT_EQ(nullptr, this->manager->tryGetMusicStream());
	EXPECT_EQ("", this->manager->getCurrentMusicFilename());
}

TEST_F(AudioManagerMusicTest, TheSameFileIsANoOpUntilTheMusicStops)
{
	this->init(2, { { "A.XMI", { FRAMES * 8, false } }, { "B.XMI", { FRAMES * 8, false } } });
	TestKit::captureStderr([&] { this->manager->playMusic("A.XMI", true); });
	const OpenALStream *stream = this->manager->tryGetMusicStream();
	const std::string log = TestKit::captureStderr([&] { this->manager->playMusic("A.XMI", false); });
	EXPECT_EQ("", log);
	EXPECT_EQ(stream, this->manager->tryGetMusicStream());

	// Stopped music is forgotten: the same file starts again, as does another.
	this->manager->stopMusic();
	EXPECT_EQ("", this->manager->getCurrentMusicFilename());
	TestKit::captureStderr([&] { this->manager->playMusic("A.XMI", true); });
	TestKit::captureStderr([&] { this->manager->playMusic("B.XMI", true); });
	EXPECT_EQ((std::vector<std::string> { "A.XMI", "A.XMI", "B.XMI" }), this->device->openedFilenames);
	EXPECT_EQ("B.XMI", this->manager->getCurrentMusicFilename());
	ASSERT_TRUE(this->waitForQueue(4));

	this->manager->setMusicVolume(0.5);
	const auto lock = this->fake.lock();
	EXPECT_FLOAT_EQ(0.5f, this->fake.sources.at(this->musicSource()).gain);
}

TEST_F(AudioManagerMusicTest, MusicThatCantStartLeavesTheSourcesFree)
{
	this->game.writeFile("BASH.VOC",
	                     TestKit::VocWriter().addSound(TestKit::VocWriter::divisorForRate(11025), { 1, 2, 3 }).addTerminator().write());
	this->fake.failingGenBuffersCall = 1; // The sound's buffer is call 0.
	this->init(2, { { "A.XMI", { FRAMES, false } }, { "B.XMI", { FRAMES, false } } });

	const std::string missingLog = TestKit::captureStderr([&] { this->manager->playMusic("NOSUCH.XMI", true); });
	EXPECT_THAT(missingLog, HasSubstr("Warning: Failed to play music NOSUCH.XMI.\n"));
	EXPECT_EQ(nullptr, this->manager->tryGetMusicStream());

	// Set-up fails on the buffers: the stream stays without a source, and a volume change is only stored.
	const std::string setUpLog = TestKit::captureStderr([&] { this->manager->playMusic("A.XMI", true); });
	EXPECT_THAT(setUpLog, HasSubstr("Warning: Failed to init music stream A.XMI.\n"));
	ASSERT_NE(nullptr, this->manager->tryGetMusicStream());
	EXPECT_FALSE(this->manager->tryGetMusicStream()->hasSource());
	EXPECT_EQ((std::deque<ALuint> { 1, 2 }), this->manager->getFreeSources());
	this->manager->setMusicVolume(0.75);
	EXPECT_DOUBLE_EQ(0.75, this->manager->getMusicVolume());
	EXPECT_EQ(0, this->fake.refusedCallCount);

	// With every source held by sounds the current music still stops, and nothing else is opened.
	this->device->openedFilenames.clear();
	this->manager->playSoundOneShot("BASH.VOC");
	this->manager->playSoundOneShot("BASH.VOC");
	EXPECT_TRUE(this->manager->getFreeSources().empty());
	this->manager->playMusic("B.XMI", true);
	EXPECT_EQ(nullptr, this->manager->tryGetMusicStream());
	EXPECT_TRUE(this->device->openedFilenames.empty());

	// A source given back is the music's again, with the stored volume.
	this->fake.stopAllSources();
	this->manager->update();
	TestKit::captureStderr([&] { this->manager->playMusic("B.XMI", true); });
	ASSERT_TRUE(this->manager->tryGetMusicStream()->hasSource());
	const auto lock = this->fake.lock();
	EXPECT_FLOAT_EQ(0.75f, this->fake.sources.at(this->musicSource()).gain);
}

TEST_F(AudioManagerMusicTest, WithOneChannelTheMusicHoldsItAndSoundsAreRefused)
{
	this->init(1, { { "A.XMI", { FRAMES * 8, false } } });
	TestKit::captureStderr([&] { this->manager->playMusic("A.XMI", true); });
	EXPECT_TRUE(this->manager->getFreeSources().empty());

	const int id = this->manager->allocateSound("BASH.VOC", false, true);
	const std::string log = TestKit::captureStderr([&] { this->manager->playSound(id); });
	EXPECT_THAT(log, HasSubstr("Warning: No free sources to play sound \"BASH.VOC\".\n"));
	this->manager->stopMusic();
	EXPECT_EQ((std::deque<ALuint> { 1 }), this->manager->getFreeSources());

	// Given back, the source carries the sounds' gain and falloff again, not the music's.
	const auto lock = this->fake.lock();
	EXPECT_FLOAT_EQ(1.0f, this->fake.sources.at(1).gain);
	EXPECT_FLOAT_EQ(1.0f, this->fake.sources.at(1).rolloff);
}
