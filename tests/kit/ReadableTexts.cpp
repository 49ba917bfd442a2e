#include <string>
#include <utility>
#include <vector>

#include "ReadableTexts.h"

namespace TestKit
{
	ExePlants ReadableTexts::makeExePlants()
	{
		using Text = std::pair<const char *, const char *>;
		const std::pair<const char *, std::vector<Text>> sections[] = {
			{ "Services",
			  { { "CitizenModalTitle", CitizenModalTitle },
			    { "CitizenModalWhoAreYou", CitizenModalWhoAreYou },
			    { "CitizenModalWhereIs", CitizenModalWhereIs },
			    { "CitizenModalRumors", CitizenModalRumors },
			    { "CitizenModalExit", CitizenModalExit },
			    { "CitizenRumorsModalTitle", CitizenRumorsModalTitle },
			    { "CitizenRumorsModalGeneral", CitizenRumorsModalGeneral },
			    { "CitizenRumorsModalWork", CitizenRumorsModalWork },
			    { "EquipmentModalTitle", EquipmentModalTitle },
			    { "EquipmentModalBuy", EquipmentModalBuy },
			    { "EquipmentModalSell", EquipmentModalSell },
			    { "EquipmentModalRepair", EquipmentModalRepair },
			    { "EquipmentModalSteal", EquipmentModalSteal },
			    { "EquipmentModalExit", EquipmentModalExit },
			    { "EquipmentBuyModalTitle", EquipmentBuyModalTitle },
			    { "EquipmentBuyModalWeapons", EquipmentBuyModalWeapons },
			    { "EquipmentBuyModalArmor", EquipmentBuyModalArmor },
			    { "MagesGuildModalTitle", MagesGuildModalTitle },
			    { "MagesGuildModalBuy", MagesGuildModalBuy },
			    { "MagesGuildModalDetectMagic", MagesGuildModalDetectMagic },
			    { "MagesGuildModalSpellmaker", MagesGuildModalSpellmaker },
			    { "MagesGuildModalSteal", MagesGuildModalSteal },
			    { "MagesGuildModalExit", MagesGuildModalExit },
			    { "MagesGuildPickItemModalTitle", MagesGuildPickItemModalTitle },
			    { "MagesGuildPickItemModalPotions", MagesGuildPickItemModalPotions },
			    { "MagesGuildPickItemModalMagicItems", MagesGuildPickItemModalMagicItems },
			    { "MagesGuildPickItemModalSpells", MagesGuildPickItemModalSpells },
			    { "TavernModalTitle", TavernModalTitle },
			    { "TavernModalBuyDrinks", TavernModalBuyDrinks },
			    { "TavernModalGetARoom", TavernModalGetARoom },
			    { "TavernModalSneakIntoARoom", TavernModalSneakIntoARoom },
			    { "TavernModalRumors", TavernModalRumors },
			    { "TavernModalExit", TavernModalExit },
			    { "TempleModalTitle", TempleModalTitle },
			    { "TempleModalBless", TempleModalBless },
			    { "TempleModalCure", TempleModalCure },
			    { "TempleModalHeal", TempleModalHeal },
			    { "TempleModalExit", TempleModalExit },
			    { "CitizenRumorsModalWorkAskOutside", CitizenRumorsModalWorkAskOutside },
			    { "CitizenRumorsModalWorkAskInTown", CitizenRumorsModalWorkAskInTown },
			    { "PalaceClosedAtNight", PalaceClosedAtNight } } },
			{ "Camping",
			  { { "ModalTitle", CampModalTitle },
			    { "ModalRestManualHours", CampModalRestManualHours },
			    { "ModalRestUntilHealed", CampModalRestUntilHealed },
			    { "HoursToRest", HoursToRest },
			    { "DoneRestingHealed", DoneRestingHealed },
			    { "DoneRestingWakeUp", DoneRestingWakeUp },
			    { "EnemiesNearbyBeforeResting", EnemiesNearbyBeforeResting },
			    { "EnemiesNearbyAfterResting", EnemiesNearbyAfterResting },
			    { "AlreadyFullyRested", AlreadyFullyRested },
			    { "CampingNotAllowed", CampingNotAllowed },
			    { "TavernBedNotRented", TavernBedNotRented } } },
			{ "Thieving",
			  { { "ThievingInteractionType", ThievingInteractionType },
			    { "ThievingSuccess", ThievingSuccess },
			    { "ThievingSuccessChest", ThievingSuccessChest },
			    { "ThievingFailure", ThievingFailure },
			    { "ThievingFailureChest", ThievingFailureChest } } },
			{ "Travel",
			  { { "SearchTitleText", SearchTitleText },
			    { "NoDestination", NoDestination },
			    { "DiseaseRiskOfDeath", DiseaseRiskOfDeath } } },
			{ "Status", { { "ReadyToLevelUp", ReadyToLevelUp } } },
			{ "CharacterCreation", { { "ChooseAttributesBonusPointsRemaining", BonusPointsRemaining } } },
			{ "Dialogue", { { "DirectionIsCityOnly", DirectionIsCityOnly } } },
			{ "Logbook", { { "IsEmpty", LogbookIsEmpty } } }
		};

		ExePlants plants;
		for (const auto &[section, texts] : sections)
		{
			for (const auto &[key, text] : texts)
			{
				plants[{ section, key }] = makeExeTextsPlant({ text });
			}
		}

		plants[{ "Status", "LockDifficultyMessages" }] = makeExeTextsPlant(LockDifficultyMessages);
		return plants;
	}
} // namespace TestKit
