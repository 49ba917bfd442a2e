#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Interface/AutomapUiMVC.h"
#include "Voxels/VoxelChunkManager.h"
#include "World/TransitionDefinition.h"
#include "kit/SyntheticVoxels.h"
#include "kit/TestPatterns.h"

namespace
{
	using namespace AutomapUiView;

	VoxelTraitsDefinition makeFloor(bool isWildWallColored = false)
	{
		VoxelTraitsDefinition traits;
		traits.initFloor(isWildWallColored);
		return traits;
	}

	VoxelTraitsDefinition makeChasm(DovraChasmType type)
	{
		VoxelTraitsDefinition traits;
		traits.initChasm(type);
		return traits;
	}

	VoxelTraitsDefinition makeKind(DovraVoxelType type)
	{
		VoxelTraitsDefinition traits;
		traits.initGeneral(type);
		return traits;
	}

	VoxelTraitsDefinition makeTransparentWall(bool collides)
	{
		VoxelTraitsDefinition traits;
		traits.initTransparentWall(collides);
		return traits;
	}

	VoxelTraitsDefinition makeEdge(VoxelFacing2D facing)
	{
		VoxelTraitsDefinition traits;
		traits.initEdge(facing, true);
		return traits;
	}

	std::optional<TransitionDefinition> makeTransition(TransitionType type, bool isLevelUp = false)
	{
		TransitionDefinition transition;
		transition.type = type;
		transition.isLevelUp = isLevelUp;
		return transition;
	}

	// Voxel chunks two levels high: open floor under air.
	class AutomapMap
	{
	public:
		VoxelChunkManager chunks;

		VoxelChunk &addChunk(const Int2 &position, int height = 2)
		{
			VoxelChunk &chunk = this->chunks.getChunkAtIndex(this->chunks.spawnChunk());
			TestKit::initAirVoxelChunk(chunk, position, height);
			const VoxelChunk::VoxelTraitsDefID floorID = chunk.addTraitsDef(makeFloor());
			for (int x = 0; x < 64; x++)
			{
				for (int z = 0; z < 64; z++)
				{
					chunk.setTraitsDefID(x, 0, z, floorID);
				}
			}

			return chunk;
		}

		// A column of the chunk: the floor voxel, the wall voxel above it and the wall's transition.
		static void setColumn(VoxelChunk &chunk, int x, int z, const VoxelTraitsDefinition &floor, const VoxelTraitsDefinition &wall,
		                      const std::optional<TransitionDefinition> &transition = std::nullopt)
		{
			chunk.setTraitsDefID(x, 0, z, chunk.addTraitsDef(VoxelTraitsDefinition(floor)));
			chunk.setTraitsDefID(x, 1, z, chunk.addTraitsDef(VoxelTraitsDefinition(wall)));
			if (transition.has_value())
			{
				chunk.addTransitionDefPosition(chunk.addTransitionDef(TransitionDefinition(*transition)), Int3(x, 1, z));
			}
		}

		Buffer2D<Color> draw(MapType mapType, const Int2 &playerChunk, const Int2 &levelDims = Int2(1000, 1000),
		                     const Int2 &playerVoxel = Int2(32, 32), CardinalDirectionName direction = CardinalDirectionName::North,
		                     std::string *outLog = nullptr)
		{
			MapSource source;
			source.voxelChunkManager = &this->chunks;
			source.mapType = mapType;
			source.levelDims = levelDims;
			source.playerChunk = playerChunk;
			source.playerVoxel = playerVoxel;
			source.direction = direction;
			Buffer2D<Color> texels;
			const std::string log = TestKit::captureStderr([&]() { drawMap(source, texels); });
			if (outLog != nullptr)
			{
				*outLog = log;
			}

			return texels;
		}
	};

	// The 3 x 3 block of a voxel of the window (chunk (0, 0) the player's): its one colour, or a failure when the texels
	// differ.
	Color getBlockColor(const Buffer2D<Color> &texels, const Int2 &windowChunk, int x, int z)
	{
		const int row = (((windowChunk.x + 1) * 64) + x) * 3;
		const int column = 573 - ((((windowChunk.y + 1) * 64) + z) * 3);
		const Color color = texels.get(column, row);
		for (int dy = 0; dy < 3; dy++)
		{
			for (int dx = 0; dx < 3; dx++)
			{
				EXPECT_EQ(texels.get(column + dx, row + dy), color) << "voxel (" << x << ", " << z << ")";
			}
		}

		return color;
	}

