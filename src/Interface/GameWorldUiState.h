#ifndef GAME_WORLD_UI_STATE_H
#define GAME_WORLD_UI_STATE_H

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DialogueDirectionsDetailEntry.h"
#include "GameWorldInteractionType.h"
#include "GameWorldUiView.h"

#include "Entities/EntityInstance.h"
#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "Input/MouseWheelScrollType.h"
#include "Math/Rect.h"
#include "Math/Vector2i.h"
#include "UI/TextAlignment.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

class Game;
class GameWorldUiReactions;

// The player's condition when a conversation began, for the services that ask.
struct GameWorldPlayerStatusSnapshot
{
	int diseaseID = -1;
	double diseaseSeconds = 0.0;
	double paralysisSeconds = 0.0;
	double drunkenness = 0.0;
};

struct GameWorldUiState
{
	std::string pendingPopUpText; // Shown by create; fast travel leaves its arrival text here.
	Game *game;
	int contextID;
	int textPopUpContextID;
	int lootPopUpContextID;
	int campModalContextID;
	int campManualHoursModalContextID;
	int conversationModalContextID;
	int shopkeeperBackgroundContextID;
	int statusBarsTextureID;
	std::vector<int> keyTextureIDs;         // One per image of the key file, at most one per key slot.
	std::vector<int> arrowCursorTextureIDs; // One per cursor region.
	int playerHurtTextureID;
	int modernModeCursorTextureID;
	std::array<Rect, GameWorldUiView::CURSOR_REGION_COUNT> nativeCursorRegions; // Window pixels.
	std::pair<double, double> shownHealth, shownStamina, shownSpellPoints;      // Current and maximum the bars were drawn for.
	GameWorldInteractionType interactionType;
	double triggerTextRemainingSeconds;
	double actionTextRemainingSeconds;
	double effectTextRemainingSeconds;
	double playerHurtRemainingSeconds;
	std::string campManualHoursText; // The digits typed in the manual-hours modal.
	std::vector<DialogueDirectionsDetailEntry> whereIsDetailEntries;
	GameWorldPlayerStatusSnapshot playerStatusSnapshot;

	// The entity whose inventory the loot pop-up shows; looked up at every take, since the pool of
	// inventories may move while the pop-up is open.
	EntityInstanceID lootEntityID;
	std::function<void()> lootOnClosed;

	// What the world's outcomes reach while the screen exists; null otherwise.
	std::unique_ptr<GameWorldUiReactions> reactions;

	// Element IDs the frame update uses, found once by create; -1 when missing.
	int weaponImageID;
	int statusBarsImageID;
	int reticleImageID;
	int hurtImageID;
	int triggerTextBoxID;
	int actionTextBoxID;
	int effectTextBoxID;
	int campingHoursTextBoxID;
	int statusGradientImageID;
	int compassSliderID;
	int compassFrameID;
	std::vector<int> keyImageIDs; // By key image.

	GameWorldUiState();
	~GameWorldUiState();

	void updateNativeCursorRegions(int width, int height);
};

// The screen shown while the player walks the world: the scene with the weapon in hand and either the classic
// bottom bar (portrait, name, status bars, buttons, door keys) or, in the modern interface, the full window with
// a reticle. Over both: the compass, three timed text lines and the hurt overlay; pop-ups for texts, loot and
// camping pause the world while they are open.
namespace GameWorldUI
{
	constexpr const char *NamespaceString = "GameWorldUI";
	constexpr const char *ContextName = "GameWorld";

	constexpr const char *TextPopUpContextName = "GameWorldTextPopUp";
	constexpr const char *LootPopUpContextName = "GameWorldLootPopUp";
	constexpr const char *CampModalContextName = "GameWorldCampModal";
	constexpr const char *CampManualHoursModalContextName = "GameWorldCampManualHoursModal";
	constexpr const char *ConversationModalContextName = "GameWorldConversationModal";
	constexpr const char *ShopkeeperBackgroundContextName = "GameWorldShopkeeperBackground";

	constexpr const char *PlayerPortraitImageName = "GameWorldPlayerPortraitImage";
	constexpr const char *PlayerNameTextBoxName = "GameWorldPlayerNameTextBox";
	constexpr const char *TriggerTextBoxName = "GameWorldTriggerTextBox";
	constexpr const char *ActionTextBoxName = "GameWorldActionTextBox";
	constexpr const char *EffectTextBoxName = "GameWorldEffectTextBox";
	constexpr const char *CampingHoursTextBoxName = "GameWorldCampingHoursTextBox";
	constexpr const char *NoMagicImageName = "GameWorldNoMagicImage";
	constexpr const char *InterfaceImageName = "GameWorldInterfaceImage";
	constexpr const char *StatusGradientImageName = "GameWorldStatusGradientImage";
	constexpr const char *CompassSliderName = "GameWorldCompassSlider";
	constexpr const char *CompassFrameName = "GameWorldCompassFrame";
	constexpr const char *WeaponImageName = "GameWorldWeaponImage";
	constexpr const char *KeyImageNameFormat = "GameWorldKey%dImage";
	constexpr const char *PlayerStatusBarsImageName = "GameWorldPlayerStatusBarsImage";
	constexpr const char *ModernModeReticleImageName = "GameWorldModernModeReticleImage";
	constexpr const char *PlayerHurtImageName = "GameWorldPlayerHurtImage";

