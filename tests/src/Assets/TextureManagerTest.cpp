#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/TextureManager.h"
#include "kit/CfaWriter.h"
#include "kit/CifWriter.h"
#include "kit/ColWriter.h"
#include "kit/CountingFileRoot.h"
#include "kit/DfaWriter.h"
#include "kit/FlcWriter.h"
#include "kit/GameFolder.h"
#include "kit/ImgWriter.h"
#include "kit/RawTileWriter.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"

namespace
{
	using Bytes = std::vector<uint8_t>;

	using TestKit::captureStderr;

	int countLines(const std::string &text)
	{
		int count = 0;
		for (const char ch : text)
		{
			count += (ch == '\n') ? 1 : 0;
		}

		return count;
	}

	Bytes ramp(int count, int start)
	{
		Bytes bytes(static_cast<size_t>(count));
		for (int i = 0; i < count; i++)
		{
			bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(start + i);
		}

		return bytes;
	}

	Bytes texelsOf(const TextureBuilder &builder)
	{
		const Buffer<uint8_t> &texels = builder.getTexels();
		return Bytes(texels.begin(), texels.end());
	}

	// An animation of `frameCount` frames of 2 x 2 texels; frame i shows texel value i + 1 and palette
	// colour 1 of frame i is (i, 100, 200). The file ends with the ring frame that loops to the first.
	Bytes writeFlc(int frameCount)
	{
		TestKit::FlcWriter flc(2, 2, 70);
		for (int i = 0; i <= frameCount; i++)
		{
			Bytes rgb(768, 0);
			rgb[3] = static_cast<uint8_t>(i);
			rgb[4] = 100;
			rgb[5] = 200;
			flc.beginFrame();
			flc.addColor256(rgb);
			flc.addByteRun(Bytes(4, static_cast<uint8_t>(i + 1)));
			flc.endFrame();
		}

		return flc.finish();
	}

	Bytes writeImg(int width, int height, int xOffset, int yOffset, bool withPalette)
	{
		TestKit::ImgWriter::Image image;
		image.width = width;
		image.height = height;
		image.xOffset = xOffset;
		image.yOffset = yOffset;
		image.pixels = ramp(width * height, 1);
		if (withPalette)
		{
			image.palette = Bytes(768, 21);
		}

		return TestKit::ImgWriter::write(image);
	}

	Bytes writeCif(int imageCount)
	{
		std::vector<TestKit::CifWriter::Image> images;
		for (int i = 0; i < imageCount; i++)
		{
			TestKit::CifWriter::Image image;
			image.xOffset = 4 + i;
			image.yOffset = 5 + i;
			image.width = 3 + i;
			image.height = 2;
			image.pixels = ramp(image.width * image.height, 10 * (i + 1));
			images.push_back(image);
		}

		return TestKit::CifWriter::write(images, 0);
	}

	struct KindCase
	{
		const char *name;
		Bytes bytes;
		int imageCount;
		int width, height; // Of every image but CIF's.
		int bytesPerTexel;
		std::optional<Int2> firstOffset; // Present for the kinds that place their images.
		std::optional<double> secondsPerFrame;
		Bytes lastImageTexels; // The texels of the file's last image.
	};

