#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "GameWorldStatusTexts.h"

namespace TestKit
{
	namespace
	{
		constexpr int EFFECTS_LIST_COUNT = 23;
		constexpr int EFFECT_NAME_COUNT = 8;
		constexpr int FIRST_DISEASE_ID = 10;
		constexpr int DISEASE_COUNT = 17;
		constexpr const char *NamedEffects[] = { "Fine", "Diseased", "Poisoned", "Hurt", "Drunk" };

		std::vector<uint8_t> makeTextPlant(const char *text)
		{
			return makeExeTextsPlant({ text });
		}

		template <typename Name> std::vector<std::string> makeNames(int count, Name name)
		{
			std::vector<std::string> names;
			for (int i = 0; i < count; i++)
			{
				names.push_back(name(i));
			}

			return names;
		}
	} // namespace

	const char *GameWorldStatusTexts::getEffectsListEntry(int index)
	{
		static const std::vector<std::string> entries = makeNames(
		    EFFECTS_LIST_COUNT, [](int i)
		    { return (i < static_cast<int>(std::size(NamedEffects))) ? std::string(NamedEffects[i]) : "Effect" + std::to_string(i); });
		return entries.at(static_cast<size_t>(index)).c_str();
	}

	const char *GameWorldStatusTexts::getEffectName(int index)
	{
		static const std::vector<std::string> names =
		    makeNames(EFFECT_NAME_COUNT, [](int i) { return (i == 0) ? std::string("Paralyzed") : "Name" + std::to_string(i); });
		return names.at(static_cast<size_t>(index)).c_str();
	}

	std::string GameWorldStatusTexts::getDiseaseName(int diseaseID)
	{
		return "Pox" + std::to_string(diseaseID);
	}

	ExePlants GameWorldStatusTexts::makeExePlants()
	{
		ExePlants plants;
		plants[{ "Status", "PopUp" }] = makeTextPlant(PopUp);
		plants[{ "Status", "Disease" }] = makeTextPlant(Disease);
		plants[{ "Status", "Effect" }] = makeTextPlant(Effect);
		plants[{ "Status", "EffectsList" }] = makeExeTextsPlant(makeNames(EFFECTS_LIST_COUNT, getEffectsListEntry));
		plants[{ "Status", "EffectNames" }] = makeExeTextsPlant(makeNames(EFFECT_NAME_COUNT, getEffectName));
		plants[{ "Status", "DiseaseNames" }] =
		    makeExeTextsPlant(makeNames(DISEASE_COUNT, [](int i) { return getDiseaseName(FIRST_DISEASE_ID + i); }));
		plants[{ "Calendar", "TimesOfDay" }] = makeExeTextsPlant(std::vector<std::string>(std::begin(TimesOfDay), std::end(TimesOfDay)));
		plants[{ "Travel", "NotSafeToTravel" }] = makeTextPlant(NotSafeToTravel);
		plants[{ "Travel", "NotAllowedToTravel" }] = makeTextPlant(NotAllowedToTravel);
		plants[{ "UI", "CurrentWorldPosition" }] = makeTextPlant(CurrentWorldPosition);
		plants[{ "UI", "InspectedEntityName" }] = makeTextPlant(InspectedEntityName);
		plants[{ "Status", "Date" }] = makeTextPlant(Date);
		plants[{ "Calendar", "WeekdayNames" }] = makeExeTextsPlant(std::vector<std::string>(WeekdayNames.begin(), WeekdayNames.end()));
		plants[{ "Calendar", "MonthNames" }] = makeExeTextsPlant(std::vector<std::string>(MonthNames.begin(), MonthNames.end()));
		const std::pair<const char *, const char *> restTexts[] = { { "SingularHourRemaining", SingularHourRemaining },
			                                                        { "PluralHoursRemaining", PluralHoursRemaining },
			                                                        { "SingularHourPassed", SingularHourPassed },
			                                                        { "PluralHoursPassed", PluralHoursPassed } };
		for (const auto &[key, text] : restTexts)
		{
			plants[{ "Camping", key }] = makeTextPlant(text);
		}

		plants[{ "Status", "KeyNames" }] = makeExeTextsPlant(std::vector<std::string>(KeyNames.begin(), KeyNames.end()));
		const std::pair<const char *, const char *> controllerTexts[] = { { "KeyPickedUp", KeyPickedUp },
			                                                              { "DoorUnlockedWithKey", DoorUnlockedWithKey },
			                                                              { "StaminaExhaustedRecover", StaminaExhaustedRecover },
			                                                              { "StaminaExhaustedDeath", StaminaExhaustedDeath },
			                                                              { "StaminaDrowning", StaminaDrowning },
			                                                              { "StaminaDrowningParalyzed", StaminaDrowningParalyzed },
			                                                              { "EnemyCorpseEmptyInventory", EnemyCorpseEmptyInventory },
			                                                              { "EnemyCorpseGold", EnemyCorpseGold },
			                                                              { "CitizenCorpseGold", CitizenCorpseGold } };
		for (const auto &[key, text] : controllerTexts)
		{
			plants[{ "Status", key }] = makeTextPlant(text);
		}

		return plants;
	}
} // namespace TestKit
