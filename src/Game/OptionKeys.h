#ifndef OPTION_KEYS_H
#define OPTION_KEYS_H

#include <cstdint>
#include <utility>

// The option keys the options files may hold, one table per section. A key's type decides which map
// of a section group stores its value; a table's order is the order in which the changes file lists it.

enum class OptionType : uint8_t
{
	Bool = 0,
	Int = 1,
	Double = 2,
	String = 3
};

using OptionMapping = std::pair<const char*, OptionType>;

namespace OptionKeys
{
	inline constexpr OptionMapping GraphicsMappings[] =
	{
		{ "ScreenWidth", OptionType::Int },
		{ "ScreenHeight", OptionType::Int },
		{ "WindowMode", OptionType::Int },
		{ "GraphicsAPI", OptionType::Int },
		{ "TargetFPS", OptionType::Int },
		{ "ResolutionScale", OptionType::Double },
		{ "VerticalFOV", OptionType::Double },
		{ "LetterboxMode", OptionType::Int },
		{ "CursorScale", OptionType::Double },
		{ "ModernInterface", OptionType::Bool },
		{ "TallPixelCorrection", OptionType::Bool },
		{ "RenderThreadsMode", OptionType::Int },
		{ "DitheringMode", OptionType::Int }
	};

	inline constexpr OptionMapping InputMappings[] =
	{
		{ "HorizontalSensitivity", OptionType::Double },
		{ "VerticalSensitivity", OptionType::Double },
		{ "InvertVerticalAxis", OptionType::Bool },
		{ "CameraPitchLimit", OptionType::Double }
	};

	inline constexpr OptionMapping AudioMappings[] =
	{
		{ "MusicVolume", OptionType::Double },
		{ "SoundVolume", OptionType::Double },
		{ "MidiConfig", OptionType::String },
		{ "SoundChannels", OptionType::Int },
		{ "SoundResampling", OptionType::Int },
		{ "Is3DAudio", OptionType::Bool }
	};

	inline constexpr OptionMapping MiscMappings[] =
	{
		{ "DovraPaths", OptionType::String },
		{ "DovraSavesPath", OptionType::String },
		{ "GhostMode", OptionType::Bool },
		{ "ImmuneToDamage", OptionType::Bool },
		{ "ProfilerLevel", OptionType::Int },
		{ "ShowIntro", OptionType::Bool },
		{ "ShowCompass", OptionType::Bool },
		{ "ChunkDistance", OptionType::Int },
		{ "StarDensity", OptionType::Int },
		{ "PlayerHasLight", OptionType::Bool },
		{ "EnableValidationLayers", OptionType::Bool }
	};
}

#endif
