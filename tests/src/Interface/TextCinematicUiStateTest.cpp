#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"

#include "Game/FramePacer.h"
#include "Game/FrameStage.h"
#include "Game/Game.h"
#include "Interface/TextCinematicUiState.h"
#include "kit/BootedGame.h"
#include "kit/ScreenPictures.h"
#include "kit/SpeechClips.h"
#include "kit/TestPatterns.h"
#include "kit/TextAssetWriter.h"

namespace
{
	using TestKit::captureStderr;

	constexpr int VISION_INDEX = 0; // Key 1400, whose clips the tests write.
	constexpr int DEATH_INDEX = 1;  // Key 1402, the kit's narration naming the player twice.
	constexpr int HESKO_INDEX = 2;
	constexpr char PLAYER_NAME[] = "Tarn";

	std::string makeWord(char letter)
	{
		return std::string(59, letter); // With its space, one wrapped line.
	}

	// Narration of the given number of wrapped lines, "a...", "b...", and so on.
	std::string makeNarration(int lineCount)
	{
		std::string text;
		for (int i = 0; i < lineCount; i++)
		{
			text += (i > 0 ? " " : "") + makeWord(static_cast<char>('a' + i));
		}

		return text;
	}

	// A started game of either edition; the test may write voice clips and change TEMPLATE.DAT first.
	class TextCinematicUiTest : public testing::Test
	{
	protected:
		TestKit::BootedGame booted;
		int finishCount = 0;

		void boot(bool floppyVersion, const std::vector<std::string> &clipNames = {},
		          int clipMilliseconds = TestKit::SpeechClips::CLIP_MILLISECONDS)
		{
			bool started = false;
			std::string error;
			const std::string log = captureStderr(
			    [&]()
			    {
				    started = this->booted.boot(
				        floppyVersion, &error,
				        [&]()
				        { ASSERT_TRUE(TestKit::SpeechClips::write(this->booted.folders.getGamePath(), clipNames, clipMilliseconds)); });
			    });

			ASSERT_TRUE(started) << error << log;
		}

		// Key 1400's narration, written into the installation before boot.
		void setVisionNarration(const std::string &narration)
		{
			TestKit::SyntheticInstallation &installation = this->booted.folders.installation;
			for (TestKit::TextAssetWriter::TemplateEntry &entry : installation.assets.templates)
			{
				if (entry.key == 1400)
				{
					entry.lines = TestKit::TextAssetWriter::makeTemplateLines({ narration });
				}
			}

			installation.files["TEMPLATE.DAT"] = TestKit::TextAssetWriter::writeTemplateDat(installation.assets.templates);
		}

		Game &game() { return *this->booted.game; }

		std::string open(int definitionIndex)
		{
			this->game().player.displayName = PLAYER_NAME;
			TextCinematicUiInitInfo::init(definitionIndex, 0.1, [this]() { this->finishCount++; });
			return captureStderr(
			    [&]()
			    {
				    this->game().setNextContext(TextCinematicUI::ContextName);
				    this->game().handleContextChanges();
			    });
		}

		std::string getSubtitle()
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getTextBoxText(uiManager.getElementByName(TextCinematicUI::SubtitlesTextBoxName));
		}

		// One update as the frame loop makes it: the frame's own time is the game's newest, the step the world's.
		void runFrame(double seconds)
		{
			this->game().frameTimeHistory.front() = seconds;
			const double dt = FramePacer::makeDeltaTime(std::llround(seconds * static_cast<double>(FramePacer::NANOSECONDS_PER_SECOND)));
			captureStderr([dt]() { TextCinematicUI::update(dt); });
		}

		// Updates every few milliseconds, as frames do, until the condition holds; false after five seconds.
		bool updateUntil(const std::function<bool()> &condition)
		{
			const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
			while (std::chrono::steady_clock::now() < deadline)
			{
				this->runFrame(0.002);
				this->game().audioManager.update();
				if (condition())
				{
					return true;
				}

				std::this_thread::sleep_for(std::chrono::milliseconds(2));
			}

			return false;
		}
	};

	using TextCinematicUiDeathTest = TextCinematicUiTest;

	class TextCinematicCdPagesTest : public TextCinematicUiTest, public testing::WithParamInterface<int>
	{
	};
} // namespace

