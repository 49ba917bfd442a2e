#include "EntityEncounterSpawnInfo.h"
#include "DovraEncounterUtils.h"

#include "Entities/EntityDefinition.h"
#include "Stats/CharacterClassLibrary.h"

namespace
{
	constexpr int CITY_GUARD_CLASS_ID = 16;

	bool isHumanEnemyOfClass(const EntityDefinition &def, int classID, const CharacterClassLibrary &charClassLibrary)
	{
		if ((def.type != EntityDefinitionType::Enemy) || (def.enemy.type != EnemyEntityDefinitionType::Human))
		{
			return false;
		}

		return charClassLibrary.getDefinition(def.enemy.charClassDefID).classID == classID;
	}
} // namespace

bool CityGuardEntityDefinitionPredicate(const EntityDefinition &def, const CharacterClassLibrary &charClassLibrary)
{
	return isHumanEnemyOfClass(def, CITY_GUARD_CLASS_ID, charClassLibrary);
}

bool CityGuardEntityDefinitionPredicate(const EntityDefinition &def)
{
	return CityGuardEntityDefinitionPredicate(def, CharacterClassLibrary::getInstance());
}

EntityEncounterSpawnInfo::Predicate MakeOriginalSpawnEntityDefinitionPredicate(int originalID,
                                                                               const CharacterClassLibrary &charClassLibrary)
{
	return [originalID, &charClassLibrary](const EntityDefinition &def)
	{
		if (originalID < DovraEncounterUtils::FIRST_HUMAN_SPAWN_ID)
		{
			return (def.type == EntityDefinitionType::Enemy) && (def.enemy.type == EnemyEntityDefinitionType::Creature) &&
			       ((def.enemy.creatureIndex + 1) == originalID);
		}

		return isHumanEnemyOfClass(def, originalID - DovraEncounterUtils::FIRST_HUMAN_SPAWN_ID, charClassLibrary);
	};
}

EntityEncounterSpawnInfo::Predicate MakeOriginalSpawnEntityDefinitionPredicate(int originalID)
{
	return MakeOriginalSpawnEntityDefinitionPredicate(originalID, CharacterClassLibrary::getInstance());
}
