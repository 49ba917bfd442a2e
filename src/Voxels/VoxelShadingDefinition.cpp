#include "VoxelShadingDefinition.h"

#include "debug/Debug.h"

VoxelShadingDefinition::VoxelShadingDefinition()
{
	this->vertexShaderType = -1;
	this->fragmentShaderTypes.fill(static_cast<FragmentShaderType>(-1));
	this->fragmentShaderCount = 0;
}

void VoxelShadingDefinition::setVertexShaderType(VertexShaderType type)
{
	this->vertexShaderType = static_cast<int>(type);
}

void VoxelShadingDefinition::addFragmentShaderType(FragmentShaderType type)
{
	if (this->fragmentShaderCount >= MAX_FRAGMENT_SHADERS)
	{
		DebugLogErrorFormat("Too many fragment shaders in voxel shading definition, can't add type %d.", static_cast<int>(type));
		return;
	}

	this->fragmentShaderTypes[this->fragmentShaderCount] = type;
	this->fragmentShaderCount++;
}
