#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "AutomapUiMVC.h"

#include "Game/Game.h"
#include "Game/GameState.h"
#include "Math/Constants.h"
#include "Voxels/VoxelChunkManager.h"
#include "Voxels/VoxelTraitsDefinition.h"
#include "World/CardinalDirection.h"
#include "World/Chunk.h"
#include "World/LevelDefinition.h"
#include "World/MapDefinition.h"
#include "World/TransitionDefinition.h"
#include "WorldMap/LocationDefinition.h"
#include "WorldMap/LocationInstance.h"

#include "debug/Debug.h"

namespace
{
	// Inclusive bounds of a scroll arrow on the classic screen and the direction it moves the offset in.
	struct AutomapScrollArea
	{
		int left, top, right, bottom;
		Double2 direction;
	};

	constexpr AutomapScrollArea AutomapScrollAreas[] = { { 245, 41, 258, 54, Double2(1.0, 0.0) },
		                                                 { 284, 41, 297, 54, Double2(-1.0, 0.0) },
		                                                 { 264, 23, 277, 36, Double2(0.0, 1.0) },
		                                                 { 264, 60, 277, 73, Double2(0.0, -1.0) } };

	// The picture's corner is at 114 + floor(3 x offset X) across and 102 + floor(3 x offset Y) down; the initial offset
	// (Z - 127.5, -(X + 64.5)) then puts the block of the player's voxel (X, Z), 381 - 3 Z across and 192 + 3 X down the
	// picture, at (112, 100).
	constexpr double AUTOMAP_OFFSET_X_BASE = 127.5;
	constexpr double AUTOMAP_OFFSET_Y_BASE = 64.5;
	constexpr int AUTOMAP_TEXTURE_X_BASE = 114;
	constexpr int AUTOMAP_TEXTURE_Y_BASE = 102;

	// A column's colour, or the value outside the tables that made it ColorNotImplemented.
	struct AutomapColumnColor
	{
		Color color;
		const char *unexpectedWhat; // Null when the column is as expected.
		int unexpectedValue;
	};

	constexpr AutomapColumnColor makeColumnColor(const Color &color)
	{
		return AutomapColumnColor { color, nullptr, 0 };
	}

	constexpr AutomapColumnColor makeUnexpectedColumnColor(const char *what, int value)
	{
		return AutomapColumnColor { AutomapUiView::ColorNotImplemented, what, value };
	}

	// The wall colour of a transition: interior level changes go up or down, every other kind is a door.
	AutomapColumnColor getTransitionColor(const TransitionDefinition &transition, const Color &doorColor)
	{
		const int type = static_cast<int>(transition.type);
		if (type > static_cast<int>(TransitionType::InteriorLevelChange))
		{
			return makeUnexpectedColumnColor("transition type", type);
		}

		if (transition.type == TransitionType::InteriorLevelChange)
		{
			return makeColumnColor(transition.isLevelUp ? AutomapUiView::ColorLevelUp : AutomapUiView::ColorLevelDown);
		}

		return makeColumnColor(doorColor);
	}

	AutomapColumnColor getFloorColumnColor(const VoxelTraitsDefinition &floorTraits, const VoxelTraitsDefinition &wallTraits,
	                                       const TransitionDefinition *wallTransition, bool isWilderness)
	{
		using namespace AutomapUiView;
		const Color &wallColor = isWilderness ? ColorWildWall : ColorWall;
		const Color &doorColor = isWilderness ? ColorWildDoor : ColorDoor;
		switch (wallTraits.type)
		{
		case DovraVoxelType::None:
			return makeColumnColor((isWilderness && floorTraits.floor.isWildWallColored) ? ColorWildWall : ColorFloor);
		case DovraVoxelType::Wall:
			return (wallTransition != nullptr) ? getTransitionColor(*wallTransition, doorColor) : makeColumnColor(wallColor);
		case DovraVoxelType::Raised:
			return makeColumnColor(isWilderness ? ColorWildWall : ColorRaised);
		case DovraVoxelType::Diagonal:
			return makeColumnColor(ColorFloor);
		case DovraVoxelType::TransparentWall:
			return makeColumnColor((!isWilderness && wallTraits.transparentWall.collides) ? ColorWall : ColorFloor);
		case DovraVoxelType::Edge:
			if (isWilderness)
			{
				return makeColumnColor((wallTraits.edge.facing == VoxelFacing2D::PositiveZ) ? ColorWildWall : ColorFloor);
			}

			return makeColumnColor(ColorWall);
		case DovraVoxelType::Door:
			return makeColumnColor(doorColor);
		default:
			return makeUnexpectedColumnColor("wall data type", static_cast<int>(wallTraits.type));
		}
	}

