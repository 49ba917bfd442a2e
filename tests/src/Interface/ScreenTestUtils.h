#ifndef SCREEN_TEST_UTILS_H
#define SCREEN_TEST_UTILS_H

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "SDL_surface.h"
#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "Game/Game.h"
#include "Math/Color.h"
#include "Math/Rect.h"
#include "Math/Vector2i.h"
#include "Rendering/Window.h"
#include "Time/Date.h"
#include "Time/DovraDateUtils.h"
#include "UI/Surface.h"
#include "kit/BootedGame.h"
#include "kit/TestPatterns.h"

#include "utilities/Span2D.h"

namespace ScreenTestUtils
{
	// The first window pixel point that the window maps to the point of the classic screen; -1 in a coordinate
	// no pixel maps to.
	inline Int2 getWindowPoint(const Window &window, const Int2 &classicPoint)
	{
		const Int2 dims = window.getPixelDimensions();
		Int2 windowPoint(-1, -1);
		for (int x = 0; (x < dims.x) && (windowPoint.x < 0); x++)
		{
			windowPoint.x = (window.nativeToOriginal(Int2(x, dims.y / 2)).x == classicPoint.x) ? x : -1;
		}

		for (int y = 0; (y < dims.y) && (windowPoint.y < 0); y++)
		{
			windowPoint.y = (window.nativeToOriginal(Int2(dims.x / 2, y)).y == classicPoint.y) ? y : -1;
		}

		return windowPoint;
	}

	// The smallest rectangle holding every texel of the colour (as UI textures hold it); empty when none has it.
	inline Rect findColorBounds(Span2D<const uint32_t> texels, const Color &color)
	{
		const uint32_t bits = color.toBits();
		int left = texels.getWidth(), top = texels.getHeight(), right = -1, bottom = -1;
		for (int y = 0; y < texels.getHeight(); y++)
		{
			for (int x = 0; x < texels.getWidth(); x++)
			{
				if (texels.get(x, y) == bits)
				{
					left = std::min(left, x);
					top = std::min(top, y);
					right = std::max(right, x);
					bottom = std::max(bottom, y);
				}
			}
		}

		return (right < 0) ? Rect() : Rect(left, top, right - left + 1, bottom - top + 1);
	}

	// The classic-screen rectangle that the window's pixels of the colour show in a screenshot of it: each pixel counts
	// for the classic point it shows, so pixels in the letterbox's side bars lie left of 0 or right of 319. Only the rows
	// from top to bottom (inclusive) are searched. Empty when no pixel has the colour.
	inline Rect findClassicColorBounds(const Surface &screenshot, const Window &window, const Color &color, int classicTop = INT32_MIN,
	                                   int classicBottom = INT32_MAX)
	{
		const SDL_Surface *surface = screenshot.getSurface();
		const uint32_t bits = color.toBits();
		int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
		for (int y = 0; y < surface->h; y++)
		{
			const auto *row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(surface->pixels) + (y * surface->pitch));
			for (int x = 0; x < surface->w; x++)
			{
				if (row[x] != bits)
				{
					continue;
				}

				const Int2 point = window.nativeToOriginal(Int2(x, y));
				if ((point.y >= classicTop) && (point.y <= classicBottom))
				{
					left = std::min(left, point.x);
					top = std::min(top, point.y);
					right = std::max(right, point.x);
					bottom = std::max(bottom, point.y);
				}
			}
		}

