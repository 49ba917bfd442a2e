#ifndef DOVRA_VOXEL_MAPPING_ENTRY_H
#define DOVRA_VOXEL_MAPPING_ENTRY_H

namespace MapGeneration
{
	// The four definition IDs made for one layer value.
	struct DovraVoxelMappingEntry
	{
		int shapeDefID = 0;
		int textureDefID = 0;
		int shadingDefID = 0;
		int traitsDefID = 0;
	};
}

#endif