	std::vector<KindCase> makeKindCases()
	{
		std::vector<KindCase> cases;

		TestKit::CfaWriter::Animation cfa;
		cfa.width = 2;
		cfa.height = 2;
		cfa.xOffset = 7;
		cfa.yOffset = 9;
		cfa.frames = { { 1, 2, 3, 4 }, { 5, 6, 7, 8 }, { 9, 10, 11, 12 } };
		cases.push_back({ "ANIM.CFA", TestKit::CfaWriter::write(cfa), 3, 2, 2, 1, Int2(7, 9), std::nullopt, { 9, 10, 11, 12 } });

		cases.push_back({ "TILES.CIF", writeCif(2), 2, 4, 2, 1, Int2(4, 5), std::nullopt, ramp(8, 20) });
		cases.push_back({ "ANIM.DFA", TestKit::DfaWriter::writeFrames(2, 2, { { 1, 2, 3, 4 }, { 1, 9, 3, 4 } }), 2, 2, 2, 1, std::nullopt,
			std::nullopt, { 1, 9, 3, 4 } });
		cases.push_back({ "ANIM.FLC", writeFlc(3), 3, 2, 2, 1, std::nullopt, 0.07, Bytes(4, 3) });
		cases.push_back({ "ANIM.CEL", writeFlc(1), 1, 2, 2, 1, std::nullopt, 0.07, Bytes(4, 1) });
		cases.push_back({ "PIC.IMG", writeImg(3, 2, 10, 20, true), 1, 3, 2, 1, Int2(10, 20), std::nullopt, ramp(6, 1) });
		cases.push_back({ "MENU.MNU", writeImg(2, 3, 1, 2, false), 1, 2, 3, 1, Int2(1, 2), std::nullopt, ramp(6, 1) });

		std::vector<Bytes> tables(13, Bytes(256, 0));
		tables[12][255] = 77;
		cases.push_back({ "NORMAL.LGT", TestKit::RawTileWriter::writeLgt(tables), 1, 256, 13, 1, std::nullopt, std::nullopt, [&]()
		{
			Bytes all;
			for (const Bytes &table : tables)
			{
				all.insert(all.end(), table.begin(), table.end());
			}

			return all;
		}() });

		cases.push_back({ "WATER.RCI", TestKit::RawTileWriter::writeRci({ Bytes(32000, 1), Bytes(32000, 2) }), 2, 320, 100, 1, std::nullopt,
			std::nullopt, Bytes(32000, 2) });
		cases.push_back({ "WALL.SET", TestKit::RawTileWriter::writeSet({ Bytes(4096, 3), Bytes(4096, 4), Bytes(4096, 5) }), 3, 64, 64, 1,
			std::nullopt, std::nullopt, Bytes(4096, 5) });

		std::vector<uint16_t> txt(16384);
		for (size_t i = 0; i < txt.size(); i++)
		{
			txt[i] = static_cast<uint16_t>(i * 3);
		}

		Bytes txtTexels(32768);
		std::memcpy(txtTexels.data(), txt.data(), txtTexels.size());
		cases.push_back({ "SKY.TXT", TestKit::RawTileWriter::writeTxt(txt), 1, 128, 128, 2, std::nullopt, std::nullopt, txtTexels });
		return cases;
	}

	// A palette with colour i = (i, 255 - i, 7, 255), colour 0 transparent.
	Bytes rampColors()
	{
		Bytes colors(768);
		for (int i = 0; i < 256; i++)
		{
			colors[static_cast<size_t>(i * 3)] = static_cast<uint8_t>(i);
			colors[static_cast<size_t>(i * 3) + 1] = static_cast<uint8_t>(255 - i);
			colors[static_cast<size_t>(i * 3) + 2] = 7;
		}

		return colors;
	}
}

