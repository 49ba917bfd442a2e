#ifndef CHUNK_ENTITY_MAP_H
#define CHUNK_ENTITY_MAP_H

#include <unordered_map>
#include <vector>

#include "EntityRayCastView.h"
#include "Math/Vector2i.h"
#include "Math/Vector3f.h"
#include "Math/Vector3i.h"

namespace Physics
{
	// For one ray cast: the entities whose bounds reach into each voxel of one chunk, so that each chunk's
	// overlaps are worked out once per cast rather than once per voxel.
	struct ChunkEntityMap
	{
		struct Entry
		{
			Double3 position; // World point.
			EntityInstanceID id;
			int keyframeIndex; // As seen from the ray start.
		};

		Int2 chunkPosition;
		std::unordered_map<Int3, std::vector<Entry>> entries; // By chunk-local voxel.

		// Null when no entity reaches into the voxel.
		const std::vector<Entry> *tryGetEntries(const Int3 &voxel) const
		{
			const auto iter = this->entries.find(voxel);
			return (iter != this->entries.end()) ? &iter->second : nullptr;
		}
	};
}

#endif
