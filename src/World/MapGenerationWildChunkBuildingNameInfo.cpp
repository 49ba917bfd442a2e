#include "MapGenerationWildChunkBuildingNameInfo.h"

MapGenerationWildChunkBuildingNameInfo::MapGenerationWildChunkBuildingNameInfo()
	: MapGenerationWildChunkBuildingNameInfo(Int2(0, 0)) { }

MapGenerationWildChunkBuildingNameInfo::MapGenerationWildChunkBuildingNameInfo(const Int2 &chunk)
{
	this->chunk = chunk;
}

const Int2 &MapGenerationWildChunkBuildingNameInfo::getChunk() const
{
	return this->chunk;
}

bool MapGenerationWildChunkBuildingNameInfo::hasBuildingNameID(DovraInteriorType interiorType) const
{
	return this->ids.find(interiorType) != this->ids.end();
}

std::optional<int> MapGenerationWildChunkBuildingNameInfo::tryGetBuildingNameID(DovraInteriorType interiorType) const
{
	const auto iter = this->ids.find(interiorType);
	if (iter == this->ids.end())
	{
		return std::nullopt;
	}

	return iter->second;
}

void MapGenerationWildChunkBuildingNameInfo::setBuildingNameID(DovraInteriorType interiorType, int id)
{
	this->ids[interiorType] = id;
}
