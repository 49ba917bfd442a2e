#ifndef MAP_GENERATION_LAYERS_H
#define MAP_GENERATION_LAYERS_H

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DovraInteriorType.h"
#include "DovraVoxelMappingEntry.h"
#include "MapGenerationTransitionInfo.h"
#include "MapType.h"
#include "TransitionDefinition.h"
#include "TransitionMappingKey.h"

#include "Assets/DovraTypes.h"
#include "Math/Vector3i.h"
#include "WorldMap/DovraCityType.h"
#include "utilities/Span2D.h"

class BinaryAssetLibrary;
class CharacterClassLibrary;
class EntityDefinitionLibrary;
class ExeData;
class INFFile;
class LevelDefinition;
class LevelInfoDefinition;
class TextureManager;

struct EntityDefinition;
struct LocationDungeonDefinition;

// Readers of the classic level layers (FLOR, MAP1, MAP2), the ceiling, the .MIF lock and trigger records and
// the level flats. The caches belong to the caller and must live as long as the level info whose IDs they
// hold, so that equal layer values share one set of definitions.
namespace MapGeneration
{
	using VoxelMappingCache = std::unordered_map<uint16_t, DovraVoxelMappingEntry>;
	using EntityMappingCache = std::unordered_map<uint16_t, int>; // Layer value -> entity definition ID.
	using ChasmMappingCache = std::unordered_map<uint16_t, int>; // FLOR value -> chasm definition ID.
	using DoorMappingCache = std::unordered_map<uint16_t, int>; // MAP1 value -> door definition ID.
	using TransitionMappingCache = std::vector<std::pair<TransitionMappingKey, int>>;
	using LockMappingCache = std::vector<std::pair<DovraTypes::MIFLock, int>>;
	using TriggerMappingCache = std::vector<std::pair<DovraTypes::MIFTrigger, int>>;

	// Layer cell (c, r) of a W x D layer is level voxel column X = r, Z = c.

	// Floors and chasms into layer 0 with the flats their values carry, then a new floor replacement voxel.
	void readDovraFLOR(const Span2D<const uint16_t> &flor, MapType mapType, const std::optional<DovraInteriorType> &interiorType,
		const std::optional<bool> &rulerIsMale, const INFFile &inf, const CharacterClassLibrary &charClassLibrary,
		const EntityDefinitionLibrary &entityDefLibrary, const BinaryAssetLibrary &binaryAssetLibrary,
		TextureManager &textureManager, LevelDefinition *outLevelDef, LevelInfoDefinition *outLevelInfoDef,
		VoxelMappingCache *floorMappings, EntityMappingCache *entityMappings, ChasmMappingCache *chasmMappings);
	void readDovraFLOR(const Span2D<const uint16_t> &flor, MapType mapType, const std::optional<DovraInteriorType> &interiorType,
		const std::optional<bool> &rulerIsMale, const INFFile &inf, const CharacterClassLibrary &charClassLibrary,
		const EntityDefinitionLibrary &entityDefLibrary, const BinaryAssetLibrary &binaryAssetLibrary, const ExeData &exeData,
		TextureManager &textureManager, LevelDefinition *outLevelDef, LevelInfoDefinition *outLevelInfoDef,
		VoxelMappingCache *floorMappings, EntityMappingCache *entityMappings, ChasmMappingCache *chasmMappings);

