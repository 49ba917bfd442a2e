#include "WorldMapUiState.h"

WorldMapUiState::WorldMapUiState()
    : game(nullptr), contextInstID(-1), highlightedProvinceTextureID(-1), fastTravelRequested(false), frameSeconds(0.0),
      elapsedSeconds(0.0), targetSeconds(0.0), frameIndex(-1)
{
}

WorldMapUiState WorldMapUI::state;
