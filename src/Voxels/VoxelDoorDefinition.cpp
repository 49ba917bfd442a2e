#include "VoxelDoorDefinition.h"

VoxelDoorDefinition::VoxelDoorDefinition()
{
	this->type = DovraDoorType::Swinging;
	this->closeSoundType = VoxelDoorCloseSoundType::OnClosed;
}

void VoxelDoorDefinition::init(DovraDoorType type, const std::string &openSoundFilename, VoxelDoorCloseSoundType closeSoundType,
	const std::string &closeSoundFilename)
{
	this->type = type;
	this->openSoundFilename = openSoundFilename;
	this->closeSoundType = closeSoundType;
	this->closeSoundFilename = closeSoundFilename;
}
