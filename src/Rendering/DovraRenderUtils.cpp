#include <algorithm>
#include <string>

#include "DovraRenderUtils.h"
#include "FogState.h"
#include "Assets/ExeData.h"
#include "Time/Clock.h"
#include "Time/ClockLibrary.h"
#include "Time/DovraClockUtils.h"

#include "debug/Debug.h"

double DovraRenderUtils::getDaylightAmbientPercent(double timeSeconds, double brighteningStartSeconds, double brighteningEndSeconds,
	double dimmingStartSeconds, double dimmingEndSeconds)
{
	double percent = 0.0;
	if ((timeSeconds >= brighteningEndSeconds) && (timeSeconds < dimmingStartSeconds))
	{
		percent = 1.0;
	}
	else if ((timeSeconds >= brighteningStartSeconds) && (timeSeconds < brighteningEndSeconds))
	{
		percent = (timeSeconds - brighteningStartSeconds) / (brighteningEndSeconds - brighteningStartSeconds);
	}
	else if ((timeSeconds >= dimmingStartSeconds) && (timeSeconds < dimmingEndSeconds))
	{
		percent = 1.0 - ((timeSeconds - dimmingStartSeconds) / (dimmingEndSeconds - dimmingStartSeconds));
	}

	return std::clamp(percent, 0.0, 1.0);
}

double DovraRenderUtils::getAmbientPercent(double timeSeconds, int mapType, bool isFoggy, double brighteningStartSeconds,
	double brighteningEndSeconds, double dimmingStartSeconds, double dimmingEndSeconds)
{
	if ((mapType < 0) || (mapType > 2))
	{
		Debug::failMessageAssertion(__FILE__, __LINE__, "Unhandled return: " + std::to_string(mapType));
	}

	if ((mapType == 0) || isFoggy)
	{
		return 0.0;
	}

	return DovraRenderUtils::getDaylightAmbientPercent(timeSeconds, brighteningStartSeconds, brighteningEndSeconds, dimmingStartSeconds,
		dimmingEndSeconds);
}

double DovraRenderUtils::getAmbientPercent(const Clock &clock, MapType mapType, bool isFoggy, const ClockLibrary &clockLibrary)
{
	const auto getSeconds = [&clockLibrary](const char *name) { return clockLibrary.getClock(name).getTotalSeconds(); };
	return DovraRenderUtils::getAmbientPercent(clock.getTotalSeconds(), static_cast<int>(mapType), isFoggy,
		getSeconds(DovraClockUtils::AmbientBrighteningStart), getSeconds(DovraClockUtils::AmbientBrighteningEnd),
		getSeconds(DovraClockUtils::AmbientDimmingStart), getSeconds(DovraClockUtils::AmbientDimmingEnd));
}

double DovraRenderUtils::getAmbientPercent(const Clock &clock, MapType mapType, bool isFoggy)
{
	return DovraRenderUtils::getAmbientPercent(clock, mapType, isFoggy, ClockLibrary::getInstance());
}

namespace
{
	constexpr int FOG_SAMPLE_ROWS = 25;
	constexpr int FOG_SAMPLE_COLUMNS = 40;
	constexpr int FOG_ZEROED_SAMPLE_ROW = 9; // Halfway between the corner rows 0 and 18.
	constexpr int FOG_BAND_COUNT = 19;
	constexpr int FOG_BAND_ROWS = 8;
	constexpr int FOG_PIXELS_PER_SAMPLE = 8;

	int32_t wrap32(int64_t value)
	{
		return static_cast<int32_t>(static_cast<uint32_t>(value));
	}

	int16_t wrap16(int32_t value)
	{
		return static_cast<int16_t>(static_cast<uint16_t>(value));
	}

	// floor(p / 65536) of a 32-bit product.
	int32_t high16(int32_t product)
	{
		return product >> 16;
	}

