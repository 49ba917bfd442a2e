#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "alext.h"

#include "Audio/AudioManager.h"
#include "kit/ByteFile.h"
#include "kit/FakeOpenAL.h"
#include "kit/GameFolder.h"
#include "kit/SyntheticInstallation.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "kit/VocWriter.h"
#include "kit/WavWriter.h"

namespace
{
	using Bytes = std::vector<uint8_t>;
	using testing::HasSubstr;
	using TestKit::FakeOpenAL;

	constexpr const char *BASH = "BASH.VOC";
	constexpr const char *SWIM = "SWIMMING.VOC"; // On the single-instance list.

	Bytes ramp(int count, int first)
	{
		Bytes bytes(static_cast<size_t>(count));
		for (int i = 0; i < count; i++)
		{
			bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(first + i);
		}

		return bytes;
	}

	Bytes makeVoc(const Bytes &samples)
	{
		TestKit::VocWriter writer;
		writer.addSound(TestKit::VocWriter::divisorForRate(11025), samples).addTerminator();
		return writer.write();
	}


	class AudioManagerTest : public testing::Test
	{
	protected:
		FakeOpenAL fake; // Outlives the manager.
		TestKit::GameFolder game;
		TestKit::TempDirectory audioData;
		std::unique_ptr<AudioManager> manager;

		void SetUp() override
		{
			this->game.writeFile(BASH, makeVoc(ramp(100, 0)));
			this->game.writeFile(SWIM, makeVoc(ramp(50, 100)));
			this->audioData.writeFile("SingleInstanceSounds.txt", "# Never twice at once.\nSWIMMING.VOC\nNOSUCH.VOC\n");
			this->audioData.writeFile("VocRepair.txt", "BASH.VOC,10,4,200\n");
		}

		// The log of init.
		std::string init(int soundChannels = 8, int resamplingOption = 0, double soundVolume = 1.0)
		{
			this->manager = std::make_unique<AudioManager>(FakeOpenAL::getFunctions());
			return TestKit::captureStderr(
			    [&]
			    {
				    this->manager->init(0.25, soundVolume, soundChannels, resamplingOption, true, "/etc/timidity/freepats.cfg",
				                        this->audioData.getPath());
			    });
		}

		std::vector<ALuint> freeSources() const
		{
			const std::deque<ALuint> &sources = this->manager->getFreeSources();
			return std::vector<ALuint>(sources.begin(), sources.end());
		}

		ALuint sourceOf(int id) const
		{
			const SoundInstance *instance = this->manager->tryGetSoundInstance(id);
			return (instance != nullptr) ? instance->source : SoundInstance::INVALID_SOURCE;
		}

		// Allocates and plays; the instance ID.
		int play(const std::string &filename, bool isPositional = false)
		{
			const int id = this->manager->allocateSound(filename, isPositional, true);
			this->manager->playSound(id);
			return id;
		}
	};
} // namespace

