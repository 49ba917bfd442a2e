#ifndef TESTKIT_READABLE_TEXTS_H
#define TESTKIT_READABLE_TEXTS_H

#include <array>

#include "ExeImageBuilder.h"

namespace TestKit
{
	// The executable's texts that a player of the complete installation reads, laid out as the program shows each: the
	// menus of the conversations (a title and its options, one line each, as the dark rows hold them), the camp box (its
	// title and options each ended by the '\r' the screen drops), the hours prompt, the pop-ups, the action texts of
	// thieving and locks, the province map's search title and its pop-ups (lines parted by '\r's and ended by one,
	// which the screen drops). A text the program shows as it stands holds no '\r', which it would show as nothing and
	// so run two words together, and no dialogue code, which it would show as it is.
	namespace ReadableTexts
	{
		// A conversation's boxes: each title, then its options in the order the box lists them.
		constexpr const char *CitizenModalTitle = "Yes? What is it?";
		constexpr const char *CitizenModalWhoAreYou = "Who are you?";
		constexpr const char *CitizenModalWhereIs = "Where is...";
		constexpr const char *CitizenModalRumors = "Any news?";
		constexpr const char *CitizenModalExit = "Farewell";
		constexpr const char *CitizenRumorsModalTitle = "What would you hear of?";
		constexpr const char *CitizenRumorsModalGeneral = "The talk of the town";
		constexpr const char *CitizenRumorsModalWork = "Work for hire";
		constexpr const char *EquipmentModalTitle = "What is your business here?";
		constexpr const char *EquipmentModalBuy = "Buy";
		constexpr const char *EquipmentModalSell = "Sell";
		constexpr const char *EquipmentModalRepair = "Repair";
		constexpr const char *EquipmentModalSteal = "Steal";
		constexpr const char *EquipmentModalExit = "Leave";
		constexpr const char *EquipmentBuyModalTitle = "What are you looking for?";
		constexpr const char *EquipmentBuyModalWeapons = "Weapons";
		constexpr const char *EquipmentBuyModalArmor = "Armour";
		constexpr const char *MagesGuildModalTitle = "How may the guild serve you?";
		constexpr const char *MagesGuildModalBuy = "Buy";
		constexpr const char *MagesGuildModalDetectMagic = "Identify an item";
		constexpr const char *MagesGuildModalSpellmaker = "Make a spell";
		constexpr const char *MagesGuildModalSteal = "Steal";
		constexpr const char *MagesGuildModalExit = "Leave";
		constexpr const char *MagesGuildPickItemModalTitle = "Which of our wares?";
		constexpr const char *MagesGuildPickItemModalPotions = "Potions";
		constexpr const char *MagesGuildPickItemModalMagicItems = "Magic items";
		constexpr const char *MagesGuildPickItemModalSpells = "Spells";
		constexpr const char *TavernModalTitle = "What'll it be, traveller?";
		constexpr const char *TavernModalBuyDrinks = "Buy a drink";
		constexpr const char *TavernModalGetARoom = "Rent a room";
		constexpr const char *TavernModalSneakIntoARoom = "Sneak into a room";
		constexpr const char *TavernModalRumors = "Rumours";
		constexpr const char *TavernModalExit = "Leave";
		constexpr const char *TempleModalTitle = "How may the temple aid you?";
		constexpr const char *TempleModalBless = "A blessing";
		constexpr const char *TempleModalCure = "Cure a disease";
		constexpr const char *TempleModalHeal = "Healing";
		constexpr const char *TempleModalExit = "Leave";

		// Where-is answers and the work rumour where no work is asked for.
		constexpr const char *CitizenRumorsModalWorkAskOutside = "Ask someone out in the streets.";
		constexpr const char *CitizenRumorsModalWorkAskInTown = "You had better ask in town.";
		constexpr const char *DirectionIsCityOnly = "You'll have to ask about that in town.";

		// The camp box, 156 pixels wide, and the hours prompt, which the typed hours follow on its line.
		constexpr const char *CampModalTitle = "Camp for how long?\r";
		constexpr const char *CampModalRestManualHours = "Rest for some hours\r";
		constexpr const char *CampModalRestUntilHealed = "Rest until healed\r";
		constexpr const char *HoursToRest = "Rest how many hours? ";

		// The pop-ups.
		constexpr const char *DoneRestingHealed = "You are rested and healed.";
		constexpr const char *DoneRestingWakeUp = "You wake, rested.";
		constexpr const char *EnemiesNearbyBeforeResting = "You can't rest with enemies near.";
		constexpr const char *EnemiesNearbyAfterResting = "Enemies wake you!";
		constexpr const char *AlreadyFullyRested = "You are already fully rested.";
		constexpr const char *CampingNotAllowed = "You can't camp here.";
		constexpr const char *TavernBedNotRented = "Rent a room to rest here.";
		constexpr const char *PalaceClosedAtNight = "The palace gates are shut for the night.";
		constexpr const char *ReadyToLevelUp = "You have gained a level!";
		constexpr const char *BonusPointsRemaining = "You still have points to spend.";
		constexpr const char *LogbookIsEmpty = "Your logbook holds no entries.";

		// The action texts of thieving: the steal mode's, a lock picked or not.
		constexpr const char *ThievingInteractionType = "Steal";
		constexpr const char *ThievingSuccess = "You pick the lock.";
		constexpr const char *ThievingSuccessChest = "You pick the chest's lock.";
		constexpr const char *ThievingFailure = "You have been seen!";
		constexpr const char *ThievingFailureChest = "The chest's lock holds.";

		// How a lock looks to the player, from the hardest to the easiest; the last is a lock held by magic.
		constexpr std::array<const char *, 14> LockDifficultyMessages = {
			"The lock is beyond your skill.", "The lock looks nearly impossible.", "The lock looks very hard.",
			"The lock looks hard.",           "The lock looks difficult.",         "The lock looks tricky.",
			"The lock looks fair.",           "The lock looks manageable.",        "The lock looks simple.",
			"The lock looks easy.",           "The lock looks very easy.",         "The lock will hardly hold.",
			"A child could open the lock.",   "The lock is held by magic."
		};

		// The province map's search title and its pop-ups.
		constexpr const char *SearchTitleText = "Which place do you seek?";
		constexpr const char *NoDestination = "You have not chosen\ra destination.\r";
		constexpr const char *DiseaseRiskOfDeath = "You are ill. To travel\rnow may cost your life.\r";

		// The texts above as plants for the kit's executable.
		ExePlants makeExePlants();
	} // namespace ReadableTexts
} // namespace TestKit

#endif
