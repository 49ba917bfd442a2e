#ifndef DOVRA_WEAPON_UTILS_H
#define DOVRA_WEAPON_UTILS_H

#include <string>
#include <vector>

#include "Items/DovraItemUtils.h"

class ExeData;

// One state of a weapon animation table: the images of the weapon's file it shows, and a factor on the game's
// 16 images per second.
struct DovraWeaponAnimationStateInfo
{
	std::string name;
	std::vector<int> frames;
	double timeScale;
};

// The game's first-person weapon animations: the state tables and the weapon files.
namespace DovraWeaponUtils
{
	constexpr int FISTS_WEAPON_ID = -1;

	// The ten states of bare hands and of the melee weapons, the five of the bows.
	extern const std::vector<DovraWeaponAnimationStateInfo> FistsAnimationStateInfos;
	extern const std::vector<DovraWeaponAnimationStateInfo> MeleeAnimationStateInfos;
	extern const std::vector<DovraWeaponAnimationStateInfo> BowAnimationStateInfos;

	// The entry of the executable's weapon animation files of each weapon ID; bare hands have their own.
	constexpr int FilenameIndices[DovraItemUtils::WEAPON_COUNT] = { 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 5, 6, 6 };
	constexpr int FISTS_FILENAME_INDEX = 7;

	// The upper-case file of weapon ID 0 to 17, or of bare hands for -1; another ID is fatal.
	std::string getAnimationFilename(int weaponID, const ExeData &exeData);
} // namespace DovraWeaponUtils

#endif
