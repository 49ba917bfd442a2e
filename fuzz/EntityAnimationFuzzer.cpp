#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Entities/EntityAnimationLibrary.h"
#include "Player/WeaponAnimationLibrary.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/EntitySprites.h"
#include "kit/FuzzSupport.h"
#include "kit/GameTables.h"
#include "vfs/Manager.h"

// The input is the executable's sprite name tables and creature scales, then the image count, sizes and offsets
// of every file those names can lead to (or its absence). Building every entity and weapon animation from them
// may log but never crash, and no definition may hold more than its capacity.
namespace
{
	// The files are the virtual file system's memory files: writing about thirty files to a folder and reading them
	// back at every input cost more than building the animations.
	struct Context
	{
		ExeData exeData;
		CharacterClassLibrary charClassLibrary;
		std::map<std::string, std::vector<uint8_t>> writtenFrom; // The input bytes each memory file came from.

		// Rebuilt for each input; kept so that their definition lists keep their capacity, as growing a list of
		// over a hundred definitions (each with its keyframes' texture names) cost more than building them.
		EntityAnimationLibrary animLibrary;
		WeaponAnimationLibrary weaponLibrary;
	};

	Context *context = nullptr;

	// Names a table entry can take, the first being the one that leads to files; the input may also give its own.
	// Most files are image sets, whose writer is cheap; the animations ("E", the arrow) cover the other kind.
	const std::vector<std::string> FILE_NAMES = { "C@.CIF", "E@.CFA", "", "C1.CIF", "C@@.CIF", "NONE@.CIF" };
	const std::vector<std::string> TEMPLATE_NAMES = { "#XXX@.CIF", "#XXXA@.CIF", "#XX@.CIF", "", "@XXX", "X" };
	const std::vector<std::string> TYPE_NAMES = { "AAA", "", "AA", "AAAA" };

	// Every file the names above can lead to, with the names that start-up always reads.
	std::vector<std::string> makeFileNames()
	{
		std::vector<std::string> names = { "DEADBODY.IMG", "EQUIPMEN.IMG", "ARROW02.CFA" };
		for (int directionID = 1; directionID <= 6; directionID++)
		{
			names.push_back("C" + std::to_string(directionID) + ".CIF");
			names.push_back("E" + std::to_string(directionID) + ".CFA");
			for (const char *gender : { "0", "1" })
			{
				names.push_back(gender + std::string("AAA") + std::to_string(directionID) + ".CIF");
			}
		}

		for (const char *gender : { "0", "1" })
		{
			names.push_back(gender + std::string("AAAA1.CIF"));
		}

		return names;
	}

	const std::vector<std::string> SPRITE_FILES = makeFileNames();

	std::string readName(TestKit::FuzzInput &input, const std::vector<std::string> &vocabulary)
	{
		const int choice = input.readU8();
		if (choice < 240)
		{
			return vocabulary[choice % vocabulary.size()];
		}

		const std::vector<uint8_t> bytes = input.readBytes(choice - 240);
		return std::string(bytes.begin(), bytes.end());
	}

	template <size_t N>
	void readNames(TestKit::FuzzInput &input, const std::vector<std::string> &vocabulary, std::array<std::string, N> &names)
	{
		for (std::string &name : names)
		{
			name = readName(input, vocabulary);
		}
	}

	// Either side of an image may be as large as a file can say (65535 texels wide times a creature scale of
	// 65535 overflows 32 bits), while a file's pixels stay few: a side is a byte unless the byte is 255, which
	// announces a u16 side, so that most images are small; past its budget an image is one texel high, and once
	// the budget is spent one texel wide too. Decoding and writing the pixels of images as wide as a u16 at every
	// input cost more than building the animations.
	constexpr int64_t FILE_PIXEL_BUDGET = 1024;
	constexpr uint8_t WIDE_SIDE = 255;

	int readSide(TestKit::FuzzInput &input, int zeroSide)
	{
		const uint8_t side = input.readU8();
		return (side == WIDE_SIDE) ? input.readU16() : (side ^ zeroSide);
	}

	TestKit::SpriteImage readImage(TestKit::FuzzInput &input, int64_t &budget)
	{
		TestKit::SpriteImage image;
		image.width = (budget > 0) ? readSide(input, 32) : 1;
		image.height = readSide(input, 40);
		if ((static_cast<int64_t>(image.width) * image.height) > budget)
		{
			image.height = (image.width > 0) ? static_cast<int>(std::max<int64_t>(1, budget / image.width)) : image.height;
		}

		budget -= static_cast<int64_t>(image.width) * image.height;
		image.xOffset = static_cast<int16_t>(input.readU16());
		image.yOffset = static_cast<int16_t>(input.readU16());
		return image;
	}

	// One file as the input gives it: absent, or its images (a CFA's frames all have the first one's size).
	struct SpriteFile
	{
		bool present = false;
		int imageCount = 0;
		std::vector<TestKit::SpriteImage> images;
	};

