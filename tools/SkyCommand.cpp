#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "DevCommand.h"
#include "ToolGameFolder.h"

#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Sky/SkyDefinition.h"
#include "Sky/SkyGeneration.h"
#include "Sky/SkyGenerationExteriorInfo.h"
#include "Sky/SkyInfoDefinition.h"
#include "Sky/SkyUtils.h"


namespace
{
	constexpr char USAGE[] = "<sky seed> <climate 0-2> [weather 0-3] [day] [star density 0-2] [--storm] [--land x,y] [--game folder]";

	// Names shaped like the executable's (the digits go where the climate's numbering puts them), for
	// looking at placements without an installation. Images of these names don't exist, so objects made of
	// a file's images (moons, animated land, bolts) are listed without images.
	void setStandInNames(ExeData &exeData)
	{
		ExeDataLocations &locations = exeData.locations;
		locations.distantMountainFilenames = { "HEIGHT00.IMG", "DESERT0.IMG", "LAND00.IMG" };
		locations.animDistantMountainFilenames = { "FIRELAND1.CFA", "FIRELAND2.CFA", "FIRELAND3.CFA" };
		locations.cloudFilename = "CLOUD00.IMG";
		locations.sunFilename = "SUN.IMG";
		locations.moonFilenames = { "MOONA.IMG", "MOONB.IMG" };
		locations.starFilename = "STAR1.IMG";
	}

	bool parseInt(const std::string &text, long long minValue, long long maxValue, long long *outValue)
	{
		try
		{
			size_t end = 0;
			const long long value = std::stoll(text, &end, 0);
			if ((end != text.size()) || (value < minValue) || (value > maxValue))
			{
				return false;
			}

			*outValue = value;
			return true;
		}
		catch (const std::exception &)
		{
			return false;
		}
	}

	// Generates the exterior sky of the arguments and prints every definition and placement, so that skies
	// can be compared between runs and checked by hand.
	int runSky(const std::vector<std::string> &args)
	{
		std::vector<std::string> positional;
		bool thunderstorm = false;
		bool animatedLand = false;
		uint32_t localPoint = 0;
		std::string gameFolder;
		for (size_t i = 0; i < args.size(); i++)
		{
			const std::string &arg = args[i];
			if (arg == "--storm")
			{
				thunderstorm = true;
			}
			else if ((arg == "--land") && ((i + 1) < args.size()))
			{
				const std::string &point = args[++i];
				const size_t comma = point.find(',');
				long long x = 0, y = 0;
				if ((comma == std::string::npos) || !parseInt(point.substr(0, comma), 0, 65535, &x) ||
				    !parseInt(point.substr(comma + 1), 0, 65535, &y))
				{
					std::fprintf(stderr, "Expected --land x,y with x and y 0 to 65535.\n");
					return 2;
				}

				animatedLand = true;
				localPoint = (static_cast<uint32_t>(x) << 16) | static_cast<uint32_t>(y);
			}
			else if ((arg == "--game") && ((i + 1) < args.size()))
			{
				gameFolder = args[++i];
			}
			else
			{
				positional.push_back(arg);
			}
		}

		long long seed = 0, climate = 0, weather = 0, day = 0, density = 0;
		const bool valid = (positional.size() >= 2) && (positional.size() <= 5) && parseInt(positional[0], 0, UINT32_MAX, &seed) &&
		                   parseInt(positional[1], 0, 2, &climate) &&
		                   ((positional.size() < 3) || parseInt(positional[2], 0, 3, &weather)) &&
		                   ((positional.size() < 4) || parseInt(positional[3], INT32_MIN, INT32_MAX, &day)) &&
		                   ((positional.size() < 5) || parseInt(positional[4], 0, 2, &density));
		if (!valid)
		{
			std::fprintf(stderr, "Usage: gvtool sky %s\n", USAGE);
			return 2;
		}

		ExeData exeData;
		if (gameFolder.empty())
		{
			setStandInNames(exeData);
		}
		else
		{
			if (!ToolGameFolder::mountWithExeData(gameFolder, exeData))
			{
				return 1;
			}
		}

		SkyGenerationExteriorInfo skyGenInfo;
		skyGenInfo.init(static_cast<uint32_t>(climate), static_cast<WeatherType>(weather), thunderstorm, static_cast<int>(day),
		                SkyUtils::getStarCountFromDensity(static_cast<int>(density)), localPoint, static_cast<uint32_t>(seed),
		                animatedLand);

		TextureManager textureManager;
		SkyDefinition skyDef;
		SkyInfoDefinition skyInfoDef;
		SkyGeneration::generateExteriorSky(skyGenInfo, exeData, textureManager, &skyDef, &skyInfoDef);

		std::printf("sky seed 0x%08X, climate %lld, weather %lld%s, day %lld, %d stars%s\n", static_cast<uint32_t>(seed), climate, weather,
		            thunderstorm ? " with thunderstorm" : "", day, skyGenInfo.starCount, gameFolder.empty() ? ", stand-in file names" : "");
		std::fputs(SkyUtils::toText(skyDef, skyInfoDef).c_str(), stdout);
		return 0;
	}

	const DevCommandRegistration registration({ "sky", USAGE,
	                                            "Prints the sky definition generated for a sky seed, climate, weather and day.", runSky });
} // namespace
