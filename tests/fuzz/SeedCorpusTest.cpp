#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/CFAFile.h"
#include "Assets/CIFFile.h"
#include "Assets/COLFile.h"
#include "Assets/CityDataFile.h"
#include "Assets/ClassesDat.h"
#include "Assets/Compression.h"
#include "Assets/DFAFile.h"
#include "Assets/DovraTemplateDat.h"
#include "Assets/ExeData.h"
#include "Assets/ExeUnpacker.h"
#include "Assets/FLCFile.h"
#include "Assets/FontFile.h"
#include "Assets/IMGFile.h"
#include "Assets/INFFile.h"
#include "Assets/LGTFile.h"
#include "Assets/MIFFile.h"
#include "Assets/PaletteLoader.h"
#include "Assets/RCIFile.h"
#include "Assets/RMDFile.h"
#include "Assets/SETFile.h"
#include "Assets/SpellsG.h"
#include "Assets/TXTFile.h"
#include "Assets/TextureManager.h"
#include "Assets/TextAssetParser.h"
#include "Assets/WorldMapMask.h"
#include "Assets/WorldMapTerrain.h"
#include "Audio/MusicLibrary.h"
#include "Audio/SoundFileUtils.h"
#include "Audio/VOCFile.h"
#include "Audio/WAVFile.h"
#include "Game/Options.h"
#include "Game/ScreenshotUtils.h"
#include "Interface/DialogueManager.h"
#include "Interface/LoadSaveUiMVC.h"
#include "Rendering/VulkanRenderBackend/VulkanShaderUtils.h"
#include "Time/ClockLibrary.h"
#include "UI/UiLibrary.h"
#include "World/DovraInteriorType.h"
#include "World/MapDefinition.h"
#include "World/MapGenerationInteriorInfo.h"
#include "World/MapGenerationLibraries.h"
#include "World/ObjFile.h"
#include "archives/BsaArchive.h"
#include "kit/CommandRun.h"
#include "kit/ExeImageBuilder.h"
#include "kit/FuzzSupport.h"
#include "kit/GameFolder.h"
#include "kit/LevelLayerKit.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "utilities/KeyValueFile.h"
#include "utilities/String.h"
#include "utilities/TextLinesFile.h"
#include "vfs/Manager.h"

// The seed writer runs, every fuzz target gets seeds, and each seed is laid out as its target reads its input
// and holds a file (or value) its reader takes, so that short fuzz runs start past the header checks.
namespace
{
	namespace fs = std::filesystem;

	using Bytes = std::vector<uint8_t>;

	Span<const std::byte> spanOf(const uint8_t *data, size_t size)
	{
		return Span<const std::byte>(reinterpret_cast<const std::byte *>(data), static_cast<int>(size));
	}

	// The file after a target's selector byte.
	Span<const std::byte> fileAfterSelector(const Bytes &seed)
	{
		return spanOf(seed.data() + 1, seed.size() - 1);
	}

	std::string textOf(const Bytes &bytes)
	{
		return std::string(bytes.begin(), bytes.end());
	}

	bool isEven(const Bytes &seed)
	{
		return (seed[0] & 1) == 0;
	}

	bool acceptsBinaryAsset(const Bytes &seed)
	{
		const Span<const std::byte> file = fileAfterSelector(seed);
		switch (seed[0])
		{
		case 0:
			return ClassesDat().initFromBytes("CLASSES.DAT", file);
		case 1:
			return std::make_unique<SpellsG>()->initFromBytes("SPELLSG.65", file);
		case 2:
			return std::make_unique<CityDataFile>()->initFromBytes("CITYDATA.65", file);
		case 3:
		{
			std::array<WorldMapMask, WorldMapMask::COUNT> masks;
			return WorldMapMask::initAllFromBytes("KORVANE.MNU", file, &masks);
		}
		case 4:
		{
			std::istringstream stream(std::string(seed.begin() + 1, seed.end()));
			return WorldMapTerrain().initFromStream("TERRAIN.IMG", stream);
		}
		default:
			return false;
		}
	}

	bool acceptsBsaArchive(const Bytes &seed)
	{
		const TestKit::TempDirectory folder;
		Archives::BsaArchive archive;
		try
		{
			archive.load(folder.writeFile("GLOBAL.BSA", std::string(seed.begin() + 1, seed.end())));
		}
		catch (const std::runtime_error &)
		{
			return false;
		}

		return isEven(seed) && !archive.list().empty();
	}

