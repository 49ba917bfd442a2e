#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "gtest/gtest.h"

#include "kit/AutomapPictures.h"
#include "kit/ByteFile.h"
#include "kit/CharacterSheetKit.h"
#include "kit/CompleteInstallation.h"
#include "kit/ExeImageBuilder.h"
#include "kit/GameWorldPictures.h"
#include "kit/ProgramUnderXvfb.h"
#include "kit/ProvinceMapPlaces.h"
#include "kit/ScreenPictures.h"
#include "kit/StaticNpcHall.h"

#include "Assets/ExeDataEquipment.h"
#include "Assets/ExeDataLocations.h"
#include "Math/Color.h"
#include "Math/Vector2i.h"

namespace
{
	using Program = TestKit::ProgramUnderXvfb;
	using Renderer = Program::Renderer;

	// Heard music is far above this; OpenAL's wave output of nothing playing is exact silence.
	constexpr double AUDIBLE_RMS = 0.001;

	// The middles of the pause menu's Load and Save buttons, across.
	constexpr int LOAD_BUTTON_X = 121;
	constexpr int SAVE_BUTTON_X = 199;

	// The game world's scene above the bar, in classic rows.
	constexpr int SCENE_HEIGHT = 146;

	// The province the new character comes from.
	constexpr int PROVINCE_ID = 6;

	// The game world's scene fills the window across and the top 73.5 % down (530 of 720 rows).
	constexpr int SCENE_WINDOW_HEIGHT = 530;

	// The generated dark pattern's fill, under every text pop-up and camping box.
	constexpr uint8_t POP_UP_FILL[] = { 28, 24, 36 };

	// A sound over the music makes half a second at least this much louder than the music alone.
	constexpr double MIN_SOUND_GAIN = 1.2;

	// The kit's music plays a piece of eight half-second notes: its loudness over this long is the same wherever it
	// begins.
	constexpr double MUSIC_PIECE_SECONDS = 4.0;

	// Screenshots taken after an input by when the frame that handled it shows: each shows the frame drawn before its
	// key was handled, and the key comes after the input.
	constexpr int SCREENSHOTS_TO_SEE_AN_INPUT = 3;

	// The player's turning speed by keys, of the default 4.0: slow enough that a frame turns by a few degrees.
	constexpr double TURN_SENSITIVITY = 0.5;

	// The middle of the game world's scene, across.
	constexpr int SCENE_MIDDLE_X = Program::WINDOW_WIDTH / 2;

	// The rows a turn reads what it faces from: the scene's middle row down to near its bottom.
	constexpr int FACING_FIRST_ROW = SCENE_WINDOW_HEIGHT / 2;
	constexpr int FACING_END_ROW = (SCENE_WINDOW_HEIGHT * 19) / 20;

	// The least sum of the sky's mean components' changes from day to night; the kit's sky palette has two or more
	// steps between entries' components.
	constexpr double MIN_SKY_CHANGE = 8.0;

	// The trigger texts' colour; no palette entry has it.
	constexpr const char *TRIGGER_TEXT_COLOR = "#D77908";

	// A screenshot's pixels as 8-bit RGB.
	struct Frame
	{
		int width = 0;
		int height = 0;
		std::vector<uint8_t> rgb;

		const uint8_t *at(int x, int y) const { return &this->rgb[(static_cast<size_t>(y) * this->width + x) * 3]; }
	};

	Frame readFrame(const std::string &path)
	{
		Frame frame;
		FILE *pipe = popen(("convert '" + path + "' -alpha off -depth 8 ppm:- 2>/dev/null").c_str(), "r");
		if (pipe == nullptr)
		{
			return frame;
		}

		int maxValue = 0;
		if ((std::fscanf(pipe, "P6 %d %d %d", &frame.width, &frame.height, &maxValue) == 3) && (std::fgetc(pipe) != EOF) &&
		    (frame.width > 0) && (frame.height > 0) && (maxValue == 255))
		{
			frame.rgb.resize(static_cast<size_t>(frame.width) * frame.height * 3);
			if (std::fread(frame.rgb.data(), 1, frame.rgb.size(), pipe) != frame.rgb.size())
			{
				frame = Frame();
			}
		}
		else
		{
			frame = Frame();
		}

		pclose(pipe);
		return frame;
	}

	// The kit's textures and flats are PAL.COL entries, entry i being (i, 255 - i, i / 2); the sky's colours are none.
	bool isPaletteColor(const uint8_t *pixel)
	{
		return (pixel[1] == (255 - pixel[0])) && (pixel[2] == (pixel[0] / 2));
	}

	// The sky: pixels of the scene's top quarter that no PAL.COL entry gives, and their mean brightness (0 to 255).
	struct Sky
	{
		double share = 0.0;
		double brightness = 0.0;
		double red = 0.0, green = 0.0, blue = 0.0; // Its mean colour.
	};

	Sky probeSky(const Frame &frame)
	{
		Sky sky;
		long count = 0, total = 0, sum = 0;
		long sums[3] = {};
		for (int y = 0; y < std::min(SCENE_WINDOW_HEIGHT / 4, frame.height); y++)
		{
			for (int x = 0; x < frame.width; x++)
			{
				const uint8_t *pixel = frame.at(x, y);
				total++;
				if (!isPaletteColor(pixel))
				{
					count++;
					sum += pixel[0] + pixel[1] + pixel[2];
					for (int i = 0; i < 3; i++)
					{
						sums[i] += pixel[i];
					}
				}
			}
		}

		if (count > 0)
		{
			sky.share = static_cast<double>(count) / static_cast<double>(total);
			sky.brightness = static_cast<double>(sum) / static_cast<double>(count * 3);
			sky.red = static_cast<double>(sums[0]) / static_cast<double>(count);
			sky.green = static_cast<double>(sums[1]) / static_cast<double>(count);
			sky.blue = static_cast<double>(sums[2]) / static_cast<double>(count);
		}

		return sky;
	}

	// One whole game by real input, as a player plays it, per edition and renderer, on the kit's complete installation
	// (what `gvtool make-installation` writes).
	class PlayedThroughUnderXvfb : public testing::TestWithParam<std::tuple<bool, Renderer>>
	{
	protected:
		Program program { GREYVAULT_PROGRAM_PATH };

		// The start dungeon's music alone, as listenToTheMusicAlone hears it; -1 until heard.
		double dungeonMusicAlone = -1.0;

		void SetUp() override
		{
			ASSERT_TRUE(Program::checkToolsInstalled());
			std::string error;
			TestKit::SyntheticInstallation &installation = this->program.folders.installation;
			ASSERT_TRUE(TestKit::CompleteInstallation::add(installation, &error)) << error;

			// Weapons any new character can pay for, and clear weather all the time: fog would fade the colours the
			// probes look for.
			installation.exePlants[{ "Equipment", "WeaponBasePrices" }] =
			    std::vector<uint8_t>(ExeDataEquipment().weaponBasePrices.size(), 20);
			installation.exePlants[{ "Locations", "WeatherTable" }] = std::vector<uint8_t>(ExeDataLocations().weatherTable.size(), 0);

			// A label short enough that the shop lists' gold line shows the whole amount after it.
			installation.exePlants[{ "Services", "PlayerGoldRemaining" }] = TestKit::makeExeTextsPlant({ "Gold: " });
		}

		// Starts the run's edition on its renderer. The vision's narration has one voice clip; the player carries a light,
		// by which the walls near the start point show, and turns slowly enough that a frame turns by a few degrees.
		void start(bool showIntro)
		{
			std::string error;
			const Program::Launch launch = {
				std::get<0>(GetParam()), std::get<1>(GetParam()), showIntro,
				{ "1400_00A.VOC" },      "PlayerHasLight=true\n", "HorizontalSensitivity=" + std::to_string(TURN_SENSITIVITY) + "\n"
			};
			ASSERT_TRUE(this->program.start(launch, &error)) << error;
		}

		// The window pixel at the classic point shows the colour within the seconds.
		testing::AssertionResult showsAt(int classicX, int classicY, const std::string &color, int seconds = Program::PATIENCE_SECONDS)
		{
			std::string shown;
			if (this->program.waitForColorAt(Program::toWindowX(classicX), Program::toWindowY(classicY), color, &shown, seconds).empty())
			{
				return testing::AssertionFailure()
				       << "(" << classicX << ", " << classicY << ") shows " << shown << ", not " << color << "\n"
				       << this->program.getLogTail();
			}

			return testing::AssertionSuccess();
		}

		// A picture of the colour, not a stray pixel, shows in the frame within the seconds.
		testing::AssertionResult showsColor(const std::string &color, int seconds = Program::PATIENCE_SECONDS)
		{
			constexpr double MIN_SHARE = 0.05;
			double share = 0.0;
			const bool shown = Program::waitFor(
			    [&]()
			    {
				    const std::string path = this->program.takeScreenshot();
				    share = path.empty() ? 0.0 : Program::getColorShare(path, color);
				    return share >= MIN_SHARE;
			    },
			    seconds);
			if (!shown)
			{
				return testing::AssertionFailure() << color << " covers " << share << " of the frame\n" << this->program.getLogTail();
			}

			return testing::AssertionSuccess();
		}

		// The log holds no error line so far.
		testing::AssertionResult hasNoErrorLine() const
		{
			const std::string line = this->program.findErrorLine();
			if (!line.empty())
			{
				return testing::AssertionFailure() << line << "\n" << this->program.getLogTail();
			}

			return testing::AssertionSuccess();
		}

		// Something was heard since the mark.
		testing::AssertionResult isAudibleSince(size_t mark) const
		{
			const double loudness = this->program.getLoudnessSince(mark);
			if (loudness < AUDIBLE_RMS)
			{
				return testing::AssertionFailure() << "RMS amplitude " << loudness << " since byte " << mark << " of the audio\n"
				                                   << this->program.getLogTail();
			}

			return testing::AssertionSuccess();
		}

		// The loudness of the music alone, heard for a whole piece once the scene stands still: nothing the player does
		// sounds then. -1 when the scene doesn't come to rest.
		double listenToTheMusicAlone()
		{
			if (!this->waitForStandstill())
			{
				return -1.0;
			}

			const size_t mark = this->program.getAudioMark();
			return this->program.getLoudnessBetween(mark, Program::getAudioMarkAfter(mark, MUSIC_PIECE_SECONDS));
		}

		// A sound played between the marks, the later one taken once its effect showed: the loudest half second from the
		// first mark to a second past the later one (the mixer's delay) is louder than the music alone.
		testing::AssertionResult isHeardOverTheMusic(double musicAlone, size_t mark, size_t untilMark) const
		{
			constexpr double WINDOW_SECONDS = 0.5;
			const double loudest =
			    this->program.getLoudestWindowBetween(mark, Program::getAudioMarkAfter(untilMark, 1.0), WINDOW_SECONDS);
			if ((musicAlone <= 0.0) || (loudest < (musicAlone * MIN_SOUND_GAIN)))
			{
				return testing::AssertionFailure() << "RMS amplitude " << loudest << " at most in half seconds from byte " << mark
				                                   << " to " << untilMark << " of the audio, the music alone " << musicAlone << "\n"
				                                   << this->program.getLogTail();
			}

			return testing::AssertionSuccess();
		}

