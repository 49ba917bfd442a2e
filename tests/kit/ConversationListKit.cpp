#include <iterator>
#include <vector>

#include "ConversationListKit.h"
#include "ImgWriter.h"

namespace TestKit
{
	std::string ConversationListKit::getDrinkName(int index)
	{
		return "Drink" + std::to_string(index);
	}

	int ConversationListKit::getDrinkPrice(int index)
	{
		return index + 1;
	}

	std::map<std::string, std::string> ConversationListKit::writeFiles()
	{
		std::map<std::string, std::string> files;
		for (const Picture &picture : Pictures)
		{
			ImgWriter::Image image;
			image.width = picture.width;
			image.height = picture.height;
			image.pixels.assign(static_cast<size_t>(picture.width) * picture.height, picture.paletteIndex);
			const std::vector<uint8_t> bytes = ImgWriter::write(image);
			files[picture.filename] = std::string(bytes.begin(), bytes.end());
		}

		return files;
	}

	ExePlants ConversationListKit::makeExePlants()
	{
		std::vector<std::string> drinks;
		std::vector<uint8_t> prices;
		for (int i = 0; i < DRINK_COUNT; i++)
		{
			drinks.push_back(getDrinkName(i));
			prices.push_back(static_cast<uint8_t>(getDrinkPrice(i)));
		}

		ExePlants plants;
		plants[{ "Services", "TavernDrinks" }] = makeExeTextsPlant(drinks);
		plants[{ "Services", "TavernDrinkGoldPrices" }] = prices;
		plants[{ "Services", "TavernRoomTypes" }] =
		    makeExeTextsPlant(std::vector<std::string>(std::begin(TavernRoomTypes), std::end(TavernRoomTypes)));
		plants[{ "Services", "TavernConsumeDrink" }] = makeExeTextsPlant({ TavernConsumeDrink });
		plants[{ "Services", "TavernRoomRented" }] = makeExeTextsPlant({ TavernRoomRented });
		plants[{ "Services", "TempleReceiveCuring" }] = makeExeTextsPlant({ TempleReceiveCuring });
		plants[{ "Services", "TemplePlayerIsNotDiseased" }] = makeExeTextsPlant({ TemplePlayerIsNotDiseased });
		return plants;
	}
} // namespace TestKit
