#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "OptionsUiMVC.h"

#include "Game/Game.h"

#include "utilities/String.h"

namespace
{
	constexpr double OPTIONS_VOLUME_STEP = 0.1;
	constexpr double OPTIONS_VOLUME_FLOOR = 0.00001; // A step down ending below this is silence, not a rounding rest.

	template <typename OptionKind, typename... Args> void addModelOption(OptionsUiModel::OptionGroup &group, Args &&...args)
	{
		group.push_back(std::make_unique<OptionKind>(std::forward<Args>(args)...));
	}

	void resizeRendererToWindow(Game &game)
	{
		const Int2 windowDims = game.window.getPixelDimensions();
		game.renderer.resize(windowDims.x, windowDims.y);
	}

	// Levels the view; modern mode's free look may have tilted it beyond the new limits.
	void levelPlayerPitch(Player &player)
	{
		player.pitch = 0.0;
		player.updateCameraFrame();
	}

	double storeOptionsSoundVolume(Game &game, double volume)
	{
		game.options.setAudio_SoundVolume(volume);
		const double stored = game.options.getAudio_SoundVolume();
		game.audioManager.setSoundVolume(stored);
		return stored;
	}

	double storeOptionsMusicVolume(Game &game, double volume)
	{
		game.options.setAudio_MusicVolume(volume);
		const double stored = game.options.getAudio_MusicVolume();
		game.audioManager.setMusicVolume(stored);
		return stored;
	}

	double stepOptionsVolumeUp(double volume)
	{
		return std::min(volume + OPTIONS_VOLUME_STEP, 1.0);
	}

	double stepOptionsVolumeDown(double volume)
	{
		const double lowered = volume - OPTIONS_VOLUME_STEP;
		return (lowered < OPTIONS_VOLUME_FLOOR) ? 0.0 : lowered;
	}
} // namespace

OptionsUiModel::OptionGroup OptionsUiModel::makeGraphicsOptionGroup(Game &game)
{
	Options &options = game.options;
	OptionGroup group;
	addModelOption<IntOption>(
	    group, WINDOW_MODE_NAME,
	    "Determines the game window mode for the display device.\n\nWindow\nBorderless Fullscreen\nExclusive Fullscreen",
	    options.getGraphics_WindowMode(), 1, 0, 2, std::vector<std::string> { "Window", "Borderless Fullscreen", "Exclusive Fullscreen" },
	    [&game](int value)
	    {
		    game.options.setGraphics_WindowMode(value);
		    game.window.setMode(game.options.getGraphics_WindowMode());
	    });
	addModelOption<IntOption>(group, GRAPHICS_API_NAME,
	                          "Determines the 3D renderer to use. Changes are applied on next\napplication start.\n\nVulkan\nSoftware",
	                          options.getGraphics_GraphicsAPI(), 1, 0, 1, std::vector<std::string> { "Vulkan", "Software" },
	                          [&game](int value) { game.options.setGraphics_GraphicsAPI(value); });
	addModelOption<IntOption>(group, FPS_LIMIT_NAME, "", options.getGraphics_TargetFPS(), 5, 15, 1000, std::vector<std::string>(),
	                          [&game](int value) { game.options.setGraphics_TargetFPS(value); });
	addModelOption<DoubleOption>(
	    group, RESOLUTION_SCALE_NAME,
	    "Percent of the window resolution to use for game world rendering.\nThis has a significant impact on performance.",
	    options.getGraphics_ResolutionScale(), 0.05, 0.1, 1.0, 2,
	    [&game](double value)
	    {
		    // Rebuilding the render targets takes a while; a click at a bound leaves the scale as it was.
		    const double previousScale = game.options.getGraphics_ResolutionScale();
		    game.options.setGraphics_ResolutionScale(value);
		    if (game.options.getGraphics_ResolutionScale() != previousScale)
		    {
			    resizeRendererToWindow(game);
		    }
	    });
	addModelOption<DoubleOption>(group, VERTICAL_FOV_NAME, "Recommended 60.0 for classic mode.", options.getGraphics_VerticalFOV(), 5.0,
	                             40.0, 120.0, 1, [&game](double value) { game.options.setGraphics_VerticalFOV(value); });
	addModelOption<IntOption>(group, LETTERBOX_MODE_NAME,
	                          "Determines the aspect ratio of the game UI. The weapon animation\nin modern mode is unaffected by this.",
	                          options.getGraphics_LetterboxMode(), 1, 0, 2, std::vector<std::string> { "16:10", "4:3", "Stretch" },
	                          [&game](int value)
	                          {
		                          game.options.setGraphics_LetterboxMode(value);
		                          game.window.letterboxMode = game.options.getGraphics_LetterboxMode();
	                          });
	addModelOption<DoubleOption>(group, CURSOR_SCALE_NAME, "", options.getGraphics_CursorScale(), 0.5, 0.5, 15.0, 1,
	                             [&game](double value)
	                             {
		                             game.options.setGraphics_CursorScale(value);
		                             game.setCursorOverride(std::nullopt); // Rebuilt at the new scale.
	                             });
	addModelOption<BoolOption>(group, MODERN_INTERFACE_NAME, "Modern mode uses a minimal interface with free-look.",
	                           options.getGraphics_ModernInterface(),
	                           [&game](bool value)
	                           {
		                           game.options.setGraphics_ModernInterface(value);
		                           if (!value)
		                           {
			                           levelPlayerPitch(game.player);
		                           }

		                           // The scene view's size follows the flag; without a change the render targets stay.
		                           const bool flagChanged = game.window.fullGameWindow != value;
		                           game.window.fullGameWindow = value;
		                           if (flagChanged)
		                           {
			                           resizeRendererToWindow(game);
		                           }
	                           });
	addModelOption<BoolOption>(
	    group, TALL_PIXEL_CORRECTION_NAME, "Adjusts the view projection to match the scaling of the original\ngame on a 4:3 monitor.",
	    options.getGraphics_TallPixelCorrection(), [&game](bool value) { game.options.setGraphics_TallPixelCorrection(value); });
	addModelOption<IntOption>(group, RENDER_THREADS_MODE_NAME,
	                          "Determines the number of CPU threads to use for game world\nrendering. This has a significant impact on "
	                          "performance. Max is not\nrecommended as it can cause a less responsive operating system\nin some cases.\n\n"
	                          "Very Low: one, Low: 1/4, Medium: 1/2, High: 3/4,\nVery High: all but one, Max: all",
	                          options.getGraphics_RenderThreadsMode(), 1, 0, 5,
	                          std::vector<std::string> { "Very Low", "Low", "Medium", "High", "Very High", "Max" },
	                          [&game](int value) { game.options.setGraphics_RenderThreadsMode(value); });
	addModelOption<IntOption>(
	    group, DITHERING_NAME,
	    "Selects the dither pattern for gradients. This makes a bigger\ndifference at low resolutions.\n\nNone\nClassic\nModern",
	    options.getGraphics_DitheringMode(), 1, 0, 2, std::vector<std::string> { "None", "Classic", "Modern" },
	    [&game](int value) { game.options.setGraphics_DitheringMode(value); });
	return group;
}

