#ifndef AUTOMAP_UI_MVC_H
#define AUTOMAP_UI_MVC_H

#include <array>
#include <string>

#include "DialogueDirectionsDetailEntry.h"
#include "Math/Color.h"
#include "Math/Vector2f.h"
#include "Math/Vector2i.h"
#include "Math/Vector3i.h"
#include "World/CardinalDirectionName.h"
#include "World/MapType.h"

#include "utilities/Buffer2D.h"

class Game;
class GameState;
class VoxelChunkManager;

// The automap's rules: where the picture starts, how the held arrows scroll it and what its labels say.
namespace AutomapUiModel
{
	constexpr double SCROLL_VOXELS_PER_SECOND = 100.0;

	// The scroll position that puts the block of the player's voxel (X, Z inside its chunk) at (112, 100) of the
	// classic screen.
	Double2 makeInitialOffset(int voxelX, int voxelZ);

	// What holding the left button for dt seconds at a point of the classic screen adds to the offset: one of the four
	// arrows moves X or Y by 100 voxels a second; anywhere else nothing.
	Double2 getScrollDelta(const Int2 &classicPoint, double dt);

	// "AutomapDirectionsDetailEntry_" with the building's name and its voxel in parentheses.
	std::string makeDirectionsEntryElementName(const DialogueDirectionsDetailEntry &entry);

	// Cities and main-quest dungeons are named (the instance's own name first); other places show no name.
	std::string getLocationName(const GameState &gameState);
} // namespace AutomapUiModel

// The automap's picture: 3 x 3 texels per voxel of the 3 x 3 chunks around the player, world +X running down and +Z
// to the left, so north is up.
namespace AutomapUiView
{
	constexpr Color ColorFloor(0, 0, 0, 0);
	constexpr Color ColorWall(130, 89, 48, 255);
	constexpr Color ColorRaised(97, 85, 60, 255);
	constexpr Color ColorDoor(146, 0, 0, 255);
	constexpr Color ColorLevelUp(0, 105, 0, 255);
	constexpr Color ColorLevelDown(0, 0, 255, 255);
	constexpr Color ColorDryChasm(20, 40, 40, 255);
	constexpr Color ColorWetChasm(109, 138, 174, 255);
	constexpr Color ColorLavaChasm(255, 0, 0, 255);
	constexpr Color ColorWildWall(109, 69, 32, 255);
	constexpr Color ColorWildDoor(255, 0, 0, 255);
	constexpr Color ColorNotImplemented(255, 0, 255, 255);
	constexpr Color ColorPlayerArrow(247, 255, 0, 255);

	constexpr int PIXELS_PER_VOXEL = 3;
	constexpr int WINDOW_CHUNKS = 3;
	constexpr int TEXTURE_SIZE = 576; // Texels across and down: 3 chunks of 64 voxels.

	// The picture is seen through this part of the classic screen.
	constexpr int CLIP_X = 25;
	constexpr int CLIP_Y = 40;
	constexpr int CLIP_WIDTH = 179;
	constexpr int CLIP_HEIGHT = 125;

	constexpr Color LabelTextColor(56, 16, 12, 255);
	constexpr const char *LabelFontName = "FONT_S.DAT";

	// The texels of the arrow inside the player's 3 x 3 block, (x right, y down), per compass direction.
	struct ArrowPattern
	{
		int count;
		std::array<Int2, 5> pixels;
	};

	extern const std::array<ArrowPattern, 8> PlayerArrowPatterns;

	// What the picture is drawn from. Outside the wilderness the level's width (X) and depth (Z) bound it.
	struct MapSource
	{
		const VoxelChunkManager *voxelChunkManager = nullptr;
		MapType mapType = MapType::None;
		Int2 levelDims; // Width and depth of the active level.
		Int2 playerChunk;
		Int2 playerVoxel; // X and Z inside the player's chunk.
		CardinalDirectionName direction = CardinalDirectionName::North;
	};

	// The running game's: its active map and level, the player's eye and facing.
	MapSource makeMapSource(const Game &game);

	// Redraws the 576 x 576 picture: every texel cleared, each loaded chunk of the window coloured, then the player's
	// arrow. A chunk that isn't loaded stays transparent. Each unexpected value is warned about once per picture.
	void drawMap(const MapSource &source, Buffer2D<Color> &texels);

	// Where the picture's top-left corner goes on the classic screen for the offset.
	Int2 getTexturePosition(const Double2 &offset);

	// The top-left of the texel column just right of the building's block.
	Int2 getDirectionsEntryPosition(const Int2 &texturePosition, const Int3 &voxel, const Int2 &playerChunk);
} // namespace AutomapUiView

#endif