TEST_F(AudioManagerTest, InitMakesTheSourcesAndLoadsEverySoundFile)
{
	const std::string log = this->init(4, 0, 0.75);
	EXPECT_EQ(std::vector<std::string> { "Initializing." }, TestKit::getLogMessages(log));
	EXPECT_EQ((std::vector<ALuint> { 1, 2, 3, 4 }), this->freeSources());
	for (const auto &[name, source] : this->fake.sources)
	{
		EXPECT_FLOAT_EQ(0.75f, source.gain) << name;
		EXPECT_FLOAT_EQ(1.0f, source.pitch);
		EXPECT_FALSE(source.isRelative);
		EXPECT_EQ(this->fake.defaultResampler, source.resampler);
		EXPECT_EQ((std::array<float, 3> {}), source.position);
	}

	EXPECT_EQ((std::array<float, 3> {}), this->fake.listenerPosition);
	EXPECT_EQ((std::array<float, 6> { 1, 0, 0, 0, 1, 0 }), this->fake.listenerOrientation);
	EXPECT_DOUBLE_EQ(0.25, this->manager->getMusicVolume());
	EXPECT_DOUBLE_EQ(0.75, this->manager->getSoundVolume());
	EXPECT_TRUE(this->manager->is3DAudio());
	EXPECT_EQ((std::vector<std::string> { SWIM, "NOSUCH.VOC" }), this->manager->getSingleInstanceSounds());

	ASSERT_EQ(2, this->manager->getSoundBufferCount());
	const FakeOpenAL::BufferData &bash = this->fake.buffers.at(this->manager->tryGetSoundBuffer(BASH).value());
	EXPECT_EQ(AL_FORMAT_MONO8, bash.format);
	EXPECT_EQ(1000000 / 90, bash.frequency);
	Bytes repaired = ramp(100, 0);
	std::fill(repaired.begin() + 10, repaired.begin() + 14, 200);
	EXPECT_EQ(repaired, bash.samples);
	EXPECT_EQ(ramp(50, 100), this->fake.buffers.at(this->manager->tryGetSoundBuffer(SWIM).value()).samples);
	EXPECT_EQ(0, this->fake.refusedCallCount);

	// Destruction gives everything back.
	this->manager.reset();
	EXPECT_TRUE(this->fake.sources.empty());
	EXPECT_TRUE(this->fake.buffers.empty());
	EXPECT_FALSE(this->fake.isContextCurrent);
	EXPECT_FALSE(this->fake.hasContext);
	EXPECT_FALSE(this->fake.isDeviceOpen);
	EXPECT_EQ(0, this->fake.refusedCallCount);
}

// Option 0 is the default resampler, 1 the first, 2 the one after the default (at most the last), 3 the last.
TEST_F(AudioManagerTest, ResamplingOptionsPickAResampler)
{
	struct Case
	{
		ALint count;
		ALint defaultIndex;
		int expected[4];
	};

	const Case cases[] = { { 4, 1, { 1, 0, 2, 3 } }, { 2, 1, { 1, 0, 1, 1 } }, { 6, 0, { 0, 0, 1, 5 } } };
	for (const Case &c : cases)
	{
		this->fake.resamplerCount = c.count;
		this->fake.defaultResampler = c.defaultIndex;
		for (int option = 0; option < 4; option++)
		{
			this->init(2, option);
			EXPECT_EQ(c.expected[option], this->manager->getResamplerIndex()) << c.count << " " << c.defaultIndex << " " << option;
			const int id = this->play(BASH);
			EXPECT_EQ(c.expected[option], this->fake.sources.at(this->sourceOf(id)).resampler);

			// A source given back gets the default again.
			this->fake.stopAllSources();
			this->manager->update();
			EXPECT_EQ(c.defaultIndex, this->fake.sources.at(this->freeSources().front()).resampler);

			this->manager->setResamplingOption((option + 1) % 4);
			for (const ALuint source : this->freeSources())
			{
				EXPECT_EQ(c.expected[(option + 1) % 4], this->fake.sources.at(source).resampler);
			}

			this->manager.reset();
		}
	}

	AudioManager manager(FakeOpenAL::getFunctions());
	EXPECT_EXIT(manager.init(0.0, 1.0, 2, 4, false, "", this->audioData.getPath()), testing::ExitedWithCode(1),
	            "Assertion failed: Unhandled return: 4\n");
	EXPECT_EQ(0, this->fake.refusedCallCount);
}

TEST_F(AudioManagerTest, WithoutTheResamplerExtensionNoResamplerIsSet)
{
	this->fake.hasResamplerExtension = false;
	this->fake.defaultResampler = 2;
	this->init(2, 3);
	EXPECT_EQ(-1, this->manager->getResamplerIndex());
	this->play(BASH);
	this->manager->setResamplingOption(1);
	this->fake.stopAllSources();
	this->manager->update();
	EXPECT_EQ(-1, this->manager->getResamplerIndex());
	for (const auto &[name, source] : this->fake.sources)
	{
		EXPECT_EQ(0, source.resampler) << name;
	}

	EXPECT_EQ(0, this->fake.refusedCallCount);
}

