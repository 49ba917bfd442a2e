#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "Game/OptionKeys.h"
#include "Game/Options.h"
#include "kit/FuzzSupport.h"
#include "kit/TempDirectory.h"
#include "utilities/KeyValueFile.h"
#include "utilities/KeyValueFileSection.h"

// The input is a defaults file and a changes file as the program reads them at start-up: a u16 length, the
// defaults' text, then the changes' text. After both load, every setting reads back within its range, and the
// changes file the program would save loads again to the same text.
//
// A file that doesn't parse, or a value of the wrong form for its key, stops the program on purpose: such
// inputs are skipped. Only the plainest forms count as well formed here (a sign and up to nine digits; the same
// with up to six decimals; true or false in any case), so that nothing the loader refuses gets through.
namespace
{
	struct Section
	{
		const char *name;
		const OptionMapping *begin, *end;
	};

	const Section SECTIONS[] = {
		{ Options::SECTION_GRAPHICS, std::begin(OptionKeys::GraphicsMappings), std::end(OptionKeys::GraphicsMappings) },
		{ Options::SECTION_INPUT, std::begin(OptionKeys::InputMappings), std::end(OptionKeys::InputMappings) },
		{ Options::SECTION_AUDIO, std::begin(OptionKeys::AudioMappings), std::end(OptionKeys::AudioMappings) },
		{ Options::SECTION_MISC, std::begin(OptionKeys::MiscMappings), std::end(OptionKeys::MiscMappings) }
	};

	struct Context
	{
		TestKit::TempDirectory folder;
	};

	Context *context = nullptr;

	// Up to maxDigits digits, at least one.
	size_t skipDigits(std::string_view text, size_t position, size_t maxDigits)
	{
		size_t end = position;
		while ((end < text.size()) && ((end - position) < maxDigits) && (std::isdigit(static_cast<unsigned char>(text[end])) != 0))
		{
			end++;
		}

		return end;
	}

	bool isPlainNumber(std::string_view text, bool withDecimals)
	{
		const size_t start = (!text.empty() && (text.front() == '-')) ? 1 : 0;
		size_t end = skipDigits(text, start, 9);
		if (end == start)
		{
			return false;
		}

		if (withDecimals && (end < text.size()) && (text[end] == '.'))
		{
			const size_t decimals = end + 1;
			end = skipDigits(text, decimals, 6);
			if (end == decimals)
			{
				return false;
			}
		}

		return end == text.size();
	}

	bool isPlainBool(std::string_view text)
	{
		std::string lower(text);
		std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
		return (lower == "true") || (lower == "false");
	}

	bool isWellFormed(const OptionType type, std::string_view value)
	{
		switch (type)
		{
		case OptionType::Bool:
			return isPlainBool(value);
		case OptionType::Int:
			return isPlainNumber(value, false);
		case OptionType::Double:
			return isPlainNumber(value, true);
		default:
			return true;
		}
	}

	// Whether the text parses and each value of a known key has its key's form.
	bool isLoadable(const std::string &text)
	{
		KeyValueFile file;
		if (!file.initFromText(text, "fuzz.txt"))
		{
			return false;
		}

		for (int i = 0; i < file.getSectionCount(); i++)
		{
			const KeyValueFileSection &section = file.getSection(i);
			const auto known = std::find_if(std::begin(SECTIONS), std::end(SECTIONS),
			                                [&section](const Section &candidate) { return section.getName() == candidate.name; });
			if (known == std::end(SECTIONS))
			{
				continue;
			}

			for (int j = 0; j < section.getPairCount(); j++)
			{
				const auto &pair = section.getPair(j);
				const OptionMapping *mapping =
				    std::find_if(known->begin, known->end, [&pair](const OptionMapping &candidate) { return pair.first == candidate.first; });
				if ((mapping != known->end) && !isWellFormed(mapping->second, pair.second))
				{
					return false;
				}
			}
		}

		return true;
	}

	void checkFinite(double value)
	{
		if (!std::isfinite(value))
		{
			__builtin_trap();
		}
	}

	// Every typed accessor, each keeping its value inside its key's range.
	void readEverySetting(const Options &options)
	{
		volatile int sum = 0;
		sum = sum + options.getGraphics_ScreenWidth() + options.getGraphics_ScreenHeight() + options.getGraphics_WindowMode() +
		      options.getGraphics_GraphicsAPI() + options.getGraphics_TargetFPS() + options.getGraphics_LetterboxMode() +
		      options.getGraphics_ModernInterface() + options.getGraphics_TallPixelCorrection() +
		      options.getGraphics_RenderThreadsMode() + options.getGraphics_DitheringMode() + options.getInput_InvertVerticalAxis() +
		      options.getAudio_SoundChannels() + options.getAudio_SoundResampling() + options.getAudio_Is3DAudio() +
		      options.getMisc_GhostMode() + options.getMisc_ImmuneToDamage() + options.getMisc_ProfilerLevel() +
		      options.getMisc_ShowIntro() + options.getMisc_ShowCompass() + options.getMisc_ChunkDistance() +
		      options.getMisc_StarDensity() + options.getMisc_PlayerHasLight() + options.getMisc_EnableValidationLayers();
		for (const double value : { options.getGraphics_ResolutionScale(), options.getGraphics_VerticalFOV(),
		                            options.getGraphics_CursorScale(), options.getInput_HorizontalSensitivity(),
		                            options.getInput_VerticalSensitivity(), options.getInput_CameraPitchLimit(),
		                            options.getAudio_MusicVolume(), options.getAudio_SoundVolume() })
		{
			checkFinite(value);
		}
	}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	context = new Context();
	std::atexit([]() { delete context; });
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TestKit::FuzzInput input(data, size);
	const std::vector<uint8_t> defaultsBytes = input.readBytes(input.readU16());
	const std::vector<uint8_t> changesBytes = input.readBytes(input.getRemaining());
	const std::string defaults(defaultsBytes.begin(), defaultsBytes.end());
	const std::string changes(changesBytes.begin(), changesBytes.end());
	if (!isLoadable(defaults) || !isLoadable(changes))
	{
		return 0;
	}

	Options options;
	options.loadDefaults(context->folder.writeFile("options-default.txt", defaults));
	options.loadChanges(context->folder.writeFile("options-changes.txt", changes));
	readEverySetting(options);

	// The changes as the program saves them read back to themselves.
	const std::string saved = options.makeChangesText();
	Options reread;
	reread.loadChanges(context->folder.writeFile("options-saved.txt", saved));
	if (reread.makeChangesText() != saved)
	{
		__builtin_trap();
	}

	return 0;
}