	SpriteFile readSpriteFile(TestKit::FuzzInput &input, const std::string &name)
	{
		SpriteFile file;
		file.present = (input.readU8() % 8) != 7;
		if (!file.present)
		{
			return file;
		}

		// 12 images for a zero byte, enough for every table.
		file.imageCount = (input.readU8() + 12) % 40;
		int64_t budget = FILE_PIXEL_BUDGET;
		if (name.ends_with(".CFA"))
		{
			// The frames share the budget.
			int64_t frameBudget = FILE_PIXEL_BUDGET / std::max(1, file.imageCount);
			file.images.push_back(readImage(input, frameBudget));
			file.imageCount = (frameBudget >= 0) ? file.imageCount : 1;
		}
		else if (name.ends_with(".CIF"))
		{
			for (int i = 0; i < file.imageCount; i++)
			{
				file.images.push_back(readImage(input, budget));
			}
		}
		else
		{
			file.images.push_back(readImage(input, budget));
		}

		return file;
	}

	void writeSpriteFile(const std::string &name, const SpriteFile &file)
	{
		VFS::Manager &vfs = VFS::Manager::get();
		if (!file.present)
		{
			vfs.removeMemoryFile(name);
			return;
		}

		const std::vector<uint8_t> bytes = name.ends_with(".CFA") ? TestKit::writeSpriteCfa(file.imageCount, file.images.front())
		                                   : name.ends_with(".CIF") ? TestKit::writeSpriteCif(file.images)
		                                                            : TestKit::writeSpriteImg(file.images.front());
		vfs.setMemoryFile(name, std::string(bytes.begin(), bytes.end()));
	}

	// Writes the file unless the input bytes it came from are those of the file already there: a mutation
	// changes few files, and writing and reading them all again would cost more than the libraries do.
	void updateFile(TestKit::FuzzInput &input, const std::string &name)
	{
		const uint8_t *start = input.getCurrent();
		const SpriteFile file = readSpriteFile(input, name);
		const std::vector<uint8_t> source(start, input.getCurrent());
		const auto written = context->writtenFrom.find(name);
		if ((written == context->writtenFrom.end()) || (written->second != source))
		{
			writeSpriteFile(name, file);
			context->writtenFrom[name] = source;
		}
	}

	void checkCapacity(bool withinCapacity)
	{
		if (!withinCapacity)
		{
			__builtin_trap();
		}
	}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	context = new Context();
	VFS::Manager::get().clear();
	std::atexit([]()
	{
		VFS::Manager::get().clear();
		delete context;
	});
	TestKit::readImageExeData(context->exeData);
	TestKit::plantGameTables(context->exeData);
	context->charClassLibrary.init(context->exeData);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TestKit::FuzzInput input(data, size);
	ExeDataEntities &entities = context->exeData.entities;
	readNames(input, FILE_NAMES, entities.creatureAnimationFilenames);
	readNames(input, TEMPLATE_NAMES, entities.humanFilenameTemplates);
	readNames(input, TYPE_NAMES, entities.humanFilenameTypes);
	readNames(input, FILE_NAMES, entities.maleCitizenAnimationFilenames);
	readNames(input, FILE_NAMES, entities.femaleCitizenAnimationFilenames);
	readNames(input, { "C1.CIF", "E1.CFA", "", "C@.CIF" }, entities.effectAnimations);
	readNames(input, { "C1.CIF", "E1.CFA", "", "C@.CIF" }, context->exeData.equipment.weaponAnimationFilenames);
	for (uint16_t &scale : entities.creatureScales)
	{
		scale = input.readU16();
	}

	for (const std::string &name : SPRITE_FILES)
	{
		updateFile(input, name);
	}

	TextureManager textureManager;
	EntityAnimationLibrary &animLibrary = context->animLibrary;
	animLibrary.init(context->exeData, context->charClassLibrary, textureManager);
	for (int i = 0; i < animLibrary.getDefinitionCount(); i++)
	{
		const EntityAnimationDefinition &animDef = animLibrary.getDefinition(i);
		checkCapacity((animDef.stateCount <= EntityAnimationDefinition::MAX_STATES) &&
		              (animDef.keyframeListCount <= EntityAnimationDefinition::MAX_KEYFRAME_LISTS) &&
		              (animDef.keyframeCount <= EntityAnimationDefinition::MAX_KEYFRAMES));
	}

	WeaponAnimationLibrary &weaponLibrary = context->weaponLibrary;
	weaponLibrary.init(context->exeData, textureManager);
	for (int weaponID = -1; weaponID < 18; weaponID++)
	{
		const WeaponAnimationDefinition &animDef = weaponLibrary.getDefinition(weaponID);
		checkCapacity((animDef.stateCount <= WeaponAnimationDefinition::MAX_STATES) &&
		              (animDef.frameCount <= WeaponAnimationDefinition::MAX_FRAMES));
	}

	return 0;
}