		// A signature of the game world's scene in a new screenshot; empty when none comes.
		std::string getSceneSignature()
		{
			const std::string path = this->program.takeScreenshot();
			return path.empty() ? std::string()
			                    : Program::probeRegion(path, Program::toWindowX(0), 0, Program::WINDOW_WIDTH - (2 * Program::CLASSIC_LEFT),
			                                           Program::toWindowY(SCENE_HEIGHT));
		}

		// Screenshots until two in a row show the same scene: the player has come to rest.
		bool waitForStandstill()
		{
			std::string before = this->getSceneSignature();
			return Program::waitFor(
			    [&]()
			    {
				    const std::string after = this->getSceneSignature();
				    const bool still = !after.empty() && (after == before);
				    before = after;
				    return still;
			    },
			    Program::PATIENCE_SECONDS);
		}

		// Screenshots until the condition, given each one's path and how many have been taken, holds; false when it
		// doesn't in time.
		bool watchScreenshots(const std::function<bool(const std::string &path, int taken)> &isDone)
		{
			int taken = 0;
			return Program::waitFor(
			    [&]()
			    {
				    const std::string path = this->program.takeScreenshot();
				    if (path.empty())
				    {
					    return false;
				    }

				    taken++;
				    return isDone(path, taken);
			    },
			    Program::PATIENCE_SECONDS);
		}

		// After an input that may come to nothing (a click out of reach): screenshots until one shows that it acted, or
		// until enough have been taken since it that the frame which handled it shows without its effect.
		bool actsOnScreen(const std::function<bool(const std::string &path)> &hasActed, int screenshotCount = SCREENSHOTS_TO_SEE_AN_INPUT)
		{
			bool acted = false;
			this->watchScreenshots(
			    [&](const std::string &path, int taken)
			    {
				    acted = hasActed(path);
				    return acted || (taken >= screenshotCount);
			    });
			return acted;
		}

		// The intro plays, each picture skipped by Escape once it shows, and the main menu shows with its music.
		void playIntro()
		{
			const bool floppyVersion = std::get<0>(GetParam());
			std::vector<const char *> pictures = { "INTRO.FLC", "TITLE.IMG", "QUOTE.IMG", "SCROLL.FLC", "SCROLL01.IMG" };
			if (floppyVersion)
			{
				pictures.erase(pictures.begin()); // The floppy edition begins with the title picture.
			}

			const size_t audioMark = this->program.getAudioMark();
			for (const char *picture : pictures)
			{
				ASSERT_FALSE(this->program.waitForPicture(picture).empty());
				ASSERT_TRUE(this->program.key("Escape"));
			}

			ASSERT_FALSE(this->program.waitForPicture("MENU.IMG").empty());
			EXPECT_TRUE(this->hasNoErrorLine());
			EXPECT_TRUE(this->isAudibleSince(audioMark));
		}

		// A new character from the main menu, through the vision, into the start dungeon: the game world's bar shows,
		// and the dungeon's music plays.
		void createCharacter()
		{
			const size_t creationMark = this->program.getAudioMark();
			ASSERT_TRUE(this->program.createCharacter(PROVINCE_ID));
			EXPECT_TRUE(this->isAudibleSince(creationMark)); // The creation's music, then the vision's.

			// The floppy edition's vision waits for the player; the CD edition's may end by itself once its voice clip has
			// played. Escape ends it while it shows; one that reaches the game world instead opens the pause menu, which a
			// second Escape closes. A key is sent again only once the frame after the last one shows.
			const std::string barColor = Program::getPaletteColor(TestKit::GameWorldPictures::BAR_INDEX);
			const std::string visionColor = Program::getPictureColor("VISION.FLC");
			const std::string pauseColor = Program::getPictureColor("OP.IMG");
			int sinceKey = SCREENSHOTS_TO_SEE_AN_INPUT;
			std::string shown;
			ASSERT_TRUE(Program::waitFor(
			    [&]()
			    {
				    const std::string path = this->program.takeScreenshot();
				    if (path.empty())
				    {
					    return false;
				    }

				    sinceKey++;
				    shown = Program::probePixel(path, Program::toWindowX(250), Program::toWindowY(195));
				    const bool paused = Program::probePixel(path, Program::toWindowX(100), Program::toWindowY(100)) == pauseColor;
				    if ((shown == barColor) && !paused)
				    {
					    return true;
				    }

				    const bool vision = Program::probePixel(path, Program::toWindowX(2), Program::toWindowY(2)) == visionColor;
				    if ((vision || paused) && (sinceKey >= SCREENSHOTS_TO_SEE_AN_INPUT))
				    {
					    this->program.key("Escape");
					    sinceKey = 0;
				    }

				    return false;
			    },
			    Program::PATIENCE_SECONDS))
			    << "(250, 195) shows " << shown << ", not " << barColor << "\n"
			    << this->program.getLogTail();

			ASSERT_TRUE(this->program.waitForLog("music DUNGEON"));
			const size_t dungeonMark = this->program.getAudioMark();
			EXPECT_TRUE(this->isAudibleSince(dungeonMark));
			EXPECT_TRUE(this->hasNoErrorLine());
		}

		// The scene, which stands still, changes with a few steps ahead (W held) and with a turn by the left button held
		// in the scene's top-left cursor region.
		void walkAndTurn()
		{
			// Away from the scene first, so that the arrow cursor isn't in it.
			ASSERT_TRUE(this->moveMouseAway());
			ASSERT_TRUE(this->waitForStandstill()) << "The scene doesn't stand still.\n" << this->program.getLogTail();
			ASSERT_TRUE(this->holdUntilTheSceneChanges("keydown w", "keyup w")) << "Walking didn't change the scene.\n"
			                                                                     << this->program.getLogTail();

			ASSERT_TRUE(this->program.moveMouse(Program::toWindowX(8), Program::toWindowY(30)));
			ASSERT_TRUE(this->waitForStandstill()) << "The scene doesn't stand still.\n" << this->program.getLogTail();
			ASSERT_TRUE(this->holdUntilTheSceneChanges("mousedown 1", "mouseup 1")) << "Turning didn't change the scene.\n"
			                                                                         << this->program.getLogTail();
			EXPECT_TRUE(this->hasNoErrorLine());
		}

		// Presses a key or button (xdotool's press and release arguments) and holds it until the scene, which stands
		// still, changes.
		bool holdUntilTheSceneChanges(const std::string &press, const std::string &release)
		{
			const std::string before = this->getSceneSignature();
			if (before.empty() || !this->program.runXdotool(press))
			{
				return false;
			}

			const bool changed = Program::waitFor(
			    [&]()
			    {
				    const std::string after = this->getSceneSignature();
				    return !after.empty() && (after != before);
			    },
			    Program::PATIENCE_SECONDS);
			return this->program.runXdotool(release) && changed;
		}

		// The colours a palette entry of the start dungeon shows in, from full light down to the darkest but black.
		static std::vector<std::string> getShades(int paletteIndex)
		{
			std::vector<std::string> shades;
			for (int index = paletteIndex; index > 0; index -= 16)
			{
				shades.push_back(Program::getPaletteColor(index));
			}

			return shades;
		}

		static std::string describe(const Program::ColorArea &area)
		{
			return "share " + std::to_string(area.share) + " at " + std::to_string(area.x) + ", " + std::to_string(area.y) + " (" +
			       std::to_string(area.width) + " x " + std::to_string(area.height) + ")";
		}

		// Where the palette entry's shades show in the screenshot's scene, above its last rows (whose edge with the bar has
		// stray pixels of many shades): nowhere when they cover no more than a few pixels.
		static Program::ColorArea findInScene(const std::string &path, int paletteIndex)
		{
			constexpr double MIN_SHARE = 0.0005;
			constexpr int EDGE_ROWS = 8;
			const Program::ColorArea area =
			    Program::findColors(path, getShades(paletteIndex), 0, 0, Program::WINDOW_WIDTH, SCENE_WINDOW_HEIGHT - EDGE_ROWS);
			return (area.share >= MIN_SHARE) ? area : Program::ColorArea();
		}

		// As findInScene in a new screenshot; nothing when no screenshot comes.
		std::optional<Program::ColorArea> tryFindInScene(int paletteIndex)
		{
			const std::string path = this->program.takeScreenshot();
			return path.empty() ? std::nullopt : std::optional<Program::ColorArea>(findInScene(path, paletteIndex));
		}

		// As tryFindInScene, nowhere when no screenshot comes.
		Program::ColorArea findInScene(int paletteIndex)
		{
			return this->tryFindInScene(paletteIndex).value_or(Program::ColorArea());
		}

		// Holds the key down for the milliseconds.
		bool holdKey(const std::string &keyName, int milliseconds) const
		{
			return this->program.runXdotool("keydown " + keyName + " sleep " + std::to_string(milliseconds / 1000.0) + " keyup " + keyName);
		}

		// Holds the key down for the milliseconds and for at least the frames: each screenshot is saved by a frame that
		// saw the key down. Under load a frame can take longer than a short hold, whose walk is then one frame's.
		bool holdKeyOverFrames(const std::string &keyName, int milliseconds, int frames)
		{
			const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
			if (!this->program.runXdotool("keydown " + keyName))
			{
				return false;
			}

			bool saved = true;
			for (int frame = 0; saved && (frame < frames); frame++)
			{
				saved = !this->program.takeScreenshot().empty();
			}

			std::this_thread::sleep_until(end);
			return this->program.runXdotool("keyup " + keyName) && saved;
		}

		// Turns by holds of A or D until the texture or flat shows across the middle of the scene: a nudge towards the side
		// it shows on, else a sweep to the right.
		testing::AssertionResult faceTowards(int paletteIndex)
		{
			Program::ColorArea area;
			const bool faced = Program::waitFor(
			    [&]()
			    {
				    area = this->findInScene(paletteIndex);
				    const int middle = area.x + (area.width / 2);
				    if ((area.share > 0.0) && (std::abs(middle - SCENE_MIDDLE_X) <= (Program::WINDOW_WIDTH / 12)))
				    {
					    return true;
				    }

				    // A frame can take a tenth of a second: a nudge longer the farther off it shows.
				    const bool isLeft = (area.share > 0.0) && (middle < SCENE_MIDDLE_X);
				    const int offset = std::abs(middle - SCENE_MIDDLE_X);
				    this->holdKey(isLeft ? "a" : "d", (area.share > 0.0) ? (80 + ((offset * 3) / 2)) : 500);
				    return false;
			    },
			    180);
			if (!faced)
			{
				return testing::AssertionFailure() << "Palette entry " << paletteIndex << " isn't ahead: " << describe(area) << "\n"
				                                   << this->program.getLogTail();
			}

			return testing::AssertionSuccess();
		}