	bool acceptsCfa(const Bytes &seed)
	{
		CFAFile cfa;
		return isEven(seed) && cfa.initFromBytes("SEED.CFA", fileAfterSelector(seed)) && (cfa.getFrameCount() > 0);
	}

	bool acceptsCif(const Bytes &seed)
	{
		constexpr const char *NAMES[] = { "FUZZ.CIF", "PARCH.CIF", "MARBLE.CIF", "parch.cif" };
		CIFFile cif;
		return ((seed[0] & 0x10) == 0) && cif.initFromBytes(NAMES[seed[0] & 3], fileAfterSelector(seed)) && (cif.getImageCount() > 0);
	}

	bool acceptsClocks(const Bytes &seed)
	{
		ClockLibrary library;
		return library.initFromText(textOf(seed), "Clocks.txt") && (library.getClockCount() > 0);
	}

	bool acceptsMusicDefinitions(const Bytes &seed)
	{
		MusicLibrary library;
		return library.initFromText(textOf(seed), "MusicDefinitions.txt") && (library.getMusicDefinitionCount(MusicType::Night) > 0);
	}

	// At least one slot has a name.
	bool acceptsNamesDat(const Bytes &seed)
	{
		const std::vector<LoadSaveUiEntry> entries = LoadSaveUiModel::parseNames(spanOf(seed.data(), seed.size()));
		return std::any_of(entries.begin(), entries.end(), [](const LoadSaveUiEntry &entry) { return !entry.displayText.empty(); });
	}

	// The selector's marker is in the text and only its first occurrence takes the value.
	bool acceptsMarkerText(const Bytes &seed)
	{
		const std::string markers[] = { "%s", "%u", "%d" };
		const std::string &marker = markers[seed[0] % 3];
		const std::string input(seed.begin() + 1, seed.end());
		const size_t separator = input.find('\0');
		const std::string text = input.substr(0, separator);
		const std::string value = (separator == std::string::npos) ? std::string() : input.substr(separator + 1);
		const size_t position = text.find(marker);
		std::string filled = text;
		String::replaceFirst(filled, marker, value);
		return (position != std::string::npos) && (filled.compare(position, value.size(), value) == 0) &&
		       (filled.substr(position + value.size()) == text.substr(position + marker.size()));
	}

	// Every seed's text holds a code that the substitution replaces with one of its values.
	bool acceptsDialogueCodes(const Bytes &seed)
	{
		const std::string input(seed.begin(), seed.end());
		const size_t separator = input.find('\0');
		const std::string text = input.substr(0, separator);
		const std::string value = (separator == std::string::npos) ? std::string() : input.substr(separator + 1, input.find('\0', separator + 1) - separator - 1);
		const std::string result = DialogueManager::substituteCodes(text, [&value](int) { return value; });
		return (separator != std::string::npos) && (text.find('%') != std::string::npos) && (result.find(value) != std::string::npos);
	}

	bool acceptsScreenshotName(const Bytes &seed)
	{
		return ScreenshotUtils::tryGetNumber(textOf(seed)).has_value();
	}

	bool acceptsSpirvShader(const Bytes &seed)
	{
		std::vector<uint32_t> words;
		const Span<const std::byte> bytes(reinterpret_cast<const std::byte*>(seed.data()), static_cast<int>(seed.size()));
		return VulkanShaderUtils::TryGetSpirvWords(bytes, "seed.spv", &words) && (words.size() > 5);
	}

	bool acceptsCol(const Bytes &seed)
	{
		COLFile col;
		col.initFromBytes("SEED.COL", fileAfterSelector(seed));
		return isEven(seed) && (col.getPalette() != COLFile::makeGrayscalePalette());
	}

	bool acceptsRle(const Bytes &seed)
	{
		const int stopCount = seed[0] | (seed[1] << 8);
		Bytes out(static_cast<size_t>(seed[2] | (seed[3] << 8)));
		return Compression::decodeRLE(seed.data() + 4, static_cast<int>(seed.size() - 4), stopCount,
		                              Span<uint8_t>(out.data(), static_cast<int>(out.size())));
	}

