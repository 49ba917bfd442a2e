#include "MapDefinitionWild.h"

int MapDefinitionWild::getLevelDefIndex(const Int2 &chunk) const
{
	if ((chunk.x < 0) || (chunk.x >= this->levelDefIndices.getWidth()) || (chunk.y < 0) ||
		(chunk.y >= this->levelDefIndices.getHeight()))
	{
		return 0;
	}

	return this->levelDefIndices.get(chunk.x, chunk.y);
}

const MapGenerationWildChunkBuildingNameInfo *MapDefinitionWild::findBuildingNameInfo(const Int2 &chunk) const
{
	for (const MapGenerationWildChunkBuildingNameInfo &info : this->buildingNameInfos)
	{
		if (info.getChunk() == chunk)
		{
			return &info;
		}
	}

	return nullptr;
}