// Each ALC step that fails is a warning with ALC's own error code; what was made is undone and the manager
// stays silent: every sound is refused for want of a source, and the refused one-shots don't pile up.
TEST_F(AudioManagerTest, AFailedDeviceRunsSilent)
{
	struct Case
	{
		ALCenum FakeOpenAL::*error;
		const char *warning;
	};

	const Case cases[] = { { &FakeOpenAL::openDeviceError, "Warning: alcOpenDevice() error 0xA001." },
		                   { &FakeOpenAL::createContextError, "Warning: alcCreateContext() error 0xA004." },
		                   { &FakeOpenAL::makeContextCurrentError, "Warning: alcMakeContextCurrent() error 0xA002." } };
	const ALCenum codes[] = { ALC_INVALID_DEVICE, ALC_INVALID_VALUE, ALC_INVALID_CONTEXT };
	for (size_t i = 0; i < std::size(cases); i++)
	{
		this->fake.*(cases[i].error) = codes[i];
		const std::string log = this->init();
		EXPECT_EQ((std::vector<std::string> { "Initializing.", cases[i].warning }), TestKit::getLogMessages(log));
		EXPECT_FALSE(this->fake.isDeviceOpen);
		EXPECT_FALSE(this->fake.hasContext);
		EXPECT_TRUE(this->manager->getFreeSources().empty());
		EXPECT_EQ(0, this->manager->getSoundBufferCount());

		const std::string playLog = TestKit::captureStderr(
		    [&]
		    {
			    for (int frame = 0; frame < 3; frame++)
			    {
				    this->manager->playSoundOneShot(BASH);
				    this->manager->playSoundOneShot(SWIM, Double3(1.0, 2.0, 3.0));
				    this->manager->update();
			    }
		    });

		EXPECT_EQ(6, TestKit::countOccurrences(playLog, "Warning: No free sources to play sound \"")) << playLog;
		EXPECT_EQ(6u, TestKit::getLogMessages(playLog).size()) << playLog;
		EXPECT_EQ(0, this->manager->getSoundInstanceCount());
		this->manager.reset();
		this->fake.*(cases[i].error) = ALC_NO_ERROR;
		EXPECT_EQ(0, this->fake.refusedCallCount) << cases[i].warning;
	}
}

// A manager that never got a device leaves another's device and context alone when it goes.
TEST_F(AudioManagerTest, AManagerWithoutADeviceLeavesOthersAlone)
{
	this->init(2);
	{
		const AudioManager idle(FakeOpenAL::getFunctions());
	}

	EXPECT_TRUE(this->fake.isContextCurrent);
	EXPECT_TRUE(this->fake.isDeviceOpen);
	EXPECT_EQ(2u, this->fake.sources.size());
	this->play(BASH);
	EXPECT_EQ(1u, this->fake.getPlayingSources().size());
	EXPECT_EQ(0, this->fake.refusedCallCount);
}

// A source or buffer that couldn't be made is never used: one source fewer, one file without a buffer.
TEST_F(AudioManagerTest, FailedGenerationsLeaveThatSourceOrBufferOut)
{
	this->fake.failingGenSourcesCall = 1;
	this->fake.failingGenBuffersCall = 0; // BASH.VOC comes first.
	const std::string log = this->init(3);
	EXPECT_EQ(
	    (std::vector<std::string> { "Initializing.", "Warning: alGenSources() error 0xA005.", "Warning: alGenBuffers() error 0xa005." }),
	    TestKit::getLogMessages(log));
	EXPECT_EQ((std::vector<ALuint> { 1, 2 }), this->freeSources());
	EXPECT_FALSE(this->manager->tryGetSoundBuffer(BASH).has_value());
	EXPECT_TRUE(this->manager->tryGetSoundBuffer(SWIM).has_value());
	EXPECT_EQ(0, this->fake.refusedCallCount);
}