	bool acceptsType04(const Bytes &seed)
	{
		Bytes out(static_cast<size_t>(seed[0] | (seed[1] << 8)));
		return Compression::decodeType04(seed.begin() + 2, seed.end(), Span<uint8_t>(out.data(), static_cast<int>(out.size())));
	}

	bool acceptsType08(const Bytes &seed)
	{
		Bytes out(static_cast<size_t>(seed[0] | (seed[1] << 8)));
		return Compression::decodeType08(seed.begin() + 2, seed.end(), Span<uint8_t>(out.data(), static_cast<int>(out.size())));
	}

	bool acceptsDfa(const Bytes &seed)
	{
		DFAFile dfa;
		return isEven(seed) && dfa.initFromBytes("SEED.DFA", fileAfterSelector(seed)) && (dfa.getFrameCount() > 1);
	}

	bool acceptsExeData(const Bytes &seed)
	{
		TestKit::FuzzInput input(seed.data(), seed.size());
		const Bytes text = input.readBytes(input.readU16());
		const Bytes image = input.readBytes(input.getRemaining());
		KeyValueFile file;
		const auto exeData = std::make_unique<ExeData>();
		return file.initFromText(textOf(text), "seed.txt") && exeData->initSections(spanOf(image.data(), image.size()), file, true);
	}

	bool acceptsExeUnpacker(const Bytes &seed)
	{
		ExeUnpacker unpacker;
		return isEven(seed) && unpacker.initFromBytes(fileAfterSelector(seed), "A.EXE") && (unpacker.getData().getCount() > 0);
	}

	// A value with digits, or a reader (of 14) at an address inside the image.
	bool acceptsExeValue(const Bytes &seed)
	{
		if (isEven(seed))
		{
			return textOf(seed).find_first_of("0123456789") != std::string::npos;
		}

		const size_t headerSize = 6;
		const int address = seed[2] | (seed[3] << 8);
		return (seed.size() > headerSize) && (seed[1] < 14) && (address < static_cast<int>(seed.size() - headerSize));
	}

	bool acceptsFlc(const Bytes &seed)
	{
		FLCFile flc;
		return ((seed[0] % 3) == 0) && flc.initFromBytes("SEED.FLC", fileAfterSelector(seed)) && (flc.getFrameCount() > 1);
	}

	bool acceptsFont(const Bytes &seed)
	{
		FontFile font;
		return (seed[0] <= FontFile::MAX_ROWS) && font.initFromBytes("SEED.DAT", spanOf(seed.data(), seed.size()));
	}

	bool acceptsImg(const Bytes &seed)
	{
		constexpr const char *NAMES[] = { "FUZZ.IMG", "CITY.IMG", "DZTTAV.IMG", "SLIDER.IMG", "P1.IMG", "SFOUNF1M.IMG", "SFOUNF1T.IMG" };
		IMGFile img;
		return (seed[0] < std::size(NAMES)) && img.initFromBytes(NAMES[seed[0]], fileAfterSelector(seed));
	}

	bool acceptsInf(const Bytes &seed)
	{
		INFFile inf;
		return inf.initFromBytes("SEED.INF", spanOf(seed.data(), seed.size()));
	}

	bool acceptsKeyValueFile(const Bytes &seed)
	{
		KeyValueFile file;
		return file.initFromText(textOf(seed), "seed.txt") && (file.getSectionCount() > 0);
	}

	// Every value and record the layout announces is there.
	bool acceptsLevelLayers(const Bytes &seed)
	{
		TestKit::FuzzInput input(seed.data(), seed.size());
		input.skip(1);
		const size_t width = 1 + (input.readU8() % 12);
		const size_t depth = 1 + (input.readU8() % 12);
		input.skip(width * depth * 3 * 2);
		input.skip((input.readU8() % 16) * 3);
		const size_t triggerBytes = (input.readU8() % 16) * 4;
		return input.getRemaining() == triggerBytes;
	}

	// The loot target has no reader to refuse anything; a seed must cover all it reads.
	bool acceptsLoot(const Bytes &seed)
	{
		return seed.size() >= 2048;
	}

	// Nor has the combat rules target: a seed covers its tables and four rounds.
	bool acceptsCombatRules(const Bytes &seed)
	{
		return seed.size() >= 256;
	}

	// Nor has the encounters target: a seed covers its tables and eight rounds.
	bool acceptsEncounters(const Bytes &seed)
	{
		return seed.size() >= 1600;
	}