TEST(TextCinematicPagesTest, WrappedLinesAreGroupedInThreesWithThePlayersName)
{
	const std::string a = makeWord('a'), b = makeWord('b'), c = makeWord('c'), d = makeWord('d'), e = makeWord('e'), f = makeWord('f'),
	                  g = makeWord('g');

	struct PagesCase
	{
		std::string narration;
		std::vector<std::string> pages;
	};

	const PagesCase cases[] = { { makeNarration(7), { a + "\n" + b + "\n" + c, d + "\n" + e + "\n" + f, g } },
		                        { makeNarration(3), { a + "\n" + b + "\n" + c } },
		                        { makeNarration(1), { a } },
		                        { "", {} },
		                        { "%pcf, hear me. %pcf, wake.", { "Tarn, hear me. Tarn, wake." } } };

	for (const PagesCase &pagesCase : cases)
	{
		SCOPED_TRACE(pagesCase.narration);
		EXPECT_EQ(TextCinematicUI::makeSubtitlePages(pagesCase.narration, PLAYER_NAME), pagesCase.pages);
	}

	// The name goes in before wrapping: a long name pushes the next word onto the second line.
	const std::vector<std::string> named = TextCinematicUI::makeSubtitlePages("%pcf " + std::string(40, 'x'), std::string(30, 'N'));
	EXPECT_EQ(named, (std::vector<std::string> { std::string(30, 'N') + "\n" + std::string(40, 'x') }));
}

TEST(TextCinematicSpeechTest, ClipsComeInPairsPerPage)
{
	TextCinematicSpeechState speech;
	speech.templateDatKey = 1400;
	EXPECT_EQ(speech.getVoiceFilename(0), "SPEECH/1400_00A.VOC");
	EXPECT_EQ(speech.getVoiceFilename(1), "SPEECH/1400_00B.VOC");
	EXPECT_EQ(speech.getVoiceFilename(2), "SPEECH/1400_01A.VOC");
	EXPECT_EQ(speech.getVoiceFilename(23), "SPEECH/1400_11B.VOC");
}

TEST_F(TextCinematicUiTest, FloppyClicksTurnThePagesThenFinishAndTheAnimationLoops)
{
	this->boot(true);
	const int speechKeyBefore = TextCinematicUI::state.speechState.templateDatKey;
	const TextCinematicUiState &state = TextCinematicUI::state;
	const std::string log = this->open(DEATH_INDEX);
	EXPECT_TRUE(log.empty()) << log;

	const std::vector<std::string> pages = TextCinematicUI::makeSubtitlePages(TestKit::TextCinematicNarrations::Death, PLAYER_NAME);
	ASSERT_EQ(pages.size(), 3u);
	EXPECT_EQ(state.subtitlePages, pages);
	EXPECT_EQ(this->getSubtitle(), pages[0]);
	EXPECT_NE(pages[0].find("Your road ends here, Tarn."), std::string::npos) << pages[0];

	const UiManager &uiManager = this->game().uiManager;
	const Color color = uiManager.getTextBox(uiManager.getElementByName(TextCinematicUI::SubtitlesTextBoxName)).textColor;
	EXPECT_EQ((std::array<int, 4> { color.r, color.g, color.b, color.a }), (std::array<int, 4> { 105, 174, 207, 255 }));
	EXPECT_FALSE(uiManager.getElement(this->game().cursorImageElementID).active);

	// The animation's four images loop.
	ASSERT_EQ(state.animTextureIDs.getCount(), TestKit::ScreenPictures::ANIMATION_FRAME_COUNT);
	const int imageID = uiManager.getElementByName(TextCinematicUI::ImageElementName);
	EXPECT_EQ(uiManager.getImageTextureID(imageID), state.animTextureIDs[0]);
	TextCinematicUI::update(0.45);
	EXPECT_EQ(state.animImageIndex, 0);
	TextCinematicUI::update(0.1);
	EXPECT_EQ(state.animImageIndex, 1);
	EXPECT_EQ(uiManager.getImageTextureID(imageID), state.animTextureIDs[1]);

	// No speech on the floppy edition: the speech state stays as an earlier scene left it.
	EXPECT_EQ(state.speechState.templateDatKey, speechKeyBefore);
	EXPECT_EQ(this->game().audioManager.getSoundInstanceCount(), 0);

	TextCinematicUI::onSkipButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(this->getSubtitle(), pages[1]);
	TextCinematicUI::onSkipButtonSelected(MouseButtonType::Right);
	EXPECT_EQ(this->getSubtitle(), pages[2]);
	EXPECT_EQ(this->finishCount, 0);
	TextCinematicUI::onSkipButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(this->getSubtitle(), pages[2]);
	EXPECT_EQ(state.subtitleIndex, 2);
	EXPECT_EQ(this->finishCount, 1);

	// The skip action ends the scene when performed only.
	TextCinematicUI::onSkipInputAction(InputActionCallbackValues(&this->game(), false, true, false));
	EXPECT_EQ(this->finishCount, 1);
	TextCinematicUI::onSkipInputAction(InputActionCallbackValues(&this->game(), true, false, false));
	EXPECT_EQ(this->finishCount, 2);

	captureStderr([]() { TextCinematicUI::destroy(); });
}