	// Dry chasms are bridged by a wall voxel, wet and lava ones by a raised platform.
	AutomapColumnColor getChasmColumnColor(const VoxelTraitsDefinition &floorTraits, const VoxelTraitsDefinition &wallTraits,
	                                       bool isWilderness)
	{
		using namespace AutomapUiView;
		const Color &bridgeColor = isWilderness ? ColorWildWall : ColorRaised;
		switch (floorTraits.chasm.type)
		{
		case DovraChasmType::Dry:
			return makeColumnColor((wallTraits.type == DovraVoxelType::Wall) ? bridgeColor : ColorDryChasm);
		case DovraChasmType::Wet:
			return makeColumnColor((wallTraits.type == DovraVoxelType::Raised) ? bridgeColor : ColorWetChasm);
		case DovraChasmType::Lava:
			return makeColumnColor((wallTraits.type == DovraVoxelType::Raised) ? bridgeColor : ColorLavaChasm);
		default:
			return makeUnexpectedColumnColor("chasm type", static_cast<int>(floorTraits.chasm.type));
		}
	}

	AutomapColumnColor getColumnColor(const VoxelTraitsDefinition &floorTraits, const VoxelTraitsDefinition &wallTraits,
	                                  const TransitionDefinition *wallTransition, bool isWilderness)
	{
		switch (floorTraits.type)
		{
		case DovraVoxelType::Floor:
			return getFloorColumnColor(floorTraits, wallTraits, (wallTraits.type == DovraVoxelType::Wall) ? wallTransition : nullptr,
			                           isWilderness);
		case DovraVoxelType::Chasm:
			return getChasmColumnColor(floorTraits, wallTraits, isWilderness);
		default:
			return makeUnexpectedColumnColor("floor data type", static_cast<int>(floorTraits.type));
		}
	}

	// What one picture has warned about: each unexpected value once, however many voxels hold it.
	class AutomapWarnings
	{
	private:
		std::vector<std::pair<const char *, int>> warned;

	public:
		void warn(const AutomapColumnColor &columnColor)
		{
			const std::pair<const char *, int> key(columnColor.unexpectedWhat, columnColor.unexpectedValue);
			if (std::find(this->warned.begin(), this->warned.end(), key) == this->warned.end())
			{
				this->warned.emplace_back(key);
				DebugLogWarningFormat("Unrecognized %s \"%d\".", columnColor.unexpectedWhat, columnColor.unexpectedValue);
			}
		}
	};

