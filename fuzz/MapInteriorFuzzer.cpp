#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Assets/TextureManager.h"
#include "World/DovraInteriorType.h"
#include "World/DovraInteriorUtils.h"
#include "World/MapDefinition.h"
#include "World/MapGenerationInteriorInfo.h"
#include "World/MapGenerationLibraries.h"
#include "kit/FuzzSupport.h"
#include "kit/LevelLayerKit.h"

// The input is an interior request and the files it is built from: a kind byte (bit 0: a random dungeon, else a
// prefab; bits 1 to 4: the prefab's interior type; bit 5: a male ruler), the dungeon's u32 seed, width, depth and
// artifact byte, a u16 length and the level file (the prefab's, or the dungeon's block file), then the info file
// that the levels name as "FUZZ.INF". Whatever the files hold, the map is built or refused with an error line,
// and a built map starts on one of its levels, each of which has its info and sky.
namespace
{
	constexpr const char PREFAB_MIF_NAME[] = "FUZZ.MIF";
	constexpr const char INF_NAME[] = "FUZZ.INF";
	constexpr int INTERIOR_TYPE_COUNT = 11; // None to WildKeep.

	TestKit::MapFuzzContext *context = nullptr;

	MapGenerationInteriorInfo readInfo(TestKit::FuzzInput &input)
	{
		const uint8_t kind = input.readU8();
		MapGenerationInteriorInfo info;
		info.type = ((kind & 1) != 0) ? MapGenerationInteriorType::Dungeon : MapGenerationInteriorType::Prefab;
		info.prefab.init(PREFAB_MIF_NAME, static_cast<DovraInteriorType>((((kind >> 1) & 0xF) % INTERIOR_TYPE_COUNT) - 1),
		                 (kind & 0x20) != 0, "Fuzz", std::nullopt);
		info.dungeon.seed = input.readU32();
		info.dungeon.widthChunkCount = 1 + (input.readU8() % DovraInteriorUtils::DUNGEON_MAX_BLOCKS_PER_SIDE);
		info.dungeon.heightChunkCount = 1 + (input.readU8() % DovraInteriorUtils::DUNGEON_MAX_BLOCKS_PER_SIDE);
		info.dungeon.isArtifactDungeon = (input.readU8() & 1) != 0;
		return info;
	}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	context = &TestKit::initMapFuzzTarget(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TestKit::FuzzInput input(data, size);
	const MapGenerationInteriorInfo info = readInfo(input);
	const bool isDungeon = info.type == MapGenerationInteriorType::Dungeon;
	context->folder.writeFile(isDungeon ? DovraInteriorUtils::DUNGEON_MIF_NAME : PREFAB_MIF_NAME, input.readBytes(input.readU16()));
	context->folder.writeFile(INF_NAME, input.readBytes(input.getRemaining()));

	MapDefinition mapDef;
	if (!mapDef.initInterior(info, context->textureManager, TestKit::makeKitMapLibraries()))
	{
		return 0;
	}

	const int levelCount = mapDef.getLevelCount();
	TestKit::checkFuzz(levelCount > 0);
	const std::optional<int> &startLevelIndex = mapDef.getStartLevelIndex();
	TestKit::checkFuzz(startLevelIndex.has_value() && (*startLevelIndex >= 0) && (*startLevelIndex < levelCount));
	for (int i = 0; i < levelCount; i++)
	{
		static_cast<void>(mapDef.getLevelInfoForLevel(i));
		TestKit::checkFuzz((mapDef.getSkyIndexForLevel(i) >= 0) && (mapDef.getSkyIndexForLevel(i) < mapDef.getSkyCount()));
	}

	return 0;
}