	// Nor has the travel cost target: a seed covers its tables, provinces and points, and brings terrain bytes.
	bool acceptsTravelCost(const Bytes &seed)
	{
		return seed.size() > (84 + 56 + 36 + 1 + (9 * 8) + 8 + 4);
	}

	// Nor has the citizen palette target: a seed covers the tables, the colour seed and the race.
	bool acceptsCitizenPalette(const Bytes &seed)
	{
		return seed.size() >= 29;
	}

	// Nor has the entity animation target: a seed covers the most it can read (every name its own text, every
	// image set at its largest).
	bool acceptsEntityAnimation(const Bytes &seed)
	{
		return seed.size() >= 4096;
	}

	// Both files load (a value the loader refuses ends the test), and the defaults give the settings.
	bool acceptsOptions(const Bytes &seed)
	{
		TestKit::FuzzInput input(seed.data(), seed.size());
		const Bytes defaults = input.readBytes(input.readU16());
		const TestKit::TempDirectory folder;
		Options options;
		options.loadDefaults(folder.writeFile("defaults.txt", textOf(defaults)));
		options.loadChanges(folder.writeFile("changes.txt", textOf(input.readBytes(input.getRemaining()))));
		return options.getGraphics_ScreenWidth() > 0;
	}

	// The interior builds from its files as the target writes them.
	bool acceptsMapInterior(const Bytes &seed)
	{
		TestKit::FuzzInput input(seed.data(), seed.size());
		const uint8_t kind = input.readU8();
		MapGenerationInteriorInfo info;
		info.type = ((kind & 1) != 0) ? MapGenerationInteriorType::Dungeon : MapGenerationInteriorType::Prefab;
		info.prefab.init("FUZZ.MIF", static_cast<DovraInteriorType>((((kind >> 1) & 0xF) % 11) - 1), (kind & 0x20) != 0, "Fuzz",
		                 std::nullopt);
		info.dungeon.seed = input.readU32();
		info.dungeon.widthChunkCount = 1 + (input.readU8() % 8);
		info.dungeon.heightChunkCount = 1 + (input.readU8() % 8);
		info.dungeon.isArtifactDungeon = (input.readU8() & 1) != 0;

		TestKit::initShippedMeshLibrary();
		const TestKit::GameFolder folder;
		folder.writeFile((info.type == MapGenerationInteriorType::Dungeon) ? "RANDOM1.MIF" : "FUZZ.MIF", input.readBytes(input.readU16()));
		folder.writeFile("FUZZ.INF", input.readBytes(input.getRemaining()));
		TextureManager textureManager;
		MapDefinition mapDef;
		return mapDef.initInterior(info, textureManager, TestKit::makeKitMapLibraries()) && (mapDef.getLevelCount() > 0);
	}

	// The template and the block file read with a level each, and the info file reads.
	bool acceptsMapCity(const Bytes &seed)
	{
		TestKit::FuzzInput input(seed.data(), seed.size());
		input.skip(1 + 4 + 4 + 4);
		input.skip(input.readU8() % 9);
		input.skip(2);
		const Bytes cityTemplate = input.readBytes(input.readU16());
		const Bytes inf = input.readBytes(input.readU16());
		const Bytes block = input.readBytes(input.getRemaining());
		MIFFile templateMif, blockMif;
		return templateMif.initFromBytes("FUZZ.MIF", spanOf(cityTemplate.data(), cityTemplate.size())) &&
		       (templateMif.getLevelCount() == 1) && INFFile().initFromBytes("TCN.INF", spanOf(inf.data(), inf.size())) &&
		       blockMif.initFromBytes("BLOCK.MIF", spanOf(block.data(), block.size())) && (blockMif.getLevelCount() == 1);
	}

