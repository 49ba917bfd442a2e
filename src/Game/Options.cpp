#include "Options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <locale>
#include <sstream>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <unordered_set>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "OptionKeys.h"

#include "debug/Debug.h"
#include "utilities/Directory.h"
#include "utilities/File.h"
#include "utilities/KeyValueFile.h"
#include "utilities/String.h"

#include "Utilities/Platform.h"

namespace
{
	const std::string fallbackString;

	std::string MakeLoggingKey(const std::string &section, const std::string &key)
	{
		return section + "_" + key;
	}

	struct SectionMappings
	{
		const char *name;
		const OptionMapping *begin;
		const OptionMapping *end;
	};

	// In the order the changes file lists them (Audio before Input).
	const SectionMappings SAVE_ORDER[] =
	{
		{ Options::SECTION_GRAPHICS, std::begin(OptionKeys::GraphicsMappings), std::end(OptionKeys::GraphicsMappings) },
		{ Options::SECTION_AUDIO, std::begin(OptionKeys::AudioMappings), std::end(OptionKeys::AudioMappings) },
		{ Options::SECTION_INPUT, std::begin(OptionKeys::InputMappings), std::end(OptionKeys::InputMappings) },
		{ Options::SECTION_MISC, std::begin(OptionKeys::MiscMappings), std::end(OptionKeys::MiscMappings) }
	};

	// Names are matched exactly. One that matches a known name only when case is ignored is that name mistyped, so the
	// message about it says which was meant.
	bool isNamed(const std::string &text, const char *name, bool ignoreCase)
	{
		return ignoreCase ? String::caseInsensitiveEquals(text, name) : (text == name);
	}

	const SectionMappings *findSectionMappings(const std::string &sectionName, bool ignoreCase = false)
	{
		for (const SectionMappings &mappings : SAVE_ORDER)
		{
			if (isNamed(sectionName, mappings.name, ignoreCase))
			{
				return &mappings;
			}
		}

		return nullptr;
	}

	const OptionMapping *findMapping(const SectionMappings &mappings, const std::string &key, bool ignoreCase = false)
	{
		for (const OptionMapping *mapping = mappings.begin; mapping != mappings.end; mapping++)
		{
			if (isNamed(key, mapping->first, ignoreCase))
			{
				return mapping;
			}
		}

		return nullptr;
	}

	std::string makeCaseHint(const char *meantName)
	{
		return (meantName != nullptr) ? (std::string(" Did you mean \"") + meantName + "\"? Names are case-sensitive.") : std::string();
	}

	bool tryParseBool(const std::string &text, bool *outValue)
	{
		auto equalsIgnoreCase = [&text](const char *word)
		{
			const size_t length = std::strlen(word);
			if (text.size() != length)
			{
				return false;
			}

			for (size_t i = 0; i < length; i++)
			{
				if (std::tolower(static_cast<unsigned char>(text[i])) != word[i])
				{
					return false;
				}
			}

			return true;
		};

		if (equalsIgnoreCase("true"))
		{
			*outValue = true;
			return true;
		}
		else if (equalsIgnoreCase("false"))
		{
			*outValue = false;
			return true;
		}

		return false;
	}

