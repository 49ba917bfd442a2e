#include <algorithm>
#include <cmath>
#include <string>

#include "SkyDefinition.h"
#include "SkyInfoDefinition.h"
#include "SkyUtils.h"

#include "Math/Constants.h"

#include "debug/Debug.h"

namespace
{
	std::string makeAssetText(const TextureAsset &textureAsset)
	{
		if (textureAsset.index < 0)
		{
			return textureAsset.filename;
		}

		return textureAsset.filename + "#" + std::to_string(textureAsset.index);
	}

	// The first and last image of a list, which tells the file and its length without listing every frame.
	std::string makeAssetsText(const Buffer<TextureAsset> &textureAssets)
	{
		const int count = textureAssets.getCount();
		if (count == 0)
		{
			return "(no images)";
		}

		if (count == 1)
		{
			return makeAssetText(textureAssets[0]);
		}

		return makeAssetText(textureAssets[0]) + ".." + makeAssetText(textureAssets[count - 1]);
	}

	void appendLine(std::string &text, const std::string &line)
	{
		text += line;
		text += '\n';
	}
} // namespace

int SkyUtils::getStarCountFromDensity(int density)
{
	switch (density)
	{
	case 0:
		return 40;
	case 1:
		return 1000;
	case 2:
		return 3000;
	default:
		Debug::failMessageAssertion(__FILE__, __LINE__, "Unhandled return: " + std::to_string(density));
	}
}

void SkyUtils::getSkyObjectAngles(const Double3 &direction, double *outYaw, double *outPitch)
{
	DebugAssert(outYaw != nullptr);
	DebugAssert(outPitch != nullptr);

	// Rounding can leave a unit direction's horizontal length a hair above 1.
	const double horizontal = std::sqrt((direction.x * direction.x) + (direction.z * direction.z));
	const double pitch = std::acos(std::min(horizontal, 1.0));
	*outPitch = (direction.y > 0.0) ? pitch : ((direction.y < 0.0) ? -pitch : 0.0);

	double yaw = 0.0;
	if (horizontal > 0.0)
	{
		yaw = std::atan2(-direction.z / horizontal, -direction.x / horizontal);
		if (yaw < 0.0)
		{
			yaw += Constants::TWO_PI;
		}
	}

	*outYaw = yaw + Constants::PI;
}

std::string SkyUtils::toText(const SkyDefinition &skyDef, const SkyInfoDefinition &skyInfoDef)
{
	std::string text;
	appendLine(text, std::string("interior fog: ") + (skyInfoDef.hasInteriorFog() ? "yes" : "no"));

	appendLine(text, "land definitions: " + std::to_string(skyInfoDef.getLandCount()));
	for (int i = 0; i < skyInfoDef.getLandCount(); i++)
	{
		const SkyLandDefinition &def = skyInfoDef.getLand(i);
		const char *shading = (def.shadingType == SkyLandShadingType::Bright) ? "bright" : "ambient";
		appendLine(text, Debug::stringFormat("  %d %s %s", i, shading, makeAssetsText(def.textureAssets).c_str()));
	}

	appendLine(text, "air definitions: " + std::to_string(skyInfoDef.getAirCount()));
	for (int i = 0; i < skyInfoDef.getAirCount(); i++)
	{
		appendLine(text, Debug::stringFormat("  %d %s", i, makeAssetText(skyInfoDef.getAir(i).textureAsset).c_str()));
	}

	appendLine(text, "star definitions: " + std::to_string(skyInfoDef.getStarCount()));
	for (int i = 0; i < skyInfoDef.getStarCount(); i++)
	{
		const SkyStarDefinition &def = skyInfoDef.getStar(i);
		if (def.type == SkyStarType::Small)
		{
			appendLine(text, Debug::stringFormat("  %d small colour %d", i, def.paletteIndex));
		}
		else
		{
			appendLine(text, Debug::stringFormat("  %d large %s", i, makeAssetText(def.textureAsset).c_str()));
		}
	}

	appendLine(text, "sun definitions: " + std::to_string(skyInfoDef.getSunCount()));
	for (int i = 0; i < skyInfoDef.getSunCount(); i++)
	{
		appendLine(text, Debug::stringFormat("  %d %s", i, makeAssetText(skyInfoDef.getSun(i).textureAsset).c_str()));
	}

	appendLine(text, "moon definitions: " + std::to_string(skyInfoDef.getMoonCount()));
	for (int i = 0; i < skyInfoDef.getMoonCount(); i++)
	{
		appendLine(text, Debug::stringFormat("  %d %s", i, makeAssetsText(skyInfoDef.getMoon(i).textureAssets).c_str()));
	}

	appendLine(text, "lightning definitions: " + std::to_string(skyInfoDef.getLightningCount()));
	for (int i = 0; i < skyInfoDef.getLightningCount(); i++)
	{
		const SkyLightningDefinition &def = skyInfoDef.getLightning(i);
		appendLine(text, Debug::stringFormat("  %d %s %.6f s", i, makeAssetsText(def.textureAssets).c_str(), def.animSeconds));
	}

	for (const SkyDefinition::LandPlacementDef &def : skyDef.getLandPlacementDefs())
	{
		for (const double angle : def.positions)
		{
			appendLine(text, Debug::stringFormat("land %d angle %.6f", def.id, angle));
		}
	}

	for (const SkyDefinition::AirPlacementDef &def : skyDef.getAirPlacementDefs())
	{
		for (const SkyDefinition::AirPlacementDef::Position &position : def.positions)
		{
			appendLine(text, Debug::stringFormat("air %d angles %.6f %.6f", def.id, position.angleX, position.angleY));
		}
	}

	for (const SkyDefinition::MoonPlacementDef &def : skyDef.getMoonPlacementDefs())
	{
		for (const SkyDefinition::MoonPlacementDef::Position &position : def.positions)
		{
			appendLine(text, Debug::stringFormat("moon %d orbit %.6f latitude %.6f image %d", def.id, position.orbitPercent,
			                                     position.bonusLatitude, position.imageIndex));
		}
	}

	for (const SkyDefinition::StarPlacementDef &def : skyDef.getStarPlacementDefs())
	{
		for (const Double3 &direction : def.positions)
		{
			appendLine(text, Debug::stringFormat("star %d direction %.6f %.6f %.6f", def.id, direction.x, direction.y, direction.z));
		}
	}

	for (const SkyDefinition::SunPlacementDef &def : skyDef.getSunPlacementDefs())
	{
		for (const double latitude : def.positions)
		{
			appendLine(text, Debug::stringFormat("sun %d latitude %.6f", def.id, latitude));
		}
	}

	return text;
}