	// The template, the block file and every wilderness block read with a level each, and the info file reads.
	bool acceptsMapWild(const Bytes &seed)
	{
		TestKit::FuzzInput input(seed.data(), seed.size());
		input.skip(1 + (4 * 4) + 3);
		input.skip(input.readU8() % 9);
		input.skip(2);
		for (int list = 0; list < 5; list++)
		{
			input.skip(input.readU8() % 9);
		}

		input.skip((input.readU8() % 17) * 3);
		const Bytes cityTemplate = input.readBytes(input.readU16());
		const Bytes inf = input.readBytes(input.readU16());
		const Bytes block = input.readBytes(input.readU16());
		MIFFile templateMif, blockMif;
		bool accepted = templateMif.initFromBytes("FUZZ.MIF", spanOf(cityTemplate.data(), cityTemplate.size())) &&
		                (templateMif.getLevelCount() == 1) && INFFile().initFromBytes("TWN.INF", spanOf(inf.data(), inf.size())) &&
		                blockMif.initFromBytes("BLOCK.MIF", spanOf(block.data(), block.size())) && (blockMif.getLevelCount() == 1);
		const int blockFileCount = 1 + (input.readU8() % 4);
		for (int i = 0; i < blockFileCount; i++)
		{
			const Bytes rmd = input.readBytes(input.readU16());
			accepted = accepted && RMDFile().initFromBytes("WILD001.RMD", spanOf(rmd.data(), rmd.size()));
		}

		return accepted && (input.getRemaining() == 0);
	}

	// The image is the floppy edition's size and reads.
	bool acceptsExeLibraries(const Bytes &seed)
	{
		const std::string path = std::string(GREYVAULT_SOURCE_DIR) + "/" + ExeData::FLOPPY_VERSION_MAP_FILENAME;
		KeyValueFile exeStrings;
		TestKit::ExeImage image;
		std::string error;
		const auto exeData = std::make_unique<ExeData>();
		return exeStrings.init(path.c_str()) && TestKit::buildExeImage(exeStrings, &image, &error) &&
		       (seed.size() == image.bytes.size()) &&
		       exeData->initSections(Span<const std::byte>(reinterpret_cast<const std::byte *>(seed.data()), static_cast<int>(seed.size())),
		                             exeStrings, true);
	}

	bool acceptsMif(const Bytes &seed)
	{
		MIFFile mif;
		return !isEven(seed) && mif.initFromBytes("SEED.MIF", fileAfterSelector(seed)) && (mif.getLevels().getCount() > 0);
	}

	bool acceptsObj(const Bytes &seed)
	{
		ObjFile obj;
		return obj.initFromText(textOf(seed), "seed.obj");
	}

	bool acceptsPaletteFile(const Bytes &seed)
	{
		constexpr const char *NAMES[] = { "FUZZ.COL", "FUZZ.FLC", "FUZZ.CEL", "FUZZ.IMG", "FUZZ.MNU", "Fuzz.cOl" };
		if (seed[0] >= std::size(NAMES))
		{
			return false;
		}

		const TestKit::GameFolder folder;
		folder.writeFile(NAMES[seed[0]], Bytes(seed.begin() + 1, seed.end()));
		Buffer<Palette> palettes;
		return PaletteLoader::tryLoadPalettes(NAMES[seed[0]], &palettes);
	}

	bool acceptsRawTileFile(const Bytes &seed)
	{
		const Span<const std::byte> file = fileAfterSelector(seed);
		switch (seed[0])
		{
		case 0:
			return LGTFile().initFromBytes("SEED.LGT", file);
		case 1:
		{
			RCIFile rci;
			return rci.initFromBytes("SEED.RCI", file) && (rci.getImageCount() > 0);
		}
		case 2:
		case 3:
		{
			SETFile set;
			return set.initFromBytes((seed[0] == 3) ? "TBS2.SET" : "SEED.SET", file) && (set.getImageCount() > 0);
		}
		case 4:
			return TXTFile().initFromBytes("SEED.TXT", file);
		default:
			return false;
		}
	}

	bool acceptsRmd(const Bytes &seed)
	{
		RMDFile rmd;
		return !isEven(seed) && rmd.initFromBytes("SEED.RMD", fileAfterSelector(seed));
	}

