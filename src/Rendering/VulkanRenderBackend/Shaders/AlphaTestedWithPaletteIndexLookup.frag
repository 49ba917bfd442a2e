#version 450

#include "SceneFragmentInterface.glsl"
#include "MaterialPushConstants.glsl"
#include "SceneShading.glsl"

// Alpha-tested on the raw texel, which is then replaced through the table of palette indices in texture 1,
// indexed row by row. A table too small for the texel keeps the texel.
void main()
{
	const uint texel = sampleWrapped(materialTexture0, fragTexCoord);
	if (texel == TRANSPARENT_TEXEL)
	{
		discard;
	}

	const ivec2 lookupSize = textureSize(materialTexture1, 0);
	const int lookupIndex = int(texel);
	uint lookedUpTexel = texel;
	if (lookupIndex < (lookupSize.x * lookupSize.y))
	{
		lookedUpTexel = fetchTexel(materialTexture1, ivec2(lookupIndex % lookupSize.x, lookupIndex / lookupSize.x));
	}

	outPaletteIndex = shadeTexel(lookedUpTexel, getLightTableRow(materialPushConstants.meshLightPercent));
}
