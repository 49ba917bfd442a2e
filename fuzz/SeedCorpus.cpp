// greyvault_fuzz_seeds <folder>: writes <folder>/fuzz_<Name>/<seed> for every fuzz target, so that short
// fuzz runs start from files the readers take rather than from nothing. Original formats are written by the
// test kit's writers (a few files each, covering the kinds of record a format has), the engine's own text
// formats come from its data folder or are written here. Each seed is laid out as its target reads its input.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Assets/ExeData.h"
#include "World/DovraCityUtils.h"
#include "World/DovraDungeonPlan.h"
#include "World/DovraInteriorType.h"
#include "World/DovraInteriorUtils.h"
#include "kit/BsaWriter.h"
#include "kit/CfaWriter.h"
#include "kit/CifWriter.h"
#include "kit/ColWriter.h"
#include "kit/CompressionEncoder.h"
#include "kit/DfaWriter.h"
#include "kit/EntitySprites.h"
#include "kit/ExeImageBuilder.h"
#include "kit/ExePacker.h"
#include "kit/FlcWriter.h"
#include "kit/FontWriter.h"
#include "kit/ImgWriter.h"
#include "kit/InfWriter.h"
#include "kit/MifWriter.h"
#include "kit/NamesDatWriter.h"
#include "kit/RawTileWriter.h"
#include "kit/RmdWriter.h"
#include "kit/SyntheticInstallation.h"
#include "kit/Type04Writer.h"
#include "kit/Type08Writer.h"
#include "kit/VocWriter.h"
#include "kit/WavWriter.h"
#include "utilities/KeyValueFile.h"

namespace
{
	namespace fs = std::filesystem;

	using Bytes = std::vector<uint8_t>;

	struct Seed
	{
		std::string name;
		Bytes bytes;
	};

	using Seeds = std::vector<Seed>;

	// Inputs that once cost a reader dearly stay in the corpus under this prefix; the reader must refuse them.
	constexpr const char *REFUSED_PREFIX = "refused-";

	constexpr size_t LOOT_SEED_SIZE = 2048;
	constexpr size_t ENTITY_ANIMATION_SEED_SIZE = 4096;
	constexpr size_t CITIZEN_PALETTE_SEED_SIZE = 29;
	constexpr size_t COMBAT_RULES_SEED_SIZE = 512;
	constexpr size_t ENCOUNTERS_SEED_SIZE = 1600;
	constexpr size_t TRAVEL_COST_HEADER_SIZE = 84 + 56 + 36 + 1 + (9 * 8) + 8 + 4;

	Bytes toBytes(const std::string &text)
	{
		return Bytes(text.begin(), text.end());
	}

	// A selector byte (or any leading bytes of a target's layout), then the file.
	Bytes join(const Bytes &head, const Bytes &file)
	{
		Bytes bytes = head;
		bytes.insert(bytes.end(), file.begin(), file.end());
		return bytes;
	}

	void appendU16(Bytes &bytes, int value)
	{
		bytes.push_back(static_cast<uint8_t>(value & 0xFF));
		bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
	}

	// A u16 length and the bytes, for layouts of several parts.
	void appendPart(Bytes &bytes, const Bytes &part)
	{
		appendU16(bytes, static_cast<int>(part.size()));
		bytes.insert(bytes.end(), part.begin(), part.end());
	}

	Bytes readFileAt(const std::string &folderPath, const std::string &relativePath)
	{
		std::ifstream stream(folderPath + relativePath, std::ios::binary);
		if (!stream)
		{
			throw std::runtime_error("Couldn't read " + relativePath + ".");
		}

		return Bytes(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
	}

	Bytes readSourceFile(const std::string &relativePath)
	{
		return readFileAt(std::string(GREYVAULT_SOURCE_DIR) + "/", relativePath);
	}

	// A picture of palette indices with runs, repeats and some noise, as the game's images have.
	Bytes makePicture(int width, int height, int seed)
	{
		Bytes pixels(static_cast<size_t>(width * height));
		uint32_t noise = static_cast<uint32_t>(seed) * 2654435761u + 1;
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				noise = (noise * 1103515245u) + 12345u;
				const bool speck = ((noise >> 16) % 11) == 0;
				pixels[static_cast<size_t>((y * width) + x)] =
				    static_cast<uint8_t>(speck ? (noise >> 24) : (((x / 4) + ((y / 3) * 7) + seed) & 0x3F));
			}
		}

