#ifndef CHARACTER_EQUIPMENT_UI_STATE_H
#define CHARACTER_EQUIPMENT_UI_STATE_H

#include <functional>
#include <string>

#include "CharacterSheetUiMVC.h"

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "Input/MouseWheelScrollType.h"
#include "Math/Color.h"
#include "Math/Vector2i.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

class Game;

struct CharacterEquipmentUiState
{
	Game *game;
	int contextInstID;
	int itemDetailContextInstID;
	int dropItemContextInstID;
	CharacterSheetUiView::DollElementIDs dollElementIDs; // Of the page's context, for the per-frame refresh.

	CharacterEquipmentUiState();
};

// The character sheet's second page: the paper doll, refreshed every frame, and the inventory as a list. A
// left click on a row equips or takes off its item, a right click shows its details, Drop puts one away.
// Slots are only emptied while the page is open, so a row keeps its slot; the inventory closes its gaps when
// the page closes.
namespace CharacterEquipmentUI
{
	constexpr const char *ContextName = "CharacterEquipment";
	constexpr const char *NamespaceString = "CharacterEquipmentUI";
	constexpr const char *ItemDetailContextName = "CharacterEquipmentItemDetail";
	constexpr const char *DropItemModalContextName = "CharacterEquipmentDropItemModal";
	constexpr const char *InventoryListBoxName = "CharacterEquipmentInventoryListBox";
	constexpr const char *InventoryListBoxHighlightName = "CharacterEquipmentInventoryListBoxHighlight";
	constexpr const char *ItemDetailTextBoxName = "CharacterEquipmentItemDetailTextBox";
	constexpr const char *ItemDetailBackButtonName = "CharacterEquipmentItemDetailBackButton";
	constexpr const char *DropItemTitleTextBoxName = "CharacterEquipmentDropItemModalTitleTextBox";
	constexpr const char *DropItemTitleImageName = "CharacterEquipmentDropItemModalTitleImage";
	constexpr const char *DropItemButtonTextBoxNameFormat = "CharacterEquipmentDropItemModalButton%dTextBox";
	constexpr const char *DropItemButtonImageNameFormat = "CharacterEquipmentDropItemModalButton%dImage";
	constexpr const char *DropItemButtonNameFormat = "CharacterEquipmentDropItemModalButton%d";
	constexpr const char *DropItemBackButtonName = "CharacterEquipmentDropItemModalBackButton";

	extern CharacterEquipmentUiState state;

	void create(Game &game);
	void destroy();

	// Places the highlight frame on the highlighted row while it lies wholly inside the list, and refreshes the
	// paper doll.
	void update(double dt);

	void onMouseScrollChanged(Game &game, MouseWheelScrollType type, const Int2 &position);

	// The pop-up over the page until a click anywhere or Back.
	void showItemDetail(const char *text, Color color);

	// A Yes/No question; Yes closes it and then accepts.
	void showDropItemMessageBox(const std::string &text, const std::function<void()> &onAccepted);

	void onInventoryListBoxUpButtonSelected(MouseButtonType mouseButtonType);
	void onInventoryListBoxDownButtonSelected(MouseButtonType mouseButtonType);
	void onExitButtonSelected(MouseButtonType mouseButtonType);
	void onSpellbookButtonSelected(MouseButtonType mouseButtonType);

	// One item of the highlighted row out of the inventory after a question: into a container on the floor
	// inside an interior, gone for good elsewhere. A highlight on no row does nothing.
	void onDropButtonSelected(MouseButtonType mouseButtonType);
	void onBackInputAction(const InputActionCallbackValues &values);

	constexpr UiButtonCallbackEntry ButtonCallbacks[] = { { "onInventoryListBoxUpButtonSelected", onInventoryListBoxUpButtonSelected },
		                                                  { "onInventoryListBoxDownButtonSelected", onInventoryListBoxDownButtonSelected },
		                                                  { "onExitButtonSelected", onExitButtonSelected },
		                                                  { "onSpellbookButtonSelected", onSpellbookButtonSelected },
		                                                  { "onDropButtonSelected", onDropButtonSelected } };

	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onBackInputAction", onBackInputAction } };
} // namespace CharacterEquipmentUI

#endif
