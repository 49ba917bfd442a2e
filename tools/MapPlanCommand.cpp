#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "DevCommand.h"

#include "Assets/ExeDataWilderness.h"
#include "Math/DovraRandom.h"
#include "World/DovraCityUtils.h"
#include "World/DovraInteriorUtils.h"
#include "World/DovraWildUtils.h"

#include "utilities/Buffer.h"
#include "utilities/String.h"

namespace
{
	// A whole decimal or 0x-prefixed hexadecimal number within [minValue, maxValue].
	std::optional<long long> parseNumber(const std::string &text, long long minValue, long long maxValue)
	{
		if (text.empty())
		{
			return std::nullopt;
		}

		char *end = nullptr;
		const long long value = std::strtoll(text.c_str(), &end, 0);
		if ((*end != '\0') || (value < minValue) || (value > maxValue))
		{
			return std::nullopt;
		}

		return value;
	}

	std::optional<uint32_t> parseSeed(const std::string &text)
	{
		const std::optional<long long> value = parseNumber(text, 0, UINT32_MAX);
		if (!value.has_value())
		{
			std::fprintf(stderr, "Bad seed \"%s\" (0 to 4294967295, decimal or 0x hexadecimal).\n", text.c_str());
			return std::nullopt;
		}

		return static_cast<uint32_t>(*value);
	}

	// Comma-separated byte values; "-" is the empty list.
	std::optional<std::vector<uint8_t>> parseByteList(const std::string &text)
	{
		std::vector<uint8_t> bytes;
		if (text == "-")
		{
			return bytes;
		}

		for (const std::string &piece : String::split(text, ','))
		{
			const std::optional<long long> value = parseNumber(piece, 0, 255);
			if (!value.has_value())
			{
				std::fprintf(stderr, "Bad byte list \"%s\" (comma-separated values 0 to 255, or - for none).\n", text.c_str());
				return std::nullopt;
			}

			bytes.push_back(static_cast<uint8_t>(*value));
		}

		return bytes;
	}

	Buffer<uint8_t> makeBuffer(const std::vector<uint8_t> &bytes)
	{
		Buffer<uint8_t> buffer(static_cast<int>(bytes.size()));
		for (int i = 0; i < buffer.getCount(); i++)
		{
			buffer.set(i, bytes[static_cast<size_t>(i)]);
		}

		return buffer;
	}

	int runDungeon(const std::vector<std::string> &args)
	{
		if ((args.size() < 3) || (args.size() > 4) || ((args.size() == 4) && (args[3] != "artifact")))
		{
			std::fprintf(stderr, "Expected a seed, the blocks along x and y, and optionally \"artifact\".\n");
			return 1;
		}

		const std::optional<uint32_t> seed = parseSeed(args[0]);
		const std::optional<long long> widthBlocks = parseNumber(args[1], 0, 1000);
		const std::optional<long long> heightBlocks = parseNumber(args[2], 0, 1000);
		if (!seed.has_value() || !widthBlocks.has_value() || !heightBlocks.has_value())
		{
			std::fprintf(stderr, "Expected a seed and two block counts.\n");
			return 1;
		}

		const bool isArtifactDungeon = args.size() == 4;
		const std::optional<DovraDungeonPlan> plan =
		    DovraInteriorUtils::makeDungeonPlan(*seed, static_cast<int>(*widthBlocks), static_cast<int>(*heightBlocks), isArtifactDungeon);
		if (!plan.has_value())
		{
			return 1;
		}

		std::printf("dungeon seed %u, %lld x %lld blocks%s\n", *seed, *widthBlocks, *heightBlocks, isArtifactDungeon ? ", artifact" : "");
		std::printf("%s", DovraInteriorUtils::makeDungeonPlanText(*plan).c_str());
		return 0;
	}

	int runCity(const std::vector<std::string> &args)
	{
		if ((args.size() < 2) || (args.size() > 3))
		{
			std::fprintf(stderr, "Expected a city seed, the blocks per side and optionally the reserved cells.\n");
			return 1;
		}

		const std::optional<uint32_t> seed = parseSeed(args[0]);
		const std::optional<long long> blocksPerSide = parseNumber(args[1], 1, 16);
		const std::optional<std::vector<uint8_t>> reservedBlocks =
		    (args.size() == 3) ? parseByteList(args[2]) : std::optional<std::vector<uint8_t>>(std::vector<uint8_t>());
		if (!seed.has_value() || !blocksPerSide.has_value() || !reservedBlocks.has_value())
		{
			std::fprintf(stderr, "Expected a seed, 1 to 16 blocks per side and a reserved cell list.\n");
			return 1;
		}

		DovraRandom random(*seed);
		const std::optional<DovraCityBlockPlan> plan =
		    DovraCityUtils::generateCityPlan(static_cast<int>(*blocksPerSide),
		                                     Span<const uint8_t>(reservedBlocks->data(), static_cast<int>(reservedBlocks->size())), random);
		if (!plan.has_value())
		{
			return 1;
		}

		std::printf("city seed 0x%08X, %lld blocks per side\n", *seed, *blocksPerSide);
		std::printf("%s", DovraCityUtils::makeCityPlanText(*plan).c_str());
		return 0;
	}

	int runWild(const std::vector<std::string> &args)
	{
		if (args.size() != 6)
		{
			std::fprintf(stderr, "Expected a wild seed and the normal, village, dungeon, tavern and temple block lists.\n");
			return 1;
		}

		const std::optional<uint32_t> seed = parseSeed(args[0]);
		if (!seed.has_value())
		{
			return 1;
		}

		ExeDataWilderness lists;
		Buffer<uint8_t> *outLists[] = { &lists.normalBlocks, &lists.villageBlocks, &lists.dungeonBlocks, &lists.tavernBlocks,
			                            &lists.templeBlocks };
		for (int i = 0; i < 5; i++)
		{
			const std::optional<std::vector<uint8_t>> list = parseByteList(args[static_cast<size_t>(i + 1)]);
			if (!list.has_value())
			{
				return 1;
			}

			*outLists[i] = makeBuffer(*list);
		}

		const std::optional<Buffer2D<uint8_t>> wildBlockIDs = DovraWildUtils::generateWildernessIndices(*seed, lists);
		if (!wildBlockIDs.has_value())
		{
			return 1;
		}

		const Buffer<uint8_t> uniqueIDs = DovraWildUtils::makeUniqueWildBlockIDs(*wildBlockIDs);
		std::printf("wilderness seed 0x%08X\n", *seed);
		std::printf("%s", DovraWildUtils::makeWildBlockGridText(*wildBlockIDs).c_str());
		std::printf("levels %d:", uniqueIDs.getCount());
		for (const uint8_t blockID : uniqueIDs)
		{
			std::printf(" %d", blockID);
		}

		std::printf("\n");
		return 0;
	}

	const DevCommandRegistration dungeonRegistration({ "dungeon", "<seed> <blocks x> <blocks y> [artifact]",
	                                                   "Prints a random dungeon's levels, stair tiles, blocks and start point.",
	                                                   runDungeon });
	const DevCommandRegistration cityRegistration({ "city-plan", "<seed> <blocks per side> [reserved cells, e.g. 0,5,12]",
	                                                "Prints the block plan of a generated city.", runCity });
	const DevCommandRegistration wildRegistration({ "wild-plan", "<seed> <normal> <village> <dungeon> <tavern> <temple>",
	                                                "Prints a wilderness block grid for comma-separated block lists.", runWild });
} // namespace