TEST_F(TextCinematicUiTest, ClosingFreesTheAnimationAndShowsTheCursor)
{
	this->boot(true);
	const int texturesBefore = this->booted.backend->getCount(TestKit::RecordingRenderBackend::ResourceKind::UiTexture);
	this->open(HESKO_INDEX);
	const TextCinematicUiState &state = TextCinematicUI::state;
	EXPECT_EQ(this->getSubtitle(), TestKit::TextCinematicNarrations::DeathHesko);
	const UiManager &uiManager = this->game().uiManager;
	const Color color = uiManager.getTextBox(uiManager.getElementByName(TextCinematicUI::SubtitlesTextBoxName)).textColor;
	EXPECT_EQ((std::array<int, 4> { color.r, color.g, color.b, color.a }), (std::array<int, 4> { 251, 207, 8, 255 }));
	EXPECT_GT(this->booted.backend->getCount(TestKit::RecordingRenderBackend::ResourceKind::UiTexture), texturesBefore);

	captureStderr([]() { TextCinematicUI::destroy(); });
	EXPECT_EQ(this->booted.backend->getCount(TestKit::RecordingRenderBackend::ResourceKind::UiTexture), texturesBefore);
	EXPECT_EQ(state.contextInstID, -1);
	EXPECT_EQ(state.animImageIndex, -1);
	EXPECT_EQ(state.subtitleIndex, -1);
	EXPECT_EQ(state.textCinematicDefinitionIndex, -1);
	EXPECT_TRUE(uiManager.getElement(this->game().cursorImageElementID).active);
}

TEST_F(TextCinematicUiTest, AMissingAnimationShowsOnlyTheSubtitles)
{
	this->booted.folders.installation.files.erase("VISION.FLC");
	this->boot(true);
	const std::string log = this->open(DEATH_INDEX);
	EXPECT_NE(log.find("Error: Couldn't get palette ID for \"VISION.FLC\"."), std::string::npos) << log;
	EXPECT_EQ(TextCinematicUI::state.animTextureIDs.getCount(), 0);
	EXPECT_EQ(this->game().uiManager.getElementByName(TextCinematicUI::ImageElementName), -1);
	TextCinematicUI::update(1.0);
	EXPECT_EQ(TextCinematicUI::state.animImageIndex, 0);
	EXPECT_FALSE(this->getSubtitle().empty());
	captureStderr([]() { TextCinematicUI::destroy(); });
}

