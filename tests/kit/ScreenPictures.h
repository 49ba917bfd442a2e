#ifndef TESTKIT_SCREEN_PICTURES_H
#define TESTKIT_SCREEN_PICTURES_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace TestKit
{
	// The pictures and animations of the start-up chain, the main menu and its screens: every one 320 x 200 (the arrows
	// 8 x 16, the parchment tiles 20 x 20) and one flat colour of its own, so a frame names the screen it shows by any pixel.
	namespace ScreenPictures
	{
		struct Picture
		{
			const char *filename;
			uint8_t red, green, blue; // As drawn.
			bool cdOnly;

			// 0xAABBGGRR, as PNG images and ABGR8888 surfaces hold it.
			uint32_t getABGR() const;
		};

		constexpr int ANIMATION_FRAME_COUNT = 4;
		constexpr int ANIMATION_MILLISECONDS_PER_FRAME = 100;

		// INTRO.FLC (CD only), SCROLL.FLC, TITLE.IMG, QUOTE.IMG, SCROLL01.IMG to SCROLL03.IMG (coloured by the
		// palette of SCROLL03.IMG), MENU.IMG, UPDOWN.IMG, LOADSAVE.IMG, the new game's pages INTRO01.IMG to
		// INTRO09.IMG (every picture's palette holds every picture's colour), the visions' VISION.FLC and HESKO.FLC, the
		// character creation picture STARTGAM.MNU and the parchment tiles PARCH.CIF (nine 20 x 20 tiles, painted with the
		// palette of STARTGAM.MNU) and the pause menu's picture OP.IMG.
		const std::vector<Picture> &getPictures();

		// The colour of a file of the list; fatal for another name.
		const Picture &getPicture(const std::string &filename);

		// Every file's bytes by its name.
		std::map<std::string, std::string> writeFiles();

		// An animation of flat frames of one colour at the given frame time.
		std::vector<uint8_t> writeFlatAnimation(int frameCount, int millisecondsPerFrame, uint8_t red, uint8_t green, uint8_t blue);
	}
}

#endif
