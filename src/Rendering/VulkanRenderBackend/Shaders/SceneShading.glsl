// The steps the scene fragment shaders share, each as the software rasterizer takes it: nearest texels at the
// fraction of the texture coordinates, light-table rows per mesh or per pixel, and the per-pixel dithering.

// Texel values with a meaning of their own.
const uint TRANSPARENT_TEXEL = 0u;
const uint MIRROR_TEXEL = 30u;

// trunc(value) held to 0..count - 1; not a number gives 0.
int getHeldIndex(float value, int count)
{
	if (!(value > 0.0))
	{
		return 0;
	}

	return (value >= float(count - 1)) ? (count - 1) : int(value);
}

// The texel column or row of a coordinate that repeats every unit; a fraction that rounds up to 1 keeps the last.
int getWrappedTexelCoord(float texCoord, int size)
{
	const float scaled = (texCoord - floor(texCoord)) * float(size);
	if (!(scaled >= 0.0))
	{
		return 0;
	}

	return (scaled < float(size)) ? int(scaled) : (size - 1);
}

uint fetchTexel(usampler2D textureSampler, ivec2 texelXY)
{
	return texelFetch(textureSampler, texelXY, 0).r;
}

uint sampleWrapped(usampler2D textureSampler, vec2 texCoord)
{
	const ivec2 size = textureSize(textureSampler, 0);
	return fetchTexel(textureSampler, ivec2(getWrappedTexelCoord(texCoord.x, size.x), getWrappedTexelCoord(texCoord.y, size.y)));
}

ivec2 getPixelXY()
{
	return ivec2(gl_FragCoord.xy);
}

// A sheet of animation frames of 100 rows stacked from the top, pinned to the screen: its width spans the frame
// buffer once and the frame shown repeats over the upper and the lower half. A sheet shorter than one frame is
// shown whole.
uint sampleAnimationSheet(usampler2D sheet)
{
	const ivec2 size = textureSize(sheet, 0);
	const int frameCount = max(1, size.y / 100);
	const float frameCountReal = float(frameCount);
	const int frameIndex = getHeldIndex(screenSpaceAnimation.percent * frameCountReal, frameCount);
	const float frameStart = float(frameIndex) / frameCountReal;
	const vec2 pixelPercent = (vec2(getPixelXY()) + 0.5) / framebufferDimensions.sizeReal;
	float rowPercent = 2.0 * pixelPercent.y;
	if (rowPercent >= 1.0)
	{
		rowPercent -= 1.0;
	}

	const int texelY = getHeldIndex((frameStart + (rowPercent / frameCountReal)) * float(size.y), size.y);
	const int texelX = getHeldIndex(pixelPercent.x * float(size.x), size.x);
	return fetchTexel(sheet, ivec2(texelX, texelY));
}

int getLightTableRowCount()
{
	return textureSize(lightTableTexture, 0).y;
}

// The light table's entry for a texel on a row.
uint shadeTexel(uint texel, int row)
{
	return fetchTexel(lightTableTexture, ivec2(int(texel), row));
}

// The ambient percent plus each light's share at the point, in the bin's light order: 1 within the start radius,
// 0 from the end radius on, falling linearly between. The sum stops at 1; a bin without lights gives the
// ambient percent as it is.
float getPixelLightPercent(ivec2 pixelXY)
{
	const ivec2 binXY = pixelXY / lightBinDimensions.binSize;
	const int binIndex = binXY.x + (binXY.y * lightBinDimensions.binCount.x);
	const int lightCount = min(lightBinLightCounts.lightCounts[binIndex], MAX_LIGHTS_PER_BIN);
	float percent = ambientLight.percent;
	for (int i = 0; i < lightCount; i++)
	{
		const VisibleLight light = visibleLights.lights[lightBins.lightIndices[(binIndex * MAX_LIGHTS_PER_BIN) + i]];
		const vec3 offset = light.pointAndStartRadius.xyz - fragWorldPoint;
		const float distanceSqr = dot(offset, offset);
		float share;
		if (distanceSqr <= light.radiusTerms.x)
		{
			share = 1.0;
		}
		else if (distanceSqr >= light.radiusTerms.z)
		{
			share = 0.0;
		}
		else
		{
			share = clamp(1.0 - ((sqrt(distanceSqr) - light.pointAndStartRadius.w) * light.radiusTerms.w), 0.0, 1.0);
		}

		percent += share;
		if (percent >= 1.0)
		{
			return 1.0;
		}
	}

	return percent;
}

bool isPowerOfTwo(int value)
{
	return (value > 0) && ((value & (value - 1)) == 0);
}

// Whether dithering moves the pixel one row darker: Classic on the texture's checkerboard at every light, Modern
// below full light on one of four square masks stacked top to bottom, chosen by the scaled light's fraction in
// quarters. A dither texture that can't serve its mode dithers as None.
bool isDitheredDarker(ivec2 pixelXY, float percent, float scaledPercent)
{
	const int mode = lightBinDimensions.ditheringMode;
	const ivec2 size = textureSize(ditherTexture, 0);
	if ((mode == 1) && isPowerOfTwo(size.x) && isPowerOfTwo(size.y))
	{
		return fetchTexel(ditherTexture, pixelXY & (size - 1)) != 0u;
	}

	const int MODERN_MASK_COUNT = 4;
	if ((mode == 2) && isPowerOfTwo(size.x) && (size.y >= (MODERN_MASK_COUNT * size.x)) && (percent < 1.0))
	{
		const int maskIndex = getHeldIndex((scaledPercent - floor(scaledPercent)) * float(MODERN_MASK_COUNT), MODERN_MASK_COUNT);
		const ivec2 maskXY = pixelXY & (size.x - 1);
		return fetchTexel(ditherTexture, ivec2(maskXY.x, maskXY.y + (size.x * maskIndex))) != 0u;
	}

	return false;
}

// The light-table row of the pixel: one per mesh from its light percent, or per pixel from the lights of its bin,
// dithered. Row 0 is full light.
int getLightTableRow(float meshLightPercent)
{
	const int rowCount = getLightTableRowCount();
	if (lightMode.mode == 0)
	{
		return (rowCount - 1) - getHeldIndex(meshLightPercent * float(rowCount), rowCount);
	}

	const ivec2 pixelXY = getPixelXY();
	const float percent = getPixelLightPercent(pixelXY);
	const float scaledPercent = percent * float(rowCount);
	const int row = (rowCount - 1) - getHeldIndex(scaledPercent, rowCount);
	return isDitheredDarker(pixelXY, percent, scaledPercent) ? min(row + 1, rowCount - 1) : row;
}

uint getPreviousPaletteIndex(ivec2 pixelXY)
{
	return fetchTexel(previousColorBuffer, pixelXY);
}
