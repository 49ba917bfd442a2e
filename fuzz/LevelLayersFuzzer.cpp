#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraTypes.h"
#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "World/LevelDefinition.h"
#include "World/LevelInfoDefinition.h"
#include "World/MapGenerationLayers.h"
#include "WorldMap/LocationDungeonDefinition.h"
#include "kit/FuzzSupport.h"
#include "kit/GameFolder.h"
#include "kit/GameTables.h"
#include "kit/ImgWriter.h"
#include "kit/LevelLayerKit.h"

namespace
{
	struct Context
	{
		TestKit::GameFolder folder;
		INFFile inf;
		ExeData exeData;
		EntityDefinitionLibrary entityDefLibrary;
		LocationDungeonDefinition dungeonDef;
	};

	Context *context = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	TestKit::initShippedMeshLibrary();
	context = new Context();
	std::atexit([]() { delete context; }); // Removes the game folder.

	TestKit::ImgWriter::Image image;
	image.width = 8;
	image.height = 8;
	image.pixels.assign(64, 1);
	context->folder.writeFile("FLAT.IMG", TestKit::ImgWriter::write(image));

	std::vector<std::string> lines = { "@FLOORS", "*CEILING 100 200", "F0.IMG", "@WALLS", "*DRYCHASM", "D.IMG", "*BOXSIDE 1", "S.IMG",
		"*BOXCAP 1", "C.IMG", "*MENU 1", "M1.IMG", "*MENU 7", "M7.IMG", "*MENU 8", "M8.IMG", "*MENU 11", "M11.IMG", "*LEVELUP", "U.IMG",
		"@FLATS", "FLAT.IMG", "*ITEM 7", "FLAT.IMG", "*ITEM 15", "FLAT.IMG", "*ITEM 40", "FLAT.IMG", "@SOUND", "a.voc 5", "b.voc 6" };
	// The texts the TRIG records name: lore shown once and always, a riddle and a key.
	const std::vector<std::string> texts = { "@TEXT", "*TEXT 1", "~Shown once", "*TEXT 2",  "Shown always", "*TEXT 3",
		                                     "^1 2",  "Riddle",  ":ANSWER",     "`CORRECT", "Yes",          "`WRONG",
		                                     "No",    "",        "*TEXT 4",     "+7" };
	lines.insert(lines.end(), texts.begin(), texts.end());
	context->inf = TestKit::makeInf(lines);
	context->exeData.locations.menuMifPrefixes = { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k" };
	for (size_t i = 0; i < context->exeData.raisedPlatforms.boxArrays.size(); i++)
	{
		context->exeData.raisedPlatforms.boxArrays[i] = static_cast<uint16_t>(i * 5);
	}

	return 0;
}

// The input is a map type (bit 7: a ceiling in place of MAP2), a layer size, the FLOR, MAP1 and MAP2 values,
// then a count and that many LOCK records (x, y, level) and a count and that many TRIG records (x, y, text
// index, sound index). Nothing in level data may end the program: every value gets a voxel, a skipped flat
// or an error line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TestKit::FuzzInput input(data, size);
	const uint8_t mapByte = input.readU8();
	const MapType mapType = static_cast<MapType>((mapByte & 0x7F) % 3);
	const bool hasCeiling = (mapByte & 0x80) != 0;
	const int width = 1 + (input.readU8() % 12);
	const int depth = 1 + (input.readU8() % 12);
	std::vector<uint16_t> layers(static_cast<size_t>(width * depth * 3));
	for (uint16_t &value : layers)
	{
		value = input.readU16();
	}

	std::vector<DovraTypes::MIFLock> locks(input.readU8() % 16);
	for (DovraTypes::MIFLock &lock : locks)
	{
		lock = { input.readU8(), input.readU8(), input.readU8() };
	}

	std::vector<DovraTypes::MIFTrigger> triggers(input.readU8() % 16);
	for (DovraTypes::MIFTrigger &trigger : triggers)
	{
		trigger = { input.readU8(), input.readU8(), static_cast<int8_t>(input.readU8()), static_cast<int8_t>(input.readU8()) };
	}

	const Span2D<const uint16_t> flor(layers.data(), width, depth);
	const Span2D<const uint16_t> map1(layers.data() + (width * depth), width, depth);
	const Span2D<const uint16_t> map2(layers.data() + (width * depth * 2), width, depth);

	const bool isInterior = mapType == MapType::Interior;
	const std::optional<DovraInteriorType> interiorType = isInterior ? std::optional<DovraInteriorType>(DovraInteriorType::Palace) : std::nullopt;
	const std::optional<bool> rulerIsMale = true;
	const std::optional<bool> flag = false;

	TextureManager textureManager;
	LevelDefinition levelDef;
	levelDef.init(depth, 5, width);
	LevelInfoDefinition levelInfoDef;
	levelInfoDef.init(context->inf.getCeiling().height / 128.0);
	MapGeneration::VoxelMappingCache floorMappings, map1Mappings, map2Mappings;
	MapGeneration::EntityMappingCache entityMappings;
	MapGeneration::ChasmMappingCache chasmMappings;
	MapGeneration::TransitionMappingCache transitionMappings;
	MapGeneration::DoorMappingCache doorMappings;
	MapGeneration::LockMappingCache lockMappings;
	MapGeneration::TriggerMappingCache triggerMappings;
	const CharacterClassLibrary &charClassLibrary = TestKit::getCharacterClassLibrary();

	MapGeneration::readDovraFLOR(flor, mapType, interiorType, rulerIsMale, context->inf, charClassLibrary, context->entityDefLibrary,
		BinaryAssetLibrary::getInstance(), context->exeData, textureManager, &levelDef, &levelInfoDef, &floorMappings, &entityMappings,
		&chasmMappings);
	MapGeneration::readDovraMAP1(map1, mapType, interiorType, 1234u, rulerIsMale, flag, DovraCityType::CityState, &context->dungeonDef,
		flag, context->inf, charClassLibrary, context->entityDefLibrary, BinaryAssetLibrary::getInstance(), context->exeData,
		textureManager, &levelDef, &levelInfoDef, &map1Mappings, &entityMappings, &transitionMappings, &doorMappings);
	if (hasCeiling)
	{
		MapGeneration::readDovraCeiling(context->inf, &levelDef, &levelInfoDef);
	}
	else
	{
		MapGeneration::readDovraMAP2(map2, context->inf, &levelDef, &levelInfoDef, &map2Mappings);
	}

	for (const DovraTypes::MIFLock &lock : locks)
	{
		MapGeneration::readDovraLock(lock, context->inf, &levelDef, &levelInfoDef, &lockMappings);
	}

	for (const DovraTypes::MIFTrigger &trigger : triggers)
	{
		MapGeneration::readDovraTrigger(trigger, context->inf, &levelDef, &levelInfoDef, &triggerMappings);
	}

	return 0;
}
