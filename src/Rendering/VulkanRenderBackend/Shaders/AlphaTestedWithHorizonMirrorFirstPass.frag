#version 450

#include "SceneFragmentInterface.glsl"
#include "MaterialPushConstants.glsl"
#include "SceneShading.glsl"

// Alpha-tested, also leaving the mirror texels undrawn for the second pass to fill.
void main()
{
	const uint texel = sampleWrapped(materialTexture0, fragTexCoord);
	if ((texel == TRANSPARENT_TEXEL) || (texel == MIRROR_TEXEL))
	{
		discard;
	}

	outPaletteIndex = shadeTexel(texel, getLightTableRow(materialPushConstants.meshLightPercent));
}