OptionsUiModel::OptionGroup OptionsUiModel::makeAudioOptionGroup(Game &game)
{
	Options &options = game.options;
	OptionGroup group;
	addModelOption<IntOption>(group, SOUND_CHANNELS_NAME,
	                          "Determines max number of concurrent sounds (including music).\nChanges are applied on next program start.",
	                          options.getAudio_SoundChannels(), 1, 1, 256, std::vector<std::string>(),
	                          [&game](int value) { game.options.setAudio_SoundChannels(value); });
	addModelOption<IntOption>(group, SOUND_RESAMPLING_NAME, "Affects quality of sounds. Results may vary depending on OpenAL\nversion.",
	                          options.getAudio_SoundResampling(), 1, 0, 3,
	                          std::vector<std::string> { "Default", "Fastest", "Medium", "Best" },
	                          [&game](int value)
	                          {
		                          // The manager applies it only where the resampler extension exists.
		                          game.options.setAudio_SoundResampling(value);
		                          game.audioManager.setResamplingOption(game.options.getAudio_SoundResampling());
	                          });
	addModelOption<BoolOption>(group, IS_3D_AUDIO_NAME,
	                           "Determines whether sounds in the game world have a 3D position.\nSet to false for classic behavior.",
	                           options.getAudio_Is3DAudio(),
	                           [&game](bool value)
	                           {
		                           game.options.setAudio_Is3DAudio(value);
		                           game.audioManager.setIs3D(value);
	                           });
	return group;
}

OptionsUiModel::OptionGroup OptionsUiModel::makeInputOptionGroup(Game &game)
{
	Options &options = game.options;
	OptionGroup group;
	addModelOption<DoubleOption>(group, HORIZONTAL_SENSITIVITY_NAME, "", options.getInput_HorizontalSensitivity(), 0.5, 0.5, 12.0, 1,
	                             [&game](double value) { game.options.setInput_HorizontalSensitivity(value); });
	addModelOption<DoubleOption>(group, VERTICAL_SENSITIVITY_NAME, "Only affects camera look in modern mode.",
	                             options.getInput_VerticalSensitivity(), 0.5, 0.5, 12.0, 1,
	                             [&game](double value) { game.options.setInput_VerticalSensitivity(value); });
	addModelOption<BoolOption>(group, INVERT_VERTICAL_AXIS_NAME, "", options.getInput_InvertVerticalAxis(),
	                           [&game](bool value) { game.options.setInput_InvertVerticalAxis(value); });
	addModelOption<DoubleOption>(group, CAMERA_PITCH_LIMIT_NAME,
	                             "Determines how far above or below the horizon the camera can\nlook in modern mode.",
	                             options.getInput_CameraPitchLimit(), 5.0, 0.0, 90.0, 1,
	                             [&game](double value)
	                             {
		                             game.options.setInput_CameraPitchLimit(value);
		                             levelPlayerPitch(game.player);
	                             });
	return group;
}

