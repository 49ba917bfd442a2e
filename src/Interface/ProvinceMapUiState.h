#ifndef PROVINCE_MAP_UI_STATE_H
#define PROVINCE_MAP_UI_STATE_H

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ProvinceMapUiMVC.h"

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "Input/MouseWheelScrollType.h"
#include "Math/Vector2i.h"
#include "UI/AnimationState.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

class Game;

struct ProvinceMapUiState
{
	Game *game;
	int contextInstID;
	int textPopUpContextInstID;
	int searchInputContextInstID;
	int searchResultsContextInstID;
	int diseaseWarningContextInstID;
	int backgroundTextureID;
	int searchParchmentTextureID;
	// By icon kind, then by highlight type.
	std::array<std::array<int, ProvinceMapUiView::HIGHLIGHT_TYPE_COUNT>, ProvinceMapUiView::ICON_KIND_COUNT> iconTextureIDs;
	AnimationState blinkState;
	int provinceID;        // Written by the world map before the switch.
	int hoveredLocationID; // -1 until the first hover.

	// Per location index: its outline image, -1 for a location without an icon.
	std::vector<int> highlightElementIDs;
	int locationTextBoxElementID;

	// The hovered name's measured size, so that the frame update measures only when the name changes.
	int measuredLocationID;
	Int2 measuredNameSize;

	ProvinceMapUiState();
};

// The map of one province: its picture, an icon for every location the player knows, the hovered location's
// name, the player's outline and the blinking outline of a selected journey, and the search, travel and back
// buttons.
namespace ProvinceMapUI
{
	constexpr const char *ContextName = "ProvinceMap";
	constexpr const char *NamespaceString = "ProvinceMapUI";
	constexpr const char *TextPopUpContextName = "ProvinceMapTextPopUp";
	constexpr const char *SearchInputContextName = "ProvinceMapSearchInputPopUp";
	constexpr const char *SearchResultsContextName = "ProvinceMapSearchResultsPopUp";
	constexpr const char *DiseaseWarningContextName = "ProvinceMapDiseaseWarningPopUp";

	constexpr const char *BackgroundImageName = "ProvinceMapBackgroundImage";
	constexpr const char *LocationTextBoxName = "ProvinceMapLocationTextBox";
	constexpr const char *LocationIconImageNameFormat = "ProvinceMapLocationIconImage %s(%d, %d)";
	constexpr const char *LocationHighlightImageNameFormat = "ProvinceMapLocationIconHighlightImage %s(%d, %d)";
	constexpr const char *TextPopUpTextBoxName = "ProvinceMapTextPopUpTextBox";
	constexpr const char *TextPopUpImageName = "ProvinceMapTextPopUpImage";
	constexpr const char *TextPopUpBackButtonName = "ProvinceMapTextPopUpBackButton";
	constexpr const char *SearchInputImageName = "ProvinceMapSearchInputImage";
	constexpr const char *SearchInputTitleTextBoxName = "ProvinceMapSearchInputTitleTextBox";
	constexpr const char *SearchInputTextBoxName = "ProvinceMapSearchInputTextEntryTextBox";
	constexpr const char *SearchResultsImageName = "ProvinceMapSearchResultsImage";
	constexpr const char *SearchResultsListBoxName = "ProvinceMapSearchResultsListBox";
	constexpr const char *SearchResultsUpButtonName = "ProvinceMapSearchResultsListBoxUpButton";
	constexpr const char *SearchResultsDownButtonName = "ProvinceMapSearchResultsListBoxDownButton";
	constexpr const char *DiseaseDescriptionTextBoxName = "ProvinceMapDiseaseWarningPopUpDescriptionTextBox";
	constexpr const char *DiseaseDescriptionImageName = "ProvinceMapDiseaseWarningPopUpDescriptionImage";
	constexpr const char *DiseaseYesTextBoxName = "ProvinceMapDiseaseWarningPopUpYesTextBox";
	constexpr const char *DiseaseYesImageName = "ProvinceMapDiseaseWarningPopUpYesImage";
	constexpr const char *DiseaseYesButtonName = "ProvinceMapDiseaseWarningPopUpYesButton";
	constexpr const char *DiseaseNoTextBoxName = "ProvinceMapDiseaseWarningPopUpNoTextBox";
	constexpr const char *DiseaseNoImageName = "ProvinceMapDiseaseWarningPopUpNoImage";
	constexpr const char *DiseaseNoButtonName = "ProvinceMapDiseaseWarningPopUpNoButton";

	// The classic buttons along the bottom, bounds inclusive.
	constexpr int BUTTON_TOP = 168;
	constexpr int BUTTON_BOTTOM = 194;
	constexpr int SEARCH_BUTTON_LEFT = 34;
	constexpr int SEARCH_BUTTON_RIGHT = 51;
	constexpr int TRAVEL_BUTTON_LEFT = 53;
	constexpr int TRAVEL_BUTTON_RIGHT = 70;
	constexpr int BACK_BUTTON_LEFT = 72;
	constexpr int BACK_BUTTON_RIGHT = 89;

	extern ProvinceMapUiState state;

	// The state's province must be set.
	void create(Game &game);
	void destroy();

	// Places the hovered name, refreshes the outlines and, while a journey is selected, advances the blink.
	void update(double dt);

	void onMouseMotion(Game &game, int dx, int dy);

	// The visible location nearest to a point of the classic screen (the lower index of equals) becomes the hovered
	// one; none visible is an error line and no change.
	void updateHoveredLocationID(const Int2 &classicPoint);

	// With the mouse where it is now.
	void updateHoveredLocationFromMouse();

	// The player's outline always; the destination's while a journey to it is selected and the blink is in its
	// shown part.
	void updateLocationHighlights();

	// The text over a parchment until a click or Back.
	void showTextPopUp(const std::string &text);

	// A left press at its own point: search, travel, back to the world map, or else the location nearest to it.
	void onMouseButtonChanged(Game &game, MouseButtonType mouseButtonType, const Int2 &position, bool pressed);
	void onBackInputAction(const InputActionCallbackValues &values);

	// Selects a location of the shown province: its estimate, or a note that the player is there.
	void trySelectLocation(int locationID);

	void onTravelButtonSelected();
	void showDiseaseWarningPopUp();

	void openSearch();
	void onSearchInputTextInput(std::string_view text);
	void onSearchInputAcceptInputAction(const InputActionCallbackValues &values);
	void onSearchInputBackInputAction(const InputActionCallbackValues &values);
	void onSearchInputBackspaceInputAction(const InputActionCallbackValues &values);
	void onSearchResultsListUpButtonSelected(MouseButtonType mouseButtonType);
	void onSearchResultsListDownButtonSelected(MouseButtonType mouseButtonType);
	void onSearchResultsMouseScrollChanged(Game &game, MouseWheelScrollType type, const Int2 &position);
	void onSearchResultsBackInputAction(const InputActionCallbackValues &values);

	constexpr std::array<UiButtonCallbackEntry, 0> ButtonCallbacks {};
	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onBackInputAction", onBackInputAction } };
} // namespace ProvinceMapUI

#endif
