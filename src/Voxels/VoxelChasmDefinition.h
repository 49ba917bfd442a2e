#ifndef VOXEL_CHASM_DEFINITION_H
#define VOXEL_CHASM_DEFINITION_H

#include <cstdint>

#include "DovraChasmType.h"
#include "Assets/TextureAsset.h"
#include "utilities/Buffer.h"
#include "utilities/Span.h"

class TextureManager;

// A chasm's floor (a solid colour or an animation) and walls, and what it does to the player.
struct VoxelChasmDefinition
{
	enum class AnimationType
	{
		SolidColor = 0,
		Animated = 1
	};

	struct SolidColor
	{
		uint8_t paletteIndex;
	};

	struct Animated
	{
		Buffer<TextureAsset> textureAssets; // One per frame.
	};

	bool allowsSwimming;
	bool isDamaging;
	bool isEmissive;
	TextureAsset wallTextureAsset;
	AnimationType animType;
	SolidColor solidColor;
	Animated animated;

	VoxelChasmDefinition();
	VoxelChasmDefinition(const VoxelChasmDefinition &other);
	VoxelChasmDefinition(VoxelChasmDefinition &&other) noexcept = default;

	VoxelChasmDefinition &operator=(const VoxelChasmDefinition &other);
	VoxelChasmDefinition &operator=(VoxelChasmDefinition &&other) noexcept = default;

	// The animation file of a wet or lava chasm floor; null for a dry one.
	static const char *getAnimationFilename(DovraChasmType chasmType);

	// A classic chasm. The frames are the images of the kind's animation file (ignored for a dry one).
	void initClassic(DovraChasmType chasmType, const TextureAsset &wallTextureAsset, Span<const TextureAsset> animationFrames);

	// The same with the frames listed by the texture manager (none, after its error line, when the file is missing).
	void initClassic(DovraChasmType chasmType, const TextureAsset &wallTextureAsset, TextureManager &textureManager);

	bool operator==(const VoxelChasmDefinition &other) const;
};

#endif
