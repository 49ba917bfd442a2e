#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Assets/CityDataFile.h"
#include "Assets/WorldMapTerrain.h"
#include "Interface/ProvinceMapUiMVC.h"
#include "kit/BinaryAssetWriter.h"
#include "kit/FuzzSupport.h"

namespace
{
	constexpr int CLIMATE_SPEED_SIZE = 84;
	constexpr int WEATHER_SPEED_SIZE = 56;
	constexpr int QUARTER_COUNT = 36;
	constexpr int COORDINATE_RANGE = 1024; // Points reach 512 pixels past the map on every side.

	int readCoordinate(TestKit::FuzzInput &input)
	{
		return (input.readU16() % COORDINATE_RANGE) - (COORDINATE_RANGE / 2);
	}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

// The input is the speed tables (84 climate bytes, 56 weather bytes), the weather byte of each of the 36 quarters, the
// start month, nine province rectangles (four 16-bit values each), the journey's two end points (16-bit values,
// folded into -512 to 511), the generator state and then the terrain picture, repeated to fill the world map. No
// table, terrain byte, quarter or point may end the program or index outside a table.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TestKit::FuzzInput input(data, size);
	const std::vector<uint8_t> climateSpeeds = input.readBytes(CLIMATE_SPEED_SIZE);
	const std::vector<uint8_t> weatherSpeeds = input.readBytes(WEATHER_SPEED_SIZE);
	std::array<uint8_t, CLIMATE_SPEED_SIZE> climateTable {};
	std::array<uint8_t, WEATHER_SPEED_SIZE> weatherTable {};
	std::copy(climateSpeeds.begin(), climateSpeeds.end(), climateTable.begin());
	std::copy(weatherSpeeds.begin(), weatherSpeeds.end(), weatherTable.begin());

	std::array<int, QUARTER_COUNT> weathers {};
	for (int &weather : weathers)
	{
		weather = input.readU8();
	}

	const int startMonth = input.readU8() % 12;

	std::array<DovraProvinceData, CityDataFile::PROVINCE_COUNT> provinces;
	for (DovraProvinceData &province : provinces)
	{
		province.globalX = input.readU16();
		province.globalY = input.readU16();
		province.globalW = input.readU16();
		province.globalH = input.readU16();
	}

	const std::string cityDataBytes = TestKit::BinaryAssetWriter::writeCityData(provinces);
	CityDataFile cityData;
	if (!cityData.initFromBytes("CITYDATA.65", Span<const std::byte>(reinterpret_cast<const std::byte *>(cityDataBytes.data()),
	                                                                 static_cast<int>(cityDataBytes.size()))))
	{
		return 0;
	}

	const Int2 start(readCoordinate(input), readCoordinate(input));
	const Int2 end(readCoordinate(input), readCoordinate(input));
	const uint32_t randomState = input.readU16() | (static_cast<uint32_t>(input.readU16()) << 16);

	std::vector<uint8_t> terrain(WorldMapTerrain::PIXEL_COUNT, 0);
	const size_t terrainSize = input.getRemaining();
	for (size_t i = 0; (terrainSize > 0) && (i < terrain.size()); i++)
	{
		terrain[i] = input.getCurrent()[i % terrainSize];
	}

	ProvinceMapUiModel::TravelTables tables;
	tables.terrain = Span<const uint8_t>(terrain.data(), static_cast<int>(terrain.size()));
	tables.climateSpeedTables = Span<const uint8_t>(climateTable.data(), CLIMATE_SPEED_SIZE);
	tables.weatherSpeedTables = Span<const uint8_t>(weatherTable.data(), WEATHER_SPEED_SIZE);
	tables.quarterWeathers = Span<const int>(weathers.data(), QUARTER_COUNT);
	tables.cityData = &cityData;

	const ProvinceMapUiModel::TravelEstimate estimate = ProvinceMapUiModel::estimateTravel(start, end, startMonth, tables, randomState);
	volatile int sink = estimate.days + static_cast<int>(estimate.pixelCosts.size());
	(void)sink;
	return 0;
}