		// Walks ahead in steps (W held for the milliseconds each) until the condition holds, for up to the seconds. The
		// steps grow up to four times as long meanwhile: under load a frame can take a quarter of a second, and a short
		// hold is then one frame's walk, a few centimetres.
		bool walkUntil(const std::function<bool()> &hasArrived, int stepMilliseconds = 200, int seconds = Program::PATIENCE_SECONDS)
		{
			int holdMilliseconds = stepMilliseconds;
			return Program::waitFor(
			    [&]()
			    {
				    if (hasArrived())
				    {
					    return true;
				    }

				    this->holdKey("w", holdMilliseconds);
				    holdMilliseconds = std::min(holdMilliseconds + (stepMilliseconds / 2), 4 * stepMilliseconds);
				    return false;
			    },
			    seconds);
		}

		// Where the palette entry shows in the scene, with the mouse moved out of it first: the arrow cursor shares the
		// dark shades of flats.
		Program::ColorArea findFlatInScene(int paletteIndex)
		{
			if (!this->moveMouseAway())
			{
				return Program::ColorArea();
			}

			const Program::ColorArea area = this->findInScene(paletteIndex);
			return area;
		}

		// Moves the mouse out of the scene, where the arrow cursor shares no colour with the probes.
		bool moveMouseAway() const { return this->program.moveMouse(Program::toWindowX(300), Program::toWindowY(190)); }

		// Closes a text pop-up by a click in the middle of the screen and waits for it to go.
		testing::AssertionResult clickThePopUpAway()
		{
			if (!this->program.clickClassic(160, 73))
			{
				return testing::AssertionFailure() << "xdotool failed.";
			}

			return this->popUpShows(false);
		}

		// After a pop-up the player at times doesn't walk until it has turned: a short turn there and back.
		bool turnThereAndBack() { return this->holdKey("d", 150) && this->holdKey("a", 150); }

		// Closes a text pop-up and readies the player to walk on.
		testing::AssertionResult closeThePopUp()
		{
			const testing::AssertionResult closed = this->clickThePopUpAway();
			if (closed && !this->turnThereAndBack())
			{
				return testing::AssertionFailure() << "xdotool failed.";
			}

			return closed;
		}

		// Faces the door ahead, walks up to it until it fills much of the scene and opens it by a click on it: it swings
		// open and its sound plays. A locked door the player has the key of first says so in a pop-up; the
		// door opens once a click closes it.
		void openTheDoorAhead(bool isLocked = false)
		{
			constexpr double NEAR_SHARE = 0.15;
			const int doorIndex = TestKit::CompleteInstallation::START_DOOR_INDEX;
			ASSERT_TRUE(this->faceTowards(doorIndex));
			Program::ColorArea door;
			ASSERT_TRUE(this->walkUntil(
			    [&]()
			    {
				    door = this->findInScene(doorIndex);
				    return door.share >= NEAR_SHARE;
			    }))
			    << describe(door) << "\n"
			    << this->program.getLogTail();

			// Heard at the first door, before the creature behind the second one is near enough to be heard.
			if (this->dungeonMusicAlone <= 0.0)
			{
				this->dungeonMusicAlone = this->listenToTheMusicAlone();
			}

			// Open when the door has mostly left the scene, or when the doorway's middle shows none of it in two screenshots
			// in a row without a pop-up: from close by, the open leaf along the doorway's side can still fill much of the
			// view. The middle is taken up and left of the click's point, out of the arrow cursor's way.
			const std::vector<std::string> doorShades = getShades(doorIndex);
			Program::ColorArea opened;
			int clearMiddles = 0;
			auto hasOpened = [&](const std::string &path, const Program::ColorArea &closed, bool popUpShows)
			{
				constexpr int MIDDLE_SIZE = 24;
				opened = Program::findColors(path, doorShades, 0, 0, Program::WINDOW_WIDTH, SCENE_WINDOW_HEIGHT);
				const int clickX = closed.x + (closed.width / 2), clickY = closed.y + (closed.height / 2);
				const Program::ColorArea middle = Program::findColors(path, doorShades, clickX - (MIDDLE_SIZE + 8),
				                                                      clickY - (MIDDLE_SIZE + 8), MIDDLE_SIZE, MIDDLE_SIZE);
				clearMiddles = ((middle.share <= 0.0) && !popUpShows) ? (clearMiddles + 1) : 0;
				return (opened.share < (closed.share / 3)) || (clearMiddles >= 2);
			};

			// Screenshots after an input until the door has opened or a pop-up shows, or until the frame that handled the
			// input shows the door where it was (the input came to nothing). Only a click moves the door once the scene
			// stands still: once it has moved it is open when it comes to rest, wherever its leaf then shows.
			enum class Outcome
			{
				Opened,
				PopUp,
				Nothing
			};

			auto isAlike = [](const Program::ColorArea &area, const Program::ColorArea &other)
			{
				return (area.share == other.share) && (area.x == other.x) && (area.y == other.y) && (area.width == other.width) &&
				       (area.height == other.height);
			};

			// Moved further than the arrow cursor can change it: the cursor rests elsewhere after a click on a pop-up.
			auto hasMovedFrom = [](const Program::ColorArea &area, const Program::ColorArea &other)
			{
				constexpr double CURSOR_SHARE = 0.002;
				constexpr int CURSOR_SIZE = 24;
				return (std::abs(area.share - other.share) > CURSOR_SHARE) || (std::abs(area.x - other.x) > CURSOR_SIZE) ||
				       (std::abs(area.y - other.y) > CURSOR_SIZE) || (std::abs(area.width - other.width) > CURSOR_SIZE) ||
				       (std::abs(area.height - other.height) > CURSOR_SIZE);
			};

			Program::ColorArea atClick;
			auto watchTheDoor = [&](bool popUpCounts)
			{
				clearMiddles = 0;
				Outcome outcome = Outcome::Nothing;
				bool hasMoved = false;
				int restingScreenshots = 0;
				Program::ColorArea previous = atClick;
				this->watchScreenshots(
				    [&](const std::string &path, int taken)
				    {
					    const bool popUp = showsPopUp(readFrame(path));
					    if (popUpCounts && popUp)
					    {
						    outcome = Outcome::PopUp;
						    return true;
					    }

					    if (hasOpened(path, door, popUp))
					    {
						    outcome = Outcome::Opened;
						    return true;
					    }

					    restingScreenshots = isAlike(opened, previous) ? (restingScreenshots + 1) : 0;
					    previous = opened;
					    if (hasMoved && (restingScreenshots >= 2))
					    {
						    outcome = Outcome::Opened;
						    return true;
					    }

					    hasMoved = hasMoved || hasMovedFrom(opened, atClick);
					    return !hasMoved && (taken >= (2 * SCREENSHOTS_TO_SEE_AN_INPUT));
				    });
				return outcome;
			};

			// Out of reach the door stays shut: facing it again (a walk at a slant sticks to the wall beside it), a step
			// closer, and again. Its sound is listened for from the click that opened it (or that closed the key's
			// pop-up) until it is seen open.
			size_t audioMark = 0, openMark = 0;
			bool isOpen = false, sawKeyPopUp = false;
			for (int attempt = 0; (attempt < 6) && !isOpen; attempt++)
			{
				Program::ColorArea aim = door;
				if (attempt > 0)
				{
					ASSERT_TRUE(this->faceTowards(doorIndex));
					ASSERT_TRUE(this->holdKey("w", 200));
					aim = this->findInScene(doorIndex);
				}

				// The door as it shows with the cursor over it: a click came to nothing while it shows just so. A door that
				// opened late at an earlier click is seen open against the closed door as first seen.
				const int clickX = aim.x + (aim.width / 2), clickY = aim.y + (aim.height / 2);
				ASSERT_TRUE(this->program.moveMouse(clickX, clickY));
				ASSERT_TRUE(this->waitForStandstill());
				atClick = this->findInScene(doorIndex);
				if (attempt == 0)
				{
					door = atClick;
				}

				audioMark = this->program.getAudioMark();
				ASSERT_TRUE(this->program.clickWindow(clickX, clickY));
				Outcome outcome = watchTheDoor(true);
				if (outcome == Outcome::PopUp)
				{
					sawKeyPopUp = true;
					audioMark = this->program.getAudioMark();
					ASSERT_TRUE(this->clickThePopUpAway());
					outcome = watchTheDoor(false);
				}

				isOpen = outcome == Outcome::Opened;
				openMark = this->program.getAudioMark();
			}

			// Turned only now: a turn would move the door in the scene while it is watched.
			if (sawKeyPopUp)
			{
				ASSERT_TRUE(this->turnThereAndBack());
			}

			EXPECT_EQ(sawKeyPopUp, isLocked) << "The key's pop-up " << (isLocked ? "didn't show." : "showed.");
			ASSERT_TRUE(isOpen) << "The door didn't open: " << describe(opened) << "\n" << this->program.getLogTail();
			EXPECT_TRUE(this->isHeardOverTheMusic(this->dungeonMusicAlone, audioMark, openMark));
			EXPECT_TRUE(this->hasNoErrorLine());
		}

		// Steps up to the flat ahead on the floor until a click on it does what the condition waits for. The world takes
		// clicks only in the classic screen's middle cursor region (down to row 119) and within reach: the click goes to
		// the flat's upper part, with short steps ahead while it shows in the region and back while it shows below.
		testing::AssertionResult stepUpAndClick(int paletteIndex, const std::function<bool()> &hasActed)
		{
			// Short holds barely move the player (or get lost when frames are slow): longer ones while the flat is small.
			constexpr int STEP_MILLISECONDS = 250;
			constexpr int FAR_STEP_MILLISECONDS = 400;
			constexpr int NEAR_HEIGHT = 100;
			const int middleBottom = Program::toWindowY(119) - 4;
			Program::ColorArea flat;
			bool wasSeen = false;
			for (int attempt = 0; attempt < 40; attempt++)
			{
				flat = this->findFlatInScene(paletteIndex);
				if (flat.share <= 0.0)
				{
					// Not yet in the light ahead, or walked past.
					this->holdKey(wasSeen ? "s" : "w", wasSeen ? STEP_MILLISECONDS : FAR_STEP_MILLISECONDS);
					continue;
				}

				// Walking at a slant would hold the player at the wall beside a doorway.
				wasSeen = true;
				if (std::abs((flat.x + (flat.width / 2)) - SCENE_MIDDLE_X) > (Program::WINDOW_WIDTH / 12))
				{
					const testing::AssertionResult faced = this->faceTowards(paletteIndex);
					if (!faced)
					{
						return faced;
					}

					continue;
				}

				const int clickY = flat.y + std::min(flat.height / 4, 20);
				if (clickY < middleBottom)
				{
					const bool clicked = this->program.clickWindow(flat.x + (flat.width / 2), clickY) && hasActed();
					if (!this->moveMouseAway())
					{
						return testing::AssertionFailure() << "xdotool failed.";
					}

					if (clicked)
					{
						return testing::AssertionSuccess();
					}
				}

				this->holdKey((clickY < middleBottom) ? "w" : "s", (flat.height < NEAR_HEIGHT) ? FAR_STEP_MILLISECONDS : STEP_MILLISECONDS);
			}

			return testing::AssertionFailure() << "Palette entry " << paletteIndex << " at the last click: " << describe(flat) << "\n"
			                                   << this->program.getLogTail();
		}

