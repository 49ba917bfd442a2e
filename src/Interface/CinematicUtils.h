#ifndef CINEMATIC_UTILS_H
#define CINEMATIC_UTILS_H

#include <optional>

class TextureManager;

// What the openers of animation screens share.
namespace CinematicUtils
{
	// Shown per image when an animation file stores a frame time of 0, which no screen can play.
	constexpr double DEFAULT_SECONDS_PER_IMAGE = 0.07;

	// The animation's frame time from its file metadata; DEFAULT_SECONDS_PER_IMAGE after a warning when the
	// file stores none above 0. Nothing when the file has no metadata (the caller says why it wanted it).
	std::optional<double> tryGetSecondsPerImage(const char *filename, TextureManager &textureManager);
}

#endif