	bool acceptsTextAsset(const Bytes &seed)
	{
		const Span<const std::byte> file = fileAfterSelector(seed);
		const std::string_view text = TextAssetParser::asText(file);
		switch (seed[0])
		{
		case 0:
		{
			TextAssetParser::ArtifactTexts texts;
			return TextAssetParser::parseArtifactText("ARTFACT1.DAT", file, &texts);
		}
		case 1:
		{
			DovraTradeText trade;
			return TextAssetParser::parseTradeText("EQUIP.DAT", file, &trade);
		}
		case 2:
		{
			TextAssetParser::DungeonEntries entries;
			TextAssetParser::parseDungeonTxt(text, &entries);
			return !entries.empty();
		}
		case 3:
		{
			TextAssetParser::NameChunks chunks;
			return TextAssetParser::parseNameChunks("NAMECHNK.DAT", file, &chunks);
		}
		case 4:
		{
			std::vector<CharacterQuestion> questions;
			TextAssetParser::parseQuestionTxt(text, &questions);
			return !questions.empty();
		}
		case 5:
		{
			TextAssetParser::SpellMakerDescriptions descriptions;
			TextAssetParser::parseSpellMakerDescriptions("SPELLMKR.TXT", text, &descriptions);
			return !descriptions.back().empty();
		}
		case 6:
		{
			DovraTemplateDat templateDat;
			templateDat.initFromText(text);
			return !templateDat.getEntryLists().empty();
		}
		default:
			return false;
		}
	}

	bool acceptsUiLayout(const Bytes &seed)
	{
		const std::string text = (isEven(seed) ? std::string() : "[Context]\nContextName = Fuzz\n") + textOf(seed);
		UiContextDefinition definition;
		return UiLibrary::tryReadText(text, "seed.txt", &definition) && !definition.textBoxes.empty();
	}

	bool acceptsVfsFolder(const Bytes &seed)
	{
		const TestKit::TempDirectory folder;
		TestKit::FuzzInput input(seed.data(), seed.size());
		folder.writeFile("GLOBAL.BSA", textOf(input.readBytes(input.readU16())));
		std::map<std::string, std::string> looseFiles;
		while (input.getRemaining() > 0)
		{
			const std::string name = textOf(input.readBytes(input.readU8()));
			looseFiles[name] = textOf(input.readBytes(input.readU16()));
			folder.writeFile(name, looseFiles[name]);
		}

		VFS::Manager &vfs = VFS::Manager::get();
		vfs.clear();
		bool accepted = true;
		try
		{
			vfs.initialize(std::string(folder.getPath()));
			for (const auto &[name, contents] : looseFiles)
			{
				Buffer<std::byte> buffer;
				accepted &= vfs.read(name.c_str(), &buffer) && (std::string(reinterpret_cast<const char *>(buffer.begin()),
				                                                            static_cast<size_t>(buffer.getCount())) == contents);
			}
		}
		catch (const std::runtime_error &)
		{
			accepted = false;
		}

		vfs.clear();
		return accepted;
	}

	std::vector<VocRepairEntry> parseRepairs(const Bytes &text)
	{
		TextLinesFile lines;
		lines.initFromText(textOf(text));
		return SoundFileUtils::parseVocRepairs(lines);
	}

	// The file decodes, and a repair list, when there is one, has lines that parse.
	bool acceptsVocFile(const Bytes &seed)
	{
		TestKit::FuzzInput input(seed.data(), seed.size());
		const Bytes list = input.readBytes(input.readU16());
		VOCFile voc;
		return voc.initFromBytes("FUZZ.VOC", spanOf(input.getCurrent(), input.getRemaining())) &&
		       (list.empty() || !parseRepairs(list).empty());
	}

	bool acceptsVocRepair(const Bytes &seed)
	{
		return !parseRepairs(seed).empty();
	}

	bool acceptsWavFile(const Bytes &seed)
	{
		return WAVFile().initFromBytes("FUZZ.WAV", spanOf(seed.data(), seed.size()));
	}

