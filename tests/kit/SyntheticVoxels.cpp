#include <algorithm>

#include "SyntheticVoxels.h"
#include "World/MeshLibrary.h"

#include "debug/Debug.h"

namespace TestKit
{
	const MeshLibrary &getShippedMeshLibrary()
	{
		static const MeshLibrary library = []()
		{
			MeshLibrary meshLibrary;
			const std::string path = std::string(GREYVAULT_SOURCE_DIR) + "/data/meshes/";
			if (!meshLibrary.init(path.c_str()))
			{
				DebugCrashFormat("Couldn't load the shipped meshes from \"%s\".", path.c_str());
			}

			return meshLibrary;
		}();

		return library;
	}

	void initAirVoxelChunk(VoxelChunk &chunk, const Int2 &position, int height)
	{
		chunk.init(position, height);
		chunk.addShapeDef(VoxelShapeDefinition());
		chunk.addTextureDef(VoxelTextureDefinition());
		chunk.addShadingDef(VoxelShadingDefinition());
		chunk.addTraitsDef(VoxelTraitsDefinition());
	}

	DovraShapeInitCache makeShapeInitCache(DovraVoxelType voxelType)
	{
		DovraShapeInitCache cache;
		cache.voxelType = voxelType;
		return cache;
	}

	VoxelTraitsDefinition makeTraits(DovraVoxelType voxelType)
	{
		VoxelTraitsDefinition traitsDef;
		switch (voxelType)
		{
		case DovraVoxelType::Floor:
			traitsDef.initFloor(false);
			break;
		case DovraVoxelType::TransparentWall:
			traitsDef.initTransparentWall(true);
			break;
		case DovraVoxelType::Edge:
			traitsDef.initEdge(VoxelFacing2D::PositiveX, true);
			break;
		case DovraVoxelType::Chasm:
			traitsDef.initChasm(DovraChasmType::Dry);
			break;
		default:
			traitsDef.initGeneral(voxelType);
			break;
		}

		return traitsDef;
	}

	SyntheticVoxelKind addVoxelKind(VoxelChunk &chunk, const DovraShapeInitCache &shapeInitCache, const VoxelTraitsDefinition &traitsDef,
		const std::string &textureName, FragmentShaderType fragmentShaderType)
	{
		VoxelShapeDefinition shapeDef;
		shapeDef.initBoxFromClassic(shapeInitCache, VoxelShapeScaleType::ScaledFromMin, 1.0, getShippedMeshLibrary());

		VoxelTextureDefinition textureDef;
		VoxelShadingDefinition shadingDef;
		int slotCount = 0;
		for (int i = 0; i < shapeDef.mesh.textureSlotIndexCount; i++)
		{
			slotCount = std::max(slotCount, shapeDef.mesh.textureSlotIndices[i] + 1);
		}

		for (int i = 0; i < slotCount; i++)
		{
			textureDef.addTextureAsset(TextureAsset(textureName));
			shadingDef.addFragmentShaderType(fragmentShaderType);
		}

		VoxelTraitsDefinition traitsDefCopy = traitsDef;
		SyntheticVoxelKind kind;
		kind.shapeDefID = chunk.addShapeDef(std::move(shapeDef));
		kind.textureDefID = chunk.addTextureDef(std::move(textureDef));
		kind.shadingDefID = chunk.addShadingDef(std::move(shadingDef));
		kind.traitsDefID = chunk.addTraitsDef(std::move(traitsDefCopy));
		return kind;
	}

	SyntheticVoxelKind addVoxelKind(VoxelChunk &chunk, DovraVoxelType voxelType, const std::string &textureName)
	{
		return addVoxelKind(chunk, makeShapeInitCache(voxelType), makeTraits(voxelType), textureName);
	}

	void setVoxel(VoxelChunk &chunk, const Int3 &voxel, const SyntheticVoxelKind &kind)
	{
		chunk.setShapeDefID(voxel.x, voxel.y, voxel.z, kind.shapeDefID);
		chunk.setTextureDefID(voxel.x, voxel.y, voxel.z, kind.textureDefID);
		chunk.setShadingDefID(voxel.x, voxel.y, voxel.z, kind.shadingDefID);
		chunk.setTraitsDefID(voxel.x, voxel.y, voxel.z, kind.traitsDefID);
	}
}
