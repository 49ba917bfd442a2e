#ifndef TEST_KIT_SYNTHETIC_VOXELS_H
#define TEST_KIT_SYNTHETIC_VOXELS_H

#include <string>

#include "Math/Vector2i.h"
#include "Math/Vector3i.h"
#include "Rendering/RenderShaderUtils.h"
#include "Voxels/DovraShapeInitCache.h"
#include "Voxels/VoxelChunk.h"

class MeshLibrary;

namespace TestKit
{
	// The four definition IDs of one kind of voxel in one chunk.
	struct SyntheticVoxelKind
	{
		VoxelChunk::VoxelShapeDefID shapeDefID;
		VoxelChunk::VoxelTextureDefID textureDefID;
		VoxelChunk::VoxelShadingDefID shadingDefID;
		VoxelChunk::VoxelTraitsDefID traitsDefID;
	};

	// The voxel meshes the engine ships in data/meshes, loaded once.
	const MeshLibrary &getShippedMeshLibrary();

	// A chunk of air whose four definition lists hold air at ID 0, as population leaves them.
	void initAirVoxelChunk(VoxelChunk &chunk, const Int2 &position, int height);

	// A classic description of the kind with a full unrotated box.
	DovraShapeInitCache makeShapeInitCache(DovraVoxelType voxelType);

	// Traits of the kind with the usual data: floors not wild-wall coloured, colliding transparent walls and
	// edges (facing +X), dry chasms.
	VoxelTraitsDefinition makeTraits(DovraVoxelType voxelType);

	// Adds a kind: the shape built from the description with the shipped meshes, the named texture and the
	// fragment shader in every mesh slot, and the traits.
	SyntheticVoxelKind addVoxelKind(VoxelChunk &chunk, const DovraShapeInitCache &shapeInitCache, const VoxelTraitsDefinition &traitsDef,
		const std::string &textureName = "WALL.IMG", FragmentShaderType fragmentShaderType = FragmentShaderType::Opaque);

	// A kind with the usual traits of its type.
	SyntheticVoxelKind addVoxelKind(VoxelChunk &chunk, DovraVoxelType voxelType, const std::string &textureName = "WALL.IMG");

	// Writes the four IDs; the shape write marks the voxel shape-dirty.
	void setVoxel(VoxelChunk &chunk, const Int3 &voxel, const SyntheticVoxelKind &kind);
}

#endif
