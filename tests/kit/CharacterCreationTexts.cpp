#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "CharacterCreationTexts.h"

namespace TestKit
{
	namespace
	{
		struct PlantedText
		{
			const char *key;
			const char *text;
			int length; // Of the item, in both editions' exe-strings files.
		};

		const PlantedText PlantedTexts[] = { { "ChooseClassCreation", CharacterCreationTexts::ChooseClassCreation, 39 },
			                                 { "ChooseName", CharacterCreationTexts::ChooseName, 30 },
			                                 { "ChooseRace", CharacterCreationTexts::ChooseRace, 30 },
			                                 { "ConfirmRace", CharacterCreationTexts::ConfirmRace, 31 },
			                                 { "ConfirmedRace1", CharacterCreationTexts::ConfirmedRace1, 34 },
			                                 { "ConfirmedRace2", CharacterCreationTexts::ConfirmedRace2, 34 },
			                                 { "ConfirmedRace3", CharacterCreationTexts::ConfirmedRace3, 34 },
			                                 { "ConfirmedRace4", CharacterCreationTexts::ConfirmedRace4, 34 },
			                                 { "ChooseClassCreationGenerate", CharacterCreationTexts::ChooseClassCreationGenerate, 47 },
			                                 { "ChooseClassCreationSelect", CharacterCreationTexts::ChooseClassCreationSelect, 45 },
			                                 { "ClassQuestionsIntro", CharacterCreationTexts::ClassQuestionsIntro, 39 },
			                                 { "SuggestedClass", CharacterCreationTexts::SuggestedClass, 34 },
			                                 { "ChooseClassList", CharacterCreationTexts::ChooseClassList, 35 },
			                                 { "ChooseGender", CharacterCreationTexts::ChooseGender, 32 },
			                                 { "ChooseGenderMale", CharacterCreationTexts::ChooseGenderMale, 36 },
			                                 { "ChooseGenderFemale", CharacterCreationTexts::ChooseGenderFemale, 38 },
			                                 { "DistributeClassPoints", CharacterCreationTexts::DistributeClassPoints, 41 },
			                                 { "ChooseAttributes", CharacterCreationTexts::ChooseAttributes, 36 },
			                                 { "ChooseAttributesSave", CharacterCreationTexts::ChooseAttributesSave, 40 },
			                                 { "ChooseAttributesReroll", CharacterCreationTexts::ChooseAttributesReroll, 42 },
			                                 { "ChooseAppearance", CharacterCreationTexts::ChooseAppearance, 36 } };

		std::string pad(const PlantedText &planted)
		{
			std::string text = planted.text;
			text.resize(static_cast<size_t>(planted.length), ' ');
			return text;
		}

		// Each list's bytes, then its terminator.
		std::vector<uint8_t> makeListsPlant(const std::vector<std::vector<uint8_t>> &lists)
		{
			std::vector<uint8_t> bytes;
			for (const std::vector<uint8_t> &list : lists)
			{
				bytes.insert(bytes.end(), list.begin(), list.end());
				bytes.push_back(0xFF);
			}

			return bytes;
		}
	} // namespace

	ExePlants CharacterCreationTexts::makeExePlants()
	{
		ExePlants plants;
		for (const PlantedText &planted : PlantedTexts)
		{
			const std::string text = pad(planted);
			plants[{ "CharacterCreation", planted.key }] = std::vector<uint8_t>(text.begin(), text.end());
		}

		plants[{ "Locations", "CharCreationProvinceNames" }] =
		    makeExeTextsPlant(std::vector<std::string>(std::begin(ProvinceNames), std::end(ProvinceNames)));
		plants[{ "CharacterClasses", "AllowedShieldsLists" }] = makeListsPlant({ { 9, 10 }, {}, { 7 }, { 7, 8, 9, 10 }, {} });
		plants[{ "CharacterClasses", "MagicClassIntelligenceMultipliers" }] = { 0, 2, 1, 0, 2, 3, 0 };
		plants[{ "CharacterClasses", "AllowedWeaponsLists" }] = makeListsPlant({ { 0, 1, 2 }, {}, { 7, 8 }, { 3 }, { 2 }, { 16, 17 }, {} });
		return plants;
	}
} // namespace TestKit