	// Whole text, base 10, optional sign, within 32 bits.
	bool tryParseInt(const std::string &text, int *outValue)
	{
		if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())))
		{
			return false;
		}

		errno = 0;
		char *end = nullptr;
		const long long value = std::strtoll(text.c_str(), &end, 10);
		if ((errno != 0) || (end != (text.c_str() + text.size())) ||
			(value < std::numeric_limits<int>::min()) || (value > std::numeric_limits<int>::max()))
		{
			return false;
		}

		*outValue = static_cast<int>(value);
		return true;
	}

	// Whole text in decimal or exponent notation. Infinities, NaN and hexadecimal forms are refused:
	// no range rule could hold such a value inside its bounds.
	bool tryParseDouble(const std::string &text, double *outValue)
	{
		if (text.empty() || (text.find_first_not_of("0123456789+-.eE") != std::string::npos))
		{
			return false;
		}

		char *end = nullptr;
		const double value = std::strtod(text.c_str(), &end);
		if ((end != (text.c_str() + text.size())) || !std::isfinite(value))
		{
			return false;
		}

		*outValue = value;
		return true;
	}

	std::string formatDouble(double value)
	{
		std::ostringstream stream;
		stream.imbue(std::locale::classic());
		stream << value;
		return stream.str();
	}

	// Whether two values are written the same in an options file: a double only to the digits the file keeps, so that
	// steps of a tenth up and down again come back to the value they left.
	template <typename T> bool isWrittenAlike(const T &a, const T &b)
	{
		if constexpr (std::is_same_v<T, double>)
		{
			return formatDouble(a) == formatDouble(b);
		}
		else
		{
			return a == b;
		}
	}

	// A value that doesn't parse ends the program with its place in the file.
	[[noreturn]] void failParse(const char *typeWords, const std::string &key, const std::string &section, int lineNumber, const char *filename)
	{
		DebugCrashFormat("Couldn't get %s \"%s\" (section \"%s\", line %d) in %s.", typeWords, key.c_str(), section.c_str(), lineNumber, filename);
	}

	template<typename T>
	const T *findValue(const Options::OptionsMap &map, const std::string &section, const std::string &key,
		std::unordered_map<std::string, T> Options::MapGroup::*member)
	{
		const auto groupIter = map.find(section);
		if (groupIter == map.end())
		{
			return nullptr;
		}

		const std::unordered_map<std::string, T> &values = groupIter->second.*member;
		const auto valueIter = values.find(key);
		return (valueIter != values.end()) ? &valueIter->second : nullptr;
	}

	template<typename T>
	const T *findInLayers(const Options::OptionsMap &changesMap, const Options::OptionsMap &defaultsMap,
		const std::string &section, const std::string &key, std::unordered_map<std::string, T> Options::MapGroup::*member,
		const char *typeWords, const char *defaultText, std::unordered_set<std::string> &loggedMissingOptions)
	{
		const T *value = findValue(changesMap, section, key, member);
		if (value == nullptr)
		{
			value = findValue(defaultsMap, section, key, member);
		}

		if (value == nullptr)
		{
			const std::string loggingKey = MakeLoggingKey(section, key);
			if (loggedMissingOptions.insert(loggingKey).second)
			{
				DebugLogWarningFormat("Expected \"%s\" %s under [%s] in defaults or changes, defaulting to %s and silencing warning.",
					key.c_str(), typeWords, section.c_str(), defaultText);
			}
		}

		return value;
	}

	// Writes the text to a temporary file beside the target and renames it over the target, so the
	// old file stays whole unless the new one was written completely. On failure the error line gives
	// the system's reason.
	bool replaceFileContents(const std::string &path, const std::string &text)
	{
		const std::string tempPath = path + ".tmp";
		std::FILE *file = std::fopen(tempPath.c_str(), "wb");
		if (file == nullptr)
		{
			const int openError = errno;
			DebugLogErrorFormat("Could not save to \"%s\": %s.", path.c_str(), std::strerror(openError));
			return false;
		}

		bool success = std::fwrite(text.data(), 1, text.size(), file) == text.size();
		int writeError = success ? 0 : errno;
		if (success && (std::fflush(file) != 0))
		{
			success = false;
			writeError = errno;
		}

#if !defined(_WIN32)
		if (success && (fsync(fileno(file)) != 0))
		{
			success = false;
			writeError = errno;
		}
#endif

		if ((std::fclose(file) != 0) && success)
		{
			success = false;
			writeError = errno;
		}

		std::string reason;
		if (success)
		{
			std::error_code code;
			std::filesystem::rename(tempPath, path, code);
			if (code)
			{
				success = false;
				reason = code.message();
			}
		}
		else
		{
			reason = std::strerror(writeError);
		}

		if (!success)
		{
			std::error_code removeCode;
			std::filesystem::remove(tempPath, removeCode);
			DebugLogErrorFormat("Could not save to \"%s\": %s.", path.c_str(), reason.c_str());
			return false;
		}

		return true;
	}
}