	// The classic bar's buttons, hidden in the modern interface.
	constexpr const char *ButtonNames[] = { "GameWorldCharacterSheetButton", "GameWorldWeaponToggleButton", "GameWorldMapButton",
		                                    "GameWorldStealButton",          "GameWorldStatusButton",       "GameWorldMagicButton",
		                                    "GameWorldLogbookButton",        "GameWorldUseItemButton",      "GameWorldCampButton",
		                                    "GameWorldScrollUpButton",       "GameWorldScrollDownButton" };

	constexpr const char *TextPopUpTextBoxName = "GameWorldTextPopUpTextBox";
	constexpr const char *TextPopUpImageName = "GameWorldTextPopUpImage";
	constexpr const char *TextPopUpBackButtonName = "GameWorldTextPopUpBackButton";
	constexpr const char *LootPopUpImageName = "GameWorldLootPopUpImage";
	constexpr const char *LootPopUpListBoxName = "GameWorldLootPopUpListBox";
	constexpr const char *LootPopUpListBoxUpButtonName = "GameWorldLootPopUpListBoxUpButton";
	constexpr const char *LootPopUpListBoxDownButtonName = "GameWorldLootPopUpListBoxDownButton";
	constexpr const char *LootPopUpBackButtonName = "GameWorldLootPopUpBackButton";
	constexpr const char *CampModalTitleImageName = "GameWorldCampModalTitleImage";
	constexpr const char *CampModalTitleTextBoxName = "GameWorldCampModalTitleTextBox";
	constexpr const char *CampModalManualHoursImageName = "GameWorldCampModalManualHoursImage";
	constexpr const char *CampModalManualHoursTextBoxName = "GameWorldCampModalManualHoursTextBox";
	constexpr const char *CampModalManualHoursButtonName = "GameWorldCampModalManualHoursButton";
	constexpr const char *CampModalUntilHealedImageName = "GameWorldCampModalUntilHealedImage";
	constexpr const char *CampModalUntilHealedTextBoxName = "GameWorldCampModalUntilHealedTextBox";
	constexpr const char *CampModalUntilHealedButtonName = "GameWorldCampModalUntilHealedButton";
	constexpr const char *CampModalBackButtonName = "GameWorldCampModalBackButton";
	constexpr const char *CampManualHoursModalImageName = "GameWorldCampManualHoursModalImage";
	constexpr const char *CampManualHoursModalTextBoxName = "GameWorldCampManualHoursModalTextBox";
	constexpr const char *CampManualHoursModalInputTextBoxName = "GameWorldCampManualHoursModalInputTextBox";
	constexpr const char *CampManualHoursModalBackButtonName = "GameWorldCampManualHoursModalBackButton";

	constexpr const char *LootFontName = "TEENYFNT.DAT";
	constexpr const char *CampFontName = "FONT_A.DAT";
	constexpr const char *LootPopUpFilename = "NEWPOP.IMG";

	constexpr double ACTION_TEXT_MIN_SECONDS = 2.25;
	constexpr double EFFECT_TEXT_MIN_SECONDS = 2.5;
	constexpr double TRIGGER_TEXT_MIN_SECONDS = 2.5;
	constexpr double TEXT_SECONDS_PER_CHARACTER = 0.05;
	constexpr int MAX_CAMP_HOURS_DIGITS = 3;

	extern GameWorldUiState state;

	// The game the screen was created for; only while the screen exists.
	Game &getGame();

	// max(0.05 s per character, the minimum).
	double getTextSeconds(const std::string &text, double minSeconds);

	void create(Game &game);
	void destroy();

	// Compass, weapon, bars, timed texts, the classic status gradient and arrow cursor, the hurt overlay.
	void update(double dt);

	// True when a pop-up or modal opens, false when it closes.
	void onPauseChanged(bool paused);

	// A key image for each key held, while the world runs.
	void updateDoorKeys();

	void setActionText(const std::string &text);
	void setInteractionType(GameWorldInteractionType type);

	// A click into the scene (primary: activate, secondary: inspect): what lies under the window point is used,
	// talked to or taken.
	void interactWithWorld(Game &game, const Int2 &windowPoint, bool primary, bool isGKeyHeld);

	void onMouseButtonChanged(Game &game, MouseButtonType type, const Int2 &position, bool pressed);
	void onMouseButtonHeld(Game &game, MouseButtonType type, const Int2 &position, double dt);
	void onWindowResized(int width, int height);

	// Pop-ups. The default closing disables the top-most context and lets the world run again; an own
	// closing callback must do the same.
	void closeTopMostPopUp();
	void showTextPopUp(const std::string &text, const std::string &fontName, TextAlignment alignment,
	                   const std::function<void()> &onClosed);
	void showTextPopUp(const std::string &text, const std::string &fontName, TextAlignment alignment);

