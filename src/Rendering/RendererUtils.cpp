#include <algorithm>
#include <string>

#include "Renderer.h"
#include "RendererUtils.h"
#include "Utilities/Platform.h"

#include "debug/Debug.h"

namespace
{
	// Texels row by row.
	constexpr uint8_t DitherNoneTexels[] = { 0 };
	constexpr uint8_t DitherClassicTexels[] =
	{
		1, 0,
		0, 1
	};

	// Four 2 x 2 masks stacked vertically with 3, 2, 1 and 0 texels set.
	constexpr uint8_t DitherModernTexels[] =
	{
		1, 1,
		0, 1,
		1, 0,
		0, 1,
		1, 0,
		0, 0,
		0, 0,
		0, 0
	};
}

void RendererUtils::getBBoxVisibilityInFrustum(const BoundingBox3D &bbox, const Double3 &eye, const Double3 &forward,
	const Double3 &leftNormal, const Double3 &rightNormal, const Double3 &bottomNormal, const Double3 &topNormal,
	bool *outIsCompletelyVisible, bool *outIsCompletelyInvisible)
{
	const Double3 corners[8] =
	{
		bbox.min,
		bbox.min + Double3(bbox.width, 0.0, 0.0),
		bbox.min + Double3(0.0, bbox.height, 0.0),
		bbox.min + Double3(bbox.width, bbox.height, 0.0),
		bbox.min + Double3(0.0, 0.0, bbox.depth),
		bbox.min + Double3(bbox.width, 0.0, bbox.depth),
		bbox.min + Double3(0.0, bbox.height, bbox.depth),
		bbox.max
	};

	const Double3 *normals[5] = { &forward, &leftNormal, &rightNormal, &bottomNormal, &topNormal };

	bool isCompletelyVisible = true;
	for (const Double3 *normal : normals)
	{
		int insideCount = 0;
		for (const Double3 &corner : corners)
		{
			if ((corner - eye).dot(*normal) >= 0.0)
			{
				insideCount++;
			}
		}

		if (insideCount == 0)
		{
			*outIsCompletelyVisible = false;
			*outIsCompletelyInvisible = true;
			return;
		}

		if (insideCount < 8)
		{
			isCompletelyVisible = false;
		}
	}

	*outIsCompletelyVisible = isCompletelyVisible;
	*outIsCompletelyInvisible = false;
}

int RendererUtils::getRenderThreadsFromMode(int mode, int hardwareThreadCount)
{
	const int count = std::max(hardwareThreadCount, 1);
	switch (mode)
	{
	case 0:
		return 1;
	case 1:
		return std::max(count / 4, 1);
	case 2:
		return std::max(count / 2, 1);
	case 3:
		return std::max((count * 3) / 4, 1);
	case 4:
		return (count < 3) ? 1 : (count - 1);
	case 5:
		return count;
	default:
		Debug::failMessageAssertion(__FILE__, __LINE__, "Unhandled return: " + std::to_string(mode));
	}
}

int RendererUtils::getRenderThreadsFromMode(int mode)
{
	return RendererUtils::getRenderThreadsFromMode(mode, Platform::getThreadCount());
}

Span<const uint8_t> RendererUtils::getDitherTexels(DitheringMode ditheringMode, int *outWidth, int *outHeight)
{
	if (ditheringMode == DitheringMode::Classic)
	{
		*outWidth = 2;
		*outHeight = 2;
		return Span<const uint8_t>(DitherClassicTexels, static_cast<int>(std::size(DitherClassicTexels)));
	}
	else if (ditheringMode == DitheringMode::Modern)
	{
		*outWidth = 2;
		*outHeight = 8;
		return Span<const uint8_t>(DitherModernTexels, static_cast<int>(std::size(DitherModernTexels)));
	}

	*outWidth = 1;
	*outHeight = 1;
	return Span<const uint8_t>(DitherNoneTexels, static_cast<int>(std::size(DitherNoneTexels)));
}

int RendererUtils::allocDitherTexture(DitheringMode ditheringMode, Renderer &renderer)
{
	int width, height;
	const Span<const uint8_t> texels = RendererUtils::getDitherTexels(ditheringMode, &width, &height);
	const int modeValue = static_cast<int>(ditheringMode);
	const int textureID = renderer.createObjectTexture(width, height, 1);
	if (textureID < 0)
	{
		DebugLogErrorFormat("Couldn't create dither texture with mode %d.", modeValue);
		return -1;
	}

	if (!renderer.populateObjectTexture8Bit(textureID, texels))
	{
		DebugLogErrorFormat("Couldn't lock dither texture with mode %d.", modeValue);
		renderer.freeObjectTexture(textureID);
		return -1;
	}

	return textureID;
}
