#include <string>
#include <vector>

#include "DovraWeaponUtils.h"
#include "WeaponAnimationLibrary.h"

#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "debug/Debug.h"

namespace
{
	constexpr double WEAPON_SECONDS_PER_IMAGE = 0.0625;

	// Appends the table's states with their frames from the weapon file. Every frame needs its image's screen
	// offset: a file whose images have none keeps its states without frames, and an image past the file's
	// count is left out.
	void AddWeaponAnimationStates(WeaponAnimationDefinition &animDef, const std::string &filename,
	                              const std::vector<DovraWeaponAnimationStateInfo> &stateInfos, TextureManager &textureManager)
	{
		const std::optional<int> metadataID = textureManager.tryGetMetadataID(filename.c_str());
		if (!metadataID.has_value())
		{
			DebugLogError("No texture metadata available for \"" + filename + "\".");
			return;
		}

		const TextureFileMetadata &metadata = textureManager.getMetadata(*metadataID);
		const bool hasOffsets = metadata.hasOffsets();
		if (!hasOffsets)
		{
			DebugLogError("No screen offsets in \"" + filename + "\"; its weapon states have no frames.");
		}

		for (const DovraWeaponAnimationStateInfo &stateInfo : stateInfos)
		{
			const double seconds = (static_cast<int>(stateInfo.frames.size()) * WEAPON_SECONDS_PER_IMAGE) / stateInfo.timeScale;
			const int stateIndex = animDef.addState(stateInfo.name.c_str(), seconds);
			if (!hasOffsets)
			{
				continue;
			}

			for (const int imageIndex : stateInfo.frames)
			{
				if (imageIndex >= metadata.getTextureCount())
				{
					DebugLogErrorFormat("Weapon image %d isn't in \"%s\" (%d images); it is left out of \"%s\".", imageIndex,
					                    filename.c_str(), metadata.getTextureCount(), stateInfo.name.c_str());
					continue;
				}

				const Int2 &offset = metadata.getOffset(imageIndex);
				animDef.addFrame(stateIndex, TextureAsset(std::string(filename), imageIndex), metadata.getWidth(imageIndex),
				                 metadata.getHeight(imageIndex), offset.x, offset.y);
			}
		}
	}

	WeaponAnimationDefinition makeWeaponAnimDef(const std::string &filename, const std::vector<DovraWeaponAnimationStateInfo> &stateInfos,
	                                            TextureManager &textureManager)
	{
		WeaponAnimationDefinition animDef;
		AddWeaponAnimationStates(animDef, filename, stateInfos, textureManager);
		return animDef;
	}
} // namespace

void WeaponAnimationLibrary::init(const ExeData &exeData, TextureManager &textureManager)
{
	this->animDefs.clear();
	this->animDefs.emplace(DovraWeaponUtils::FISTS_WEAPON_ID,
	                       makeWeaponAnimDef(DovraWeaponUtils::getAnimationFilename(DovraWeaponUtils::FISTS_WEAPON_ID, exeData),
	                                         DovraWeaponUtils::FistsAnimationStateInfos, textureManager));

	for (const int weaponID : DovraItemUtils::MeleeWeaponIDs)
	{
		this->animDefs.emplace(weaponID, makeWeaponAnimDef(DovraWeaponUtils::getAnimationFilename(weaponID, exeData),
		                                                   DovraWeaponUtils::MeleeAnimationStateInfos, textureManager));
	}

	for (const int weaponID : DovraItemUtils::BowWeaponIDs)
	{
		this->animDefs.emplace(weaponID, makeWeaponAnimDef(DovraWeaponUtils::getAnimationFilename(weaponID, exeData),
		                                                   DovraWeaponUtils::BowAnimationStateInfos, textureManager));
	}
}

const WeaponAnimationDefinition &WeaponAnimationLibrary::getDefinition(int weaponAnimDefID) const
{
	const auto iter = this->animDefs.find(weaponAnimDefID);
	DebugAssert(iter != this->animDefs.end());
	return iter->second;
}
