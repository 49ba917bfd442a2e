#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Assets/MIFFile.h"
#include "Assets/TextureManager.h"
#include "Sky/SkyGenerationExteriorInfo.h"
#include "Weather/WeatherType.h"
#include "World/DovraCityUtils.h"
#include "World/MapDefinition.h"
#include "World/MapGenerationCityInfo.h"
#include "World/MapGenerationLibraries.h"
#include "WorldMap/DovraClimateType.h"
#include "kit/FuzzSupport.h"
#include "kit/LevelLayerKit.h"
#include "utilities/Span.h"

// The input is a city request and the files it is built from: a flags byte (bit 0: premade, 1: coastal, 2: a male
// ruler, 3: the palace is a main quest dungeon), the city and ruler seeds (u32 each), the province, the climate and
// weather, the city type, the blocks a side, the reserved cell count and cells, the block grid's origin, then
// the template level file and the info file (a u16 length each) and last the block file that every block the
// city's plan places is read from. Whatever the files hold, the city is built or refused with an error line, and
// a built city has its one level, sky and start level.
namespace
{
	constexpr int PROVINCE_COUNT = 9;

	TestKit::MapFuzzContext *context = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	context = &TestKit::initMapFuzzTarget(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TestKit::FuzzInput input(data, size);
	const uint8_t flags = input.readU8();
	MapGenerationCityInfo info;
	info.mifName = TestKit::FUZZ_CITY_TEMPLATE_NAME;
	info.typeName = "Fuzz";
	info.premade = (flags & 1) != 0;
	info.coastal = (flags & 2) != 0;
	info.rulerIsMale = (flags & 4) != 0;
	info.palaceIsMainQuestDungeon = (flags & 8) != 0;
	info.citySeed = input.readU32();
	info.rulerSeed = input.readU32();
	info.provinceID = input.readU8() % PROVINCE_COUNT;
	const TestKit::FuzzCityRequest request = TestKit::readFuzzCityRequest(input);
	const int climate = request.climate;
	const WeatherType weatherType = request.weatherType;
	info.cityType = request.cityType;
	info.blocksPerSide = request.blocksPerSide;
	info.reservedBlocks.init(static_cast<int>(request.reservedBlocks.size()));
	std::copy(request.reservedBlocks.begin(), request.reservedBlocks.end(), info.reservedBlocks.begin());
	info.blockOrigin = request.blockOrigin;

	context->folder.writeFile(TestKit::FUZZ_CITY_TEMPLATE_NAME, input.readBytes(input.readU16()));
	context->folder.writeFile(DovraCityUtils::makeCityInfName(static_cast<DovraClimateType>(climate), weatherType),
	                          input.readBytes(input.readU16()));
	const std::vector<MIFFile> blocks =
	    TestKit::readFuzzCityBlocks(info.citySeed, info.blocksPerSide, Span<const uint8_t>(info.reservedBlocks.begin(), info.reservedBlocks.getCount()),
	                                input.readBytes(input.getRemaining()));

	SkyGenerationExteriorInfo skyInfo;
	skyInfo.init(static_cast<uint32_t>(climate), weatherType, false, 1, 0, info.citySeed, info.rulerSeed, false);
	MapDefinition mapDef;
	const MapGenerationLibraries libraries =
	    TestKit::makeKitMapLibraries(Span<const MIFFile>(blocks.data(), static_cast<int>(blocks.size())));
	if (!mapDef.initCity(info, skyInfo, context->textureManager, libraries))
	{
		return 0;
	}

	TestKit::checkFuzz((mapDef.getLevelCount() == 1) && (mapDef.getSkyCount() == 1));
	const std::optional<int> &startLevelIndex = mapDef.getStartLevelIndex();
	TestKit::checkFuzz(startLevelIndex.has_value() && (*startLevelIndex == 0));
	static_cast<void>(mapDef.getLevelInfoForLevel(0));
	return 0;
}