		return (right < left) ? Rect() : Rect(left, top, right - left + 1, bottom - top + 1);
	}

	// "x 126 to 195, y 102 to 109" (last columns and rows included), or "nothing".
	inline std::string describeBounds(const Rect &rect)
	{
		if (rect.isEmpty())
		{
			return "nothing";
		}

		return "x " + std::to_string(rect.x) + " to " + std::to_string(rect.x + rect.width - 1) + ", y " + std::to_string(rect.y) + " to " +
		       std::to_string(rect.y + rect.height - 1);
	}

	// Where the word stands alone (no letter or digit on either side) at or after the position; npos when it doesn't.
	inline size_t findWholeWord(const std::string &text, const std::string &word, size_t position)
	{
		const auto isWordCharacter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
		for (size_t found = text.find(word, position); found != std::string::npos; found = text.find(word, found + 1))
		{
			const size_t end = found + word.size();
			if (((found == 0) || !isWordCharacter(text[found - 1])) && ((end == text.size()) || !isWordCharacter(text[end])))
			{
				return found;
			}
		}

		return std::string::npos;
	}

	// What keeps the line from reading as the date to a player: its weekday, its day with the suffix, its month and its
	// year, each a word of its own, in that order. Empty when the line reads so.
	inline std::string findDateFault(const std::string &line, const Date &date, const ExeData &exeData)
	{
		const auto &weekdayNames = exeData.calendar.weekdayNames;
		const int dayNumber = date.day + 1;
		const std::string words[] = { weekdayNames[static_cast<size_t>(date.day) % weekdayNames.size()],
			                          std::to_string(dayNumber) + DovraDateUtils::getOrdinalSuffix(dayNumber),
			                          exeData.calendar.monthNames[static_cast<size_t>(date.month)], std::to_string(date.year) };
		size_t position = 0;
		for (const std::string &word : words)
		{
			const size_t found = findWholeWord(line, word, position);
			if (found == std::string::npos)
			{
				return "\"" + line + "\" lacks the word \"" + word + "\"" + ((position > 0) ? " after the words before it" : "");
			}

			position = found + word.size();
		}

		return std::string();
	}

	// A game started from the synthetic installation of the CD edition (its layouts, pictures and animations) whose screens
	// are opened by the context switch, as the frame loop opens them.
	class ScreenTest : public testing::Test
	{
	protected:
		TestKit::BootedGame booted;

		// The recording backend, or the program's own renderer, whose screenshots show what a player sees.
		explicit ScreenTest(bool recordingBackend = true) : booted(recordingBackend) {}

		// Lets a test change the installation's files first.
		virtual void beforeBoot() { }

		// Runs once the folders are written, before the game starts: a test may change the program's own files.
		virtual void beforeInit() { }

		void SetUp() override
		{
			this->beforeBoot();
			bool started = false;
			std::string error;
			const std::string log =
			    TestKit::captureStderr([&]() { started = this->booted.boot(false, &error, [this]() { this->beforeInit(); }); });
			ASSERT_TRUE(started) << error << log;
		}

		Game &game()
		{
			return *this->booted.game;
		}

		// Runs the switch to the context; the log of it.
		std::string openContext(const char *contextName)
		{
			return TestKit::captureStderr([&]()
			{
				this->game().setNextContext(contextName);
				this->game().handleContextChanges();
			});
		}

		std::string getTopMostContextName()
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getContext(uiManager.getTopMostActiveContext()).name;
		}

		int getUiTextureCount() const
		{
			return this->booted.backend->getCount(TestKit::RecordingRenderBackend::ResourceKind::UiTexture);
		}

		bool isCursorShown()
		{
			return this->game().uiManager.getElement(this->game().cursorImageElementID).active;
		}

		int getImageTexture(const char *elementName)
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getImageTextureID(uiManager.getElementByName(elementName));
		}

		// A texel of a UI texture as the backend holds it; transparent black for a texture it doesn't know.
		Color getUiTexel(int textureID, int x, int y)
		{
			const TestKit::RecordingRenderBackend::TextureRecord *record = this->booted.backend->tryGetUiTexture(textureID);
			if (record == nullptr)
			{
				ADD_FAILURE() << "No UI texture " << textureID << ".";
				return Color(0, 0, 0, 0);
			}

			const std::byte *texel = record->texels.data() + (((y * record->width) + x) * 4);
			return Color(std::to_integer<uint8_t>(texel[0]), std::to_integer<uint8_t>(texel[1]), std::to_integer<uint8_t>(texel[2]),
			             std::to_integer<uint8_t>(texel[3]));
		}

		// Entry index of the first palette of the file.
		Color getPaletteColor(const char *filename, int index)
		{
			TextureManager &textureManager = this->game().textureManager;
			const std::optional<TextureIdSequence<int>> ids = textureManager.tryGetPaletteIDs(filename);
			EXPECT_TRUE(ids.has_value()) << filename;
			return ids.has_value() ? textureManager.getPalette(ids->getID(0))[index] : Color(0, 0, 0, 0);
		}
	};
}

#endif
