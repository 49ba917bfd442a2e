#include <cstdio>

#include "SceneLightingFlags.h"

bool SceneLightingFlags::tryParse(const std::vector<std::string> &args, const char *commandName, const char *usage,
	std::vector<std::string> *outArgs, bool *outIsPerPixel, DitheringMode *outDitheringMode)
{
	outArgs->clear();
	*outIsPerPixel = false;
	*outDitheringMode = DitheringMode::None;
	bool hasDither = false;
	bool isDitherValid = true;
	for (size_t i = 0; i < args.size(); i++)
	{
		if (args[i] == "--per-pixel")
		{
			*outIsPerPixel = true;
		}
		else if (args[i] == "--dither")
		{
			i++;
			hasDither = true;
			const std::string mode = (i < args.size()) ? args[i] : std::string();
			isDitherValid = isDitherValid && ((mode == "0") || (mode == "1") || (mode == "2"));
			if (isDitherValid)
			{
				*outDitheringMode = static_cast<DitheringMode>(mode[0] - '0');
			}
		}
		else
		{
			outArgs->emplace_back(args[i]);
		}
	}

	if (!isDitherValid || (hasDither && !*outIsPerPixel))
	{
		std::fprintf(stderr, "usage: %s %s\n", commandName, usage);
		return false;
	}

	return true;
}