		// A click on the treasure pile within reach opens its loot pop-up; clicks on the list's first line take every
		// item, and the emptied pile is gone from the scene once its pop-up closes.
		void pickUpTheLoot()
		{
			const int lootIndex = TestKit::CompleteInstallation::START_LOOT_INDEX;
			const std::vector<std::string> popUpColor = { Program::getPaletteColor(TestKit::GameWorldPictures::LOOT_INDEX) };
			const int left = Program::toWindowX(56), top = Program::toWindowY(10);
			const int width = Program::toWindowX(264) - left, height = Program::toWindowY(122) - top;
			auto lootPopUpShows = [&](const std::string &path)
			{ return Program::findColors(path, popUpColor, left, top, width, height).share >= 0.5; };

			ASSERT_TRUE(this->stepUpAndClick(lootIndex, [&]() { return this->actsOnScreen(lootPopUpShows); }));

			// A click on the list's first line takes its item: the list changes, or the pop-up goes with the last one. The
			// cursor rests there meanwhile.
			ASSERT_TRUE(this->program.moveMouse(Program::toWindowX(95), Program::toWindowY(37)));
			ASSERT_TRUE(this->waitForStandstill());
			bool emptied = false;
			for (int item = 0; (item < 20) && !emptied; item++)
			{
				const std::string path = this->program.takeScreenshot();
				ASSERT_FALSE(path.empty());
				const std::string list = Program::probeRegion(path, left, top, width, height);
				ASSERT_TRUE(this->program.clickClassic(95, 37));
				ASSERT_TRUE(Program::waitFor(
				    [&]()
				    {
					    const std::string after = this->program.takeScreenshot();
					    emptied = !after.empty() && !lootPopUpShows(after);
					    return emptied || (!after.empty() && (Program::probeRegion(after, left, top, width, height) != list));
				    },
				    Program::PATIENCE_SECONDS))
				    << "Taking an item changed nothing.\n"
				    << this->program.getLogTail();
			}

			EXPECT_TRUE(emptied) << "The loot pop-up stays.\n" << this->program.getLogTail();
			ASSERT_TRUE(this->moveMouseAway());
			EXPECT_TRUE(Program::waitFor([&]() { return this->findFlatInScene(lootIndex).share <= 0.0; }, Program::PATIENCE_SECONDS))
			    << "The pile is still there.\n"
			    << this->program.getLogTail();
			EXPECT_TRUE(this->hasNoErrorLine());
		}

		// A click on the key within reach says in a pop-up which key it is; the key is gone from the scene once a click
		// closes the pop-up.
		void pickUpTheKey()
		{
			const int keyIndex = TestKit::CompleteInstallation::START_KEY_INDEX;
			ASSERT_TRUE(this->stepUpAndClick(keyIndex, [&]() { return this->actsOnScreen([](const std::string &path) { return showsPopUp(readFrame(path)); }); }));
			ASSERT_TRUE(this->closeThePopUp());
			EXPECT_TRUE(Program::waitFor([&]() { return this->findFlatInScene(keyIndex).share <= 0.0; }, Program::PATIENCE_SECONDS)) << "The key is still there.\n"
			                                                                                                  << this->program.getLogTail();
			EXPECT_TRUE(this->hasNoErrorLine());
		}

		// Walks on over the text trigger: its text shows over the scene for a few seconds.
		void readTheTriggerText()
		{
			Program::ColorArea text;
			ASSERT_TRUE(this->walkUntil(
			    [&]()
			    {
				    const std::string path = this->program.takeScreenshot();
				    text = path.empty()
				               ? Program::ColorArea()
				               : Program::findColors(path, { TRIGGER_TEXT_COLOR }, 0, 0, Program::WINDOW_WIDTH, SCENE_WINDOW_HEIGHT);
				    return text.share > 0.0;
			    },
			    250, Program::PATIENCE_SECONDS))
			    << "No trigger text shows.\n"
			    << this->program.getLogTail();
			EXPECT_TRUE(this->hasNoErrorLine());
		}

		// Walks ahead until the palette entry shows in the player's light, then faces it. The steps stay as short as still
		// moves the view: a quick character walks more than four voxels a second, and a step much longer than the light's
		// reach could carry the player from beyond it into the stairs sought. Under load a frame can take a third of a
		// second, and a frame walks at most a third of a voxel however long it takes: each step lasts two frames at
		// least, so that it moves more than a hair, and only a step that left the view as it was makes the next longer.
		testing::AssertionResult walkUpToAndFace(int paletteIndex)
		{
			constexpr int SHORTEST_STEP_MILLISECONDS = 300;
			constexpr int LONGEST_STEP_MILLISECONDS = 1200;
			constexpr int STEP_CHANGE_MILLISECONDS = 150;
			constexpr int STEP_FRAMES = 2;
			constexpr int WALK_SECONDS = 180;
			Program::ColorArea area;
			std::string lastView;
			int holdMilliseconds = SHORTEST_STEP_MILLISECONDS;
			const bool arrived = Program::waitFor(
			    [&]()
			    {
				    const std::string path = this->moveMouseAway() ? this->program.takeScreenshot() : std::string();
				    if (path.empty())
				    {
					    return false;
				    }

				    area = findInScene(path, paletteIndex);
				    if (area.share > 0.0)
				    {
					    return true;
				    }

				    const std::string view = Program::probeRegion(path, 0, 0, Program::WINDOW_WIDTH, SCENE_WINDOW_HEIGHT);
				    const int change = (view == lastView) ? STEP_CHANGE_MILLISECONDS : -STEP_CHANGE_MILLISECONDS;
				    holdMilliseconds = std::clamp(holdMilliseconds + change, SHORTEST_STEP_MILLISECONDS, LONGEST_STEP_MILLISECONDS);
				    lastView = view;
				    this->holdKeyOverFrames("w", holdMilliseconds, STEP_FRAMES);
				    return false;
			    },
			    WALK_SECONDS);
			if (!arrived)
			{
				return testing::AssertionFailure() << "Palette entry " << paletteIndex << " never shows ahead.\n"
				                                   << this->program.getLogTail();
			}

			return this->faceTowards(paletteIndex);
		}

		// Draws the weapon (F) and swings it by right-button drags down the scene, stepping ahead between swings, until
		// the creature dies and gives its experience; the killing swing is heard. F puts the weapon away.
		void fightTheCreature()
		{
			constexpr int SWING_SCREENSHOTS = 6; // A swing's hits are settled within its first frames.
			const size_t logMark = this->program.getLog().size();
			ASSERT_TRUE(this->program.actAndWaitForChange("key f"));
			bool isDead = false;
			size_t audioMark = 0;
			for (int swing = 0; (swing < 60) && !isDead; swing++)
			{
				// A drag is read from a frame's motion with the button down: the move to its start is handled first, and the
				// button is held until the frames after the drag have seen it.
				ASSERT_TRUE(this->program.moveMouse(SCENE_MIDDLE_X, Program::toWindowY(40)));
				ASSERT_FALSE(this->program.takeScreenshot().empty());
				audioMark = this->program.getAudioMark();
				ASSERT_TRUE(this->program.runXdotool("mousedown 3 mousemove_relative -- 0 150"));
				for (int i = 0; i < 2; i++)
				{
					this->program.takeScreenshot();
				}

				ASSERT_TRUE(this->program.runXdotool("mouseup 3"));
				isDead = this->actsOnScreen([&](const std::string &) { return this->program.getLog().find(" XP.", logMark) != std::string::npos; },
				                            SWING_SCREENSHOTS);
				if (!isDead)
				{
					this->holdKey("w", 200);
				}
			}

			ASSERT_TRUE(isDead) << "The creature didn't die.\n" << this->program.getLogTail();
			EXPECT_TRUE(this->isHeardOverTheMusic(this->dungeonMusicAlone, audioMark, this->program.getAudioMark()));
			ASSERT_TRUE(this->moveMouseAway());
			ASSERT_TRUE(this->program.key("f"));
			EXPECT_TRUE(this->hasNoErrorLine());
		}

		// The start dungeon from its start point, by real input: the door ahead opened, the treasure pile's loot and the
		// key picked up, the trigger's text read, the locked door opened with the key, the creature behind it killed, and
		// the stairs down at the corridor's end taken to level 1 and its stairs up back.
		void playTheStartDungeon()
		{
			{
				SCOPED_TRACE("The door");
				ASSERT_NO_FATAL_FAILURE(this->openTheDoorAhead());
			}

			{
				SCOPED_TRACE("The loot");
				ASSERT_NO_FATAL_FAILURE(this->pickUpTheLoot());
			}

			{
				SCOPED_TRACE("The key");
				ASSERT_NO_FATAL_FAILURE(this->pickUpTheKey());
			}

			{
				SCOPED_TRACE("The trigger's text");
				ASSERT_NO_FATAL_FAILURE(this->readTheTriggerText());
			}

			{
				SCOPED_TRACE("The locked door");
				ASSERT_TRUE(this->walkUpToAndFace(TestKit::CompleteInstallation::START_DOOR_INDEX));
				ASSERT_NO_FATAL_FAILURE(this->openTheDoorAhead(true));
			}

			{
				SCOPED_TRACE("The creature");
				ASSERT_NO_FATAL_FAILURE(this->fightTheCreature());
			}

			{
				SCOPED_TRACE("The stairs down to level 1 and back up");
				ASSERT_NO_FATAL_FAILURE(this->visitLevelOne());
			}
		}

		// Whether a new screenshot's scene shows the palette entry's shades, as findInScene finds them; nothing when no
		// screenshot comes.
		std::optional<bool> showsInScene(int paletteIndex)
		{
			const std::optional<Program::ColorArea> area = this->tryFindInScene(paletteIndex);
			return area.has_value() ? std::optional<bool>(area->share > 0.0) : std::nullopt;
		}

