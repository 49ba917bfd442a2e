#version 450

#include "SceneFragmentInterface.glsl"
#include "MaterialPushConstants.glsl"
#include "SceneShading.glsl"

// A layer mapped by the texture coordinates over the screen-pinned animation of texture 0.
void main()
{
	const uint layerTexel = sampleWrapped(materialTexture1, fragTexCoord);
	const uint texel = (layerTexel != TRANSPARENT_TEXEL) ? layerTexel : sampleAnimationSheet(materialTexture0);
	outPaletteIndex = shadeTexel(texel, getLightTableRow(materialPushConstants.meshLightPercent));
}
