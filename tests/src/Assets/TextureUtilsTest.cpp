#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/TextureManager.h"
#include "Assets/TextureUtils.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"
#include "kit/CifWriter.h"
#include "kit/ColWriter.h"
#include "kit/FlcWriter.h"
#include "kit/GameFolder.h"
#include "kit/ImgWriter.h"
#include "kit/RecordingRenderBackend.h"
#include "kit/TestPatterns.h"

using TestKit::RecordingRenderBackend;
using Kind = RecordingRenderBackend::ResourceKind;

namespace
{
	using Bytes = std::vector<uint8_t>;

	using TestKit::captureStderr;

	Color pixelAt(const Surface &surface, int x, int y)
	{
		const auto *row = static_cast<const uint8_t *>(surface.getPixels()) + (static_cast<size_t>(y) * surface.getSurface()->pitch);
		const uint8_t *pixel = row + (x * 4);
		return Color(pixel[0], pixel[1], pixel[2], pixel[3]);
	}

	// Compares a whole surface with the expected colour of every pixel; reports the first few differences.
	void expectPixels(const Surface &surface, int width, int height, const std::function<Color(int, int)> &expected)
	{
		ASSERT_TRUE(surface.isValid());
		ASSERT_EQ(width, surface.getWidth());
		ASSERT_EQ(height, surface.getHeight());
		ASSERT_EQ(SDL_PIXELFORMAT_ABGR8888, surface.getSurface()->format->format);
		int failures = 0;
		for (int y = 0; (y < height) && (failures < 5); y++)
		{
			for (int x = 0; (x < width) && (failures < 5); x++)
			{
				const Color actual = pixelAt(surface, x, y);
				const Color wanted = expected(x, y);
				if (!(actual == wanted))
				{
					ADD_FAILURE() << "pixel (" << x << ", " << y << "): got (" << int(actual.r) << ", " << int(actual.g) << ", "
					              << int(actual.b) << ", " << int(actual.a) << "), expected (" << int(wanted.r) << ", " << int(wanted.g)
					              << ", " << int(wanted.b) << ", " << int(wanted.a) << ")";
					failures++;
				}
			}
		}
	}

	constexpr int TILE_SIZE = 20;

	// Texel (x, y) of parchment tile k: transparent on every fifth diagonal, else a value unique to the tile
	// and position modulo 255.
	uint8_t tileTexel(int tile, int x, int y)
	{
		if (((x + y + tile) % 5) == 0)
		{
			return 0;
		}

		return static_cast<uint8_t>(1 + (((x * 3) + (y * 5) + (tile * 29)) % 255));
	}

	// A 6-bit palette whose colour 0 has a colour of its own, so a copied transparent texel would show.
	Bytes menuPalette()
	{
		Bytes palette(768);
		for (int i = 0; i < 256; i++)
		{
			palette[static_cast<size_t>(i * 3)] = static_cast<uint8_t>(i % 64);
			palette[static_cast<size_t>(i * 3) + 1] = static_cast<uint8_t>((i * 2 + 10) % 64);
			palette[static_cast<size_t>(i * 3) + 2] = static_cast<uint8_t>((i * 3 + 20) % 64);
		}

		return palette;
	}

	void writeParchmentFiles(const TestKit::GameFolder &folder, int tileCount = 9)
	{
		TestKit::ImgWriter::Image menu;
		menu.width = 1;
		menu.height = 1;
		menu.pixels = { 0 };
		menu.palette = menuPalette();
		folder.writeFile("STARTGAM.MNU", TestKit::ImgWriter::write(menu));

		// The game's parchment file is nine headerless 20 x 20 tiles, read as such by name.
		std::vector<Bytes> tiles;
		for (int k = 0; k < tileCount; k++)
		{
			Bytes tile;
			for (int y = 0; y < TILE_SIZE; y++)
			{
				for (int x = 0; x < TILE_SIZE; x++)
				{
					tile.push_back(tileTexel(k, x, y));
				}
			}

			tiles.push_back(tile);
		}

		folder.writeFile("PARCH.CIF", TestKit::CifWriter::writeHeaderless(tiles));
	}

	struct TilePlacement
	{
		int tile, x, y;
	};

