#ifndef DOVRA_CITY_UTILS_H
#define DOVRA_CITY_UTILS_H

#include <cstdint>
#include <optional>
#include <string>

#include "DovraCityBlockPlan.h"

#include "Math/Vector2i.h"
#include "Weather/WeatherType.h"
#include "WorldMap/DovraClimateType.h"

#include "utilities/Buffer2D.h"
#include "utilities/Span.h"
#include "utilities/Span2D.h"

class DovraRandom;
class MIFFile;
class MIFLevel;

// Rules of the original game's cities: the template, the seeded block placement and the palace gate.
namespace DovraCityUtils
{
	constexpr int CITY_BLOCK_SIZE = 20; // Voxels per block cell side.

	// The six blocks every generated city has one of, in placement order.
	constexpr int UNIQUE_BLOCK_COUNT = 6;

	// "<climate letter>C<weather letter>.INF", e.g. TCW.INF for a temperate city in rain. Snow in a desert
	// warns and takes the clear template; an unknown climate or weather type is fatal.
	std::string makeCityInfName(DovraClimateType climateType, WeatherType weatherType);

	// Copies the template level's three layers into the outputs, which must be at least as large.
	void writeSkeleton(const MIFLevel &level, const Span2D<uint16_t> &flor, const Span2D<uint16_t> &map1, const Span2D<uint16_t> &map2);

	// Seeded block placement over the grid: reserved cells stay, the six unique blocks go first, every other
	// cell gets a weighted random block, then every placed cell draws its rotation and variation. The
	// generator arrives seeded with the city seed and keeps its state. None (with an error line) when the
	// grid leaves fewer free cells than unique blocks, which would make placement search for ever.
	std::optional<DovraCityBlockPlan> generateCityPlan(int blocksPerSide, Span<const uint8_t> reservedBlocks, DovraRandom &random);

	// The preloaded block file of that name, or null.
	const MIFFile *findCityBlockMif(Span<const MIFFile> cityBlockMifs, const std::string &mifName);

	// Copies each placed block's first level into its cell of the layers, the cell's corner at
	// blockOrigin + 20 * (column, row). False (with an error line, layers partly written) when a block file
	// is missing or has no level, or a block would reach outside the layers.
	bool writeCityBlocks(const DovraCityBlockPlan &plan, const Int2 &blockOrigin, Span<const MIFFile> cityBlockMifs,
	                     const Span2D<uint16_t> &flor, const Span2D<uint16_t> &map1, const Span2D<uint16_t> &map2);

	// generateCityPlan() then writeCityBlocks().
	bool generateCity(int blocksPerSide, Span<const uint8_t> reservedBlocks, const Int2 &blockOrigin, DovraRandom &random,
	                  Span<const MIFFile> cityBlockMifs, const Span2D<uint16_t> &flor, const Span2D<uint16_t> &map1,
	                  const Span2D<uint16_t> &map2);

	// Rewrites the palace entrance found on the layer's edge and the gate voxels inside it; warns and changes
	// nothing when the edge has no palace graphics.
	void revisePalaceGraphics(const Span2D<uint16_t> &map1);

	// The plan as text: one line per block row, a cell as its block file name without ".MIF" or "reserved".
	std::string makeCityPlanText(const DovraCityBlockPlan &plan);
} // namespace DovraCityUtils

#endif
