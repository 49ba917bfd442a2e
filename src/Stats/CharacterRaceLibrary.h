#ifndef CHARACTER_RACE_LIBRARY_H
#define CHARACTER_RACE_LIBRARY_H

#include <vector>

#include "CharacterRaceDefinition.h"

#include "utilities/Singleton.h"

class ExeData;

// The game's eight races in race order. Filled once at start-up and only read afterwards.
class CharacterRaceLibrary : public Singleton<CharacterRaceLibrary>
{
public:
	static constexpr int RACE_COUNT = 8;

private:
	std::vector<CharacterRaceDefinition> definitions;

public:
	virtual ~CharacterRaceLibrary() = default;

	// Replaces the definitions with the executable's races.
	void init(const ExeData &exeData);

	int getDefinitionCount() const;
	const CharacterRaceDefinition &getDefinition(int raceID) const; // A bad ID is fatal.
};

#endif
