#ifndef TEST_KIT_SYNTHETIC_VOXEL_MAP_H
#define TEST_KIT_SYNTHETIC_VOXEL_MAP_H

#include <vector>

#include "Assets/TextureAsset.h"
#include "Math/Vector3i.h"
#include "Rendering/RenderShaderUtils.h"
#include "Voxels/DovraChasmType.h"
#include "Voxels/DovraDoorType.h"
#include "Voxels/DovraVoxelType.h"
#include "World/MapDefinition.h"

namespace TestKit
{
	// A one-level interior built straight into the level model with the shipped meshes. A set is one kind of
	// voxel: its shape, texture, shading and traits definitions share the set's ID.
	class SyntheticVoxelMap
	{
	private:
		int addSet(DovraVoxelType voxelType, const std::vector<TextureAsset> &textures, const std::vector<FragmentShaderType> &shaders,
		           VoxelTraitsDefinition &&traitsDef);

	public:
		MapDefinition map;

		// The first set is a floor, as in the classic levels; interiors lay it beyond the level's edges.
		static constexpr int FLOOR_SET = 1;
		static constexpr char FLOOR_TEXTURE[] = "FLOOR.IMG";

		// The wall texture of the floor replacement, a dry chasm, that every level has.
		static constexpr char FLOOR_REPLACEMENT_WALL_TEXTURE[] = "CHASMWAL.IMG";

		// Every voxel air; a floor that fades away becomes a dry chasm.
		SyntheticVoxelMap(int width, int height, int depth, double ceilingScale = 1.0);

		void setFloorReplacement(int setID, int chasmDefID);

		LevelDefinition &getLevel();
		LevelInfoDefinition &getLevelInfo();

		// A set of the kind with the usual traits. Texture slot i of the mesh uses textures[i] and shaders[i], or
		// their last entry beyond their ends.
		int addSet(DovraVoxelType voxelType, const std::vector<TextureAsset> &textures,
		           const std::vector<FragmentShaderType> &shaders = { FragmentShaderType::Opaque });

		// A chasm set of the type; its floor and walls come from the chasm definition.
		int addChasmSet(DovraChasmType chasmType, const TextureAsset &wallTexture);

		// A classic chasm definition with the given frames (ignored for a dry chasm).
		int addChasmDef(DovraChasmType chasmType, const TextureAsset &wallTexture, const std::vector<TextureAsset> &frames = {});

		int addDoorDef(DovraDoorType doorType);

		void set(const Int3 &voxel, int setID);
		void fill(const Int3 &min, const Int3 &max, int setID); // Inclusive.
		void setChasm(const Int3 &voxel, int setID, int chasmDefID);
		void setDoor(const Int3 &voxel, int setID, int doorDefID);
	};
} // namespace TestKit

#endif