	// One chunk of the window, (windowX, windowZ) 0 to 2 from the north-east corner's chunk.
	void drawAutomapChunk(const AutomapUiView::MapSource &source, const VoxelChunk &chunk, int windowX, int windowZ,
	                      AutomapWarnings &warnings, Buffer2D<Color> &texels)
	{
		const Int2 chunkPosition = chunk.getPosition();
		const bool isWilderness = source.mapType == MapType::Wilderness;
		const bool hasTransitions = !chunk.getTransitionDefPositions().empty();
		const bool hasWallLayer = chunk.getHeight() > 1;
		const VoxelTraitsDefinition airTraits;

		// Outside the wilderness only the level's own voxels are drawn.
		int endX = Chunk::WIDTH;
		int endZ = Chunk::DEPTH;
		if (!isWilderness)
		{
			if ((chunkPosition.x < 0) || (chunkPosition.y < 0))
			{
				return;
			}

			endX = std::clamp(source.levelDims.x - (chunkPosition.x * Chunk::WIDTH), 0, Chunk::WIDTH);
			endZ = std::clamp(source.levelDims.y - (chunkPosition.y * Chunk::DEPTH), 0, Chunk::DEPTH);
		}

		constexpr int PIXELS = AutomapUiView::PIXELS_PER_VOXEL;
		for (int x = 0; x < endX; x++)
		{
			const int row = ((windowX * Chunk::WIDTH) + x) * PIXELS;
			for (int z = 0; z < endZ; z++)
			{
				const VoxelTraitsDefinition &floorTraits = chunk.getTraitsDef(chunk.getTraitsDefID(x, 0, z));
				const VoxelTraitsDefinition &wallTraits = hasWallLayer ? chunk.getTraitsDef(chunk.getTraitsDefID(x, 1, z)) : airTraits;
				int transitionID = -1;
				const bool hasTransition =
				    hasTransitions && (wallTraits.type == DovraVoxelType::Wall) && chunk.tryGetTransitionDefID(x, 1, z, &transitionID);
				const AutomapColumnColor columnColor =
				    getColumnColor(floorTraits, wallTraits, hasTransition ? &chunk.getTransitionDef(transitionID) : nullptr, isWilderness);
				if (columnColor.unexpectedWhat != nullptr)
				{
					warnings.warn(columnColor);
				}

				const Color &color = columnColor.color;
				if (color == AutomapUiView::ColorFloor)
				{
					continue; // Already clear.
				}

				const int column = (AutomapUiView::TEXTURE_SIZE - PIXELS) - (((windowZ * Chunk::DEPTH) + z) * PIXELS);
				for (int dy = 0; dy < PIXELS; dy++)
				{
					Color *texel = &texels.get(column, row + dy);
					std::fill(texel, texel + PIXELS, color);
				}
			}
		}
	}
} // namespace

Double2 AutomapUiModel::makeInitialOffset(int voxelX, int voxelZ)
{
	return Double2(static_cast<double>(voxelZ) - AUTOMAP_OFFSET_X_BASE, -(static_cast<double>(voxelX) + AUTOMAP_OFFSET_Y_BASE));
}

Double2 AutomapUiModel::getScrollDelta(const Int2 &classicPoint, double dt)
{
	const double distance = SCROLL_VOXELS_PER_SECOND * dt;
	for (const AutomapScrollArea &area : AutomapScrollAreas)
	{
		if ((classicPoint.x >= area.left) && (classicPoint.x <= area.right) && (classicPoint.y >= area.top) &&
		    (classicPoint.y <= area.bottom))
		{
			return area.direction * distance;
		}
	}

	return Double2::Zero;
}

std::string AutomapUiModel::makeDirectionsEntryElementName(const DialogueDirectionsDetailEntry &entry)
{
	return "AutomapDirectionsDetailEntry_" + entry.name + "(" + entry.position.toString() + ")";
}

std::string AutomapUiModel::getLocationName(const GameState &gameState)
{
	if ((gameState.getProvinceIndex() < 0) || (gameState.getLocationIndex() < 0))
	{
		return std::string();
	}

	const LocationDefinition &locationDef = gameState.getLocationDefinition();
	const LocationDefinitionType type = locationDef.getType();
	if ((type != LocationDefinitionType::City) && (type != LocationDefinitionType::MainQuestDungeon))
	{
		return std::string();
	}

	const LocationInstance &locationInst =
	    gameState.getWorldMapInstance().getProvinceInstance(gameState.getProvinceIndex()).getLocationInstance(gameState.getLocationIndex());
	return locationInst.getName(locationDef);
}

const std::array<AutomapUiView::ArrowPattern, 8> AutomapUiView::PlayerArrowPatterns = {
	{ { 3, { Int2(1, 0), Int2(0, 1), Int2(2, 1) } },
	  { 5, { Int2(0, 0), Int2(1, 0), Int2(2, 0), Int2(2, 1), Int2(2, 2) } },
	  { 3, { Int2(1, 0), Int2(2, 1), Int2(1, 2) } },
	  { 5, { Int2(2, 0), Int2(2, 1), Int2(0, 2), Int2(1, 2), Int2(2, 2) } },
	  { 3, { Int2(0, 1), Int2(2, 1), Int2(1, 2) } },
	  { 5, { Int2(0, 0), Int2(0, 1), Int2(0, 2), Int2(1, 2), Int2(2, 2) } },
	  { 3, { Int2(1, 0), Int2(0, 1), Int2(1, 2) } },
	  { 5, { Int2(0, 0), Int2(1, 0), Int2(2, 0), Int2(0, 1), Int2(0, 2) } } }
};

