#version 450

// One workgroup per light bin.
layout(local_size_x = 1, local_size_y = 1, local_size_z = 1) in;

#include "LightRecords.glsl"

#include "CameraBlock.glsl"

#include "FramebufferDimensionsBlock.glsl"

layout(set = 0, binding = 2) uniform VisibleLights
{
	VisibleLight lights[MAX_VISIBLE_LIGHTS];
} visibleLights;

layout(set = 0, binding = 3) buffer LightBins
{
	int lightIndices[]; // MAX_LIGHTS_PER_BIN per bin.
} lightBins;

layout(set = 0, binding = 4) buffer LightBinLightCounts
{
	int lightCounts[];
} lightBinLightCounts;

layout(set = 0, binding = 5) uniform LightBinDimensions
{
	ivec2 binSize;
	ivec2 binCount;
	int visibleLightCount;
	int ditheringMode;
} lightBinDimensions;

void main()
{
	const int binIndex = int(gl_WorkGroupID.x) + (int(gl_WorkGroupID.y) * lightBinDimensions.binCount.x);
	lightBinLightCounts.lightCounts[binIndex] = 0;
}
