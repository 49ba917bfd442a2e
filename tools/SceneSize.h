#ifndef SCENE_SIZE_H
#define SCENE_SIZE_H

#include <string>
#include <vector>

// The picture size of the scene commands: "<file.png> [width height]", 640 x 400 when no size is given.
namespace SceneSize
{
	constexpr int DEFAULT_WIDTH = 640;
	constexpr int DEFAULT_HEIGHT = 400;
	constexpr int MIN_SIZE = 8;
	constexpr int MAX_SIZE = 4096;

	// False after a line on stderr when the arguments are neither a file name alone nor one with a width and
	// a height that are multiples of the step from MIN_SIZE to MAX_SIZE.
	bool tryParse(const std::vector<std::string> &args, const char *commandName, const char *usage, int step, int *outWidth,
	              int *outHeight);
} // namespace SceneSize

#endif
