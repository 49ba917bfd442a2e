#include <array>
#include <stdexcept>

#include "ByteFile.h"
#include "CifWriter.h"
#include "FlcWriter.h"
#include "ImgWriter.h"
#include "ScreenPictures.h"

namespace TestKit
{
	namespace
	{
		constexpr int SCREEN_WIDTH = 320;
		constexpr int SCREEN_HEIGHT = 200;
		constexpr int MAX_COMPONENT = 63; // Of a 6-bit picture palette; drawn as 255.

		// 0, 85, 170 or 255 per component, which the 6-bit palettes of the pictures hold exactly.
		const std::vector<ScreenPictures::Picture> Pictures = {
			{ "INTRO.FLC", 255, 128, 0, true },      { "SCROLL.FLC", 128, 0, 255, false }, { "TITLE.IMG", 255, 0, 0, false },
			{ "QUOTE.IMG", 0, 255, 0, false },       { "SCROLL01.IMG", 0, 0, 255, false }, { "SCROLL02.IMG", 255, 255, 0, false },
			{ "SCROLL03.IMG", 0, 255, 255, false },  { "MENU.IMG", 255, 0, 255, false },   { "UPDOWN.IMG", 255, 255, 255, false },
			{ "LOADSAVE.IMG", 85, 170, 85, false },  { "INTRO01.IMG", 85, 0, 0, false },   { "INTRO02.IMG", 0, 85, 0, false },
			{ "INTRO03.IMG", 0, 0, 85, false },      { "INTRO04.IMG", 170, 0, 0, false },  { "INTRO05.IMG", 0, 170, 0, false },
			{ "INTRO06.IMG", 0, 0, 170, false },     { "INTRO07.IMG", 85, 85, 0, false },  { "INTRO08.IMG", 0, 85, 85, false },
			{ "INTRO09.IMG", 85, 0, 85, false },     { "VISION.FLC", 0, 85, 170, false },  { "HESKO.FLC", 170, 85, 0, false },
			{ "STARTGAM.MNU", 170, 170, 85, false }, { "PARCH.CIF", 255, 170, 85, false }, { "OP.IMG", 170, 85, 170, false }
		};

		constexpr int PARCHMENT_TILE_COUNT = 9;
		constexpr int PARCHMENT_TILE_SIZE = 20;

		uint8_t toSixBits(uint8_t component)
		{
			return static_cast<uint8_t>((component * MAX_COMPONENT) / 255);
		}

		// Palette entry i holds the colour of picture i of the list; pixels of picture i are entry i + 1, so
		// that no picture uses entry 0 (transparent in pictures).
		std::vector<uint8_t> makePicturePalette()
		{
			std::vector<uint8_t> palette(768, 0);
			for (size_t i = 0; i < Pictures.size(); i++)
			{
				palette[(i + 1) * 3] = toSixBits(Pictures[i].red);
				palette[((i + 1) * 3) + 1] = toSixBits(Pictures[i].green);
				palette[((i + 1) * 3) + 2] = toSixBits(Pictures[i].blue);
			}

			return palette;
		}

		std::vector<uint8_t> writeFlatPicture(int width, int height, uint8_t paletteIndex)
		{
			ImgWriter::Image image;
			image.width = width;
			image.height = height;
			image.pixels.assign(static_cast<size_t>(width) * height, paletteIndex);
			image.palette = makePicturePalette();
			return ImgWriter::write(image);
		}
	}

	uint32_t ScreenPictures::Picture::getABGR() const
	{
		return 0xFF000000u | (static_cast<uint32_t>(this->blue) << 16) | (static_cast<uint32_t>(this->green) << 8) | this->red;
	}

	const std::vector<ScreenPictures::Picture> &ScreenPictures::getPictures()
	{
		return Pictures;
	}

	const ScreenPictures::Picture &ScreenPictures::getPicture(const std::string &filename)
	{
		for (const Picture &picture : Pictures)
		{
			if (filename == picture.filename)
			{
				return picture;
			}
		}

		throw std::invalid_argument("No screen picture " + filename);
	}

	std::vector<uint8_t> ScreenPictures::writeFlatAnimation(int frameCount, int millisecondsPerFrame, uint8_t red, uint8_t green,
		uint8_t blue)
	{
		std::vector<uint8_t> colors(768, 0);
		colors[3] = red;
		colors[4] = green;
		colors[5] = blue;

		// The last frame chunk is the ring frame back to the first.
		const std::vector<uint8_t> image(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT, 1);
		FlcWriter writer(SCREEN_WIDTH, SCREEN_HEIGHT, millisecondsPerFrame);
		for (int i = 0; i <= frameCount; i++)
		{
			writer.beginFrame();
			if (i == 0)
			{
				writer.addColor256(colors);
			}

			writer.addByteRun(image);
			writer.endFrame();
		}

		return writer.finish();
	}

	std::map<std::string, std::string> ScreenPictures::writeFiles()
	{
		std::map<std::string, std::string> files;
		for (size_t i = 0; i < Pictures.size(); i++)
		{
			const Picture &picture = Pictures[i];
			const std::string name = picture.filename;
			if (name.find(".FLC") != std::string::npos)
			{
				const std::vector<uint8_t> bytes = writeFlatAnimation(ANIMATION_FRAME_COUNT, ANIMATION_MILLISECONDS_PER_FRAME, picture.red,
					picture.green, picture.blue);
				files[name] = asString(bytes);
			}
			else if (name == "PARCH.CIF")
			{
				const std::vector<uint8_t> tile(static_cast<size_t>(PARCHMENT_TILE_SIZE) * PARCHMENT_TILE_SIZE,
				                                static_cast<uint8_t>(i + 1));
				files[name] = asString(CifWriter::writeHeaderless(std::vector<std::vector<uint8_t>>(PARCHMENT_TILE_COUNT, tile)));
			}
			else
			{
				const bool isArrows = name == "UPDOWN.IMG";
				const uint8_t paletteIndex = static_cast<uint8_t>(i + 1);
				files[name] = asString(writeFlatPicture(isArrows ? 8 : SCREEN_WIDTH, isArrows ? 16 : SCREEN_HEIGHT, paletteIndex));
			}
		}

		return files;
	}
}
