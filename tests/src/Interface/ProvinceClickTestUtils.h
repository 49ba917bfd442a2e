#ifndef PROVINCE_CLICK_TEST_UTILS_H
#define PROVINCE_CLICK_TEST_UTILS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SDL_mouse.h"
#include "gtest/gtest.h"

#include "Math/Vector2i.h"
#include "Rendering/Window.h"
#include "kit/BootedGame.h"
#include "kit/GameRig.h"
#include "kit/SyntheticInstallation.h"
#include "kit/WindowPoint.h"
#include "kit/WorldMapShapes.h"
#include "utilities/String.h"

namespace ProvinceClickTestUtils
{
	struct ProvinceClick
	{
		int provinceID;
		Int2 point;
	};

	// Points spread over the drawn shapes of provinces 0 to provinceCount - 1, taken from the kit's description of the
	// shapes (not from the masks), each checked to show its province on the installation's world map picture.
	inline std::vector<ProvinceClick> makeClicks(const TestKit::SyntheticAssets &assets, int provinceCount)
	{
		std::vector<ProvinceClick> clicks;
		const std::vector<uint8_t> &picture = assets.worldMapPicture.pixels;
		for (int provinceID = 0; provinceID < provinceCount; provinceID++)
		{
			const std::vector<Int2> points = TestKit::WorldMapShapes::getDrawnPoints(provinceID);
			EXPECT_GE(points.size(), 9u) << provinceID;
			for (const Int2 &point : points)
			{
				EXPECT_EQ(picture[static_cast<size_t>((point.y * 320) + point.x)], provinceID + 1)
				    << "province " << provinceID << " isn't drawn at " << point.x << ", " << point.y;
				clicks.push_back({ provinceID, point });
			}
		}

		return clicks;
	}

	// A left press and release at a point of the classic screen, for the next input stage.
	inline void pushLeftClick(const Window &window, const Int2 &classicPoint)
	{
		const Int2 point = TestKit::getWindowPoint(window, classicPoint);
		TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, true, point);
		TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, false, point);
	}

	// Runs the booted game's frame loop: the first frame's input stage calls setUp, then each click has a frame whose input
	// stage pushes its burst (pushBurst with the click's point) and the next frame's input stage asks which province the
	// screen chose (getChosen; -1 for none). The clicks that chose another province or none, described for a failure;
	// empty when every click chose its own.
	inline std::string runClicks(TestKit::BootedGame &booted, const std::vector<ProvinceClick> &clicks, const std::function<void()> &setUp,
	                             const std::function<void(const Int2 &point)> &pushBurst, const std::function<int()> &getChosen)
	{
		const int clickCount = static_cast<int>(clicks.size());
		std::vector<std::string> misses;
		TestKit::FakeFrameClock clock;
		booted.runFramesAtInput(clickCount + 2, clock.makeHost(),
		                        [&](int frame)
		                        {
			                        if (frame == 1)
			                        {
				                        setUp();
				                        return;
			                        }

			                        if (frame > 2)
			                        {
				                        const ProvinceClick &click = clicks[static_cast<size_t>(frame - 3)];
				                        const int chosen = getChosen();
				                        if (chosen != click.provinceID)
				                        {
					                        misses.push_back(String::format("province %d at (%d, %d) chose %d", click.provinceID,
					                                                        click.point.x, click.point.y, chosen));
				                        }
			                        }

			                        if (frame <= clickCount + 1)
			                        {
				                        pushBurst(clicks[static_cast<size_t>(frame - 2)].point);
			                        }
		                        });

		if (misses.empty())
		{
			return std::string();
		}

		std::string text = std::to_string(misses.size()) + " of " + std::to_string(clickCount) + " clicks missed, among them:";
		for (size_t i = 0; i < std::min<size_t>(misses.size(), 12); i++)
		{
			text += "\n" + misses[i];
		}

		return text;
	}
} // namespace ProvinceClickTestUtils

#endif
