#include <algorithm>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "kit/BsaWriter.h"
#include "kit/ByteFile.h"
#include "kit/CommandRun.h"
#include "kit/MidiWriter.h"
#include "kit/TempDirectory.h"

// The developer tool's music command streams a song through the audio manager into OpenAL's wave writer;
// sox measures each second of what came out.
namespace
{
	class MusicCommandTest : public testing::Test
	{
	protected:
		TestKit::TempDirectory temp;

		void SetUp() override
		{
			// A second and a half: three half-note chords at 120 beats a minute.
			TestKit::MidiWriter writer;
			writer.addTempo(500000).addProgramChange(0, 0);
			writer.addNote(0, 60, 110, 96).addNote(0, 67, 110, 96).addNote(0, 72, 110, 96);
			this->temp.writeFile("game/GLOBAL.BSA", TestKit::BsaWriter().build());
			this->temp.writeFile("game/SONG.MID", TestKit::asString(writer.write()));
		}

		TestKit::CommandRun play(const std::vector<std::string> &arguments)
		{
			std::vector<std::string> all = { "music", this->temp.file("game") };
			all.insert(all.end(), arguments.begin(), arguments.end());
			return TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, all, this->temp,
			                                { "HOME=" + this->temp.file("home"), "XDG_CONFIG_HOME=" + this->temp.file("config") });
		}

		// The RMS amplitude of one second of the capture.
		double rmsOfSecond(const std::string &wavName, int second)
		{
			const TestKit::CommandRun run = TestKit::CommandRun::run(
			    "sox", { this->temp.file(wavName), "-n", "trim", std::to_string(second), "1", "stat" }, this->temp);
			EXPECT_EQ(0, run.status) << "sox is not installed or failed (scripts/install-deps.sh --tests installs it).\n" << run.errors;
			const std::string label = "RMS     amplitude:";
			const size_t position = run.errors.find(label);
			return (position == std::string::npos) ? -1.0 : std::stod(run.errors.substr(position + label.size()));
		}
	};
} // namespace

TEST_F(MusicCommandTest, TheCaptureHoldsTheSongThenSilence)
{
	// The writer runs on the wall clock, so on a busy machine the song may start a little late: it is looked for
	// in the first four seconds, and the fifth must be silent.
	const TestKit::CommandRun run = this->play({ "SONG.MID", "5", this->temp.file("song.wav") });
	ASSERT_EQ(0, run.status) << run.errors;
	EXPECT_EQ("SONG.MID -> " + this->temp.file("song.wav") + "\n", run.output);
	EXPECT_THAT(run.errors, testing::HasSubstr("] Playing music SONG.MID.\n"));
	double loudest = 0.0;
	for (int second = 0; second < 4; second++)
	{
		loudest = std::max(loudest, this->rmsOfSecond("song.wav", second));
	}

	EXPECT_GT(loudest, 0.005);
	EXPECT_LT(this->rmsOfSecond("song.wav", 4), 0.0001);
}

TEST_F(MusicCommandTest, RefusesWhatItCannotPlay)
{
	TestKit::CommandRun run = this->play({ "NOPE.MID", "1", this->temp.file("nope.wav") });
	EXPECT_EQ(1, run.status);
	EXPECT_THAT(run.errors, testing::HasSubstr("Warning: Failed to play music NOPE.MID.\n"));
	EXPECT_THAT(run.errors, testing::HasSubstr("\"NOPE.MID\" didn't play.\n"));

	run = this->play({ "SONG.MID", "long", this->temp.file("x.wav") });
	EXPECT_EQ(1, run.status);
	EXPECT_THAT(run.errors, testing::HasSubstr("The length \"long\" is not a number of seconds above 0 and at most 3600.\n"));

	run = this->play({ "SONG.MID" });
	EXPECT_EQ(1, run.status);
	EXPECT_THAT(run.errors, testing::HasSubstr("Expected a game folder, a music file name, a number of seconds and an output file.\n"));
}
