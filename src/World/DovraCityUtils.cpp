#include <algorithm>
#include <array>

#include "DovraCityUtils.h"
#include "DovraLevelUtils.h"

#include "Assets/MIFFile.h"
#include "Math/DovraRandom.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	// A generator stuck in a short cycle (state 0, or one with many low zero bits) may never hit a free cell;
	// after this many draws the block takes the next free cell after the last draw instead.
	constexpr int MAX_CELL_DRAWS = 16384;

	// Upper bounds of the new state for the filler blocks, about 45, 20, 15, 10 and 10 percent.
	struct FillerBlock
	{
		uint32_t stateBelow;
		MIFUtils::BlockType blockType;
	};

	constexpr std::array<FillerBlock, 4> FILLER_BLOCKS = { { { 0x73340000, MIFUtils::BlockType::BS },
		                                                     { 0xA6670000, MIFUtils::BlockType::TV },
		                                                     { 0xCCCD0000, MIFUtils::BlockType::EQ },
		                                                     { 0xE6670000, MIFUtils::BlockType::TP } } };

	constexpr std::array<MIFUtils::BlockType, DovraCityUtils::UNIQUE_BLOCK_COUNT> UNIQUE_BLOCKS = {
		MIFUtils::BlockType::EQ, MIFUtils::BlockType::MG, MIFUtils::BlockType::NB,
		MIFUtils::BlockType::TP, MIFUtils::BlockType::TV, MIFUtils::BlockType::TS
	};

	constexpr uint16_t PALACE_EDGE_KIND = 0x9;
	constexpr uint16_t PALACE_GATE_KIND = 0xA;
	constexpr int PALACE_GATE_SEARCH_DISTANCE = 8;

	uint16_t getVoxelKind(uint16_t value)
	{
		return static_cast<uint16_t>(value >> 12);
	}

	// True when the block took the next free cell after running out of draws.
	bool placeInFreeCell(DovraCityBlockPlan &plan, MIFUtils::BlockType blockType, DovraRandom &random)
	{
		const int cellCount = static_cast<int>(plan.cells.size());
		int index = 0;
		for (int draw = 0; draw < MAX_CELL_DRAWS; draw++)
		{
			index = random.next() % cellCount;
			if (plan.cells[static_cast<size_t>(index)].blockType == MIFUtils::BlockType::Empty)
			{
				plan.cells[static_cast<size_t>(index)].blockType = blockType;
				return false;
			}
		}

		for (int step = 1; step <= cellCount; step++)
		{
			DovraCityBlockPlan::Cell &cell = plan.cells[static_cast<size_t>((index + step) % cellCount)];
			if (cell.blockType == MIFUtils::BlockType::Empty)
			{
				cell.blockType = blockType;
				return true;
			}
		}

		DebugCrash("No free cell left for a city block.");
	}

	MIFUtils::BlockType getFillerBlock(uint32_t state)
	{
		for (const FillerBlock &fillerBlock : FILLER_BLOCKS)
		{
			if (state < fillerBlock.stateBelow)
			{
				return fillerBlock.blockType;
			}
		}

		return MIFUtils::BlockType::NB;
	}

	uint16_t getLayerValueOrZero(const Span2D<const uint16_t> &layer, int x, int y)
	{
		return ((x < layer.getWidth()) && (y < layer.getHeight())) ? layer.get(x, y) : 0;
	}
} // namespace

std::string DovraCityUtils::makeCityInfName(DovraClimateType climateType, WeatherType weatherType)
{
	return DovraLevelUtils::makeExteriorInfName(climateType, weatherType, 'C', 'W');
}

void DovraCityUtils::writeSkeleton(const MIFLevel &level, const Span2D<uint16_t> &flor, const Span2D<uint16_t> &map1,
                                   const Span2D<uint16_t> &map2)
{
	// A template level without a MAP2 layer has nothing above the main layer.
	const Span2D<const uint16_t> levelFLOR = level.getFLOR();
	const Span2D<const uint16_t> levelMAP1 = level.getMAP1();
	const Span2D<const uint16_t> levelMAP2 = level.getMAP2();
	for (int y = 0; y < levelFLOR.getHeight(); y++)
	{
		for (int x = 0; x < levelFLOR.getWidth(); x++)
		{
			flor.set(x, y, levelFLOR.get(x, y));
			map1.set(x, y, getLayerValueOrZero(levelMAP1, x, y));
			map2.set(x, y, getLayerValueOrZero(levelMAP2, x, y));
		}
	}
}

