#ifndef DOVRA_WILD_UTILS_H
#define DOVRA_WILD_UTILS_H

#include <cstdint>
#include <optional>
#include <string>

#include "MapGenerationWildInfo.h"

#include "Weather/WeatherType.h"
#include "WorldMap/DovraClimateType.h"

#include "utilities/Buffer.h"
#include "utilities/Buffer2D.h"
#include "utilities/Span.h"
#include "utilities/Span2D.h"

class MIFFile;

struct ExeDataWilderness;
struct LocationCityDefinition;

// Rules of the original game's wilderness: which block each of the 64 x 64 chunks around a city shows.
namespace DovraWildUtils
{
	constexpr int WILD_BLOCKS_PER_SIDE = 64;
	constexpr int WILD_BLOCK_SIZE = 64; // Voxels per block side.

	// Block numbers 1 to 4 are the city's four quarters, at these cells of the block grid.
	constexpr int CITY_BLOCK_COUNT = 4;
	constexpr int CITY_BLOCK_FIRST_X = 31;
	constexpr int CITY_BLOCK_FIRST_Y = 31;

	// The 64 x 64 grid of block numbers (element (x, y) at x + 64y) for a city's wild seed. None (with an
	// error line) when one of the five block lists is empty.
	std::optional<Buffer2D<uint8_t>> generateWildernessIndices(uint32_t wildSeed, const ExeDataWilderness &lists);

	// What the wilderness around the city is built from: the grid of its wild seed, the city and its seed. None (with
	// the grid's error line) when a block list is empty.
	std::optional<MapGenerationWildInfo> makeCityWildInfo(const LocationCityDefinition &cityDef, const ExeDataWilderness &lists);

	// "<climate letter>W<weather letter>.INF"; rain and overcast share the "R" template. Snow in a desert warns
	// and takes the clear template; an unknown climate or weather type is fatal.
	std::string makeWildInfName(DovraClimateType climateType, WeatherType weatherType);

	// The grid's distinct block numbers in order of first appearance, walking x outer and y inner.
	Buffer<uint8_t> makeUniqueWildBlockIDs(const Buffer2D<uint8_t> &wildBlockIDs);

	// Per chunk the index of its block in the unique list; transposed, so element (x, y) holds the index of
	// grid cell (y, x), as chunk (x, z) shows the block of grid cell (z, x).
	Buffer2D<int> makeWildLevelDefIndices(const Buffer2D<uint8_t> &wildBlockIDs, Span<const uint8_t> uniqueWildBlockIDs);

	// The city's three layers as the wilderness sees them: the template and, unless premade, its generated
	// blocks, with only the walls kept. False (with an error line) when the template can't be read or the
	// blocks can't be placed; the outputs are then unchanged.
	bool makeWildCityLayers(const LocationCityDefinition &cityDef, Span<const MIFFile> cityBlockMifs, Buffer2D<uint16_t> &outFLOR,
	                        Buffer2D<uint16_t> &outMAP1, Buffer2D<uint16_t> &outMAP2);

	// Reduces city layers to their walls: MAP1 keeps only wall values (made one step taller) and MAP2 gets
	// the matching upper wall.
	void keepCityWalls(const Span2D<uint16_t> &map1, const Span2D<uint16_t> &map2);

	// Clears the block's layers and copies into them the city quarter of block number 1 to 4 (1 top left,
	// 2 top right, 3 bottom left, 4 bottom right), as far as the city layers reach.
	void makeWildCityBlock(int blockNumber, const Span2D<const uint16_t> &cityFLOR, const Span2D<const uint16_t> &cityMAP1,
	                       const Span2D<const uint16_t> &cityMAP2, const Span2D<uint16_t> &flor, const Span2D<uint16_t> &map1,
	                       const Span2D<uint16_t> &map2);

	// The grid as text: 64 lines of 64 block numbers.
	std::string makeWildBlockGridText(const Buffer2D<uint8_t> &wildBlockIDs);
} // namespace DovraWildUtils

#endif
