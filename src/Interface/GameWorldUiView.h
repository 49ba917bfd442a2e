#ifndef GAME_WORLD_UI_VIEW_H
#define GAME_WORLD_UI_VIEW_H

#include <array>
#include <cstdint>

#include "DebugVoxelVisibilityQuadtreeState.h"

#include "Assets/TextureAsset.h"
#include "Math/Rect.h"
#include "Math/Vector2i.h"
#include "UI/RenderElement2D.h"
#include "UI/UiPivotType.h"

class Player;
class Renderer;
class TextureManager;
class VoxelFrustumCullingChunk;

// The UI textures of the game-world screen, drawn straight into the renderer's texels (0xAABBGGRR): the status
// bars, the arrow cursors of classic steering, the red hurt overlay, the modern reticle and the debug view of
// the visibility quadtree. The caller owns every texture made here.
namespace GameWorldUiView
{
	constexpr const char *StatusPopUpFontName = "DOVRAFNT.DAT";
	constexpr const char *KeysFilename = "KEYS.CIF";
	constexpr const char *ArrowCursorsFilename = "ARROWS.CIF";
	constexpr const char *StatusGradientFilename = "STATUS.CIF";

	constexpr int CURSOR_REGION_COUNT = 9;

	// By cursor region (and arrow image).
	constexpr std::array<UiPivotType, CURSOR_REGION_COUNT> ArrowCursorPivotTypes = {
		UiPivotType::TopLeft,     UiPivotType::Top,        UiPivotType::TopRight, UiPivotType::BottomLeft, UiPivotType::Middle,
		UiPivotType::BottomRight, UiPivotType::MiddleLeft, UiPivotType::Bottom,   UiPivotType::MiddleRight
	};

	constexpr int STATUS_BARS_WIDTH = 24;
	constexpr int STATUS_BARS_HEIGHT = 26;
	constexpr int STATUS_BAR_WIDTH = 4;
	constexpr int HEALTH_BAR_X = 0;
	constexpr int STAMINA_BAR_X = 10;
	constexpr int SPELL_POINTS_BAR_X = 20;
	constexpr uint32_t HEALTH_BAR_COLOR = 0xff00b600;
	constexpr uint32_t STAMINA_BAR_COLOR = 0xff0000c3;
	constexpr uint32_t SPELL_POINTS_BAR_COLOR = 0xffcb0000;

	constexpr uint32_t PLAYER_HURT_COLOR = 0xff00007d;

	constexpr int RETICLE_SIZE = 7;
	constexpr uint32_t RETICLE_COLOR = 0xa0ffffff;

	constexpr uint32_t QUADTREE_OUTSIDE_COLOR = 0xc00000ff;
	constexpr uint32_t QUADTREE_INSIDE_COLOR = 0xc000ff00;
	constexpr uint32_t QUADTREE_PARTIAL_COLOR = 0xc000ffff;
	constexpr uint32_t QUADTREE_PLAYER_COLOR = 0xc0ffffff;

	// Texels of a bar: round(26 x current / maximum), half away from zero, within 0 to 26. A maximum of 0 or
	// less (a class without spell points) is an empty bar.
	int getStatusBarHeight(double current, double maximum);

	// The player's portrait on the bar: the race's trimmed heads of the sex, image portraitIndex.
	TextureAsset getPlayerPortraitTextureAsset(bool male, int raceID, int portraitIndex);

	// 24 x 26, cleared; -1 after an error line when it can't be made.
	int allocStatusBarsTexture(TextureManager &textureManager, Renderer &renderer);

	// Redraws the three bars for the player's values; a lock failure is logged and keeps the old texels.
	void updateStatusBarsTexture(int textureID, const Player &player, Renderer &renderer);

	// Arrow image i of "ARROWS.CIF"; fatal when it can't be made.
	int allocArrowCursorTexture(int index, TextureManager &textureManager, Renderer &renderer);

	// 320 texels across and high enough to keep the scene view's shape; at least 1 high, also for a window
	// minimised to no height.
	int getPlayerHurtTextureHeight(double aspectRatio, bool fullHeight);

	// A red checkerboard letting every other pixel of the scene through; fatal when it can't be made.
	int allocPlayerHurtTexture(double aspectRatio, bool fullHeight, Renderer &renderer);

	// A 7 x 7 white cross with a 3 x 3 gap at the centre; fatal when it can't be made.
	int allocModernModeReticleTexture(Renderer &renderer);

	// The nine classic steering regions in window pixels: top, middle and bottom bands of the classic scene
	// view, each split left, centre, right; every edge of the 320 x 200 layout rounded up.
	std::array<Rect, CURSOR_REGION_COUNT> makeNativeCursorRegions(int width, int height);

	// The compass slider's x for the player's yaw in degrees: 144 - 255 to 144.
	int getCompassSliderX(double yawDegrees);

	// The image of "STATUS.CIF" behind the portrait: 3 badly hurt, 2 drunk, 1 diseased, else 0.
	int getStatusGradientIndex(const Player &player);

	// One texture per level, 2^L texels square; a level that can't be made is logged and left out.
	DebugVoxelVisibilityQuadtreeState allocDebugVoxelVisibilityQuadtreeState(Renderer &renderer);
	void freeDebugVoxelVisibilityQuadtreeState(DebugVoxelVisibilityQuadtreeState &state, Renderer &renderer);

	// Fills every level's texture from the chunk's tree, columns mirrored; the player's leaf (x, z within the
	// chunk) is white.
	void updateDebugVoxelVisibilityQuadtree(const DebugVoxelVisibilityQuadtreeState &state, const VoxelFrustumCullingChunk &chunk,
	                                        int playerLeafX, int playerLeafZ, Renderer &renderer);

	// The made levels side by side along the window's bottom-left corner, each texel 2 x 2 pixels; the number
	// of elements written.
	constexpr int DEBUG_QUADTREE_PIXELS_PER_TEXEL = 2;
	int makeDebugVoxelVisibilityQuadtreeElements(const DebugVoxelVisibilityQuadtreeState &state, const Int2 &windowDims,
	                                             std::array<RenderElement2D, DebugVoxelVisibilityQuadtreeState::LEVEL_COUNT> &outElements);
} // namespace GameWorldUiView

#endif
