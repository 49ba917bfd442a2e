#include <algorithm>
#include <utility>

#include "SyntheticVoxelMap.h"
#include "SyntheticVoxels.h"

namespace TestKit
{
	SyntheticVoxelMap::SyntheticVoxelMap(int width, int height, int depth, double ceilingScale)
	{
		this->map.initLevels(1, 1);
		this->map.getSubDefinition().type = MapType::Interior;
		this->getLevelInfo().init(ceilingScale, getShippedMeshLibrary());
		this->getLevel().init(width, height, depth);

		this->addSet(DovraVoxelType::Floor, { TextureAsset(FLOOR_TEXTURE) });
		const TextureAsset wallTexture(FLOOR_REPLACEMENT_WALL_TEXTURE);
		this->setFloorReplacement(this->addChasmSet(DovraChasmType::Dry, wallTexture), this->addChasmDef(DovraChasmType::Dry, wallTexture));
	}

	void SyntheticVoxelMap::setFloorReplacement(int setID, int chasmDefID)
	{
		LevelDefinition &level = this->getLevel();
		level.setFloorReplacementShapeDefID(setID);
		level.setFloorReplacementTextureDefID(setID);
		level.setFloorReplacementShadingDefID(setID);
		level.setFloorReplacementTraitsDefID(setID);
		level.setFloorReplacementChasmDefID(chasmDefID);
	}

	LevelDefinition &SyntheticVoxelMap::getLevel()
	{
		return this->map.getLevel(0);
	}

	LevelInfoDefinition &SyntheticVoxelMap::getLevelInfo()
	{
		return this->map.getLevelInfo(0);
	}

	int SyntheticVoxelMap::addSet(DovraVoxelType voxelType, const std::vector<TextureAsset> &textures,
	                              const std::vector<FragmentShaderType> &shaders)
	{
		return this->addSet(voxelType, textures, shaders, makeTraits(voxelType));
	}

	int SyntheticVoxelMap::addSet(DovraVoxelType voxelType, const std::vector<TextureAsset> &textures,
	                              const std::vector<FragmentShaderType> &shaders, VoxelTraitsDefinition &&traitsDef)
	{
		LevelInfoDefinition &levelInfo = this->getLevelInfo();
		VoxelShapeDefinition shapeDef;
		shapeDef.initBoxFromClassic(makeShapeInitCache(voxelType), VoxelShapeScaleType::ScaledFromMin, levelInfo.getCeilingScale(),
		                            getShippedMeshLibrary());

		int slotCount = 0;
		for (int i = 0; i < shapeDef.mesh.textureSlotIndexCount; i++)
		{
			slotCount = std::max(slotCount, shapeDef.mesh.textureSlotIndices[i] + 1);
		}

		VoxelTextureDefinition textureDef;
		VoxelShadingDefinition shadingDef;
		shadingDef.setVertexShaderType(VertexShaderType::Basic);
		for (int i = 0; i < slotCount; i++)
		{
			textureDef.addTextureAsset(TextureAsset(textures[std::min<size_t>(i, textures.size() - 1)]));
			shadingDef.addFragmentShaderType(shaders[std::min<size_t>(i, shaders.size() - 1)]);
		}

		const int setID = levelInfo.addVoxelShapeDef(std::move(shapeDef));
		levelInfo.addVoxelTextureDef(std::move(textureDef));
		levelInfo.addVoxelShadingDef(std::move(shadingDef));
		levelInfo.addVoxelTraitsDef(std::move(traitsDef));
		return setID;
	}

	int SyntheticVoxelMap::addChasmSet(DovraChasmType chasmType, const TextureAsset &wallTexture)
	{
		const bool isAnimated = chasmType != DovraChasmType::Dry;
		const std::vector<FragmentShaderType> shaders =
		    isAnimated ? std::vector<FragmentShaderType> { FragmentShaderType::OpaqueScreenSpaceAnimation,
			                                               FragmentShaderType::OpaqueScreenSpaceAnimationWithAlphaTestLayer }
		               : std::vector<FragmentShaderType> { FragmentShaderType::Opaque, FragmentShaderType::OpaqueWithAlphaTestLayer };
		VoxelTraitsDefinition traitsDef;
		traitsDef.initChasm(chasmType);
		return this->addSet(DovraVoxelType::Chasm, { wallTexture }, shaders, std::move(traitsDef));
	}

	int SyntheticVoxelMap::addChasmDef(DovraChasmType chasmType, const TextureAsset &wallTexture, const std::vector<TextureAsset> &frames)
	{
		VoxelChasmDefinition chasmDef;
		chasmDef.initClassic(chasmType, wallTexture, Span<const TextureAsset>(frames.data(), static_cast<int>(frames.size())));
		return this->getLevelInfo().addChasmDef(std::move(chasmDef));
	}

	int SyntheticVoxelMap::addDoorDef(DovraDoorType doorType)
	{
		VoxelDoorDefinition doorDef;
		doorDef.init(doorType, "OPENDOOR.VOC", VoxelDoorCloseSoundType::OnClosed, "CLOSDOOR.VOC");
		return this->getLevelInfo().addDoorDef(std::move(doorDef));
	}

	void SyntheticVoxelMap::set(const Int3 &voxel, int setID)
	{
		this->getLevel().setVoxel(voxel.x, voxel.y, voxel.z, setID, setID, setID, setID);
	}

	void SyntheticVoxelMap::fill(const Int3 &min, const Int3 &max, int setID)
	{
		for (int z = min.z; z <= max.z; z++)
		{
			for (int y = min.y; y <= max.y; y++)
			{
				for (int x = min.x; x <= max.x; x++)
				{
					this->set(Int3(x, y, z), setID);
				}
			}
		}
	}

	void SyntheticVoxelMap::setChasm(const Int3 &voxel, int setID, int chasmDefID)
	{
		this->set(voxel, setID);
		this->getLevel().addChasm(chasmDefID, voxel);
	}

	void SyntheticVoxelMap::setDoor(const Int3 &voxel, int setID, int doorDefID)
	{
		this->set(voxel, setID);
		this->getLevel().addDoor(doorDefID, voxel);
	}
} // namespace TestKit
