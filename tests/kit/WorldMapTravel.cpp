#include <string_view>
#include <vector>

#include "ByteFile.h"
#include "CifWriter.h"
#include "DfaWriter.h"
#include "ImgWriter.h"
#include "WorldMapTravel.h"

#include "WorldMap/DovraLocationUtils.h"
#include "utilities/String.h"

namespace TestKit
{
	namespace
	{
		std::vector<uint8_t> makeFlatPixels(const Int2 &size, int index)
		{
			return std::vector<uint8_t>(static_cast<size_t>(size.x) * size.y, static_cast<uint8_t>(index));
		}

		std::vector<uint8_t> makeSplashPalette()
		{
			std::vector<uint8_t> palette;
			for (int i = 0; i < 256; i++)
			{
				palette.insert(palette.end(),
				               { static_cast<uint8_t>((i * 3) % 64), static_cast<uint8_t>(i / 4), static_cast<uint8_t>(63 - (i / 4)) });
			}

			return palette;
		}
	} // namespace

	Int2 WorldMapTravel::getHighlightOffset(int provinceID)
	{
		return Int2(10 + (30 * provinceID), 4 + (2 * provinceID));
	}

	std::string WorldMapTravel::getRulerTitle(int index)
	{
		constexpr const char *titles[] = { "Elder",     "Reeve",   "Warden",    "Steward",   "Thane",   "Duke",    "Sovereign",
			                               "Matriarch", "Bailiff", "Castellan", "Seneschal", "Marshal", "Duchess", "Empress" };
		return titles[index];
	}

	std::string WorldMapTravel::getCityStateGreeting(int provinceID, int locationID)
	{
		return "Welcome to city-state " + std::to_string(locationID) + " of province " + std::to_string(provinceID) + ".";
	}

	std::string WorldMapTravel::getSplashFilename(int splashNumber)
	{
		return "SPLASH" + std::to_string(splashNumber) + ".IMG";
	}

	std::string WorldMapTravel::getMainQuestMifName(const SyntheticInstallation &installation, int provinceID, int locationID)
	{
		const uint32_t seed = DovraLocationUtils::getDungeonSeed(locationID - 32, provinceID, installation.assets.provinces[provinceID]);
		return String::toUppercase(DovraLocationUtils::getMainQuestDungeonMifName(seed));
	}

	void WorldMapTravel::add(SyntheticInstallation &installation)
	{
		std::map<std::string, std::string> &files = installation.files;
		std::vector<CifWriter::Image> highlights;
		for (int p = 0; p < 9; p++)
		{
			const Int2 offset = getHighlightOffset(p);
			highlights.push_back({ offset.x, offset.y, HIGHLIGHT_SIZE.x, HIGHLIGHT_SIZE.y,
			                       makeFlatPixels(HIGHLIGHT_SIZE, HIGHLIGHT_INDEX_BASE + p), std::nullopt });
		}

		files["OUTPROV.CIF"] = asString(CifWriter::write(highlights, 0));

		std::vector<std::vector<uint8_t>> frames;
		for (int k = 0; k < FRAME_COUNT; k++)
		{
			frames.push_back(makeFlatPixels(FRAME_SIZE, FRAME_INDEX_BASE + k));
		}

		files["HORSE.DFA"] = asString(DfaWriter::writeFrames(FRAME_SIZE.x, FRAME_SIZE.y, frames));

		std::vector<std::string> splashNames;
		installation.assets.dungeons.clear();
		for (int k = 0; k < 8; k++)
		{
			ImgWriter::Image image;
			image.width = 320;
			image.height = 200;
			image.pixels = makeFlatPixels(Int2(320, 200), SPLASH_INDEX_BASE + k);
			image.palette = makeSplashPalette();
			files[getSplashFilename(k)] = asString(ImgWriter::write(image));
			splashNames.push_back(String::toLowercase(getSplashFilename(k)));
			installation.assets.dungeons.push_back(
			    { "Staff dungeon " + std::to_string(k), "The way to piece " + std::to_string(k) + ".\nIt is dark." });
		}

		std::vector<TextAssetWriter::TemplateEntry> &templates = installation.assets.templates;
		for (int p = 0; p < 9; p++)
		{
			for (int l = 0; l < 8; l++)
			{
				templates.push_back({ 600 + (p * 8) + l, 0, TextAssetWriter::makeTemplateLines({ getCityStateGreeting(p, l) }) });
			}
		}

		templates.push_back({ 1422, 0, TextAssetWriter::makeTemplateLines({ TownGreetings[0], TownGreetings[1] }) });
		templates.push_back({ 1423, 0, TextAssetWriter::makeTemplateLines({ VillageGreetings[0], VillageGreetings[1] }) });

		const std::map<std::string, std::string> assetFiles = installation.assets.writeFiles();
		files["DUNGEON.TXT"] = assetFiles.at("DUNGEON.TXT");
		files["TEMPLATE.DAT"] = assetFiles.at("TEMPLATE.DAT");

		std::vector<std::string> rulerTitles;
		for (int i = 0; i < 14; i++)
		{
			rulerTitles.push_back(getRulerTitle(i));
		}

		ExePlants &plants = installation.exePlants;
		plants[{ "Travel", "StaffDungeonSplashes" }] = makeExeTextsPlant(splashNames);
		plants[{ "Travel", "StaffDungeonSplashIndices" }] = std::vector<uint8_t>(SPLASH_NUMBERS.begin(), SPLASH_NUMBERS.end());
		plants[{ "Travel", "ArrivalPopUpLocation" }] = makeExeTextsPlant({ ArrivalPopUpLocation });
		plants[{ "Travel", "ArrivalPopUpDate" }] = makeExeTextsPlant({ ArrivalPopUpDate });
		plants[{ "Travel", "ArrivalPopUpDays" }] = makeExeTextsPlant({ ArrivalPopUpDays });
		plants[{ "Travel", "ArrivalCenterProvinceLocation" }] = makeExeTextsPlant({ ArrivalCenterProvinceLocation });
		// Read with their items' lengths (30 and 29 in both editions' files), which they fill.
		constexpr std::string_view yes = DiseaseRiskOfDeathYes;
		constexpr std::string_view no = DiseaseRiskOfDeathNo;
		static_assert((yes.size() == 30) && (no.size() == 29));
		plants[{ "Travel", "DiseaseRiskOfDeathYes" }] = std::vector<uint8_t>(yes.begin(), yes.end());
		plants[{ "Travel", "DiseaseRiskOfDeathNo" }] = std::vector<uint8_t>(no.begin(), no.end());
		plants[{ "Travel", "LocationFormatTexts" }] = makeExeTextsPlant({ "to %s in %s.\r", "into %s in %s.\r", CityLocationFormat });
		plants[{ "Locations", "LocationTypes" }] =
		    makeExeTextsPlant(std::vector<std::string>(std::begin(LocationTypes), std::end(LocationTypes)));
		plants[{ "Locations", "RulerTitles" }] = makeExeTextsPlant(rulerTitles);

		const auto room = files.find("BS1.MIF");
		if (room != files.end())
		{
			const std::string roomBytes = room->second;
			for (int p = 0; p < 9; p++)
			{
				for (const int locationID : { 32, 33 })
				{
					files[getMainQuestMifName(installation, p, locationID)] = roomBytes;
				}
			}
		}
	}
} // namespace TestKit
