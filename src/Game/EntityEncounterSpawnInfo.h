#ifndef ENTITY_ENCOUNTER_SPAWN_INFO_H
#define ENTITY_ENCOUNTER_SPAWN_INFO_H

#include <cstdint>
#include <functional>

class CharacterClassLibrary;

struct EntityDefinition;

// A request to place a few enemies of one definition around the player: guards after a crime, or a random
// encounter.
struct EntityEncounterSpawnInfo
{
	using Predicate = std::function<bool(const EntityDefinition &)>;

	int32_t alertTier; // -1: no alert; else the first enemy placed calls out, and every one has this guard tier.
	bool isViolence;   // The alert: "HALT.VOC" after violence, "STPTHIEF.VOC" after theft.
	int32_t humanLevel;
	int32_t count;
	Predicate predicate; // The first library definition it accepts is the one placed.
};

// A human enemy of the city guard class (the game's class number 16). A definition naming a class the library
// doesn't have is fatal.
bool CityGuardEntityDefinitionPredicate(const EntityDefinition &def, const CharacterClassLibrary &charClassLibrary);
bool CityGuardEntityDefinitionPredicate(const EntityDefinition &def);

// The enemy of an original spawn ID: a creature numbered from 1 below 24, else a human enemy whose class number
// is the ID less 24.
EntityEncounterSpawnInfo::Predicate MakeOriginalSpawnEntityDefinitionPredicate(int originalID,
                                                                               const CharacterClassLibrary &charClassLibrary);
EntityEncounterSpawnInfo::Predicate MakeOriginalSpawnEntityDefinitionPredicate(int originalID);

#endif