	// A pixel shows the topmost placed tile that covers it (later placements lie above earlier ones), its
	// transparent texels included: those show transparent black, never what lies below.
	Color expectedParchmentPixel(const std::vector<TilePlacement> &placements, const Palette &palette, int x, int y)
	{
		for (auto iter = placements.rbegin(); iter != placements.rend(); ++iter)
		{
			const int tileX = x - iter->x;
			const int tileY = y - iter->y;
			if ((tileX >= 0) && (tileX < TILE_SIZE) && (tileY >= 0) && (tileY < TILE_SIZE))
			{
				const uint8_t texel = tileTexel(iter->tile, tileX, tileY);
				return (texel == 0) ? Color(0, 0, 0, 0) : palette[texel];
			}
		}

		return Color(0, 0, 0, 0);
	}

	// Single-letter colour names of the bevelled patterns.
	Color darkColor(char name)
	{
		switch (name)
		{
		case 'F':
			return Color(28, 24, 36, 255);
		case 'T':
			return Color(36, 36, 48, 255);
		case 'B':
			return Color(12, 12, 24, 255);
		case 'R':
			return Color(56, 69, 77, 255);
		case 'C':
			return Color(69, 85, 89, 255);
		default:
			return Color(1, 2, 3, 4);
		}
	}

	Color custom1Color(char name)
	{
		switch (name)
		{
		case 'F':
			return Color(85, 85, 97, 255);
		case 'L':
			return Color(125, 125, 145, 255);
		case 'D':
			return Color(40, 40, 48, 255);
		default:
			return Color(1, 2, 3, 4);
		}
	}

	// A real window on the test video driver and a renderer over the recording backend.
	class UiTextureFixture : public testing::Test
	{
	protected:
		Window window;
		std::unique_ptr<Renderer> renderer;
		RecordingRenderBackend *backend = nullptr; // Owned by the renderer.

		void SetUp() override { ASSERT_TRUE(TestKit::initRecordingRenderer(this->window, this->renderer, this->backend)); }

		void TearDown() override { this->renderer = nullptr; }
	};
} // namespace

TEST(TextureUtilsTest, ParchmentIsANineSliceFrame)
{
	TestKit::GameFolder folder;
	writeParchmentFiles(folder, 9);
	TextureManager manager;

	struct ParchmentCase
	{
		int width, height;
		std::vector<TilePlacement> placements; // Bottom first.
	};

	const ParchmentCase cases[] = { // Corners only: 20 is not below 40 - 20.
		                            { 40, 40, { { 0, 0, 0 }, { 2, 20, 0 }, { 6, 0, 20 }, { 8, 20, 20 } } },
		                            // One middle tile, partly covered by the right and bottom edges; the corners overlap the edges.
		                            { 50,
		                              45,
		                              { { 4, 20, 20 },
		                                { 3, 0, 20 },
		                                { 5, 30, 20 },
		                                { 1, 20, 0 },
		                                { 7, 20, 25 },
		                                { 0, 0, 0 },
		                                { 2, 30, 0 },
		                                { 6, 0, 25 },
		                                { 8, 30, 25 } } },
		                            // Repeated middle, edges and a middle tile clipped by the edges.
		                            { 80,
		                              70,
		                              { { 4, 20, 20 },
		                                { 4, 40, 20 },
		                                { 4, 20, 40 },
		                                { 4, 40, 40 },
		                                { 3, 0, 20 },
		                                { 5, 60, 20 },
		                                { 3, 0, 40 },
		                                { 5, 60, 40 },
		                                { 1, 20, 0 },
		                                { 7, 20, 50 },
		                                { 1, 40, 0 },
		                                { 7, 40, 50 },
		                                { 0, 0, 0 },
		                                { 2, 60, 0 },
		                                { 6, 0, 50 },
		                                { 8, 60, 50 } } }
	};

	for (const ParchmentCase &parchmentCase : cases)
	{
		SCOPED_TRACE(std::to_string(parchmentCase.width) + " x " + std::to_string(parchmentCase.height));
		const Surface surface = TextureUtils::generate(UiTexturePatternType::Parchment, parchmentCase.width, parchmentCase.height, manager);
		const Palette &palette = manager.getPalette(manager.tryGetPaletteIDs("STARTGAM.MNU")->startID);
		expectPixels(surface, parchmentCase.width, parchmentCase.height,
		             [&](int x, int y) { return expectedParchmentPixel(parchmentCase.placements, palette, x, y); });
	}
}

