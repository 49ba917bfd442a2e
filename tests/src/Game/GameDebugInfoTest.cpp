#include <algorithm>
#include <string>
#include <utility>

#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCommandList.h"
#include "UI/UiDrawCommandList.h"
#include "UI/UiLibrary.h"
#include "kit/BootedGame.h"
#include "kit/BootedGameTest.h"
#include "kit/TestPatterns.h"

#include "utilities/Singleton.h"

namespace
{
	// A started game in a 1280 x 720 window whose renderer reports the given figures once a frame is submitted.
	class GameDebugInfoTest : public TestKit::BootedGameTest
	{
	protected:
		void submitFrame()
		{
			Game &game = this->game();
			game.renderer.submitFrame(RenderDrawCommandList(), UiDrawCommandList(), RenderCamera(), RenderFrameSettings());
		}

		std::string makeText(int profilerLevel)
		{
			Game &game = this->game();
			game.options.setMisc_ProfilerLevel(profilerLevel);
			game.updateDebugInfoText();
			return game.uiManager.getTextBoxText(game.debugTextBoxElementID);
		}

		// Profiler figures of a 320 x 200 scene.
		void setFigures(int threadCount)
		{
			RendererProfilerData3D &data3D = this->booted.backend->profilerData3D;
			data3D.width = 320;
			data3D.height = 200;
			data3D.threadCount = threadCount;
			data3D.drawCallCount = 1250;
			data3D.presentedTriangleCount = 45210;
			data3D.objectTextureCount = 512;
			data3D.objectTextureByteCount = 13107200;
			data3D.materialCount = 310;
			data3D.visibleLightCount = 16;
			data3D.coverageTestCount = 97280;
			data3D.depthTestCount = 77440;
			data3D.colorWriteCount = 71680;
			this->booted.backend->profilerData2D.init(40, 3355443);
		}
	};

	// The text with the render time's digits replaced by '#': the submission's own duration varies.
	std::string maskRenderTime(const std::string &text)
	{
		std::string masked = text;
		const size_t start = masked.find("\nRender: ");
		if (start != std::string::npos)
		{
			const size_t end = masked.find("ms,", start);
			std::replace_if(
			    masked.begin() + start, masked.begin() + end, [](char c) { return (c >= '0') && (c <= '9'); }, '#');
		}

		return masked;
	}
} // namespace

TEST_F(GameDebugInfoTest, EachLevelAddsItsLines)
{
	// The 15 newest frames take 20 ms on average; the shortest of all 30 took 10 ms, the longest 40 ms.
	auto &history = this->game().frameTimeHistory;
	std::fill(history.begin(), history.end(), 0.01);
	std::fill(history.begin(), history.begin() + 15, 0.02);
	history[29] = 0.04;

	const std::string frameLine = "FPS: 50 (20.0ms 10.0ms 40.0ms)";
	EXPECT_EQ(this->makeText(1), frameLine);

	// Nothing submitted yet: no figures of the renderer. Level 3 tells where the player's eye is (a player
	// without a body stands at the origin) and where it looks.
	this->game().player.forward = Double3(0.6, 0.0, -0.8);
	const std::string playerLines = "\nChunk: 0, 0\nChunk pos: 0.00, 0.23, 0.00\nDir: 0.60, 0.00, -0.80";
	EXPECT_EQ(this->makeText(2), frameLine + "\nWindow: 1280x720\nNo profiler data available.");
	EXPECT_EQ(this->makeText(3), frameLine + "\nWindow: 1280x720\nNo profiler data available." + playerLines + "\nGlobal");

	this->setFigures(4);
	this->submitFrame();
	const std::string rendererLines = "\nScene: 320x200 (100%)"
	                                  "\nRender: #.##ms, 4 threads"
	                                  "\nObject textures: 512 (12.50MB)"
	                                  "\nUI textures: 40 (3.20MB)"
	                                  "\nMaterials: 310"
	                                  "\nDraw calls: 1250"
	                                  "\nRendered Tris: 45210"
	                                  "\nLights: 16"
	                                  "\nCoverage tests: 1.52x"
	                                  "\nDepth tests: 1.21x"
	                                  "\nOverdraw: 1.12x";
	EXPECT_EQ(maskRenderTime(this->makeText(2)), frameLine + "\nWindow: 1280x720" + rendererLines);

	// Level 3 ends with the top-most screen's name.
	UiManager &uiManager = this->game().uiManager;
	uiManager.createContext(Singleton<UiLibrary>::getInstance().getDefinition("Test"), this->game().inputManager,
	                        this->game().textureManager, this->game().renderer);
	EXPECT_EQ(maskRenderTime(this->makeText(3)), frameLine + "\nWindow: 1280x720" + rendererLines + playerLines + "\nTest");
}

TEST_F(GameDebugInfoTest, TheSceneLineShowsTheResolutionScaleAndTheThreadCount)
{
	this->game().options.setGraphics_ResolutionScale(0.5);
	for (const auto &[threadCount, words] : { std::pair<int, std::string>(0, "0 thread"), { 1, "1 thread" }, { 2, "2 threads" } })
	{
		this->setFigures(threadCount);
		this->submitFrame();
		const std::string text = this->makeText(2);
		EXPECT_NE(text.find("\nScene: 320x200 (50%)\nRender: "), std::string::npos) << text;
		EXPECT_NE(text.find("ms, " + words + "\n"), std::string::npos) << text;
	}
}

TEST_F(GameDebugInfoTest, UnfilledHistoryEntriesCountAsZero)
{
	// After one frame of 20 ms: the average counts 14 zeros and the shortest is 0.
	auto &history = this->game().frameTimeHistory;
	history[0] = 0.02;
	EXPECT_EQ(this->makeText(1), "FPS: 750 (1.3ms 0.0ms 20.0ms)");

	// The 29th frame still leaves one zero; the 30th none.
	std::fill(history.begin(), history.end() - 1, 0.02);
	EXPECT_EQ(this->makeText(1), "FPS: 50 (20.0ms 0.0ms 20.0ms)");
	history[29] = 0.02;
	EXPECT_EQ(this->makeText(1), "FPS: 50 (20.0ms 20.0ms 20.0ms)");
}