// The CD edition speaks: page 0 during clips 00A and 00B, page 1 from 01A, the end once 01A's length has passed and
// 01B is missing. A narration of one page (two lines) shows nothing during 01A.
TEST_P(TextCinematicCdPagesTest, PagesFollowTheVoiceClipsAndTheSceneEndsWhenTheyRunOut)
{
	const int lineCount = GetParam();
	this->setVisionNarration(makeNarration(lineCount));
	this->boot(false, { "1400_00A.VOC", "1400_00B.VOC", "1400_01A.VOC" });
	const TextCinematicUiState &state = TextCinematicUI::state;
	this->open(VISION_INDEX);
	const std::vector<std::string> pages = TextCinematicUI::makeSubtitlePages(makeNarration(lineCount), PLAYER_NAME);
	ASSERT_EQ(state.speechState.templateDatKey, 1400);
	EXPECT_EQ(this->getSubtitle(), pages[0]);

	ASSERT_TRUE(this->updateUntil([&]() { return state.speechState.nextVoiceIndex == 2; }));
	EXPECT_EQ(this->getSubtitle(), pages[0]);

	ASSERT_TRUE(this->updateUntil([&]() { return state.speechState.nextVoiceIndex == 3; }));
	EXPECT_EQ(state.subtitleIndex, 1);
	EXPECT_EQ(this->getSubtitle(), (pages.size() > 1) ? pages[1] : std::string());
	EXPECT_EQ(this->finishCount, 0);

	ASSERT_TRUE(this->updateUntil([&]() { return this->finishCount > 0; }));
	EXPECT_LE(state.speechState.clipSecondsLeft, 0.0);
	EXPECT_EQ(state.speechState.nextVoiceIndex, 3);

	// Until the switch, every update calls back again; the skip button changes nothing on this edition.
	this->runFrame(0.01);
	EXPECT_EQ(this->finishCount, 2);
	TextCinematicUI::onSkipButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(state.subtitleIndex, 1);
	EXPECT_EQ(this->finishCount, 2);
	captureStderr([]() { TextCinematicUI::destroy(); });
}

INSTANTIATE_TEST_SUITE_P(NarrationLines, TextCinematicCdPagesTest, testing::Values(4, 2));

// A clip lasts its length on the frame clock, whatever the audio device's own clock says: time passing between frames
// turns no page, and frames that add up to the clip's length turn it while the device may still be playing it.
TEST_F(TextCinematicUiTest, CdClipsLastTheirLengthOnTheFrameClock)
{
	constexpr int CLIP_MILLISECONDS = 200;
	this->boot(false, { "1400_00A.VOC", "1400_00B.VOC", "1400_01A.VOC" }, CLIP_MILLISECONDS);
	const TextCinematicUiState &state = TextCinematicUI::state;
	this->open(VISION_INDEX);
	this->runFrame(0.05);
	ASSERT_EQ(state.speechState.nextVoiceIndex, 1);

	// Three times the clip's length of the wall clock and a frame of none: the first clip goes on.
	std::this_thread::sleep_for(std::chrono::milliseconds(3 * CLIP_MILLISECONDS));
	this->runFrame(0.0);
	this->game().audioManager.update();
	EXPECT_EQ(state.speechState.nextVoiceIndex, 1);

	// Frames of the clip's length, far quicker than the wall clock: the next clip and then the next page.
	for (int i = 0; i < 3; i++)
	{
		this->runFrame(0.05);
		EXPECT_EQ(state.speechState.nextVoiceIndex, 1) << "after frame " << i;
	}

	this->runFrame(0.1);
	EXPECT_EQ(state.speechState.nextVoiceIndex, 2);
	EXPECT_TRUE(this->game().audioManager.anyPlayingSounds("SPEECH/1400_00B.VOC"));
	for (int i = 0; i < 5; i++)
	{
		this->runFrame(0.05);
	}

	EXPECT_EQ(state.speechState.nextVoiceIndex, 3);
	EXPECT_EQ(state.subtitleIndex, 1);
	EXPECT_EQ(this->finishCount, 0);
	captureStderr([]() { TextCinematicUI::destroy(); });
}

