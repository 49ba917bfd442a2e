#version 450

#include "SceneFragmentInterface.glsl"
#include "MaterialPushConstants.glsl"
#include "SceneShading.glsl"

// The texture's texel, every pixel drawn.
void main()
{
	const uint texel = sampleWrapped(materialTexture0, fragTexCoord);
	outPaletteIndex = shadeTexel(texel, getLightTableRow(materialPushConstants.meshLightPercent));
}