void Options::load(const char *filename, OptionsMap &map)
{
	KeyValueFile keyValueFile;
	// Players paste lines such as a printed [Misc] section into their file, which may hold that section and its
	// keys already: the reader merges the sections and leaves each key once, with the value given last.
	if (!keyValueFile.init(filename, KeyValueFile::RepeatedSections::Merge))
	{
		DebugCrash("Couldn't load \"" + std::string(filename) + "\".");
	}

	for (int sectionIndex = 0; sectionIndex < keyValueFile.getSectionCount(); sectionIndex++)
	{
		const KeyValueFileSection &section = keyValueFile.getSection(sectionIndex);
		const std::string sectionName(section.getName());
		const SectionMappings *mappings = findSectionMappings(sectionName);
		if (mappings == nullptr)
		{
			const SectionMappings *meantMappings = findSectionMappings(sectionName, true);
			const char *meantSection = (meantMappings != nullptr) ? meantMappings->name : nullptr;
			DebugLogError("Unrecognized section \"" + sectionName + "\" (line " + std::to_string(section.getLineNumber()) + ") in " +
			              filename + "." + makeCaseHint(meantSection));
			continue;
		}

		for (int pairIndex = 0; pairIndex < section.getPairCount(); pairIndex++)
		{
			const std::string key(section.getPair(pairIndex).first);
			const OptionMapping *mapping = findMapping(*mappings, key);
			if (mapping == nullptr)
			{
				const OptionMapping *meantMapping = findMapping(*mappings, key, true);
				DebugLogWarning("Key \"" + key + "\" not recognized (line " + std::to_string(section.getPairLineNumber(pairIndex)) +
				                ") in " + filename + "." + makeCaseHint((meantMapping != nullptr) ? meantMapping->first : nullptr));
				continue;
			}

			MapGroup &group = map[sectionName];
			const std::string &valueText = section.getPair(pairIndex).second;
			const int lineNumber = section.getPairLineNumber(pairIndex);

			switch (mapping->second)
			{
			case OptionType::Bool:
			{
				bool value;
				if (!tryParseBool(valueText, &value))
				{
					failParse("boolean", key, sectionName, lineNumber, filename);
				}

				group.bools[key] = value;
				break;
			}
			case OptionType::Int:
			{
				int value;
				if (!tryParseInt(valueText, &value))
				{
					failParse("integer", key, sectionName, lineNumber, filename);
				}

				group.integers[key] = value;
				break;
			}
			case OptionType::Double:
			{
				double value;
				if (!tryParseDouble(valueText, &value))
				{
					failParse("double", key, sectionName, lineNumber, filename);
				}

				group.doubles[key] = value;
				break;
			}
			case OptionType::String:
				group.strings[key] = valueText;
				break;
			}
		}
	}
}

void Options::loadDefaults(const std::string &filename)
{
	DebugLog("Reading defaults \"" + filename + "\".");
	Options::load(filename.c_str(), this->defaultsMap);
}

void Options::loadChanges(const std::string &filename)
{
	DebugLog("Reading changes \"" + filename + "\".");
	Options::load(filename.c_str(), this->changesMap);
	this->fileChangesMap = this->changesMap;
}

void Options::loadStartUpFiles()
{
	const std::string defaultsPath = Platform::getBasePath() + "options/" + Options::DEFAULT_FILENAME;
	this->loadDefaults(defaultsPath);

	const std::string changesPath = Platform::getOptionsPath() + Options::CHANGES_FILENAME;
	if (File::exists(changesPath.c_str()))
	{
		this->loadChanges(changesPath);
	}
	else
	{
		DebugLog("Creating options file at \"" + changesPath + "\".");
		this->saveChanges();
	}
}

