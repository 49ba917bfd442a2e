#ifndef TESTKIT_AUTOMAP_PICTURES_H
#define TESTKIT_AUTOMAP_PICTURES_H

#include <cstdint>
#include <map>
#include <string>

#include "Math/Color.h"

namespace TestKit
{
	// The automap's frame AUTOMAP.IMG (320 x 200 with its own palette): index FRAME_INDEX everywhere but the map's
	// window (WINDOW_INDEX) and the four scroll arrows (ARROW_INDEX); and its cursor POINTER.IMG (CURSOR_SIZE square of
	// CURSOR_INDEX), painted with the frame's palette.
	namespace AutomapPictures
	{
		constexpr uint8_t FRAME_INDEX = 1;
		constexpr uint8_t WINDOW_INDEX = 2;
		constexpr uint8_t ARROW_INDEX = 3;
		constexpr uint8_t CURSOR_INDEX = 4;
		constexpr int CURSOR_SIZE = 6;

		// The palette's colour of an index, as drawn.
		Color getColor(uint8_t index);

		// Every file's bytes by its name.
		std::map<std::string, std::string> writeFiles();
	} // namespace AutomapPictures
} // namespace TestKit

#endif
