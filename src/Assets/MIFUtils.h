#ifndef MIF_UTILS_H
#define MIF_UTILS_H

#include <array>
#include <string>

// Names of the city-block .MIF files.
namespace MIFUtils
{
	// One value per cell of a city's block grid; 2 to 8 are the city-block kinds, in the order of the codes.
	enum class BlockType
	{
		Empty,
		Reserved,
		EQ,
		MG,
		NB,
		TP,
		TV,
		TS,
		BS
	};

	// Positions and heights in level files are in classic units, 128 to a voxel.
	constexpr double CLASSIC_UNITS_PER_VOXEL = 128.0;

	constexpr int CITY_BLOCK_CODE_COUNT = 7;
	constexpr int CITY_BLOCK_ROTATION_COUNT = 4;

	constexpr std::array<const char*, CITY_BLOCK_CODE_COUNT> CityBlockCodes = { "EQ", "MG", "NB", "TP", "TV", "TS", "BS" };
	constexpr std::array<int, CITY_BLOCK_CODE_COUNT> CityBlockVariations = { 13, 11, 10, 12, 15, 11, 20 };
	constexpr std::array<const char*, CITY_BLOCK_ROTATION_COUNT> CityBlockRotations = { "A", "B", "C", "D" };

	// "<code>BD<variation><rotation>.MIF", e.g. EQBD1A.MIF.
	std::string makeCityBlockMifName(const char *code, int variation, const char *rotation);

	// Code and variation count of a city-block kind; a kind outside EQ to BS is fatal.
	const char *getCityBlockCode(BlockType blockType);
	int getCityBlockVariations(BlockType blockType);

	// Rotation letter of index 0 to 3; any other is fatal.
	const char *getCityBlockRotation(int rotationIndex);
}

#endif
