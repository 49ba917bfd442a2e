#version 450

#include "SceneFragmentInterface.glsl"
#include "SceneShading.glsl"

// The mirror texels take, unlit, the palette index in the same column on the row mirrored about the horizon, or
// the sky's first texel where that row is outside the frame buffer. A mirrored row between -1 and 0 truncates
// to row 0.
void main()
{
	const uint texel = sampleWrapped(materialTexture0, fragTexCoord);
	if (texel != MIRROR_TEXEL)
	{
		discard;
	}

	const float horizonY = horizonMirror.point.y;
	const float mirrorYReal = horizonY + (horizonY - gl_FragCoord.y);
	const ivec2 pixelXY = getPixelXY();
	if ((mirrorYReal > -1.0) && (mirrorYReal < framebufferDimensions.sizeReal.y))
	{
		outPaletteIndex = getPreviousPaletteIndex(ivec2(pixelXY.x, int(mirrorYReal)));
	}
	else
	{
		outPaletteIndex = fetchTexel(skyBackgroundTexture, ivec2(0, 0));
	}
}
