#ifndef CITIZEN_GEN_INFO_H
#define CITIZEN_GEN_INFO_H

struct EntityDefinition;

// The citizens of the current climate and the province's race, for cities and wildernesses.
struct CitizenGenInfo
{
	int maleEntityDefID;
	int femaleEntityDefID;
	const EntityDefinition *maleEntityDef; // In the entity definition library.
	const EntityDefinition *femaleEntityDef;
	int raceID;
};

#endif
