#ifndef DOVRA_CITY_BLOCK_PLAN_H
#define DOVRA_CITY_BLOCK_PLAN_H

#include <string>
#include <vector>

#include "Assets/MIFUtils.h"

#include "debug/Debug.h"

// What a city's block grid holds after the seeded placement: per cell (index row * blocksPerSide + column)
// the block kind and, for a placed block, its variation and rotation. Reserved cells keep the template.
struct DovraCityBlockPlan
{
	struct Cell
	{
		MIFUtils::BlockType blockType = MIFUtils::BlockType::Empty;
		int variation = 0;     // 1 or more for a placed block.
		int rotationIndex = 0; // Into MIFUtils::CityBlockRotations.
	};

	int blocksPerSide = 0;
	std::vector<Cell> cells;

	const Cell &getCell(int column, int row) const
	{
		DebugAssertIndex(column, this->blocksPerSide);
		DebugAssertIndex(row, this->blocksPerSide);
		return this->cells[static_cast<size_t>((row * this->blocksPerSide) + column)];
	}

	static bool isPlaced(const Cell &cell)
	{
		return (cell.blockType != MIFUtils::BlockType::Empty) && (cell.blockType != MIFUtils::BlockType::Reserved);
	}

	// The block file of a placed cell, e.g. "TVBD3B.MIF".
	std::string getMifName(const Cell &cell) const
	{
		return MIFUtils::makeCityBlockMifName(MIFUtils::getCityBlockCode(cell.blockType), cell.variation,
		                                      MIFUtils::getCityBlockRotation(cell.rotationIndex));
	}
};

#endif
