#ifndef DOVRA_SKY_UTILS_H
#define DOVRA_SKY_UTILS_H

#include <array>
#include <string>

// The original game's rules of its outdoor sky.
namespace DovraSkyUtils
{
	// How a climate's distant land file names are numbered: the digits overwrite the name from `position`,
	// right-aligned in `maxDigits` characters, with a number from 1 to `variation`.
	struct LandTraits
	{
		int climateType;
		int filenameIndex; // Into the executable's distant mountain names.
		int position;
		int variation;
		int maxDigits;
	};

	constexpr std::array<LandTraits, 3> LandTraitsMappings = { { { 0, 2, 4, 10, 2 }, { 1, 1, 6, 4, 1 }, { 2, 0, 6, 11, 2 } } };

	// Clouds: the cloud file name numbered the same way.
	constexpr int CLOUD_POSITION = 5;
	constexpr int CLOUD_VARIATION = 17;
	constexpr int CLOUD_MAX_DIGITS = 2;
	constexpr int CLOUD_COUNT = 7;

	// The province-map point the animated land's file and direction are measured from.
	constexpr int ANIMATED_LAND_CENTER_X = 132;
	constexpr int ANIMATED_LAND_CENTER_Y = 52;

	constexpr int MOON_PHASE_COUNT = 32;
	constexpr int SECOND_MOON_PHASE_OFFSET = 14;
	constexpr double FIRST_MOON_BONUS_LATITUDE = 15.0;
	constexpr double SECOND_MOON_BONUS_LATITUDE = 30.0;
	constexpr double SUN_BONUS_LATITUDE = 0.13;

	// The star field is the same everywhere: its generator always starts here.
	constexpr unsigned int STAR_SEED = 0x12345679;

	constexpr int LIGHTNING_BOLT_COUNT = 6;
	constexpr char LIGHTNING_BOLT_FILENAME_FORMAT[] = "LGLIT0%d.CFA";
	constexpr double LIGHTNING_BOLT_SECONDS = 0.2;

	constexpr int LARGE_STAR_TYPE_COUNT = 8;

	// The moon phase of a day; never negative, so days before the first still give a phase image.
	int getMoonPhase(int currentDay, bool firstMoon);

	// A distant land's or cloud's file: the number's digits overwrite the base name from `position`, right-aligned
	// in `maxDigits` characters; in capitals. A number of more digits, or a base name too short, is fatal.
	std::string makeNumberedFilename(const std::string &baseFilename, int position, int maxDigits, int number);

	// A large star's file (type 0 to 7): the base name's first '1' becomes the type plus one; in capitals. A base name
	// without a '1' is fatal.
	std::string makeLargeStarFilename(const std::string &baseFilename, int starType);

	// The lightning bolt's file, 1 to LIGHTNING_BOLT_COUNT.
	std::string makeLightningBoltFilename(int boltNumber);
} // namespace DovraSkyUtils

#endif