		// Walks into the stairs ahead, which show in the scene, until the condition holds (by default: until they don't
		// show, as the level they lead to does, whose stairs the other way are behind the player). A walk at a slant can
		// stick at a wall: the stairs are faced again now and then.
		testing::AssertionResult walkIntoTheStairsAhead(int paletteIndex, std::function<bool()> hasArrived = {})
		{
			if (this->showsInScene(paletteIndex) != true)
			{
				return testing::AssertionFailure() << "Palette entry " << paletteIndex << " isn't ahead.\n" << this->program.getLogTail();
			}

			if (!hasArrived)
			{
				hasArrived = [this, paletteIndex]() { return this->showsInScene(paletteIndex) == false; };
			}

			for (int attempt = 0; attempt < 6; attempt++)
			{
				if (attempt > 0)
				{
					const testing::AssertionResult faced =
					    (this->showsInScene(paletteIndex) == true) ? this->faceTowards(paletteIndex) : testing::AssertionSuccess();
					if (!faced)
					{
						return faced;
					}
				}

				if (this->walkUntil(hasArrived, 200, 15))
				{
					return testing::AssertionSuccess();
				}
			}

			return testing::AssertionFailure() << "Walking into palette entry " << paletteIndex << " led nowhere.\n"
			                                   << this->program.getLogTail();
		}

		// On from the dead creature to the stairs down at the corridor's end and into them: level 1 shows, whose stairs
		// up the player turns to (they are behind on arrival) and walks into, back to level 0, where the stairs down are
		// behind the player again.
		void visitLevelOne()
		{
			using namespace TestKit::CompleteInstallation;
			ASSERT_TRUE(this->moveMouseAway());
			ASSERT_TRUE(this->walkUpToAndFace(START_STAIRS_DOWN_INDEX));
			ASSERT_TRUE(this->walkIntoTheStairsAhead(START_STAIRS_DOWN_INDEX));
			ASSERT_TRUE(this->faceTowards(START_STAIRS_UP_INDEX)) << "No stairs up on level 1.";
			ASSERT_TRUE(this->walkIntoTheStairsAhead(START_STAIRS_UP_INDEX));
			ASSERT_TRUE(this->faceTowards(START_STAIRS_DOWN_INDEX)) << "No stairs down back on level 0.";
			EXPECT_TRUE(this->hasNoErrorLine());
		}

		// From the quick start's point out of the start dungeon by its stairs up into a city, whose exterior music plays.
		// The stairs are 2.5 voxels away there, at the end of the player's light, where they show in none of its shades;
		// the door the other way is nearer and shows: the player faces it and backs away from it until it fades, and then
		// turns to the stairs, which show now, and walks into them.
		void leaveTheStartDungeonByItsStairsUp()
		{
			using namespace TestKit::CompleteInstallation;
			ASSERT_TRUE(this->moveMouseAway());
			ASSERT_TRUE(this->faceTowards(START_DOOR_INDEX));
			ASSERT_TRUE(Program::waitFor(
			    [&]()
			    {
				    if (this->showsInScene(START_DOOR_INDEX) == false)
				    {
					    return true;
				    }

				    this->holdKey("s", 150);
				    return false;
			    },
			    Program::PATIENCE_SECONDS))
			    << "The door still shows after backing away.\n"
			    << this->program.getLogTail();

			ASSERT_TRUE(this->faceTowards(START_STAIRS_UP_INDEX));
			const size_t logMark = this->program.getLog().size();
			const size_t audioMark = this->program.getAudioMark();
			ASSERT_TRUE(this->walkIntoTheStairsAhead(
			    START_STAIRS_UP_INDEX, [&]() { return this->program.getLog().find("Playing music ", logMark) != std::string::npos; }));
			EXPECT_EQ(this->program.getLog().find("music DUNGEON", logMark), std::string::npos) << this->program.getLogTail();
			ASSERT_TRUE(this->showsAt(250, 195, Program::getPaletteColor(TestKit::GameWorldPictures::BAR_INDEX)));
			EXPECT_TRUE(this->isAudibleSince(audioMark));
			EXPECT_TRUE(this->hasNoErrorLine());
		}

		// The automap (N), the character sheet (Tab) and the logbook (L), closed by N, Escape and L back to the game world:
		// the automap's frame, the new character's body (or, for the quick start's rolled character, a body of any race
		// and sex) and the logbook's parchment show.
		void openTheAutomapSheetAndLogbook(bool anyBody = false)
		{
			const std::string barColor = Program::getPaletteColor(TestKit::GameWorldPictures::BAR_INDEX);
			const Color frame = TestKit::AutomapPictures::getColor(TestKit::AutomapPictures::FRAME_INDEX);
			ASSERT_TRUE(this->program.key("n"));
			ASSERT_TRUE(this->showsAt(4, 4, Program::toHexColor(frame.r, frame.g, frame.b)));
			ASSERT_TRUE(this->program.key("n"));
			ASSERT_TRUE(this->showsAt(250, 195, barColor));

			const uint32_t body = TestKit::CharacterSheetKit::getABGR(TestKit::CharacterSheetKit::getBodyColorIndex(true, PROVINCE_ID));
			ASSERT_TRUE(this->program.key("Tab"));
			if (anyBody)
			{
				std::vector<std::string> bodies;
				for (int raceID = 0; raceID < 8; raceID++)
				{
					for (const bool male : { true, false })
					{
						const uint32_t abgr =
						    TestKit::CharacterSheetKit::getABGR(TestKit::CharacterSheetKit::getBodyColorIndex(male, raceID));
						bodies.push_back(Program::toHexColor(abgr & 0xFF, (abgr >> 8) & 0xFF, (abgr >> 16) & 0xFF));
					}
				}

				ASSERT_TRUE(Program::waitFor(
				    [&]()
				    {
					    const std::string path = this->program.takeScreenshot();
					    return !path.empty() &&
					           std::any_of(bodies.begin(), bodies.end(),
					                       [&](const std::string &color) { return Program::getColorShare(path, color) >= 0.05; });
				    },
				    Program::PATIENCE_SECONDS))
				    << "No body shows.\n"
				    << this->program.getLogTail();
			}
			else
			{
				ASSERT_TRUE(this->showsColor(Program::toHexColor(body & 0xFF, (body >> 8) & 0xFF, (body >> 16) & 0xFF)));
			}

			ASSERT_TRUE(this->program.key("Escape"));
			ASSERT_TRUE(this->showsAt(250, 195, barColor));

			ASSERT_TRUE(this->program.key("l"));
			ASSERT_TRUE(this->showsColor(Program::getPictureColor("PARCH.CIF")));
			ASSERT_TRUE(this->program.key("l"));
			ASSERT_TRUE(this->showsAt(250, 195, barColor));
			EXPECT_TRUE(this->hasNoErrorLine());
		}

		// A screenshot's pixels; empty when none comes.
		Frame takeFrame()
		{
			const std::string path = this->program.takeScreenshot();
			return path.empty() ? Frame() : readFrame(path);
		}

		// A pop-up's dark box covers part of the classic screen's middle.
		static bool showsPopUp(const Frame &frame)
		{
			if (frame.width < Program::WINDOW_WIDTH)
			{
				return false;
			}

			int count = 0, total = 0;
			for (int y = Program::toWindowY(60); y < Program::toWindowY(86); y++)
			{
				for (int x = Program::toWindowX(110); x < Program::toWindowX(210); x++)
				{
					const uint8_t *pixel = frame.at(x, y);
					count += ((pixel[0] == POP_UP_FILL[0]) && (pixel[1] == POP_UP_FILL[1]) && (pixel[2] == POP_UP_FILL[2])) ? 1 : 0;
					total++;
				}
			}

			return (static_cast<double>(count) / total) >= 0.1;
		}

		testing::AssertionResult popUpShows(bool shown, int seconds = Program::PATIENCE_SECONDS)
		{
			if (!Program::waitFor(
			        [&]()
			        {
				        const Frame frame = this->takeFrame();
				        return (frame.width > 0) && (showsPopUp(frame) == shown);
			        },
			        seconds))
			{
				return testing::AssertionFailure() << "The pop-up " << (shown ? "doesn't show" : "stays") << ".\n"
				                                   << this->program.getLogTail();
			}

			return testing::AssertionSuccess();
		}

		// A click at the classic point that opens a pop-up, repeated while none shows: a click whose frame began before the
		// mouse got there (frames are slow under load) comes to nothing.
		testing::AssertionResult clickForPopUp(int classicX, int classicY)
		{
			for (int attempt = 0; attempt < 3; attempt++)
			{
				if (!this->program.clickClassic(classicX, classicY))
				{
					return testing::AssertionFailure() << "xdotool failed.";
				}

				if (this->actsOnScreen([](const std::string &path) { return showsPopUp(readFrame(path)); }))
				{
					return testing::AssertionSuccess();
				}
			}

			return testing::AssertionFailure() << "No pop-up after clicking (" << classicX << ", " << classicY << ").\n"
			                                   << this->program.getLogTail();
		}

		// The city by day, where the player stands at first: a lit sky in the scene's top and the city's music playing.
		// A player who arrives facing a building close by sees no sky: they turn until some shows.
		void seeTheCityByDay(Sky *outSky)
		{
			constexpr int TURN_MILLISECONDS = 400;
			ASSERT_TRUE(this->moveMouseAway());
			const size_t audioMark = this->program.getAudioMark();
			Sky sky;
			ASSERT_TRUE(Program::waitFor(
			    [&]()
			    {
				    sky = probeSky(this->takeFrame());
				    if (sky.share > 0.2)
				    {
					    return true;
				    }

				    this->holdKey("d", TURN_MILLISECONDS);
				    return false;
			    },
			    Program::PATIENCE_SECONDS))
			    << "Sky covers " << sky.share << " of the scene's top.\n"
			    << this->program.getLogTail();
			EXPECT_GT(sky.brightness, 0.0);
			*outSky = sky;
			EXPECT_TRUE(this->isAudibleSince(audioMark));
			EXPECT_TRUE(this->hasNoErrorLine());
		}

		// Camping in a city is refused: R shows the refusal's pop-up, which a click closes.
		void tryToCampInTheCity()
		{
			ASSERT_TRUE(this->program.key("r"));
			ASSERT_TRUE(this->popUpShows(true));
			ASSERT_TRUE(this->program.clickClassic(160, 73));
			ASSERT_TRUE(this->popUpShows(false));
			EXPECT_TRUE(this->hasNoErrorLine());
		}

		// A pixel of the kit's PAL.COL entry lit to any degree: the kit's normal light table darkens an entry by whole
		// steps of 16.
		static bool isLitPaletteEntry(const uint8_t *pixel, int paletteIndex)
		{
			return isPaletteColor(pixel) && (pixel[0] <= paletteIndex) && (((paletteIndex - pixel[0]) % 16) == 0);
		}