	// Walls, platforms, doors, diagonals, flats and transitions into layer 1.
	void readDovraMAP1(const Span2D<const uint16_t> &map1, MapType mapType, const std::optional<DovraInteriorType> &interiorType,
		const std::optional<uint32_t> &rulerSeed, const std::optional<bool> &rulerIsMale,
		const std::optional<bool> &palaceIsMainQuestDungeon, const std::optional<DovraCityType> &cityType,
		const LocationDungeonDefinition *dungeonDef, const std::optional<bool> &isArtifactDungeon, const INFFile &inf,
		const CharacterClassLibrary &charClassLibrary, const EntityDefinitionLibrary &entityDefLibrary,
		const BinaryAssetLibrary &binaryAssetLibrary, TextureManager &textureManager, LevelDefinition *outLevelDef,
		LevelInfoDefinition *outLevelInfoDef, VoxelMappingCache *voxelMappings, EntityMappingCache *entityMappings,
		TransitionMappingCache *transitionMappings, DoorMappingCache *doorMappings);
	void readDovraMAP1(const Span2D<const uint16_t> &map1, MapType mapType, const std::optional<DovraInteriorType> &interiorType,
		const std::optional<uint32_t> &rulerSeed, const std::optional<bool> &rulerIsMale,
		const std::optional<bool> &palaceIsMainQuestDungeon, const std::optional<DovraCityType> &cityType,
		const LocationDungeonDefinition *dungeonDef, const std::optional<bool> &isArtifactDungeon, const INFFile &inf,
		const CharacterClassLibrary &charClassLibrary, const EntityDefinitionLibrary &entityDefLibrary,
		const BinaryAssetLibrary &binaryAssetLibrary, const ExeData &exeData, TextureManager &textureManager,
		LevelDefinition *outLevelDef, LevelInfoDefinition *outLevelInfoDef, VoxelMappingCache *voxelMappings,
		EntityMappingCache *entityMappings, TransitionMappingCache *transitionMappings, DoorMappingCache *doorMappings);

	// Upper-storey walls, one to three voxels high from layer 2.
	void readDovraMAP2(const Span2D<const uint16_t> &map2, const INFFile &inf, LevelDefinition *outLevelDef,
		LevelInfoDefinition *outLevelInfoDef, VoxelMappingCache *map2Mappings);

	// One ceiling voxel over every column of layer 2, for levels without an upper storey.
	void readDovraCeiling(const INFFile &inf, LevelDefinition *outLevelDef, LevelInfoDefinition *outLevelInfoDef);

	// One LOCK record; a second record at the same place only changes the first one's level.
	void readDovraLock(const DovraTypes::MIFLock &lock, const INFFile &inf, LevelDefinition *outLevelDef,
		LevelInfoDefinition *outLevelInfoDef, LockMappingCache *lockMappings);

	// One TRIG record with its text and sound from the .INF file; a repeated record is ignored.
	void readDovraTrigger(const DovraTypes::MIFTrigger &trigger, const INFFile &inf, LevelDefinition *outLevelDef,
		LevelInfoDefinition *outLevelInfoDef, TriggerMappingCache *triggerMappings);

	// Where a transition voxel (only its X and Z are read) or transition flat leads. Values a kind needs must
	// be present; the generators always pass what their maps need.
	TransitionDefinition makeTransitionDef(const MapGenerationTransitionInfo &transitionInfo, const Int3 &voxel,
		const std::optional<int> &menuID, const std::optional<uint32_t> &rulerSeed, const std::optional<bool> &rulerIsMale,
		const std::optional<bool> &palaceIsMainQuestDungeon, const std::optional<DovraCityType> &cityType,
		const LocationDungeonDefinition *dungeonDef, const std::optional<bool> &isArtifactDungeon, MapType mapType,
		const ExeData &exeData);

	// The entity definition of .INF flat `flatIndex` in this kind of map. False, with a warning, when the flat
	// can't be made into an entity here; the output is then not to be used.
	bool tryMakeEntityDefFromDovraFlat(int flatIndex, MapType mapType, const std::optional<DovraInteriorType> &interiorType,
		const std::optional<int> &transitionDefID, const std::optional<bool> &rulerIsMale, const INFFile &inf,
		const CharacterClassLibrary &charClassLibrary, const EntityDefinitionLibrary &entityDefLibrary,
		const BinaryAssetLibrary &binaryAssetLibrary, TextureManager &textureManager, EntityDefinition *outDef);
	bool tryMakeEntityDefFromDovraFlat(int flatIndex, MapType mapType, const std::optional<DovraInteriorType> &interiorType,
		const std::optional<int> &transitionDefID, const std::optional<bool> &rulerIsMale, const INFFile &inf,
		const CharacterClassLibrary &charClassLibrary, const EntityDefinitionLibrary &entityDefLibrary,
		const BinaryAssetLibrary &binaryAssetLibrary, const ExeData &exeData, TextureManager &textureManager,
		EntityDefinition *outDef);
}

#endif