	const std::map<std::string, std::function<bool(const Bytes &)>> CHECKS = { { "BinaryAsset", acceptsBinaryAsset },
		                                                                       { "BsaArchive", acceptsBsaArchive },
		                                                                       { "CFAFile", acceptsCfa },
		                                                                       { "CitizenPalette", acceptsCitizenPalette },
		                                                                       { "CIFFile", acceptsCif },
		                                                                       { "ClockLibrary", acceptsClocks },
		                                                                       { "COLFile", acceptsCol },
		                                                                       { "CompressionRLE", acceptsRle },
		                                                                       { "CompressionType04", acceptsType04 },
		                                                                       { "CompressionType08", acceptsType08 },
		                                                                       { "DFAFile", acceptsDfa },
		                                                                       { "EntityAnimation", acceptsEntityAnimation },
		                                                                       { "ExeData", acceptsExeData },
		                                                                       { "ExeUnpacker", acceptsExeUnpacker },
		                                                                       { "ExeValue", acceptsExeValue },
		                                                                       { "FLCFile", acceptsFlc },
		                                                                       { "FontFile", acceptsFont },
		                                                                       { "IMGFile", acceptsImg },
		                                                                       { "INFFile", acceptsInf },
		                                                                       { "KeyValueFile", acceptsKeyValueFile },
		                                                                       { "LevelLayers", acceptsLevelLayers },
		                                                                       { "MapCity", acceptsMapCity },
		                                                                       { "MapInterior", acceptsMapInterior },
		                                                                       { "MapWild", acceptsMapWild },
		                                                                       { "ExeLibraries", acceptsExeLibraries },
		                                                                       { "Options", acceptsOptions },
		                                                                       { "MarkerText", acceptsMarkerText },
		                                                                       { "DialogueCodes", acceptsDialogueCodes },
		                                                                       { "Loot", acceptsLoot },
		                                                                       { "CombatRules", acceptsCombatRules },
		                                                                       { "Encounters", acceptsEncounters },
		                                                                       { "MIFFile", acceptsMif },
		                                                                       { "MusicLibrary", acceptsMusicDefinitions },
		                                                                       { "NamesDat", acceptsNamesDat },
		                                                                       { "ObjFile", acceptsObj },
		                                                                       { "PaletteLoader", acceptsPaletteFile },
		                                                                       { "RawTileFile", acceptsRawTileFile },
		                                                                       { "RMDFile", acceptsRmd },
		                                                                       { "ScreenshotName", acceptsScreenshotName },
		                                                                       { "SpirvShader", acceptsSpirvShader },
		                                                                       { "TextAssetParser", acceptsTextAsset },
		                                                                       { "TravelCost", acceptsTravelCost },
		                                                                       { "UiLayout", acceptsUiLayout },
		                                                                       { "VfsManager", acceptsVfsFolder },
		                                                                       { "VOCFile", acceptsVocFile },
		                                                                       { "VocRepair", acceptsVocRepair },
		                                                                       { "WAVFile", acceptsWavFile } };

