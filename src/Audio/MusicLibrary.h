#ifndef MUSIC_LIBRARY_H
#define MUSIC_LIBRARY_H

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "MusicDefinition.h"
#include "MusicType.h"

#include "utilities/Singleton.h"

class KeyValueFile;
class Random;

// The music definitions of the audio data folder's MusicDefinitions.txt, by music type in file order. Each
// section is named after a music type (any letter case) and holds one "label=file[,field...]" line per
// definition; fields are split at commas and not trimmed. A bad section or line costs only itself.
// The process-wide one is MusicLibrary::getInstance(), filled once at start-up and read-only afterwards.
class MusicLibrary : public Singleton<MusicLibrary>
{
public:
	using Predicate = std::function<bool(const MusicDefinition &)>;

private:
	// A type has a list, possibly empty, once a section of it was read.
	std::unordered_map<MusicType, std::vector<MusicDefinition>> definitions;

	const std::vector<MusicDefinition> *tryGetList(MusicType type) const;
	void load(const KeyValueFile &keyValueFile);

public:
	virtual ~MusicLibrary() = default;

	// False only when the key-value reader refuses the file (missing, or a section name repeated exactly).
	bool init(const char *filename);

	// The same over text already in memory; the name stands for the file in messages.
	bool initFromText(const std::string &text, const char *filename);

	// -1 when the type has no list.
	int getMusicDefinitionCount(MusicType type) const;

	// Null when the type has no list; an index outside its list ends the program.
	const MusicDefinition *getMusicDefinition(MusicType type, int index) const;

	// One of the type's entries by the next draw modulo their count; null when there is none.
	const MusicDefinition *getRandomMusicDefinition(MusicType type, Random &random) const;

	// The first entry that passes in a shuffled order, so every passing entry is equally likely; null when
	// none passes. A list of n entries costs n - 1 draws, none for a single entry.
	const MusicDefinition *getRandomMusicDefinitionIf(MusicType type, Random &random, const Predicate &predicate) const;
};

#endif
