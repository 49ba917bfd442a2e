#ifndef WORLD_MAP_UI_STATE_H
#define WORLD_MAP_UI_STATE_H

#include <string>

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "Math/Vector2i.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

#include "utilities/Buffer.h"

class Game;

// The world map screen's state for the whole run. The province map sets the fast-travel request before it
// opens the world map to travel; the screen plays the journey's animation while it is set.
struct WorldMapUiState
{
	Game *game;
	int contextInstID;
	int highlightedProvinceTextureID; // -1 when none.
	Buffer<int> fastTravelTextureIDs; // One per animation frame, -1 where a frame's texture couldn't be made.
	bool fastTravelRequested;
	double frameSeconds;   // Towards the next animation frame.
	double elapsedSeconds; // Since the animation started.
	double targetSeconds;  // How long the animation plays.
	int frameIndex;

	WorldMapUiState();
	WorldMapUiState(const WorldMapUiState &) = delete;
	~WorldMapUiState();

	WorldMapUiState &operator=(const WorldMapUiState &) = delete;
};

// The continent's nine provinces with the player's own named: a click opens a province's map, the exit region,
// the Back button and Back return to the game world. While a journey is requested the horse runs in the middle for
// as long as the journey's length asks and every input is ignored; then the traveller arrives.
namespace WorldMapUI
{
	constexpr const char *ContextName = "WorldMap";
	constexpr const char *NamespaceString = "WorldMapUI";
	constexpr const char *HighlightedProvinceImageName = "WorldMapHighlightedProvinceImage";
	constexpr const char *FastTravelPopUpImageName = "WorldMapFastTravelPopUpImage";
	constexpr const char *HighlightedProvinceFilename = "OUTPROV.CIF";
	constexpr const char *PaletteFilename = "KORVANE.MNU";
	constexpr const char *FastTravelAnimationFilename = "HORSE.DFA";
	constexpr Int2 FAST_TRAVEL_POP_UP_POSITION { 160, 100 };

	extern WorldMapUiState state;

	void create(Game &game);
	void destroy();

	// While travelling: the animation's frame and time; the arrival once the time is up.
	void update(double dt);

	// A left press while browsing opens the province under the mouse or leaves by the exit region.
	void onMouseButtonChanged(Game &game, MouseButtonType mouseButtonType, const Int2 &position, bool pressed);

	void onBackButtonSelected(MouseButtonType mouseButtonType);
	void onBackInputAction(const InputActionCallbackValues &values);

	constexpr UiButtonCallbackEntry ButtonCallbacks[] = { { "onBackButtonSelected", onBackButtonSelected } };
	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onBackInputAction", onBackInputAction } };
} // namespace WorldMapUI

#endif
