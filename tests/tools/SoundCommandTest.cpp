#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "kit/BsaWriter.h"
#include "kit/ByteFile.h"
#include "kit/CommandRun.h"
#include "kit/TempDirectory.h"
#include "kit/VocWriter.h"

// The developer tool's sound command plays through the audio manager into OpenAL's wave writer; sox measures
// what came out.
namespace
{
	struct Loudness
	{
		double rms = 0.0;
		double energy = 0.0; // rms² × samples: independent of how much silence the capture holds.
	};

	// A game folder holding a 0.3 s tone, and a home whose options set the sound volume.
	class SoundCommandTest : public testing::Test
	{
	protected:
		TestKit::TempDirectory temp;

		void SetUp() override
		{
			std::vector<uint8_t> samples(3333);
			for (size_t i = 0; i < samples.size(); i++)
			{
				samples[i] =
				    static_cast<uint8_t>(128.0 + (90.0 * std::sin(static_cast<double>(i) * 2.0 * 3.14159265358979 * 500.0 / 11111.0)));
			}

			TestKit::VocWriter voc;
			voc.addSound(TestKit::VocWriter::divisorForRate(11025), samples).addTerminator();
			this->temp.writeFile("game/GLOBAL.BSA", TestKit::BsaWriter().build());
			this->temp.writeFile("game/TONE.VOC", TestKit::asString(voc.write()));
		}

		TestKit::CommandRun play(const std::vector<std::string> &arguments, double soundVolume = 1.0)
		{
			this->temp.writeFile("config/Greyvault/options/options-changes.txt",
			                     "[Audio]\nSoundVolume=" + std::to_string(soundVolume) + "\n");
			std::vector<std::string> all = { "sound", this->temp.file("game") };
			all.insert(all.end(), arguments.begin(), arguments.end());
			return TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, all, this->temp,
			                                { "HOME=" + this->temp.file("home"), "XDG_CONFIG_HOME=" + this->temp.file("config") });
		}

		Loudness measure(const std::string &wavName, int channel)
		{
			const TestKit::CommandRun run =
			    TestKit::CommandRun::run("sox", { this->temp.file(wavName), "-n", "remix", std::to_string(channel), "stat" }, this->temp);
			EXPECT_EQ(0, run.status) << "sox is not installed or failed (scripts/install-deps.sh --tests installs it).\n" << run.errors;
			const auto valueOf = [&run](const std::string &label)
			{
				const size_t position = run.errors.find(label);
				return (position == std::string::npos) ? -1.0 : std::stod(run.errors.substr(position + label.size()));
			};

			Loudness loudness;
			loudness.rms = valueOf("RMS     amplitude:");
			loudness.energy = loudness.rms * loudness.rms * valueOf("Samples read:");
			return loudness;
		}
	};
} // namespace

// The listener faces +x with +y up: a sound at -z is on its left, one at +z on its right.
TEST_F(SoundCommandTest, APositionalSoundIsLouderOnItsSide)
{
	for (const auto &[wavName, z, louder, quieter] :
	     { std::tuple<const char *, const char *, int, int> { "left.wav", "-2", 1, 2 }, { "right.wav", "2", 2, 1 } })
	{
		const TestKit::CommandRun run = this->play({ "TONE.VOC", this->temp.file(wavName), "0", "0", z });
		ASSERT_EQ(0, run.status) << run.errors;
		EXPECT_EQ("TONE.VOC -> " + this->temp.file(wavName) + "\n", run.output);
		const Loudness near = this->measure(wavName, louder);
		const Loudness far = this->measure(wavName, quieter);
		EXPECT_GT(near.rms, 0.01) << wavName;
		EXPECT_GE(near.rms, 2.0 * far.rms) << wavName;
	}
}

TEST_F(SoundCommandTest, HalfTheSoundVolumeHalvesTheAmplitude)
{
	ASSERT_EQ(0, this->play({ "TONE.VOC", this->temp.file("full.wav") }, 1.0).status);
	ASSERT_EQ(0, this->play({ "TONE.VOC", this->temp.file("half.wav") }, 0.5).status);
	for (const int channel : { 1, 2 })
	{
		const Loudness full = this->measure("full.wav", channel);
		const Loudness half = this->measure("half.wav", channel);
		ASSERT_GT(full.energy, 0.0);
		EXPECT_NEAR(0.5, std::sqrt(half.energy / full.energy), 0.02) << channel;
	}
}

TEST_F(SoundCommandTest, RefusesWhatItCannotPlay)
{
	TestKit::CommandRun run = this->play({ "NOPE.VOC", this->temp.file("nope.wav") });
	EXPECT_EQ(1, run.status);
	EXPECT_THAT(run.errors, testing::HasSubstr("Error: Expected .VOC file \"NOPE.VOC\" to be loaded.\n"));
	EXPECT_THAT(run.errors, testing::HasSubstr("\"NOPE.VOC\" didn't play.\n"));

	run = this->play({ "TONE.VOC", this->temp.file("x.wav"), "0", "left", "0" });
	EXPECT_EQ(1, run.status);
	EXPECT_THAT(run.errors, testing::HasSubstr("The point \"0 left 0\" is not three numbers.\n"));

	run = this->play({ "TONE.VOC" });
	EXPECT_EQ(1, run.status);
	EXPECT_THAT(run.errors, testing::HasSubstr("Expected a game folder, a sound name, an output file and optionally a point x y z.\n"));

	run = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "sound", this->temp.file("nowhere"), "TONE.VOC", this->temp.file("y.wav") },
	                               this->temp);
	EXPECT_EQ(1, run.status);
}