TEST(TextureManagerTest, EveryKindGivesBuildersAndMetadata)
{
	TestKit::GameFolder folder;
	const std::vector<KindCase> cases = makeKindCases();
	for (const KindCase &kindCase : cases)
	{
		folder.writeFile(kindCase.name, kindCase.bytes);
	}

	TextureManager manager;
	int expectedStartID = 0;
	for (const KindCase &kindCase : cases)
	{
		SCOPED_TRACE(kindCase.name);
		const std::optional<TextureIdSequence<int>> ids = manager.tryGetTextureBuilderIDs(kindCase.name);
		ASSERT_TRUE(ids.has_value());
		EXPECT_EQ(expectedStartID, ids->startID);
		ASSERT_EQ(kindCase.imageCount, ids->count);
		expectedStartID += ids->count;

		const TextureBuilder &last = manager.getTextureBuilder(ids->getID(ids->count - 1));
		EXPECT_EQ(kindCase.bytesPerTexel, last.getBytesPerTexel());
		EXPECT_EQ(kindCase.lastImageTexels, texelsOf(last));

		const std::optional<int> metadataID = manager.tryGetMetadataID(kindCase.name);
		ASSERT_TRUE(metadataID.has_value());
		const TextureFileMetadata &metadata = manager.getMetadata(*metadataID);
		EXPECT_EQ(kindCase.name, metadata.getFilename());
		ASSERT_EQ(kindCase.imageCount, metadata.getTextureCount());
		for (int i = 0; i < kindCase.imageCount; i++)
		{
			const TextureBuilder &builder = manager.getTextureBuilder(ids->getID(i));
			EXPECT_EQ(builder.getWidth(), metadata.getWidth(i));
			EXPECT_EQ(builder.getHeight(), metadata.getHeight(i));
		}

		EXPECT_EQ(kindCase.width, metadata.getWidth(kindCase.imageCount - 1));
		EXPECT_EQ(kindCase.height, metadata.getHeight(kindCase.imageCount - 1));
		ASSERT_EQ(kindCase.firstOffset.has_value(), metadata.hasOffsets());
		if (kindCase.firstOffset.has_value())
		{
			EXPECT_EQ(*kindCase.firstOffset, metadata.getOffset(0));
		}

		ASSERT_EQ(kindCase.secondsPerFrame.has_value(), metadata.isMovie());
		if (kindCase.secondsPerFrame.has_value())
		{
			EXPECT_DOUBLE_EQ(*kindCase.secondsPerFrame, metadata.getSecondsPerFrame());
		}
	}

	// A CIF file's images keep their own sizes and offsets.
	const TextureFileMetadata &cif = manager.getMetadata(*manager.tryGetMetadataID("TILES.CIF"));
	EXPECT_EQ(3, cif.getWidth(0));
	EXPECT_EQ(Int2(5, 6), cif.getOffset(1));
}

TEST(TextureManagerTest, ReadsEachFileOncePerKind)
{
	TestKit::CountingFileRoot root;
	ASSERT_TRUE(root.isCounting()) << "inotify can't watch the test folder; the opens can't be counted.";

	root.writeFile("PAL.COL", TestKit::ColWriter::write(rampColors()));
	root.writeFile("PIC.IMG", writeImg(3, 2, 0, 0, true));
	root.writeFile("EMPTY.CIF", {});

	TextureManager manager;
	const std::optional<TextureIdSequence<int>> first = manager.tryGetPaletteIDs("PAL.COL");
	const std::optional<TextureIdSequence<int>> second = manager.tryGetPaletteIDs("PAL.COL");
	ASSERT_TRUE(first.has_value() && second.has_value());
	EXPECT_EQ(first->startID, second->startID);
	EXPECT_EQ(1, first->count);
	EXPECT_EQ(Color(255, 0, 7, 255), manager.getPalette(first->startID)[255]);
	EXPECT_EQ(1, root.getOpenCount("PAL.COL"));

	// The image's palette, builders and metadata are three request kinds: one read each, however often asked.
	for (int i = 0; i < 3; i++)
	{
		ASSERT_TRUE(manager.tryGetPaletteIDs("PIC.IMG").has_value());
		ASSERT_TRUE(manager.tryGetTextureBuilderIDs("PIC.IMG").has_value());
		ASSERT_TRUE(manager.tryGetMetadataID("PIC.IMG").has_value());
	}

	EXPECT_EQ(3, root.getOpenCount("PIC.IMG"));

	// A file of no images is a success, cached like any other.
	for (int i = 0; i < 2; i++)
	{
		const std::optional<TextureIdSequence<int>> empty = manager.tryGetTextureBuilderIDs("EMPTY.CIF");
		ASSERT_TRUE(empty.has_value());
		EXPECT_EQ(0, empty->count);
	}

	EXPECT_EQ(1, root.getOpenCount("EMPTY.CIF"));

	// A file removed after it was loaded is still served from the cache.
	root.removeFile("PIC.IMG");
	EXPECT_TRUE(manager.tryGetTextureBuilderIDs("PIC.IMG").has_value());
}

