#ifndef SKY_TEST_UTILS_H
#define SKY_TEST_UTILS_H

#include <cstdint>
#include <string>
#include <vector>

#include "kit/CfaWriter.h"
#include "kit/CityGenerationNames.h"
#include "kit/GameFolder.h"
#include "kit/ImgWriter.h"
#include "kit/TestPatterns.h"

#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"

namespace SkyTest
{
	using TestKit::assertionPattern;
	using TestKit::captureStderr;
	using TestKit::escapeRegex;

	// An animation file of `frameCount` images of width x height.
	inline std::vector<uint8_t> makeAnimation(int frameCount, int width, int height)
	{
		TestKit::CfaWriter::Animation animation;
		animation.width = width;
		animation.height = height;
		animation.bitsPerPixel = 2;
		animation.lookup = { 1, 2, 3, 4 };
		for (int i = 0; i < frameCount; i++)
		{
			animation.frames.emplace_back(static_cast<size_t>(width * height), static_cast<uint8_t>(i % 4));
		}

		return TestKit::CfaWriter::write(animation);
	}

	inline std::vector<uint8_t> makeImage(int width, int height)
	{
		TestKit::ImgWriter::Image image;
		image.width = width;
		image.height = height;
		image.pixels.assign(static_cast<size_t>(width * height), 7);
		return TestKit::ImgWriter::write(image);
	}

	// A game folder with every image a generated sky names, and the executable's sky file names. Names are
	// given in lower case, as generation must upper-case them; the files exist under upper-case names.
	// Sizes in pixels are chosen so that sky units (pixels / 160) are exact.
	struct SkyFiles
	{
		TestKit::GameFolder folder;
		ExeData exeData;
		TextureManager textureManager;

		SkyFiles()
		{
			TestKit::plantSkyFilenames(this->exeData.locations);

			// Land and clouds: only the ones the tests of the sky instance use need to exist.
			this->folder.writeFile("LAND01.IMG", makeImage(320, 80));
			this->folder.writeFile("LAND04.IMG", makeImage(160, 40));
			this->folder.writeFile("CLOUD01.IMG", makeImage(80, 16));
			this->folder.writeFile("SUN.IMG", makeImage(16, 16));
			this->folder.writeFile("FIRE1.CFA", makeAnimation(2, 32, 16));
			this->folder.writeFile("FIRE2.CFA", makeAnimation(3, 32, 16));
			this->folder.writeFile("FIRE3.CFA", makeAnimation(4, 32, 16));
			this->folder.writeFile("MOONA.CFA", makeAnimation(32, 8, 8));
			this->folder.writeFile("MOONB.CFA", makeAnimation(32, 4, 4));
			for (int i = 1; i <= 6; i++)
			{
				this->folder.writeFile("LGLIT0" + std::to_string(i) + ".CFA", makeAnimation(i + 1, 16, 80));
			}
		}
	};
} // namespace SkyTest

#endif