	struct ColorRule
	{
		const char *name;
		VoxelTraitsDefinition floor;
		VoxelTraitsDefinition wall;
		std::optional<TransitionDefinition> transition;
		Color inside; // Interiors and cities.
		Color wild;
	};

	const std::vector<ColorRule> &getColorRules()
	{
		static const std::vector<ColorRule> rules = {
			{ "open floor", makeFloor(), makeKind(DovraVoxelType::None), std::nullopt, ColorFloor, ColorFloor },
			{ "wild-wall floor", makeFloor(true), makeKind(DovraVoxelType::None), std::nullopt, ColorFloor, ColorWildWall },
			{ "wall", makeFloor(), makeKind(DovraVoxelType::Wall), std::nullopt, ColorWall, ColorWildWall },
			{ "city gate", makeFloor(), makeKind(DovraVoxelType::Wall), makeTransition(TransitionType::CityGate), ColorDoor,
			  ColorWildDoor },
			{ "entrance", makeFloor(), makeKind(DovraVoxelType::Wall), makeTransition(TransitionType::EnterInterior), ColorDoor,
			  ColorWildDoor },
			{ "exit", makeFloor(), makeKind(DovraVoxelType::Wall), makeTransition(TransitionType::ExitInterior), ColorDoor, ColorWildDoor },
			{ "stairs up", makeFloor(), makeKind(DovraVoxelType::Wall), makeTransition(TransitionType::InteriorLevelChange, true),
			  ColorLevelUp, ColorLevelUp },
			{ "stairs down", makeFloor(), makeKind(DovraVoxelType::Wall), makeTransition(TransitionType::InteriorLevelChange, false),
			  ColorLevelDown, ColorLevelDown },
			{ "raised", makeFloor(), makeKind(DovraVoxelType::Raised), std::nullopt, ColorRaised, ColorWildWall },
			{ "diagonal", makeFloor(), makeKind(DovraVoxelType::Diagonal), std::nullopt, ColorFloor, ColorFloor },
			{ "solid glass", makeFloor(), makeTransparentWall(true), std::nullopt, ColorWall, ColorFloor },
			{ "open glass", makeFloor(), makeTransparentWall(false), std::nullopt, ColorFloor, ColorFloor },
			{ "edge +X", makeFloor(), makeEdge(VoxelFacing2D::PositiveX), std::nullopt, ColorWall, ColorFloor },
			{ "edge -X", makeFloor(), makeEdge(VoxelFacing2D::NegativeX), std::nullopt, ColorWall, ColorFloor },
			{ "edge +Z", makeFloor(), makeEdge(VoxelFacing2D::PositiveZ), std::nullopt, ColorWall, ColorWildWall },
			{ "edge -Z", makeFloor(), makeEdge(VoxelFacing2D::NegativeZ), std::nullopt, ColorWall, ColorFloor },
			{ "door", makeFloor(), makeKind(DovraVoxelType::Door), std::nullopt, ColorDoor, ColorWildDoor },
			{ "dry chasm", makeChasm(DovraChasmType::Dry), makeKind(DovraVoxelType::None), std::nullopt, ColorDryChasm, ColorDryChasm },
			{ "dry chasm, wall", makeChasm(DovraChasmType::Dry), makeKind(DovraVoxelType::Wall), std::nullopt, ColorRaised, ColorWildWall },
			{ "dry chasm, raised", makeChasm(DovraChasmType::Dry), makeKind(DovraVoxelType::Raised), std::nullopt, ColorDryChasm,
			  ColorDryChasm },
			{ "wet chasm", makeChasm(DovraChasmType::Wet), makeKind(DovraVoxelType::None), std::nullopt, ColorWetChasm, ColorWetChasm },
			{ "wet chasm, raised", makeChasm(DovraChasmType::Wet), makeKind(DovraVoxelType::Raised), std::nullopt, ColorRaised,
			  ColorWildWall },
			{ "wet chasm, wall", makeChasm(DovraChasmType::Wet), makeKind(DovraVoxelType::Wall), std::nullopt, ColorWetChasm,
			  ColorWetChasm },
			{ "lava chasm", makeChasm(DovraChasmType::Lava), makeKind(DovraVoxelType::None), std::nullopt, ColorLavaChasm, ColorLavaChasm },
			{ "lava chasm, raised", makeChasm(DovraChasmType::Lava), makeKind(DovraVoxelType::Raised), std::nullopt, ColorRaised,
			  ColorWildWall },
		};

		return rules;
	}
} // namespace

