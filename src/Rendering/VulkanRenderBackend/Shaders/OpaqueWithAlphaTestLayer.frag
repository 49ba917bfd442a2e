#version 450

#include "SceneFragmentInterface.glsl"
#include "MaterialPushConstants.glsl"
#include "SceneShading.glsl"

// A layer texture over the base; its texel 0 lets the base show. Nothing is discarded.
void main()
{
	const uint layerTexel = sampleWrapped(materialTexture1, fragTexCoord);
	const uint texel = (layerTexel != TRANSPARENT_TEXEL) ? layerTexel : sampleWrapped(materialTexture0, fragTexCoord);
	outPaletteIndex = shadeTexel(texel, getLightTableRow(materialPushConstants.meshLightPercent));
}