TEST(TextureUtilsTest, BevelledAndOutlinedPatterns)
{
	TextureManager manager;
	struct PatternCase
	{
		UiTexturePatternType type;
		std::vector<std::string> rows;
		Color (*colorOf)(char);
	};

	const PatternCase cases[] = { // Every pixel is set by the edges or the single pixels.
		                          { UiTexturePatternType::Dark, { "BTTC", "BBCR", "BBTR", "BBBT" }, darkColor },
		                          { UiTexturePatternType::Dark, { "BTTTTC", "BBTTCR", "BBFFRR", "BBBBTR", "BBBBBT" }, darkColor },
		                          { UiTexturePatternType::Custom1, { "FLL", "DFL", "DDF" }, custom1Color },
		                          { UiTexturePatternType::Custom1, { "FLLL", "DFFL", "DFFL", "DDDF" }, custom1Color },
		                          { UiTexturePatternType::PlayerInventoryHighlight, { "HH", "HH" }, nullptr },
		                          { UiTexturePatternType::PlayerInventoryHighlight, { "HHHH", "H..H", "HHHH" }, nullptr }
	};

	for (const PatternCase &patternCase : cases)
	{
		const int width = static_cast<int>(patternCase.rows[0].size());
		const int height = static_cast<int>(patternCase.rows.size());
		SCOPED_TRACE(std::string(UI_TEXTURE_PATTERN_TYPE_NAMES[static_cast<int>(patternCase.type)]) + " " + std::to_string(width) + " x " +
		             std::to_string(height));
		const Surface surface = TextureUtils::generate(patternCase.type, width, height, manager);
		expectPixels(surface, width, height,
		             [&](int x, int y)
		             {
			             const char name = patternCase.rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
			             if (patternCase.colorOf != nullptr)
			             {
				             return patternCase.colorOf(name);
			             }

			             return (name == 'H') ? Color(199, 32, 0, 255) : Color(0, 0, 0, 0);
		             });
	}
}

TEST(TextureUtilsTest, ShopkeeperTitleWritesPaletteColours)
{
	TestKit::GameFolder folder;
	Bytes colors(768);
	for (int i = 0; i < 256; i++)
	{
		colors[static_cast<size_t>(i * 3)] = static_cast<uint8_t>(i);
		colors[static_cast<size_t>(i * 3) + 1] = 40;
		colors[static_cast<size_t>(i * 3) + 2] = static_cast<uint8_t>(255 - i);
	}

	folder.writeFile("PAL.COL", TestKit::ColWriter::write(colors));

	// Left and right images 6 x 20, the middle one 5 x 18 (its last two rows stay empty).
	auto writeImage = [&folder](const char *name, int width, int height, int base)
	{
		TestKit::ImgWriter::Image image;
		image.width = width;
		image.height = height;
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				image.pixels.push_back(static_cast<uint8_t>(((x + y) % 4 == 0) ? 0 : (base + x + (y * width))));
			}
		}

		folder.writeFile(name, TestKit::ImgWriter::write(image));
	};

	writeImage("MENU_LFT.IMG", 6, 20, 1);
	writeImage("MENU_CTR.IMG", 5, 18, 130);
	writeImage("MENU_RT.IMG", 6, 20, 7);

	TextureManager manager;
	for (const int width : { 12, 23 })
	{
		SCOPED_TRACE(width);
		const Surface surface = TextureUtils::generate(UiTexturePatternType::ShopkeeperTitle, width, 20, manager);
		expectPixels(surface, width, 20,
		             [&](int x, int y)
		             {
			             int imageX = x, imageWidth = 6, base = 1;
			             if (x >= (width - 6))
			             {
				             imageX = x - (width - 6);
				             base = 7;
			             }
			             else if (x >= 6)
			             {
				             imageX = (x - 6) % 5;
				             imageWidth = 5;
				             base = 130;
				             if (y >= 18)
				             {
					             return Color(0, 0, 0, 0);
				             }
			             }

			             // Texel 0 is written as it is: palette colour 0 with its colour and alpha 0.
			             const int texel = ((imageX + y) % 4 == 0) ? 0 : (base + imageX + (y * imageWidth));
			             return Color(static_cast<uint8_t>(texel), 40, static_cast<uint8_t>(255 - texel), (texel == 0) ? 0 : 255);
		             });
	}
}

