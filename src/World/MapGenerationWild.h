#ifndef MAP_GENERATION_WILD_H
#define MAP_GENERATION_WILD_H

#include <cstdint>
#include <vector>

#include "MapGenerationWildChunkBuildingNameInfo.h"

#include "utilities/Buffer2D.h"
#include "utilities/Span.h"

class INFFile;
class LevelDefinition;
class LevelInfoDefinition;
class TextureManager;

struct LocationCityDefinition;
struct MapGenerationLibraries;

namespace MapGeneration
{
	// Fills level i from wilderness block uniqueWildBlockIDs[i] (the four city blocks show the city's walls)
	// and names the taverns and temples of every chunk. False (with an error line) for a block number the
	// level library doesn't hold.
	bool generateRmdWilderness(Span<const uint8_t> uniqueWildBlockIDs, const Buffer2D<int> &levelDefIndices,
	                           const LocationCityDefinition &cityDef, const INFFile &inf, const MapGenerationLibraries &libraries,
	                           TextureManager &textureManager, Span<LevelDefinition> outLevelDefs, LevelInfoDefinition &outLevelInfoDef,
	                           std::vector<MapGenerationWildChunkBuildingNameInfo> &outBuildingNameInfos);
} // namespace MapGeneration

#endif
