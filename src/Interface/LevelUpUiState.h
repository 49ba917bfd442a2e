#ifndef LEVEL_UP_UI_STATE_H
#define LEVEL_UP_UI_STATE_H

#include "PrimaryAttributePointsUi.h"

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "Math/Vector2i.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

class Game;

struct LevelUpUiState
{
	Game *game;
	int contextInstID;
	int remainingPointsPopUpContextInstID;
	int selectedAttributeIndex; // Whose Up and Down buttons are live; -1 while closed.

	LevelUpUiState();
};

namespace LevelUpUiView
{
	constexpr const char *AppearanceTextFontName = "DOVRAFNT.DAT";
	constexpr Int2 RemainingPointsTextPosition(160, 100);
	constexpr int REMAINING_POINTS_MARGIN = 12; // Added to the text's size.
} // namespace LevelUpUiView

// A gained level: the player's sheet and paper doll with the level's bonus points to give out one at a time, as
// the attribute screen gives out a new character's. It is left only through Done (or Back, or the sheet's key),
// and only once every point is given.
namespace LevelUpUI
{
	constexpr const char *ContextName = "LevelUp";
	constexpr const char *NamespaceString = "LevelUpUI";
	constexpr const char *ContextName_RemainingPointsPopUp = "LevelUpRemainingPointsPopUp";
	constexpr const char *BonusPointsTextBoxElementName = "LevelUpBonusPointsTextBox";

	extern LevelUpUiState state;

	// Game's level-up record must be held.
	void create(Game &game);
	void destroy();
	void update(double dt);

	// The stamina and spell points that follow from the raised attributes, the derived values, and the player's
	// health, stamina and spell points against the new maxima.
	void updateDerivedAttributes();

	void onPrimaryAttributeButtonSelected(int index);
	void onPrimaryAttributeButtonUpDownSelected(int index, bool up);

	// With points left only the pop-up shows; else the attributes and the stamina and spell point maxima go to
	// the player, the record is let go and the game world opens.
	void onDoneButtonSelected(MouseButtonType mouseButtonType);
	void onBackInputAction(const InputActionCallbackValues &values);
	void onCharacterSheetInputAction(const InputActionCallbackValues &values);

	void onRemainingPointsPopUpBackButtonSelected(MouseButtonType mouseButtonType);
	void onRemainingPointsPopUpBackInputAction(const InputActionCallbackValues &values);

	constexpr auto ButtonCallbacks =
	    PrimaryAttributePointsUi::makeButtonCallbacks<onPrimaryAttributeButtonSelected, onPrimaryAttributeButtonUpDownSelected>(
	        UiButtonCallbackEntry { "onDoneButtonSelected", onDoneButtonSelected });

	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onBackInputAction", onBackInputAction },
		                                                            { "onCharacterSheetInputAction", onCharacterSheetInputAction } };
} // namespace LevelUpUI

#endif