TEST(TextureManagerTest, FailuresAreLoggedAndRetriedEveryTime)
{
	TestKit::CountingFileRoot root;
	TextureManager manager;

	// A missing file: the reader's reason, the loader's warning, then the lookup's warning, every time.
	for (int i = 0; i < 2; i++)
	{
		const std::string log = captureStderr([&]()
		{
			EXPECT_FALSE(manager.tryGetTextureBuilderIDs("LATE.CIF").has_value());
		});

		const size_t reason = log.find("Error: Could not read \"LATE.CIF\".");
		const size_t loader = log.find("Warning: Couldn't init .CIF file \"LATE.CIF\".");
		const size_t lookup = log.find("Warning: Couldn't load texture builders from \"LATE.CIF\".");
		ASSERT_NE(std::string::npos, reason) << log;
		ASSERT_NE(std::string::npos, loader) << log;
		ASSERT_NE(std::string::npos, lookup) << log;
		EXPECT_LT(reason, loader);
		EXPECT_LT(loader, lookup);
	}

	// Nothing was cached: once the file exists the next request loads it.
	root.writeFile("LATE.CIF", writeCif(1));
	const std::optional<TextureIdSequence<int>> ids = manager.tryGetTextureBuilderIDs("LATE.CIF");
	ASSERT_TRUE(ids.has_value());
	EXPECT_EQ(0, ids->startID);
	EXPECT_EQ(1, ids->count);

	const std::string metadataLog = captureStderr([&]()
	{
		EXPECT_FALSE(manager.tryGetMetadataID("GONE.FLC").has_value());
	});

	EXPECT_NE(std::string::npos, metadataLog.find("Warning: Couldn't init .FLC/.CEL file \"GONE.FLC\".")) << metadataLog;
	EXPECT_NE(std::string::npos, metadataLog.find("Warning: Couldn't load texture file metadata from \"GONE.FLC\".")) << metadataLog;

	const std::string paletteLog = captureStderr([&]()
	{
		EXPECT_FALSE(manager.tryGetPaletteIDs("GONE.IMG").has_value());
	});

	EXPECT_NE(std::string::npos, paletteLog.find("Warning: Couldn't extract .IMG palette from \"GONE.IMG\".")) << paletteLog;
	EXPECT_NE(std::string::npos, paletteLog.find("Warning: Couldn't load palette file \"GONE.IMG\".")) << paletteLog;
}

TEST(TextureManagerTest, MissingNamesAndUnknownExtensions)
{
	TestKit::GameFolder folder;
	folder.writeFile("lower.img", writeImg(2, 2, 0, 0, true));
	folder.writeFile("NODOT", writeImg(2, 2, 0, 0, true));
	TextureManager manager;

	struct MissingCase
	{
		std::function<bool()> request;
		const char *warning;
	};

	const MissingCase missingCases[] =
	{
		{ [&]() { return manager.tryGetPaletteIDs(nullptr).has_value(); }, "Warning: Missing palette filename.\n" },
		{ [&]() { return manager.tryGetPaletteIDs("").has_value(); }, "Warning: Missing palette filename.\n" },
		{ [&]() { return manager.tryGetTextureBuilderIDs(nullptr).has_value(); }, "Warning: Missing texture builder filename.\n" },
		{ [&]() { return manager.tryGetTextureBuilderIDs("").has_value(); }, "Warning: Missing texture builder filename.\n" },
		{ [&]() { return manager.tryGetMetadataID(nullptr).has_value(); }, "Warning: Missing texture file metadata filename.\n" },
		{ [&]() { return manager.tryGetMetadataID("").has_value(); }, "Warning: Missing texture file metadata filename.\n" }
	};

	for (const MissingCase &missingCase : missingCases)
	{
		bool found = true;
		const std::string log = captureStderr([&]() { found = missingCase.request(); });
		EXPECT_FALSE(found);
		EXPECT_EQ(1, countLines(log)) << log;
		EXPECT_NE(std::string::npos, log.find(missingCase.warning)) << log;
	}

	// A lower-case extension is recognised; no extension, or one outside the lists, is not.
	EXPECT_TRUE(manager.tryGetTextureBuilderIDs("lower.img").has_value());
	for (const char *name : { "NODOT", "PIC.BM", "PIC.IMGX", "FONT_A.DAT" })
	{
		const std::string log = captureStderr([&]() { EXPECT_FALSE(manager.tryGetTextureBuilderIDs(name).has_value()); });
		EXPECT_NE(std::string::npos, log.find("Warning: Unrecognized texture builder file \"" + std::string(name) + "\".")) << log;
		EXPECT_EQ(2, countLines(log)) << log;

		const std::string paletteLog = captureStderr([&]() { EXPECT_FALSE(manager.tryGetPaletteIDs(name).has_value()); });
		EXPECT_NE(std::string::npos, paletteLog.find("Warning: Unrecognized palette file \"" + std::string(name) + "\".")) << paletteLog;
	}

	EXPECT_TRUE(TextureManager::matchesExtension("a.b.CeL", "cel"));
	EXPECT_FALSE(TextureManager::matchesExtension("CEL", "CEL"));
	EXPECT_FALSE(TextureManager::matchesExtension("A.\xC9MG", "\xE9MG")); // No locale folding of bytes above 127.
}

