#include <algorithm>

#include "BinaryAssetWriter.h"
#include "ByteFile.h"
#include "CifWriter.h"
#include "ExeImageBuilder.h"
#include "ImgWriter.h"
#include "ProvinceMapPlaces.h"

#include "utilities/String.h"

namespace TestKit
{
	namespace
	{
		constexpr int GRID_CELL_WIDTH = 106;
		constexpr int GRID_CELL_HEIGHT = 66;
		constexpr int LOCATION_SPACING_X = 6;
		constexpr int CLIMATE_COUNT = 7;
		constexpr int MONTH_COUNT = 12;
		constexpr int WEATHER_COUNT = 8;

		// Six bits per component, all 256 entries different.
		std::vector<uint8_t> makePalette()
		{
			std::vector<uint8_t> palette;
			for (int i = 0; i < 256; i++)
			{
				palette.insert(palette.end(),
				               { static_cast<uint8_t>(i % 64), static_cast<uint8_t>(i / 4), static_cast<uint8_t>((i * 7) % 64) });
			}

			return palette;
		}

		std::vector<uint8_t> makeFlatPixels(int width, int height, uint8_t index)
		{
			return std::vector<uint8_t>(static_cast<size_t>(width) * height, index);
		}

		// A frame of one index around another (0 is transparent).
		std::vector<uint8_t> makeFramePixels(int width, int height, uint8_t frameIndex, uint8_t innerIndex)
		{
			std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, innerIndex);
			for (int y = 0; y < height; y++)
			{
				for (int x = 0; x < width; x++)
				{
					if ((x == 0) || (y == 0) || (x == (width - 1)) || (y == (height - 1)))
					{
						pixels[(y * width) + x] = frameIndex;
					}
				}
			}

			return pixels;
		}

		std::string writeImg(int width, int height, const std::vector<uint8_t> &pixels, bool withPalette)
		{
			ImgWriter::Image image;
			image.width = width;
			image.height = height;
			image.pixels = pixels;
			if (withPalette)
			{
				image.palette = makePalette();
			}

			return asString(ImgWriter::write(image));
		}