bool Options::getBool(const std::string &section, const std::string &key) const
{
	const bool *value = findInLayers(this->changesMap, this->defaultsMap, section, key, &MapGroup::bools, "boolean", "false",
		this->loggedMissingOptions);
	return (value != nullptr) ? *value : false;
}

int Options::getInt(const std::string &section, const std::string &key) const
{
	const int *value = findInLayers(this->changesMap, this->defaultsMap, section, key, &MapGroup::integers, "integer", "0",
		this->loggedMissingOptions);
	return (value != nullptr) ? *value : 0;
}

double Options::getDouble(const std::string &section, const std::string &key) const
{
	const double *value = findInLayers(this->changesMap, this->defaultsMap, section, key, &MapGroup::doubles, "decimal value", "0",
		this->loggedMissingOptions);
	return (value != nullptr) ? *value : 0.0;
}

const std::string &Options::getString(const std::string &section, const std::string &key) const
{
	const std::string *value = findInLayers(this->changesMap, this->defaultsMap, section, key, &MapGroup::strings, "string", "\"\"",
		this->loggedMissingOptions);
	return (value != nullptr) ? *value : fallbackString;
}

template <typename T>
void Options::setChange(const std::string &section, const std::string &key, const T &value,
                        std::unordered_map<std::string, T> MapGroup::*member)
{
	const T *fileValue = findValue(this->fileChangesMap, section, key, member);
	const T *defaultValue = findValue(this->defaultsMap, section, key, member);
	if ((fileValue == nullptr) && (defaultValue != nullptr) && isWrittenAlike(value, *defaultValue))
	{
		const auto groupIter = this->changesMap.find(section);
		if (groupIter != this->changesMap.end())
		{
			(groupIter->second.*member).erase(key);
			if (groupIter->second == MapGroup())
			{
				this->changesMap.erase(groupIter);
			}
		}

		return;
	}

	const bool isFileValue = (fileValue != nullptr) && isWrittenAlike(value, *fileValue);
	(this->changesMap[section].*member)[key] = isFileValue ? *fileValue : value;
}

void Options::setBool(const std::string &section, const std::string &key, bool value)
{
	this->setChange(section, key, value, &MapGroup::bools);
}

void Options::setInt(const std::string &section, const std::string &key, int value)
{
	this->setChange(section, key, value, &MapGroup::integers);
}

void Options::setDouble(const std::string &section, const std::string &key, double value)
{
	this->setChange(section, key, value, &MapGroup::doubles);
}

std::string Options::makeChangesText() const
{
	std::string text = "# The engine saves options here that differ from the defaults.\n\n";
	for (const SectionMappings &mappings : SAVE_ORDER)
	{
		const auto groupIter = this->changesMap.find(mappings.name);
		if (groupIter == this->changesMap.end())
		{
			continue;
		}

		const MapGroup &group = groupIter->second;
		text += std::string("[") + mappings.name + "]\n";
		for (const OptionMapping *mapping = mappings.begin; mapping != mappings.end; mapping++)
		{
			const std::string key = mapping->first;
			switch (mapping->second)
			{
			case OptionType::Bool:
				if (const auto iter = group.bools.find(key); iter != group.bools.end())
				{
					text += key + "=" + (iter->second ? "true" : "false") + "\n";
				}

				break;
			case OptionType::Int:
				if (const auto iter = group.integers.find(key); iter != group.integers.end())
				{
					text += key + "=" + std::to_string(iter->second) + "\n";
				}

				break;
			case OptionType::Double:
				if (const auto iter = group.doubles.find(key); iter != group.doubles.end())
				{
					text += key + "=" + formatDouble(iter->second) + "\n";
				}

				break;
			case OptionType::String:
				if (const auto iter = group.strings.find(key); iter != group.strings.end())
				{
					text += key + "=" + iter->second + "\n";
				}

				break;
			}
		}

		text += "\n";
	}

	return text;
}

