#include <vector>

#include "AutomapPictures.h"
#include "ImgWriter.h"

namespace TestKit
{
	namespace
	{
		// Inclusive rectangles of the classic screen.
		struct AutomapPictureArea
		{
			int left, top, right, bottom;
			uint8_t index;
		};

		// The map's window, then the arrows: right (+X), left, up and down.
		constexpr AutomapPictureArea AutomapPictureAreas[] = { { 25, 40, 203, 164, AutomapPictures::WINDOW_INDEX },
			                                                   { 245, 41, 258, 54, AutomapPictures::ARROW_INDEX },
			                                                   { 284, 41, 297, 54, AutomapPictures::ARROW_INDEX },
			                                                   { 264, 23, 277, 36, AutomapPictures::ARROW_INDEX },
			                                                   { 264, 60, 277, 73, AutomapPictures::ARROW_INDEX } };

		// 6-bit components.
		constexpr uint8_t AutomapPaletteEntries[][3] = { { 0, 0, 0 }, { 40, 28, 16 }, { 8, 8, 12 }, { 60, 52, 20 }, { 63, 63, 63 } };

		uint8_t widenComponent(uint8_t value)
		{
			return static_cast<uint8_t>((value * 255) / 63);
		}
	} // namespace

	Color AutomapPictures::getColor(uint8_t index)
	{
		const uint8_t *entry = AutomapPaletteEntries[index];
		return Color(widenComponent(entry[0]), widenComponent(entry[1]), widenComponent(entry[2]), 255);
	}

	std::map<std::string, std::string> AutomapPictures::writeFiles()
	{
		ImgWriter::Image frame;
		frame.width = 320;
		frame.height = 200;
		for (int y = 0; y < frame.height; y++)
		{
			for (int x = 0; x < frame.width; x++)
			{
				uint8_t index = FRAME_INDEX;
				for (const AutomapPictureArea &area : AutomapPictureAreas)
				{
					index = ((x >= area.left) && (x <= area.right) && (y >= area.top) && (y <= area.bottom)) ? area.index : index;
				}

				frame.pixels.push_back(index);
			}
		}

		std::vector<uint8_t> palette(768, 0);
		for (size_t i = 0; i < std::size(AutomapPaletteEntries); i++)
		{
			for (int c = 0; c < 3; c++)
			{
				palette[(i * 3) + c] = AutomapPaletteEntries[i][c];
			}
		}

		frame.palette = palette;

		ImgWriter::Image cursor;
		cursor.width = CURSOR_SIZE;
		cursor.height = CURSOR_SIZE;
		cursor.pixels.assign(CURSOR_SIZE * CURSOR_SIZE, CURSOR_INDEX);

		std::map<std::string, std::string> files;
		const std::vector<uint8_t> frameBytes = ImgWriter::write(frame);
		const std::vector<uint8_t> cursorBytes = ImgWriter::write(cursor);
		files["AUTOMAP.IMG"] = std::string(frameBytes.begin(), frameBytes.end());
		files["POINTER.IMG"] = std::string(cursorBytes.begin(), cursorBytes.end());
		return files;
	}
} // namespace TestKit
