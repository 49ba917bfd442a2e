#include <optional>
#include <string>

#include "DovraLevelUtils.h"

#include "Assets/TextureBuilder.h"
#include "Assets/TextureManager.h"
#include "Rendering/Renderer.h"

#include "debug/Debug.h"
#include "utilities/String.h"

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

std::string DovraLevelUtils::makeExteriorInfName(DovraClimateType climateType, WeatherType weatherType, char mapLetter,
	char rainLetter)
{
	char climateLetter = '\0';
	switch (climateType)
	{
	case DovraClimateType::Temperate:
		climateLetter = 'T';
		break;
	case DovraClimateType::Desert:
		climateLetter = 'D';
		break;
	case DovraClimateType::Mountain:
		climateLetter = 'M';
		break;
	default:
		DebugCrash("Not implemented: " + std::to_string(static_cast<int>(climateType)));
	}

	char weatherLetter = '\0';
	switch (weatherType)
	{
	case WeatherType::Clear:
		weatherLetter = 'N';
		break;
	case WeatherType::Overcast:
		weatherLetter = 'R';
		break;
	case WeatherType::Rain:
		weatherLetter = rainLetter;
		break;
	case WeatherType::Snow:
		if (climateType == DovraClimateType::Desert)
		{
			DebugLogWarning("Deserts do not have snow templates.");
			weatherLetter = 'N';
		}
		else
		{
			weatherLetter = 'S';
		}
		break;
	default:
		DebugCrash("Not implemented: " + std::to_string(static_cast<int>(weatherType)));
	}

	return String::format("%c%c%c.INF", climateLetter, mapLetter, weatherLetter);
}
