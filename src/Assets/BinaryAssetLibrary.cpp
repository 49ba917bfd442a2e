#include "BinaryAssetLibrary.h"

#include "debug/Debug.h"
#include "utilities/Buffer.h"
#include "vfs/Manager.h"

void BinaryAssetLibrary::init(bool floppyVersion)
{
	DebugLog("Initializing binary assets.");

	if (!this->exeData.init(floppyVersion))
	{
		DebugLogErrorFormat("Could not init .EXE data; is floppy version: %d.", floppyVersion ? 1 : 0);
	}

	// Each file's bytes live only until it is decoded.
	{
		Buffer<std::byte> bytes;
		if (!VFS::Manager::get().read(CLASSES_DAT_FILENAME, &bytes))
		{
			DebugLogErrorFormat("Could not read \"%s\".", CLASSES_DAT_FILENAME);
		}
		else
		{
			this->classesDat.initFromBytes(CLASSES_DAT_FILENAME, bytes);
		}
	}

	{
		Buffer<std::byte> bytes;
		bool inGlobalBSA;
		if (!VFS::Manager::get().readCaseInsensitive(SPELLS_G_FILENAME, &bytes, &inGlobalBSA))
		{
			DebugLogErrorFormat("Could not read \"%s\".", SPELLS_G_FILENAME);
		}
		else
		{
			this->spellsG.initFromBytes(SPELLS_G_FILENAME, bytes);
		}
	}

	if (!this->cityData.init(CITY_DATA_FILENAME))
	{
		DebugLogErrorFormat("Could not init \"%s\".", CITY_DATA_FILENAME);
	}

	{
		Buffer<std::byte> bytes;
		if (!VFS::Manager::get().read(WORLD_MAP_MASKS_FILENAME, &bytes))
		{
			DebugLogErrorFormat("Could not read \"%s\".", WORLD_MAP_MASKS_FILENAME);
		}
		else
		{
			WorldMapMask::initAllFromBytes(WORLD_MAP_MASKS_FILENAME, bytes, &this->worldMapMasks);
		}
	}

	if (!this->worldMapTerrain.init(WORLD_MAP_TERRAIN_FILENAME))
	{
		DebugLogWarningFormat("Couldn't init world map terrain \"%s\".", WORLD_MAP_TERRAIN_FILENAME);
	}
}

const ExeData &BinaryAssetLibrary::getExeData() const
{
	return this->exeData;
}

const CityDataFile &BinaryAssetLibrary::getCityDataFile() const
{
	return this->cityData;
}

const ClassesDat &BinaryAssetLibrary::getClassesDat() const
{
	return this->classesDat;
}

const SpellsG &BinaryAssetLibrary::getSpellsG() const
{
	return this->spellsG;
}

const std::array<WorldMapMask, WorldMapMask::COUNT> &BinaryAssetLibrary::getWorldMapMasks() const
{
	return this->worldMapMasks;
}

const WorldMapTerrain &BinaryAssetLibrary::getWorldMapTerrain() const
{
	return this->worldMapTerrain;
}
