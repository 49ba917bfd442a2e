#include <string>

#include "DovraVoxelUtils.h"

#include "Assets/INFFile.h"
#include "debug/Debug.h"

namespace
{
	constexpr int VOXEL_TEXTURE_ID_COUNT = 64;

	const INFVoxelTexture *findVoxelTexture(int id, const INFFile &inf, const char *fallbackWarning)
	{
		const std::vector<INFVoxelTexture> &voxelTextures = inf.getVoxelTextures();
		if ((id >= 0) && (id < static_cast<int>(voxelTextures.size())))
		{
			return &voxelTextures[id];
		}

		DebugLogWarningFormat(fallbackWarning, id);
		return voxelTextures.empty() ? nullptr : &voxelTextures[0];
	}
}

int DovraVoxelUtils::clampVoxelTextureID(int id)
{
	if (id < VOXEL_TEXTURE_ID_COUNT)
	{
		return id;
	}

	DebugLogWarning("Original voxel texture ID \"" + std::to_string(id) + "\" out of range.");
	return id % VOXEL_TEXTURE_ID_COUNT;
}

std::string DovraVoxelUtils::getVoxelTextureFilename(int id, const INFFile &inf)
{
	const INFVoxelTexture *voxelTexture = findVoxelTexture(id, inf,
		"Invalid .INF voxel texture ID \"%d\", defaulting to filename at index 0.");
	return (voxelTexture != nullptr) ? voxelTexture->filename : std::string();
}

int DovraVoxelUtils::getVoxelTextureSetIndex(int id, const INFFile &inf)
{
	const INFVoxelTexture *voxelTexture = findVoxelTexture(id, inf,
		"Invalid .INF voxel texture ID \"%d\", defaulting to .SET index at index 0.");
	return ((voxelTexture != nullptr) && voxelTexture->setIndex.has_value()) ? *voxelTexture->setIndex : -1;
}

TextureAsset DovraVoxelUtils::makeVoxelTextureAsset(int id, const INFFile &inf)
{
	return TextureAsset(DovraVoxelUtils::getVoxelTextureFilename(id, inf), DovraVoxelUtils::getVoxelTextureSetIndex(id, inf));
}