// The same single-instance sound asked for twice in one frame plays once, silently; other sounds play as
// often as there are sources.
TEST_F(AudioManagerTest, SingleInstanceSoundsNeverOverlap)
{
	this->init(4);
	std::string log = TestKit::captureStderr(
	    [&]
	    {
		    this->manager->playSoundOneShot(SWIM);
		    this->manager->playSoundOneShot(SWIM, Double3(5.0, 0.0, 0.0));
		    this->manager->playSoundOneShot(BASH);
		    this->manager->playSoundOneShot(BASH);
	    });

	EXPECT_EQ("", log);
	EXPECT_EQ(3u, this->fake.getPlayingSources().size());
	EXPECT_TRUE(this->manager->anyPlayingSounds(SWIM));
	EXPECT_EQ(4, this->manager->getSoundInstanceCount());

	// The refused one is freed by the next update; the playing ones stay.
	this->manager->update();
	EXPECT_EQ(3, this->manager->getSoundInstanceCount());

	// Once it has stopped, it plays again.
	for (const ALuint source : this->fake.getPlayingSources())
	{
		if (this->fake.buffers.at(this->fake.sources.at(source).buffer).samples.size() == 50)
		{
			this->fake.stopSource(source);
		}
	}

	EXPECT_FALSE(this->manager->anyPlayingSounds(SWIM));
	this->manager->playSoundOneShot(SWIM);
	EXPECT_TRUE(this->manager->anyPlayingSounds(SWIM));
	EXPECT_EQ(0, this->fake.refusedCallCount);
}

TEST_F(AudioManagerTest, OneSoundMoreThanThereAreSourcesIsRefused)
{
	this->init(32);
	for (int i = 0; i < 32; i++)
	{
		this->manager->playSoundOneShot(BASH);
	}

	EXPECT_EQ(32u, this->fake.getPlayingSources().size());
	EXPECT_TRUE(this->manager->getFreeSources().empty());

	const std::string log = TestKit::captureStderr([&] { this->manager->playSoundOneShot(BASH, Double3(1.0, 1.0, 1.0)); });
	EXPECT_EQ(std::vector<std::string> { "Warning: No free sources to play sound \"BASH.VOC\"." }, TestKit::getLogMessages(log));
	EXPECT_EQ(33, this->manager->getSoundInstanceCount());
	this->manager->update();
	EXPECT_EQ(32, this->manager->getSoundInstanceCount());
	EXPECT_EQ(0, this->fake.refusedCallCount); // No position was set on source 0.
}

// Sounds take sources from the back of the free queue and give them back at the front, so a source given
// back is reused only after every older free one.
TEST_F(AudioManagerTest, AReturnedSourceIsReusedLast)
{
	this->init(4);
	const int first = this->play(BASH);
	const int second = this->play(BASH);
	EXPECT_EQ(4u, this->sourceOf(first));
	EXPECT_EQ(3u, this->sourceOf(second));

	this->fake.stopSource(4);
	this->manager->update();
	EXPECT_EQ(nullptr, this->manager->tryGetSoundInstance(first));
	EXPECT_EQ((std::vector<ALuint> { 4, 1, 2 }), this->freeSources());
	const FakeOpenAL::Source &returned = this->fake.sources.at(4);
	EXPECT_EQ(AL_INITIAL, returned.state);
	EXPECT_EQ(0u, returned.buffer);

	std::vector<ALuint> taken;
	for (int i = 0; i < 3; i++)
	{
		taken.push_back(this->sourceOf(this->play(BASH)));
	}

	EXPECT_EQ((std::vector<ALuint> { 2, 1, 4 }), taken);
	EXPECT_EQ(0, this->fake.refusedCallCount);
}

