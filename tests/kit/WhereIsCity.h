#ifndef TESTKIT_WHERE_IS_CITY_H
#define TESTKIT_WHERE_IS_CITY_H

#include <string>
#include <vector>

#include "GameFolder.h"
#include "SyntheticInstallation.h"

#include "Assets/ExeData.h"
#include "Assets/MIFFile.h"
#include "Assets/TextureManager.h"
#include "Math/Vector2i.h"
#include "Math/Vector3i.h"
#include "Voxels/VoxelChunkManager.h"
#include "World/MapDefinition.h"

namespace TestKit
{
	// A generated city over 3 x 3 chunks with a building of every kind a where-is question asks for in a city. The
	// template (176 x 176: a .MIF layer holds under 64 KiB; walled around) holds two city gates, a palace and two noble houses of its own;
	// its 8 x 8 block grid from (8, 8) gets the kit's blocks (SyntheticCity), so taverns, equipment stores, temples, a mages guild and
	// houses, each block's entrance a transition. Taverns, equipment stores, temples and mages guilds take names generated from the
	// kit's CityBuildingNames; gates, houses, noble houses and the palace have none. The object opens its own game folder as the
	// virtual file system's root for its lifetime.
	class WhereIsCity
	{
	public:
		static constexpr int SIZE = 176;
		static constexpr int CHUNKS_PER_SIDE = 3;
		static constexpr int BLOCK_ORIGIN = 8;
		static constexpr int BLOCKS_PER_SIDE = 8;

		// The template's own entrances, outside the block grid, as world voxels (a city's level voxels are world voxels).
		static const std::vector<Int3> GATE_VOXELS;
		static const Int3 PALACE_VOXEL;
		static const std::vector<Int3> MANSION_VOXELS;

		// TEMPLATE.DAT keys of the where-is answers, far to nearby; each value reads "where-is <key> <n>: %di".
		static constexpr int ANSWER_KEYS[] = { 259, 260, 261 };
		static constexpr int ANSWER_VALUE_COUNT = 2;

		GameFolder folder;
		TextureManager textureManager;
		std::vector<MIFFile> blockMifs;
		ExeData exeData;
		MapDefinition mapDef;

		WhereIsCity();
		WhereIsCity(const WhereIsCity &) = delete;

		WhereIsCity &operator=(const WhereIsCity &) = delete;

		// Generates the city's map, logging as generation does; false when it fails.
		bool build();

		// Spawns and fills the chunks from first to last (inclusive) in the manager, rows of increasing z, each of
		// increasing x. After build.
		void loadChunks(VoxelChunkManager &chunks, const Int2 &first, const Int2 &last) const;

		// Adds the answers' TEMPLATE.DAT entries to the installation's assets and rewrites its TEMPLATE.DAT.
		static void addAnswerTemplates(SyntheticInstallation &installation);

		// Value n (from 0) of the answer key.
		static std::string makeAnswerValue(int key, int n);
	};
} // namespace TestKit

#endif