	Bytes readFile(const fs::path &path)
	{
		std::ifstream stream(path, std::ios::binary);
		return Bytes(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
	}

	// Target names from fuzz/<Name>Fuzzer.cpp.
	std::set<std::string> listFuzzTargets()
	{
		std::set<std::string> names;
		const std::string suffix = "Fuzzer.cpp";
		for (const fs::directory_entry &entry : fs::directory_iterator(fs::path(GREYVAULT_SOURCE_DIR) / "fuzz"))
		{
			const std::string fileName = entry.path().filename().string();
			if ((fileName.size() > suffix.size()) && fileName.ends_with(suffix))
			{
				names.insert(fileName.substr(0, fileName.size() - suffix.size()));
			}
		}

		return names;
	}
} // namespace

TEST(SeedCorpusTest, EveryFuzzTargetHasSeedsItsReaderTakes)
{
	const TestKit::TempDirectory out;
	const std::string command = std::string("\"") + GREYVAULT_FUZZ_SEEDS_PATH + "\" \"" + out.getPath() + "\"";
	ASSERT_EQ(0, std::system(command.c_str())) << command;

	const std::set<std::string> targets = listFuzzTargets();
	ASSERT_FALSE(targets.empty());
	std::set<std::string> seeded;
	for (const fs::directory_entry &entry : fs::directory_iterator(out.getPath()))
	{
		seeded.insert(entry.path().filename().string().substr(std::string("fuzz_").size()));
	}

	EXPECT_EQ(targets, seeded) << "Every fuzz target has a seed folder, and no folder is for a target that doesn't exist.";
	for (const std::string &target : targets)
	{
		SCOPED_TRACE(target);
		const auto check = CHECKS.find(target);
		ASSERT_NE(check, CHECKS.end()) << "The test has no check for the seeds of fuzz_" << target << ".";

		const fs::path folder = fs::path(out.getPath()) / ("fuzz_" + target);
		if (!fs::is_directory(folder))
		{
			continue; // Reported above.
		}

		int seedCount = 0;
		for (const fs::directory_entry &entry : fs::directory_iterator(folder))
		{
			const Bytes seed = readFile(entry.path());
			bool accepted = false;
			const std::string log = TestKit::captureStderr([&] { accepted = !seed.empty() && check->second(seed); });
			// Inputs kept because they once cost a reader dearly must be refused; every other seed taken.
			const std::string name = entry.path().filename().string();
			if (name.starts_with("refused-"))
			{
				EXPECT_FALSE(accepted) << name << " is taken";
			}
			else
			{
				EXPECT_TRUE(accepted) << name << " is not taken:\n" << log;
			}

			seedCount++;
		}

		EXPECT_GT(seedCount, 0);
	}
}

#ifdef GREYVAULT_FUZZ_TARGETS_DIR
// A short fuzz run of every target from its seeds, as scripts/test.sh runs them: it ends without a fault, the
// engine's log lines stay out of libFuzzer's output (each input would otherwise write some, and a run slows
// down to write them all), and the temporary folders the target made are gone when it ends.
TEST(SeedCorpusTest, EveryFuzzTargetRunsQuietlyAndLeavesNoFolder)
{
	const TestKit::TempDirectory seeds;
	const std::string command = std::string("\"") + GREYVAULT_FUZZ_SEEDS_PATH + "\" \"" + seeds.getPath() + "\"";
	ASSERT_EQ(0, std::system(command.c_str())) << command;

	// "[folder/File.cpp(12)] " opens every line the engine logs.
	const std::regex engineLine(R"((^|\n)\[[^\]\n]+\.(cpp|h)\(\d+\)\] )");
	for (const std::string &target : listFuzzTargets())
	{
		SCOPED_TRACE(target);
		const TestKit::TempDirectory run;
		const std::string tmp = run.getPath() + "tmp";
		const std::string corpus = run.getPath() + "corpus";
		fs::create_directories(tmp);
		fs::create_directories(corpus);
		const TestKit::CommandRun result = TestKit::CommandRun::run(
		    std::string(GREYVAULT_FUZZ_TARGETS_DIR) + "/fuzz_" + target,
		    { "-runs=40", "-seed=1", "-print_final_stats=0", "-artifact_prefix=" + run.getPath(), corpus, seeds.getPath() + "fuzz_" + target }, run,
		    { "TMPDIR=" + tmp, "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0" });
		EXPECT_EQ(0, result.status) << result.errors;
		// What the target's set-up logs comes before libFuzzer starts ("INFO: Seed: ..."), once a run.
		const size_t start = result.errors.find("INFO: Seed:");
		const std::string runLog = (start != std::string::npos) ? result.errors.substr(start) : result.errors;
		std::smatch match;
		EXPECT_FALSE(std::regex_search(runLog, match, engineLine)) << "The engine logged:" << match.str() << "\n"
		                                                           << runLog.substr(0, 2000);
		std::vector<std::string> leftovers;
		for (const fs::directory_entry &entry : fs::directory_iterator(tmp))
		{
			leftovers.push_back(entry.path().filename().string());
		}

		EXPECT_TRUE(leftovers.empty()) << "Left behind: " << testing::PrintToString(leftovers);
	}
}

// A fuzz target that ends as on a finding, by libFuzzer's own exit, which runs no destructor (here every input
// is out of memory), leaves no folder behind either: the options folder it made at start-up goes too, soon after.
TEST(SeedCorpusTest, FuzzTargetEndingOnAFindingLeavesNoFolder)
{
	const TestKit::TempDirectory run;
	const std::string tmp = run.getPath() + "tmp";
	fs::create_directories(tmp);
	const TestKit::CommandRun result =
	    TestKit::CommandRun::run(std::string(GREYVAULT_FUZZ_TARGETS_DIR) + "/fuzz_Options",
	                             { "-rss_limit_mb=1", "-max_total_time=60", "-seed=1", "-artifact_prefix=" + run.getPath() }, run,
	                             { "TMPDIR=" + tmp, "ASAN_OPTIONS=detect_leaks=0" });
	EXPECT_NE(result.status, 0);
	EXPECT_NE(result.errors.find("out-of-memory"), std::string::npos) << result.errors.substr(0, 2000);

	std::vector<std::string> leftovers;
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	do
	{
		leftovers.clear();
		for (const fs::directory_entry &entry : fs::directory_iterator(tmp))
		{
			leftovers.push_back(entry.path().filename().string());
		}

		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	} while (!leftovers.empty() && (std::chrono::steady_clock::now() < deadline));

	EXPECT_TRUE(leftovers.empty()) << "Left behind: " << testing::PrintToString(leftovers);
}
#endif
