#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "CreatureDefinitionLibrary.h"

#include "Assets/ExeData.h"
#include "debug/Debug.h"

namespace
{
	// The ghosts among the creatures.
	constexpr int GHOST_CREATURE_INDICES[] = { 11, 14 };

	bool isGhostCreatureIndex(int creatureIndex)
	{
		for (const int ghostIndex : GHOST_CREATURE_INDICES)
		{
			if (creatureIndex == ghostIndex)
			{
				return true;
			}
		}

		return false;
	}
} // namespace

CreatureDefinition::CreatureDefinition()
{
	std::memset(this->name, 0, sizeof(this->name));
	this->level = 0;
	this->hitPoints = { 0, 0 };
	this->baseExp = 0;
	this->expMultiplier = 0;
	this->sound = 0;
	std::memset(this->soundName, 0, sizeof(this->soundName));
	this->damage = { 0, 0 };
	this->magicEffects = 0;
	this->scale = 0;
	this->yOffset = 0;
	this->hasCorpse = false;
	this->blood = 0;
	this->diseaseChances = 0;
	this->attributes.fill(0);
	this->lootChance = 0;
	this->ghost = false;
}

void CreatureDefinitionLibrary::init(const ExeData &exeData)
{
	const ExeDataEntities &entities = exeData.entities;
	this->definitions.clear();
	for (int i = 0; i < CREATURE_COUNT; i++)
	{
		const bool isFinalBoss = i == FINAL_BOSS_INDEX;
		CreatureDefinition def;
		const std::string &name = isFinalBoss ? entities.finalBossName : entities.creatureNames[i];
		std::snprintf(def.name, sizeof(def.name), "%s", name.c_str());
		def.level = static_cast<uint8_t>(entities.creatureLevels[i]);
		def.hitPoints = { entities.creatureHitPoints[i].first, entities.creatureHitPoints[i].second };
		def.baseExp = static_cast<int>(entities.creatureBaseExperience[i]);
		def.expMultiplier = static_cast<uint8_t>(entities.creatureExperienceMultipliers[i]);
		def.sound = static_cast<uint8_t>(entities.creatureSounds[i]);
		if (def.sound < static_cast<int>(entities.creatureSoundNames.size()))
		{
			std::snprintf(def.soundName, sizeof(def.soundName), "%s", entities.creatureSoundNames[def.sound].c_str());
		}
		else
		{
			DebugLogErrorFormat("Creature %d has sound %d, past the %d sound names; it has no sound name.", i, def.sound,
			                    static_cast<int>(entities.creatureSoundNames.size()));
		}

		def.damage = { entities.creatureDamages[i].first, entities.creatureDamages[i].second };
		def.magicEffects = entities.creatureMagicEffects[i];
		def.scale = entities.creatureScales[i];
		def.yOffset = entities.creatureYOffsets[i];
		def.hasCorpse = entities.creatureHasNoCorpse[i] == 0;
		def.blood = static_cast<uint8_t>(entities.creatureBlood[i]);
		def.diseaseChances = entities.creatureDiseaseChances[i];
		for (int j = 0; j < CreatureDefinition::ATTRIBUTE_COUNT; j++)
		{
			def.attributes[j] = entities.creatureAttributes[i][j];
		}

		def.lootChance = isFinalBoss ? 0 : static_cast<int>(entities.creatureLootChances[i]);
		def.ghost = isGhostCreatureIndex(i);
		this->definitions.push_back(def);
	}
}

int CreatureDefinitionLibrary::getDefinitionCount() const
{
	return static_cast<int>(this->definitions.size());
}

const CreatureDefinition &CreatureDefinitionLibrary::getDefinition(int creatureIndex) const
{
	DebugAssertIndex(creatureIndex, this->getDefinitionCount());
	return this->definitions[creatureIndex];
}