		// The share of the scene's columns (its middle ones, or every eighth across), from its middle row down to near its
		// bottom, that show the entry: a wall ahead fills them, a person one voxel away most of them. Where it shows across
		// (the mean of its pixels' columns) goes to outMeanX when asked for.
		static double getSceneShare(const Frame &frame, int paletteIndex, bool middleOnly, int *outMeanX = nullptr)
		{
			if (frame.width < Program::WINDOW_WIDTH)
			{
				return 0.0;
			}

			const int firstX = middleOnly ? (SCENE_MIDDLE_X - 6) : 0;
			const int lastX = middleOnly ? (SCENE_MIDDLE_X + 6) : (Program::WINDOW_WIDTH - 1);
			const int stepX = middleOnly ? 3 : 8;
			int count = 0, total = 0;
			long sumX = 0;
			for (int y = FACING_FIRST_ROW; y < FACING_END_ROW; y++)
			{
				for (int x = firstX; x <= lastX; x += stepX)
				{
					const bool isShown = isLitPaletteEntry(frame.at(x, y), paletteIndex);
					count += isShown ? 1 : 0;
					sumX += isShown ? x : 0;
					total++;
				}
			}

			if ((outMeanX != nullptr) && (count > 0))
			{
				*outMeanX = static_cast<int>(sumX / count);
			}

			return static_cast<double>(count) / total;
		}

		// Whether the scene's middle column shows the entry from its middle row down: where a click in the middle lands
		// when the entry is a wall's, whose edges stand upright in the scene.
		static bool showsDownTheMiddle(const Frame &frame, int paletteIndex)
		{
			if (frame.width < Program::WINDOW_WIDTH)
			{
				return false;
			}

			for (int y = FACING_FIRST_ROW; y < FACING_END_ROW; y++)
			{
				if (isLitPaletteEntry(frame.at(SCENE_MIDDLE_X, y), paletteIndex))
				{
					return true;
				}
			}

			return false;
		}

		// Turns by holds of A or D until the entry covers the share of the scene's middle columns, the very middle among
		// them (a share alone can lie beside it, where the next entrance begins): long ones to the right while the
		// entry is out of sight, short ones of a few degrees towards the side it shows on once it does. Keys, not the
		// mouse: a press in the scene's top cursor regions also walks ahead, and one anywhere in the scene acts on what
		// is under the cursor. A hold that begins and ends within one slow frame turns nothing, so holds grow while the
		// scene stands still; the steps go on for a few full turns at the usual frame rate before giving up.
		testing::AssertionResult turnUntilFacing(int paletteIndex, double facingShare = 0.5)
		{
			constexpr int MAX_TURN_STEPS = 200;
			constexpr int NUDGE_MILLISECONDS = 120;
			constexpr int SWEEP_MILLISECONDS = 400;
			constexpr int MAX_HOLD_MILLISECONDS = 1600;
			double share = 0.0;
			int stillSteps = 0;
			Frame previous;
			for (int step = 0; step < MAX_TURN_STEPS; step++)
			{
				const Frame frame = this->takeFrame();
				share = getSceneShare(frame, paletteIndex, true);
				if ((share >= facingShare) && showsDownTheMiddle(frame, paletteIndex))
				{
					return testing::AssertionSuccess();
				}

				stillSteps = ((frame.width > 0) && (frame.rgb == previous.rgb)) ? (stillSteps + 1) : 0;
				previous = frame;
				int meanX = SCENE_MIDDLE_X;
				const bool inSight = getSceneShare(frame, paletteIndex, false, &meanX) > 0.0;
				const int holdMilliseconds =
				    std::min((inSight ? NUDGE_MILLISECONDS : SWEEP_MILLISECONDS) << std::min(stillSteps, 4), MAX_HOLD_MILLISECONDS);
				if (!this->holdKey((inSight && (meanX < SCENE_MIDDLE_X)) ? "a" : "d", holdMilliseconds))
				{
					return testing::AssertionFailure() << "xdotool failed.";
				}
			}

			return testing::AssertionFailure() << "PAL.COL entry " << paletteIndex << " covers " << share
			                                   << " of the scene's middle after turning.\n"
			                                   << this->program.getLogTail();
		}

		// A building's entrance ahead is entered by a click in the middle of the scene once near: clicks, and steps ahead
		// (W held a moment) after a click that did nothing, until the log tells that the building's music started. The
		// click comes first: the entrances sought are within reach of where the player turns to them, and a step only
		// moves the player nearer to the neighbouring ones too.
		testing::AssertionResult enterAhead(const std::string &musicName)
		{
			constexpr int MAX_TRIES = 8;
			const size_t logMark = this->program.getLog().size();
			for (int attempt = 0; attempt < MAX_TRIES; attempt++)
			{
				if (((attempt > 0) && !this->holdKey("w", 400)) || !this->program.clickClassic(160, 73))
				{
					return testing::AssertionFailure() << "xdotool failed.";
				}

				if (this->actsOnScreen([&](const std::string &)
				                       { return this->program.getLog().find("Playing music " + musicName, logMark) != std::string::npos; }))
				{
					return testing::AssertionSuccess();
				}
			}

			return testing::AssertionFailure() << "No " << musicName << " music after walking and clicking.\n"
			                                   << this->program.getLogTail();
		}

		// In the static NPC hall a building leads to: the keeper turned to and clicked, whose conversation box shows over
		// the barter picture.
		void talkToTheKeeper()
		{
			// Below the scene's middle, where the person one voxel away stands, and inside the clickable middle region;
			// repeated as a click now and then comes to nothing.
			ASSERT_TRUE(this->turnUntilFacing(TestKit::StaticNpcHall::SHOPKEEPER_INDEX));
			const std::string barterColor = Program::getPaletteColor(TestKit::GameWorldPictures::BARTER_INDEX);
			bool talking = false;
			for (int attempt = 0; (attempt < 3) && !talking; attempt++)
			{
				ASSERT_TRUE(this->program.clickClassic(160, 110));
				talking = this->actsOnScreen([&](const std::string &path)
				                             { return Program::probePixel(path, Program::toWindowX(160), Program::toWindowY(190)) == barterColor; });
			}

			ASSERT_TRUE(talking) << "The keeper's conversation doesn't open.\n" << this->program.getLogTail();
			EXPECT_TRUE(this->hasNoErrorLine());
		}

		// Out of the hall by a click on its door, turned to first (a click now and then comes to nothing, so it is
		// repeated, a step nearer): the city's game world shows again with the music named (by its first letters) playing
		// after the city's jingle.
		void leaveTheHall(const std::string &musicName)
		{
			// The door's middle, not its edge by the keeper: a click on the keeper would open the conversation instead.
			constexpr double DOOR_SHARE = 0.9;
			const std::string barterColor = Program::getPaletteColor(TestKit::GameWorldPictures::BARTER_INDEX);
			ASSERT_TRUE(this->turnUntilFacing(TestKit::StaticNpcHall::EXIT_INDEX, DOOR_SHARE));
			const size_t logMark = this->program.getLog().size();
			bool left = false;
			for (int attempt = 0; (attempt < 4) && !left; attempt++)
			{
				if (attempt > 0)
				{
					// A conversation opened by mistake ends by Escape; the door maybe out of reach: a short step towards it,
					// facing it again.
					const std::string path = this->program.takeScreenshot();
					if (!path.empty() && (Program::probePixel(path, Program::toWindowX(160), Program::toWindowY(190)) == barterColor))
					{
						ASSERT_TRUE(this->program.key("Escape"));
						ASSERT_TRUE(this->showsAt(250, 195, Program::getPaletteColor(TestKit::GameWorldPictures::BAR_INDEX)));
					}

					ASSERT_TRUE(this->holdKey("w", 150));
					ASSERT_TRUE(this->turnUntilFacing(TestKit::StaticNpcHall::EXIT_INDEX, DOOR_SHARE));
				}

				// The way out plays the city's jingle first, then its music.
				ASSERT_TRUE(this->program.clickClassic(160, 73));
				left = this->actsOnScreen([&](const std::string &)
				                          { return this->program.getLog().find("Playing music ", logMark) != std::string::npos; });
			}

			ASSERT_TRUE(left) << "No music after clicking the door.\n" << this->program.getLogTail();
			ASSERT_TRUE(this->program.waitForLog("Playing music " + musicName, Program::PATIENCE_SECONDS, logMark))
			    << "No " << musicName << " music after the way out's jingle.\n" << this->program.getLogTail();
			const size_t audioMark = this->program.getAudioMark();
			ASSERT_TRUE(this->showsAt(250, 195, Program::getPaletteColor(TestKit::GameWorldPictures::BAR_INDEX)));
			EXPECT_TRUE(this->isAudibleSince(audioMark));
			EXPECT_TRUE(this->hasNoErrorLine());
		}

		// From the keeper's box, the sell list (S), which lists what the player carries: a signature of its rows, and one
		// of the gold line under it in outGoldLine, taken with the mouse away from them; Escape then ends the
		// conversation. Empty when the list doesn't show. An item just bought takes the inventory's first free slot, so
		// its row can come anywhere in the list: the signature is that of every view from the list's top to its end, a
		// row further each.
		std::string probeSellList(std::string *outGoldLine)
		{
			constexpr int MAX_VIEWS = 64; // More than an inventory's rows.
			const std::string listColor = Program::getPaletteColor(TestKit::GameWorldPictures::LOOT_INDEX); // NEWPOP.IMG.
			std::string signature;
			if (this->moveMouseAway() && this->program.actAndWaitForChange("key s") && this->showsAt(70, 10, listColor) &&
			    this->program.runXdotool("click --repeat 40 --delay 10 4"))
			{
				std::string lastView;
				for (int i = 0; i < MAX_VIEWS; i++)
				{
					// A screenshot shows the frame presented before its key, which can be one from before the wheel's turn
					// when they come in its frame: the second shows the frame that handled it.
					const std::string path = this->program.takeScreenshot().empty() ? std::string() : this->program.takeScreenshot();
					if (path.empty())
					{
						return std::string();
					}

					// From above the list's first row down to below its last.
					const std::string view = Program::probeRegion(path, Program::toWindowX(85), Program::toWindowY(24), 3 * 170,
					                                              Program::toWindowY(97) - Program::toWindowY(24));
					if (i == 0)
					{
						*outGoldLine = Program::probeRegion(path, Program::toWindowX(100), Program::toWindowY(154), 3 * 120,
						                                    Program::toWindowY(167) - Program::toWindowY(154));
					}

					if (view == lastView)
					{
						break;
					}

					signature += view + ";";
					lastView = view;
					if (!this->program.runXdotool("click 5"))
					{
						return std::string();
					}
				}
			}

			EXPECT_TRUE(this->program.key("Escape"));
			EXPECT_TRUE(this->showsAt(250, 195, Program::getPaletteColor(TestKit::GameWorldPictures::BAR_INDEX)));
			return signature;
		}