	// The entity's inventory in a list: a click on a row takes that item, the last one taken closes it.
	void showLootPopUp(EntityInstanceID entityID, const std::function<void()> &onClosed);

	// A pop-up list's two 9 x 9 scroll buttons (their top-left corners given) and the wheel anywhere over its context.
	void createListBoxScrollControls(int listBoxID, const char *upButtonName, const Int2 &upPosition, const char *downButtonName,
	                                 const Int2 &downPosition, int contextID, const char *contextName);

	void showCampModal();
	void showCampManualHoursModal();
	void onCampManualHoursTextInput(std::string_view text);

	// The bar's buttons and the "GameWorld" actions. Nothing but the compass, the camp and the pause menu answers
	// while the player rests; an action answers only to its press.
	void onCharacterSheetButtonSelected(MouseButtonType mouseButtonType);
	void onWeaponToggleButtonSelected(MouseButtonType mouseButtonType);
	void onMapButtonSelected(MouseButtonType mouseButtonType); // Left: the automap, right: the world map.
	void onStealButtonSelected(MouseButtonType mouseButtonType);
	void onStatusButtonSelected(MouseButtonType mouseButtonType);
	void onMagicButtonSelected(MouseButtonType mouseButtonType);
	void onLogbookButtonSelected(MouseButtonType mouseButtonType);
	void onUseItemButtonSelected(MouseButtonType mouseButtonType);
	void onCampButtonSelected(MouseButtonType mouseButtonType);
	void onScrollUpButtonSelected(MouseButtonType mouseButtonType);
	void onScrollDownButtonSelected(MouseButtonType mouseButtonType);

	void onActivateInputAction(const InputActionCallbackValues &values); // The modern interface's only.
	void onInspectInputAction(const InputActionCallbackValues &values);  // The modern interface's only.
	void onCharacterSheetInputAction(const InputActionCallbackValues &values);
	void onToggleWeaponInputAction(const InputActionCallbackValues &values);
	void onAutomapInputAction(const InputActionCallbackValues &values);
	void onWorldMapInputAction(const InputActionCallbackValues &values);
	void onStealInputAction(const InputActionCallbackValues &values);
	void onStatusInputAction(const InputActionCallbackValues &values);
	void onCastMagicInputAction(const InputActionCallbackValues &values);
	void onLogbookInputAction(const InputActionCallbackValues &values);
	void onUseItemInputAction(const InputActionCallbackValues &values);
	void onCampInputAction(const InputActionCallbackValues &values);
	void onToggleCompassInputAction(const InputActionCallbackValues &values);
	void onPlayerPositionInputAction(const InputActionCallbackValues &values);
	void onPauseMenuInputAction(const InputActionCallbackValues &values); // While resting it only ends the rest.

	// The screen's built callbacks; the rest of its names stand in until they are built.
	constexpr UiButtonCallbackEntry ButtonCallbacks[] = { { "onCharacterSheetButtonSelected", onCharacterSheetButtonSelected },
		                                                  { "onWeaponToggleButtonSelected", onWeaponToggleButtonSelected },
		                                                  { "onMapButtonSelected", onMapButtonSelected },
		                                                  { "onStealButtonSelected", onStealButtonSelected },
		                                                  { "onStatusButtonSelected", onStatusButtonSelected },
		                                                  { "onMagicButtonSelected", onMagicButtonSelected },
		                                                  { "onLogbookButtonSelected", onLogbookButtonSelected },
		                                                  { "onUseItemButtonSelected", onUseItemButtonSelected },
		                                                  { "onCampButtonSelected", onCampButtonSelected },
		                                                  { "onScrollUpButtonSelected", onScrollUpButtonSelected },
		                                                  { "onScrollDownButtonSelected", onScrollDownButtonSelected } };
	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onActivateInputAction", onActivateInputAction },
		                                                            { "onInspectInputAction", onInspectInputAction },
		                                                            { "onCharacterSheetInputAction", onCharacterSheetInputAction },
		                                                            { "onToggleWeaponInputAction", onToggleWeaponInputAction },
		                                                            { "onAutomapInputAction", onAutomapInputAction },
		                                                            { "onWorldMapInputAction", onWorldMapInputAction },
		                                                            { "onStealInputAction", onStealInputAction },
		                                                            { "onStatusInputAction", onStatusInputAction },
		                                                            { "onCastMagicInputAction", onCastMagicInputAction },
		                                                            { "onLogbookInputAction", onLogbookInputAction },
		                                                            { "onUseItemInputAction", onUseItemInputAction },
		                                                            { "onCampInputAction", onCampInputAction },
		                                                            { "onToggleCompassInputAction", onToggleCompassInputAction },
		                                                            { "onPlayerPositionInputAction", onPlayerPositionInputAction },
		                                                            { "onPauseMenuInputAction", onPauseMenuInputAction } };
} // namespace GameWorldUI

#endif
