#include <string>

#include "CreatureDefinitionLibrary.h"
#include "EntityDefinition.h"
#include "EntityUtils.h"

#include "Stats/CharacterClassLibrary.h"
#include "debug/Debug.h"

bool EntityUtils::isGhost(const EntityDefinition &entityDef)
{
	if ((entityDef.type != EntityDefinitionType::Enemy) || (entityDef.enemy.type != EnemyEntityDefinitionType::Creature))
	{
		return false;
	}

	return CreatureDefinitionLibrary::getInstance().getDefinition(entityDef.enemy.creatureIndex).ghost;
}

bool EntityUtils::tryGetDisplayName(const EntityDefinition &entityDef, const CharacterClassLibrary &charClassLibrary, std::string *outName)
{
	if (entityDef.type != EntityDefinitionType::Enemy)
	{
		return false;
	}

	switch (entityDef.enemy.type)
	{
	case EnemyEntityDefinitionType::Creature:
		*outName = CreatureDefinitionLibrary::getInstance().getDefinition(entityDef.enemy.creatureIndex).name;
		return true;
	case EnemyEntityDefinitionType::Human:
		*outName = charClassLibrary.getDefinition(entityDef.enemy.charClassDefID).name;
		return true;
	}

	DebugCrash("Not implemented: " + std::to_string(static_cast<int>(entityDef.enemy.type)));
}
