#ifndef CHOOSE_ATTRIBUTES_UI_STATE_H
#define CHOOSE_ATTRIBUTES_UI_STATE_H

#include "PrimaryAttributePointsUi.h"

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

#include "utilities/Buffer.h"

class DovraRandom;
class Game;
class Random;

struct CharacterCreationState;

struct ChooseAttributesUiState
{
	Game *game;
	int contextInstID;
	int initialPopUpContextInstID;
	int saveRerollContextInstID;
	int remainingPointsPopUpContextInstID;
	int portraitPopUpContextInstID;
	Buffer<int> headTextureIDs; // One owned UI texture per head of the file; empty when the file gives no heads.
	bool attributesAreSaved;    // Save was accepted with no bonus points left.
	int selectedAttributeIndex; // Whose Up and Down buttons are live; -1 while closed.

	ChooseAttributesUiState();
};

// The last creation screen: the new character's roll beside its paper doll. The player gives out the bonus
// points, saves or rerolls, picks a head, and Done starts the game. Four pop-ups made in code lead through it:
// the first prompt, save or reroll, points left, and the choice of a head.
namespace ChooseAttributesUI
{
	constexpr const char *ContextName = "ChooseAttributes";
	constexpr const char *NamespaceString = "ChooseAttributesUI";
	constexpr const char *ContextName_InitialPopUp = "ChooseAttributesInitialPopUp";
	constexpr const char *ContextName_SaveReroll = "ChooseAttributesSaveReroll";
	constexpr const char *ContextName_RemainingPointsPopUp = "ChooseAttributesRemainingPointsPopUp";
	constexpr const char *ContextName_PortraitPopUp = "ChooseAttributesPortraitPopUp";

	constexpr const char *BonusPointsTextBoxElementName = "ChooseAttributesBonusPointsTextBox";
	constexpr const char *PlayerHealthTextBoxElementName = "ChooseAttributesHealthTextBox";
	constexpr const char *PlayerStaminaTextBoxElementName = "ChooseAttributesStaminaTextBox";
	constexpr const char *PlayerSpellPointsTextBoxElementName = "ChooseAttributesSpellPointsTextBox";
	constexpr const char *GoldTextBoxElementName = "ChooseAttributesGoldTextBox";
	constexpr const char *PlayerHeadElementName = "ChooseAttributesPlayerHead";

	extern ChooseAttributesUiState state;

	// Rolls a new character from the record's race, gender and class: the attributes with four dice each, the
	// derived values, health and gold, and five dice of bonus points. Both generators run on.
	void randomizeStats(CharacterCreationState &record, Random &random, DovraRandom &dovraRandom);

	// Sets portrait 0, rolls, and opens under the first prompt with strength selected.
	void create(Game &game);

	// Frees the contexts and the head textures.
	void destroy();
	void update(double dt);

	void updatePrimaryAttributes();
	void updateDerivedAttributes();
	void updateBonusPoints();

	// Nothing once the attributes are saved.
	void onPrimaryAttributeButtonSelected(int index);
	void onPrimaryAttributeButtonUpDownSelected(int index, bool up);

	void onInitialPopUpBackButtonSelected(MouseButtonType mouseButtonType);
	void onInitialPopUpBackInputAction(const InputActionCallbackValues &values);

	// Save locks the attributes once every point is given and asks for a head; Reroll, or Back, rolls anew.
	void onSaveRerollSaveButtonSelected(MouseButtonType mouseButtonType);
	void onSaveRerollSaveInputAction(const InputActionCallbackValues &values);
	void onSaveRerollRerollButtonSelected(MouseButtonType mouseButtonType);
	void onSaveRerollRerollInputAction(const InputActionCallbackValues &values);
	void onSaveRerollBackInputAction(const InputActionCallbackValues &values);

	void onRemainingPointsPopUpBackButtonSelected(MouseButtonType mouseButtonType);
	void onRemainingPointsPopUpBackInputAction(const InputActionCallbackValues &values);
	void onPortraitPopUpBackButtonSelected(MouseButtonType mouseButtonType);
	void onPortraitPopUpBackInputAction(const InputActionCallbackValues &values);

	// Once saved: the left button shows the next head, the right one the previous, wrapping at both ends.
	void onPortraitButtonSelected(MouseButtonType mouseButtonType);

	// Before the save asks to save or reroll; after it starts the game.
	void onDoneButtonSelected(MouseButtonType mouseButtonType);

	// Back to the race.
	void onBackInputAction(const InputActionCallbackValues &values);

	constexpr auto ButtonCallbacks =
	    PrimaryAttributePointsUi::makeButtonCallbacks<onPrimaryAttributeButtonSelected, onPrimaryAttributeButtonUpDownSelected>(
	        UiButtonCallbackEntry { "onPortraitButtonSelected", onPortraitButtonSelected },
	        UiButtonCallbackEntry { "onDoneButtonSelected", onDoneButtonSelected });

	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onBackInputAction", onBackInputAction } };
} // namespace ChooseAttributesUI

#endif
