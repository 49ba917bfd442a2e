#include <numeric>
#include <optional>
#include <utility>

#include "MusicLibrary.h"

#include "Math/Random.h"

#include "debug/Debug.h"
#include "utilities/Buffer.h"
#include "utilities/KeyValueFile.h"
#include "utilities/Span.h"
#include "utilities/String.h"

namespace
{
	template <typename T> struct MusicWord
	{
		const char *name;
		T value;
	};

	constexpr MusicWord<MusicType> MUSIC_TYPE_WORDS[] = { { "CharacterCreation", MusicType::CharacterCreation },
		                                                  { "Cinematic", MusicType::Cinematic },
		                                                  { "Interior", MusicType::Interior },
		                                                  { "Jingle", MusicType::Jingle },
		                                                  { "MainMenu", MusicType::MainMenu },
		                                                  { "Night", MusicType::Night },
		                                                  { "Swimming", MusicType::Swimming },
		                                                  { "Weather", MusicType::Weather } };

	constexpr MusicWord<CinematicMusicType> CINEMATIC_MUSIC_TYPE_WORDS[] = { { "Intro", CinematicMusicType::Intro },
		                                                                     { "DreamGood", CinematicMusicType::DreamGood },
		                                                                     { "DreamBad", CinematicMusicType::DreamBad },
		                                                                     { "Ending", CinematicMusicType::Ending } };

	constexpr MusicWord<InteriorMusicType> INTERIOR_MUSIC_TYPE_WORDS[] = {
		{ "Dungeon", InteriorMusicType::Dungeon }, { "Equipment", InteriorMusicType::Equipment },
		{ "House", InteriorMusicType::House },     { "MagesGuild", InteriorMusicType::MagesGuild },
		{ "Palace", InteriorMusicType::Palace },   { "Tavern", InteriorMusicType::Tavern },
		{ "Temple", InteriorMusicType::Temple }
	};

	constexpr MusicWord<DovraCityType> JINGLE_CITY_TYPE_WORDS[] = { { "CityState", DovraCityType::CityState },
		                                                            { "Town", DovraCityType::Town },
		                                                            { "Village", DovraCityType::Village } };

	constexpr MusicWord<DovraClimateType> JINGLE_CLIMATE_TYPE_WORDS[] = { { "Temperate", DovraClimateType::Temperate },
		                                                                  { "Desert", DovraClimateType::Desert },
		                                                                  { "Mountain", DovraClimateType::Mountain } };

	constexpr MusicWord<WeatherType> WEATHER_TYPE_WORDS[] = {
		{ "Clear", WeatherType::Clear }, { "Overcast", WeatherType::Overcast }, { "Rain", WeatherType::Rain }, { "Snow", WeatherType::Snow }
	};

	constexpr MusicWord<bool> MUSIC_FLAG_WORDS[] = { { "True", true }, { "False", false } };

	// The first name equal to the word ignoring letter case.
	template <typename T, size_t N> std::optional<T> tryFindMusicWord(const MusicWord<T> (&words)[N], const std::string &word)
	{
		for (const MusicWord<T> &entry : words)
		{
			if (String::caseInsensitiveEquals(word, entry.name))
			{
				return entry.value;
			}
		}

		return std::nullopt;
	}

	// The word's value, or none after the two warnings that name the word and the value it came from.
	template <typename T, size_t N>
	std::optional<T> tryParseMusicWord(const MusicWord<T> (&words)[N], const std::string &word, const char *unrecognizedFormat,
	                                   const char *couldntParseFormat, const std::string &value)
	{
		const std::optional<T> result = tryFindMusicWord(words, word);
		if (!result.has_value())
		{
			DebugLogWarningFormat(unrecognizedFormat, word.c_str());
			DebugLogWarningFormat(couldntParseFormat, value.c_str());
		}

		return result;
	}

	std::optional<bool> tryParseMusicFlag(const std::string &word)
	{
		const std::optional<bool> flag = tryFindMusicWord(MUSIC_FLAG_WORDS, word);
		if (!flag.has_value())
		{
			DebugLogWarningFormat("Unrecognized weather argument \"%s\".", word.c_str());
		}

		return flag;
	}

	bool hasMusicTokenCount(const Buffer<std::string> &tokens, int expected, const char *format, const std::string &value)
	{
		if (tokens.getCount() != expected)
		{
			DebugLogErrorFormat(format, value.c_str(), tokens.getCount());
			return false;
		}

		return true;
	}

	// The wrong-count error of the types that take only a file name.
	const char *getSingleTokenFormat(MusicType type)
	{
		switch (type)
		{
		case MusicType::CharacterCreation:
			return "Expected 1 token in character creation music definition \"%s\" (got %d).";
		case MusicType::MainMenu:
			return "Expected 1 token in main menu music definition \"%s\" (got %d).";
		case MusicType::Night:
			return "Expected 1 token in night music definition \"%s\" (got %d).";
		default:
			return "Expected 1 token in swimming music definition \"%s\" (got %d).";
		}
	}