// A positional one-shot plays at its point in the world, a non-positional one on the listener, also on a
// source that was positional before.
TEST_F(AudioManagerTest, PositionalAgainstRelativeSounds)
{
	this->init(1);
	this->manager->playSoundOneShot(BASH, Double3(1.5, -2.0, 1e10));
	const FakeOpenAL::Source &source = this->fake.sources.at(1);
	EXPECT_FALSE(source.isRelative);
	EXPECT_EQ((std::array<float, 3> { 1.5f, -2.0f, 1e10f }), source.position);
	EXPECT_EQ(this->manager->tryGetSoundBuffer(BASH).value(), source.buffer);
	EXPECT_EQ(AL_PLAYING, source.state);

	this->fake.stopSource(1);
	this->manager->update();
	this->manager->playSoundOneShot(SWIM);
	EXPECT_TRUE(source.isRelative);
	EXPECT_EQ((std::array<float, 3> {}), source.position);
	EXPECT_EQ(this->manager->tryGetSoundBuffer(SWIM).value(), source.buffer);
	EXPECT_EQ(0, this->fake.refusedCallCount);
}

TEST_F(AudioManagerTest, AFileWithoutABufferLeavesTheFreeSourcesAsTheyWere)
{
	this->init(3);
	const std::vector<ALuint> before = this->freeSources();
	const std::string log = TestKit::captureStderr(
	    [&]
	    {
		    this->manager->playSoundOneShot("NOPE.VOC", Double3(1.0, 2.0, 3.0));
		    this->manager->playSoundOneShot("bash.voc");
	    });

	EXPECT_EQ((std::vector<std::string> { "Error: Expected .VOC file \"NOPE.VOC\" to be loaded.",
	                                      "Error: Expected .VOC file \"bash.voc\" to be loaded." }),
	          TestKit::getLogMessages(log));
	EXPECT_EQ(before, this->freeSources());
	this->manager->update();
	EXPECT_EQ(0, this->manager->getSoundInstanceCount());
	EXPECT_EQ(0, this->fake.refusedCallCount);
}

// Playing an instance that still holds its source starts it again from the beginning.
TEST_F(AudioManagerTest, PlayingAnInstanceAgainRestartsItsSource)
{
	this->init(2);
	const int id = this->manager->allocateSound(BASH, false, false);
	EXPECT_EQ(SoundInstance::INVALID_SOURCE, this->sourceOf(id));
	EXPECT_TRUE(this->fake.getPlayingSources().empty());
	this->manager->playSound(id);
	const ALuint source = this->sourceOf(id);
	this->manager->playSound(id);
	EXPECT_EQ(source, this->sourceOf(id));
	EXPECT_EQ(2, this->fake.sources.at(source).playCount);
	EXPECT_EQ((std::vector<ALuint> { 1 }), this->freeSources());

	// Not a one-shot: update gives its stopped source back but keeps it.
	this->fake.stopSource(source);
	this->manager->update();
	EXPECT_EQ(1, this->manager->getSoundInstanceCount());
	EXPECT_EQ(SoundInstance::INVALID_SOURCE, this->sourceOf(id));
	EXPECT_EQ(0, this->fake.refusedCallCount);

	EXPECT_EXIT(this->manager->playSound(7), testing::ExitedWithCode(1), "Error: Index '7' out of bounds\\.\n");
}

// Volume changes reach the playing sounds at once and every free source; later sounds keep the gain of the
// free source they take. Music volume is only stored.
TEST_F(AudioManagerTest, VolumeChanges)
{
	this->init(3, 0, 1.0);
	const int playing = this->play(BASH);
	this->manager->setSoundVolume(0.5);
	this->manager->setMusicVolume(0.125);
	for (const auto &[name, source] : this->fake.sources)
	{
		EXPECT_FLOAT_EQ(0.5f, source.gain) << name;
	}

	const int later = this->play(BASH);
	EXPECT_FLOAT_EQ(0.5f, this->fake.sources.at(this->sourceOf(later)).gain);
	EXPECT_NE(this->sourceOf(playing), this->sourceOf(later));
	EXPECT_DOUBLE_EQ(0.5, this->manager->getSoundVolume());
	EXPECT_DOUBLE_EQ(0.125, this->manager->getMusicVolume());
	this->manager->setIs3D(false);
	EXPECT_FALSE(this->manager->is3DAudio());
	EXPECT_EQ(0, this->fake.refusedCallCount);
}

