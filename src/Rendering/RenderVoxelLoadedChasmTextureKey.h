#ifndef RENDER_VOXEL_LOADED_CHASM_TEXTURE_KEY_H
#define RENDER_VOXEL_LOADED_CHASM_TEXTURE_KEY_H

// Which loaded floor and wall textures a chasm definition is drawn with.
struct RenderVoxelLoadedChasmTextureKey
{
	int chasmDefID = -1;          // In the voxel chunk manager's list.
	int chasmFloorListIndex = -1; // Into the manager's chasm floor textures.
	int chasmWallIndex = -1;      // Into the manager's voxel textures.
};

#endif