// Every rule of both tables, each column in its own voxel of one chunk, drawn as an interior, a city and a wilderness.
TEST(AutomapUiView, EveryColourRuleColoursItsBlockByTheMapType)
{
	AutomapMap map;
	VoxelChunk &chunk = map.addChunk(Int2(0, 0));
	const std::vector<ColorRule> &rules = getColorRules();
	for (int i = 0; i < static_cast<int>(rules.size()); i++)
	{
		AutomapMap::setColumn(chunk, i, 2 * i, rules[i].floor, rules[i].wall, rules[i].transition);
	}

	for (const MapType mapType : { MapType::Interior, MapType::City, MapType::Wilderness })
	{
		std::string log;
		const Buffer2D<Color> texels = map.draw(mapType, Int2(0, 0), Int2(64, 64), Int2(63, 63), CardinalDirectionName::North, &log);
		EXPECT_EQ(log, "");
		for (int i = 0; i < static_cast<int>(rules.size()); i++)
		{
			SCOPED_TRACE(rules[i].name);
			const Color expected = (mapType == MapType::Wilderness) ? rules[i].wild : rules[i].inside;
			EXPECT_EQ(getBlockColor(texels, Int2(0, 0), i, 2 * i), expected) << static_cast<int>(mapType);
		}
	}
}

// Values outside the tables are drawn magenta after a warning that names them: once per picture, however many voxels
// hold the value.
TEST(AutomapUiView, UnexpectedValuesAreDrawnAsNotImplementedWithAWarning)
{
	struct Case
	{
		VoxelTraitsDefinition floor;
		VoxelTraitsDefinition wall;
		std::optional<TransitionDefinition> transition;
		const char *warning;
	};

	const Case cases[] = {
		{ makeKind(DovraVoxelType::Wall), makeKind(DovraVoxelType::None), std::nullopt, "Unrecognized floor data type \"1\"." },
		{ makeKind(DovraVoxelType::None), makeKind(DovraVoxelType::None), std::nullopt, "Unrecognized floor data type \"0\"." },
		{ makeFloor(), makeKind(DovraVoxelType::Ceiling), std::nullopt, "Unrecognized wall data type \"3\"." },
		{ makeFloor(), makeKind(DovraVoxelType::Wall), makeTransition(static_cast<TransitionType>(4)),
		  "Unrecognized transition type \"4\"." },
		{ makeChasm(static_cast<DovraChasmType>(3)), makeKind(DovraVoxelType::None), std::nullopt, "Unrecognized chasm type \"3\"." }
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.warning);
		AutomapMap map;
		VoxelChunk &chunk = map.addChunk(Int2(0, 0));
		AutomapMap::setColumn(chunk, 5, 6, testCase.floor, testCase.wall, testCase.transition);
		AutomapMap::setColumn(chunk, 7, 8, testCase.floor, testCase.wall, testCase.transition);
		std::string log;
		const Buffer2D<Color> texels =
		    map.draw(MapType::Interior, Int2(0, 0), Int2(64, 64), Int2(63, 63), CardinalDirectionName::North, &log);
		EXPECT_EQ(getBlockColor(texels, Int2(0, 0), 5, 6), ColorNotImplemented);
		EXPECT_EQ(getBlockColor(texels, Int2(0, 0), 7, 8), ColorNotImplemented);
		EXPECT_EQ(getBlockColor(texels, Int2(0, 0), 6, 6), ColorFloor);
		EXPECT_NE(log.find(std::string("Warning: ") + testCase.warning), std::string::npos) << log;
		EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
	}
}

