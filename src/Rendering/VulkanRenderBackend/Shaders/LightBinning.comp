#version 450

// One workgroup per light bin. A light goes into every bin whose part of the view frustum its sphere of
// reach touches, in ascending light order, up to MAX_LIGHTS_PER_BIN. The test is conservative: a bin may
// hold a light that lights none of its pixels, never the other way round. Bins are numbered row by row.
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

// Float rounding in the planes must not drop a light that grazes a bin.
const float PLANE_TOLERANCE = 0.001;

void main()
{
	const ivec2 binXY = ivec2(gl_WorkGroupID.xy);
	const int binIndex = binXY.x + (binXY.y * lightBinDimensions.binCount.x);
	const ivec2 frameSize = ivec2(framebufferDimensions.size);
	const ivec2 startPixel = binXY * lightBinDimensions.binSize;
	if ((startPixel.x >= frameSize.x) || (startPixel.y >= frameSize.y))
	{
		lightBinLightCounts.lightCounts[binIndex] = 0;
		return;
	}

	const ivec2 endPixel = min(startPixel + lightBinDimensions.binSize, frameSize);
	const vec2 startPercent = vec2(startPixel) / vec2(frameSize);
	const vec2 endPercent = vec2(endPixel) / vec2(frameSize);

	// The bin's side planes through the eye, normals pointing into the bin.
	const vec3 forwardScaled = camera.forwardScaled.xyz;
	const vec3 leftDir = normalize(forwardScaled + (camera.rightScaled.xyz * ((2.0 * startPercent.x) - 1.0)));
	const vec3 rightDir = normalize(forwardScaled + (camera.rightScaled.xyz * ((2.0 * endPercent.x) - 1.0)));
	const vec3 bottomDir = normalize(forwardScaled + (camera.upScaled.xyz * (1.0 - (2.0 * endPercent.y))));
	const vec3 topDir = normalize(forwardScaled + (camera.upScaled.xyz * (1.0 - (2.0 * startPercent.y))));
	const vec3 up = camera.up.xyz;
	const vec3 right = camera.right.xyz;
	const vec3 normals[5] = vec3[5](normalize(cross(leftDir, up)), normalize(cross(up, rightDir)), normalize(cross(right, bottomDir)),
		normalize(cross(topDir, right)), camera.forward.xyz);

	int count = 0;
	for (int lightIndex = 0; (lightIndex < lightBinDimensions.visibleLightCount) && (count < MAX_LIGHTS_PER_BIN); lightIndex++)
	{
		const VisibleLight light = visibleLights.lights[lightIndex];
		const vec3 eyeToLight = light.pointAndStartRadius.xyz - camera.point.xyz;
		const float reach = light.radiusTerms.y + PLANE_TOLERANCE;
		bool touches = true;
		for (int i = 0; i < 5; i++)
		{
			touches = touches && (dot(normals[i], eyeToLight) >= -reach);
		}

		if (touches)
		{
			lightBins.lightIndices[(binIndex * MAX_LIGHTS_PER_BIN) + count] = lightIndex;
			count++;
		}
	}

	lightBinLightCounts.lightCounts[binIndex] = count;
}
