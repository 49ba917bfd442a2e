#include <algorithm>
#include <cmath>
#include <optional>

#include "DovraLevelUtils.h"
#include "SceneManager.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraPaletteName.h"
#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Rendering/DitheringMode.h"
#include "Rendering/LockedTexture.h"
#include "Rendering/Renderer.h"
#include "Rendering/RendererUtils.h"
#include "Time/Clock.h"
#include "Time/ClockLibrary.h"
#include "Time/DovraClockUtils.h"

#include "debug/Debug.h"
#include "utilities/Span.h"
#include "utilities/Span2D.h"

namespace
{
	constexpr char NORMAL_LIGHT_TABLE_FILENAME[] = "NORMAL.LGT";
	constexpr char FOG_LIGHT_TABLE_FILENAME[] = "FOG.LGT";
	constexpr int TWILIGHT_COLOR_COUNT = 16;

	// Where the twilight of the window colour stands: 0 at night, rising to 1 while brightening and falling
	// back while dimming; none during the day. Worked in seconds of the day, where the clocks are whole
	// numbers, so that the half-way point of a window is exactly one half.
	std::optional<double> getTwilightPercent(double daytimePercent, const ClockLibrary &clockLibrary)
	{
		const double seconds = daytimePercent * Clock::SECONDS_PER_DAY;
		const double brighteningStart = clockLibrary.getClock(DovraClockUtils::AmbientBrighteningStart).getTotalSeconds();
		const double brighteningEnd = clockLibrary.getClock(DovraClockUtils::AmbientBrighteningEnd).getTotalSeconds();
		const double dimmingStart = clockLibrary.getClock(DovraClockUtils::AmbientDimmingStart).getTotalSeconds();
		const double dimmingEnd = clockLibrary.getClock(DovraClockUtils::AmbientDimmingEnd).getTotalSeconds();
		if ((seconds >= brighteningStart) && (seconds < brighteningEnd))
		{
			return (seconds - brighteningStart) / (brighteningEnd - brighteningStart);
		}
		else if ((seconds >= dimmingStart) && (seconds < dimmingEnd))
		{
			return 1.0 - ((seconds - dimmingStart) / (dimmingEnd - dimmingStart));
		}
		else if ((seconds < brighteningStart) || (seconds >= dimmingEnd))
		{
			return 0.0;
		}

		return std::nullopt;
	}

	// The executable's window colours are 6-bit; the red and green bytes are masked, blue is scaled as stored.
	uint32_t makeTwilightColor(double percent, const ExeData &exeData)
	{
		const double clampedPercent = std::clamp(percent, 0.0, 1.0);
		const int index = std::clamp(static_cast<int>(clampedPercent * TWILIGHT_COLOR_COUNT), 0, TWILIGHT_COLOR_COUNT - 1);
		const auto &colors = exeData.light.windowTwilightColors;
		const uint32_t r = colors[(index * 3) + 0] & 0x3F;
		const uint32_t g = colors[(index * 3) + 1] & 0x3F;
		const uint32_t b = colors[(index * 3) + 2];
		return (r * 4) | ((g * 4) << 8) | ((b * 4) << 16) | 0xFF000000u;
	}

	void fillLastRow(const LockedTexture &lockedTexture, uint8_t value)
	{
		const Span2D<uint8_t> texels = lockedTexture.getTexels8();
		uint8_t *rowBegin = texels.begin() + (texels.getWidth() * (texels.getHeight() - 1));
		std::fill(rowBegin, texels.end(), value);
	}
} // namespace

SceneManager::SceneManager()
{
	this->gameWorldPaletteID = -1;
	this->renderer = nullptr;
}

