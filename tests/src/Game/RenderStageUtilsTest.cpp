#include <set>
#include <string>
#include <utility>

#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Game/RenderStageUtils.h"
#include "Time/Clock.h"
#include "kit/BootedGame.h"
#include "kit/BootedGameTest.h"
#include "kit/TestPatterns.h"

namespace
{
	Clock makeClock(int hours, int minutes, int seconds)
	{
		Clock clock;
		clock.init(hours, minutes, seconds);
		return clock;
	}

	// A started game: its scene manager holds the light tables, dither textures and palette texture, and
	// the clock library the daytime-fog window.
	class RenderStageTest : public TestKit::BootedGameTest
	{
	protected:
		TestKit::FakeFrameClock clock;

		const SceneManager &scene() { return this->game().sceneManager; }
	};

	void expectDefaultSettings(const RenderFrameSettings &settings)
	{
		EXPECT_EQ(settings.clearColor.toBits(), 0xFF000000u);
		EXPECT_EQ(settings.ambientPercent, 0.0);
		EXPECT_EQ(settings.visibleLightsBufferID, -1);
		EXPECT_EQ(settings.visibleLightCount, 0);
		EXPECT_EQ(settings.screenSpaceAnimPercent, 0.0);
		EXPECT_EQ(settings.paletteTextureID, -1);
		EXPECT_EQ(settings.lightTableTextureID, -1);
		EXPECT_EQ(settings.ditherTextureID, -1);
		EXPECT_EQ(settings.skyBgTextureID, -1);
		EXPECT_EQ(settings.renderThreadsMode, -1);
		EXPECT_EQ(static_cast<int>(settings.ditheringMode), -1);
	}
} // namespace

TEST_F(RenderStageTest, AMenuFrameHasTheDefaultSettingsAndOnlyUiElements)
{
	this->booted.runFrames(3, this->clock.makeHost());
	ASSERT_EQ(this->booted.backend->frames.size(), 3u);
	for (const TestKit::RecordingRenderBackend::FrameRecord &frame : this->booted.backend->frames)
	{
		EXPECT_EQ(frame.drawCommandEntryCount, 0);
		EXPECT_EQ(frame.drawCallCount, 0);
		EXPECT_EQ(frame.cameraFovY, 0.0);
		expectDefaultSettings(frame.frameSettings);
	}

	// Only the "Global" context draws: the cursor and, in the first frame, the still empty debug text box,
	// which the render stage hides at level 0.
	EXPECT_EQ(this->booted.backend->frames[0].uiElementCount, 2);
	EXPECT_EQ(this->booted.backend->frames[1].uiElementCount, 1);
}

TEST_F(RenderStageTest, AFrameOfTheSceneTakesTheScenesTexturesAndTheOptions)
{
	Options &options = this->game().options;
	options.setGraphics_DitheringMode(2);
	options.setGraphics_RenderThreadsMode(3);
	auto makeSettings = [&](MapType mapType, bool hasInteriorFog, WeatherType weather, double chasmAnimSeconds)
	{
		return RenderStageUtils::makeSceneFrameSettings(mapType, hasInteriorFog, weather, makeClock(12, 0, 0), chasmAnimSeconds,
		                                                this->scene(), options);
	};

	// A city at noon in clear weather: full daylight, the day table.
	const RenderFrameSettings city = makeSettings(MapType::City, false, WeatherType::Clear, 0.25);
	EXPECT_EQ(city.clearColor.toBits(), 0xFF000000u);
	EXPECT_EQ(city.ambientPercent, 1.0);
	EXPECT_GE(city.visibleLightsBufferID, 0);
	EXPECT_EQ(city.visibleLightsBufferID, this->scene().renderLightManager.getVisibleLightsBufferID());
	EXPECT_EQ(city.visibleLightCount, this->scene().renderLightManager.getVisibleLightCount());
	EXPECT_EQ(city.screenSpaceAnimPercent, 0.5);
	EXPECT_EQ(city.paletteTextureID, this->scene().gameWorldPaletteTextureRef.getID());
	EXPECT_EQ(city.lightTableTextureID, this->scene().normalLightTableDaytimeTextureRef.getID());
	EXPECT_EQ(city.ditherTextureID, this->scene().ditherTextureRefs[2].getID());
	EXPECT_EQ(city.skyBgTextureID, this->scene().renderSkyManager.getBackgroundTextureID());
	EXPECT_EQ(city.renderThreadsMode, 3);
	EXPECT_EQ(city.ditheringMode, DitheringMode::Modern);

	// Overcast noon in the wilderness is foggy: no ambient light, the fog table.
	const RenderFrameSettings fog = makeSettings(MapType::Wilderness, false, WeatherType::Overcast, 0.0);
	EXPECT_EQ(fog.ambientPercent, 0.0);
	EXPECT_EQ(fog.lightTableTextureID, this->scene().fogLightTableTextureRef.getID());

	// An interior is dark whatever the hour, with the night table unless its sky is foggy.
	const RenderFrameSettings interior = makeSettings(MapType::Interior, false, WeatherType::Clear, 0.0);
	EXPECT_EQ(interior.ambientPercent, 0.0);
	EXPECT_EQ(interior.lightTableTextureID, this->scene().normalLightTableNightTextureRef.getID());
	const RenderFrameSettings foggyInterior = makeSettings(MapType::Interior, true, WeatherType::Clear, 0.0);
	EXPECT_EQ(foggyInterior.lightTableTextureID, this->scene().fogLightTableTextureRef.getID());
}

// The sky is lit as a clear exterior is, never below a tenth: dark at midnight, full at noon.
TEST_F(RenderStageTest, TheSkysOwnLightIsAClearExteriorsAtLeastATenth)
{
	EXPECT_EQ(RenderStageUtils::getSkyAmbientPercent(makeClock(0, 0, 0)), 0.1);
	EXPECT_EQ(RenderStageUtils::getSkyAmbientPercent(makeClock(12, 0, 0)), 1.0);
}