// stopSounds gives every source back at once; the silenced one-shots are freed by the next update.
TEST_F(AudioManagerTest, StopSoundsSilencesEverything)
{
	this->init(3);
	this->play(BASH);
	this->play(SWIM);
	EXPECT_EQ((std::vector<ALuint> { 1 }), this->freeSources());
	this->manager->stopSounds();
	EXPECT_TRUE(this->fake.getPlayingSources().empty());
	EXPECT_EQ((std::vector<ALuint> { 2, 3, 1 }), this->freeSources());
	EXPECT_EQ(2, this->manager->getSoundInstanceCount());
	for (const auto &[name, source] : this->fake.sources)
	{
		EXPECT_EQ(0u, source.buffer) << name;
		EXPECT_EQ(this->fake.defaultResampler, source.resampler) << name;
	}

	this->manager->update();
	EXPECT_EQ(0, this->manager->getSoundInstanceCount());
	EXPECT_EQ(0, this->fake.refusedCallCount);
}

// The fatal path closes the device early; the manager then runs silent and its destructor closes nothing twice.
TEST_F(AudioManagerTest, ShutdownClosesTheDeviceOnce)
{
	this->init(3);
	this->play(BASH);
	ASSERT_TRUE(this->fake.isDeviceOpen);
	this->manager->shutdown();
	EXPECT_FALSE(this->fake.isDeviceOpen);
	EXPECT_FALSE(this->fake.hasContext);
	EXPECT_TRUE(this->fake.getPlayingSources().empty());
	EXPECT_TRUE(this->fake.sources.empty());
	EXPECT_TRUE(this->fake.buffers.empty());
	EXPECT_EQ(0, this->manager->getSoundInstanceCount());

	this->manager->shutdown();
	this->manager.reset();
	EXPECT_EQ(0, this->fake.refusedCallCount);
}

TEST_F(AudioManagerTest, ListenerFollowsThePlayer)
{
	this->init(1);
	const double s = std::sqrt(0.5);
	this->manager->updateListener(Double3(10.25, 1.5, -3.0), Double3(s, 0.0, -s), Double3(0.0, 1.0, 0.0));
	EXPECT_EQ((std::array<float, 3> { 10.25f, 1.5f, -3.0f }), this->fake.listenerPosition);
	EXPECT_EQ((std::array<float, 6> { static_cast<float>(s), 0.0f, static_cast<float>(-s), 0.0f, 1.0f, 0.0f }),
	          this->fake.listenerOrientation);

	// Within 0.00001 of unit length passes.
	this->manager->updateListener(Double3(), Double3(1.000009, 0.0, 0.0), Double3(0.0, 0.99999, 0.0));
	EXPECT_EXIT(this->manager->updateListener(Double3(), Double3(1.00002, 0.0, 0.0), Double3(0.0, 1.0, 0.0)), testing::ExitedWithCode(1),
	            TestKit::assertionPattern("forward.isNormalized()"));
	EXPECT_EXIT(this->manager->updateListener(Double3(), Double3(1.0, 0.0, 0.0), Double3(0.0, 0.0, 0.0)), testing::ExitedWithCode(1),
	            TestKit::assertionPattern("up.isNormalized()"));
	EXPECT_EQ(0, this->fake.refusedCallCount);
}

