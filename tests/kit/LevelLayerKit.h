#ifndef TESTKIT_LEVEL_LAYER_KIT_H
#define TESTKIT_LEVEL_LAYER_KIT_H

#include <cstdint>
#include <string>
#include <vector>

#include "Assets/INFFile.h"
#include "Assets/MIFFile.h"
#include "Assets/RMDFile.h"
#include "Assets/TextureManager.h"
#include "FuzzSupport.h"
#include "GameFolder.h"
#include "Math/Vector2i.h"
#include "Weather/WeatherType.h"
#include "World/MapGenerationLibraries.h"
#include "WorldMap/DovraCityType.h"
#include "utilities/Span.h"

namespace TestKit
{
	// A .INF file written by the INF writer from its lines and read back; lines that don't parse are fatal.
	INFFile makeInf(const std::vector<std::string> &lines, const char *name = "TEST.INF");

	// A one-level .MIF whose layers (width x depth values, row-major; empty: no such layer) are written by
	// the MIF writer and read back (fatal when they don't).
	class MifLayers
	{
	private:
		MIFFile mif;
	public:
		MifLayers(int width, int depth, const std::vector<uint16_t> &flor, const std::vector<uint16_t> &map1,
			const std::vector<uint16_t> &map2 = {});

		const MIFLevel &getLevel() const;
	};

	// Fills the process-wide mesh library from the shipped meshes once.
	void initShippedMeshLibrary();

	// What a map fuzz target keeps between inputs: the game folder its files go to, and a texture manager.
	struct MapFuzzContext
	{
		GameFolder folder;
		TextureManager textureManager;
	};

	// For a map fuzz target's LLVMFuzzerInitialize: quiets the target, fills the mesh library and makes the
	// context, which is deleted at exit so that the folder goes too.
	MapFuzzContext &initMapFuzzTarget(int *argc, char ***argv);

	// Libraries for building maps: the kit's class library and game tables, the process-wide entity and binary
	// asset libraries, people named "Name<race><M or F><draw>", and the given city and wilderness blocks.
	MapGenerationLibraries makeKitMapLibraries(Span<const MIFFile> cityBlockMifs = Span<const MIFFile>(),
		Span<const RMDFile> wildBlocks = Span<const RMDFile>());

	// A city as the city and wilderness fuzz targets read it, whose template level file they write under this name.
	constexpr const char FUZZ_CITY_TEMPLATE_NAME[] = "FUZZ.MIF";

	struct FuzzCityRequest
	{
		int climate; // 0 to 2.
		WeatherType weatherType;
		DovraCityType cityType;
		int blocksPerSide; // 1 to 6.
		std::vector<uint8_t> reservedBlocks; // At most 8.
		Int2 blockOrigin;
	};

	// From a byte each: the climate and weather, the city type and the blocks a side; then the reserved cell count
	// and cells, and the block grid's origin (x, y).
	FuzzCityRequest readFuzzCityRequest(FuzzInput &input);

	// For a city fuzz target: one block file read under the name of every block the city's plan places (as the
	// level library holds them). Blocks that don't read are left out; no plan gives no blocks.
	std::vector<MIFFile> readFuzzCityBlocks(uint32_t citySeed, int blocksPerSide, Span<const uint8_t> reservedBlocks,
		const std::vector<uint8_t> &blockFile);
}

#endif