		return pixels;
	}

	Bytes makeRgbPalette(int seed)
	{
		Bytes rgb(768);
		for (size_t i = 0; i < rgb.size(); i++)
		{
			rgb[i] = static_cast<uint8_t>((i * 7) + (static_cast<size_t>(seed) * 31));
		}

		return rgb;
	}

	const std::map<std::string, std::string> &getAssetFiles()
	{
		static const std::map<std::string, std::string> files = TestKit::SyntheticAssets::makeDefault().writeFiles();
		return files;
	}

	Seeds makeBinaryAssetSeeds()
	{
		// Selector byte: the reader, in the target's order.
		const char *names[] = { "CLASSES.DAT", "SPELLSG.65", "CITYDATA.65", "KORVANE.MNU", "TERRAIN.IMG" };
		Seeds seeds;
		for (uint8_t i = 0; i < std::size(names); i++)
		{
			seeds.push_back({ names[i], join({ i }, toBytes(getAssetFiles().at(names[i]))) });
		}

		return seeds;
	}

	Bytes makeArchive()
	{
		TestKit::BsaWriter writer;
		writer.add("A.IMG", std::string(300, 'a'))
		    .add("EMPTY.DAT", "")
		    .add("DIR\\C.TXT", "in a folder")
		    .add("TWELVECHARS.", "a name that fills its field");
		return toBytes(writer.build());
	}

	Seeds makeBsaArchiveSeeds()
	{
		// Selector byte 0: the rest is the archive file.
		return { { "archive", join({ 0 }, makeArchive()) },
			     { "one-entry", join({ 0 }, toBytes(TestKit::BsaWriter().add("GLOBAL.TXT", std::string(2000, 'g')).build())) } };
	}

	Seeds makeCfaSeeds()
	{
		Seeds seeds;
		for (const int bits : { 8, 1, 3, 5 })
		{
			TestKit::CfaWriter::Animation animation;
			animation.width = 13;
			animation.height = 9;
			animation.xOffset = 4;
			animation.yOffset = 7;
			animation.bitsPerPixel = bits;
			if (bits < 8)
			{
				for (int i = 0; i < (1 << bits); i++)
				{
					animation.lookup.push_back(static_cast<uint8_t>(16 + (i * 3)));
				}
			}

			for (int f = 0; f < 3; f++)
			{
				Bytes frame = makePicture(animation.width, animation.height, f);
				for (uint8_t &value : frame)
				{
					value = static_cast<uint8_t>(value & ((1 << bits) - 1));
				}

				animation.frames.push_back(frame);
			}

			// Selector byte 0: the rest is the file.
			seeds.push_back({ std::to_string(bits) + "-bit", join({ 0 }, TestKit::CfaWriter::write(animation)) });
		}

		// 79 bytes once took seconds: 136 frames of 13 x 65,497 pixels whose packed rows are 0 bytes wide.
		Bytes zeroWidthRows(79, 0);
		zeroWidthRows[0] = 13;
		zeroWidthRows[2] = 65497 & 0xFF;
		zeroWidthRows[3] = 65497 >> 8;
		zeroWidthRows[10] = 1;
		zeroWidthRows[11] = 136;
		zeroWidthRows[12] = 78;
		seeds.push_back({ std::string(REFUSED_PREFIX) + "zero-width-rows", join({ 0 }, zeroWidthRows) });

		return seeds;
	}

	Seeds makeCifSeeds()
	{
		std::vector<TestKit::CifWriter::Image> images;
		for (int i = 0; i < 3; i++)
		{
			TestKit::CifWriter::Image image;
			image.xOffset = i;
			image.yOffset = 2 * i;
			image.width = 10 + i;
			image.height = 8;
			image.pixels = makePicture(image.width, image.height, i);
			images.push_back(image);
		}

		auto headerless = [](int count, int size)
		{
			std::vector<Bytes> pictures;
			for (int i = 0; i < count; i++)
			{
				pictures.push_back(makePicture(size, size, i));
			}

			return TestKit::CifWriter::writeHeaderless(pictures);
		};

		// Selector byte: bits 0 and 1 the name (FUZZ.CIF, PARCH.CIF, MARBLE.CIF), bit 4 clear keeps the file's kind.
		Seeds seeds;
		for (const int kind : { 0, 2, 4, 8 })
		{
			seeds.push_back({ "kind-" + std::to_string(kind), join({ 0 }, TestKit::CifWriter::write(images, kind)) });
		}

		seeds.push_back({ "headerless-parch", join({ 1 }, headerless(9, 20)) });
		seeds.push_back({ "headerless-marble", join({ 2 }, headerless(9, 3)) });
		return seeds;
	}

	Seeds makeColSeeds()
	{
		// Selector byte 0: the file as it is.
		return { { "palette", join({ 0 }, TestKit::ColWriter::write(makeRgbPalette(3))) } };
	}

	Bytes makeCompressionData()
	{
		Bytes data = makePicture(64, 40, 5);
		const Bytes text = toBytes("Long runs of text repeat: long runs of text repeat, and again long runs of text.");
		data.insert(data.end(), text.begin(), text.end());
		data.insert(data.end(), 300, 0x20); // Matches the decoders' initial window.
		return data;
	}

	Seeds makeCompressionRleSeeds()
	{
		// u16 stop count, u16 output size, the stream.
		const Bytes data = makeCompressionData();
		Bytes seed;
		appendU16(seed, static_cast<int>(data.size()));
		appendU16(seed, static_cast<int>(data.size()));
		const Bytes stream = TestKit::CompressionEncoder::encodeRLE(data);
		seed.insert(seed.end(), stream.begin(), stream.end());
		return { { "picture", seed } };
	}

	Seed makeSizedStream(const std::string &name, int outputCount, const Bytes &stream)
	{
		Bytes seed;
		appendU16(seed, outputCount);
		seed.insert(seed.end(), stream.begin(), stream.end());
		return { name, seed };
	}

	Seeds makeCompressionType04Seeds()
	{
		// u16 output size, the stream. The hand-made one copies from the initial window and across the
		// window's wrap.
		const Bytes data = makeCompressionData();
		TestKit::Type04Writer writer;
		writer.reference(0, 18);
		for (int i = 0; i < 40; i++)
		{
			writer.literal(static_cast<uint8_t>('A' + (i % 26)));
		}

		writer.copy(26, 18);
		writer.reference(4095, 3);
		writer.copy(1, 10);
		return { makeSizedStream("picture", static_cast<int>(data.size()), TestKit::CompressionEncoder::encodeType04(data)),
			     makeSizedStream("references", writer.getOutputCount(), writer.getBytes()) };
	}

	Seeds makeCompressionType08Seeds()
	{
		// u16 output size, the stream. The hand-made one has matches of the longest length and distance.
		const Bytes data = makeCompressionData();
		TestKit::Type08Writer writer;
		for (int i = 0; i < 100; i++)
		{
			writer.literal(static_cast<uint8_t>(i * 5));
		}

		writer.match(100, 60);
		writer.match(4096, 3);
		writer.match(1, 40);
		return { makeSizedStream("picture", static_cast<int>(data.size()), TestKit::CompressionEncoder::encodeType08(data)),
			     makeSizedStream("matches", writer.getOutputCount(), writer.finish()) };
	}

	Seeds makeDfaSeeds()
	{
		const int width = 24;
		const int height = 16;
		std::vector<Bytes> frames = { makePicture(width, height, 1) };
		for (int f = 1; f < 4; f++)
		{
			Bytes frame = frames.front();
			for (int i = f * 20; i < (f * 20) + 30; i++)
			{
				frame[static_cast<size_t>(i)] = static_cast<uint8_t>(200 + f);
			}

			frame.back() = static_cast<uint8_t>(f);
			frames.push_back(frame);
		}

		// Selector byte 0: the rest is the file.
		return { { "four-frames", join({ 0 }, TestKit::DfaWriter::writeFrames(width, height, frames)) } };
	}

	Seeds makeExeDataSeeds()
	{
		// u16 exe-strings text length, the text, the image it describes.
		Seeds seeds;
		for (const bool reversed : { false, true })
		{
			const std::string text = TestKit::makeExeStringsText(0x400, reversed);
			KeyValueFile file;
			TestKit::ExeImage image;
			std::string error;
			if (!file.initFromText(text, "seed.txt") || !TestKit::buildExeImage(file, &image, &error))
			{
				throw std::runtime_error("Couldn't build an executable image: " + error);
			}

			Bytes seed;
			appendPart(seed, toBytes(text));
			for (const std::byte b : image.bytes)
			{
				seed.push_back(std::to_integer<uint8_t>(b));
			}

			seeds.push_back({ reversed ? "sections-reversed" : "sections-in-order", seed });
		}

		return seeds;
	}

	Seeds makeExeUnpackerSeeds()
	{
		Bytes image;
		for (int i = 0; i < 6000; i++)
		{
			image.push_back(static_cast<uint8_t>(((i % 700) < 350) ? (i / 7) : (i * 13)));
		}

		// Selector byte 0: the rest is the packed executable.
		return { { "packed", join({ 0 }, toBytes(TestKit::ExePacker::pack(image))) } };
	}

	Seeds makeExeValueSeeds()
	{
		Seeds seeds;
		// Even first byte: a value for the number parsers and the key lookups.
		const char *values[] = { "0x1A2B", "  -42", "7fffffff0", "1A2B,16", "+0X10,-3" };
		for (size_t i = 0; i < std::size(values); i++)
		{
			seeds.push_back({ "value-" + std::to_string(i), join({ 0 }, toBytes(values[i])) });
		}

		// Odd first byte: reader, u16 address, count, parameter, then an image of texts (0), a counted list
		// (17), byte lists ended by 0xFF (21) and numbers (26).
		Bytes image = toBytes(std::string("Alpha\0Beta\0Gamma\0", 17));
		const Bytes rest = { 3,    9,    8,    7,    1,    2,    0xFF, 3,    0xFF, 0x01, 0x80, 0xFF, 0x7F,
			                 0x00, 0x10, 0x20, 0x30, 0x01, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00 };
		image.insert(image.end(), rest.begin(), rest.end());
		struct Read
		{
			uint8_t reader;
			int address;
			uint8_t count, param;
		};

		const Read reads[] = { { 0, 6, 0, 0 },   { 1, 0, 5, 0 },     { 2, 0, 3, 0 },   { 3, 0, 3, 6 },  { 4, 26, 0, 3 },
			                   { 5, 26, 0, 0 },  { 6, 21, 2, 0xFF }, { 7, 17, 0, 0 },  { 8, 26, 8, 0 }, { 9, 26, 4, 0 },
			                   { 10, 26, 4, 0 }, { 11, 34, 4, 0 },   { 12, 26, 4, 0 }, { 13, 34, 4, 0 } };
		for (const Read &read : reads)
		{
			Bytes seed = { 1, read.reader };
			appendU16(seed, read.address);
			seed.push_back(read.count);
			seed.push_back(read.param);
			seeds.push_back({ "reader-" + std::to_string(read.reader), join(seed, image) });
		}

		return seeds;
	}

	Seeds makeFlcSeeds()
	{
		const int width = 32;
		const int height = 20;
		TestKit::FlcWriter writer(width, height, 70);
		writer.addPrefixChunk();
		Bytes previous = makePicture(width, height, 2);
		writer.beginFrame();
		writer.addColor256(makeRgbPalette(1));
		writer.addByteRun(previous);
		writer.endFrame();
		for (int f = 1; f < 3; f++)
		{
			Bytes current = previous;
			for (int i = 0; i < 40; i++)
			{
				current[static_cast<size_t>((i * 7 * f) % current.size())] = static_cast<uint8_t>(i + f);
			}

			writer.beginFrame();
			if (f == 2)
			{
				writer.addColor256(makeRgbPalette(f));
			}

			writer.addDeltaFlc(previous, current);
			writer.endFrame();
			previous = current;
		}

		// Selector byte 0: the rest is the file.
		return { { "three-frames", join({ 0 }, writer.finish()) } };
	}

	Seeds makeFontSeeds()
	{
		Seeds seeds;
		for (const int height : { 8, 16 })
		{
			std::vector<std::vector<uint16_t>> glyphs;
			for (int g = 0; g < TestKit::FontWriter::STORED_GLYPH_COUNT; g++)
			{
				std::vector<uint16_t> rows;
				for (int r = 0; r < height; r++)
				{
					rows.push_back(static_cast<uint16_t>((0xF000u >> (g % 8)) ^ (r * 0x1111u)));
				}

				glyphs.push_back(rows);
			}

			seeds.push_back({ std::to_string(height) + "-rows", TestKit::FontWriter::write(height, glyphs) });
		}

		return seeds;
	}

	Seeds makeImgSeeds()
	{
		auto image = [](int compression, bool withPalette)
		{
			TestKit::ImgWriter::Image img;
			img.xOffset = 5;
			img.yOffset = 9;
			img.width = 30;
			img.height = 17;
			img.compression = compression;
			img.pixels = makePicture(img.width, img.height, compression);
			if (withPalette)
			{
				img.palette = makeRgbPalette(compression);
			}

			return TestKit::ImgWriter::write(img);
		};

		auto headerless = [](int width, int height) { return TestKit::ImgWriter::writeHeaderless(makePicture(width, height, 7)); };

		// Selector byte: the name, in the target's order (FUZZ.IMG, CITY.IMG, DZTTAV.IMG, SLIDER.IMG, P1.IMG,
		// SFOUNF1M.IMG, SFOUNF1T.IMG).
		return { { "raw", join({ 0 }, image(0, false)) },
			     { "raw-palette", join({ 0 }, image(0, true)) },
			     { "type04", join({ 0 }, image(4, false)) },
			     { "type08-palette", join({ 0 }, image(8, true)) },
			     { "headerless-64", join({ 0 }, headerless(64, 64)) },
			     { "city", join({ 1 }, headerless(16, 11)) },
			     { "tavern", join({ 2 }, headerless(32, 34)) },
			     { "slider", join({ 3 }, headerless(289, 7)) },
			     { "p1", join({ 4 }, headerless(320, 53)) },
			     { "placeholder", { 5 } } };
	}

	std::vector<std::string> getInfLines()
	{
		return { "@FLOORS",
			     "*CEILING 100 200",
			     "F0.IMG",
			     "*BOXCAP 2",
			     "FLOORS.SET  #3",
			     "*TOP",
			     "T.IMG",
			     "@WALLS",
			     "*BOXCAP 1",
			     "C.IMG",
			     "*BOXSIDE 1",
			     "S.IMG",
			     "*DRYCHASM",
			     "D.IMG",
			     "*LAVACHASM",
			     "L.IMG",
			     "*WETCHASM",
			     "W.IMG",
			     "*MENU 7",
			     "M7.IMG",
			     "*LEVELUP",
			     "U.IMG",
			     "*LEVELDOWN",
			     "DN.IMG",
			     "*DOOR",
			     "DOOR.IMG",
			     "WALLS.SET #4",
			     "@FLATS",
			     "FLAT.IMG",
			     "*ITEM 7",
			     "-MIRRORED.IMG Y:10 F:2 S:5",
			     "*ITEM 40",
			     "TREE.IMG",
			     "@SOUND",
			     "a.voc 5",
			     "b.voc 6",
			     "@TEXT",
			     "*TEXT 1",
			     "~Shown once",
			     "*TEXT 2",
			     "Shown always",
			     "*TEXT 3",
			     "^1 2",
			     "Riddle",
			     ":ANSWER",
			     "`CORRECT",
			     "Yes",
			     "`WRONG",
			     "No",
			     "",
			     "*TEXT 4",
			     "+7" };
	}

	Seeds makeInfSeeds()
	{
		return { { "every-section", toBytes(TestKit::InfWriter::writePlain(getInfLines())) },
			     { "walls-only", toBytes(TestKit::InfWriter::writePlain({ "@WALLS", "WALL.IMG", "*BOXCAP 0", "CAP.IMG" })) } };
	}

	Seeds makeKeyValueFileSeeds()
	{
		return { { "options", readSourceFile("options/options-default.txt") },
			     { "clocks", readSourceFile("data/Clocks.txt") },
			     { "exe-strings", readSourceFile("data/exe/aExeStrings.txt") },
			     { "crlf", toBytes("# Comment\r\n[Section]\r\nKey = Value # trailing\r\n\r\n[ Other ]\r\nA=1\r\nB = \r\n") } };
	}

	void appendLevelValues(Bytes &seed, const std::vector<uint16_t> &values)
	{
		for (const uint16_t value : values)
		{
			appendU16(seed, value);
		}
	}

	// 4 x 3 layers of every kind of value: floors, chasms and flats; walls, doors, entrances and transitions; and
	// raised cells. Then LOCK and TRIG records.
	struct LevelLayerValues
	{
		std::vector<uint16_t> flor, interiorMap1, cityMap1, map2;
		Bytes lockRecords, triggerRecords;
	};

	const LevelLayerValues &getLevelLayerValues()
	{
		static const LevelLayerValues values = { { 0x0000, 0x0C00, 0x0D05, 0x0E00, 0x0101, 0x0C02, 0x0D00, 0x0100, 0x0700, 0x0200, 0x0D05,
			                                       0x0000 },
			                                     { 0x0101, 0x0102, 0x0902, 0x0105, 0x9006, 0x9106, 0xA546, 0xA000, 0xB006, 0xB046, 0xD006,
			                                       0x8001 },
			                                     { 0x0102, 0xA006, 0x0606, 0xA00D, 0x0B0B, 0x0909, 0x0A0A, 0x0E0E, 0xC000, 0x8000, 0x8025,
			                                       0xB0C6 },
			                                     { 0x0081, 0x8001, 0x8081, 0x0001, 0x0080, 0x0081, 0x0000, 0x0000, 0x8001, 0x0000, 0x0000,
			                                       0x0000 },
			                                     { 1, 2, 3, 1, 2, 9 },
			                                     { 0, 0, 1, 0xFF, 2, 1, 3, 5, 1, 1, 4, 6, 3, 2, 0xFF, 5 } };
		return values;
	}

	Seeds makeLevelLayersSeeds()
	{
		// Map type (bit 7: ceiling), width, depth, then FLOR, MAP1 and MAP2 (4 x 3 values each), then LOCK and
		// TRIG records after their counts.
		const LevelLayerValues &values = getLevelLayerValues();
		const std::vector<uint16_t> &flor = values.flor;
		const std::vector<uint16_t> &interiorMap1 = values.interiorMap1;
		const std::vector<uint16_t> &cityMap1 = values.cityMap1;
		const std::vector<uint16_t> &map2 = values.map2;
		Bytes records = { 2 };
		records.insert(records.end(), values.lockRecords.begin(), values.lockRecords.end());
		records.push_back(4);
		records.insert(records.end(), values.triggerRecords.begin(), values.triggerRecords.end());

		Seeds seeds;
		const std::pair<uint8_t, const std::vector<uint16_t> *> levels[] = {
			{ 0, &interiorMap1 }, { 1, &cityMap1 }, { 2, &cityMap1 }, { 0x80, &interiorMap1 }
		};
		const char *names[] = { "interior", "city", "wilderness", "interior-ceiling" };
		for (size_t i = 0; i < std::size(levels); i++)
		{
			Bytes seed = { levels[i].first, 3, 2 };
			appendLevelValues(seed, flor);
			appendLevelValues(seed, *levels[i].second);
			appendLevelValues(seed, map2);
			seed.insert(seed.end(), records.begin(), records.end());
			seeds.push_back({ names[i], seed });
		}

		return seeds;
	}

	void appendU32(Bytes &bytes, uint32_t value)
	{
		appendU16(bytes, static_cast<int>(value & 0xFFFF));
		appendU16(bytes, static_cast<int>(value >> 16));
	}

	// A level of width x depth voxels whose info file is "FUZZ.INF", its layers repeating the 4 x 3 level layer
	// values, with their LOCK and TRIG records.
	TestKit::MifWriter::Level makeFuzzLevel(int width, int depth, const std::vector<uint16_t> &map1, bool withMap2)
	{
		const LevelLayerValues &values = getLevelLayerValues();
		auto tile = [width, depth](const std::vector<uint16_t> &pattern)
		{
			std::vector<uint16_t> layer;
			for (int y = 0; y < depth; y++)
			{
				for (int x = 0; x < width; x++)
				{
					layer.push_back(pattern[static_cast<size_t>(((y % 3) * 4) + (x % 4))]);
				}
			}

			return layer;
		};

		TestKit::MifWriter::Level level;
		level.addText("INFO", "FUZZ.INF").addLayer("FLOR", tile(values.flor)).addLayer("MAP1", tile(map1));
		if (withMap2)
		{
			level.addLayer("MAP2", tile(values.map2));
		}

		return level.add("LOCK", values.lockRecords).add("TRIG", values.triggerRecords);
	}

	// A dungeon seed of 2 x 1 blocks whose plan takes its blocks from the first few block levels only, so that a
	// small block file serves it.
	uint32_t findSmallDungeonSeed(int blockLevelCount)
	{
		for (uint32_t seed = 1;; seed++)
		{
			const std::optional<DovraDungeonPlan> plan = DovraInteriorUtils::makeDungeonPlan(seed, 2, 1, false);
			bool small = plan.has_value();
			for (int level = 0; small && (level < plan->getLevelCount()); level++)
			{
				small = (plan->getBlock(level, 0, 0) < blockLevelCount) && (plan->getBlock(level, 1, 0) < blockLevelCount);
			}

			if (small)
			{
				return seed;
			}
		}
	}

	Seeds makeMapInteriorSeeds()
	{
		// Kind byte (bit 0: dungeon; bits 1 to 4: interior type + 1; bit 5: male ruler), u32 dungeon seed, dungeon
		// width, depth and artifact byte, u16 length and the level file, then the info file.
		const LevelLayerValues &values = getLevelLayerValues();
		const Bytes inf = toBytes(TestKit::InfWriter::writePlain(getInfLines()));
		auto seed = [&inf](uint8_t kind, uint32_t dungeonSeed, const Bytes &mif)
		{
			Bytes bytes = { kind };
			appendU32(bytes, dungeonSeed);
			bytes.insert(bytes.end(), { 1, 0, 0 });
			appendPart(bytes, mif);
			bytes.insert(bytes.end(), inf.begin(), inf.end());
			return bytes;
		};

		TestKit::MifWriter palace(8, 6);
		palace.setEntryLevel(1).setStartPoint(0, 300, 200).addLevel(makeFuzzLevel(8, 6, values.interiorMap1, true));
		palace.addLevel(makeFuzzLevel(8, 6, values.interiorMap1, false));
		TestKit::MifWriter tavern(4, 3);
		tavern.setStartPoint(0, 128, 128).addLevel(makeFuzzLevel(4, 3, values.interiorMap1, false));

		constexpr int BLOCK_LEVEL_COUNT = 3;
		TestKit::MifWriter blocks(DovraInteriorUtils::DUNGEON_BLOCK_SIZE, DovraInteriorUtils::DUNGEON_BLOCK_SIZE);
		for (int i = 0; i < BLOCK_LEVEL_COUNT; i++)
		{
			blocks.addLevel(makeFuzzLevel(DovraInteriorUtils::DUNGEON_BLOCK_SIZE, DovraInteriorUtils::DUNGEON_BLOCK_SIZE, values.interiorMap1, false));
		}

		const uint8_t palaceKind = ((static_cast<int>(DovraInteriorType::Palace) + 1) << 1) | 0x20;
		const uint8_t tavernKind = (static_cast<int>(DovraInteriorType::Tavern) + 1) << 1;
		return { { "palace-two-levels", seed(palaceKind, 0, palace.build()) },
			     { "tavern-one-level", seed(tavernKind, 0, tavern.build()) },
			     { "dungeon", seed(1, findSmallDungeonSeed(BLOCK_LEVEL_COUNT), blocks.build()) } };
	}

	// A city's files: its template, walled round with the palace's entrance and gate at its north edge, and one
	// block with every kind of block entrance (*MENU 0 to 3) and a wall.
	struct CitySeedFiles
	{
		Bytes cityTemplate, block;
	};

	CitySeedFiles makeCitySeedFiles()
	{
		constexpr int TEMPLATE_SIZE = 64;
		constexpr int BLOCK_SIZE = DovraCityUtils::CITY_BLOCK_SIZE;
		std::vector<uint16_t> templateFlor(TEMPLATE_SIZE * TEMPLATE_SIZE, 0x0100);
		std::vector<uint16_t> templateMap1(TEMPLATE_SIZE * TEMPLATE_SIZE, 0);
		for (int y = 0; y < TEMPLATE_SIZE; y++)
		{
			for (int x = 0; x < TEMPLATE_SIZE; x++)
			{
				const bool edge = (x == 0) || (y == 0) || (x == (TEMPLATE_SIZE - 1)) || (y == (TEMPLATE_SIZE - 1));
				templateMap1[static_cast<size_t>((y * TEMPLATE_SIZE) + x)] = edge ? 0x0101 : 0;
			}
		}

		templateMap1[30] = 0x9000;
		templateMap1[TEMPLATE_SIZE + 30] = 0xA000;
		TestKit::MifWriter::Level templateLevel;
		templateLevel.addText("INFO", "TCN.INF").addLayer("FLOR", templateFlor).addLayer("MAP1", templateMap1);
		TestKit::MifWriter cityTemplate(TEMPLATE_SIZE, TEMPLATE_SIZE);
		cityTemplate.setStartPoint(0, 64 * 128, 32 * 128).addLevel(templateLevel);

		std::vector<uint16_t> blockMap1(BLOCK_SIZE * BLOCK_SIZE, 0);
		const uint16_t entrances[] = { 0x0505, 0x0606, 0x0707, 0x0808, 0x0101 };
		for (size_t i = 0; i < std::size(entrances); i++)
		{
			blockMap1[static_cast<size_t>((5 * BLOCK_SIZE) + 3 + (i * 3))] = entrances[i];
		}

		TestKit::MifWriter::Level blockLevel;
		blockLevel.addLayer("FLOR", std::vector<uint16_t>(BLOCK_SIZE * BLOCK_SIZE, 0x0100)).addLayer("MAP1", blockMap1);
		return { cityTemplate.build(), TestKit::MifWriter(BLOCK_SIZE, BLOCK_SIZE).addLevel(blockLevel).build() };
	}

	// A city's climate and weather, type, the byte of blocks a side (1 + byte % 6), one reserved cell and the block
	// grid's origin.
	Bytes makeCitySeedRequest(uint8_t cityType, uint8_t blocksPerSide)
	{
		return { 0, cityType, blocksPerSide, 1, 4, 2, 2 };
	}

	Seeds makeMapCitySeeds()
	{
		// Flags, u32 city and ruler seeds, the request, then the template and the info file (a u16 length each)
		// and the block file.
		const CitySeedFiles files = makeCitySeedFiles();
		const Bytes inf = toBytes(TestKit::InfWriter::writePlain({ "@FLOORS", "F0.IMG", "@WALLS", "*BOXCAP 0", "CAP.IMG", "*BOXSIDE 0",
		                                                           "SIDE.IMG", "WALL.IMG", "*MENU 0", "EQ.IMG", "*MENU 1", "TAV.IMG",
		                                                           "*MENU 2", "MG.IMG", "*MENU 3", "TEMPLE.IMG", "*MENU 7", "GATE.IMG" }));

		auto seed = [&](uint8_t flags, uint8_t cityType)
		{
			Bytes bytes = { flags };
			appendU32(bytes, 0x00070009);
			appendU32(bytes, 77);
			bytes.push_back(2); // The province.
			const Bytes request = makeCitySeedRequest(cityType, 2);
			bytes.insert(bytes.end(), request.begin(), request.end());
			appendPart(bytes, files.cityTemplate);
			appendPart(bytes, inf);
			bytes.insert(bytes.end(), files.block.begin(), files.block.end());
			return bytes;
		};

		return { { "generated-town", seed(0x06, 1) }, { "premade-city-state", seed(0x09, 0) } };
	}

	// A wilderness block with a wall, a tavern, a temple, a den and a dungeon entrance and a raised cell, its
	// marks shifted by the block's variant so that blocks differ.
	Bytes makeWildBlock(int variant, bool runCoded)
	{
		constexpr int SIZE = 64;
		std::vector<uint16_t> flor(SIZE * SIZE, 0);
		std::vector<uint16_t> map1(SIZE * SIZE, 0);
		std::vector<uint16_t> map2(SIZE * SIZE, 0);
		const uint16_t marks[] = { 0x0404, 0x0505, 0x0707, 0x0808, 0x0606 };
		for (size_t i = 0; i < std::size(marks); i++)
		{
			map1[static_cast<size_t>(((10 + (i * 9)) * SIZE) + 5 + variant + (i * 7))] = marks[i];
		}

		map1[static_cast<size_t>((40 * SIZE) + 40)] = 0x0404;
		map2[static_cast<size_t>((40 * SIZE) + 40)] = 0x0004;
		for (int i = 1; i < (SIZE * SIZE); i += 97)
		{
			flor[static_cast<size_t>(i)] = 0x0100;
		}

		return runCoded ? TestKit::RmdWriter::writeRunCoded(flor, map1, map2) : TestKit::RmdWriter::writeStored(flor, map1, map2);
	}

	Seeds makeMapWildSeeds()
	{
		// Flags, u32 city, ruler, province and wild seeds, the city's request, the five block lists, the grid cells
		// to overwrite, the template, the wilderness info file and the city's block file (a u16 length each), then the
		// count of block files and each block file (a u16 length each).
		const CitySeedFiles files = makeCitySeedFiles();
		const Bytes inf = toBytes(TestKit::InfWriter::writePlain({ "*CEILING", "CEIL.IMG", "@WALLS", "*BOXCAP 0", "CAP.IMG", "*BOXSIDE 0",
		                                                           "SIDE.IMG", "WALL.IMG", "*MENU 3", "TAV.IMG", "*MENU 8", "DUN.IMG",
		                                                           "*MENU 4", "TEMPLE.IMG", "*MENU 1", "DEN.IMG" }));
		const Bytes lists = { 2, 5, 6, 1, 7, 1, 8, 1, 9, 1, 10 };
		auto seed = [&](uint8_t flags, uint8_t cityType, const Bytes &gridChanges, bool runCoded)
		{
			Bytes bytes = { flags };
			for (const uint32_t value : { 0x00070009u, 77u, 0xABCDEFu, 0x4C49574Bu })
			{
				appendU32(bytes, value);
			}

			const Bytes request = makeCitySeedRequest(cityType, 2);
			bytes.insert(bytes.end(), request.begin(), request.end());
			bytes.insert(bytes.end(), lists.begin(), lists.end());
			bytes.push_back(static_cast<uint8_t>(gridChanges.size() / 3));
			bytes.insert(bytes.end(), gridChanges.begin(), gridChanges.end());
			appendPart(bytes, files.cityTemplate);
			appendPart(bytes, inf);
			appendPart(bytes, files.block);
			bytes.push_back(1);
			for (int variant = 0; variant < 2; variant++)
			{
				appendPart(bytes, makeWildBlock(variant, runCoded));
			}

			return bytes;
		};

		// The last seed's grid names the library's last block and, beside the city, a block of each list.
		return { { "generated-town", seed(0x06, 1, {}, false) },
			     { "premade-city-state", seed(0x09, 0, {}, true) },
			     { "last-block", seed(0x04, 2, { 0, 0, 70, 30, 31, 9, 33, 32, 10 }, false) } };
	}

	Seeds makeExeLibrariesSeeds()
	{
		// The floppy edition's image with the kit's sprite names planted, whose files the target writes, and with
		// the builder's own texts.
		KeyValueFile exeStrings;
		if (!exeStrings.initFromText([]() { const Bytes b = readSourceFile(ExeData::FLOPPY_VERSION_MAP_FILENAME); return std::string(b.begin(), b.end()); }(), "exe-strings"))
		{
			throw std::runtime_error("Couldn't read the floppy exe-strings file.");
		}

		Seeds seeds;
		for (const bool withSprites : { true, false })
		{
			TestKit::ExeImage image;
			std::string error;
			if (!TestKit::buildExeImage(exeStrings, &image, &error, withSprites ? TestKit::makeEntitySpriteExePlants() : TestKit::ExePlants()))
			{
				throw std::runtime_error("Couldn't build an executable image: " + error);
			}

			Bytes bytes;
			for (const std::byte b : image.bytes)
			{
				bytes.push_back(std::to_integer<uint8_t>(b));
			}

			seeds.push_back({ withSprites ? "sprite-names" : "builder-texts", bytes });
		}

		return seeds;
	}

	Seeds makeOptionsSeeds()
	{
		// u16 length, the defaults file, then the changes file.
		const Bytes defaults = readSourceFile(std::string("options/") + "options-default.txt");
		auto seed = [&defaults](const std::string &changes)
		{
			Bytes bytes;
			appendPart(bytes, defaults);
			const Bytes changeBytes = toBytes(changes);
			bytes.insert(bytes.end(), changeBytes.begin(), changeBytes.end());
			return bytes;
		};

		return { { "defaults-only", seed("") },
			     { "changes", seed("# The engine saves options here that differ from the defaults.\n\n[Graphics]\nScreenWidth=1280\n"
			                       "ResolutionScale=0.75\nModernInterface=TRUE\nTargetFPS=-5\n\n[Audio]\nMidiConfig=eawpats/timidity.cfg\n"
			                       "SoundVolume=2.5\n\n[Input]\nCameraPitchLimit=120\n\n[Misc]\nDovraPaths=data, other data\n"
			                       "ChunkDistance=0\nUnknownKey=1\n\n[Elsewhere]\nKey=Value\n") } };
	}

	Seeds makeMifSeeds()
	{
		const uint16_t width = 6;
		const uint16_t depth = 5;
		auto layer = [](uint16_t base)
		{
			std::vector<uint16_t> values;
			for (int i = 0; i < (width * depth); i++)
			{
				values.push_back(static_cast<uint16_t>(((i % 3) == 0) ? base + i : 0));
			}

			return values;
		};

		TestKit::MifWriter::Level first;
		first.addText("NAME", "First level")
		    .addText("INFO", "LEVEL1.INF", 16)
		    .addNumf(2)
		    .add("FLAT", { 1, 2, 3, 4 })
		    .add("INNS", { 5, 6 })
		    .add("LOOT", { 7, 8, 9 })
		    .add("STOR", { 10 })
		    .add("TARG", { 1, 2, 3, 4 })
		    .add("LOCK", { 1, 2, 3, 4, 5, 6 })
		    .add("TRIG", { 1, 1, 2, 0xFF, 2, 2, 0xFF, 3 })
		    .addLayer("FLOR", layer(0x0100))
		    .addLayer("MAP1", layer(0x0800))
		    .addLayer("MAP2", layer(0x0001));
		TestKit::MifWriter::Level second;
		second.addText("NAME", "Second").addLayer("FLOR", layer(0x0200)).addLayer("MAP1", layer(0x8000));
		TestKit::MifWriter::Level small;
		small.addNumf(1).addLayer("FLOR", std::vector<uint16_t>(16, 0x0100));

		TestKit::MifWriter writer(width, depth);
		writer.setEntryLevel(1).setStartPoint(0, 128, 256).setStartPoint(1, 300, 100).addLevel(first).addLevel(second);

		// Selector byte 1: the rest is the file.
		return { { "two-levels", join({ 1 }, writer.build()) },
			     { "one-level", join({ 1 }, TestKit::MifWriter(4, 4).addLevel(small).build()) } };
	}

	Seeds makeObjSeeds()
	{
		Seeds seeds;
		for (const char *name : { "Door.obj", "WallSideNorth.obj", "FloorTop.obj", "DiagonalA.obj", "ChasmWallEast.obj" })
		{
			seeds.push_back({ name, readSourceFile(std::string("data/meshes/") + name) });
		}

		return seeds;
	}

	Seeds makePaletteLoaderSeeds()
	{
		TestKit::FlcWriter flc(8, 8, 70);
		for (int f = 0; f < 2; f++)
		{
			flc.beginFrame();
			flc.addColor256(makeRgbPalette(f));
			flc.addByteRun(makePicture(8, 8, f));
			flc.endFrame();
		}

		TestKit::ImgWriter::Image img;
		img.width = 8;
		img.height = 8;
		img.pixels = makePicture(8, 8, 0);
		img.palette = makeRgbPalette(4);
		const Bytes imgFile = TestKit::ImgWriter::write(img);

		// Selector byte: the name, in the target's order (FUZZ.COL, FUZZ.FLC, FUZZ.CEL, FUZZ.IMG, FUZZ.MNU,
		// Fuzz.cOl).
		return { { "col", join({ 0 }, TestKit::ColWriter::write(makeRgbPalette(2))) },
			     { "flc", join({ 1 }, flc.finish()) },
			     { "cel", join({ 2 }, flc.finish()) },
			     { "img", join({ 3 }, imgFile) },
			     { "mnu", join({ 4 }, imgFile) },
			     { "col-mixed-case", join({ 5 }, TestKit::ColWriter::write(makeRgbPalette(5))) } };
	}

	Seeds makeRawTileFileSeeds()
	{
		const Bytes tile = makePicture(64, 64, 1);
		const Bytes shortTile(tile.begin(), tile.end() - 1);
		std::vector<uint16_t> texels(128 * 128);
		for (size_t i = 0; i < texels.size(); i++)
		{
			texels[i] = static_cast<uint16_t>(i * 37);
		}

		std::vector<Bytes> tables;
		for (int t = 0; t < 13; t++)
		{
			tables.push_back(makePicture(256, 1, t));
		}

		// Selector byte: 0 .LGT, 1 .RCI, 2 .SET, 3 the short .SET, 4 .TXT.
		return { { "lgt", join({ 0 }, TestKit::RawTileWriter::writeLgt(tables)) },
			     { "rci", join({ 1 }, TestKit::RawTileWriter::writeRci({ makePicture(320, 100, 1), makePicture(320, 100, 2) })) },
			     { "set", join({ 2 }, TestKit::RawTileWriter::writeSet({ tile, makePicture(64, 64, 2) })) },
			     { "set-short", join({ 3 }, shortTile) },
			     { "txt", join({ 4 }, TestKit::RawTileWriter::writeTxt(texels)) } };
	}

	Seeds makeRmdSeeds()
	{
		std::vector<uint16_t> flor(4096), map1(4096), map2(4096);
		for (int i = 0; i < 4096; i++)
		{
			flor[static_cast<size_t>(i)] = static_cast<uint16_t>(((i / 64) % 4) * 0x0100);
			map1[static_cast<size_t>(i)] = static_cast<uint16_t>(((i % 17) == 0) ? 0x0801 : 0);
			map2[static_cast<size_t>(i)] = static_cast<uint16_t>(((i % 29) == 0) ? 0x0081 : 0);
		}

		// Selector byte 1: the rest is the file.
		return { { "stored", join({ 1 }, TestKit::RmdWriter::writeStored(flor, map1, map2)) },
			     { "run-coded", join({ 1 }, TestKit::RmdWriter::writeRunCoded(flor, map1, map2)) } };
	}

	Seeds makeTextAssetParserSeeds()
	{
		// Selector byte: the parser, in the target's order.
		const char *names[] = {
			"ARTFACT1.DAT", "EQUIP.DAT", "DUNGEON.TXT", "NAMECHNK.DAT", "QUESTION.TXT", "SPELLMKR.TXT", "TEMPLATE.DAT"
		};
		Seeds seeds;
		for (uint8_t i = 0; i < std::size(names); i++)
		{
			seeds.push_back({ names[i], join({ i }, toBytes(getAssetFiles().at(names[i]))) });
		}

		return seeds;
	}

	Seeds makeUiLayoutSeeds()
	{
		// A first byte with bit 0 set has the target put a context section in front: the first seed starts with
		// a line feed and brings its own, the second starts with '[' and has it added.
		return { { "every-kind",
			       toBytes("\n[Context]\nContextName = Automap\n"
			               "[Background]\nType = Image\nPalette = OTHER.COL\nTexture = AUTOMAP.IMG\nPosition = -3,4\n"
			               "Size = 320,200\nPivot = BottomRight\nClipRect = 1,2,3,4\nDrawOrder = -1\nRenderSpace = Native\n"
			               "[Frame]\nType = Image\nTexture = Parchment,64,32\n"
			               "[Title]\nType = TextBox\nText = Line one\\nLine two\nWorstCaseText = WWWW\nFontName = FONT_A.DAT\n"
			               "TextColor = 300,2,3,-1\nTextAlignment = MiddleCenter\nShadow = -1,2,10,20,30,40\nLineSpacing = 3\n"
			               "[Notes]\nType = ListBox\nTextureSize = 100,50\nItemSpacing = 2\nFontName = FONT_B.DAT\n"
			               "TextColor = 1,2,3,4\nMouseButtons = Both\nScrollDeltaScale = 0.5\nIsHighlightEnabled = FALSE\n"
			               "HighlightedTextColor = 5,6,7,8\n"
			               "[Exit]\nType = Button\nCallback = AutomapUI.onExitButtonSelected\nContentElementName = Title\n"
			               "MouseButtons = Right\n"
			               "[Back]\nType = InputListener\nInputActionName = Back\nCallback = AutomapUI.onExitInputAction\n") },
			     { "context-added", toBytes("[Title]\nType = TextBox\nText = Hello\nFontName = FONT_A.DAT\nPosition = 10,20\n") } };
	}

	Seeds makeVfsManagerSeeds()
	{
		// u16 archive length, the archive, then loose files: u8 name length, name, u16 length, bytes.
		Bytes seed;
		appendPart(seed, makeArchive());
		const std::pair<std::string, std::string> looseFiles[] = { { "A.IMG", "loose a, before the archive's" },
			                                                       { "Loose.txt", "found by either case" },
			                                                       { "SUB/DEEP.IMG", "in a subfolder" },
			                                                       { "EMPTY.INF", "" } };
		for (const auto &[name, contents] : looseFiles)
		{
			seed.push_back(static_cast<uint8_t>(name.size()));
			seed.insert(seed.end(), name.begin(), name.end());
			appendPart(seed, toBytes(contents));
		}

		return { { "archive-and-loose-files", seed },
			     { "archive-only", []
			       {
			           Bytes b;
			           appendPart(b, makeArchive());
			           return b;
			       }() } };
	}

	Seeds makeSpirvShaderSeeds()
	{
		// Shaders the build compiled, one per stage; the same words byte-swapped, as from a machine of the other
		// byte order, and with a word cut short are refused.
		Seeds seeds;
		for (const char *name : { "Basic", "UiTexture", "LightBinning" })
		{
			seeds.push_back({ name, readFileAt(GREYVAULT_BUILT_DATA_DIR, std::string("shaders/") + name + ".spv") });
		}

		Bytes swapped = seeds.front().bytes;
		for (size_t i = 0; (i + 4) <= swapped.size(); i += 4)
		{
			std::swap(swapped[i], swapped[i + 3]);
			std::swap(swapped[i + 1], swapped[i + 2]);
		}

		Bytes cut = seeds.front().bytes;
		cut.pop_back();
		seeds.push_back({ std::string(REFUSED_PREFIX) + "byte-swapped", swapped });
		seeds.push_back({ std::string(REFUSED_PREFIX) + "cut-word", cut });
		return seeds;
	}

	Seeds makeClockLibrarySeeds()
	{
		return { { "shipped", readSourceFile("data/Clocks.txt") },
			     { "bad-entries", toBytes("[Clocks]\nNoon = 12,0,0\nTwoParts = 1,2\nLetters = a,b,c\nLate = 25,0,0\nTrailing = 6,30,0x\n"
			                              "Negative = -1,0,0\n[Ignored]\nOther = 1,1,1\n") } };
	}

	Seeds makeMusicLibrarySeeds()
	{
		return { { "shipped", readSourceFile("data/audio/MusicDefinitions.txt") },
			     { "bad-lines", toBytes("[Battle]\nA=WAR.XMI\n[Night]\nB=N.XMI,Loud\n[night]\nC=N2.XMI\n[Weather]\nD=S.XMI,snow,yes,FALSE\n"
			                            "E=W.XMI, Clear\nF=R.XMI,Rain\n[Jingle]\nG=J.XMI,Hamlet,Desert\n[Cinematic]\nH=D.XMI,DreamGood\n"
			                            "[Interior]\nI=T.XMI,Inn\nJ=K.XMI,Dungeon\n") } };
	}

	// A tone in 8-bit unsigned samples.
	Bytes makeTone(int count, int period)
	{
		Bytes samples(static_cast<size_t>(count));
		for (int i = 0; i < count; i++)
		{
			const int phase = i % period;
			samples[static_cast<size_t>(i)] = static_cast<uint8_t>(64 + ((128 * std::min(phase, period - phase)) / period));
		}

		return samples;
	}

	Seeds makeVocFileSeeds()
	{
		// u16 length of a repair list, the list, then the file.
		const auto withRepairs = [](const std::string &list, const Bytes &file)
		{
			Bytes seed;
			appendPart(seed, toBytes(list));
			seed.insert(seed.end(), file.begin(), file.end());
			return seed;
		};

		const uint8_t divisor = TestKit::VocWriter::divisorForRate(11025);
		TestKit::VocWriter sound;
		sound.addSound(divisor, makeTone(400, 25)).addTerminator();
		TestKit::VocWriter repeat;
		repeat.addSound(divisor, makeTone(100, 10)).addRepeatStart(3).addSound(divisor, makeTone(50, 7)).addRepeatEnd().addTerminator();
		TestKit::VocWriter cut;
		cut.addSound(divisor, makeTone(60, 12)).addBlock(1, Bytes { divisor, 0, 100, 110, 120 }, 500);
		return { { "sound", withRepairs("", sound.write()) },
			     { "repeat-repaired", withRepairs("FUZZ.VOC,2,3,128\nFUZZ.VOC,-1,2,0\nFUZZ.VOC,240,50,7\n", repeat.write()) },
			     { "cut-body", withRepairs("", cut.write()) } };
	}

	Seeds makeVocRepairSeeds()
	{
		return { { "spans", toBytes("BASH.VOC,10,4,128\nBASH.VOC,0,0,1\nSWISH.VOC,-5,10,255\n") },
			     { "mixed",
			       toBytes("# comment\nA.VOC,1,2\nA.VOC,12abc,3x,7z\nB.VOC,ten,1,1\nC.VOC,1,1,256\n\nA.VOC,2147483647,2147483647,9\n") } };
	}

	Seeds makeWavFileSeeds()
	{
		using TestKit::WavWriter;
		const Bytes tone = makeTone(240, 16);
		return { { "u8-mono", WavWriter::write(WavWriter::FORMAT_PCM, 1, 11025, 8, tone) },
			     { "s16-stereo", WavWriter::write(WavWriter::FORMAT_PCM, 2, 22050, 16, tone) },
			     { "s24-mono", WavWriter::write(WavWriter::FORMAT_PCM, 1, 8000, 24, tone) },
			     { "float-mono", WavWriter::write(WavWriter::FORMAT_IEEE_FLOAT, 1, 8000, 32, tone) } };
	}

	// File names that carry a number: the written form, one past 9999, and a name whose first ten characters
	// are not "screenshot".
	Seeds makeNamesDatSeeds()
	{
		namespace NamesDatWriter = TestKit::NamesDatWriter;
		const std::string full = NamesDatWriter::write({ "Arrival", std::string(48, 'N'), "", "Fourth", "E", "F", "G", "H", "I", "Last" });
		return { { "ten-slots", toBytes(full) },
			     { "short", toBytes(NamesDatWriter::write({ "One", "Two" }).substr(0, 60)) },
			     { "long", toBytes(full + "tail past the records") } };
	}

	// A selector byte for "%s", "%u" or "%d", the text, a NUL and the value: executable texts with their markers,
	// one with printf directives beside its marker, and a value that holds a marker itself.
	Seeds makeMarkerTextSeeds()
	{
		auto seed = [](uint8_t selector, const std::string &text, const std::string &value)
		{ return join(Bytes { selector }, toBytes(text + std::string(1, '\0') + value)); };

		return { { "gold", seed(1, "You find %u gold pieces.", "250") },
			     { "name", seed(0, "Greetings, %s.\r", "Ria Venn") },
			     { "directives", seed(2, "%n%x Day %d of %s%%", "12") },
			     { "marker-in-value", seed(0, "%s and %s", "%s") } };
	}

	// A text, then NUL-separated values the codes take in turn: a greeting with several codes, a value that
	// holds a code again, one that names its own code (stopped by the substitution limit) and a long line.
	Seeds makeDialogueCodesSeeds()
	{
		auto seed = [](const std::string &text, const std::vector<std::string> &values)
		{
			std::string bytes = text;
			for (const std::string &value : values)
			{
				bytes += std::string(1, '\0') + value;
			}

			return toBytes(bytes);
		};

		return { { "greeting", seed("Well met. I am %n of %cn, and %g serves the %t.", { "Ria Venn", "Vaskar" }) },
			     { "nested", seed("Have you heard? %jok", { "They say %n is back" }) },
			     { "self-naming", seed("%jok", { "again %jok" }) },
			     { "long-line", seed(std::string(150, 'x') + " %lp %nap %", { "somewhere" }) } };
	}

	Seeds makeScreenshotNameSeeds()
	{
		return { { "first", toBytes("screenshot0000.bmp") },
			     { "five-digits", toBytes("screenshot10000.bmp") },
			     { "other-prefix", toBytes("photograph0042.bmp") } };
	}

	Bytes makeNoise(uint32_t start, size_t size)
	{
		Bytes bytes(size);
		uint32_t state = start;
		for (uint8_t &value : bytes)
		{
			state = (state * 1103515245u) + 12345u;
			value = static_cast<uint8_t>(state >> 16);
		}

		return bytes;
	}

	// The loot target reads its tables and rolls straight from the input: varied bytes, long enough that no read
	// runs past the end, reach every rule.
	Seeds makeLootSeeds()
	{
		Seeds seeds;
		for (uint32_t start : { 1u, 77u, 4242u })
		{
			seeds.push_back({ "noise-" + std::to_string(start), makeNoise(start, LOOT_SEED_SIZE) });
		}

		return seeds;
	}

	// The combat rules target reads its tables, states and rounds straight from the input: zero bytes give empty
	// disease lists, health dice and thieving divisors of 0 and a purse of 0 gold; noise gives the rest.
	Seeds makeCombatRulesSeeds()
	{
		Seeds seeds = { { "zero-tables", Bytes(COMBAT_RULES_SEED_SIZE, 0) } };
		for (uint32_t start : { 3u, 808u })
		{
			seeds.push_back({ "noise-" + std::to_string(start), makeNoise(start, COMBAT_RULES_SEED_SIZE) });
		}

		return seeds;
	}

	// The encounters target reads its tables and rounds straight from the input: zero bytes find every level 85
	// times in a row, paired levels with chances of 100 reach the chosen entries and the guards, noise gives the rest.
	Seeds makeEncountersSeeds()
	{
		constexpr size_t CHANCE_COUNT = 13;
		constexpr size_t ROW_COUNT = 14;
		constexpr size_t ENTRY_COUNT = 85;
		Bytes paired(ENCOUNTERS_SEED_SIZE, 0);
		size_t offset = 0;
		for (size_t i = 0; i < CHANCE_COUNT; i++)
		{
			paired[offset++] = 100;
		}

		for (size_t row = 0; row < ROW_COUNT; row++)
		{
			for (size_t i = 0; i < ENTRY_COUNT; i++)
			{
				paired[offset++] = static_cast<uint8_t>(i / 2);
			}
		}

		for (size_t i = 0; i < ENTRY_COUNT; i++)
		{
			paired[offset++] = static_cast<uint8_t>((i % 3) + 1);
			paired[offset++] = static_cast<uint8_t>(i % 40);
			paired[offset++] = static_cast<uint8_t>(i);
		}

		const Bytes rounds = makeNoise(9, ENCOUNTERS_SEED_SIZE - offset);
		std::copy(rounds.begin(), rounds.end(), paired.begin() + static_cast<std::ptrdiff_t>(offset));

		Seeds seeds = { { "zero-tables", Bytes(ENCOUNTERS_SEED_SIZE, 0) }, { "paired-levels", paired } };
		for (uint32_t start : { 5u, 6060u })
		{
			seeds.push_back({ "noise-" + std::to_string(start), makeNoise(start, ENCOUNTERS_SEED_SIZE) });
		}

		return seeds;
	}

	// The travel cost target reads its tables, provinces and points first, then the terrain: the game's layout (speeds
	// and weathers in range, the provinces tiling the map three by three, a journey across three provinces over terrain
	// in climate bands), the same journey leaving the map over terrain bytes outside the climates, and zeros.
	Seeds makeTravelCostSeeds()
	{
		Bytes tables;
		for (int i = 0; i < 84; i++)
		{
			tables.push_back(static_cast<uint8_t>((i % 7) * 20));
		}

		for (int i = 0; i < 56; i++)
		{
			tables.push_back(static_cast<uint8_t>((i % 8) * 10));
		}

		for (int i = 0; i < 36; i++)
		{
			tables.push_back(static_cast<uint8_t>(i % 8));
		}

		tables.push_back(11);
		for (int p = 0; p < 9; p++)
		{
			for (const int value : { (p % 3) * 106, (p / 3) * 66, 106, 66 })
			{
				appendU16(tables, value);
			}
		}

		auto addJourney = [](Bytes bytes, int startX, int startY, int endX, int endY)
		{
			for (const int value : { startX, startY, endX, endY })
			{
				appendU16(bytes, value + 512);
			}

			appendU16(bytes, 0x3039);
			appendU16(bytes, 0);
			return bytes;
		};

		Bytes banded = addJourney(tables, 10, 10, 300, 190);
		for (int i = 0; i < 320 * 29; i++)
		{
			banded.push_back(static_cast<uint8_t>(248 + ((i / 320) % 7)));
		}

		Bytes leaving = addJourney(tables, 10, 10, 400, -30);
		for (int i = 0; i < 512; i++)
		{
			leaving.push_back(static_cast<uint8_t>(240 + (i % 16)));
		}

		return { { "bands", banded }, { "leaving-the-map", leaving }, { "zeros", Bytes(TRAVEL_COST_HEADER_SIZE + 64, 0) } };
	}

	// The entity animation target reads name choices, scales and file sizes straight from the input: zero bytes
	// name every file and make each one the tables can use, noise mixes missing files, odd names and sizes.
	Seeds makeEntityAnimationSeeds()
	{
		Seeds seeds = { { "complete", Bytes(ENTITY_ANIMATION_SEED_SIZE, 0) } };
		for (uint32_t start : { 5u, 99u })
		{
			seeds.push_back({ "noise-" + std::to_string(start), makeNoise(start, ENTITY_ANIMATION_SEED_SIZE) });
		}

		return seeds;
	}

	// The citizen palette target reads its tables, seed and race straight from the input: the kit's game tables
	// with a seed whose bits all rotate out, and noise that puts colour runs near the palette's end.
	Seeds makeCitizenPaletteSeeds()
	{
		Bytes tables(CITIZEN_PALETTE_SEED_SIZE, 0);
		for (size_t i = 0; i < 16; i++)
		{
			tables[i] = static_cast<uint8_t>(16 + (i * 14));
		}

		for (size_t i = 0; i < 10; i++)
		{
			tables[16 + i] = static_cast<uint8_t>(200 + i);
		}

		tables[26] = 0xFF;
		tables[27] = 0x7F;
		tables[28] = 3;
		Seeds seeds = { { "tables", tables } };
		for (uint32_t start : { 8u, 255u })
		{
			seeds.push_back({ "noise-" + std::to_string(start), makeNoise(start, CITIZEN_PALETTE_SEED_SIZE) });
		}

		return seeds;
	}

	void writeSeeds(const fs::path &folder, const Seeds &seeds)
	{
		fs::create_directories(folder);
		for (const Seed &seed : seeds)
		{
			std::ofstream stream(folder / seed.name, std::ios::binary | std::ios::trunc);
			stream.write(reinterpret_cast<const char *>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
			if (!stream)
			{
				throw std::runtime_error("Couldn't write " + (folder / seed.name).string() + ".");
			}
		}
	}
} // namespace

