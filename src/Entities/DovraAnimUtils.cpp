#include <string>
#include <utility>

#include "DovraAnimUtils.h"
#include "EntityAnimationDefinition.h"

#include "Assets/INFFile.h"
#include "Assets/TextureManager.h"
#include "debug/Debug.h"

namespace
{
	constexpr double TEXELS_PER_UNIT = 128.0;

	DovraAnimUtils::CreatureAnimsBuilder creatureAnimsBuilder;
	DovraAnimUtils::HumanAnimsBuilder humanAnimsBuilder;
}

double DovraAnimUtils::getStaticFlatScale(int flatIndex, const INFFile &inf)
{
	const INFFlat &flat = inf.getFlat(flatIndex);
	if (flat.flags[2])
	{
		return 3.84;
	}
	else if (flat.flags[6])
	{
		return 1.92;
	}
	else
	{
		return 1.0;
	}
}

bool DovraAnimUtils::tryAddStaticEntityAnimState(int flatIndex, const char *stateName, double secondsPerFrame, bool isLooping,
	const INFFile &inf, TextureManager &textureManager, EntityAnimationDefinition *outAnimDef)
{
	const INFFlat &flat = inf.getFlat(flatIndex);
	const int flatTextureCount = static_cast<int>(inf.getFlatTextures().size());
	if ((flat.textureIndex < 0) || (flat.textureIndex >= flatTextureCount))
	{
		// The level names an image its .INF doesn't list.
		DebugLogWarningFormat("Invalid flat texture index %d for flat %d.", flat.textureIndex, flatIndex);
		return false;
	}

	const std::string &filename = inf.getFlatTexture(flat.textureIndex).filename;
	const size_t dotIndex = filename.rfind('.');
	if (filename.empty() || (dotIndex == std::string::npos) || (dotIndex == (filename.size() - 1)))
	{
		return true;
	}

	const std::optional<int> metadataID = textureManager.tryGetMetadataID(filename.c_str());
	if (!metadataID.has_value())
	{
		DebugLogWarning("Couldn't get static anim texture file metadata for \"" + filename + "\".");
		return false;
	}

	const TextureFileMetadata &metadata = textureManager.getMetadata(*metadataID);
	const int imageCount = metadata.getTextureCount();
	const int stateIndex = outAnimDef->addState(stateName, imageCount * secondsPerFrame, isLooping);
	if (stateIndex < 0)
	{
		return false;
	}

	const int keyframeListIndex = outAnimDef->addKeyframeList(stateIndex, false);
	if (keyframeListIndex < 0)
	{
		return false;
	}

	const double scale = DovraAnimUtils::getStaticFlatScale(flatIndex, inf);
	for (int i = 0; i < imageCount; i++)
	{
		const double width = (metadata.getWidth(i) * scale) / TEXELS_PER_UNIT;
		const double height = (metadata.getHeight(i) * scale) / TEXELS_PER_UNIT;
		outAnimDef->addKeyframe(keyframeListIndex, TextureAsset(filename, i), width, height);
	}

	return true;
}

void DovraAnimUtils::setDynamicAnimsBuilders(CreatureAnimsBuilder creatureBuilder, HumanAnimsBuilder humanBuilder)
{
	creatureAnimsBuilder = std::move(creatureBuilder);
	humanAnimsBuilder = std::move(humanBuilder);
}

bool DovraAnimUtils::tryMakeDynamicEntityCreatureAnims(int creatureID, const ExeData &exeData, TextureManager &textureManager,
	EntityAnimationDefinition *outAnimDef)
{
	if (!creatureAnimsBuilder)
	{
		DebugLogWarningFormat("No creature animation builder for creature ID \"%d\".", creatureID);
		return false;
	}

	return creatureAnimsBuilder(creatureID, exeData, textureManager, outAnimDef);
}

bool DovraAnimUtils::tryMakeDynamicEntityHumanAnims(int charClassID, bool isMale, const CharacterClassLibrary &charClassLibrary,
	const BinaryAssetLibrary &binaryAssetLibrary, TextureManager &textureManager, EntityAnimationDefinition *outAnimDef)
{
	if (!humanAnimsBuilder)
	{
		DebugLogWarningFormat("No human animation builder for character class \"%d\".", charClassID);
		return false;
	}

	return humanAnimsBuilder(charClassID, isMale, charClassLibrary, binaryAssetLibrary, textureManager, outAnimDef);
}
