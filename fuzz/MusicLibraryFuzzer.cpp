#include <cstddef>
#include <cstdint>
#include <string>

#include "Audio/MusicLibrary.h"
#include "Audio/MusicUtils.h"
#include "Math/Random.h"
#include "kit/FuzzSupport.h"
#include "utilities/KeyValueFile.h"
#include "utilities/KeyValueFileSection.h"
#include "utilities/String.h"

namespace
{
	constexpr const char *MUSIC_TYPE_NAMES[] = { "CharacterCreation", "Cinematic", "Interior", "Jingle",
		                                         "MainMenu",          "Night",     "Swimming", "Weather" };
} // namespace

// The input is the text of "MusicDefinitions.txt". The library takes every file the key-value reader takes;
// each type's list holds at most one definition per line of its sections, all of that type, and the random
// picks answer one of them or none.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const std::string text(reinterpret_cast<const char *>(data), size);
	KeyValueFile file;
	const bool isKeyValueFile = file.initFromText(text, "MusicDefinitions.txt");

	MusicLibrary library;
	if (library.initFromText(text, "MusicDefinitions.txt") != isKeyValueFile)
	{
		__builtin_trap();
	}

	if (!isKeyValueFile)
	{
		return 0;
	}

	Random random(static_cast<uint32_t>(size));
	for (int typeIndex = 0; typeIndex <= static_cast<int>(MusicType::Weather); typeIndex++)
	{
		const MusicType type = static_cast<MusicType>(typeIndex);
		const int count = library.getMusicDefinitionCount(type);
		int lineCount = 0;
		bool hasSection = false;
		for (int i = 0; i < file.getSectionCount(); i++)
		{
			const KeyValueFileSection &section = file.getSection(i);
			if (String::caseInsensitiveEquals(section.getName(), MUSIC_TYPE_NAMES[typeIndex]))
			{
				lineCount += section.getPairCount();
				hasSection = true;
			}
		}

		if ((count > lineCount) || ((count >= 0) != hasSection))
		{
			__builtin_trap();
		}

		for (int i = 0; i < count; i++)
		{
			if (library.getMusicDefinition(type, i)->type != type)
			{
				__builtin_trap();
			}
		}

		const MusicDefinition *picked = library.getRandomMusicDefinition(type, random);
		const MusicDefinition *filtered = library.getRandomMusicDefinitionIf(type, random, [](const MusicDefinition &) { return true; });
		if (((picked == nullptr) != (count <= 0)) || ((filtered == nullptr) != (count <= 0)))
		{
			__builtin_trap();
		}
	}

	MusicUtils::getRandomDungeonMusicDefinition(random, library);
	MusicUtils::getMainQuestCinematicGoodMusicDefinition(random, library);
	return 0;
}