bool Options::saveChanges()
{
	const std::string optionsPath = Platform::getOptionsPath();
	if (!Directory::exists(optionsPath.c_str()))
	{
		Directory::createRecursively(optionsPath.c_str());
	}

	const std::string changesPath = optionsPath + Options::CHANGES_FILENAME;
	if (!replaceFileContents(changesPath, this->makeChangesText()))
	{
		return false;
	}

	DebugLog("Saved settings in \"" + changesPath + "\".");
	this->fileChangesMap = this->changesMap;
	return true;
}

bool Options::hasUnsavedChanges() const
{
	return this->changesMap != this->fileChangesMap;
}

namespace
{
	int clampInt(const char *key, int value, int minValue, int maxValue)
	{
		if (value < minValue)
		{
			DebugLogWarningFormat("%s (%d) must be at least %d.", key, value, minValue);
			return minValue;
		}
		else if (value > maxValue)
		{
			DebugLogWarningFormat("%s (%d) must be less than or equal to %d.", key, value, maxValue);
			return maxValue;
		}

		return value;
	}

	double clampDouble(const char *key, double value, double minValue, double maxValue)
	{
		if (value < minValue)
		{
			DebugLogWarningFormat("%s (%.2f) must be at least %.2f.", key, value, minValue);
			return minValue;
		}
		else if (value > maxValue)
		{
			DebugLogWarningFormat("%s (%.2f) must be less than or equal to %.2f.", key, value, maxValue);
			return maxValue;
		}

		return value;
	}
}

int Options::getIntInRange(const char *section, const char *key, int minValue, int maxValue) const
{
	const int value = this->getInt(section, key);
	const bool isInRange = (value >= minValue) && (value <= maxValue);
	if (isInRange || !this->loggedClampedOptions.insert(MakeLoggingKey(section, key) + "=" + std::to_string(value)).second)
	{
		return std::clamp(value, minValue, maxValue);
	}

	return clampInt(key, value, minValue, maxValue);
}

int Options::getIntAtLeast(const char *section, const char *key, int minValue) const
{
	return this->getIntInRange(section, key, minValue, std::numeric_limits<int>::max());
}

double Options::getDoubleInRange(const char *section, const char *key, double minValue, double maxValue) const
{
	const double value = this->getDouble(section, key);
	const bool isInRange = (value >= minValue) && (value <= maxValue);
	if (isInRange || !this->loggedClampedOptions.insert(MakeLoggingKey(section, key) + "=" + formatDouble(value)).second)
	{
		return std::clamp(value, minValue, maxValue);
	}

	return clampDouble(key, value, minValue, maxValue);
}

void Options::setIntInRange(const char *section, const char *key, int value, int minValue, int maxValue)
{
	this->setInt(section, key, clampInt(key, value, minValue, maxValue));
}

void Options::setDoubleInRange(const char *section, const char *key, double value, double minValue, double maxValue)
{
	this->setDouble(section, key, clampDouble(key, value, minValue, maxValue));
}

// Graphics
int Options::getGraphics_ScreenWidth() const { return this->getIntAtLeast(SECTION_GRAPHICS, "ScreenWidth", 1); }
int Options::getGraphics_ScreenHeight() const { return this->getIntAtLeast(SECTION_GRAPHICS, "ScreenHeight", 1); }
int Options::getGraphics_WindowMode() const { return this->getIntInRange(SECTION_GRAPHICS, "WindowMode", 0, 2); }
int Options::getGraphics_GraphicsAPI() const { return this->getIntInRange(SECTION_GRAPHICS, "GraphicsAPI", 0, 1); }
int Options::getGraphics_TargetFPS() const { return this->getIntInRange(SECTION_GRAPHICS, "TargetFPS", 15, 1000); }
double Options::getGraphics_ResolutionScale() const { return this->getDoubleInRange(SECTION_GRAPHICS, "ResolutionScale", 0.1, 1.0); }
double Options::getGraphics_VerticalFOV() const { return this->getDoubleInRange(SECTION_GRAPHICS, "VerticalFOV", 40.0, 120.0); }
int Options::getGraphics_LetterboxMode() const { return this->getIntInRange(SECTION_GRAPHICS, "LetterboxMode", 0, 2); }
double Options::getGraphics_CursorScale() const { return this->getDoubleInRange(SECTION_GRAPHICS, "CursorScale", 0.5, 15.0); }
bool Options::getGraphics_ModernInterface() const { return this->getBool(SECTION_GRAPHICS, "ModernInterface"); }
bool Options::getGraphics_TallPixelCorrection() const { return this->getBool(SECTION_GRAPHICS, "TallPixelCorrection"); }
int Options::getGraphics_RenderThreadsMode() const { return this->getIntInRange(SECTION_GRAPHICS, "RenderThreadsMode", 0, 5); }
int Options::getGraphics_DitheringMode() const { return this->getIntInRange(SECTION_GRAPHICS, "DitheringMode", 0, 2); }