		// From the start point, turned to the equipment store's entrance beside it, into the store, whose music plays. Its
		// keeper's sell list shows what the player carries; then Buy (B) and Weapons (W) open the weapons list, a click on
		// its first row buys that weapon (20 gold, which any quick-start character has) and its pop-up closes by a click:
		// the sell list and the gold line under it have changed.
		void buyInTheEquipmentStore()
		{
			constexpr int STORE_INDEX = 76;                             // M0.IMG, the equipment store's *MENU texture.
			const std::string listColor = Program::getPaletteColor(84); // The weapons list's picture, POPUP3.IMG.
			ASSERT_TRUE(this->moveMouseAway());
			ASSERT_TRUE(this->turnUntilFacing(STORE_INDEX, 0.3));
			const size_t audioMark = this->program.getAudioMark();
			ASSERT_TRUE(this->enterAhead("EQUIP"));
			ASSERT_TRUE(this->showsAt(250, 195, Program::getPaletteColor(TestKit::GameWorldPictures::BAR_INDEX)));
			EXPECT_TRUE(this->isAudibleSince(audioMark));
			ASSERT_NO_FATAL_FAILURE(this->talkToTheKeeper());
			std::string goldBefore, goldAfter;
			const std::string carriedBefore = this->probeSellList(&goldBefore);
			ASSERT_FALSE(carriedBefore.empty());

			ASSERT_NO_FATAL_FAILURE(this->talkToTheKeeper());
			ASSERT_TRUE(this->program.actAndWaitForChange("key b"));
			ASSERT_TRUE(this->program.key("w"));
			ASSERT_TRUE(this->showsAt(10, 20, listColor));
			ASSERT_TRUE(this->clickForPopUp(40, 31));                  // The first row.
			ASSERT_TRUE(this->program.clickAndWaitForChange(160, 73)); // Back to the keeper's box.
			const std::string carriedAfter = this->probeSellList(&goldAfter);
			ASSERT_FALSE(carriedAfter.empty());
			EXPECT_NE(carriedAfter, carriedBefore) << "The sell list didn't change with the purchase.";
			EXPECT_NE(goldAfter, goldBefore) << "The gold line under the list didn't change with the purchase.";
			EXPECT_TRUE(this->hasNoErrorLine());
			ASSERT_NO_FATAL_FAILURE(this->leaveTheHall("CLEAR"));
		}

		// Out of the store, turned to a tavern's entrance and into it, whose music plays; its keeper's Get a room (G)
		// lists the rooms, a click on the first rents it and its pop-up closes by a click. Then R, the rest's Hours
		// (C), "14" and Return: the rest passes 14 hours, past nightfall, and its wake-up pop-up closes by a click.
		void rentATavernRoomAndRest()
		{
			constexpr int TAVERN_INDEX = 79; // M1.IMG, the tavern's *MENU texture.
			ASSERT_TRUE(this->turnUntilFacing(TAVERN_INDEX));
			const size_t audioMark = this->program.getAudioMark();
			ASSERT_TRUE(this->enterAhead("TAVERN"));
			ASSERT_TRUE(this->showsAt(250, 195, Program::getPaletteColor(TestKit::GameWorldPictures::BAR_INDEX)));
			EXPECT_TRUE(this->isAudibleSince(audioMark));
			ASSERT_NO_FATAL_FAILURE(this->talkToTheKeeper());

			ASSERT_TRUE(this->program.key("g"));
			ASSERT_TRUE(this->showsAt(70, 10, Program::getPaletteColor(TestKit::GameWorldPictures::LOOT_INDEX))); // NEWPOP.IMG.
			ASSERT_TRUE(this->clickForPopUp(95, 44));                                                             // The first room.
			ASSERT_TRUE(this->program.clickAndWaitForChange(160, 73)); // Back to the keeper's box.
			ASSERT_TRUE(this->program.key("Escape"));
			ASSERT_TRUE(this->showsAt(250, 195, Program::getPaletteColor(TestKit::GameWorldPictures::BAR_INDEX)));

			ASSERT_TRUE(this->program.key("r"));
			ASSERT_TRUE(this->popUpShows(true));
			ASSERT_TRUE(this->program.actAndWaitForChange("key c")); // The box for the hours.
			ASSERT_TRUE(this->program.actAndWaitForChange("type 14"));
			ASSERT_TRUE(this->program.key("Return"));
			ASSERT_TRUE(this->popUpShows(false));
			ASSERT_TRUE(this->popUpShows(true)); // Woken up.
			ASSERT_TRUE(this->program.clickClassic(160, 73));
			ASSERT_TRUE(this->popUpShows(false));
			EXPECT_TRUE(this->hasNoErrorLine());
		}

		// Out of the tavern into the city by night: its night music plays, and the sky has other colours than by day (the
		// kit's sky palette is blue throughout: night takes other entries of it, not darker ones).
		void seeTheCityByNight(const Sky &daySky)
		{
			ASSERT_NO_FATAL_FAILURE(this->leaveTheHall("NIGHT"));
			// The door leaves the player facing the tavern's wall: turned away from it until the sky shows.
			ASSERT_TRUE(this->moveMouseAway());
			Sky sky;
			ASSERT_TRUE(Program::waitFor(
			    [&]()
			    {
				    sky = probeSky(this->takeFrame());
				    if (sky.share > 0.2)
				    {
					    return true;
				    }

				    this->holdKey("d", 800);
				    return false;
			    },
			    120))
			    << "Sky covers " << sky.share << " of the scene's top.\n"
			    << this->program.getLogTail();
			const double skyChange = std::abs(sky.red - daySky.red) + std::abs(sky.green - daySky.green) + std::abs(sky.blue - daySky.blue);
			EXPECT_GT(skyChange, MIN_SKY_CHANGE) << "By day (" << daySky.red << ", " << daySky.green << ", " << daySky.blue
			                                     << "), by night (" << sky.red << ", " << sky.green << ", " << sky.blue << ").";
			EXPECT_TRUE(this->hasNoErrorLine());
		}

		// The world map by M, a province by a click on it, a town by a click on the province's map, its estimate closed
		// by a click and Travel: the journey ends in the town's game world with its arrival text in a pop-up, which a
		// click closes, and the town's jingle plays.
		void travelToATown()
		{
			constexpr int TARGET_PROVINCE_ID = (PROVINCE_ID + 1) % 8;
			constexpr int TOWN_ID = 8;
			const int provincePixel = this->program.findProvincePixel(TARGET_PROVINCE_ID);
			ASSERT_GE(provincePixel, 0);
			const int provinceX = provincePixel % 320;
			const int provinceY = provincePixel / 320;

			// The world map's palette entry i is (3i, 3i + 1, 3i + 2) mod 64; the province maps' entry i is (i mod 64, i / 4,
			// 7i mod 64); both of six bits a component.
			auto widen = [](int component) { return (component * 255) / 63; };
			const int worldIndex = TARGET_PROVINCE_ID + 1;
			const std::string worldColor =
			    Program::toHexColor(widen((worldIndex * 3) % 64), widen(((worldIndex * 3) + 1) % 64), widen(((worldIndex * 3) + 2) % 64));
			const int provinceIndex = TestKit::ProvinceMapPlaces::PICTURE_INDEX_BASE + TARGET_PROVINCE_ID;
			const std::string provinceColor =
			    Program::toHexColor(widen(provinceIndex % 64), widen(provinceIndex / 4), widen((provinceIndex * 7) % 64));

			ASSERT_TRUE(this->program.key("m"));
			ASSERT_TRUE(this->showsAt(provinceX, provinceY, worldColor));
			ASSERT_TRUE(this->program.clickClassic(provinceX, provinceY));
			ASSERT_TRUE(this->showsAt(310, 60, provinceColor));
			const Int2 townPoint = TestKit::ProvinceMapPlaces::getLocationPoint(TOWN_ID);
			ASSERT_TRUE(this->program.clickAndWaitForChange(townPoint.x, townPoint.y)); // The estimate.
			ASSERT_TRUE(this->program.clickAndWaitForChange(160, 100));
			ASSERT_TRUE(this->showsAt(310, 60, provinceColor));
			const size_t audioMark = this->program.getAudioMark();
			const size_t logMark = this->program.getLog().size();
			// Travel: the province map gives way to the journey; the arrival, a city build later, plays a town's jingle.
			ASSERT_TRUE(this->program.clickAndWaitForChange(60, 180));
			ASSERT_TRUE(this->program.waitForLog("Playing music JNGLT", Program::PATIENCE_SECONDS, logMark)) << this->program.getLogTail();
			ASSERT_TRUE(this->showsAt(250, 195, Program::getPaletteColor(TestKit::GameWorldPictures::BAR_INDEX)));
			EXPECT_TRUE(this->isAudibleSince(audioMark));
			ASSERT_TRUE(this->program.clickAndWaitForChange(160, 60)); // The arrival text's pop-up goes.
			EXPECT_TRUE(this->hasNoErrorLine());
		}

		// The pause menu by Escape; its Options button opens the options, where the Misc tab's first line (the compass)
		// is switched on and Back returns.
		void changeAnOption()
		{
			const std::string pauseColor = Program::getPictureColor("OP.IMG");
			ASSERT_TRUE(this->program.key("Escape"));
			ASSERT_TRUE(this->showsAt(100, 100, pauseColor));

			// The options' scroll arrows are the one picture the options screen shows.
			ASSERT_TRUE(this->program.clickClassic(250, 28));
			ASSERT_TRUE(this->showsAt(288, 26, Program::getPictureColor("UPDOWN.IMG")));
			ASSERT_TRUE(this->program.clickAndWaitForChange(180, 10)); // Misc.
			ASSERT_TRUE(this->program.clickAndWaitForChange(100, 25)); // Its first line, the compass: on.
			ASSERT_TRUE(this->program.clickClassic(284, 10));          // Back.
			ASSERT_TRUE(this->showsAt(100, 100, pauseColor));
			EXPECT_TRUE(this->hasNoErrorLine());
		}

		// The pause menu's Load or Save button opens the save slots, a click on a slot shows its "Not implemented"
		// pop-up in the middle, Escape hides it and a second Escape returns to the pause menu.
		void openSaveSlots(int buttonX)
		{
			ASSERT_TRUE(this->program.clickClassic(buttonX, 128));
			const std::string slotsColor = Program::getPictureColor("LOADSAVE.IMG");
			ASSERT_TRUE(this->showsAt(100, 180, slotsColor));

			// The middle of the classic screen, under the pop-up's dark box; the slots' picture shows there without it.
			std::string middle;
			auto middleShows = [&](bool popUp)
			{
				return !this->program
				            .waitForPixel(
				                Program::toWindowX(160), Program::toWindowY(100),
				                [&](const std::string &color) { return (color == slotsColor) != popUp; }, &middle)
				            .empty();
			};

			ASSERT_TRUE(this->program.clickClassic(40, 50)); // Slot 3.
			ASSERT_TRUE(middleShows(true)) << middle << "\n" << this->program.getLogTail();
			ASSERT_TRUE(this->program.key("Escape"));
			ASSERT_TRUE(middleShows(false)) << middle << "\n" << this->program.getLogTail();
			ASSERT_TRUE(this->program.key("Escape"));
			ASSERT_TRUE(this->showsAt(100, 100, Program::getPictureColor("OP.IMG")));
			EXPECT_TRUE(this->hasNoErrorLine());
		}

