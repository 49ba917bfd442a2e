#version 450

#include "SceneFragmentInterface.glsl"

void main()
{
	outPaletteIndex = 0u;
}
