#ifndef PRIMARY_ATTRIBUTE_POINTS_UI_H
#define PRIMARY_ATTRIBUTE_POINTS_UI_H

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "PrimaryAttributePointsRecord.h"

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "Math/Color.h"
#include "Math/Vector2i.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"
#include "UI/UiPivotType.h"

class Game;
class UiManager;

struct CharacterClassDefinition;

// Giving bonus points to the primary attributes one at a time, shared by the attribute screen and the level-up
// screen: the rows' element names under a screen's name prefix, the selection with its arrows and its live Up and
// Down buttons, the points moved in the record and the values that follow from the attributes.
namespace PrimaryAttributePointsUi
{
	constexpr Int2 UpDownImageOrigin(38, 48); // Beside strength; a row lower per attribute.
	constexpr int ROW_HEIGHT = 8;
	constexpr int MAX_WEIGHT_INDEX = 1; // The one derived value shown without a sign.

	// The button callback names in the order of the screens' tables: the eight attributes, then each
	// attribute's Up and Down.
	constexpr const char *AttributeCallbackNames[PrimaryAttributes::COUNT] = {
		"onStrengthButtonSelected", "onIntelligenceButtonSelected", "onWillpowerButtonSelected",   "onAgilityButtonSelected",
		"onSpeedButtonSelected",    "onEnduranceButtonSelected",    "onPersonalityButtonSelected", "onLuckButtonSelected"
	};

	constexpr const char *UpDownCallbackNames[PrimaryAttributes::COUNT * 2] = {
		"onStrengthUpButtonSelected",       "onStrengthDownButtonSelected",    "onIntelligenceUpButtonSelected",
		"onIntelligenceDownButtonSelected", "onWillpowerUpButtonSelected",     "onWillpowerDownButtonSelected",
		"onAgilityUpButtonSelected",        "onAgilityDownButtonSelected",     "onSpeedUpButtonSelected",
		"onSpeedDownButtonSelected",        "onEnduranceUpButtonSelected",     "onEnduranceDownButtonSelected",
		"onPersonalityUpButtonSelected",    "onPersonalityDownButtonSelected", "onLuckUpButtonSelected",
		"onLuckDownButtonSelected"
	};

	// "<prefix><name>TextBox" and "<prefix><name><Up|Down>Button".
	std::string getTextBoxElementName(const char *prefix, const char *name);
	std::string getUpDownButtonElementName(const char *prefix, const char *name, bool up);

	Int2 getUpDownImagePosition(int index);

	// The arrows beside the attribute, and only its Up and Down buttons live.
	void showSelection(const char *prefix, int index, const PrimaryAttributes &attributes, UiManager &uiManager);

	// Up spends a bonus point on the attribute; Down takes back a point given to it since the roll or the level,
	// so an attribute never drops below where it started. False when nothing moved.
	bool tryMovePoint(const PrimaryAttributePointsRecord &record, int index, bool up);

	// Stamina is strength plus endurance, spell points the class's multiplier times intelligence (truncated),
	// and the eight derived bonuses.
	void updateDerivedValues(const PrimaryAttributePointsRecord &record, const CharacterClassDefinition &classDef);

	void setText(UiManager &uiManager, const std::string &elementName, const std::string &text);
	void setAttributeText(const char *prefix, int index, const PrimaryAttributes &attributes, UiManager &uiManager);
	void setAttributeTexts(const char *prefix, const PrimaryAttributes &attributes, UiManager &uiManager);

	// Each derived value under its UI name; all but the maximum weight carry their sign.
	void setDerivedTexts(const char *prefix, const std::array<int32_t, PrimaryAttributes::COUNT> &derivedAttributes, UiManager &uiManager);

	// The pop-ups' pieces, made in code in the Classic space: a centred text (draw order 1), a dark box (0), and a
	// button (2) over its content element for the left button, or over the whole screen for either.
	constexpr Color PopUpTextColor(199, 199, 199, 255);
	constexpr Int2 PopUpCenter(159, 99);
	int createPopUpTextBox(Game &game, const char *name, const Int2 &position, const std::string &text, const char *fontName,
	                       const Color &color, int paletteID, int lineSpacing, int contextID);
	void createDarkImage(Game &game, const char *name, const Int2 &position, UiPivotType pivot, const Int2 &size, int contextID);
	void createPopUpButton(Game &game, const char *name, const Int2 &position, UiButtonCallback callback, const char *contentElementName,
	                       int contextID);

	// A pop-up context of draw order 1: "<namePrefix>TextBox" on "<namePrefix>Image", a margin larger and centred on
	// PopUpCenter, and "<namePrefix><buttonSuffix>" over the screen, closed by the button or by Back.
	int createMessagePopUp(Game &game, const char *contextName, const char *namePrefix, const char *buttonSuffix, const Int2 &textPosition,
	                       const std::string &text, const char *fontName, int margin, UiButtonCallback onClick,
	                       UiInputActionCallback onBack);

	template <void (*Select)(int), int Index> void onAttributeButton(MouseButtonType)
	{
		Select(Index);
	}

	template <void (*Move)(int, bool), int Index, bool Up> void onUpDownButton(MouseButtonType)
	{
		Move(Index, Up);
	}

	template <void (*Select)(int), void (*Move)(int, bool), size_t... I, size_t... J, typename... Extra>
	constexpr std::array<UiButtonCallbackEntry, sizeof...(I) + sizeof...(J) + sizeof...(Extra)>
	makeButtonCallbacks(std::index_sequence<I...>, std::index_sequence<J...>, Extra... extra)
	{
		return { { UiButtonCallbackEntry { AttributeCallbackNames[I], &onAttributeButton<Select, static_cast<int>(I)> }...,
			       UiButtonCallbackEntry { UpDownCallbackNames[J], &onUpDownButton<Move, static_cast<int>(J / 2), (J % 2) == 0> }...,
			       extra... } };
	}

	// A screen's button table: the 24 point buttons bound to its selection and point functions, then its own.
	template <void (*Select)(int), void (*Move)(int, bool), typename... Extra> constexpr auto makeButtonCallbacks(Extra... extra)
	{
		return makeButtonCallbacks<Select, Move>(std::make_index_sequence<PrimaryAttributes::COUNT>(),
		                                         std::make_index_sequence<PrimaryAttributes::COUNT * 2>(), extra...);
	}
} // namespace PrimaryAttributePointsUi

#endif
