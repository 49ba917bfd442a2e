#ifndef CREATURE_DEFINITION_LIBRARY_H
#define CREATURE_DEFINITION_LIBRARY_H

#include <vector>

#include "CreatureDefinition.h"

#include "utilities/Singleton.h"

class ExeData;

// The 24 creatures in index order, the last being the final boss. Filled once at start-up and only read
// afterwards.
class CreatureDefinitionLibrary : public Singleton<CreatureDefinitionLibrary>
{
public:
	static constexpr int CREATURE_COUNT = 24;
	static constexpr int FINAL_BOSS_INDEX = 23;

private:
	std::vector<CreatureDefinition> definitions;

public:
	virtual ~CreatureDefinitionLibrary() = default;

	// Replaces the definitions with the executable's creatures. A sound number past the sound names is one
	// error line and no sound name.
	void init(const ExeData &exeData);

	int getDefinitionCount() const;
	const CreatureDefinition &getDefinition(int creatureIndex) const; // A bad index is fatal.
};

#endif
