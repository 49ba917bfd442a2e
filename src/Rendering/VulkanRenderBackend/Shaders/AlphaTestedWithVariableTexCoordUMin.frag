#version 450

#define MATERIAL_TEX_COORD_ANIM_PERCENT
#include "SceneFragmentInterface.glsl"
#include "MaterialPushConstants.glsl"
#include "SceneShading.glsl"

// Alpha-tested, u mapped onto the anim percent..1 and held there before it wraps; the lower bound wins when
// both apply.
void main()
{
	const float minU = materialPushConstants.texCoordAnimPercent;
	const float mappedU = minU + ((1.0 - minU) * fragTexCoord.x);
	float heldU = (mappedU > 1.0) ? 1.0 : mappedU;
	if (minU > mappedU)
	{
		heldU = minU;
	}

	const uint texel = sampleWrapped(materialTexture0, vec2(heldU, fragTexCoord.y));
	if (texel == TRANSPARENT_TEXEL)
	{
		discard;
	}

	outPaletteIndex = shadeTexel(texel, getLightTableRow(materialPushConstants.meshLightPercent));
}