// Over an installation as start-up mounts it: archive entries and loose files, a name in both places once (the
// loose file wins, as in every read), both cases of an extension, WAV files in their formats, and files that
// are refused with their messages; the shipped lists load without a message.
TEST(AudioManagerInstallationTest, InitLoadsTheSoundsOfAMountedInstallation)
{
	FakeOpenAL fake;
	TestKit::SyntheticInstallation installation;
	installation.files["BASH.VOC"] = TestKit::asString(makeVoc(ramp(10, 0)));
	installation.files["THUNDER.VOC"] = TestKit::asString(makeVoc(ramp(20, 0)));
	TestKit::MountedInstallation mounted;
	std::string error;
	ASSERT_TRUE(mounted.mount(installation, false, true, &error)) << error;

	const auto writeLooseFile = [&mounted](const std::string &name, const Bytes &bytes)
	{
		std::ofstream stream(mounted.getPath() + name, std::ios::binary);
		stream.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	};

	writeLooseFile("BASH.VOC", makeVoc(ramp(30, 1)));
	writeLooseFile("BASH.voc", makeVoc(ramp(40, 2)));
	writeLooseFile("RAIN.WAV", TestKit::WavWriter::write(TestKit::WavWriter::FORMAT_PCM, 2, 22050, 16, ramp(8, 3)));
	writeLooseFile("TRIO.WAV", TestKit::WavWriter::write(TestKit::WavWriter::FORMAT_PCM, 3, 22050, 8, ramp(6, 0)));
	TestKit::VocWriter badEof;
	badEof.eofByte = 0;
	badEof.addSound(200, { 1 });
	writeLooseFile("BADEOF.VOC", badEof.write());
	writeLooseFile("BASH.VOCX", makeVoc(ramp(5, 0)));
	writeLooseFile("BASH", makeVoc(ramp(5, 0)));

	const std::string audioDataPath = std::string(GREYVAULT_SOURCE_DIR) + "/data/audio/";
	AudioManager manager(FakeOpenAL::getFunctions());
	const std::string log =
	    TestKit::captureStderr([&] { manager.init(1.0, 1.0, 4, 0, false, "/etc/timidity/freepats.cfg", audioDataPath); });
	EXPECT_EQ(
	    (std::vector<std::string> { "Initializing.", "Error: Invalid EOF byte \"0\".", "Error: Couldn't init .VOC file \"BADEOF.VOC\".",
	                                "Error: Unsupported .WAV channel count (3) in \"TRIO.WAV\"." }),
	    TestKit::getLogMessages(log));
	EXPECT_FALSE(manager.getSingleInstanceSounds().empty());

	const std::pair<const char *, Bytes> loaded[] = {
		{ "BASH.VOC", ramp(30, 1) }, { "BASH.voc", ramp(40, 2) }, { "RAIN.WAV", ramp(8, 3) }, { "THUNDER.VOC", ramp(20, 0) }
	};
	EXPECT_EQ(static_cast<int>(std::size(loaded)), manager.getSoundBufferCount());
	for (const auto &[name, samples] : loaded)
	{
		const std::optional<ALuint> buffer = manager.tryGetSoundBuffer(name);
		ASSERT_TRUE(buffer.has_value()) << name;
		EXPECT_EQ(samples, fake.buffers.at(*buffer).samples) << name;
	}

	EXPECT_EQ(AL_FORMAT_STEREO16, fake.buffers.at(manager.tryGetSoundBuffer("RAIN.WAV").value()).format);
	EXPECT_EQ(22050, fake.buffers.at(manager.tryGetSoundBuffer("RAIN.WAV").value()).frequency);
	EXPECT_EQ(0, fake.refusedCallCount);
}

// Missing lists are warnings; the sounds still load.
TEST_F(AudioManagerTest, MissingListsAreWarnings)
{
	const TestKit::TempDirectory empty;
	this->manager = std::make_unique<AudioManager>(FakeOpenAL::getFunctions());
	const std::string log =
	    TestKit::captureStderr([&] { this->manager->init(1.0, 1.0, 2, 0, false, "/etc/timidity/freepats.cfg", empty.getPath()); });
	const std::string &path = empty.getPath();
	EXPECT_EQ((std::vector<std::string> { "Initializing.", "Error: Could not find \"" + path + "SingleInstanceSounds.txt\".",
	                                      "Warning: Missing SingleInstanceSounds.txt in \"" + path + "\".",
	                                      "Error: Could not find \"" + path + "VocRepair.txt\".",
	                                      "Warning: Missing VocRepair.txt in \"" + path + "\"." }),
	          TestKit::getLogMessages(log));
	EXPECT_TRUE(this->manager->getSingleInstanceSounds().empty());
	EXPECT_TRUE(this->manager->getVocRepairs().empty());
	EXPECT_EQ(ramp(100, 0), this->fake.buffers.at(this->manager->tryGetSoundBuffer(BASH).value()).samples);
}
