#ifndef MAP_GENERATION_WILD_CHUNK_BUILDING_NAME_INFO_H
#define MAP_GENERATION_WILD_CHUNK_BUILDING_NAME_INFO_H

#include <optional>
#include <unordered_map>

#include "DovraInteriorType.h"

#include "Math/Vector2i.h"

// The building-name IDs of one wild chunk's named buildings, at most one per interior kind.
class MapGenerationWildChunkBuildingNameInfo
{
private:
	Int2 chunk;
	std::unordered_map<DovraInteriorType, int> ids;
public:
	MapGenerationWildChunkBuildingNameInfo();
	explicit MapGenerationWildChunkBuildingNameInfo(const Int2 &chunk);

	const Int2 &getChunk() const;
	bool hasBuildingNameID(DovraInteriorType interiorType) const;
	std::optional<int> tryGetBuildingNameID(DovraInteriorType interiorType) const;

	// Inserts or replaces the ID of that kind.
	void setBuildingNameID(DovraInteriorType interiorType, int id);
};

#endif