void SceneManager::init(TextureManager &textureManager, Renderer &renderer)
{
	this->renderer = &renderer;

	const std::optional<TextureIdSequence<int>> paletteIDs = textureManager.tryGetPaletteIDs(DovraPaletteName::Default);
	if (!paletteIDs.has_value())
	{
		DebugCrashFormat("Couldn't get palette ID from \"%s\".", DovraPaletteName::Default);
	}

	this->gameWorldPaletteID = paletteIDs->getID(0);

	// The palette's colours are written by every palette update.
	const int paletteTextureID = renderer.createObjectTexture(PALETTE_TEXTURE_WIDTH, PALETTE_TEXTURE_HEIGHT, 4);
	if (paletteTextureID < 0)
	{
		DebugLogErrorFormat("Couldn't create game world palette texture from palette handle %d.", this->gameWorldPaletteID);
	}

	this->gameWorldPaletteTextureRef.init(paletteTextureID, renderer);

	this->normalLightTableDaytimeTextureRef.init(
	    DovraLevelUtils::allocLightTableTexture(NORMAL_LIGHT_TABLE_FILENAME, textureManager, renderer), renderer);
	this->normalLightTableNightTextureRef.init(
	    DovraLevelUtils::allocLightTableTexture(NORMAL_LIGHT_TABLE_FILENAME, textureManager, renderer), renderer);
	this->fogLightTableTextureRef.init(DovraLevelUtils::allocLightTableTexture(FOG_LIGHT_TABLE_FILENAME, textureManager, renderer),
	                                   renderer);

	const int lightTableWidth = this->normalLightTableDaytimeTextureRef.getWidth();
	const int lightTableHeight = this->normalLightTableDaytimeTextureRef.getHeight();
	DebugAssert(this->normalLightTableNightTextureRef.getWidth() == lightTableWidth);
	DebugAssert(this->normalLightTableNightTextureRef.getHeight() == lightTableHeight);
	DebugAssert(this->fogLightTableTextureRef.getWidth() == lightTableWidth);
	DebugAssert(this->fogLightTableTextureRef.getHeight() == lightTableHeight);

	// The brightest row of the night table turns lit windows dark and of the fog table into fog.
	const LockedTexture nightLockedTexture = renderer.lockObjectTexture(this->normalLightTableNightTextureRef.getID());
	DebugAssert(nightLockedTexture.isValid());
	const LockedTexture fogLockedTexture = renderer.lockObjectTexture(this->fogLightTableTextureRef.getID());
	DebugAssert(fogLockedTexture.isValid());
	fillLastRow(nightLockedTexture, NIGHT_LIGHT_TABLE_INDEX);
	fillLastRow(fogLockedTexture, FOG_LIGHT_TABLE_INDEX);
	renderer.unlockObjectTexture(this->normalLightTableNightTextureRef.getID());
	renderer.unlockObjectTexture(this->fogLightTableTextureRef.getID());

	for (int i = 0; i < DITHER_TEXTURE_COUNT; i++)
	{
		this->ditherTextureRefs[i].init(RendererUtils::allocDitherTexture(static_cast<DitheringMode>(i), renderer), renderer);
	}
}

void SceneManager::updateGameWorldPalette(bool isInterior, WeatherType weatherType, bool isFoggy, double daytimePercent,
                                          TextureManager &textureManager, const ExeData &exeData, const ClockLibrary &clockLibrary)
{
	DebugAssert(this->renderer != nullptr);
	const int textureID = this->gameWorldPaletteTextureRef.getID();
	const LockedTexture lockedTexture = this->renderer->lockObjectTexture(textureID);
	if (!lockedTexture.isValid())
	{
		DebugLogError("Couldn't lock game world palette texture for updating.");
		return;
	}

	const Span2D<uint32_t> lockedTexels = lockedTexture.getTexels32();
	uint32_t *texels = lockedTexels.begin();

	const Palette &palette = textureManager.getPalette(this->gameWorldPaletteID);
	std::transform(palette.begin(), palette.end(), texels, [](const Color &color) { return color.toBits(); });

	const char *skyGradientPaletteName = DovraPaletteName::Default;
	int skyGradientStartIndex = 1;
	if (!isInterior)
	{
		skyGradientPaletteName = (weatherType == WeatherType::Clear) ? DovraPaletteName::Daytime : DovraPaletteName::Dreary;
		skyGradientStartIndex = static_cast<int>(std::clamp((daytimePercent - 0.25) * 2.0 * 256.0, 0.0, 255.0));
	}

	const std::optional<TextureIdSequence<int>> skyGradientPaletteIDs = textureManager.tryGetPaletteIDs(skyGradientPaletteName);
	if (!skyGradientPaletteIDs.has_value())
	{
		DebugLogErrorFormat("Couldn't get palette ID for sky gradient \"%s\".", skyGradientPaletteName);
		this->renderer->unlockObjectTexture(textureID);
		return;
	}

	const Palette &skyGradientPalette = textureManager.getPalette(skyGradientPaletteIDs->getID(0));
	const Span<const Color> skyGradientPaletteTexels(skyGradientPalette.data(), static_cast<int>(skyGradientPalette.size()));
	DebugAssert((this->gameWorldPaletteTextureRef.getWidth() * this->gameWorldPaletteTextureRef.getHeight()) ==
	            skyGradientPaletteTexels.getCount());
	for (int i = 0; i < SKY_GRADIENT_TEXEL_COUNT; i++)
	{
		const int gradientIndex = (skyGradientStartIndex + i) % skyGradientPaletteTexels.getCount();
		texels[1 + i] = skyGradientPaletteTexels[gradientIndex].toBits();
	}

	uint32_t twilightColor = texels[0];
	if (!isInterior)
	{
		if (isFoggy)
		{
			twilightColor = texels[FOG_TEXEL_INDEX];
		}
		else
		{
			const std::optional<double> twilightPercent = getTwilightPercent(daytimePercent, clockLibrary);
			if (twilightPercent.has_value())
			{
				twilightColor = makeTwilightColor(*twilightPercent, exeData);
			}
		}
	}

	texels[TWILIGHT_TEXEL_INDEX] = twilightColor;
	this->renderer->unlockObjectTexture(textureID);
}

void SceneManager::updateGameWorldPalette(bool isInterior, WeatherType weatherType, bool isFoggy, double daytimePercent,
                                          TextureManager &textureManager)
{
	this->updateGameWorldPalette(isInterior, weatherType, isFoggy, daytimePercent, textureManager,
	                             BinaryAssetLibrary::getInstance().getExeData(), ClockLibrary::getInstance());
}