// In the frame loop, a frame far slower than the world's longest step: the voice plays on through it on the device, so
// it counts in full and the next clip starts in the first frame after the last one's end, not a silence later. A clip
// started late plays from its start, so it is given its whole length from there and the next doesn't cut into it.
TEST_F(TextCinematicUiTest, CdClipsFollowOnAfterASlowFrame)
{
	constexpr int64_t CLIP_NANOSECONDS = 200000000;
	constexpr int64_t SLOW_NANOSECONDS = 300000000;
	static_assert(SLOW_NANOSECONDS > FramePacer::MAX_DELTA_NANOSECONDS);
	this->boot(false, { "1400_00A.VOC", "1400_00B.VOC", "1400_01A.VOC" }, static_cast<int>(CLIP_NANOSECONDS / 1000000));
	Game &game = this->game();
	game.player.displayName = PLAYER_NAME;
	const TextCinematicSpeechState &speech = TextCinematicUI::state.speechState;

	// On the frame clock: when each frame began, when each clip started and when the scene first called back.
	TestKit::FakeFrameClock clock;
	std::vector<int64_t> frameStarts, clipStarts;
	int64_t finishedAt = -1;
	captureStderr(
	    [&]()
	    {
		    this->booted.runFrames(40, clock.makeHost(),
		                           [&](int frame, FrameStage stage)
		                           {
			                           if ((stage == FrameStage::Input) && (frame == 1))
			                           {
				                           TextCinematicUiInitInfo::init(VISION_INDEX, 0.1, [this]() { this->finishCount++; });
				                           game.setNextContext(TextCinematicUI::ContextName);
			                           }
			                           else if (stage == FrameStage::Tick)
			                           {
				                           frameStarts.push_back(clock.now);
				                           while (static_cast<int>(clipStarts.size()) < speech.nextVoiceIndex)
				                           {
					                           clipStarts.push_back(clock.now);
				                           }

				                           if ((this->finishCount > 0) && (finishedAt < 0))
				                           {
					                           finishedAt = clock.now;
				                           }
			                           }
			                           else if ((stage == FrameStage::CleanUp) && (frame == 3))
			                           {
				                           clock.now += SLOW_NANOSECONDS;
			                           }
		                           });
	    });

	// The first frame that begins once the given time has passed.
	const auto firstFrameFrom = [&frameStarts](int64_t time)
	{
		const auto found = std::lower_bound(frameStarts.begin(), frameStarts.end(), time);
		return (found != frameStarts.end()) ? *found : int64_t(-1);
	};

	ASSERT_EQ(clipStarts.size(), 3u);
	EXPECT_EQ(clipStarts[0], frameStarts[0]);
	ASSERT_GE(frameStarts[3] - frameStarts[2], SLOW_NANOSECONDS);
	EXPECT_EQ(clipStarts[1], frameStarts[3]) << "clip 0 ends " << (clipStarts[0] + CLIP_NANOSECONDS - frameStarts[0]) / 1000000
	                                         << " ms in, the slow frame begins " << (frameStarts[3] - frameStarts[0]) / 1000000 << " ms in";
	EXPECT_EQ(clipStarts[1], firstFrameFrom(clipStarts[0] + CLIP_NANOSECONDS));
	EXPECT_EQ(clipStarts[2], firstFrameFrom(clipStarts[1] + CLIP_NANOSECONDS));
	EXPECT_EQ(finishedAt, firstFrameFrom(clipStarts[2] + CLIP_NANOSECONDS));
}

TEST_F(TextCinematicUiTest, CdWithoutClipsWarnsOnceThenFinishes)
{
	this->boot(false);
	this->open(VISION_INDEX);
	this->game().frameTimeHistory.front() = 0.01;
	const std::string firstLog = captureStderr([]() { TextCinematicUI::update(0.01); });
	EXPECT_NE(firstLog.find("SPEECH/1400_00A.VOC"), std::string::npos) << firstLog;
	EXPECT_EQ(firstLog.find('\n'), firstLog.rfind('\n')) << firstLog; // One line.
	EXPECT_EQ(this->finishCount, 0);

	const std::string secondLog = captureStderr([]() { TextCinematicUI::update(0.01); });
	EXPECT_TRUE(secondLog.empty()) << secondLog;
	EXPECT_EQ(this->finishCount, 1);
	captureStderr([]() { TextCinematicUI::destroy(); });
}

TEST_F(TextCinematicUiTest, ClosingDuringAClipStopsIt)
{
	this->boot(false, { "1400_00A.VOC" }, 3000);
	this->open(VISION_INDEX);
	TextCinematicUI::update(0.01);
	ASSERT_TRUE(this->game().audioManager.anyPlayingSounds("SPEECH/1400_00A.VOC"));
	captureStderr([]() { TextCinematicUI::destroy(); });
	EXPECT_FALSE(this->game().audioManager.anyPlayingSounds("SPEECH/1400_00A.VOC"));
}

TEST_F(TextCinematicUiDeathTest, CallerErrorsAreFatal)
{
	EXPECT_DEATH(TextCinematicUiInitInfo::init(0, 0.0, []() {}), "Assertion failed: secondsPerImage > 0\\.0");
	this->boot(true);
	TextCinematicUiInitInfo::init(3, 0.1, []() {});
	EXPECT_DEATH(
	    {
		    this->game().setNextContext(TextCinematicUI::ContextName);
		    this->game().handleContextChanges();
	    },
	    "Index '3' out of bounds\\.");
}
