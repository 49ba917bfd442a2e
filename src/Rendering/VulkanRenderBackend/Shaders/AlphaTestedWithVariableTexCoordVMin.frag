#version 450

#define MATERIAL_TEX_COORD_ANIM_PERCENT
#include "SceneFragmentInterface.glsl"
#include "MaterialPushConstants.glsl"
#include "SceneShading.glsl"

// Alpha-tested, v mapped onto the anim percent..1 with one rounding and held there, lower bound first, before
// it wraps.
void main()
{
	const float minV = materialPushConstants.texCoordAnimPercent;
	float heldV = fma(fragTexCoord.y, 1.0 - minV, minV);
	if (heldV < minV)
	{
		heldV = minV;
	}
	else if (heldV > 1.0)
	{
		heldV = 1.0;
	}

	const uint texel = sampleWrapped(materialTexture0, vec2(fragTexCoord.x, heldV));
	if (texel == TRANSPARENT_TEXEL)
	{
		discard;
	}

	outPaletteIndex = shadeTexel(texel, getLightTableRow(materialPushConstants.meshLightPercent));
}
