#ifndef MAP_GENERATION_H
#define MAP_GENERATION_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

class BinaryAssetLibrary;
class DovraRandom;
class ExeData;
class LevelDefinition;
class LevelInfoDefinition;
class MapGenerationWildChunkBuildingNameInfo;
class TextAssetLibrary;

struct LocationCityMainQuestTempleOverride;

// Steps of map generation that follow the original game's rules.
namespace MapGeneration
{
	// A person's name for a race and sex, drawing from the generator.
	using NpcNameGenerator = std::function<std::string(int raceID, bool isMale, DovraRandom &random)>;

	// Draws for one building give up looking for an unused name after this many tries and take a repeat,
	// so a city with more buildings of a kind than distinct names still finishes.
	constexpr int MAX_BUILDING_NAME_DRAWS = 1024;

	// Names every tavern, equipment store and temple entrance of a city level, in that order, and applies
	// the city's main-quest temple name when it has one.
	void generateDovraCityBuildingNames(uint32_t citySeed, int provinceID, bool coastal, std::string_view cityTypeName,
		const LocationCityMainQuestTempleOverride *mainQuestTempleOverride, DovraRandom &random, const ExeData &exeData,
		const NpcNameGenerator &npcNameGenerator, LevelDefinition &levelDef, LevelInfoDefinition &levelInfoDef);
	void generateDovraCityBuildingNames(uint32_t citySeed, int provinceID, bool coastal, std::string_view cityTypeName,
		const LocationCityMainQuestTempleOverride *mainQuestTempleOverride, DovraRandom &random,
		const BinaryAssetLibrary &binaryAssetLibrary, const TextAssetLibrary &textAssetLibrary, LevelDefinition &levelDef,
		LevelInfoDefinition &levelInfoDef);

	// Names the first tavern and the first temple of a wild chunk from the chunk's seed. Equal names share
	// one building-name ID through the map shared by all chunks of the wilderness.
	void generateDovraWildChunkBuildingNames(uint32_t chunkSeed, const LevelDefinition &levelDef, const ExeData &exeData,
		MapGenerationWildChunkBuildingNameInfo &buildingNameInfo, LevelInfoDefinition &levelInfoDef,
		std::unordered_map<std::string, int> &seenNames);
	void generateDovraWildChunkBuildingNames(uint32_t chunkSeed, const LevelDefinition &levelDef,
		const BinaryAssetLibrary &binaryAssetLibrary, MapGenerationWildChunkBuildingNameInfo &buildingNameInfo,
		LevelInfoDefinition &levelInfoDef, std::unordered_map<std::string, int> &seenNames);
}

#endif