OptionsUiModel::OptionGroup OptionsUiModel::makeMiscOptionGroup(Game &game)
{
	Options &options = game.options;
	OptionGroup group;
	addModelOption<BoolOption>(group, SHOW_COMPASS_NAME, "", options.getMisc_ShowCompass(),
	                           [&game](bool value) { game.options.setMisc_ShowCompass(value); });
	addModelOption<BoolOption>(group, SHOW_INTRO_NAME, "Shows startup logo and related screens.", options.getMisc_ShowIntro(),
	                           [&game](bool value) { game.options.setMisc_ShowIntro(value); });
	addModelOption<IntOption>(group, CHUNK_DISTANCE_NAME,
	                          "Affects how many chunks away from the player chunks are\nsimulated and rendered.",
	                          options.getMisc_ChunkDistance(), 1, 1, 32, std::vector<std::string>(),
	                          [&game](int value) { game.options.setMisc_ChunkDistance(value); });
	addModelOption<IntOption>(group, STAR_DENSITY_NAME,
	                          "Determines number of stars in the sky. Changes take effect the next\ntime stars are generated.",
	                          options.getMisc_StarDensity(), 1, 0, 2, std::vector<std::string> { "Classic", "Moderate", "High" },
	                          [&game](int value) { game.options.setMisc_StarDensity(value); });
	addModelOption<BoolOption>(group, PLAYER_HAS_LIGHT_NAME, "Whether the player has a light attached like in the original game.",
	                           options.getMisc_PlayerHasLight(), [&game](bool value) { game.options.setMisc_PlayerHasLight(value); });
	return group;
}

OptionsUiModel::OptionGroup OptionsUiModel::makeDevOptionGroup(Game &game)
{
	Options &options = game.options;
	OptionGroup group;
	addModelOption<BoolOption>(group, GHOST_MODE_NAME, "Disables player collision and allows flying.", options.getMisc_GhostMode(),
	                           [&game](bool value)
	                           {
		                           game.options.setMisc_GhostMode(value);

		                           // Without a body the option is only stored: the next body takes its layer from it.
		                           if (game.player.isPhysicsInited())
		                           {
			                           game.player.setGhostModeActive(value);
		                           }
	                           });
	addModelOption<BoolOption>(group, IMMUNE_TO_DAMAGE_NAME, "Prevents damage to the player.", options.getMisc_ImmuneToDamage(),
	                           [&game](bool value) { game.options.setMisc_ImmuneToDamage(value); });
	addModelOption<IntOption>(group, PROFILER_LEVEL_NAME, "Displays varying levels of profiler information in the game world.",
	                          options.getMisc_ProfilerLevel(), 1, 0, 3, std::vector<std::string>(),
	                          [&game](int value) { game.options.setMisc_ProfilerLevel(value); });
	addModelOption<BoolOption>(group, ENABLE_VALIDATION_LAYERS_NAME,
	                           "Enables more Vulkan warnings at the expense of CPU.\nChanges take effect on next application startup.",
	                           options.getMisc_EnableValidationLayers(),
	                           [&game](bool value) { game.options.setMisc_EnableValidationLayers(value); });
	return group;
}

std::string OptionsUiModel::getOptionDisplayText(const Option &option)
{
	return *option.name + ": " + option.getDisplayedValue();
}

double OptionsUiModel::raiseSoundVolume(Game &game)
{
	return storeOptionsSoundVolume(game, stepOptionsVolumeUp(game.options.getAudio_SoundVolume()));
}

double OptionsUiModel::lowerSoundVolume(Game &game)
{
	return storeOptionsSoundVolume(game, stepOptionsVolumeDown(game.options.getAudio_SoundVolume()));
}

double OptionsUiModel::raiseMusicVolume(Game &game)
{
	return storeOptionsMusicVolume(game, stepOptionsVolumeUp(game.options.getAudio_MusicVolume()));
}

double OptionsUiModel::lowerMusicVolume(Game &game)
{
	return storeOptionsMusicVolume(game, stepOptionsVolumeDown(game.options.getAudio_MusicVolume()));
}

std::string OptionsUiModel::getVolumeDisplayText(double volume)
{
	return std::to_string(std::lround(volume * 100.0));
}