int main(int argc, char **argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "Usage: %s <folder>\nWrites <folder>/fuzz_<Name>/<seed> for every fuzz target.\n", argv[0]);
		return 2;
	}

	const std::pair<const char *, Seeds (*)()> targets[] = { { "BinaryAsset", makeBinaryAssetSeeds },
		                                                     { "BsaArchive", makeBsaArchiveSeeds },
		                                                     { "CFAFile", makeCfaSeeds },
		                                                     { "CitizenPalette", makeCitizenPaletteSeeds },
		                                                     { "CIFFile", makeCifSeeds },
		                                                     { "ClockLibrary", makeClockLibrarySeeds },
		                                                     { "COLFile", makeColSeeds },
		                                                     { "CompressionRLE", makeCompressionRleSeeds },
		                                                     { "CompressionType04", makeCompressionType04Seeds },
		                                                     { "CompressionType08", makeCompressionType08Seeds },
		                                                     { "DFAFile", makeDfaSeeds },
		                                                     { "EntityAnimation", makeEntityAnimationSeeds },
		                                                     { "ExeData", makeExeDataSeeds },
		                                                     { "ExeUnpacker", makeExeUnpackerSeeds },
		                                                     { "ExeValue", makeExeValueSeeds },
		                                                     { "FLCFile", makeFlcSeeds },
		                                                     { "FontFile", makeFontSeeds },
		                                                     { "IMGFile", makeImgSeeds },
		                                                     { "INFFile", makeInfSeeds },
		                                                     { "KeyValueFile", makeKeyValueFileSeeds },
		                                                     { "LevelLayers", makeLevelLayersSeeds },
		                                                     { "MapCity", makeMapCitySeeds },
		                                                     { "MapInterior", makeMapInteriorSeeds },
		                                                     { "MapWild", makeMapWildSeeds },
		                                                     { "ExeLibraries", makeExeLibrariesSeeds },
		                                                     { "Options", makeOptionsSeeds },
		                                                     { "MarkerText", makeMarkerTextSeeds },
		                                                     { "DialogueCodes", makeDialogueCodesSeeds },
		                                                     { "MIFFile", makeMifSeeds },
		                                                     { "MusicLibrary", makeMusicLibrarySeeds },
		                                                     { "NamesDat", makeNamesDatSeeds },
		                                                     { "ObjFile", makeObjSeeds },
		                                                     { "PaletteLoader", makePaletteLoaderSeeds },
		                                                     { "RawTileFile", makeRawTileFileSeeds },
		                                                     { "RMDFile", makeRmdSeeds },
		                                                     { "Loot", makeLootSeeds },
		                                                     { "CombatRules", makeCombatRulesSeeds },
		                                                     { "Encounters", makeEncountersSeeds },
		                                                     { "TravelCost", makeTravelCostSeeds },
		                                                     { "ScreenshotName", makeScreenshotNameSeeds },
		                                                     { "SpirvShader", makeSpirvShaderSeeds },
		                                                     { "TextAssetParser", makeTextAssetParserSeeds },
		                                                     { "UiLayout", makeUiLayoutSeeds },
		                                                     { "VfsManager", makeVfsManagerSeeds },
		                                                     { "VOCFile", makeVocFileSeeds },
		                                                     { "VocRepair", makeVocRepairSeeds },
		                                                     { "WAVFile", makeWavFileSeeds } };

	try
	{
		for (const auto &[name, makeSeeds] : targets)
		{
			writeSeeds(fs::path(argv[1]) / (std::string("fuzz_") + name), makeSeeds());
		}
	}
	catch (const std::exception &error)
	{
		std::fprintf(stderr, "%s\n", error.what());
		return 1;
	}

	return 0;
}