	bool tryParseWeatherMusic(const Buffer<std::string> &tokens, const std::string &value, WeatherDefinition &weatherDef)
	{
		if (tokens.getCount() < 2)
		{
			DebugLogErrorFormat("Expected at least 2 tokens in weather music definition \"%s\" (got %d).", value.c_str(),
			                    tokens.getCount());
			return false;
		}

		const std::optional<WeatherType> weatherType =
		    tryParseMusicWord(WEATHER_TYPE_WORDS, tokens.get(1), "Unrecognized weather type \"%s\".",
		                      "Couldn't parse weather type in weather music definition \"%s\".", value);
		if (!weatherType.has_value())
		{
			return false;
		}

		const int count = tokens.getCount();
		switch (*weatherType)
		{
		case WeatherType::Clear:
			if (count != 2)
			{
				DebugLogWarningFormat("Incorrect argument count for clear weather music definition \"%s\".", value.c_str());
				return false;
			}

			weatherDef.initClear();
			return true;
		case WeatherType::Overcast:
		case WeatherType::Rain:
		{
			const bool isOvercast = *weatherType == WeatherType::Overcast;
			const char *name = isOvercast ? "overcast" : "rain";
			if (count != 3)
			{
				DebugLogWarningFormat("Incorrect argument count for %s weather music definition \"%s\".", name, value.c_str());
				return false;
			}

			const std::optional<bool> flag = tryParseMusicFlag(tokens.get(2));
			if (!flag.has_value())
			{
				DebugLogWarningFormat("Couldn't parse argument in %s weather music definition \"%s\".", name, value.c_str());
				return false;
			}

			if (isOvercast)
			{
				weatherDef.initOvercast(*flag);
			}
			else
			{
				weatherDef.initRain(*flag);
			}

			return true;
		}
		case WeatherType::Snow:
		{
			if (count != 4)
			{
				DebugLogWarningFormat("Incorrect argument count for snow weather music definition \"%s\".", value.c_str());
				return false;
			}

			const std::optional<bool> overcast = tryParseMusicFlag(tokens.get(2));
			if (!overcast.has_value())
			{
				DebugLogWarningFormat("Couldn't parse first argument in snow weather music definition \"%s\".", value.c_str());
				return false;
			}

			const std::optional<bool> heavyFog = tryParseMusicFlag(tokens.get(3));
			if (!heavyFog.has_value())
			{
				DebugLogWarningFormat("Couldn't parse second argument in snow weather music definition \"%s\".", value.c_str());
				return false;
			}

			weatherDef.initSnow(*overcast, *heavyFog);
			return true;
		}
		}

		return false;
	}

	// One line's definition of the section's type, or none after the line's own messages.
	std::optional<MusicDefinition> tryParseMusicDefinition(MusicType type, const std::string &value)
	{
		const Buffer<std::string> tokens = String::split(value, ',');
		MusicDefinition definition;
		definition.filename = tokens.get(0);
		definition.type = type;

		switch (type)
		{
		case MusicType::CharacterCreation:
		case MusicType::MainMenu:
		case MusicType::Night:
		case MusicType::Swimming:
			if (!hasMusicTokenCount(tokens, 1, getSingleTokenFormat(type), value))
			{
				return std::nullopt;
			}

			return definition;
		case MusicType::Cinematic:
		{
			if (!hasMusicTokenCount(tokens, 2, "Expected 2 tokens in cinematic music definition \"%s\" (got %d).", value))
			{
				return std::nullopt;
			}

			const std::optional<CinematicMusicType> cinematicType =
			    tryParseMusicWord(CINEMATIC_MUSIC_TYPE_WORDS, tokens.get(1), "Unrecognized cinematic music type \"%s\".",
			                      "Couldn't parse type in cinematic music definition \"%s\".", value);
			if (!cinematicType.has_value())
			{
				return std::nullopt;
			}

			definition.cinematicType = *cinematicType;
			return definition;
		}
		case MusicType::Interior:
		{
			if (!hasMusicTokenCount(tokens, 2, "Expected 2 tokens in interior music definition \"%s\" (got %d).", value))
			{
				return std::nullopt;
			}

			const std::optional<InteriorMusicType> interiorType =
			    tryParseMusicWord(INTERIOR_MUSIC_TYPE_WORDS, tokens.get(1), "Unrecognized interior music type \"%s\".",
			                      "Couldn't parse type in interior music definition \"%s\".", value);
			if (!interiorType.has_value())
			{
				return std::nullopt;
			}

			definition.interiorType = *interiorType;
			return definition;
		}
		case MusicType::Jingle:
		{
			if (!hasMusicTokenCount(tokens, 3, "Expected 3 tokens in jingle music definition \"%s\" (got %d).", value))
			{
				return std::nullopt;
			}

			const std::optional<DovraCityType> cityType =
			    tryParseMusicWord(JINGLE_CITY_TYPE_WORDS, tokens.get(1), "Unrecognized city type \"%s\".",
			                      "Couldn't parse city type in jingle music definition \"%s\".", value);
			if (!cityType.has_value())
			{
				return std::nullopt;
			}

			const std::optional<DovraClimateType> climateType =
			    tryParseMusicWord(JINGLE_CLIMATE_TYPE_WORDS, tokens.get(2), "Unrecognized climate type \"%s\".",
			                      "Couldn't parse climate type in jingle music definition \"%s\".", value);
			if (!climateType.has_value())
			{
				return std::nullopt;
			}

			definition.jingleCityType = *cityType;
			definition.jingleClimateType = *climateType;
			return definition;
		}
		case MusicType::Weather:
			if (!tryParseWeatherMusic(tokens, value, definition.weatherDef))
			{
				return std::nullopt;
			}

			return definition;
		}

		return std::nullopt;
	}
} // namespace

