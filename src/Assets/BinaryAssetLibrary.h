#ifndef BINARY_ASSET_LIBRARY_H
#define BINARY_ASSET_LIBRARY_H

#include <array>

#include "CityDataFile.h"
#include "ClassesDat.h"
#include "ExeData.h"
#include "SpellsG.h"
#include "WorldMapMask.h"
#include "WorldMapTerrain.h"

#include "utilities/Singleton.h"

// The original game's binary data for the whole run: the executable's tables and the class, spell, city,
// world-map mask and terrain files. Filled once at start-up, read-only afterwards.
class BinaryAssetLibrary : public Singleton<BinaryAssetLibrary>
{
private:
	ExeData exeData;
	CityDataFile cityData;
	ClassesDat classesDat;
	SpellsG spellsG;
	std::array<WorldMapMask, WorldMapMask::COUNT> worldMapMasks;
	WorldMapTerrain worldMapTerrain;
public:
	static constexpr char CLASSES_DAT_FILENAME[] = "CLASSES.DAT";
	static constexpr char SPELLS_G_FILENAME[] = "SPELLSG.65";
	static constexpr char CITY_DATA_FILENAME[] = "CITYDATA.65";
	static constexpr char WORLD_MAP_MASKS_FILENAME[] = "KORVANE.MNU";
	static constexpr char WORLD_MAP_TERRAIN_FILENAME[] = "TERRAIN.IMG";

	virtual ~BinaryAssetLibrary() = default;

	// Loads the executable of the edition (true: the floppy edition's A.EXE) and every data file. Each
	// failure is logged and leaves its member empty; loading goes on with the next file.
	void init(bool floppyVersion);

	const ExeData &getExeData() const;
	const CityDataFile &getCityDataFile() const;
	const ClassesDat &getClassesDat() const;
	const SpellsG &getSpellsG() const;
	const std::array<WorldMapMask, WorldMapMask::COUNT> &getWorldMapMasks() const;
	const WorldMapTerrain &getWorldMapTerrain() const;
};

#endif