void Options::setGraphics_WindowMode(int value) { this->setIntInRange(SECTION_GRAPHICS, "WindowMode", value, 0, 2); }
void Options::setGraphics_GraphicsAPI(int value) { this->setIntInRange(SECTION_GRAPHICS, "GraphicsAPI", value, 0, 1); }
void Options::setGraphics_TargetFPS(int value) { this->setIntInRange(SECTION_GRAPHICS, "TargetFPS", value, 15, 1000); }
void Options::setGraphics_ResolutionScale(double value) { this->setDoubleInRange(SECTION_GRAPHICS, "ResolutionScale", value, 0.1, 1.0); }
void Options::setGraphics_VerticalFOV(double value) { this->setDoubleInRange(SECTION_GRAPHICS, "VerticalFOV", value, 40.0, 120.0); }
void Options::setGraphics_LetterboxMode(int value) { this->setIntInRange(SECTION_GRAPHICS, "LetterboxMode", value, 0, 2); }
void Options::setGraphics_CursorScale(double value) { this->setDoubleInRange(SECTION_GRAPHICS, "CursorScale", value, 0.5, 15.0); }
void Options::setGraphics_ModernInterface(bool value) { this->setBool(SECTION_GRAPHICS, "ModernInterface", value); }
void Options::setGraphics_TallPixelCorrection(bool value) { this->setBool(SECTION_GRAPHICS, "TallPixelCorrection", value); }
void Options::setGraphics_RenderThreadsMode(int value) { this->setIntInRange(SECTION_GRAPHICS, "RenderThreadsMode", value, 0, 5); }
void Options::setGraphics_DitheringMode(int value) { this->setIntInRange(SECTION_GRAPHICS, "DitheringMode", value, 0, 2); }

// Input
double Options::getInput_HorizontalSensitivity() const { return this->getDoubleInRange(SECTION_INPUT, "HorizontalSensitivity", 0.5, 12.0); }
double Options::getInput_VerticalSensitivity() const { return this->getDoubleInRange(SECTION_INPUT, "VerticalSensitivity", 0.5, 12.0); }
bool Options::getInput_InvertVerticalAxis() const { return this->getBool(SECTION_INPUT, "InvertVerticalAxis"); }
double Options::getInput_CameraPitchLimit() const { return this->getDoubleInRange(SECTION_INPUT, "CameraPitchLimit", 0.0, 90.0); }

void Options::setInput_HorizontalSensitivity(double value) { this->setDoubleInRange(SECTION_INPUT, "HorizontalSensitivity", value, 0.5, 12.0); }
void Options::setInput_VerticalSensitivity(double value) { this->setDoubleInRange(SECTION_INPUT, "VerticalSensitivity", value, 0.5, 12.0); }
void Options::setInput_InvertVerticalAxis(bool value) { this->setBool(SECTION_INPUT, "InvertVerticalAxis", value); }
void Options::setInput_CameraPitchLimit(double value) { this->setDoubleInRange(SECTION_INPUT, "CameraPitchLimit", value, 0.0, 90.0); }

