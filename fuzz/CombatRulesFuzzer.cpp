#include <cstddef>
#include <cstdint>
#include <vector>

#include "Assets/ExeData.h"
#include "Entities/CreatureDefinition.h"
#include "Entities/DovraCombatUtils.h"
#include "Math/DovraRandom.h"
#include "Math/Random.h"
#include "Player/DovraPlayerUtils.h"
#include "Stats/CharacterClassLibrary.h"
#include "Stats/PrimaryAttributes.h"
#include "WorldMap/DovraCityType.h"
#include "kit/FuzzSupport.h"
#include "kit/GameTables.h"

namespace
{
	ExeData *exeData = nullptr;

	void readTables(TestKit::FuzzInput &input, ExeData &data)
	{
		ExeDataEntities &entities = data.entities;
		input.readInto(entities.creatureDiseaseChances);
		input.readInto(entities.diseaseGivingCreatureIDs);
		for (std::vector<uint8_t> &list : entities.creatureDiseaseLists)
		{
			list.resize(input.readU8() % 5);
			input.readInto(list);
		}

		input.readInto(entities.randomHealingTimeDiseaseIDs);
		input.readInto(entities.humanEnemyExperienceMultipliers);
		input.readInto(data.characterClasses.healthDice);
		data.thieving.thievingPickpocketJunkThreshold = input.readU16();
		data.thieving.thievingPickpocketMaxGold = input.readU8();
		data.thieving.thievingMagicallyHeldLockDifficultyThreshold = input.readU8();
	}

	PrimaryAttributes readAttributes(TestKit::FuzzInput &input)
	{
		PrimaryAttributes attributes;
		for (int i = 0; i < PrimaryAttributes::COUNT; i++)
		{
			attributes.get(i).maxValue = input.readU8();
		}

		return attributes;
	}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	exeData = new ExeData();
	TestKit::readImageExeData(*exeData);
	return 0;
}

// The input is the executable's disease, experience, health-die and thieving tables, then generator states and
// rounds of the combat and thieving rolls with values as their callers give them (levels of a byte, a thieving
// divisor that may be 0 or negative). No table may end the program or divide by zero.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TestKit::FuzzInput input(data, size);
	readTables(input, *exeData);
	CharacterClassLibrary::getInstance().init(*exeData);

	DovraRandom dovraRandom(input.readU32());
	Random random(input.readU32());
	volatile int sink = 0;
	for (int round = 0; round < 4; round++)
	{
		const PrimaryAttributes attributes = readAttributes(input);
		const int playerLevel = 1 + input.readU8();
		const int enemyLevel = static_cast<int8_t>(input.readU8());
		const int classID = input.readU8() % 32;
		const int raceID = input.readU8() % 8;
		const int thievingDivisor = static_cast<int8_t>(input.readU8());

		sink = sink + DovraPlayerUtils::calculateMaxHealthPoints(input.readU8() % CharacterClassLibrary::CLASS_COUNT, random);
		const DovraPlayerUtils::DerivedBonuses bonuses = DovraPlayerUtils::calculateTotalDerivedBonuses(attributes);
		sink = sink + DovraPlayerUtils::attemptThieving(1 + input.readU8(), thievingDivisor, playerLevel, attributes, dovraRandom);

		int entryID = -1, gold = 0;
		bool caught = false;
		const DovraCityType cityType = static_cast<DovraCityType>(input.readU8() % 3);
		sink = sink + DovraPlayerUtils::attemptPickpocket(cityType, thievingDivisor, playerLevel, attributes, dovraRandom, *exeData,
		                                                  &entryID, &gold, &caught);
		sink = sink + DovraPlayerUtils::getLockDifficultyMessageIndex(1 + input.readU8(), thievingDivisor, playerLevel, attributes,
		                                                              *exeData, dovraRandom);

		const int enemyLimit = DovraCombatUtils::getEnemyToHitLimit(enemyLevel, playerLevel, bonuses.bonusToDefend, classID);
		const int playerLimit = DovraCombatUtils::getPlayerToHitLimit(playerLevel, raceID, bonuses.bonusToHit, enemyLevel, classID - 1);
		sink = sink + DovraCombatUtils::rollToHit(enemyLimit, dovraRandom) + DovraCombatUtils::rollToHit(playerLimit, dovraRandom);

		const int damageMin = input.readU8();
		const int damageMax = input.readU8();
		sink = sink + DovraCombatUtils::rollDamage(damageMin, damageMax, random) +
		       DovraCombatUtils::rollBareHandedDamage(input.readU8(), random);
		sink = sink + DovraCombatUtils::rollDoorBash(attributes.get(PrimaryAttributes::STRENGTH).maxValue, input.readU8(), random);

		const DovraCombatUtils::Affliction affliction =
		    DovraCombatUtils::rollCreatureAffliction(input.readU8() % 24, raceID, classID, *exeData, dovraRandom);
		sink = sink + affliction.diseaseID + static_cast<int>(affliction.seconds);

		CreatureDefinition creatureDef;
		creatureDef.baseExp = static_cast<int>(input.readU32());
		creatureDef.expMultiplier = static_cast<int8_t>(input.readU8());
		creatureDef.hitPoints = { input.readU16(), input.readU16() };
		sink = sink + (DovraCombatUtils::getCreatureExperience(creatureDef) & 1) +
		       DovraCombatUtils::getHumanEnemyExperience(enemyLevel, input.readU8() % 3, *exeData);
	}

	return 0;
}