TEST(TextureUtilsTest, PatternPreconditionsAreFatal)
{
	Debug::setMessageBoxEnabled(false);
	TestKit::GameFolder folder;
	TextureManager manager;

	struct SizeCase
	{
		UiTexturePatternType type;
		int width, height;
		const char *message;
	};

	const SizeCase sizeCases[] = { { UiTexturePatternType::Parchment, 39, 40, "width >= 40" },
		                           { UiTexturePatternType::Parchment, 40, 39, "height >= 40" },
		                           { UiTexturePatternType::Dark, 3, 3, "width >= 4" },
		                           { UiTexturePatternType::Dark, 4, 3, "height >= 4" },
		                           { UiTexturePatternType::ShopkeeperTitle, 11, 20, "width >= \\(6 \\+ 6\\)" },
		                           { UiTexturePatternType::ShopkeeperTitle, 12, 21, "height == 20" },
		                           { UiTexturePatternType::PlayerInventoryHighlight, 1, 2, "width >= 2" },
		                           { UiTexturePatternType::PlayerInventoryHighlight, 2, 1, "height >= 2" },
		                           { UiTexturePatternType::Custom1, 2, 3, "width >= 3" },
		                           { UiTexturePatternType::Custom1, 3, 2, "height >= 3" } };

	for (const SizeCase &sizeCase : sizeCases)
	{
		EXPECT_EXIT(TextureUtils::generate(sizeCase.type, sizeCase.width, sizeCase.height, manager), testing::ExitedWithCode(1),
		            std::string("Assertion failed: ") + sizeCase.message + "\n");
	}

	EXPECT_EXIT(TextureUtils::generate(static_cast<UiTexturePatternType>(5), 50, 50, manager), testing::ExitedWithCode(1),
	            "Error: Unrecognized pattern type\\.");

	// Missing source files, one after another.
	EXPECT_EXIT(TextureUtils::generate(UiTexturePatternType::Parchment, 40, 40, manager), testing::ExitedWithCode(1),
	            "Error: Couldn't get tile palette ID for \"STARTGAM\\.MNU\"\\.");
	EXPECT_EXIT(TextureUtils::generate(UiTexturePatternType::ShopkeeperTitle, 12, 20, manager), testing::ExitedWithCode(1),
	            "Assertion failed: leftTextureBuilderID\\.has_value\\(\\)");

	TestKit::ImgWriter::Image menu;
	menu.width = 1;
	menu.height = 1;
	menu.pixels = { 0 };
	menu.palette = menuPalette();
	folder.writeFile("STARTGAM.MNU", TestKit::ImgWriter::write(menu));
	EXPECT_EXIT(TextureUtils::generate(UiTexturePatternType::Parchment, 40, 40, manager), testing::ExitedWithCode(1),
	            "Error: Couldn't get tiles texture builder IDs for \"PARCH\\.CIF\"\\.");
}

TEST(TextureUtilsTest, MakeTextureAssetsListsEveryImage)
{
	TestKit::GameFolder folder;
	writeParchmentFiles(folder, 9);
	TextureManager manager;
	const Buffer<TextureAsset> assets = TextureUtils::makeTextureAssets("PARCH.CIF", manager);
	ASSERT_EQ(9, assets.getCount());
	for (int i = 0; i < 9; i++)
	{
		EXPECT_EQ(TextureAsset("PARCH.CIF", i), assets[i]);
	}

	Buffer<TextureAsset> missing;
	const std::string log = captureStderr([&]() { missing = TextureUtils::makeTextureAssets("NONE.CIF", manager); });
	EXPECT_EQ(0, missing.getCount());
	EXPECT_NE(std::string::npos, log.find("Error: Couldn't get texture file metadata for \"NONE.CIF\".")) << log;
}

