#include <optional>

#include "DovraLevelUtils.h"

#include "Assets/TextureBuilder.h"
#include "Assets/TextureManager.h"
#include "Rendering/Renderer.h"

#include "debug/Debug.h"

int DovraLevelUtils::allocLightTableTexture(const char *filename, TextureManager &textureManager, Renderer &renderer)
{
	const std::optional<TextureIdSequence<int>> builderIDs = textureManager.tryGetTextureBuilderIDs(filename);
	if (!builderIDs.has_value() || (builderIDs->count == 0))
	{
		DebugLogErrorFormat("Couldn't get light table texture builder ID from \"%s\".", filename);
		return -1;
	}

	const TextureBuilder &textureBuilder = textureManager.getTextureBuilder(builderIDs->getID(0));
	const int textureID =
	    renderer.createObjectTexture(textureBuilder.getWidth(), textureBuilder.getHeight(), textureBuilder.getBytesPerTexel());
	if (textureID < 0)
	{
		DebugLogErrorFormat("Couldn't create light table texture \"%s\".", filename);
		return -1;
	}

	// An unfilled light table would shade every texel with garbage, so it isn't handed out.
	if (!renderer.populateObjectTexture8Bit(textureID, Span<const uint8_t>(textureBuilder.getTexels())))
	{
		DebugLogErrorFormat("Couldn't populate light table texture \"%s\".", filename);
		renderer.freeObjectTexture(textureID);
		return -1;
	}

	return textureID;
}
