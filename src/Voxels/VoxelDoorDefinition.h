#ifndef VOXEL_DOOR_DEFINITION_H
#define VOXEL_DOOR_DEFINITION_H

#include <string>

#include "DovraDoorType.h"

enum class VoxelDoorCloseSoundType
{
	OnClosed = 0, // When the door has fully closed.
	OnClosing = 1 // When it starts closing.
};

struct VoxelDoorDefinition
{
	DovraDoorType type;
	std::string openSoundFilename;
	VoxelDoorCloseSoundType closeSoundType;
	std::string closeSoundFilename;

	VoxelDoorDefinition();

	void init(DovraDoorType type, const std::string &openSoundFilename, VoxelDoorCloseSoundType closeSoundType,
		const std::string &closeSoundFilename);
};

#endif