TEST_F(RenderStageTest, TheLightTableFollowsFogPlaceAndTimeOfDay)
{
	const int day = this->scene().normalLightTableDaytimeTextureRef.getID();
	const int night = this->scene().normalLightTableNightTextureRef.getID();
	const int fog = this->scene().fogLightTableTextureRef.getID();
	ASSERT_EQ(std::set<int>({ day, night, fog }).size(), 3u);

	struct LightCase
	{
		bool isFoggy, isInterior;
		Clock clock;
		int expected;
	};

	const LightCase cases[] = { { false, false, makeClock(5, 59, 59), night }, { false, false, makeClock(6, 0, 0), day },
		                        { false, false, makeClock(12, 0, 0), day },    { false, false, makeClock(18, 0, 0), day },
		                        { false, false, makeClock(18, 0, 1), night },  { false, false, makeClock(0, 0, 0), night },
		                        { false, true, makeClock(12, 0, 0), night },   { true, false, makeClock(0, 0, 0), fog },
		                        { true, true, makeClock(12, 0, 0), fog } };

	for (const LightCase &lightCase : cases)
	{
		SCOPED_TRACE(lightCase.clock.getTotalSeconds());
		EXPECT_EQ(RenderStageUtils::getLightTableTextureID(this->scene(), lightCase.isFoggy, lightCase.isInterior, lightCase.clock),
		          lightCase.expected);
	}
}

TEST_F(RenderStageTest, FogComesFromTheInteriorsSkyOrFromDaytimeWeather)
{
	// Daytime fog lies between 06:15 and 17:45 in the shipped clock definitions.
	struct FogCase
	{
		bool isInterior, hasInteriorFog;
		WeatherType weather;
		Clock clock;
		bool expected;
	};

	const FogCase cases[] = { { true, true, WeatherType::Clear, makeClock(0, 0, 0), true },
		                      { true, false, WeatherType::Snow, makeClock(12, 0, 0), false },
		                      { false, false, WeatherType::Overcast, makeClock(12, 0, 0), true },
		                      { false, false, WeatherType::Snow, makeClock(6, 15, 0), true },
		                      { false, false, WeatherType::Snow, makeClock(6, 14, 59), false },
		                      { false, false, WeatherType::Overcast, makeClock(17, 45, 0), false },
		                      { false, false, WeatherType::Rain, makeClock(12, 0, 0), false },
		                      { false, false, WeatherType::Clear, makeClock(12, 0, 0), false },
		                      { false, true, WeatherType::Clear, makeClock(12, 0, 0), false } };

	for (const FogCase &fogCase : cases)
	{
		SCOPED_TRACE(fogCase.clock.getTotalSeconds());
		EXPECT_EQ(RenderStageUtils::isFoggy(fogCase.isInterior, fogCase.hasInteriorFog, fogCase.weather, fogCase.clock), fogCase.expected);
	}
}

TEST_F(RenderStageTest, DitheringModeChoosesTheDitherTexture)
{
	const auto &refs = this->scene().ditherTextureRefs;
	const std::pair<int, int> cases[] = {
		{ 0, refs[0].getID() }, { 1, refs[1].getID() }, { 2, refs[2].getID() }, { 3, refs[0].getID() }, { -1, refs[0].getID() }
	};
	for (const auto &[mode, expected] : cases)
	{
		EXPECT_EQ(RenderStageUtils::getDitherTextureID(this->scene(), mode), expected) << mode;
	}
}

TEST(RenderStageUtils, ScreenSpaceAnimationIsTwiceTheChasmSecondsBelowOne)
{
	const std::pair<double, double> cases[] = { { 0.0, 0.0 }, { 0.25, 0.5 }, { 0.499999, 0.99999 }, { 0.4999, 0.9998 }, { -0.1, 0.0 } };
	for (const auto &[seconds, expected] : cases)
	{
		EXPECT_EQ(RenderStageUtils::getScreenSpaceAnimPercent(seconds), expected) << seconds;
	}
}

TEST_F(RenderStageTest, TheDebugTextShowsFromProfilerLevelOne)
{
	const int textBoxID = this->game().debugTextBoxElementID;
	ASSERT_GE(textBoxID, 0);
	this->booted.runFramesAtInput(4, this->clock.makeHost(),
	                              [this](int frame)
	                              {
		                              const UiManager &uiManager = this->game().uiManager;
		                              const int textBoxID = this->game().debugTextBoxElementID;
		                              if (frame == 2)
		                              {
			                              // Level 0 in the first frame: hidden and not written.
			                              EXPECT_FALSE(uiManager.getElement(textBoxID).active);
			                              EXPECT_EQ(uiManager.getTextBoxText(textBoxID), "");
			                              this->game().options.setMisc_ProfilerLevel(1);
		                              }
		                              else if (frame == 3)
		                              {
			                              EXPECT_TRUE(uiManager.getElement(textBoxID).active);
			                              EXPECT_EQ(uiManager.getTextBoxText(textBoxID).rfind("FPS: ", 0), 0u);
			                              this->game().options.setMisc_ProfilerLevel(0);
		                              }
		                              else if (frame == 4)
		                              {
			                              EXPECT_FALSE(uiManager.getElement(textBoxID).active);
		                              }
	                              });

	// The frame after level 1 was set draws the text box too.
	ASSERT_EQ(this->booted.backend->frames.size(), 4u);
	EXPECT_EQ(this->booted.backend->frames[1].uiElementCount, 1);
	EXPECT_EQ(this->booted.backend->frames[2].uiElementCount, 2);
}