		// The pause menu's Exit ends the program with status 0, its log without an error line, and the option changed
		// in the options screen is saved.
		void exitWithTheChangedOption()
		{
			EXPECT_EQ(this->program.clickClassicAndWaitForExit(277, 128), 0) << this->program.getLogTail();
			EXPECT_TRUE(this->hasNoErrorLine());
			EXPECT_NE(this->program.getOptionsChanges().find("ShowCompass=true"), std::string::npos) << this->program.getOptionsChanges();
		}
	};
} // namespace

// (1) The intro, skipped picture by picture, to the main menu; (2) a new character into the start dungeon; (3) walking,
// turning and the start dungeon's door, loot, key, trigger text, locked door, creature and its stairs down to level 1
// and back up; (6) the pause menu: an option changed, the load and save screens with their pop-ups, and Exit, which
// ends the program with status 0 and leaves the changed option in the player's options file.
TEST_P(PlayedThroughUnderXvfb, FullRunFromTheIntroToTheExit)
{
	// The intro's animations last long enough to be photographed: 30 s a frame.
	for (const char *name : { "INTRO.FLC", "SCROLL.FLC" })
	{
		const TestKit::ScreenPictures::Picture &picture = TestKit::ScreenPictures::getPicture(name);
		this->program.folders.installation.files[name] =
		    TestKit::asString(TestKit::ScreenPictures::writeFlatAnimation(2, 30000, picture.red, picture.green, picture.blue));
	}

	ASSERT_NO_FATAL_FAILURE(this->start(true));
	{
		SCOPED_TRACE("The intro and the main menu");
		ASSERT_NO_FATAL_FAILURE(this->playIntro());
	}

	{
		SCOPED_TRACE("A new character into the start dungeon");
		ASSERT_NO_FATAL_FAILURE(this->createCharacter());
	}

	{
		SCOPED_TRACE("In the world");
		ASSERT_NO_FATAL_FAILURE(this->walkAndTurn());
		ASSERT_NO_FATAL_FAILURE(this->openTheAutomapSheetAndLogbook());
	}

	{
		SCOPED_TRACE("The start dungeon");
		ASSERT_NO_FATAL_FAILURE(this->playTheStartDungeon());
	}

	{
		SCOPED_TRACE("The pause menu, the options, the load and save screens and Exit");
		ASSERT_NO_FATAL_FAILURE(this->changeAnOption());
		ASSERT_NO_FATAL_FAILURE(this->openSaveSlots(LOAD_BUTTON_X));
		ASSERT_NO_FATAL_FAILURE(this->openSaveSlots(SAVE_BUTTON_X));
		ASSERT_NO_FATAL_FAILURE(this->exitWithTheChangedOption());
	}
}

// (4) The launcher's quick start (the main menu's F) into the start dungeon, out of it by its stairs up into a city
// of the character's province, whose exterior music plays: the city by day, its automap, sheet and logbook, camping
// refused, a purchase in the equipment store, a tavern room and a rest into the night, the city by night; (5) from
// there, travel to a town of another province, then Exit from the pause menu.
TEST_P(PlayedThroughUnderXvfb, FullRunFromACityToATown)
{
	ASSERT_NO_FATAL_FAILURE(this->start(false));
	ASSERT_FALSE(this->program.waitForPicture("MENU.IMG").empty());
	ASSERT_TRUE(this->program.key("f"));
	ASSERT_TRUE(this->showsAt(250, 195, Program::getPaletteColor(TestKit::GameWorldPictures::BAR_INDEX)));
	ASSERT_TRUE(this->program.waitForLog("music DUNGEON")) << this->program.getLogTail();
	{
		SCOPED_TRACE("Out of the start dungeon by its stairs up");
		ASSERT_NO_FATAL_FAILURE(this->leaveTheStartDungeonByItsStairsUp());
	}

	Sky daySky;
	{
		SCOPED_TRACE("The city by day");
		ASSERT_NO_FATAL_FAILURE(this->seeTheCityByDay(&daySky));
		ASSERT_NO_FATAL_FAILURE(this->openTheAutomapSheetAndLogbook(true));
		ASSERT_NO_FATAL_FAILURE(this->tryToCampInTheCity());
	}

	{
		SCOPED_TRACE("The equipment store");
		ASSERT_NO_FATAL_FAILURE(this->buyInTheEquipmentStore());
	}

	{
		SCOPED_TRACE("A tavern room and a rest in it");
		ASSERT_NO_FATAL_FAILURE(this->rentATavernRoomAndRest());
	}

	{
		SCOPED_TRACE("The city by night");
		ASSERT_NO_FATAL_FAILURE(this->seeTheCityByNight(daySky));
	}

	{
		SCOPED_TRACE("Travel");
		ASSERT_NO_FATAL_FAILURE(this->travelToATown());
	}

	ASSERT_TRUE(this->program.key("Escape"));
	ASSERT_TRUE(this->showsAt(100, 100, Program::getPictureColor("OP.IMG")));
	EXPECT_EQ(this->program.clickClassicAndWaitForExit(277, 128), 0) << this->program.getLogTail();
	EXPECT_TRUE(this->hasNoErrorLine());
}

// The short form CI runs every time: the main menu, the test key's quick start into the start dungeon in place of a new
// character, then the pause menu's option, its load screen and Exit.
TEST_P(PlayedThroughUnderXvfb, ShortRunFromTheMainMenuToTheExit)
{
	ASSERT_NO_FATAL_FAILURE(this->start(false));
	const size_t audioMark = this->program.getAudioMark();
	ASSERT_FALSE(this->program.waitForPicture("MENU.IMG").empty());
	ASSERT_TRUE(this->program.key("f"));
	ASSERT_TRUE(this->showsAt(250, 195, Program::getPaletteColor(TestKit::GameWorldPictures::BAR_INDEX)));
	EXPECT_TRUE(this->isAudibleSince(audioMark));
	ASSERT_NO_FATAL_FAILURE(this->changeAnOption());
	ASSERT_NO_FATAL_FAILURE(this->openSaveSlots(LOAD_BUTTON_X));
	ASSERT_NO_FATAL_FAILURE(this->exitWithTheChangedOption());
}

INSTANTIATE_TEST_SUITE_P(Runs, PlayedThroughUnderXvfb,
                         testing::Combine(testing::Bool(), testing::Values(Renderer::Software, Renderer::Vulkan)),
                         [](const testing::TestParamInfo<std::tuple<bool, Renderer>> &info)
                         {
	                         return std::string(std::get<0>(info.param) ? "Floppy" : "CD") +
	                                ((std::get<1>(info.param) == Renderer::Vulkan) ? "OnVulkan" : "OnSoftware");
                         });

namespace
{
	// Of the pixels of one frame drawn by both renderers, at least this share is alike: the share the renderer
	// comparisons allow a scene lit by lights, as the player's is.
	constexpr double MIN_SAME_PERCENT = 95.0;

	// The edition on each renderer in turn, driven alike.
	class RenderersAgreeUnderXvfb : public testing::TestWithParam<bool>
	{
	protected:
		struct Screenshots
		{
			std::string menu, world, pauseMenu;
		};

		// The main menu, the start dungeon by the launcher's quick start and the pause menu over it, each screenshot
		// once its picture shows, with the mouse at rest in the same place; the program then exits. Each run's quick
		// start rolls its own character, so the spell-points bar (a caster's only) may show in one run and not the other.
		static void takeScreenshots(Program &program, Renderer renderer, Screenshots *outScreenshots)
		{
			std::string error;
			ASSERT_TRUE(TestKit::CompleteInstallation::add(program.folders.installation, &error)) << error;
			ASSERT_TRUE(program.start({ GetParam(), renderer, false, {}, "PlayerHasLight=true\n" }, &error)) << error;
			ASSERT_TRUE(program.moveMouse(Program::toWindowX(300), Program::toWindowY(190)));
			outScreenshots->menu = program.waitForPicture("MENU.IMG");
			ASSERT_FALSE(outScreenshots->menu.empty());
			ASSERT_TRUE(program.key("f"));
			std::string color;
			const std::string barColor = Program::getPaletteColor(TestKit::GameWorldPictures::BAR_INDEX);
			ASSERT_FALSE(program.waitForColorAt(Program::toWindowX(250), Program::toWindowY(195), barColor, &color).empty()) << color;

			// The scene is taken once it stands still.
			std::string previous;
			ASSERT_TRUE(Program::waitFor(
			    [&]()
			    {
				    outScreenshots->world = program.takeScreenshot();
				    const bool same = !previous.empty() && (Program::getSamePercent(previous, outScreenshots->world) == 100.0);
				    previous = outScreenshots->world;
				    return same;
			    },
			    Program::PATIENCE_SECONDS));
			ASSERT_TRUE(program.key("Escape"));
			outScreenshots->pauseMenu =
			    program.waitForColorAt(Program::toWindowX(100), Program::toWindowY(100), Program::getPictureColor("OP.IMG"), &color);
			ASSERT_FALSE(outScreenshots->pauseMenu.empty()) << color;
			EXPECT_EQ(program.clickClassicAndWaitForExit(277, 128), 0) << program.getLogTail();
			EXPECT_EQ(program.findErrorLine(), "");
		}
	};
} // namespace

// The same screens on the software renderer and on Vulkan look alike, the game world's scene within the renderers'
// tolerance.
TEST_P(RenderersAgreeUnderXvfb, FullRunScreenshotsOfBothRenderersAgree)
{
	ASSERT_TRUE(Program::checkToolsInstalled());

	Program software { GREYVAULT_PROGRAM_PATH }, vulkan { GREYVAULT_PROGRAM_PATH };
	Screenshots softwareShots, vulkanShots;
	ASSERT_NO_FATAL_FAILURE(takeScreenshots(software, Renderer::Software, &softwareShots));
	ASSERT_NO_FATAL_FAILURE(takeScreenshots(vulkan, Renderer::Vulkan, &vulkanShots));
	EXPECT_GE(Program::getSamePercent(softwareShots.menu, vulkanShots.menu), MIN_SAME_PERCENT);
	EXPECT_GE(Program::getSamePercent(softwareShots.world, vulkanShots.world), MIN_SAME_PERCENT);
	EXPECT_GE(Program::getSamePercent(softwareShots.pauseMenu, vulkanShots.pauseMenu), MIN_SAME_PERCENT);
}

INSTANTIATE_TEST_SUITE_P(Editions, RenderersAgreeUnderXvfb, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) { return std::string(info.param ? "Floppy" : "CD"); });
