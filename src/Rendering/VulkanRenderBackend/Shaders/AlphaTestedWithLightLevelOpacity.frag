#version 450

#include "SceneFragmentInterface.glsl"
#include "MaterialPushConstants.glsl"
#include "SceneShading.glsl"

// Ghosts: texels 1 to 13 re-shade the palette index the scene had at the pixel through light-table rows 0 to 12;
// 14 and 15 draw palette indices 158 and 159 at the pixel's light, the others their own texel.
const uint LIGHT_LEVEL_TEXEL_COUNT = 13u;
const uint LIGHT_LEVEL_COLOR_TEXEL_0 = 14u;
const uint LIGHT_LEVEL_COLOR_TEXEL_1 = 15u;
const uint LIGHT_LEVEL_COLOR_INDEX_0 = 158u;
const uint LIGHT_LEVEL_COLOR_INDEX_1 = 159u;

void main()
{
	const uint texel = sampleWrapped(materialTexture0, fragTexCoord);
	if (texel == TRANSPARENT_TEXEL)
	{
		discard;
	}

	if (texel <= LIGHT_LEVEL_TEXEL_COUNT)
	{
		// A light table with fewer rows keeps its last.
		const int row = min(int(texel) - 1, getLightTableRowCount() - 1);
		outPaletteIndex = shadeTexel(getPreviousPaletteIndex(getPixelXY()), row);
		return;
	}

	uint shownTexel = texel;
	if (texel == LIGHT_LEVEL_COLOR_TEXEL_0)
	{
		shownTexel = LIGHT_LEVEL_COLOR_INDEX_0;
	}
	else if (texel == LIGHT_LEVEL_COLOR_TEXEL_1)
	{
		shownTexel = LIGHT_LEVEL_COLOR_INDEX_1;
	}

	outPaletteIndex = shadeTexel(shownTexel, getLightTableRow(materialPushConstants.meshLightPercent));
}
