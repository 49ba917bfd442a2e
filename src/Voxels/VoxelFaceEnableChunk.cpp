#include "VoxelChunk.h"
#include "VoxelFaceEnableChunk.h"

#include "debug/Debug.h"

namespace
{
	// The neighbour each facing touches, in VoxelFacing3D order.
	constexpr int FaceEnableDirections[VoxelFaceEnableEntry::FACE_COUNT][3] =
	{
		{ 1, 0, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 }, { 0, 0, 1 }, { 0, 0, -1 }
	};

	VoxelFacing3D getOppositeFacing(VoxelFacing3D facing)
	{
		// Facings come in pairs: 0 and 1, 2 and 3, 4 and 5.
		return static_cast<VoxelFacing3D>(static_cast<int>(facing) ^ 1);
	}

	// Opaque, OpaqueWithAlphaTestLayer and the two screen-space animation kinds; an unset slot (-1) is not.
	bool isOpaqueFragmentShader(FragmentShaderType type)
	{
		return static_cast<unsigned int>(type) < 4u;
	}

	// Whether the shape's face covers the whole side and is drawn opaque, so nothing behind it shows.
	bool isFaceFullyOpaque(const VoxelShapeDefinition &shapeDef, const VoxelShadingDefinition &shadingDef, VoxelFacing3D facing)
	{
		const VoxelMeshDefinition &mesh = shapeDef.mesh;
		if (!mesh.hasFullCoverageOfFacing(facing))
		{
			return false;
		}

		const int textureSlotIndex = mesh.findTextureSlotIndexWithFacing(facing);
		if (textureSlotIndex < 0)
		{
			return false;
		}

		DebugAssert(textureSlotIndex < shadingDef.fragmentShaderCount);
		DebugAssertIndex(textureSlotIndex, VoxelShadingDefinition::MAX_FRAGMENT_SHADERS);
		return isOpaqueFragmentShader(shadingDef.fragmentShaderTypes[textureSlotIndex]);
	}
}

void VoxelFaceEnableChunk::init(const Int2 &position, int height)
{
	DebugAssert(height >= 0);
	Chunk::init(position, height);
	this->entries.init(Chunk::WIDTH, height, Chunk::DEPTH); // Each entry is made all-disabled.
}

const VoxelFaceEnableEntry &VoxelFaceEnableChunk::getEntry(int x, int y, int z) const
{
	return this->entries.get(x, y, z);
}

void VoxelFaceEnableChunk::update(Span<const Int3> voxels, const VoxelChunk &voxelChunk)
{
	for (const Int3 &voxel : voxels)
	{
		VoxelFaceEnableEntry &entry = this->entries.get(voxel.x, voxel.y, voxel.z);
		const VoxelShapeDefinition &shapeDef = voxelChunk.getShapeDef(voxelChunk.getShapeDefID(voxel.x, voxel.y, voxel.z));

		// Only walls, floors, ceilings and chasms hide faces; everything else always shows them all.
		if (!shapeDef.enablesNeighborGeometry)
		{
			entry.enabledFaces.fill(true);
			continue;
		}

		VoxelChunk::VoxelChasmDefID chasmDefID;
		if (voxelChunk.tryGetChasmDefID(voxel.x, voxel.y, voxel.z, &chasmDefID))
		{
			// A chasm is open at the top; its sides follow its walls.
			entry.enabledFaces.fill(false);
			entry.enabledFaces[static_cast<int>(VoxelFacing3D::NegativeY)] = true;
			const int wallIndex = voxelChunk.tryGetChasmWallInstIndex(voxel.x, voxel.y, voxel.z);
			if (wallIndex >= 0)
			{
				const VoxelChasmWallInstance &wall = voxelChunk.getChasmWallInsts()[wallIndex];
				entry.enabledFaces[static_cast<int>(VoxelFacing3D::PositiveX)] = wall.south;
				entry.enabledFaces[static_cast<int>(VoxelFacing3D::NegativeX)] = wall.north;
				entry.enabledFaces[static_cast<int>(VoxelFacing3D::PositiveZ)] = wall.west;
				entry.enabledFaces[static_cast<int>(VoxelFacing3D::NegativeZ)] = wall.east;
			}

			continue;
		}

		const VoxelShadingDefinition &shadingDef =
			voxelChunk.getShadingDef(voxelChunk.getShadingDefID(voxel.x, voxel.y, voxel.z));
		for (int i = 0; i < VoxelFaceEnableEntry::FACE_COUNT; i++)
		{
			const VoxelFacing3D facing = static_cast<VoxelFacing3D>(i);
			const int neighborX = voxel.x + FaceEnableDirections[i][0];
			const int neighborY = voxel.y + FaceEnableDirections[i][1];
			const int neighborZ = voxel.z + FaceEnableDirections[i][2];

			// Voxels of other chunks are never consulted, so chunk boundary faces stay enabled.
			bool isHidden = this->isValidVoxel(neighborX, neighborY, neighborZ) && isFaceFullyOpaque(shapeDef, shadingDef, facing);
			if (isHidden)
			{
				const VoxelShapeDefinition &neighborShapeDef =
					voxelChunk.getShapeDef(voxelChunk.getShapeDefID(neighborX, neighborY, neighborZ));
				const VoxelShadingDefinition &neighborShadingDef =
					voxelChunk.getShadingDef(voxelChunk.getShadingDefID(neighborX, neighborY, neighborZ));
				isHidden = neighborShapeDef.enablesNeighborGeometry &&
					isFaceFullyOpaque(neighborShapeDef, neighborShadingDef, getOppositeFacing(facing));
			}

			entry.enabledFaces[i] = !isHidden;
		}
	}
}

void VoxelFaceEnableChunk::clear()
{
	Chunk::clear();
	this->entries.clear();
}
