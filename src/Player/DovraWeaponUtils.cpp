#include "DovraWeaponUtils.h"
#include "WeaponAnimationUtils.h"

#include "Assets/ExeData.h"
#include "debug/Debug.h"
#include "utilities/String.h"

// Every state plays at the game's 16 images per second except the bow's shot, which lingers seven times as long.
const std::vector<DovraWeaponAnimationStateInfo> DovraWeaponUtils::FistsAnimationStateInfos = {
	{ WeaponAnimationUtils::STATE_SHEATHED, {}, 1.0 },
	{ WeaponAnimationUtils::STATE_UNSHEATHING, { 10, 11, 12 }, 1.0 },
	{ WeaponAnimationUtils::STATE_SHEATHING, { 12, 11, 10 }, 1.0 },
	{ WeaponAnimationUtils::STATE_IDLE, { 12 }, 1.0 },
	{ WeaponAnimationUtils::STATE_FORWARD, { 5, 6, 7, 8, 9 }, 1.0 },
	{ WeaponAnimationUtils::STATE_DOWN, { 0, 1, 2, 3, 4 }, 1.0 },
	{ WeaponAnimationUtils::STATE_RIGHT, { 5, 6, 7, 8, 9 }, 1.0 },
	{ WeaponAnimationUtils::STATE_LEFT, { 0, 1, 2, 3, 4 }, 1.0 },
	{ WeaponAnimationUtils::STATE_DOWN_RIGHT, { 5, 6, 7, 8, 9 }, 1.0 },
	{ WeaponAnimationUtils::STATE_DOWN_LEFT, { 0, 1, 2, 3, 4 }, 1.0 }
};

const std::vector<DovraWeaponAnimationStateInfo> DovraWeaponUtils::MeleeAnimationStateInfos = {
	{ WeaponAnimationUtils::STATE_SHEATHED, {}, 1.0 },
	{ WeaponAnimationUtils::STATE_UNSHEATHING, { 30, 31, 32 }, 1.0 },
	{ WeaponAnimationUtils::STATE_SHEATHING, { 32, 31, 30 }, 1.0 },
	{ WeaponAnimationUtils::STATE_IDLE, { 32 }, 1.0 },
	{ WeaponAnimationUtils::STATE_FORWARD, { 25, 26, 27, 28, 29 }, 1.0 },
	{ WeaponAnimationUtils::STATE_DOWN, { 0, 1, 2, 3, 4 }, 1.0 },
	{ WeaponAnimationUtils::STATE_RIGHT, { 15, 16, 17, 18, 19 }, 1.0 },
	{ WeaponAnimationUtils::STATE_LEFT, { 10, 11, 12, 13, 14 }, 1.0 },
	{ WeaponAnimationUtils::STATE_DOWN_RIGHT, { 20, 21, 22, 23, 24 }, 1.0 },
	{ WeaponAnimationUtils::STATE_DOWN_LEFT, { 5, 6, 7, 8, 9 }, 1.0 }
};

const std::vector<DovraWeaponAnimationStateInfo> DovraWeaponUtils::BowAnimationStateInfos = {
	{ WeaponAnimationUtils::STATE_SHEATHED, {}, 1.0 },
	{ WeaponAnimationUtils::STATE_UNSHEATHING, { 0 }, 1.0 },
	{ WeaponAnimationUtils::STATE_SHEATHING, { 0 }, 1.0 },
	{ WeaponAnimationUtils::STATE_IDLE, { 0 }, 1.0 },
	{ WeaponAnimationUtils::STATE_FIRING, { 1 }, 1.0 / 7.0 }
};

std::string DovraWeaponUtils::getAnimationFilename(int weaponID, const ExeData &exeData)
{
	const auto &filenames = exeData.equipment.weaponAnimationFilenames;
	if (weaponID == FISTS_WEAPON_ID)
	{
		return String::toUppercase(filenames[FISTS_FILENAME_INDEX]);
	}

	DebugAssertIndex(weaponID, DovraItemUtils::WEAPON_COUNT);
	return String::toUppercase(filenames[FilenameIndices[weaponID]]);
}
