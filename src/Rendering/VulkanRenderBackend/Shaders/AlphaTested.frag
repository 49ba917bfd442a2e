#version 450

#include "SceneFragmentInterface.glsl"
#include "MaterialPushConstants.glsl"
#include "SceneShading.glsl"

// A raw texel of 0 is discarded.
void main()
{
	const uint texel = sampleWrapped(materialTexture0, fragTexCoord);
	if (texel == TRANSPARENT_TEXEL)
	{
		discard;
	}

	outPaletteIndex = shadeTexel(texel, getLightTableRow(materialPushConstants.meshLightPercent));
}