TEST(TextureManagerTest, PaletteGroupsOfAnimations)
{
	TestKit::GameFolder folder;
	folder.writeFile("FIVE.FLC", writeFlc(5));
	folder.writeFile("PAL.COL", TestKit::ColWriter::write(rampColors()));
	folder.writeFile("NOFRAMES.FLC", writeFlc(0));

	TextureManager manager;
	ASSERT_TRUE(manager.tryGetPaletteIDs("PAL.COL").has_value());
	const std::optional<TextureIdSequence<int>> five = manager.tryGetPaletteIDs("FIVE.FLC");
	ASSERT_TRUE(five.has_value());
	EXPECT_EQ(1, five->startID);
	EXPECT_EQ(1, five->count);
	for (int i = 0; i < 5; i++)
	{
		EXPECT_EQ(Color(static_cast<uint8_t>(i), 100, 200, 255), manager.getPalette(five->startID + i)[1]) << i;
	}

	// The same name in another letter case is another entry, and the next file starts five IDs later.
	const std::optional<TextureIdSequence<int>> lower = manager.tryGetPaletteIDs("pal.col");
	ASSERT_TRUE(lower.has_value());
	EXPECT_EQ(6, lower->startID);

	// An animation without frames has no palette to name.
	EXPECT_FALSE(manager.tryGetPaletteIDs("NOFRAMES.FLC").has_value());
	const std::optional<TextureIdSequence<int>> again = manager.tryGetPaletteIDs("PAL.COL");
	EXPECT_EQ(0, again->startID);
}

TEST(TextureManagerTest, ReferencesStayValidWhileLoading)
{
	TestKit::GameFolder folder;
	folder.writeFile("PAL.COL", TestKit::ColWriter::write(rampColors()));
	folder.writeFile("PIC.IMG", writeImg(3, 2, 0, 0, true));
	TextureManager manager;
	const Palette &palette = manager.getPalette(manager.tryGetPaletteIDs("PAL.COL")->startID);
	const TextureBuilder &builder = manager.getTextureBuilder(manager.tryGetTextureBuilderIDs("PIC.IMG")->startID);
	const TextureFileMetadata &metadata = manager.getMetadata(*manager.tryGetMetadataID("PIC.IMG"));

	// Enough further files that any contiguous list would have moved its elements.
	// Missing palette files give the fallback palette after a warning, which is not of interest here.
	captureStderr([&]()
	{
		for (int i = 0; i < 300; i++)
		{
			const std::string name = "F" + std::to_string(i) + ".SET";
			folder.writeFile(name, TestKit::RawTileWriter::writeSet({ Bytes(4096, static_cast<uint8_t>(i)) }));
			ASSERT_TRUE(manager.tryGetTextureBuilderIDs(name.c_str()).has_value());
			ASSERT_TRUE(manager.tryGetMetadataID(name.c_str()).has_value());
			ASSERT_TRUE(manager.tryGetPaletteIDs(("P" + std::to_string(i) + ".COL").c_str()).has_value());
		}
	});

	EXPECT_EQ(Color(200, 55, 7, 255), palette[200]);
	EXPECT_EQ(ramp(6, 1), texelsOf(builder));
	EXPECT_EQ("PIC.IMG", metadata.getFilename());
}