// Inside, only the level's voxels are drawn: none of chunks with a negative coordinate and none at or past the level's
// width (X) or depth (Z). The wilderness draws every voxel of the window. A chunk of the window that isn't loaded stays
// clear, without a message.
TEST(AutomapUiView, OnlyTheLevelsVoxelsOfLoadedChunksAreDrawnInside)
{
	AutomapMap map;
	for (const Int2 &position : { Int2(-1, 0), Int2(0, -1), Int2(0, 0), Int2(1, 0), Int2(1, 1) })
	{
		VoxelChunk &chunk = map.addChunk(position);
		for (int x = 0; x < 64; x++)
		{
			for (int z = 0; z < 64; z++)
			{
				AutomapMap::setColumn(chunk, x, z, makeFloor(), makeKind(DovraVoxelType::Wall));
			}
		}
	}

	// The level is 70 voxels wide (X) and 40 deep (Z); the player stands in chunk (0, 0), whose window holds chunks
	// -1 to 1 both ways. Chunks (-1, -1), (-1, 1) and (0, 1) aren't loaded.
	const Int2 levelDims(70, 40);
	for (const MapType mapType : { MapType::Interior, MapType::City, MapType::Wilderness })
	{
		const bool wild = mapType == MapType::Wilderness;
		const Color wall = wild ? ColorWildWall : ColorWall;
		std::string log;
		const Buffer2D<Color> texels = map.draw(mapType, Int2(0, 0), levelDims, Int2(0, 0), CardinalDirectionName::North, &log);
		EXPECT_EQ(log, "");
		EXPECT_EQ(getBlockColor(texels, Int2(0, 0), 10, 39), wall);
		EXPECT_EQ(getBlockColor(texels, Int2(0, 0), 63, 39), wall);
		EXPECT_EQ(getBlockColor(texels, Int2(0, 0), 10, 40), wild ? wall : ColorFloor);
		EXPECT_EQ(getBlockColor(texels, Int2(1, 0), 5, 39), wall);
		EXPECT_EQ(getBlockColor(texels, Int2(1, 0), 6, 10), wild ? wall : ColorFloor);
		EXPECT_EQ(getBlockColor(texels, Int2(1, 1), 0, 0), wild ? wall : ColorFloor);
		EXPECT_EQ(getBlockColor(texels, Int2(-1, 0), 63, 10), wild ? wall : ColorFloor);
		EXPECT_EQ(getBlockColor(texels, Int2(0, -1), 10, 63), wild ? wall : ColorFloor);

		for (const Int2 &missing : { Int2(-1, -1), Int2(-1, 1), Int2(0, 1) })
		{
			EXPECT_EQ(getBlockColor(texels, missing, 31, 31), ColorFloor);
		}
	}
}

// A chunk one level high has no wall voxel: its floors are drawn as open floor.
TEST(AutomapUiView, AChunkWithoutAWallLayerDrawsItsFloors)
{
	AutomapMap map;
	VoxelChunk &chunk = map.addChunk(Int2(0, 0), 1);
	chunk.setTraitsDefID(3, 0, 4, chunk.addTraitsDef(makeChasm(DovraChasmType::Wet)));
	chunk.setTraitsDefID(3, 0, 5, chunk.addTraitsDef(makeFloor(true)));
	const Buffer2D<Color> texels = map.draw(MapType::Wilderness, Int2(0, 0));
	EXPECT_EQ(getBlockColor(texels, Int2(0, 0), 3, 4), ColorWetChasm);
	EXPECT_EQ(getBlockColor(texels, Int2(0, 0), 3, 5), ColorWildWall);
}

