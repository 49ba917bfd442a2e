#ifndef RENDER_VOXEL_LOADED_CHASM_FLOOR_TEXTURE_H
#define RENDER_VOXEL_LOADED_CHASM_FLOOR_TEXTURE_H

#include <cstdint>
#include <vector>

#include "Assets/TextureAsset.h"
#include "ScopedObjectTextureRef.h"
#include "Voxels/VoxelChasmDefinition.h"

// A chasm floor as one object texture: a single texel of a solid colour, or the animation's frames stacked
// top to bottom in one sheet that the screen-space animation shaders step through.
struct RenderVoxelLoadedChasmFloorTexture
{
	VoxelChasmDefinition::AnimationType animType = VoxelChasmDefinition::AnimationType::SolidColor;
	uint8_t paletteIndex = 0;                // Solid colour.
	std::vector<TextureAsset> textureAssets; // Animated: the frames in the sheet, in order.
	ScopedObjectTextureRef objectTextureRef;
};

#endif