	// The product as the original's 16-bit multiply leaves it: unchanged while bit 15 is clear, else its
	// low 16 bits sign-extended.
	int32_t truncateProduct(int32_t product)
	{
		return ((product & 0x8000) != 0) ? static_cast<int32_t>(wrap16(product)) : product;
	}

	struct FogCorner
	{
		int16_t x, y, z;
	};

	uint16_t sampleFog(int32_t k, int32_t X, int32_t Z, const FogState &fogState, Span<const uint16_t> fogTxt)
	{
		const int32_t u = wrap32(((static_cast<int64_t>(k) * X) >> 24) + fogState.fogX + fogState.phase);
		const int32_t w = wrap32(((static_cast<int64_t>(k) * Z) >> 24) + fogState.fogZ + fogState.phase);
		const int row = (u >> 6) & (DovraRenderUtils::FOG_TXT_GRID_SIZE - 1);
		const int column = (w >> 6) & (DovraRenderUtils::FOG_TXT_GRID_SIZE - 1);
		return fogTxt[(row * DovraRenderUtils::FOG_TXT_GRID_SIZE) + column];
	}
}

void DovraRenderUtils::populateFogTexture(const FogState &fogState, Span<const uint16_t> fogTxt, const Buffer<uint8_t> &fogLgt,
	const ExeData &exeData, Span2D<uint8_t> outPixels)
{
	DebugAssert(fogLgt.isValid());
	DebugAssert(outPixels.getWidth() == DovraRenderUtils::FOG_WIDTH);
	DebugAssert(outPixels.getHeight() == DovraRenderUtils::FOG_HEIGHT);
	DebugAssert(fogTxt.getCount() >= DovraRenderUtils::FOG_TXT_SAMPLE_COUNT);
	DebugAssert(fogState.directionIndex <= 511);
	uint8_t *dstTexels = outPixels.begin();
	const auto &cosineTable = exeData.math.cosineTable;
	const auto &fogTxtSampleHelper = exeData.weather.fogTxtSampleHelper;

	const int32_t a = cosineTable[511 - fogState.directionIndex];
	const int32_t b = cosineTable[639 - fogState.directionIndex];
	const int32_t n = (a == -32768) ? 32767 : -a;

	// The four view-corner directions turned by the view direction.
	FogCorner corners[4];
	for (int i = 0; i < 4; i++)
	{
		const int16_t x = fogTxtSampleHelper[i * 6];
		const int16_t y = fogTxtSampleHelper[(i * 6) + 1];
		const int16_t z = fogTxtSampleHelper[(i * 6) + 2];
		const int32_t x2 = wrap16(x * 2);
		const int32_t z2 = wrap16(z * 2);
		corners[i].x = wrap16(high16(z2 * n) + high16(x2 * b));
		corners[i].y = y;
		corners[i].z = wrap16(high16(z2 * b) + high16(x2 * a));
	}

	// Left edge from corner 0 to 2, right edge from corner 1 to 3.
	const FogCorner &left0 = corners[0];
	const FogCorner &right0 = corners[1];
	const int32_t leftDX = wrap16(corners[2].x - left0.x);
	const int32_t leftDY = wrap16(corners[2].y - left0.y);
	const int32_t leftDZ = wrap16(corners[2].z - left0.z);
	const int32_t rightDX = wrap16(corners[3].x - right0.x);
	const int32_t rightDY = wrap16(corners[3].y - right0.y);
	const int32_t rightDZ = wrap16(corners[3].z - right0.z);

	uint16_t samples[FOG_SAMPLE_ROWS][FOG_SAMPLE_COLUMNS];
	for (int r = 0; r < FOG_SAMPLE_ROWS; r++)
	{
		const int32_t xL = left0.x + (truncateProduct(r * leftDX) / 18);
		const int32_t yL = wrap16(left0.y + (truncateProduct(r * leftDY) / 18));
		const int32_t zL = left0.z + (truncateProduct(r * leftDZ) / 18);
		const int32_t xR = right0.x + (truncateProduct(r * rightDX) / 18);
		const int32_t yR = wrap16(right0.y + (truncateProduct(r * rightDY) / 18));
		const int32_t zR = right0.z + (truncateProduct(r * rightDZ) / 18);

		const int32_t dx = wrap32(static_cast<int64_t>(xR - xL) * 65536) / 39;
		const int32_t dz = wrap32(static_cast<int64_t>(zR - zL) * 65536) / 39;
		const int32_t startX = wrap32(static_cast<int64_t>(xL) * 65536);
		const int32_t startZ = wrap32(static_cast<int64_t>(zL) * 65536);

		// The vertical value in 32.32 fixed point.
		int64_t vertical = static_cast<int64_t>(-1024 * yL) * (int64_t(1) << 32);
		const int64_t verticalStep = static_cast<int64_t>(1024 * (yL - yR)) * 110127364;

		for (int c = 0; c < FOG_SAMPLE_COLUMNS; c++)
		{
			const int32_t verticalInteger = static_cast<int32_t>(vertical >> 32);
			uint16_t sample = 3072;
			if (verticalInteger != 0)
			{
				const int32_t q = -802160640 / verticalInteger;
				const int32_t k = (q >= 0) ? q : wrap32((static_cast<int64_t>(q) * -581083810) >> 31);
				const int32_t X = wrap32(static_cast<int64_t>(startX) + (static_cast<int64_t>(c) * dx));
				const int32_t Z = wrap32(static_cast<int64_t>(startZ) + (static_cast<int64_t>(c) * dz));
				sample = sampleFog(k, X, Z, fogState, fogTxt);
			}

			samples[r][c] = sample;
			vertical += verticalStep;
		}
	}

	for (uint16_t &sample : samples[FOG_ZEROED_SAMPLE_ROW])
	{
		sample = 0;
	}

	// Light levels band by band, each between two sample rows; each sample becomes eight pixels whose low
	// bytes carry from one to the next across the row.
	uint16_t verticalSteps[FOG_SAMPLE_COLUMNS];
	int pixelRow = 0;
	for (int band = 0; band < FOG_BAND_COUNT; band++)
	{
		uint16_t *row = samples[band];
		const uint16_t *nextRow = samples[band + 1];
		for (int c = 0; c < FOG_SAMPLE_COLUMNS; c++)
		{
			const int32_t difference = static_cast<int16_t>(nextRow[c]) - static_cast<int16_t>(row[c]);
			verticalSteps[c] = static_cast<uint16_t>(difference >> 3);
		}

		const int bandRows = std::min(FOG_BAND_ROWS, DovraRenderUtils::FOG_HEIGHT - pixelRow);
		for (int bandRow = 0; bandRow < bandRows; bandRow++)
		{
			uint8_t *dst = dstTexels + (pixelRow * DovraRenderUtils::FOG_WIDTH);
			int32_t carry = 0;
			for (int c = 0; c < FOG_SAMPLE_COLUMNS; c++)
			{
				const int32_t m = row[c];
				const int32_t e = (c < (FOG_SAMPLE_COLUMNS - 1)) ? row[c + 1] : nextRow[0];
				const int32_t h = static_cast<int32_t>(wrap16(e - m)) >> 3;
				row[c] = static_cast<uint16_t>(row[c] + verticalSteps[c]);

				int32_t acc = m + carry;
				for (int j = 0; j < FOG_PIXELS_PER_SAMPLE; j++)
				{
					if (j > 0)
					{
						acc = m + (j * h) + (acc & 0xFF);
					}

					// The texel is the light level plus one, wrapping.
					dst[(c * FOG_PIXELS_PER_SAMPLE) + j] = static_cast<uint8_t>(((acc >> 8) & 0xFF) + 1);
				}

				carry = acc & 0xFF;
			}

			pixelRow++;
		}
	}

	DebugAssert(pixelRow == DovraRenderUtils::FOG_HEIGHT);
}
