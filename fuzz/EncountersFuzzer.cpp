#include <cstddef>
#include <cstdint>
#include <optional>

#include "Assets/ExeData.h"
#include "Game/DovraEncounterUtils.h"
#include "Math/DovraRandom.h"
#include "Time/Clock.h"
#include "kit/FuzzSupport.h"

namespace
{
	constexpr int ROUND_COUNT = 8;

	ExeData *exeData = nullptr;

	void readTables(TestKit::FuzzInput &input, ExeData &data)
	{
		ExeDataEntities &entities = data.entities;
		input.readInto(entities.enemyEncounterChances);
		for (auto &row : entities.enemyEncounterTableIndices)
		{
			input.readInto(row);
		}

		for (auto &entry : entities.enemyEncounterTable)
		{
			input.readInto(entry);
		}

		input.readInto(entities.guardTypeChances);
		input.readInto(entities.guardLevelMinimums);
		data.thieving.thievingEntranceNoGuardsChance = input.readU8();
	}

	Clock readClock(TestKit::FuzzInput &input)
	{
		Clock clock;
		clock.init(input.readU8() % 24, input.readU8() % 60, 0);
		return clock;
	}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	exeData = new ExeData();
	return 0;
}

// The input is the executable's encounter and guard tables, then rounds of a generator state, a place, a step of
// the clock, the player's level and a die, each running the encounter check and the guard routine as the clock tick and
// the entity tick do. No table or state may end the program or make a roll loop forever.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TestKit::FuzzInput input(data, size);
	readTables(input, *exeData);

	volatile int sum = 0;
	for (int round = 0; round < ROUND_COUNT; round++)
	{
		DovraRandom random(input.readU32());
		const int zone = (input.readU8() % 6) - 1;
		const int interiorKind = DovraEncounterUtils::getInteriorKind(static_cast<DovraInteriorType>((input.readU8() % 12) - 1));
		const Clock oldClock = readClock(input);
		const Clock newClock = readClock(input);
		const uint8_t flags = input.readU8();
		const bool isResting = (flags & 1) != 0;
		const int playerLevel = static_cast<int8_t>(input.readU8());
		sum = sum + DovraEncounterUtils::rollDice(input.readU8(), random);
		if (DovraEncounterUtils::isCheckDue(oldClock, newClock, zone, isResting, (flags & 2) != 0, (flags & 4) != 0))
		{
			const std::optional<DovraEncounterUtils::EncounterRoll> roll =
			    DovraEncounterUtils::rollEncounter(zone, interiorKind, newClock.hours, isResting, playerLevel, exeData->entities, random);
			sum = sum + (roll.has_value() ? roll->count : 0);
		}

		const std::optional<int> cityType = ((flags & 8) != 0) ? std::optional<int>((flags >> 4) % 4) : std::nullopt;
		const std::optional<DovraEncounterUtils::GuardRoll> guards =
		    DovraEncounterUtils::rollGuards((flags & 128) != 0, playerLevel, cityType, *exeData, random);
		sum = sum + (guards.has_value() ? guards->count : 0);
	}

	return 0;
}