		std::string writeOutlines(uint8_t frameIndex)
		{
			std::vector<CifWriter::Image> images;
			for (const Int2 &size : ProvinceMapPlaces::ICON_SIZES)
			{
				const Int2 outlineSize(size.x + 2, size.y + 2);
				images.push_back(
				    { 0, 0, outlineSize.x, outlineSize.y, makeFramePixels(outlineSize.x, outlineSize.y, frameIndex, 0), std::nullopt });
			}

			return asString(CifWriter::write(images, 0));
		}
	} // namespace

	std::string ProvinceMapPlaces::getPictureFilename(int provinceID)
	{
		return String::format("PROV%d.IMG", provinceID);
	}

	Rect ProvinceMapPlaces::getProvinceRect(int provinceID)
	{
		return Rect((provinceID % 3) * GRID_CELL_WIDTH, (provinceID / 3) * GRID_CELL_HEIGHT, GRID_CELL_WIDTH, GRID_CELL_HEIGHT);
	}

	Int2 ProvinceMapPlaces::getLocationPoint(int locationID)
	{
		return Int2(locationID * LOCATION_SPACING_X, 12 + ((locationID / 8) * 26));
	}

	int ProvinceMapPlaces::getClimateFactor(int climate, int month)
	{
		return (climate == (CLIMATE_COUNT - 1)) ? 0 : (20 + (10 * climate) + month);
	}

	int ProvinceMapPlaces::getWeatherFactor(int weather)
	{
		return (weather == 0) ? 0 : (100 - (5 * weather));
	}

	void ProvinceMapPlaces::add(SyntheticInstallation &installation)
	{
		SyntheticAssets &assets = installation.assets;
		for (int p = 0; p < 9; p++)
		{
			DovraProvinceData &province = assets.provinces[p];
			const Rect rect = getProvinceRect(p);
			province.globalX = static_cast<uint16_t>(rect.x);
			province.globalY = static_cast<uint16_t>(rect.y);
			province.globalW = static_cast<uint16_t>(rect.width);
			province.globalH = static_cast<uint16_t>(rect.height);
			for (int id = 0; id < DovraProvinceData::LOCATION_COUNT; id++)
			{
				const Int2 point = getLocationPoint(id);
				province.getLocationData(id).x = static_cast<uint16_t>(point.x);
				province.getLocationData(id).y = static_cast<uint16_t>(point.y);
			}
		}

		for (int i = 0; i < (320 * 200); i++)
		{
			assets.terrain[i] = static_cast<uint8_t>(248 + std::min((i / 320) / CLIMATE_BAND_ROWS, CLIMATE_COUNT - 1));
		}

		const std::map<std::string, std::string> assetFiles = assets.writeFiles();
		installation.files["CITYDATA.65"] = assetFiles.at("CITYDATA.65");
		installation.files["TERRAIN.IMG"] = assetFiles.at("TERRAIN.IMG");

		std::vector<uint8_t> climateSpeeds, weatherSpeeds;
		for (int climate = 0; climate < CLIMATE_COUNT; climate++)
		{
			for (int month = 0; month < MONTH_COUNT; month++)
			{
				climateSpeeds.push_back(static_cast<uint8_t>(getClimateFactor(climate, month)));
			}

			for (int weather = 0; weather < WEATHER_COUNT; weather++)
			{
				weatherSpeeds.push_back(static_cast<uint8_t>(getWeatherFactor(weather)));
			}
		}

		// Quarter q has climate q mod 7, and the weather table's entry i is weather i mod 8.
		std::vector<uint8_t> climates, weatherTable;
		for (int quarter = 0; quarter < 36; quarter++)
		{
			climates.push_back(static_cast<uint8_t>(quarter % CLIMATE_COUNT));
		}

		for (int i = 0; i < 140; i++)
		{
			weatherTable.push_back(static_cast<uint8_t>(i % WEATHER_COUNT));
		}

		ExePlants &plants = installation.exePlants;
		plants[{ "Locations", "Climates" }] = climates;
		plants[{ "Locations", "WeatherTable" }] = weatherTable;
		plants[{ "Locations", "ClimateSpeedTables" }] = climateSpeeds;
		plants[{ "Locations", "WeatherSpeedTables" }] = weatherSpeeds;

		std::vector<std::string> pictureNames;
		for (int p = 0; p < 9; p++)
		{
			pictureNames.push_back(String::replace(getPictureFilename(p), "PROV", "prov"));
			installation.files[getPictureFilename(p)] =
			    writeImg(320, 200, makeFlatPixels(320, 200, static_cast<uint8_t>(PICTURE_INDEX_BASE + p)), true);
		}

		plants[{ "Locations", "ProvinceImgFilenames" }] = makeExeTextsPlant(pictureNames);
		plants[{ "Travel", "DayPrediction" }] = makeExeTextsPlant({ DayPrediction[0], DayPrediction[1] });
		plants[{ "Travel", "DistancePrediction" }] = makeExeTextsPlant({ DistancePrediction });
		plants[{ "Travel", "ArrivalDatePrediction" }] = makeExeTextsPlant({ ArrivalDatePrediction });
		plants[{ "Travel", "AlreadyAtDestination" }] = makeExeTextsPlant({ AlreadyAtDestination });

		constexpr const char *IconFilenames[] = { "CITY.IMG", "TOWN.IMG", "VILLAGE.IMG", "DUNGEON.IMG" };
		for (int i = 0; i < 4; i++)
		{
			const Int2 &size = ICON_SIZES[i];
			installation.files[IconFilenames[i]] = asString(ImgWriter::writeHeaderless(makeFlatPixels(size.x, size.y, ICON_INDICES[i])));
		}

		installation.files["MAPOUT.CIF"] = writeOutlines(OUTLINE_INDEX);
		installation.files["MAPBLINK.CIF"] = writeOutlines(BLINKING_OUTLINE_INDEX);

		std::vector<CifWriter::Image> staffDungeons;
		for (int p = 0; p < 8; p++)
		{
			staffDungeons.push_back({ 0, 0, STAFF_DUNGEON_ICON_SIZE, STAFF_DUNGEON_ICON_SIZE,
			                          makeFramePixels(STAFF_DUNGEON_ICON_SIZE, STAFF_DUNGEON_ICON_SIZE, 220,
			                                          static_cast<uint8_t>(STAFF_DUNGEON_INDEX_BASE + p)),
			                          std::nullopt });
		}

		installation.files["STAFDUNG.CIF"] = asString(CifWriter::write(staffDungeons, 0));
		installation.files["POPUP8.IMG"] =
		    writeImg(POP_UP_WIDTH, POP_UP_HEIGHT, makeFlatPixels(POP_UP_WIDTH, POP_UP_HEIGHT, POP_UP_INDEX), false);
	}
} // namespace TestKit