// The arrow covers its pattern's texels of the player's block in the middle chunk: facing north an arrow pointing up,
// its other texels left as the block's colour.
TEST(AutomapUiView, ThePlayersArrowIsDrawnOnItsBlock)
{
	AutomapMap map;
	VoxelChunk &chunk = map.addChunk(Int2(4, -2));
	AutomapMap::setColumn(chunk, 17, 40, makeFloor(), makeKind(DovraVoxelType::Door));

	const Buffer2D<Color> north = map.draw(MapType::Wilderness, Int2(4, -2), Int2(), Int2(17, 40), CardinalDirectionName::North);
	const int row = (64 + 17) * 3;
	const int column = 573 - ((64 + 40) * 3);
	const std::vector<std::string> expected = { ".A.", "A.A", "..." };
	for (int y = 0; y < 3; y++)
	{
		for (int x = 0; x < 3; x++)
		{
			const Color color = (expected[y][x] == 'A') ? ColorPlayerArrow : ColorWildDoor;
			EXPECT_EQ(north.get(column + x, row + y), color) << x << ", " << y;
		}
	}

	// South-west: the left column and the bottom row.
	const Buffer2D<Color> southWest = map.draw(MapType::Wilderness, Int2(4, -2), Int2(), Int2(17, 40), CardinalDirectionName::SouthWest);
	const std::vector<std::string> southWestExpected = { "A..", "A..", "AAA" };
	for (int y = 0; y < 3; y++)
	{
		for (int x = 0; x < 3; x++)
		{
			const Color color = (southWestExpected[y][x] == 'A') ? ColorPlayerArrow : ColorWildDoor;
			EXPECT_EQ(southWest.get(column + x, row + y), color) << x << ", " << y;
		}
	}
}

// Whatever voxel of its chunk the player stands on, the initial offset puts the picture where that voxel's block is at
// (112, 100) to (114, 102) of the classic screen.
TEST(AutomapUiModel, TheInitialOffsetPutsThePlayersBlockAt112By100)
{
	for (const Int2 &voxel : { Int2(0, 0), Int2(63, 63), Int2(17, 40), Int2(40, 0) })
	{
		const Int2 texturePosition = getTexturePosition(AutomapUiModel::makeInitialOffset(voxel.x, voxel.y));
		const int row = (64 + voxel.x) * 3;
		const int column = 573 - ((64 + voxel.y) * 3);
		EXPECT_EQ(texturePosition + Int2(column, row), Int2(112, 100)) << voxel.x << ", " << voxel.y;
	}
}

// The four arrows, bounds included; 100 voxels a second.
TEST(AutomapUiModel, HeldArrowsScrollAHundredVoxelsASecond)
{
	struct Case
	{
		Int2 point;
		double dt;
		Double2 expected;
	};

	const Case cases[] = { { Int2(250, 45), 1.0, Double2(100.0, 0.0) }, { Int2(245, 41), 0.5, Double2(50.0, 0.0) },
		                   { Int2(258, 54), 0.25, Double2(25.0, 0.0) }, { Int2(290, 45), 1.0, Double2(-100.0, 0.0) },
		                   { Int2(270, 30), 1.0, Double2(0.0, 100.0) }, { Int2(270, 65), 1.0, Double2(0.0, -100.0) },
		                   { Int2(244, 45), 1.0, Double2() },           { Int2(259, 45), 1.0, Double2() },
		                   { Int2(250, 55), 1.0, Double2() },           { Int2(270, 45), 1.0, Double2() },
		                   { Int2(160, 100), 1.0, Double2() } };

	for (const Case &testCase : cases)
	{
		EXPECT_EQ(AutomapUiModel::getScrollDelta(testCase.point, testCase.dt), testCase.expected)
		    << testCase.point.x << ", " << testCase.point.y;
	}

	// Scrolling by X moves the picture three pixels a voxel to the right.
	EXPECT_EQ(getTexturePosition(Double2(-10.0, -20.0) + Double2(100.0, 0.0)), getTexturePosition(Double2(-10.0, -20.0)) + Int2(300, 0));
}

// A label is named after its building and voxel and sits just right of the building's block.
TEST(AutomapUiModel, LabelsAreNamedAfterTheirBuildingAndSitBesideIt)
{
	EXPECT_EQ(AutomapUiModel::makeDirectionsEntryElementName(DialogueDirectionsDetailEntry { "Temple of Xi", Int3(3, 1, -4) }),
	          "AutomapDirectionsDetailEntry_Temple of Xi(3, 1, -4)");

	// The building at world voxel (130, 1, 70) with the player in chunk (2, 1): voxel (2, 6) of the middle chunk.
	const Int2 texturePosition(-200, -150);
	const int row = (64 + 2) * 3;
	const int column = 573 - ((64 + 6) * 3);
	EXPECT_EQ(getDirectionsEntryPosition(texturePosition, Int3(130, 1, 70), Int2(2, 1)), texturePosition + Int2(column + 3, row));
}
