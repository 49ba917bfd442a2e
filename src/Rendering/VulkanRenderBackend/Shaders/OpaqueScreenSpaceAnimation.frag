#version 450

#include "SceneFragmentInterface.glsl"
#include "MaterialPushConstants.glsl"
#include "SceneShading.glsl"

// The texel from the pixel's place on the screen in the current animation frame.
void main()
{
	const uint texel = sampleAnimationSheet(materialTexture0);
	outPaletteIndex = shadeTexel(texel, getLightTableRow(materialPushConstants.meshLightPercent));
}
