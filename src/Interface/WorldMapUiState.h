#ifndef WORLD_MAP_UI_STATE_H
#define WORLD_MAP_UI_STATE_H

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
};

namespace WorldMapUI
{
	constexpr const char *ContextName = "WorldMap";
	constexpr const char *NamespaceString = "WorldMapUI";

	extern WorldMapUiState state;
} // namespace WorldMapUI

#endif
