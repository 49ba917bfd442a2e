#ifndef CHOOSE_RACE_UI_STATE_H
#define CHOOSE_RACE_UI_STATE_H

#include <array>

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "Math/Vector2i.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

class Game;

struct ChooseRaceUiState
{
	Game *game;
	int contextInstID;
	int initialPopUpContextInstID;
	int provinceConfirmContextInstID;
	int provinceConfirmed1ContextInstID;
	int provinceConfirmed2ContextInstID;
	int provinceConfirmed3ContextInstID;
	int provinceConfirmed4ContextInstID;

	ChooseRaceUiState();
};

// The race by its home province on the map. Everything over the map is a pop-up made in code: the first
// prompt, a Yes/No confirmation of the clicked province and four pages of text, after which the attributes
// follow. A pop-up silences the map below it.
namespace ChooseRaceUI
{
	constexpr const char *ContextName = "ChooseRace";
	constexpr const char *NamespaceString = "ChooseRaceUI";
	constexpr const char *InitialPopUpContextName = "ChooseRaceInitialPopUp";
	constexpr const char *ProvinceConfirmContextName = "ChooseRaceProvinceConfirm";
	constexpr const char *ProvinceConfirmedContextNames[] = { "ChooseRaceProvinceConfirmed1", "ChooseRaceProvinceConfirmed2",
		                                                      "ChooseRaceProvinceConfirmed3", "ChooseRaceProvinceConfirmed4" };
	constexpr const char *NextContextName = "ChooseAttributes";

	constexpr const char *InitialPopUpTextureName = "ChooseRaceInitialPopUpTexture";
	constexpr const char *InitialPopUpTextBoxName = "ChooseRaceInitialPopUpTextBox";
	constexpr const char *InitialPopUpButtonName = "PopUpBackButton";
	constexpr const char *ProvinceConfirmTitleTextBoxName = "ProvinceConfirmPopUpTitleTextBox";
	constexpr const char *ProvinceConfirmTitleImageName = "ProvinceConfirmPopUpTitleImage";
	constexpr const char *ProvinceConfirmAcceptTextBoxName = "ProvinceConfirmPopUpAcceptTextBox";
	constexpr const char *ProvinceConfirmAcceptImageName = "ProvinceConfirmPopUpAcceptImage";
	constexpr const char *ProvinceConfirmAcceptButtonName = "ProvinceConfirmPopUpAcceptButton";
	constexpr const char *ProvinceConfirmCancelTextBoxName = "ProvinceConfirmPopUpCancelTextBox";
	constexpr const char *ProvinceConfirmCancelImageName = "ProvinceConfirmPopUpCancelImage";
	constexpr const char *ProvinceConfirmCancelButtonName = "ProvinceConfirmPopUpCancelButton";

	// Page n's elements: "ProvinceConfirmed<n>PopUpAcceptTextBox", "...Image" and "...Button".
	constexpr const char *ProvinceConfirmedTextBoxNameFormat = "ProvinceConfirmed%dPopUpAcceptTextBox";
	constexpr const char *ProvinceConfirmedImageNameFormat = "ProvinceConfirmed%dPopUpAcceptImage";
	constexpr const char *ProvinceConfirmedButtonNameFormat = "ProvinceConfirmed%dPopUpAcceptButton";

	extern ChooseRaceUiState state;

	// The map with the first prompt over it, and the other pop-ups' contexts, inactive.
	void create(Game &game);
	void destroy();
	void update(double dt);

	void onInitialPopUpBackButtonSelected(MouseButtonType mouseButtonType);
	void onInitialPopUpBackInputAction(const InputActionCallbackValues &values);

	// A left press on one of the eight outer provinces selects it.
	void onMouseButtonChanged(Game &game, MouseButtonType mouseButtonType, const Int2 &position, bool pressed);

	// Stores the province's race in the record and asks for confirmation, rebuilt for that province.
	void selectProvince(Game &game, int provinceID);

	// Yes opens the first page; No or Back brings the first prompt back.
	void onProvinceConfirmPopUpAcceptButtonSelected(MouseButtonType mouseButtonType);
	void onProvinceConfirmPopUpCancelButtonSelected(MouseButtonType mouseButtonType);
	void onProvinceConfirmPopUpBackInputAction(const InputActionCallbackValues &values);

	// Each page is dismissed by a click of either button anywhere or by Back; the fourth leads to the attributes.
	void onProvinceConfirmed1PopUpBackButtonSelected(MouseButtonType mouseButtonType);
	void onProvinceConfirmed2PopUpBackButtonSelected(MouseButtonType mouseButtonType);
	void onProvinceConfirmed3PopUpBackButtonSelected(MouseButtonType mouseButtonType);
	void onProvinceConfirmed4PopUpBackButtonSelected(MouseButtonType mouseButtonType);
	void onProvinceConfirmed1PopUpBackInputAction(const InputActionCallbackValues &values);
	void onProvinceConfirmed2PopUpBackInputAction(const InputActionCallbackValues &values);
	void onProvinceConfirmed3PopUpBackInputAction(const InputActionCallbackValues &values);
	void onProvinceConfirmed4PopUpBackInputAction(const InputActionCallbackValues &values);

	// Heard only while no pop-up is open.
	void onBackInputAction(const InputActionCallbackValues &values);

	constexpr std::array<UiButtonCallbackEntry, 0> ButtonCallbacks {};

	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onBackInputAction", onBackInputAction } };
} // namespace ChooseRaceUI

#endif
