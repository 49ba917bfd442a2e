#include <string>

#include "DovraChasmUtils.h"
#include "VoxelChasmDefinition.h"

#include "Assets/TextureUtils.h"
#include "debug/Debug.h"

namespace
{
	constexpr uint8_t DRY_CHASM_COLOR = 112;

	[[noreturn]] void assertUnhandledReturn(const char *file, int line, int value)
	{
		Debug::failMessageAssertion(file, line, "Unhandled return: " + std::to_string(value));
	}
}

VoxelChasmDefinition::VoxelChasmDefinition()
{
	this->allowsSwimming = false;
	this->isDamaging = false;
	this->isEmissive = false;
	this->animType = AnimationType::SolidColor;
	this->solidColor.paletteIndex = 0;
}

VoxelChasmDefinition::VoxelChasmDefinition(const VoxelChasmDefinition &other)
	: VoxelChasmDefinition()
{
	*this = other;
}

VoxelChasmDefinition &VoxelChasmDefinition::operator=(const VoxelChasmDefinition &other)
{
	if (this == &other)
	{
		return *this;
	}

	this->allowsSwimming = other.allowsSwimming;
	this->isDamaging = other.isDamaging;
	this->isEmissive = other.isEmissive;
	this->wallTextureAsset = other.wallTextureAsset;
	this->animType = other.animType;
	this->solidColor = other.solidColor;
	this->animated.textureAssets.clear();
	switch (other.animType)
	{
	case AnimationType::SolidColor:
		break;
	case AnimationType::Animated:
	{
		const Buffer<TextureAsset> &otherAssets = other.animated.textureAssets;
		this->animated.textureAssets.init(otherAssets.getCount());
		for (int i = 0; i < otherAssets.getCount(); i++)
		{
			this->animated.textureAssets.set(i, otherAssets.get(i));
		}

		break;
	}
	default:
		DebugCrash("Not implemented: " + std::to_string(static_cast<int>(other.animType)));
	}

	return *this;
}

const char *VoxelChasmDefinition::getAnimationFilename(DovraChasmType chasmType)
{
	switch (chasmType)
	{
	case DovraChasmType::Dry:
		return nullptr;
	case DovraChasmType::Wet:
		return "WATERANI.RCI";
	case DovraChasmType::Lava:
		return "LAVAANI.RCI";
	default:
		assertUnhandledReturn(__FILE__, __LINE__, static_cast<int>(chasmType));
	}
}

void VoxelChasmDefinition::initClassic(DovraChasmType chasmType, const TextureAsset &wallTextureAsset,
	Span<const TextureAsset> animationFrames)
{
	this->allowsSwimming = DovraChasmUtils::allowsSwimming(chasmType);
	this->isDamaging = chasmType == DovraChasmType::Lava;
	this->isEmissive = chasmType == DovraChasmType::Lava;
	this->wallTextureAsset = wallTextureAsset;
	this->animated.textureAssets.clear();

	switch (chasmType)
	{
	case DovraChasmType::Dry:
		this->animType = AnimationType::SolidColor;
		this->solidColor.paletteIndex = DRY_CHASM_COLOR;
		break;
	case DovraChasmType::Wet:
	case DovraChasmType::Lava:
		this->animType = AnimationType::Animated;
		this->solidColor.paletteIndex = 0;
		this->animated.textureAssets.init(animationFrames.getCount());
		for (int i = 0; i < animationFrames.getCount(); i++)
		{
			this->animated.textureAssets.set(i, animationFrames[i]);
		}

		break;
	default:
		assertUnhandledReturn(__FILE__, __LINE__, static_cast<int>(chasmType));
	}
}

void VoxelChasmDefinition::initClassic(DovraChasmType chasmType, const TextureAsset &wallTextureAsset,
	TextureManager &textureManager)
{
	const char *animationFilename = VoxelChasmDefinition::getAnimationFilename(chasmType);
	Buffer<TextureAsset> frames;
	if (animationFilename != nullptr)
	{
		frames = TextureUtils::makeTextureAssets(animationFilename, textureManager);
	}

	this->initClassic(chasmType, wallTextureAsset, Span<const TextureAsset>(frames));
}

bool VoxelChasmDefinition::operator==(const VoxelChasmDefinition &other) const
{
	if ((this->allowsSwimming != other.allowsSwimming) || (this->isDamaging != other.isDamaging) ||
		(this->isEmissive != other.isEmissive) || (this->wallTextureAsset != other.wallTextureAsset) ||
		(this->animType != other.animType))
	{
		return false;
	}

	switch (this->animType)
	{
	case AnimationType::SolidColor:
		return this->solidColor.paletteIndex == other.solidColor.paletteIndex;
	case AnimationType::Animated:
	{
		const Buffer<TextureAsset> &assets = this->animated.textureAssets;
		const Buffer<TextureAsset> &otherAssets = other.animated.textureAssets;
		if (assets.getCount() != otherAssets.getCount())
		{
			return false;
		}

		for (int i = 0; i < assets.getCount(); i++)
		{
			if (!(assets.get(i) == otherAssets.get(i)))
			{
				return false;
			}
		}

		return true;
	}
	default:
		assertUnhandledReturn(__FILE__, __LINE__, static_cast<int>(this->animType));
	}
}
