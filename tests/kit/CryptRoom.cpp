#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ByteFile.h"
#include "CryptRoom.h"
#include "ImgWriter.h"
#include "InfWriter.h"
#include "MifWriter.h"
#include "QuickStartPlaces.h"
#include "RmdWriter.h"
#include "StaticNpcHall.h"
#include "SyntheticCity.h"

#include "Assets/DovraLevelLibrary.h"
#include "Assets/INFFile.h"
#include "World/DovraWildUtils.h"

namespace TestKit
{
	namespace
	{
		constexpr int ROOM_SIZE = 12;
		constexpr uint16_t ROOM_WALL = 0x0404; // Texture 3.
		constexpr uint16_t ROOM_EXIT = 0x0707; // Texture 6, *MENU 0.
		constexpr uint16_t ROOM_FLAT = 0x8000;

		// The room's flats after the hall's five: the locked and the opened chest, the pile, the creature.
		constexpr int LOCKED_CHEST_FLAT = 5;
		constexpr int PILE_FLAT = 7;
		constexpr int CREATURE_FLAT = 8;
		constexpr uint8_t CHEST_INDEX = 220;

		// The dungeon block's houses: HOUSE_SIZE voxels a side, the door in the middle of the north wall.
		constexpr int HOUSE_SIZE = 8;
		constexpr int DEN_DOOR_TEXTURE = 5; // *MENU 1 of the wilderness's .INF: a den.

		// MAP1's index of the voxel a thing stands in: its X is the row, its Z the column.
		size_t getRoomIndex(const Double2 &position)
		{
			return static_cast<size_t>((static_cast<int>(position.x) * ROOM_SIZE) + static_cast<int>(position.y));
		}

		// As tall as the start dungeon's pile, whose top a player within reach sees in the middle of the scene.
		std::string writeChestImage(uint8_t paletteIndex)
		{
			return asString(ImgWriter::writeSolid(40, 40, paletteIndex));
		}
	} // namespace

	void CryptRoom::add(SyntheticInstallation &installation, const std::vector<std::string> &interiorInfLines)
	{
		std::vector<std::string> lines = interiorInfLines;
		lines.insert(lines.end(), { "@FLATS", "HALLRULM.IMG", "HALLRULF.IMG", "*ITEM 15", "HALLKEEP.IMG", "*ITEM 16", "HALLNPC.IMG",
		                            "*ITEM 85", "HALLPATR.IMG", "*ITEM 7", "CHESTL.IMG", "*ITEM 8", "CHESTU.IMG", "*ITEM 2", "LOOT.IMG",
		                            "*ITEM " + std::to_string(CREATURE_ID + 31), "PAD.IMG" });
		std::map<std::string, std::string> &files = installation.files;
		files[INF_NAME] = InfWriter::scramble(InfWriter::writePlain(lines), INFFile::SCRAMBLE_KEY);
		files["CHESTL.IMG"] = writeChestImage(CHEST_INDEX);
		files["CHESTU.IMG"] = writeChestImage(CHEST_INDEX + 1);

		std::vector<uint16_t> flor(ROOM_SIZE * ROOM_SIZE, SyntheticCity::GROUND), map1(ROOM_SIZE * ROOM_SIZE, 0);
		for (int r = 0; r < ROOM_SIZE; r++)
		{
			for (int c = 0; c < ROOM_SIZE; c++)
			{
				const bool isEdge = (r == 0) || (c == 0) || (r == (ROOM_SIZE - 1)) || (c == (ROOM_SIZE - 1));
				map1[(r * ROOM_SIZE) + c] = isEdge ? ROOM_WALL : 0;
			}
		}

		map1[getRoomIndex(StaticNpcHall::WAY_OUT)] = ROOM_EXIT;
		map1[getRoomIndex(LOCKED_CHEST)] = ROOM_FLAT | LOCKED_CHEST_FLAT;
		map1[getRoomIndex(PILE)] = ROOM_FLAT | PILE_FLAT;
		for (const Double2 &creature : CREATURES)
		{
			map1[getRoomIndex(creature)] = ROOM_FLAT | CREATURE_FLAT;
		}

		// The start point is stored as (Z, X) in classic units.
		MifWriter writer(ROOM_SIZE, ROOM_SIZE);
		writer.setStartPoint(0, static_cast<uint16_t>(StaticNpcHall::START.y * 128.0),
		                     static_cast<uint16_t>(StaticNpcHall::START.x * 128.0));
		MifWriter::Level level;
		level.addText("INFO", INF_NAME);
		level.addLayer("FLOR", flor).addLayer("MAP1", map1);
		writer.addLevel(level);
		const std::string room = asString(writer.build());
		for (int variant = 1; variant <= 8; variant++)
		{
			for (const char *prefix : { MIF_PREFIX, DEN_MIF_PREFIX })
			{
				files[prefix + std::to_string(variant) + ".MIF"] = room;
			}
		}

		// The dungeon block: plain ground with two walled houses, the den's and the keep's.
		constexpr int BLOCK_SIZE = DovraWildUtils::WILD_BLOCK_SIZE;
		const std::vector<uint16_t> ground(BLOCK_SIZE * BLOCK_SIZE, SyntheticCity::GROUND), empty(BLOCK_SIZE * BLOCK_SIZE, 0);
		std::vector<uint16_t> walls = empty;
		for (const auto &[door, texture] :
		     { std::pair<Int2, int>(DEN_DOOR, DEN_DOOR_TEXTURE), std::pair<Int2, int>(KEEP_DOOR, QuickStartPlaces::WILD_KEEP_TEXTURE) })
		{
			for (int row = door.y; row < (door.y + HOUSE_SIZE); row++)
			{
				for (int column = door.x - (HOUSE_SIZE / 2); column < (door.x + (HOUSE_SIZE / 2)); column++)
				{
					const bool isEdge = (row == door.y) || (row == (door.y + HOUSE_SIZE - 1)) || (column == (door.x - (HOUSE_SIZE / 2))) ||
					                    (column == (door.x + (HOUSE_SIZE / 2) - 1));
					walls[static_cast<size_t>((row * BLOCK_SIZE) + column)] = isEdge ? ROOM_WALL : 0;
				}
			}

			walls[static_cast<size_t>((door.y * BLOCK_SIZE) + door.x)] = SyntheticCity::makeWallValue(texture);
		}

		files[DovraLevelLibrary::makeWildernessBlockName(QuickStartPlaces::WILD_DUNGEON_BLOCK)] =
		    asString(RmdWriter::writeRunCoded(ground, walls, empty));
	}
} // namespace TestKit
