#ifndef OPTIONS_UI_MVC_H
#define OPTIONS_UI_MVC_H

#include <memory>
#include <string>
#include <vector>

#include "OptionsUiOption.h"

class Game;

// What the options screen offers while a game runs: 27 settings in five tabs. Each option starts from the
// option store; its setter stores the new value (clamped to the key's range) and, for some, applies it at
// once to the window, renderer, audio or player.
namespace OptionsUiModel
{
	enum class Tab
	{
		Graphics = 0,
		Audio = 1,
		Input = 2,
		Misc = 3,
		Dev = 4
	};

	constexpr int TAB_COUNT = 5;

	using OptionGroup = std::vector<std::unique_ptr<Option>>;

	// Graphics.
	inline const std::string WINDOW_MODE_NAME = "Window Mode";
	inline const std::string GRAPHICS_API_NAME = "Graphics API";
	inline const std::string FPS_LIMIT_NAME = "FPS Limit";
	inline const std::string RESOLUTION_SCALE_NAME = "Resolution Scale";
	inline const std::string VERTICAL_FOV_NAME = "Vertical FOV";
	inline const std::string LETTERBOX_MODE_NAME = "Letterbox Mode";
	inline const std::string CURSOR_SCALE_NAME = "Cursor Scale";
	inline const std::string MODERN_INTERFACE_NAME = "Modern Interface";
	inline const std::string TALL_PIXEL_CORRECTION_NAME = "Tall Pixel Correction";
	inline const std::string RENDER_THREADS_MODE_NAME = "Render Threads Mode";
	inline const std::string DITHERING_NAME = "Dithering";

	// Audio.
	inline const std::string SOUND_CHANNELS_NAME = "Sound Channels";
	inline const std::string SOUND_RESAMPLING_NAME = "Sound Resampling";
	inline const std::string IS_3D_AUDIO_NAME = "Is 3D Audio";

	// Input.
	inline const std::string HORIZONTAL_SENSITIVITY_NAME = "Horizontal Sensitivity";
	inline const std::string VERTICAL_SENSITIVITY_NAME = "Vertical Sensitivity";
	inline const std::string INVERT_VERTICAL_AXIS_NAME = "Invert Vertical Axis";
	inline const std::string CAMERA_PITCH_LIMIT_NAME = "Camera Pitch Limit";

	// Misc.
	inline const std::string SHOW_COMPASS_NAME = "Show Compass";
	inline const std::string SHOW_INTRO_NAME = "Show Intro";
	inline const std::string CHUNK_DISTANCE_NAME = "Chunk Distance";
	inline const std::string STAR_DENSITY_NAME = "Star Density";
	inline const std::string PLAYER_HAS_LIGHT_NAME = "Player Has Light";

	// Dev (stored in the Misc section).
	inline const std::string GHOST_MODE_NAME = "Ghost Mode";
	inline const std::string IMMUNE_TO_DAMAGE_NAME = "Immune To Damage";
	inline const std::string PROFILER_LEVEL_NAME = "Profiler Level";
	inline const std::string ENABLE_VALIDATION_LAYERS_NAME = "Enable Validation Layers";

	// Each tab's options in screen order, starting from the option store as it is now. The setters keep a
	// reference to the game.
	OptionGroup makeGraphicsOptionGroup(Game &game);
	OptionGroup makeAudioOptionGroup(Game &game);
	OptionGroup makeInputOptionGroup(Game &game);
	OptionGroup makeMiscOptionGroup(Game &game);
	OptionGroup makeDevOptionGroup(Game &game);

	// "Name: value", the option's line.
	std::string getOptionDisplayText(const Option &option);

	// The pause menu's volume buttons: a tenth up (at most 1) or down (a rest below 0.00001 becomes 0), stored
	// in the option store and applied to the audio manager; each returns the stored volume.
	double raiseSoundVolume(Game &game);
	double lowerSoundVolume(Game &game);
	double raiseMusicVolume(Game &game);
	double lowerMusicVolume(Game &game);

	// A volume as a whole percentage, a half rounded away from zero: 0.95 gives "95".
	std::string getVolumeDisplayText(double volume);
} // namespace OptionsUiModel

#endif
