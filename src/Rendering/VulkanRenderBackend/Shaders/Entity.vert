#version 450

#include "SceneVertexInterface.glsl"

void main()
{
	transformVertex();
}
