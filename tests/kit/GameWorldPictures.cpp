#include <vector>

#include "CifWriter.h"
#include "GameWorldPictures.h"
#include "ImgWriter.h"

#include "Assets/DovraPortraitUtils.h"

namespace TestKit
{
	namespace
	{
		std::string toGameWorldFile(const std::vector<uint8_t> &bytes)
		{
			return std::string(bytes.begin(), bytes.end());
		}

		CifWriter::Image makeFlatCifImage(int width, int height, uint8_t index)
		{
			CifWriter::Image image;
			image.width = width;
			image.height = height;
			image.pixels.assign(static_cast<size_t>(width) * height, index);
			return image;
		}

		std::string writeFlatImg(int width, int height, uint8_t index)
		{
			ImgWriter::Image image;
			image.width = width;
			image.height = height;
			image.pixels.assign(static_cast<size_t>(width) * height, index);
			return toGameWorldFile(ImgWriter::write(image));
		}
	} // namespace

	std::map<std::string, std::string> GameWorldPictures::writeFiles()
	{
		std::map<std::string, std::string> files;
		std::vector<CifWriter::Image> keys;
		for (int i = 0; i < KEY_COUNT; i++)
		{
			keys.push_back(makeFlatCifImage(getKeyWidth(i), KEY_HEIGHT, static_cast<uint8_t>(KEY_INDEX + i)));
		}

		std::vector<CifWriter::Image> arrows;
		for (int i = 0; i < ARROW_COUNT; i++)
		{
			arrows.push_back(makeFlatCifImage(ARROW_SIZE, ARROW_SIZE, static_cast<uint8_t>(ARROW_INDEX + i)));
		}

		std::vector<CifWriter::Image> gradients;
		for (int i = 0; i < STATUS_COUNT; i++)
		{
			gradients.push_back(makeFlatCifImage(40, 29, static_cast<uint8_t>(STATUS_INDEX + i)));
		}

		files["KEYS.CIF"] = toGameWorldFile(CifWriter::write(keys, 0));
		files["ARROWS.CIF"] = toGameWorldFile(CifWriter::write(arrows, 0));
		files["STATUS.CIF"] = toGameWorldFile(CifWriter::write(gradients, 0));
		files["NEWPOP.IMG"] = writeFlatImg(208, 112, LOOT_INDEX);
		files["P1.IMG"] = writeFlatImg(320, 53, BAR_INDEX);
		files["NOSPELL.IMG"] = writeFlatImg(29, 22, NO_MAGIC_INDEX);
		files["MENUSCRN.IMG"] = writeFlatImg(320, 56, BARTER_INDEX);
		files["MENU_LFT.IMG"] = writeFlatImg(8, 20, BARTER_TITLE_INDEX);
		files["MENU_CTR.IMG"] = writeFlatImg(8, 20, BARTER_TITLE_INDEX + 1);
		files["MENU_RT.IMG"] = writeFlatImg(8, 20, BARTER_TITLE_INDEX + 2);

		ImgWriter::Image compass;
		compass.width = 48;
		compass.height = 14;
		for (int y = 0; y < compass.height; y++)
		{
			for (int x = 0; x < compass.width; x++)
			{
				const bool isWindow = (x >= 8) && (x < 40) && (y >= 3) && (y < 11);
				compass.pixels.push_back(isWindow ? 0 : COMPASS_INDEX);
			}
		}

		files["COMPASS.IMG"] = toGameWorldFile(ImgWriter::write(compass));

		ImgWriter::Image slider;
		slider.width = 288;
		slider.height = 8;
		for (int y = 0; y < slider.height; y++)
		{
			for (int x = 0; x < slider.width; x++)
			{
				slider.pixels.push_back(static_cast<uint8_t>(150 + (x % 32)));
			}
		}

		files["SLIDER.IMG"] = toGameWorldFile(ImgWriter::write(slider));

		for (int raceID = 0; raceID < RACE_COUNT; raceID++)
		{
			for (const bool male : { true, false })
			{
				std::vector<CifWriter::Image> portraits;
				for (int i = 0; i < PORTRAIT_COUNT; i++)
				{
					CifWriter::Image portrait = makeFlatCifImage(40, 29, getPortraitIndex(raceID, male));
					portrait.pixels[0] = static_cast<uint8_t>(i + 1);
					portraits.push_back(portrait);
				}

				files[DovraPortraitUtils::getHeads(male, raceID, true)] = toGameWorldFile(CifWriter::write(portraits, 0));
			}
		}

		return files;
	}

	ExePlants GameWorldPictures::makeExePlants()
	{
		const std::string text = BagOfGoldPieces;
		std::vector<uint8_t> bytes(text.begin(), text.end());
		bytes.push_back(0);
		return ExePlants { { { "Items", "BagOfGoldPieces" }, bytes } };
	}
} // namespace TestKit
