#version 450

#include "SceneFragmentInterface.glsl"
#include "MaterialPushConstants.glsl"

void main()
{
	outPaletteIndex = 0u;
}