std::optional<DovraCityBlockPlan> DovraCityUtils::generateCityPlan(int blocksPerSide, Span<const uint8_t> reservedBlocks,
                                                                   DovraRandom &random)
{
	if (blocksPerSide <= 0)
	{
		DebugLogErrorFormat("Can't make a city of %d blocks per side.", blocksPerSide);
		return std::nullopt;
	}

	DovraCityBlockPlan plan;
	plan.blocksPerSide = blocksPerSide;
	const int cellCount = blocksPerSide * blocksPerSide;
	plan.cells.resize(static_cast<size_t>(cellCount));

	for (const uint8_t reservedBlock : reservedBlocks)
	{
		if (reservedBlock < cellCount)
		{
			plan.cells[reservedBlock].blockType = MIFUtils::BlockType::Reserved;
		}
	}

	const int freeCellCount =
	    static_cast<int>(std::count_if(plan.cells.begin(), plan.cells.end(),
	                                   [](const DovraCityBlockPlan::Cell &cell) { return cell.blockType == MIFUtils::BlockType::Empty; }));
	if (freeCellCount < UNIQUE_BLOCK_COUNT)
	{
		DebugLogErrorFormat("Can't place the city's %d unique blocks in %d free cells.", UNIQUE_BLOCK_COUNT, freeCellCount);
		return std::nullopt;
	}

	const uint32_t seed = random.getState();
	int fallbackCount = 0;
	for (const MIFUtils::BlockType blockType : UNIQUE_BLOCKS)
	{
		fallbackCount += placeInFreeCell(plan, blockType, random) ? 1 : 0;
	}

	// As many filler blocks are drawn as cells are free, so each finds a place.
	for (int i = 0; i < (freeCellCount - UNIQUE_BLOCK_COUNT); i++)
	{
		random.next();
		fallbackCount += placeInFreeCell(plan, getFillerBlock(random.getState()), random) ? 1 : 0;
	}

	// A stuck generator gives a city that still works but isn't the one the seed was meant to give.
	if (fallbackCount > 0)
	{
		DebugLogWarningFormat("City plan from seed %u: %d of the blocks found no free cell in %d draws and took the next one.", seed,
		                      fallbackCount, MAX_CELL_DRAWS);
	}

	for (DovraCityBlockPlan::Cell &cell : plan.cells)
	{
		if (!DovraCityBlockPlan::isPlaced(cell))
		{
			continue;
		}

		const int rotationValue = random.next();
		const int variationValue = random.next();
		cell.variation = std::max(variationValue % MIFUtils::getCityBlockVariations(cell.blockType), 1);
		cell.rotationIndex = rotationValue & (MIFUtils::CITY_BLOCK_ROTATION_COUNT - 1);
	}

	return plan;
}

const MIFFile *DovraCityUtils::findCityBlockMif(Span<const MIFFile> cityBlockMifs, const std::string &mifName)
{
	for (const MIFFile &mif : cityBlockMifs)
	{
		if (mif.getName() == mifName)
		{
			return &mif;
		}
	}

	return nullptr;
}

bool DovraCityUtils::writeCityBlocks(const DovraCityBlockPlan &plan, const Int2 &blockOrigin, Span<const MIFFile> cityBlockMifs,
                                     const Span2D<uint16_t> &flor, const Span2D<uint16_t> &map1, const Span2D<uint16_t> &map2)
{
	for (int row = 0; row < plan.blocksPerSide; row++)
	{
		for (int column = 0; column < plan.blocksPerSide; column++)
		{
			const DovraCityBlockPlan::Cell &cell = plan.getCell(column, row);
			if (!DovraCityBlockPlan::isPlaced(cell))
			{
				continue;
			}

			const std::string mifName = plan.getMifName(cell);
			const MIFFile *mif = DovraCityUtils::findCityBlockMif(cityBlockMifs, mifName);
			if ((mif == nullptr) || (mif->getLevelCount() == 0))
			{
				DebugLogErrorFormat("Could not find .MIF file \"%s\".", mifName.c_str());
				return false;
			}

			const MIFLevel &level = mif->getLevel(0);
			const Span2D<const uint16_t> blockFLOR = level.getFLOR();
			const Span2D<const uint16_t> blockMAP1 = level.getMAP1();
			const Span2D<const uint16_t> blockMAP2 = level.getMAP2();
			const int64_t startX = static_cast<int64_t>(blockOrigin.x) + (static_cast<int64_t>(CITY_BLOCK_SIZE) * column);
			const int64_t startY = static_cast<int64_t>(blockOrigin.y) + (static_cast<int64_t>(CITY_BLOCK_SIZE) * row);
			if ((startX < 0) || (startY < 0) || ((startX + blockFLOR.getWidth()) > flor.getWidth()) ||
			    ((startY + blockFLOR.getHeight()) > flor.getHeight()))
			{
				DebugLogErrorFormat("City block \"%s\" at block (%d, %d) doesn't fit in the city's %d x %d voxels.", mifName.c_str(),
				                    column, row, flor.getWidth(), flor.getHeight());
				return false;
			}

			for (int blockY = 0; blockY < blockFLOR.getHeight(); blockY++)
			{
				for (int blockX = 0; blockX < blockFLOR.getWidth(); blockX++)
				{
					const int x = static_cast<int>(startX) + blockX;
					const int y = static_cast<int>(startY) + blockY;
					flor.set(x, y, blockFLOR.get(blockX, blockY));
					map1.set(x, y, getLayerValueOrZero(blockMAP1, blockX, blockY));
					map2.set(x, y, getLayerValueOrZero(blockMAP2, blockX, blockY));
				}
			}
		}
	}

	return true;
}