const std::vector<MusicDefinition> *MusicLibrary::tryGetList(MusicType type) const
{
	const auto iter = this->definitions.find(type);
	return (iter != this->definitions.end()) ? &iter->second : nullptr;
}

bool MusicLibrary::init(const char *filename)
{
	KeyValueFile keyValueFile;
	if (!keyValueFile.init(filename))
	{
		DebugLogErrorFormat("Couldn't init KeyValueFile \"%s\".", filename);
		return false;
	}

	this->load(keyValueFile);
	return true;
}

bool MusicLibrary::initFromText(const std::string &text, const char *filename)
{
	KeyValueFile keyValueFile;
	if (!keyValueFile.initFromText(text, filename))
	{
		DebugLogErrorFormat("Couldn't init KeyValueFile \"%s\".", filename);
		return false;
	}

	this->load(keyValueFile);
	return true;
}

void MusicLibrary::load(const KeyValueFile &keyValueFile)
{
	this->definitions.clear();
	for (int sectionIndex = 0; sectionIndex < keyValueFile.getSectionCount(); sectionIndex++)
	{
		const KeyValueFileSection &section = keyValueFile.getSection(sectionIndex);
		const std::string &sectionName = section.getName();
		const std::optional<MusicType> type = tryFindMusicWord(MUSIC_TYPE_WORDS, sectionName);
		if (!type.has_value())
		{
			DebugLogWarningFormat("Unrecognized music type \"%s\".", sectionName.c_str());
			DebugLogWarningFormat("Couldn't parse section type \"%s\".", sectionName.c_str());
			continue;
		}

		std::vector<MusicDefinition> &list = this->definitions[*type];
		for (int pairIndex = 0; pairIndex < section.getPairCount(); pairIndex++)
		{
			const auto &[key, value] = section.getPair(pairIndex);
			std::optional<MusicDefinition> definition = tryParseMusicDefinition(*type, value);
			if (!definition.has_value())
			{
				DebugLogWarningFormat("Couldn't parse value on music line \"%s\" in section \"%s\".", key.c_str(), sectionName.c_str());
				continue;
			}

			list.emplace_back(std::move(*definition));
		}
	}
}

int MusicLibrary::getMusicDefinitionCount(MusicType type) const
{
	const std::vector<MusicDefinition> *list = this->tryGetList(type);
	return (list != nullptr) ? static_cast<int>(list->size()) : -1;
}

const MusicDefinition *MusicLibrary::getMusicDefinition(MusicType type, int index) const
{
	const std::vector<MusicDefinition> *list = this->tryGetList(type);
	if (list == nullptr)
	{
		return nullptr;
	}

	const Span<const MusicDefinition> span(list->data(), static_cast<int>(list->size()));
	return &span.get(index);
}

const MusicDefinition *MusicLibrary::getRandomMusicDefinition(MusicType type, Random &random) const
{
	const std::vector<MusicDefinition> *list = this->tryGetList(type);
	if ((list == nullptr) || list->empty())
	{
		return nullptr;
	}

	const int index = random.next() % static_cast<int>(list->size());
	return &(*list)[static_cast<size_t>(index)];
}

const MusicDefinition *MusicLibrary::getRandomMusicDefinitionIf(MusicType type, Random &random, const Predicate &predicate) const
{
	const std::vector<MusicDefinition> *list = this->tryGetList(type);
	if ((list == nullptr) || list->empty())
	{
		return nullptr;
	}

	const int count = static_cast<int>(list->size());
	std::vector<int> indices(static_cast<size_t>(count));
	std::iota(indices.begin(), indices.end(), 0);
	for (int i = 0; i < (count - 1); i++)
	{
		const int offset = random.next() % (count - i);
		if (offset != 0)
		{
			std::swap(indices[static_cast<size_t>(i)], indices[static_cast<size_t>(i + offset)]);
		}
	}

	for (const int index : indices)
	{
		const MusicDefinition &definition = (*list)[static_cast<size_t>(index)];
		if (predicate(definition))
		{
			return &definition;
		}
	}

	return nullptr;
}
