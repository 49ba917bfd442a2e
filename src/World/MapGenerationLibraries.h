#ifndef MAP_GENERATION_LIBRARIES_H
#define MAP_GENERATION_LIBRARIES_H

#include "MapGeneration.h"

#include "Assets/MIFFile.h"
#include "Assets/RMDFile.h"

#include "utilities/Span.h"

class BinaryAssetLibrary;
class CharacterClassLibrary;
class EntityDefinitionLibrary;
class ExeData;

// The read-only libraries map generation draws from, handed in whole so that tests can build a map from
// their own executable tables, block files and names. The game passes its process-wide ones.
struct MapGenerationLibraries
{
	const CharacterClassLibrary *charClassLibrary = nullptr;
	const EntityDefinitionLibrary *entityDefLibrary = nullptr;
	const BinaryAssetLibrary *binaryAssetLibrary = nullptr;
	const ExeData *exeData = nullptr;                 // The binary asset library's, or a test's own.
	MapGeneration::NpcNameGenerator npcNameGenerator; // Names in equipment-store names.
	Span<const MIFFile> cityBlockMifs;                // The level library's preloaded city blocks.
	Span<const RMDFile> wildBlocks;                   // The level library's wilderness blocks; block number n at n - 1.

	// The process-wide libraries; they outlive the result.
	static MapGenerationLibraries makeProcessWide();
};

#endif
