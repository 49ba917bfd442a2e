#include <map>
#include <string>
#include <vector>

#include "ByteFile.h"
#include "ImgWriter.h"
#include "InfWriter.h"
#include "MifWriter.h"
#include "StaticNpcHall.h"
#include "SyntheticCity.h"

#include "Assets/INFFile.h"

namespace TestKit
{
	namespace
	{
		constexpr int HALL_SIZE = 12;
		constexpr uint16_t HALL_WALL = 0x0404; // Texture 3.
		constexpr uint16_t HALL_FLAT = 0x8000;
		constexpr uint16_t HALL_EXIT = 0x0707; // Texture 6, *MENU 0.

		std::string writeHallFlatImage(uint8_t paletteIndex)
		{
			return asString(ImgWriter::writeSolid(32, 48, paletteIndex));
		}

		// MAP1's index of the voxel an entity stands in: its X is the row, its Z the column.
		int getHallIndex(const Double2 &position)
		{
			return (static_cast<int>(position.x) * HALL_SIZE) + static_cast<int>(position.y);
		}
	} // namespace

	std::string StaticNpcHall::writeMif(const std::string &infName, bool withWayOut)
	{
		std::vector<uint16_t> flor(HALL_SIZE * HALL_SIZE, SyntheticCity::GROUND), map1(HALL_SIZE * HALL_SIZE, 0);
		for (int r = 0; r < HALL_SIZE; r++)
		{
			for (int c = 0; c < HALL_SIZE; c++)
			{
				const bool isEdge = (r == 0) || (c == 0) || (r == (HALL_SIZE - 1)) || (c == (HALL_SIZE - 1));
				map1[(r * HALL_SIZE) + c] = isEdge ? HALL_WALL : 0;
			}
		}

		map1[getHallIndex(RULER)] = HALL_FLAT | 0;
		map1[getHallIndex(SHOPKEEPER)] = HALL_FLAT | 2;
		map1[getHallIndex(GENERAL)] = HALL_FLAT | 3;
		map1[getHallIndex(PATRON)] = HALL_FLAT | 4;
		if (withWayOut)
		{
			map1[getHallIndex(WAY_OUT)] = HALL_EXIT;
		}

		// The start point is stored as (Z, X) in classic units.
		MifWriter writer(HALL_SIZE, HALL_SIZE);
		writer.setStartPoint(0, static_cast<uint16_t>(START.y * 128.0), static_cast<uint16_t>(START.x * 128.0));
		MifWriter::Level level;
		level.addText("INFO", infName);
		level.addLayer("FLOR", flor).addLayer("MAP1", map1);
		writer.addLevel(level);
		return asString(writer.build());
	}

	std::vector<std::string> StaticNpcHall::makeInfLines()
	{
		return { "*CEILING",     "CEIL.IMG", "@WALLS",       "*BOXCAP 0", "CAP.IMG",     "*BOXSIDE 0",   "SIDE.IMG",    "WALL.IMG",
			     "*LEVELUP",     "UP.IMG",   "*LEVELDOWN",   "DOWN.IMG",  "*MENU 0",     "HALLEXIT.IMG", "@FLATS",      "HALLRULM.IMG",
			     "HALLRULF.IMG", "*ITEM 15", "HALLKEEP.IMG", "*ITEM 16",  "HALLNPC.IMG", "*ITEM 85",     "HALLPATR.IMG" };
	}

	void StaticNpcHall::add(SyntheticInstallation &installation)
	{
		std::map<std::string, std::string> &files = installation.files;
		files[MIF_NAME] = writeMif("NPCHALL.INF", false);
		files["NPCHALL.INF"] = InfWriter::scramble(InfWriter::writePlain(makeInfLines()), INFFile::SCRAMBLE_KEY);
		files["HALLRULM.IMG"] = writeHallFlatImage(RULER_INDEX);
		files["HALLRULF.IMG"] = writeHallFlatImage(RULER_INDEX + 1);
		files["HALLKEEP.IMG"] = writeHallFlatImage(SHOPKEEPER_INDEX);
		files["HALLNPC.IMG"] = writeHallFlatImage(GENERAL_INDEX);
		files["HALLPATR.IMG"] = writeHallFlatImage(PATRON_INDEX);
		files["HALLEXIT.IMG"] = writeHallFlatImage(EXIT_INDEX);
	}
} // namespace TestKit
