#version 450

#include "SceneFragmentInterface.glsl"
#include "MaterialPushConstants.glsl"
#include "SceneShading.glsl"

// Stars: alpha-tested, drawn only where the scene's colour at the pixel has every channel below 64.
void main()
{
	const uint previousPaletteIndex = getPreviousPaletteIndex(getPixelXY());
	const uvec3 previousColor = texelFetch(paletteTexture, ivec2(int(previousPaletteIndex), 0), 0).rgb;
	if (any(greaterThanEqual(previousColor, uvec3(64u))))
	{
		discard;
	}

	const uint texel = sampleWrapped(materialTexture0, fragTexCoord);
	if (texel == TRANSPARENT_TEXEL)
	{
		discard;
	}

	outPaletteIndex = shadeTexel(texel, getLightTableRow(materialPushConstants.meshLightPercent));
}
