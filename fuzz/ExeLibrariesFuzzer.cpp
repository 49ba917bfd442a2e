#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Entities/CreatureDefinitionLibrary.h"
#include "Entities/EntityAnimationLibrary.h"
#include "Entities/EntityDefinitionKey.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Stats/CharacterClassLibrary.h"
#include "Stats/CharacterRaceLibrary.h"
#include "kit/EntitySprites.h"
#include "kit/ExeFuzzImage.h"
#include "kit/ExeImageBuilder.h"
#include "kit/FuzzSupport.h"
#include "kit/GameFolder.h"
#include "debug/Debug.h"
#include "utilities/KeyValueFile.h"
#include "utilities/Span.h"

// The input is the floppy edition's unpacked executable, laid out as its shipped exe-strings file says (a
// shorter input is padded with zeros, a longer one cut). The class, race, creature, entity animation and entity
// definition libraries are built from the tables read from it, as start-up builds them. The game folder holds
// the sprite files the kit's names lead to, so that an image naming them gives animations to every entity kind.
//
// The reader stops the program on purpose for class tables that name more byte lists than there are: such
// images are skipped. Every library holds one definition per creature and race, and the entity library one
// exactly for each entity whose animation was made.
namespace
{
	struct Context
	{
		TestKit::GameFolder folder;
		KeyValueFile exeStrings;
		size_t imageSize = 0;
		TextureManager textureManager; // The folder never changes, so what it read stays true.
	};

	Context *context = nullptr;

	// Whether the entity library has an entry under the key exactly when the animation library has its animation.
	void checkEntry(const EntityDefinitionLibrary &entities, const EntityDefinitionKey &key, bool hasAnimation)
	{
		int id = -1;
		TestKit::checkFuzz(entities.tryGetDefinitionID(key, &id) == hasAnimation);
	}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	context = new Context();
	std::atexit([]() { delete context; });

	const std::string path = std::string(GREYVAULT_SOURCE_DIR) + "/" + ExeData::FLOPPY_VERSION_MAP_FILENAME;
	TestKit::ExeImage image;
	std::string error;
	if (!context->exeStrings.init(path.c_str()) || !TestKit::buildExeImage(context->exeStrings, &image, &error))
	{
		DebugCrash("The kit can't build the executable image: " + error);
	}

	context->imageSize = image.bytes.size();
	TestKit::writeEntitySpriteFiles(context->folder);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	std::vector<uint8_t> image(data, data + std::min(size, context->imageSize));
	image.resize(context->imageSize, 0);
	const std::vector<uint8_t> &tail = TestKit::ExeFuzzImage::getTail();
	image.insert(image.end(), tail.begin(), tail.end());
	if (!TestKit::ExeFuzzImage::hasKnownListReferences(context->exeStrings, image))
	{
		return 0;
	}

	const auto exeData = std::make_unique<ExeData>();
	const Span<const std::byte> imageSpan(reinterpret_cast<const std::byte *>(image.data()), static_cast<int>(image.size()));
	if (!exeData->initSections(imageSpan, context->exeStrings, true))
	{
		return 0;
	}

	CharacterClassLibrary classes;
	classes.init(*exeData);
	CharacterRaceLibrary races;
	races.init(*exeData);
	TestKit::checkFuzz(races.getDefinitionCount() == CharacterRaceLibrary::RACE_COUNT);

	CreatureDefinitionLibrary creatures;
	creatures.init(*exeData);
	TestKit::checkFuzz(creatures.getDefinitionCount() == CreatureDefinitionLibrary::CREATURE_COUNT);

	EntityAnimationLibrary animations;
	animations.init(*exeData, classes, context->textureManager);
	EntityDefinitionLibrary entities;
	entities.init(classes, animations);

	for (int i = 0; i < CreatureDefinitionLibrary::CREATURE_COUNT; i++)
	{
		checkEntry(entities, EntityDefinitionKey::makeCreature(i), animations.tryGetCreatureAnimDefID(i).has_value());
	}

	for (int charClassID = 0; charClassID < classes.getDefinitionCount(); charClassID++)
	{
		for (const bool male : { true, false })
		{
			EntityDefinitionKey key;
			key.initHumanEnemy(male, charClassID);
			checkEntry(entities, key, animations.tryGetHumanEnemyAnimDefID(male, charClassID).has_value());
		}
	}

	for (int climateType = 0; climateType < EntityAnimationLibrary::CLIMATE_COUNT; climateType++)
	{
		for (const bool male : { true, false })
		{
			EntityDefinitionKey key;
			key.initCitizen(male, climateType);
			checkEntry(entities, key, animations.tryGetCitizenAnimDefID(male, climateType).has_value());
		}
	}

	return 0;
}