AutomapUiView::MapSource AutomapUiView::makeMapSource(const Game &game)
{
	const CoordDouble3 eye = game.player.getEyeCoord();
	const double yawRadians = game.player.yaw * Constants::DEG_TO_RAD;
	const GameState &gameState = game.gameState;
	const MapDefinition &mapDef = gameState.getActiveMapDef();
	MapSource source;
	source.voxelChunkManager = &game.sceneManager.voxelChunkManager;
	source.mapType = mapDef.getMapType();
	const int levelIndex = gameState.getActiveLevelIndex();
	if ((levelIndex >= 0) && (levelIndex < mapDef.getLevelCount()))
	{
		const LevelDefinition &levelDef = mapDef.getLevel(levelIndex);
		source.levelDims = Int2(levelDef.getWidth(), levelDef.getDepth());
	}

	source.playerChunk = eye.chunk;
	source.playerVoxel = Int2(std::clamp(static_cast<int>(std::floor(eye.point.x)), 0, Chunk::WIDTH - 1),
	                          std::clamp(static_cast<int>(std::floor(eye.point.z)), 0, Chunk::DEPTH - 1));
	source.direction = CardinalDirection::getDirectionName(Double2(std::sin(yawRadians), std::cos(yawRadians)));
	return source;
}

void AutomapUiView::drawMap(const MapSource &source, Buffer2D<Color> &texels)
{
	if ((texels.getWidth() != TEXTURE_SIZE) || (texels.getHeight() != TEXTURE_SIZE))
	{
		texels.init(TEXTURE_SIZE, TEXTURE_SIZE);
	}

	texels.fill(ColorFloor);
	AutomapWarnings warnings;
	for (int windowX = 0; windowX < WINDOW_CHUNKS; windowX++)
	{
		for (int windowZ = 0; windowZ < WINDOW_CHUNKS; windowZ++)
		{
			const Int2 chunkPosition(source.playerChunk.x + windowX - 1, source.playerChunk.y + windowZ - 1);
			const int chunkIndex = source.voxelChunkManager->tryGetChunkIndex(chunkPosition);
			if (chunkIndex >= 0)
			{
				drawAutomapChunk(source, source.voxelChunkManager->getChunkAtIndex(chunkIndex), windowX, windowZ, warnings, texels);
			}
		}
	}

	// On the player's block in the middle chunk.
	const ArrowPattern &pattern = PlayerArrowPatterns[static_cast<int>(source.direction)];
	const int blockRow = (Chunk::WIDTH + source.playerVoxel.x) * PIXELS_PER_VOXEL;
	const int blockColumn = (TEXTURE_SIZE - PIXELS_PER_VOXEL) - ((Chunk::DEPTH + source.playerVoxel.y) * PIXELS_PER_VOXEL);
	for (int i = 0; i < pattern.count; i++)
	{
		texels.set(blockColumn + pattern.pixels[i].x, blockRow + pattern.pixels[i].y, ColorPlayerArrow);
	}
}

Int2 AutomapUiView::getTexturePosition(const Double2 &offset)
{
	return Int2(static_cast<int>(std::floor(offset.x * PIXELS_PER_VOXEL)) + AUTOMAP_TEXTURE_X_BASE,
	            static_cast<int>(std::floor(offset.y * PIXELS_PER_VOXEL)) + AUTOMAP_TEXTURE_Y_BASE);
}

Int2 AutomapUiView::getDirectionsEntryPosition(const Int2 &texturePosition, const Int3 &voxel, const Int2 &playerChunk)
{
	const int windowZ = voxel.z - (playerChunk.y * Chunk::DEPTH) - (2 * Chunk::DEPTH);
	const int windowX = voxel.x + Chunk::WIDTH - (playerChunk.x * Chunk::WIDTH);
	return Int2(texturePosition.x - (PIXELS_PER_VOXEL * windowZ), texturePosition.y + (PIXELS_PER_VOXEL * windowX));
}
