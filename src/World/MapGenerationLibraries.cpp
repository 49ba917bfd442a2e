#include "MapGenerationLibraries.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraLevelLibrary.h"
#include "Assets/TextAssetLibrary.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Stats/CharacterClassLibrary.h"

#include "utilities/Singleton.h"

MapGenerationLibraries MapGenerationLibraries::makeProcessWide()
{
	const BinaryAssetLibrary &binaryAssetLibrary = BinaryAssetLibrary::getInstance();
	const DovraLevelLibrary &levelLibrary = Singleton<DovraLevelLibrary>::getInstance();
	const TextAssetLibrary &textAssetLibrary = TextAssetLibrary::getInstance();

	MapGenerationLibraries libraries;
	libraries.charClassLibrary = &CharacterClassLibrary::getInstance();
	libraries.entityDefLibrary = &EntityDefinitionLibrary::getInstance();
	libraries.binaryAssetLibrary = &binaryAssetLibrary;
	libraries.exeData = &binaryAssetLibrary.getExeData();
	libraries.npcNameGenerator = [&textAssetLibrary](int raceID, bool isMale, DovraRandom &random)
	{ return textAssetLibrary.generateNpcName(raceID, isMale, random); };

	libraries.cityBlockMifs = levelLibrary.getCityBlockMifs();
	libraries.wildBlocks = levelLibrary.getWildernessChunks();
	return libraries;
}
