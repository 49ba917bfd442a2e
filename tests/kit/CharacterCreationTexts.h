#ifndef TESTKIT_CHARACTER_CREATION_TEXTS_H
#define TESTKIT_CHARACTER_CREATION_TEXTS_H

#include "ExeImageBuilder.h"

namespace TestKit
{
	// The creation screens' executable texts that the kit plants, with carriage returns and "%s" markers as the
	// game's own have them, each padded with spaces to its item's length; and the class lists the class
	// screen describes.
	namespace CharacterCreationTexts
	{
		constexpr const char *ChooseClassCreation = "How will you choose\ryour class?";
		constexpr const char *ChooseName = "A %s! Name this %s:";
		constexpr const char *ChooseRace = "%s the %s,\rchoose a home.";
		constexpr const char *ConfirmRace = "%s, land of\rthe %s?";
		constexpr const char *ConfirmedRace1 = "%s %s of %s;\rhis %s, his.";
		constexpr const char *ConfirmedRace2 = "Know\ryour people:";
		constexpr const char *ConfirmedRace3 = "%s\rserve the %s.";
		constexpr const char *ConfirmedRace4 = "Now roll\ryour attributes.";

		// One line each, as long as its item, so that a box centres it as it is.
		constexpr const char *ChooseClassCreationGenerate = "Generate: answer questions and be given a class";
		constexpr const char *ChooseClassCreationSelect = "Select: pick a class from the list of classes";
		constexpr const char *ClassQuestionsIntro = "Answer truly, and your class will show.";
		constexpr const char *SuggestedClass = "Your answers point you to a class:";
		constexpr const char *ChooseClassList = "Choose your class from those below:";
		constexpr const char *ChooseGender = "Which are you, a man or a woman?";
		constexpr const char *ChooseGenderMale = "A man, and so shall my name be known";
		constexpr const char *ChooseGenderFemale = "A woman, and so shall my name be known";
		constexpr const char *DistributeClassPoints = "Spend your bonus points on the attributes";
		constexpr const char *ChooseAttributes = "Keep these attributes or roll again?";
		constexpr const char *ChooseAttributesSave = "Keep these and go on to choose your face";
		constexpr const char *ChooseAttributesReroll = "Roll all the attributes again from the top";
		constexpr const char *ChooseAppearance = "Choose the face that others will see";

		// The provinces' names; the sixth is long enough to widen the race confirmation.
		constexpr const char *ProvinceNames[] = { "Westmarch", "Ashfold",  "Highvale",
			                                      "Greywater", "Dunmoor",  "The Sunken Coast of the Southern Reaches",
			                                      "Coldbrook", "Emberfall" };

		// The texts above (every text of the screens read with a length), the province names, the shield lists {9, 10},
		// {}, {7}, {7, 8, 9, 10}, {} and the weapon lists {0, 1, 2}, {}, {7, 8}, {3}, {2}, {16, 17}, {}; a class without a
		// list of its own may use every weapon. The intelligence multipliers {0, 2, 1, 0, 2, 3, 0} give the first class
		// 1.5 spell points per intelligence; the classes from the seventh on cast no magic (0).
		ExePlants makeExePlants();

	} // namespace CharacterCreationTexts
} // namespace TestKit

#endif
