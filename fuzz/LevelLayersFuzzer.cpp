#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Assets/BinaryAssetLibrary.h"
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

	TestKit::ImgWriter::Image image;
	image.width = 8;
	image.height = 8;
	image.pixels.assign(64, 1);
	context->folder.writeFile("FLAT.IMG", TestKit::ImgWriter::write(image));

	std::vector<std::string> lines = { "@FLOORS", "*CEILING 100 200", "F0.IMG", "@WALLS", "*DRYCHASM", "D.IMG", "*BOXSIDE 1", "S.IMG",
		"*BOXCAP 1", "C.IMG", "*MENU 1", "M1.IMG", "*MENU 7", "M7.IMG", "*MENU 8", "M8.IMG", "*MENU 11", "M11.IMG", "*LEVELUP", "U.IMG",
		"@FLATS", "FLAT.IMG", "*ITEM 7", "FLAT.IMG", "*ITEM 15", "FLAT.IMG", "*ITEM 40", "FLAT.IMG", "@SOUND", "a.voc 5", "b.voc 6" };
	context->inf = TestKit::makeInf(lines);
	context->exeData.locations.menuMifPrefixes = { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k" };
	for (size_t i = 0; i < context->exeData.raisedPlatforms.boxArrays.size(); i++)
	{
		context->exeData.raisedPlatforms.boxArrays[i] = static_cast<uint16_t>(i * 5);
	}

	return 0;
}

// The input is a map type, a layer size and the FLOR, MAP1 and MAP2 values. Nothing in layer data may end
// the program: every value gets a voxel, a skipped flat or an error line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TestKit::FuzzInput input(data, size);
	const MapType mapType = static_cast<MapType>(input.readU8() % 3);
	const int width = 1 + (input.readU8() % 12);
	const int depth = 1 + (input.readU8() % 12);
	std::vector<uint16_t> layers(static_cast<size_t>(width * depth * 3));
	for (uint16_t &value : layers)
	{
		value = input.readU16();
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
	const CharacterClassLibrary &charClassLibrary = TestKit::getCharacterClassLibrary();

	MapGeneration::readDovraFLOR(flor, mapType, interiorType, rulerIsMale, context->inf, charClassLibrary, context->entityDefLibrary,
		BinaryAssetLibrary::getInstance(), context->exeData, textureManager, &levelDef, &levelInfoDef, &floorMappings, &entityMappings,
		&chasmMappings);
	MapGeneration::readDovraMAP1(map1, mapType, interiorType, 1234u, rulerIsMale, flag, DovraCityType::CityState, &context->dungeonDef,
		flag, context->inf, charClassLibrary, context->entityDefLibrary, BinaryAssetLibrary::getInstance(), context->exeData,
		textureManager, &levelDef, &levelInfoDef, &map1Mappings, &entityMappings, &transitionMappings, &doorMappings);
	MapGeneration::readDovraMAP2(map2, context->inf, &levelDef, &levelInfoDef, &map2Mappings);
	return 0;
}
