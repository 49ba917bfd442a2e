#include <optional>
#include <string>
#include <utility>

#include "CreatureDefinitionLibrary.h"
#include "EntityAnimationLibrary.h"
#include "EntityDefinitionLibrary.h"

#include "Stats/CharacterClassLibrary.h"
#include "debug/Debug.h"

namespace
{
	// The effects of each type by index, in the order the library holds them.
	struct DefLibraryVfxRun
	{
		VfxEntityAnimationType type;
		int count;
	};

	constexpr DefLibraryVfxRun DEF_LIBRARY_VFX_RUNS[] = {
		{ VfxEntityAnimationType::SpellProjectile, EntityAnimationLibrary::SPELL_VFX_COUNT },
		{ VfxEntityAnimationType::SpellExplosion, EntityAnimationLibrary::SPELL_VFX_COUNT },
		{ VfxEntityAnimationType::MeleeStrike, EntityAnimationLibrary::MELEE_STRIKE_VFX_COUNT },
		{ VfxEntityAnimationType::BowProjectile, 1 }
	};
} // namespace

void EntityDefinitionLibrary::init(const CharacterClassLibrary &charClassLibrary, const EntityAnimationLibrary &entityAnimLibrary)
{
	this->entries.clear();

	// The entry's animation when the animation library has one.
	const auto tryAdd = [this, &entityAnimLibrary](const std::optional<int> &animDefID, const std::string &what, EntityDefinitionKey &&key,
	                                               auto &&initDefinition)
	{
		if (!animDefID.has_value())
		{
			DebugLogError("No animation for " + what + "; it gets no entity definition.");
			return;
		}

		EntityDefinition definition;
		initDefinition(definition, EntityAnimationDefinition(entityAnimLibrary.getDefinition(*animDefID)));
		this->addDefinition(std::move(key), std::move(definition));
	};

	for (int creatureIndex = 0; creatureIndex < CreatureDefinitionLibrary::CREATURE_COUNT; creatureIndex++)
	{
		tryAdd(entityAnimLibrary.tryGetCreatureAnimDefID(creatureIndex), "creature " + std::to_string(creatureIndex + 1),
		       EntityDefinitionKey::makeCreature(creatureIndex),
		       [creatureIndex](EntityDefinition &def, EntityAnimationDefinition &&animDef)
		       { def.initEnemyCreature(creatureIndex, std::move(animDef)); });
	}

	for (int charClassID = 0; charClassID < charClassLibrary.getDefinitionCount(); charClassID++)
	{
		for (const bool male : { true, false })
		{
			EntityDefinitionKey key;
			key.initHumanEnemy(male, charClassID);
			tryAdd(entityAnimLibrary.tryGetHumanEnemyAnimDefID(male, charClassID),
			       std::string(male ? "male" : "female") + " human enemy " + std::to_string(charClassID), std::move(key),
			       [male, charClassID](EntityDefinition &def, EntityAnimationDefinition &&animDef)
			       { def.initEnemyHuman(male, charClassID, std::move(animDef)); });
		}
	}

	for (int climateType = 0; climateType < EntityAnimationLibrary::CLIMATE_COUNT; climateType++)
	{
		for (const bool male : { true, false })
		{
			EntityDefinitionKey key;
			key.initCitizen(male, climateType);
			tryAdd(entityAnimLibrary.tryGetCitizenAnimDefID(male, climateType),
			       std::string(male ? "male" : "female") + " citizen of climate " + std::to_string(climateType), std::move(key),
			       [male, climateType](EntityDefinition &def, EntityAnimationDefinition &&animDef)
			       { def.initCitizen(male, climateType, std::move(animDef)); });
		}
	}

	EntityDefinitionKey dropKey;
	dropKey.initContainer(true);
	tryAdd(entityAnimLibrary.tryGetPlayerItemDropContainerAnimDefID(), "the player's item drop container", std::move(dropKey),
	       [](EntityDefinition &def, EntityAnimationDefinition &&animDef) { def.initContainerPile(false, std::move(animDef)); });

	for (const DefLibraryVfxRun &run : DEF_LIBRARY_VFX_RUNS)
	{
		for (int index = 0; index < run.count; index++)
		{
			EntityDefinitionKey key;
			key.initVfx(run.type, index);
			tryAdd(entityAnimLibrary.tryGetVfxAnimDefID(run.type, index),
			       "visual effect " + std::to_string(static_cast<int>(run.type)) + " " + std::to_string(index), std::move(key),
			       [&run, index](EntityDefinition &def, EntityAnimationDefinition &&animDef)
			       { def.initVfx(run.type, index, std::move(animDef)); });
		}
	}
}

void EntityDefinitionLibrary::addDefinition(EntityDefinitionKey &&key, EntityDefinition &&definition)
{
	int existingID;
	if (this->tryGetDefinitionID(key, &existingID))
	{
		DebugLogWarningFormat("Already added entity definition (%d).", existingID);
		return;
	}

	this->entries.push_back(Entry { std::move(key), std::move(definition) });
}

bool EntityDefinitionLibrary::tryGetDefinitionID(const EntityDefinitionKey &key, int *outID) const
{
	for (int i = 0; i < static_cast<int>(this->entries.size()); i++)
	{
		if (this->entries[i].key == key)
		{
			*outID = i;
			return true;
		}
	}

	return false;
}

const EntityDefinition &EntityDefinitionLibrary::getDefinition(int id) const
{
	DebugAssertIndex(id, static_cast<int>(this->entries.size()));
	return this->entries[id].definition;
}

int EntityDefinitionLibrary::getDefinitionCount() const
{
	return static_cast<int>(this->entries.size());
}
