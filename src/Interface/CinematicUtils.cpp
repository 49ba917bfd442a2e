#include "CinematicUtils.h"

#include "Assets/TextureManager.h"

#include "debug/Debug.h"

std::optional<double> CinematicUtils::tryGetSecondsPerImage(const char *filename, TextureManager &textureManager)
{
	const std::optional<int> metadataID = textureManager.tryGetMetadataID(filename);
	if (!metadataID.has_value())
	{
		return std::nullopt;
	}

	const double secondsPerFrame = textureManager.getMetadata(*metadataID).getSecondsPerFrame();
	if (!(secondsPerFrame > 0.0))
	{
		DebugLogWarningFormat("Animation \"%s\" has no frame time; showing each image for %.2f s.", filename, DEFAULT_SECONDS_PER_IMAGE);
		return DEFAULT_SECONDS_PER_IMAGE;
	}

	return secondsPerFrame;
}