bool DovraCityUtils::generateCity(int blocksPerSide, Span<const uint8_t> reservedBlocks, const Int2 &blockOrigin, DovraRandom &random,
                                  Span<const MIFFile> cityBlockMifs, const Span2D<uint16_t> &flor, const Span2D<uint16_t> &map1,
                                  const Span2D<uint16_t> &map2)
{
	const std::optional<DovraCityBlockPlan> plan = DovraCityUtils::generateCityPlan(blocksPerSide, reservedBlocks, random);
	if (!plan.has_value())
	{
		return false;
	}

	return DovraCityUtils::writeCityBlocks(*plan, blockOrigin, cityBlockMifs, flor, map1, map2);
}

void DovraCityUtils::revisePalaceGraphics(const Span2D<uint16_t> &map1)
{
	const int width = map1.getWidth();
	const int depth = map1.getHeight();
	if ((width == 0) || (depth == 0))
	{
		DebugLogWarning("No palace graphics found to revise.");
		return;
	}

	enum class Edge
	{
		North,
		South,
		West,
		East
	};
	std::optional<Edge> edge;
	int edgePosition = 0;

	for (int x = 1; (x < (width - 1)) && !edge.has_value(); x++)
	{
		if (getVoxelKind(map1.get(x, 0)) == PALACE_EDGE_KIND)
		{
			edge = Edge::North;
		}
		else if (getVoxelKind(map1.get(x, depth - 1)) == PALACE_EDGE_KIND)
		{
			edge = Edge::South;
		}

		edgePosition = x;
	}

	for (int y = 1; (y < (depth - 1)) && !edge.has_value(); y++)
	{
		if (getVoxelKind(map1.get(0, y)) == PALACE_EDGE_KIND)
		{
			edge = Edge::West;
		}
		else if (getVoxelKind(map1.get(width - 1, y)) == PALACE_EDGE_KIND)
		{
			edge = Edge::East;
		}

		edgePosition = y;
	}

	if (!edge.has_value())
	{
		DebugLogWarning("No palace graphics found to revise.");
		return;
	}

	// The voxel k steps inward from the found edge voxel, on the found voxel's line.
	const int p = edgePosition;
	auto getInwardVoxel = [&](int k) -> Int2
	{
		switch (*edge)
		{
		case Edge::North:
			return Int2(p, k);
		case Edge::South:
			return Int2(p, depth - 1 - k);
		case Edge::West:
			return Int2(k, p);
		default:
			return Int2(width - 1 - k, p);
		}
	};

	const int inwardLength = ((*edge == Edge::North) || (*edge == Edge::South)) ? depth : width;
	int gateDistance = -1;
	for (int k = 0; k < std::min(PALACE_GATE_SEARCH_DISTANCE, inwardLength); k++)
	{
		const Int2 voxel = getInwardVoxel(k);
		if (getVoxelKind(map1.get(voxel.x, voxel.y)) == PALACE_GATE_KIND)
		{
			gateDistance = k;
			break;
		}
	}

	// Per edge: the two edge voxels' new values and the gate value.
	struct Revision
	{
		uint16_t first, second, gate;
	};

	Revision revision {};
	Int2 alongEdge;
	switch (*edge)
	{
	case Edge::North:
		revision = { 0xA5B4, 0xA5B5, 0xA1B3 };
		alongEdge = Int2(1, 0);
		break;
	case Edge::South:
		revision = { 0xA535, 0xA534, 0xA133 };
		alongEdge = Int2(1, 0);
		break;
	case Edge::West:
		revision = { 0xA575, 0xA574, 0xA173 };
		alongEdge = Int2(0, 1);
		break;
	default:
		revision = { 0xA5F4, 0xA5F5, 0xA1F3 };
		alongEdge = Int2(0, 1);
		break;
	}

	const Int2 edgeVoxel = getInwardVoxel(0);
	map1.set(edgeVoxel.x, edgeVoxel.y, revision.first);
	map1.set(edgeVoxel.x + alongEdge.x, edgeVoxel.y + alongEdge.y, revision.second);

	if (gateDistance >= 0)
	{
		const Int2 gateVoxel = getInwardVoxel(gateDistance);
		map1.set(gateVoxel.x, gateVoxel.y, revision.gate);
		map1.set(gateVoxel.x + alongEdge.x, gateVoxel.y + alongEdge.y, revision.gate);
	}
}

std::string DovraCityUtils::makeCityPlanText(const DovraCityBlockPlan &plan)
{
	constexpr size_t MIF_EXTENSION_LENGTH = 4;

	std::string text;
	for (int row = 0; row < plan.blocksPerSide; row++)
	{
		for (int column = 0; column < plan.blocksPerSide; column++)
		{
			const DovraCityBlockPlan::Cell &cell = plan.getCell(column, row);
			std::string cellText = "reserved";
			if (DovraCityBlockPlan::isPlaced(cell))
			{
				cellText = plan.getMifName(cell);
				cellText.resize(cellText.size() - MIF_EXTENSION_LENGTH);
			}

			text += String::format((column > 0) ? " %-8s" : "%-8s", cellText.c_str());
		}

		while (!text.empty() && (text.back() == ' '))
		{
			text.pop_back();
		}

		text += "\n";
	}

	return text;
}
