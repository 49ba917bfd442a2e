#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "SceneSize.h"

namespace
{
	bool tryParseSide(const std::string &text, int step, int *outValue)
	{
		char *end = nullptr;
		errno = 0;
		const long value = std::strtol(text.c_str(), &end, 10);
		if (text.empty() || (*end != '\0') || (errno != 0) || (value < SceneSize::MIN_SIZE) || (value > SceneSize::MAX_SIZE) ||
		    ((value % step) != 0))
		{
			return false;
		}

		*outValue = static_cast<int>(value);
		return true;
	}
} // namespace

bool SceneSize::tryParse(const std::vector<std::string> &args, const char *commandName, const char *usage, int step, int *outWidth,
                         int *outHeight)
{
	if ((args.size() != 1) && (args.size() != 3))
	{
		std::fprintf(stderr, "usage: %s %s\n", commandName, usage);
		return false;
	}

	*outWidth = SceneSize::DEFAULT_WIDTH;
	*outHeight = SceneSize::DEFAULT_HEIGHT;
	if ((args.size() == 3) && (!tryParseSide(args[1], step, outWidth) || !tryParseSide(args[2], step, outHeight)))
	{
		std::fprintf(stderr, "The width and height must be multiples of %d from %d to %d.\n", step, SceneSize::MIN_SIZE,
		             SceneSize::MAX_SIZE);
		return false;
	}

	return true;
}