// Audio
double Options::getAudio_MusicVolume() const { return this->getDoubleInRange(SECTION_AUDIO, "MusicVolume", 0.0, 1.0); }
double Options::getAudio_SoundVolume() const { return this->getDoubleInRange(SECTION_AUDIO, "SoundVolume", 0.0, 1.0); }
const std::string &Options::getAudio_MidiConfig() const { return this->getString(SECTION_AUDIO, "MidiConfig"); }
int Options::getAudio_SoundChannels() const { return this->getIntInRange(SECTION_AUDIO, "SoundChannels", 1, 256); }
int Options::getAudio_SoundResampling() const { return this->getIntInRange(SECTION_AUDIO, "SoundResampling", 0, 3); }
bool Options::getAudio_Is3DAudio() const { return this->getBool(SECTION_AUDIO, "Is3DAudio"); }

void Options::setAudio_MusicVolume(double value) { this->setDoubleInRange(SECTION_AUDIO, "MusicVolume", value, 0.0, 1.0); }
void Options::setAudio_SoundVolume(double value) { this->setDoubleInRange(SECTION_AUDIO, "SoundVolume", value, 0.0, 1.0); }
void Options::setAudio_SoundChannels(int value) { this->setIntInRange(SECTION_AUDIO, "SoundChannels", value, 1, 256); }
void Options::setAudio_SoundResampling(int value) { this->setIntInRange(SECTION_AUDIO, "SoundResampling", value, 0, 3); }
void Options::setAudio_Is3DAudio(bool value) { this->setBool(SECTION_AUDIO, "Is3DAudio", value); }

// Misc
const std::string &Options::getMisc_DovraPaths() const { return this->getString(SECTION_MISC, "DovraPaths"); }
const std::string &Options::getMisc_DovraSavesPath() const { return this->getString(SECTION_MISC, "DovraSavesPath"); }
bool Options::getMisc_GhostMode() const { return this->getBool(SECTION_MISC, "GhostMode"); }
bool Options::getMisc_ImmuneToDamage() const { return this->getBool(SECTION_MISC, "ImmuneToDamage"); }
int Options::getMisc_ProfilerLevel() const { return this->getIntInRange(SECTION_MISC, "ProfilerLevel", 0, 3); }
bool Options::getMisc_ShowIntro() const { return this->getBool(SECTION_MISC, "ShowIntro"); }
bool Options::getMisc_ShowCompass() const { return this->getBool(SECTION_MISC, "ShowCompass"); }
int Options::getMisc_ChunkDistance() const { return this->getIntInRange(SECTION_MISC, "ChunkDistance", 1, 32); }
int Options::getMisc_StarDensity() const { return this->getIntInRange(SECTION_MISC, "StarDensity", 0, 2); }
bool Options::getMisc_PlayerHasLight() const { return this->getBool(SECTION_MISC, "PlayerHasLight"); }
bool Options::getMisc_EnableValidationLayers() const { return this->getBool(SECTION_MISC, "EnableValidationLayers"); }

void Options::setMisc_GhostMode(bool value) { this->setBool(SECTION_MISC, "GhostMode", value); }
void Options::setMisc_ImmuneToDamage(bool value) { this->setBool(SECTION_MISC, "ImmuneToDamage", value); }
void Options::setMisc_ProfilerLevel(int value) { this->setIntInRange(SECTION_MISC, "ProfilerLevel", value, 0, 3); }
void Options::setMisc_ShowIntro(bool value) { this->setBool(SECTION_MISC, "ShowIntro", value); }
void Options::setMisc_ShowCompass(bool value) { this->setBool(SECTION_MISC, "ShowCompass", value); }
void Options::setMisc_ChunkDistance(int value) { this->setIntInRange(SECTION_MISC, "ChunkDistance", value, 1, 32); }
void Options::setMisc_StarDensity(int value) { this->setIntInRange(SECTION_MISC, "StarDensity", value, 0, 2); }
void Options::setMisc_PlayerHasLight(bool value) { this->setBool(SECTION_MISC, "PlayerHasLight", value); }
void Options::setMisc_EnableValidationLayers(bool value) { this->setBool(SECTION_MISC, "EnableValidationLayers", value); }