TEST_F(UiTextureFixture, AllocatesAndFillsUiTextures)
{
	TestKit::GameFolder folder;
	TestKit::FlcWriter flc(2, 1, 70);
	for (int i = 0; i < 3; i++) // The third is the ring frame, which loops to the first.
	{
		Bytes rgb(768, 0);
		rgb[3] = static_cast<uint8_t>(10 + (i % 2));
		rgb[6] = static_cast<uint8_t>(20 + (i % 2));
		flc.beginFrame();
		flc.addColor256(rgb);
		flc.addByteRun({ 1, 2 });
		flc.endFrame();
	}

	folder.writeFile("TWO.FLC", flc.finish());
	TestKit::ImgWriter::Image image;
	image.width = 2;
	image.height = 1;
	image.pixels = { 2, 1 };
	folder.writeFile("PIC.IMG", TestKit::ImgWriter::write(image));

	TextureManager manager;
	struct AllocCase
	{
		TextureAsset palette;
		uint8_t red1, red2; // Red of palette colours 1 and 2.
	};

	const AllocCase cases[] = { { TextureAsset("TWO.FLC"), 10, 20 }, // Index -1 counts as the group's first palette.
		                        { TextureAsset("TWO.FLC", 0), 10, 20 } };

	for (const AllocCase &allocCase : cases)
	{
		int id = -1;
		ASSERT_TRUE(TextureUtils::tryAllocUiTexture(TextureAsset("PIC.IMG"), allocCase.palette, manager, *this->renderer, &id));
		const RecordingRenderBackend::TextureRecord *record = this->backend->tryGetUiTexture(id);
		ASSERT_NE(nullptr, record);
		EXPECT_EQ(2, record->width);
		EXPECT_EQ(1, record->height);
		ASSERT_EQ(8u, record->texels.size());
		EXPECT_EQ(std::to_integer<uint8_t>(record->texels[0]), allocCase.red2);
		EXPECT_EQ(std::to_integer<uint8_t>(record->texels[3]), 255);
		EXPECT_EQ(std::to_integer<uint8_t>(record->texels[4]), allocCase.red1);
		EXPECT_FALSE(record->isLocked);
		EXPECT_EQ(1, record->unlockCount);
	}

	EXPECT_EQ(2, this->backend->getCount(Kind::UiTexture));
}

TEST_F(UiTextureFixture, UiTextureFailuresLeaveNoTexture)
{
	TestKit::GameFolder folder;
	TestKit::ImgWriter::Image image;
	image.width = 2;
	image.height = 2;
	image.pixels = { 1, 2, 3, 4 };
	image.palette = Bytes(768, 30);
	folder.writeFile("PIC.IMG", TestKit::ImgWriter::write(image));
	TextureManager manager;

	struct FailureCase
	{
		const char *texture;
		const char *palette;
		bool failCreate, failLock;
		std::vector<std::string> errors;
	};

	const FailureCase cases[] = { { "PIC.IMG", "PAL.XYZ", false, false, { "Error: Couldn't get palette ID for \"PAL.XYZ\"." } },
		                          { "NONE.IMG", "PIC.IMG", false, false, { "Error: Couldn't get texture builder ID for \"NONE.IMG\"." } },
		                          { "PIC.IMG", "PIC.IMG", true, false, { "Error: Couldn't create UI texture for \"PIC.IMG\"." } },
		                          { "PIC.IMG",
		                            "PIC.IMG",
		                            false,
		                            true,
		                            { "Error: Couldn't lock UI texture 0.", "Error: Couldn't populate UI texture for \"PIC.IMG\"." } } };

	for (const FailureCase &failureCase : cases)
	{
		SCOPED_TRACE(failureCase.errors.back());
		this->backend->failures.creates[static_cast<int>(Kind::UiTexture)] = failureCase.failCreate;
		this->backend->failures.locks[static_cast<int>(Kind::UiTexture)] = failureCase.failLock;
		int id = 1234;
		bool success = true;
		const std::string log = captureStderr(
		    [&]()
		    {
			    success = TextureUtils::tryAllocUiTexture(TextureAsset(failureCase.texture), TextureAsset(failureCase.palette), manager,
			                                              *this->renderer, &id);
		    });

		EXPECT_FALSE(success);
		EXPECT_EQ(1234, id);
		for (const std::string &error : failureCase.errors)
		{
			EXPECT_NE(std::string::npos, log.find(error)) << log;
		}

		EXPECT_EQ(0, this->backend->getCount(Kind::UiTexture));
	}
}