TEST(TextureManagerTest, UnknownIDsAreFatal)
{
	Debug::setMessageBoxEnabled(false);
	TestKit::GameFolder folder;
	folder.writeFile("PAL.COL", TestKit::ColWriter::write(rampColors()));
	TextureManager manager;
	ASSERT_TRUE(manager.tryGetPaletteIDs("PAL.COL").has_value());
	EXPECT_EXIT(manager.getPalette(1), testing::ExitedWithCode(1), "Index '1' out of bounds\\.");
	EXPECT_EXIT(manager.getTextureBuilder(0), testing::ExitedWithCode(1), "Index '0' out of bounds\\.");
	EXPECT_EXIT(manager.getMetadata(-1), testing::ExitedWithCode(1), "Index '-1' out of bounds\\.");
}

namespace
{
	// Writes RGBA pixels as a PAM file for ImageMagick, which then writes the BMP.
	bool convertToBmp(const TestKit::TempDirectory &temp, int width, int height, const Bytes &rgba, const std::string &arguments,
		const std::string &format, const std::string &bmpName)
	{
		const std::string pamPath = temp.file("source.pam");
		{
			std::ofstream pam(pamPath, std::ios::binary);
			pam << "P7\nWIDTH " << width << "\nHEIGHT " << height << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
			pam.write(reinterpret_cast<const char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
		}

		const std::string command = "convert '" + pamPath + "' " + arguments + " '" + format + ":" + temp.file(bmpName) + "'";
		return std::system(command.c_str()) == 0;
	}

	Bytes readFile(const std::string &path)
	{
		std::ifstream stream(path, std::ios::binary);
		return Bytes(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
	}

	int32_t readInt32(const Bytes &bytes, size_t offset)
	{
		return static_cast<int32_t>(bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) |
			(static_cast<uint32_t>(bytes[offset + 3]) << 24));
	}

	// The same image stored top-down: a negative height and the rows in reverse order.
	Bytes makeTopDown(const Bytes &bottomUp)
	{
		Bytes topDown = bottomUp;
		const size_t pixelOffset = static_cast<size_t>(readInt32(bottomUp, 10));
		const int width = readInt32(bottomUp, 18);
		const int height = readInt32(bottomUp, 22);
		const int bitsPerPixel = bottomUp[28] | (bottomUp[29] << 8);
		const size_t rowBytes = static_cast<size_t>((((width * bitsPerPixel) + 31) / 32) * 4);
		const uint32_t negativeHeight = static_cast<uint32_t>(-height);
		for (int i = 0; i < 4; i++)
		{
			topDown[22 + static_cast<size_t>(i)] = static_cast<uint8_t>(negativeHeight >> (8 * i));
		}

		for (int y = 0; y < height; y++)
		{
			const auto src = bottomUp.begin() + static_cast<std::ptrdiff_t>(pixelOffset + (static_cast<size_t>(y) * rowBytes));
			std::copy(src, src + static_cast<std::ptrdiff_t>(rowBytes),
				topDown.begin() + static_cast<std::ptrdiff_t>(pixelOffset + (static_cast<size_t>(height - 1 - y) * rowBytes)));
		}

		return topDown;
	}
}

TEST(TextureManagerTest, BmpFilesFromImageMagickLoadExactly)
{
	if (std::system("command -v convert > /dev/null 2>&1") != 0)
	{
		FAIL() << "ImageMagick's convert is not installed (scripts/install-deps.sh --tests installs it).";
	}

	// 5 x 3 pixels (odd row sizes need padding at 24 bits) with every alpha kind.
	constexpr int width = 5;
	constexpr int height = 3;
	Bytes rgba;
	for (int i = 0; i < (width * height); i++)
	{
		const uint8_t alpha = (i == 0) ? 0 : ((i == 1) ? 128 : ((i == 2) ? 1 : 255));
		rgba.insert(rgba.end(), { static_cast<uint8_t>(i * 17), static_cast<uint8_t>(255 - (i * 13)), static_cast<uint8_t>(i * 7 + 3), alpha });
	}

	Bytes opaque = rgba;
	for (size_t i = 3; i < opaque.size(); i += 4)
	{
		opaque[i] = 255;
	}

	TestKit::TempDirectory temp;
	struct BmpCase
	{
		const char *name;
		const char *arguments;
		const char *format;
		int bitsPerPixel;
		const Bytes *expected;
	};

	const BmpCase cases[] =
	{
		{ "RGB24V3.BMP", "-alpha off", "BMP3", 24, &opaque },
		{ "RGB24V5.BMP", "-alpha off", "BMP", 24, &opaque },
		{ "RGBA32.BMP", "", "BMP", 32, &rgba }
	};

	TextureManager manager;
	for (const BmpCase &bmpCase : cases)
	{
		ASSERT_TRUE(convertToBmp(temp, width, height, rgba, bmpCase.arguments, bmpCase.format, bmpCase.name)) << bmpCase.name;
		const Bytes bottomUp = readFile(temp.file(bmpCase.name));
		ASSERT_GT(bottomUp.size(), 54u) << bmpCase.name;
		ASSERT_EQ(bmpCase.bitsPerPixel, bottomUp[28]) << bmpCase.name;
		ASSERT_EQ(height, readInt32(bottomUp, 22)) << bmpCase.name;

		const std::string topDownName = std::string("TD") + bmpCase.name;
		{
			const Bytes topDown = makeTopDown(bottomUp);
			std::ofstream(temp.file(topDownName), std::ios::binary).write(reinterpret_cast<const char*>(topDown.data()),
				static_cast<std::streamsize>(topDown.size()));
		}

		for (const std::string &name : { std::string(bmpCase.name), topDownName })
		{
			SCOPED_TRACE(name);
			const std::string path = temp.file(name);
			const std::optional<TextureIdSequence<int>> ids = manager.tryGetTextureBuilderIDs(path.c_str());
			ASSERT_TRUE(ids.has_value());
			ASSERT_EQ(1, ids->count);
			const TextureBuilder &builder = manager.getTextureBuilder(ids->startID);
			EXPECT_EQ(4, builder.getBytesPerTexel());
			EXPECT_EQ(width, builder.getWidth());
			EXPECT_EQ(height, builder.getHeight());
			EXPECT_EQ(*bmpCase.expected, texelsOf(builder));

			const std::optional<int> metadataID = manager.tryGetMetadataID(path.c_str());
			ASSERT_TRUE(metadataID.has_value());
			const TextureFileMetadata &metadata = manager.getMetadata(*metadataID);
			EXPECT_EQ(1, metadata.getTextureCount());
			EXPECT_EQ(Int2(width, height), Int2(metadata.getWidth(0), metadata.getHeight(0)));
			EXPECT_FALSE(metadata.hasOffsets());
			EXPECT_FALSE(metadata.isMovie());
		}
	}

	// Not through the virtual file system: a bare name is a path from the working folder, and a missing or
	// broken file is reported by SDL's loader, then by the texture manager.
	std::ofstream(temp.file("BROKEN.BMP"), std::ios::binary) << "BM not really";
	for (const std::string &name : { temp.file("MISSING.BMP"), temp.file("BROKEN.BMP") })
	{
		const std::string log = captureStderr([&]() { EXPECT_FALSE(manager.tryGetTextureBuilderIDs(name.c_str()).has_value()); });
		EXPECT_NE(std::string::npos, log.find("Warning: Could not load .BMP \"" + name + "\".")) << log;
		EXPECT_NE(std::string::npos, log.find("Warning: Couldn't load .BMP file \"" + name + "\".")) << log;
		EXPECT_NE(std::string::npos, log.find("Warning: Couldn't load texture builders from \"" + name + "\".")) << log;
	}
}
