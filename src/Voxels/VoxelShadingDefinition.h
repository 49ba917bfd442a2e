#ifndef VOXEL_SHADING_DEFINITION_H
#define VOXEL_SHADING_DEFINITION_H

#include <array>

#include "Rendering/RenderShaderUtils.h"

// The shaders a voxel is drawn with; texture slot i uses fragment shader i.
struct VoxelShadingDefinition
{
	static constexpr int MAX_FRAGMENT_SHADERS = 3;

	int vertexShaderType; // A VertexShaderType value, -1 when unset.
	std::array<FragmentShaderType, MAX_FRAGMENT_SHADERS> fragmentShaderTypes; // -1 when unset.
	int fragmentShaderCount;

	VoxelShadingDefinition();

	void setVertexShaderType(VertexShaderType type);

	// Appends while fewer than three are held; a fourth is logged and dropped.
	void addFragmentShaderType(FragmentShaderType type);
};

#endif
