#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "gtest/gtest.h"

#include "kit/RasterizerScene.h"
#include "kit/TestPatterns.h"

#include "Rendering/RasterizeMeshShaders.h"
#include "Rendering/RasterizerInstances.h"

#include "debug/Debug.h"

using TestKit::RasterizerScene;
using TestKit::SceneDrawSettings;

namespace
{
	using Rows = std::vector<std::vector<int>>;
	constexpr double INF = std::numeric_limits<double>::infinity();

	// A quad over pixel columns px0..px1 and rows py0..py1 (exclusive ends) at one depth, with texture
	// coordinates (u0, v0) at its top left and (u1, v1) at its bottom right.
	void addPixelQuad(RasterizerScene &scene, int px0, int py0, int px1, int py1, double z, const SceneDrawSettings &settings,
		double u0 = 0.0, double v0 = 0.0, double u1 = 1.0, double v1 = 1.0)
	{
		const double w = scene.frame.frameBufferWidthReal, h = scene.frame.frameBufferHeightReal;
		const double x0 = ((px0 / w) * 2.0) - 1.0, x1 = ((px1 / w) * 2.0) - 1.0;
		const double y0 = 1.0 - ((py0 / h) * 2.0), y1 = 1.0 - ((py1 / h) * 2.0);
		scene.addDrawCall({ x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z }, { u0, v0, u1, v0, u1, v1, u0, v1 }, { 0, 2, 1, 0, 3, 2 }, settings);
	}

	// A texture of the frame's size whose texel (x, y) is value(x, y), drawn 1:1 over the whole frame.
	template<typename Function>
	int addScreenTexture(RasterizerScene &scene, Function value)
	{
		const int w = scene.frame.frameBufferWidth, h = scene.frame.frameBufferHeight;
		std::vector<uint8_t> texels(static_cast<size_t>(w) * h);
		for (int y = 0; y < h; y++)
		{
			for (int x = 0; x < w; x++)
			{
				texels[x + (y * w)] = static_cast<uint8_t>(value(x, y));
			}
		}

		return scene.addTexture(w, h, texels);
	}

	// An opaque background at depth 0.8 over the whole frame, palette index value(x, y) at full light.
	template<typename Function>
	void addBackground(RasterizerScene &scene, Function value)
	{
		SceneDrawSettings settings;
		settings.textureID = addScreenTexture(scene, value);
		addPixelQuad(scene, 0, 0, scene.frame.frameBufferWidth, scene.frame.frameBufferHeight, 0.8, settings);
	}

	Rows getPaletteRows(const RasterizerScene &scene)
	{
		const int w = scene.frame.frameBufferWidth, h = scene.frame.frameBufferHeight;
		Rows rows(h, std::vector<int>(w));
		for (int y = 0; y < h; y++)
		{
			for (int x = 0; x < w; x++)
			{
				rows[y][x] = scene.paletteIndices[x + (y * w)];
			}
		}

		return rows;
	}

	// Every written colour is the palette's colour of the written index.
	void expectColorsMatchIndices(const RasterizerScene &scene)
	{
		const SoftwareObjectTexture &palette = scene.textures.get(scene.paletteTextureID);
		for (size_t i = 0; i < scene.colors.size(); i++)
		{
			if (scene.colors[i] != 0)
			{
				ASSERT_EQ(scene.colors[i], palette.texels32Bit[scene.paletteIndices[i]]) << i;
			}
		}
	}

	// A light table of 13 rows: row r maps column c to (c + 16 r) mod 256.
	void useThirteenRowLightTable(RasterizerScene &scene)
	{
		SoftwareObjectTexture &lightTable = scene.textures.get(scene.lightTableTextureID);
		lightTable.init(256, 13, 1);
		for (int row = 0; row < 13; row++)
		{
			for (int c = 0; c < 256; c++)
			{
				lightTable.texels8Bit[c + (row * 256)] = static_cast<uint8_t>((c + (16 * row)) % 256);
			}
		}
	}

	// The palette index that one shader writes for a single pixel whose interpolated texture coordinates are
	// exactly (u, v), or nothing when it discards the pixel.
	template<typename Shader>
	std::optional<int> shadeOnePixel(RasterizerScene &scene, const DrawCallCache &drawCall, double u, double v)
	{
		scene.frame.paletteTexture = &scene.textures.get(scene.paletteTextureID);
		scene.frame.lightTableTexture = &scene.textures.get(scene.lightTableTextureID);
		RasterizerTriangle triangle {};
		triangle.clip0WRecip = 1.0;
		triangle.uv0Perspective = Double2(u, v);
		RasterizeMesh::Pixel pixels[4] {};
		bool passes[4] = { true, false, false, false };
		for (RasterizeMesh::Pixel &pixel : pixels)
		{
			pixel.weight0 = 1.0;
			pixel.w = 1.0;
		}

		const Shader shader(scene.frame, drawCall);
		EXPECT_TRUE(shader.isUsable());
		const RasterizeMesh::MeshLighting<RasterizeMesh::NoDithering> lighting(scene.frame, drawCall);
		uint8_t out[4] = {};
		if (!shader.shadeBlock(scene.frame, lighting, triangle, pixels, passes, out) || !passes[0])
		{
			return std::nullopt;
		}

		return out[0];
	}

	// Texel value = column (1 + x) so that the column read shows in the result; a 64 x 64 texture.
	int addColumnTexture(RasterizerScene &scene, int width, int height, bool valueIsRow)
	{
		std::vector<uint8_t> texels(static_cast<size_t>(width) * height);
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				texels[x + (y * width)] = static_cast<uint8_t>(1 + (valueIsRow ? y : x));
			}
		}

		return scene.addTexture(width, height, texels);
	}
}

// The layer's non-zero texels cover the base; its zeros show the base, whose own 0 is lit and drawn. Each
// texture is addressed with its own size over the same coordinates.
TEST(RasterizeMeshShaders, LayerOverBase)
{
	RasterizerScene scene(8, 4);
	SceneDrawSettings settings;
	settings.fragmentShaderType = FragmentShaderType::OpaqueWithAlphaTestLayer;
	settings.meshLightPercent = 0.5; // Light-table row 1: texel t shows as t + 64.
	settings.textureID = addScreenTexture(scene, [](int x, int y) { return ((x + y) % 3 == 0) ? 0 : 10 + x + (8 * y); });
	settings.secondTextureID = scene.addTexture(4, 2, { 0, 100, 0, 101, 102, 0, 103, 0 });
	addPixelQuad(scene, 0, 0, 8, 4, 0.5, settings);
	scene.draw(Matrix4d::identity());

	const Rows expected =
	{
		{ 64, 75, 164, 164, 78, 79, 165, 165 },
		{ 82, 83, 164, 164, 86, 64, 165, 165 },
		{ 166, 166, 92, 93, 167, 167, 96, 64 },
		{ 166, 166, 100, 64, 167, 167, 64, 105 },
	};

	EXPECT_EQ(getPaletteRows(scene), expected);
	expectColorsMatchIndices(scene);
	EXPECT_EQ(scene.frame.totalColorWrites.load(), 32);

	// Sizes 64 x 64 and 32 x 32 at (0.5, 0.25): base column 32 row 16, layer column 16 row 8.
	RasterizerScene one(8, 4);
	DrawCallCache drawCall;
	drawCall.meshLightPercent = 1.0;
	drawCall.textureIDs[0] = addColumnTexture(one, 64, 64, false);
	std::vector<uint8_t> layer(32 * 32, 0);
	drawCall.textureIDs[1] = one.addTexture(32, 32, layer);
	EXPECT_EQ(shadeOnePixel<RasterizeMesh::LayeredShader>(one, drawCall, 0.5, 0.25), 1 + 32);
	one.textures.get(drawCall.textureIDs[1]).texels8Bit[16 + (8 * 32)] = 200;
	EXPECT_EQ(shadeOnePixel<RasterizeMesh::LayeredShader>(one, drawCall, 0.5, 0.25), 200);
	drawCall.textureIDs[0] = addColumnTexture(one, 64, 64, true);
	one.textures.get(drawCall.textureIDs[1]).texels8Bit[16 + (8 * 32)] = 0;
	EXPECT_EQ(shadeOnePixel<RasterizeMesh::LayeredShader>(one, drawCall, 0.5, 0.25), 1 + 16);
}

// The screen-space animation: the texel depends only on the pixel's place and the frame's percent. Frames
// of 100 rows (or height / count), shown twice down the screen; a sheet shorter than 100 rows is one frame.
TEST(RasterizeMeshShaders, ScreenSpaceAnimationRows)
{
	struct Case
	{
		int sheetHeight;
		double percent;
		int bands[4]; // Sheet row / 25 read by frame rows 0..3 (and again by 4..7).
	};

	// Rows read: start + (y + 0.5) / 4 of a frame; with 3 frames of 100 rows, frame 1 gives 112, 137, 162, 187.
	const Case cases[] =
	{
		{ 300, 0.5, { 4, 5, 6, 7 } },
		{ 300, 1.0, { 8, 9, 10, 11 } },
		{ 300, 0.99, { 8, 9, 10, 11 } },
		{ 300, 0.0, { 0, 1, 2, 3 } },
		{ 300, -0.3, { 0, 1, 2, 3 } },
		{ 400, 0.49, { 4, 5, 6, 7 } }, // 0.49 x 4 = 1.96: frame 1.
		{ 250, 0.5, { 5, 6, 8, 9 } }, // Two frames of 125 rows: 140, 171, 203, 234.
		{ 50, 0.7, { 0, 0, 1, 1 } }, // One frame of 50 rows: 6, 18, 31, 43.
	};

	for (const Case &c : cases)
	{
		for (const bool layered : { false, true })
		{
			RasterizerScene scene(8, 8);
			scene.frame.screenSpaceAnimPercent = c.percent;
			std::vector<uint8_t> sheet(4 * c.sheetHeight);
			for (int row = 0; row < c.sheetHeight; row++)
			{
				for (int x = 0; x < 4; x++)
				{
					sheet[x + (row * 4)] = static_cast<uint8_t>(((row / 25) * 4) + x + 1);
				}
			}

			// The mesh covers the right half only, with its own texture coordinates; the sheet stays put.
			SceneDrawSettings settings;
			settings.fragmentShaderType = layered ? FragmentShaderType::OpaqueScreenSpaceAnimationWithAlphaTestLayer :
				FragmentShaderType::OpaqueScreenSpaceAnimation;
			settings.textureID = scene.addTexture(4, c.sheetHeight, sheet);
			settings.secondTextureID = scene.addTexture(2, 1, { 0, 250 }); // Kind 3: the left half of the mesh shows through.
			addPixelQuad(scene, 4, 0, 8, 8, 0.5, settings, 0.3, 0.0, 0.7, 1.0);
			scene.draw(Matrix4d::identity());

			Rows expected(8, std::vector<int>(8, 0));
			for (int y = 0; y < 8; y++)
			{
				for (int x = 4; x < 8; x++)
				{
					const bool underLayer = layered && (x >= 6);
					expected[y][x] = underLayer ? 250 : ((c.bands[y % 4] * 4) + (x / 2) + 1);
				}
			}

			EXPECT_EQ(getPaletteRows(scene), expected) << c.sheetHeight << " " << c.percent << " " << layered;
			expectColorsMatchIndices(scene);
		}
	}
}

// The sheet pinned to a 320 x 200 frame: 3 frames of 100 rows at percent 0.5 show frame 1, texel rows 100 to
// 199 over each half of the screen, the sheet's width across the screen's.
TEST(RasterizeMeshShaders, ScreenSpaceAnimationSheetAt320By200)
{
	RasterizerScene scene(320, 200);
	scene.frame.screenSpaceAnimPercent = 0.5;
	std::vector<uint8_t> rows(320 * 300), columns(320 * 300);
	for (int y = 0; y < 300; y++)
	{
		for (int x = 0; x < 320; x++)
		{
			rows[x + (y * 320)] = static_cast<uint8_t>(((y >= 100) && (y < 200)) ? (y - 100) : 255);
			columns[x + (y * 320)] = static_cast<uint8_t>(x % 256);
		}
	}

	const int rowSheetID = scene.addTexture(320, 300, rows);
	const int columnSheetID = scene.addTexture(320, 300, columns);
	const RasterizeMesh::AnimationSheet rowSheet(scene.frame, scene.textures.get(rowSheetID));
	const RasterizeMesh::AnimationSheet columnSheet(scene.frame, scene.textures.get(columnSheetID));
	struct Case
	{
		int x, y;
		int texelX, texelY;
	};

	const Case cases[] = { { 10, 0, 10, 100 }, { 10, 99, 10, 199 }, { 10, 100, 10, 100 }, { 10, 199, 10, 199 }, { 319, 150, 63, 150 } };
	for (const Case &c : cases)
	{
		RasterizeMesh::Pixel pixel {};
		pixel.x = c.x;
		pixel.y = c.y;
		EXPECT_EQ(rowSheet.sample(scene.frame, pixel), c.texelY - 100) << c.x << "," << c.y;
		EXPECT_EQ(columnSheet.sample(scene.frame, pixel), c.texelX) << c.x << "," << c.y;
	}
}

// Kind 4, and kind 7 through an identity lookup, over an opaque background: texel 0 keeps the background's
// index and depth, so a farther surface drawn later shows through there and stays hidden elsewhere; a texel
// that the light table maps to 0 is drawn. A permuting lookup recolours through the table.
TEST(RasterizeMeshShaders, AlphaTestAndPaletteLookup)
{
	struct Case
	{
		FragmentShaderType type;
		bool identityLookup;
		Rows expected;
	};

	// Background 1 + x at depth 0.8; the alpha-tested quad at 0.2 is lit through row 1 (+ 64, so 192 shows as
	// 0); the later quad at 0.5 draws 7.
	const Rows kind4 =
	{
		{ 7, 7, 0, 0, 69, 70, 7, 7 },
		{ 7, 7, 71, 72, 0, 0, 7, 7 },
		{ 7, 7, 7, 7, 7, 7, 7, 7 },
		{ 7, 7, 7, 7, 7, 7, 7, 7 },
	};

	const Case cases[] =
	{
		{ FragmentShaderType::AlphaTested, false, kind4 },
		{ FragmentShaderType::AlphaTestedWithPaletteIndexLookup, true, kind4 },
		{ FragmentShaderType::AlphaTestedWithPaletteIndexLookup, false,
			{
				{ 7, 7, 127, 127, 58, 57, 7, 7 },
				{ 7, 7, 56, 55, 127, 127, 7, 7 },
				{ 7, 7, 7, 7, 7, 7, 7, 7 },
				{ 7, 7, 7, 7, 7, 7, 7, 7 },
			} },
	};

	for (const Case &c : cases)
	{
		RasterizerScene scene(8, 4);
		addBackground(scene, [](int x, int) { return 1 + x; });
		std::vector<uint8_t> lookup(256);
		for (int i = 0; i < 256; i++)
		{
			lookup[i] = static_cast<uint8_t>(c.identityLookup ? i : (255 - i));
		}

		SceneDrawSettings settings;
		settings.fragmentShaderType = c.type;
		settings.meshLightPercent = 0.5;
		settings.textureID = addScreenTexture(scene, [](int x, int y)
		{
			const int values[2][8] = { { 0, 0, 192, 192, 5, 6, 0, 0 }, { 0, 0, 7, 8, 192, 192, 0, 0 } };
			return (y < 2) ? values[y][x] : 0;
		});

		settings.secondTextureID = scene.addTexture(256, 1, lookup);
		addPixelQuad(scene, 0, 0, 8, 4, 0.2, settings);
		SceneDrawSettings farther;
		farther.textureID = scene.addTexture(1, 1, { 7 });
		addPixelQuad(scene, 0, 0, 8, 4, 0.5, farther);
		scene.draw(Matrix4d::identity());

		EXPECT_EQ(getPaletteRows(scene), c.expected) << static_cast<int>(c.type) << c.identityLookup;
		expectColorsMatchIndices(scene);
		const double drawnDepth = scene.depths[2];
		EXPECT_DOUBLE_EQ(drawnDepth, 0.2);
		EXPECT_DOUBLE_EQ(scene.depths[0], 0.5);
		EXPECT_DOUBLE_EQ(scene.depths[31], 0.5);
		// 32 background pixels, 8 alpha-tested and 24 of the farther quad.
		EXPECT_EQ(scene.frame.totalColorWrites.load(), 32 + 8 + 24);
	}

	// The transparency test looks at the raw texel, before the lookup.
	RasterizerScene one(8, 4);
	std::vector<uint8_t> lookup(256, 0);
	lookup[0] = 99;
	DrawCallCache drawCall;
	drawCall.meshLightPercent = 1.0;
	drawCall.textureIDs[0] = one.addTexture(2, 1, { 0, 3 });
	drawCall.textureIDs[1] = one.addTexture(256, 1, lookup);
	using LookupShader = RasterizeMesh::AlphaTestedShader<RasterizeMesh::LookupTexels>;
	EXPECT_EQ(shadeOnePixel<LookupShader>(one, drawCall, 0.25, 0.0), std::nullopt);
	EXPECT_EQ(shadeOnePixel<LookupShader>(one, drawCall, 0.75, 0.0), 0);
}

// u mapped onto percent..1 and held there before it wraps.
TEST(RasterizeMeshShaders, VariableTexCoordUMinColumns)
{
	struct Case
	{
		double percent, u;
		int column; // Of a 64-wide texture.
	};

	const double belowOne = std::nextafter(1.0, 0.0);
	const Case cases[] =
	{
		{ 0.0, -0.5, 0 }, { 0.0, 1.0, 0 }, { 0.0, 1.5, 0 }, { 0.0, 0.25, 16 }, { 0.0, belowOne, 63 },
		{ 1.0, 0.0, 0 }, { 1.0, 0.7, 0 }, { 1.0, -3.0, 0 },
		{ 0.5, 0.0, 32 }, { 0.5, 0.5, 48 }, { 0.5, 0.999, 63 }, { 0.5, 1.0, 0 }, { 0.5, -1.0, 32 },
		{ 1.5, 0.25, 32 }, { 1.5, 0.0, 0 }, { 1.5, -2.0, 0 },
	};

	RasterizerScene scene(8, 4);
	DrawCallCache drawCall;
	drawCall.meshLightPercent = 1.0;
	drawCall.textureIDs[0] = addColumnTexture(scene, 64, 4, false);
	using Shader = RasterizeMesh::AlphaTestedShader<RasterizeMesh::UMinTexels>;
	for (const Case &c : cases)
	{
		drawCall.texCoordAnimPercent = c.percent;
		EXPECT_EQ(shadeOnePixel<Shader>(scene, drawCall, c.u, 0.3), 1 + c.column) << c.percent << " " << c.u;
	}

	// A texture whose only read column is 0 discards everything at percent 1; v still repeats.
	drawCall.texCoordAnimPercent = 1.0;
	drawCall.textureIDs[0] = scene.addTexture(2, 2, { 0, 5, 6, 7 });
	EXPECT_EQ(shadeOnePixel<Shader>(scene, drawCall, 0.4, 0.2), std::nullopt);
	EXPECT_EQ(shadeOnePixel<Shader>(scene, drawCall, 0.4, 1.7), 6);
}

// v mapped onto percent..1 with one rounding, held (lower bound first), then wrapped.
TEST(RasterizeMeshShaders, VariableTexCoordVMinRows)
{
	struct Case
	{
		double percent, v;
		int row; // Of a 64-high texture.
	};

	const Case cases[] =
	{
		{ 0.25, 0.0, 16 }, { 0.25, 0.5, 40 }, { 0.25, -0.2, 16 }, { 0.25, 1.2, 0 },
		{ 0.0, -0.5, 0 }, { 0.0, 1.0, 0 }, { 0.0, 3.5, 0 }, { 0.0, 0.5, 32 },
		{ 1.0, 0.5, 0 }, { 1.0, -7.0, 0 },
		{ 1.5, 0.5, 32 }, { 1.5, -1.0, 0 },
	};

	RasterizerScene scene(8, 4);
	DrawCallCache drawCall;
	drawCall.meshLightPercent = 1.0;
	drawCall.textureIDs[0] = addColumnTexture(scene, 4, 64, true);
	using Shader = RasterizeMesh::AlphaTestedShader<RasterizeMesh::VMinTexels>;
	for (const Case &c : cases)
	{
		drawCall.texCoordAnimPercent = c.percent;
		EXPECT_EQ(shadeOnePixel<Shader>(scene, drawCall, 2.6, c.v), 1 + c.row) << c.percent << " " << c.v;
	}
}

// Kind 8 over a background of index 40 + x: texels 1 to 13 re-shade the stored index through rows 0 to 12
// whatever the mesh light; 14, 15 and 16 are lit as indices 158, 159 and 16. Depth is stored for all.
TEST(RasterizeMeshShaders, LightLevelOpacityRows)
{
	struct Case
	{
		double meshLightPercent;
		std::vector<int> row0; // Frame row 0; rows 1 to 3 keep the background.
	};

	// Texels per column: 0, 1, 13, 14, 15, 16, 2, 7 (row 6). With the 13-row table (row r adds 16 r).
	const Case cases[] =
	{
		{ 1.0, { 40, 41, 42 + 192, 158, 159, 16, 46 + 16, 47 + 96 } },
		{ 0.5, { 40, 41, 42 + 192, 254, 255, 16 + 96, 46 + 16, 47 + 96 } }, // trunc(6.5) = 6: row 6.
		{ 0.0, { 40, 41, 42 + 192, (158 + 192) % 256, (159 + 192) % 256, 16 + 192, 46 + 16, 47 + 96 } },
	};

	for (const Case &c : cases)
	{
		RasterizerScene scene(8, 4);
		useThirteenRowLightTable(scene);
		addBackground(scene, [](int x, int) { return 40 + x; });
		SceneDrawSettings settings;
		settings.fragmentShaderType = FragmentShaderType::AlphaTestedWithLightLevelOpacity;
		settings.meshLightPercent = c.meshLightPercent;
		settings.textureID = addScreenTexture(scene, [](int x, int y)
		{
			const int values[8] = { 0, 1, 13, 14, 15, 16, 2, 7 };
			return (y == 0) ? values[x] : 0;
		});

		addPixelQuad(scene, 0, 0, 8, 4, 0.3, settings);
		// Behind the ghost's light-level pixels: fails the depth test there.
		SceneDrawSettings behind;
		behind.textureID = scene.addTexture(1, 1, { 3 });
		addPixelQuad(scene, 0, 0, 8, 1, 0.5, behind);
		scene.draw(Matrix4d::identity());

		std::vector<int> expectedRow0 = c.row0;
		expectedRow0[0] = 3; // Texel 0 kept no depth: the later quad is drawn there.
		const Rows rows = getPaletteRows(scene);
		EXPECT_EQ(rows[0], expectedRow0) << c.meshLightPercent;
		EXPECT_EQ(rows[3], (std::vector<int> { 40, 41, 42, 43, 44, 45, 46, 47 }));
		EXPECT_DOUBLE_EQ(scene.depths[1], 0.3);
		expectColorsMatchIndices(scene);
	}

	// Two light-level layers of one draw call on the same pixels: the second re-shades the first's result.
	RasterizerScene twice(8, 4);
	useThirteenRowLightTable(twice);
	addBackground(twice, [](int, int) { return 40; });
	SceneDrawSettings settings;
	settings.fragmentShaderType = FragmentShaderType::AlphaTestedWithLightLevelOpacity;
	settings.enableDepthRead = false;
	settings.textureID = twice.addTexture(1, 1, { 3 }); // Row 2: + 32.
	const std::vector<double> quad = { -1.0, 1.0, 0.3, 1.0, 1.0, 0.3, 1.0, -1.0, 0.3, -1.0, -1.0, 0.3 };
	std::vector<double> positions = quad;
	positions.insert(positions.end(), quad.begin(), quad.end());
	const std::vector<double> uvs(16, 0.5);
	twice.addDrawCall(positions, uvs, { 0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6 }, settings);
	twice.draw(Matrix4d::identity());
	EXPECT_EQ(twice.paletteIndices[1 + 8], 40 + 64); // Off the diagonals: two layers.
}

// Kind 9 draws only where the stored colour has every channel below 64, counting blocks of all-bright pixels
// as coverage tests only.
TEST(RasterizeMeshShaders, PreviousBrightnessLimit)
{
	auto setUpPalette = [](RasterizerScene &scene)
	{
		SoftwareObjectTexture &palette = scene.textures.get(scene.paletteTextureID);
		for (int i = 0; i < 256; i++)
		{
			palette.texels32Bit[i] = 0xFF000000u | (static_cast<uint32_t>(i) * 0x010101u); // Dark below 64.
		}

		palette.texels32Bit[10] = 0xFF3F3F3Fu;
		palette.texels32Bit[11] = 0xFF000040u;
		palette.texels32Bit[12] = 0xFF004000u;
		palette.texels32Bit[13] = 0xFF400000u;
		palette.texels32Bit[14] = 0xFF003F3Fu;
	};

	// Background per column: 10 (63 in every channel), 11, 12, 13 (64 in red, green, blue), 14 (dark, alpha
	// set), 200, 5, 64. Stars (index 77, itself bright) at depth 0.2.
	RasterizerScene scene(8, 4);
	setUpPalette(scene);
	const int background[8] = { 10, 11, 12, 13, 14, 200, 5, 64 };
	addBackground(scene, [&](int x, int) { return background[x]; });
	SceneDrawSettings settings;
	settings.fragmentShaderType = FragmentShaderType::AlphaTestedWithPreviousBrightnessLimit;
	settings.textureID = addScreenTexture(scene, [](int, int y) { return (y == 3) ? 0 : 77; });
	addPixelQuad(scene, 0, 0, 8, 4, 0.9, settings); // Farther than the background: the depth test fails.
	addPixelQuad(scene, 0, 0, 8, 4, 0.2, settings);
	scene.draw(Matrix4d::identity());

	const std::vector<int> drawn = { 77, 11, 12, 13, 77, 200, 77, 64 };
	const std::vector<int> kept = { 10, 11, 12, 13, 14, 200, 5, 64 };
	EXPECT_EQ(getPaletteRows(scene), (Rows { drawn, drawn, drawn, kept }));
	EXPECT_DOUBLE_EQ(scene.depths[0], 0.2);
	EXPECT_DOUBLE_EQ(scene.depths[1], 0.8);
	expectColorsMatchIndices(scene);

	// Pixels written by earlier triangles of the same call count: a bright first layer blocks the second.
	struct LayerCase
	{
		int first, second, expected;
	};

	for (const LayerCase &c : { LayerCase { 100, 20, 100 }, LayerCase { 20, 30, 30 } })
	{
		RasterizerScene layers(8, 4);
		setUpPalette(layers);
		SceneDrawSettings layerSettings = settings;
		layerSettings.enableDepthRead = false;
		layerSettings.textureID = layers.addTexture(2, 1, { static_cast<uint8_t>(c.first), static_cast<uint8_t>(c.second) });
		const std::vector<double> quad = { -1.0, 1.0, 0.3, 1.0, 1.0, 0.3, 1.0, -1.0, 0.3, -1.0, -1.0, 0.3 };
		std::vector<double> positions = quad;
		positions.insert(positions.end(), quad.begin(), quad.end());
		std::vector<double> uvs(8, 0.25);
		uvs.insert(uvs.end(), 8, 0.75);
		layers.addDrawCall(positions, uvs, { 0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6 }, layerSettings);
		layers.draw(Matrix4d::identity());
		EXPECT_EQ(layers.paletteIndices[1 + 8], c.expected) << c.first << " " << c.second;
	}

	// All-bright blocks: coverage tests only; dark ones are depth tested.
	for (const int backgroundIndex : { 200, 5 })
	{
		RasterizerScene counts(8, 4);
		setUpPalette(counts);
		addBackground(counts, [&](int, int) { return backgroundIndex; });
		counts.draw(Matrix4d::identity());
		SceneDrawSettings countSettings = settings;
		countSettings.textureID = counts.addTexture(1, 1, { 77 });
		const int64_t coverageBefore = counts.frame.totalCoverageTests.load();
		const int64_t depthBefore = counts.frame.totalDepthTests.load();
		counts.drawCalls.clear();
		counts.models.clear();
		addPixelQuad(counts, 0, 0, 8, 4, 0.2, countSettings);
		counts.draw(Matrix4d::identity());
		EXPECT_EQ(counts.frame.totalCoverageTests.load() - coverageBefore, coverageBefore);
		EXPECT_EQ(counts.frame.totalDepthTests.load() - depthBefore, (backgroundIndex == 200) ? 0 : depthBefore);
	}
}

// Kind 10 leaves texels 0 and 30 undrawn (the raw texel is tested: one lit to 30 is drawn); the same texture
// drawn opaque shows them as colours.
TEST(RasterizeMeshShaders, HorizonMirrorFirstPass)
{
	struct Case
	{
		FragmentShaderType type;
		std::vector<int> texels; // Per column.
		std::vector<int> row; // Every frame row.
		int64_t colorWrites; // Beyond the background's 32.
	};

	const Case cases[] =
	{
		{ FragmentShaderType::AlphaTestedWithHorizonMirrorFirstPass, { 0, 30, 222, 5, 30, 0, 30, 0 }, { 1, 2, 30, 69, 5, 6, 7, 8 }, 8 },
		{ FragmentShaderType::AlphaTestedWithHorizonMirrorFirstPass, { 0, 30, 0, 30, 30, 0, 30, 0 }, { 1, 2, 3, 4, 5, 6, 7, 8 }, 0 },
		{ FragmentShaderType::Opaque, { 0, 30, 222, 5, 30, 0, 30, 0 }, { 64, 94, 30, 69, 94, 64, 94, 64 }, 32 },
	};

	for (const Case &c : cases)
	{
		RasterizerScene scene(8, 4);
		addBackground(scene, [](int x, int) { return 1 + x; });
		SceneDrawSettings settings;
		settings.fragmentShaderType = c.type;
		settings.meshLightPercent = 0.5;
		settings.textureID = addScreenTexture(scene, [&](int x, int) { return c.texels[x]; });
		addPixelQuad(scene, 0, 0, 8, 4, 0.2, settings);
		scene.draw(Matrix4d::identity());

		EXPECT_EQ(getPaletteRows(scene), (Rows(4, c.row))) << static_cast<int>(c.type);
		EXPECT_EQ(scene.frame.totalColorWrites.load(), 32 + c.colorWrites);
		for (int x = 0; x < 8; x++)
		{
			const bool drawn = c.row[x] != (1 + x);
			EXPECT_DOUBLE_EQ(scene.depths[x + 8], drawn ? 0.2 : 0.8) << x;
		}
	}
}

// Kind 11 copies, unlit, the index on the row mirrored about the horizon (truncated toward zero), or the
// sky's first texel outside the frame; its own depth is stored and the colour comes from the palette.
TEST(RasterizeMeshShaders, HorizonMirrorSecondPassRows)
{
	struct Case
	{
		double horizonY;
		std::vector<int> mirrorRows; // Frame rows 4 to 7: the background row copied, or -1 for the sky.
	};

	const Case cases[] =
	{
		{ 4.0, { 3, 2, 1, 0 } },
		{ 2.0, { 0, -1, -1, -1 } }, // Row 4 mirrors to -0.5, which is row 0.
		{ 12.0, { -1, -1, -1, -1 } },
		{ 4.25, { 4, 3, 2, 1 } }, // Row 4 copies itself.
		{ -100.0, { -1, -1, -1, -1 } },
		{ 1.0e300, { -1, -1, -1, -1 } },
	};

	for (const Case &c : cases)
	{
		RasterizerScene scene(8, 8);
		addBackground(scene, [](int x, int y) { return 10 + (y * 10) + x; });
		scene.draw(Matrix4d::identity());
		scene.colors[4 * 8] = 0x12345678u; // Recomputed from the palette where row 4 copies itself.
		scene.drawCalls.clear();
		scene.models.clear();
		scene.frame.resetCounters();

		const int skyID = scene.addTexture(2, 1, { 222, 1 });
		SceneDrawSettings settings;
		settings.fragmentShaderType = FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass;
		settings.meshLightPercent = 0.5; // Not applied.
		settings.textureID = addScreenTexture(scene, [](int x, int) { return (x == 7) ? 31 : 30; });
		scene.frame.skyBgTexture = &scene.textures.get(skyID); // After the last allocation, which may move textures.
		scene.frame.horizonScreenSpaceY = c.horizonY;
		addPixelQuad(scene, 0, 4, 8, 8, 0.3, settings);
		scene.draw(Matrix4d::identity());

		const Rows rows = getPaletteRows(scene);
		for (int y = 0; y < 8; y++)
		{
			for (int x = 0; x < 8; x++)
			{
				const int i = x + (y * 8);
				const bool mirrored = (y >= 4) && (x < 7);
				const int sourceRow = mirrored ? c.mirrorRows[y - 4] : y;
				const int expected = (sourceRow < 0) ? 222 : (10 + (sourceRow * 10) + x);
				EXPECT_EQ(rows[y][x], expected) << c.horizonY << " " << x << "," << y;
				EXPECT_DOUBLE_EQ(scene.depths[i], mirrored ? 0.3 : 0.8) << x << "," << y;
			}
		}

		expectColorsMatchIndices(scene);
		EXPECT_EQ(scene.frame.totalColorWrites.load(), 7 * 4);
	}
}

// A sky without texels stops the program in every call, before the texture ID is looked up.
TEST(RasterizeMeshShadersDeathTest, MirrorSecondPassNeedsSkyTexels)
{
	Debug::setMessageBoxEnabled(false);
	RasterizerScene scene(8, 4);
	scene.frame.paletteTexture = &scene.textures.get(scene.paletteTextureID);
	scene.frame.lightTableTexture = &scene.textures.get(scene.lightTableTextureID);
	SoftwareObjectTexture emptySky;
	scene.frame.skyBgTexture = &emptySky;
	DrawCallCache drawCall;
	drawCall.fragmentShaderType = FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass;
	drawCall.textureIDs[0] = 99; // Not live: would fail with another message.
	RasterizerBinEntry entry;
	entry.clear();
	const RasterizerInputCache &cache = scene.worker->rasterizerInputCache;
	const RasterizerBin &bin = cache.bins.get(0, 0);
	const RasterizerInstances::Function function = RasterizerInstances::find(drawCall);
	ASSERT_NE(function, nullptr);
	EXPECT_EXIT(function(scene.frame, drawCall, cache, bin, entry, 0, 0), testing::ExitedWithCode(1),
		TestKit::escapeRegex("Assertion failed: g_skyBgTexture->texelCount > 0"));
	scene.frame.skyBgTexture = nullptr;
	EXPECT_EXIT(function(scene.frame, drawCall, cache, bin, entry, 0, 0), testing::ExitedWithCode(1),
		TestKit::escapeRegex("Assertion failed: g_skyBgTexture->texelCount > 0"));
}

// Sizes a shader relies on are checked, not trusted: a draw call whose palette, light table or textures
// would be read outside draws nothing.
TEST(RasterizeMeshShaders, TooSmallTablesAndTexturesDrawNothing)
{
	struct Case
	{
		const char *name;
		FragmentShaderType type;
		std::function<void(RasterizerScene&, SceneDrawSettings&)> setUp;
	};

	auto make32Bit = [](RasterizerScene &scene, int width, int height)
	{
		const int id = scene.textures.alloc();
		scene.textures.get(id).init(width, height, 4);
		return id;
	};

	const Case cases[] =
	{
		{ "palette of 255 colours", FragmentShaderType::Opaque,
			[](RasterizerScene &scene, SceneDrawSettings&) { scene.textures.get(scene.paletteTextureID).init(255, 1, 4); } },
		{ "light table of 128 columns", FragmentShaderType::AlphaTested,
			[](RasterizerScene &scene, SceneDrawSettings&) { scene.textures.get(scene.lightTableTextureID).init(128, 4, 1); } },
		{ "light table of 32-bit texels", FragmentShaderType::Opaque,
			[](RasterizerScene &scene, SceneDrawSettings&) { scene.textures.get(scene.lightTableTextureID).init(256, 4, 4); } },
		{ "light-level opacity with 12 light levels", FragmentShaderType::AlphaTestedWithLightLevelOpacity,
			[](RasterizerScene &scene, SceneDrawSettings&) { scene.textures.get(scene.lightTableTextureID).init(256, 12, 1); } },
		{ "32-bit texture", FragmentShaderType::AlphaTested,
			[&](RasterizerScene &scene, SceneDrawSettings &settings) { settings.textureID = make32Bit(scene, 4, 4); } },
		{ "32-bit layer", FragmentShaderType::OpaqueWithAlphaTestLayer,
			[&](RasterizerScene &scene, SceneDrawSettings &settings) { settings.secondTextureID = make32Bit(scene, 4, 4); } },
		{ "32-bit animation sheet", FragmentShaderType::OpaqueScreenSpaceAnimation,
			[&](RasterizerScene &scene, SceneDrawSettings &settings) { settings.textureID = make32Bit(scene, 4, 300); } },
		{ "lookup of 255 texels", FragmentShaderType::AlphaTestedWithPaletteIndexLookup,
			[](RasterizerScene &scene, SceneDrawSettings &settings) { settings.secondTextureID = scene.addTexture(255, 1, std::vector<uint8_t>(255, 9)); } },
		{ "32-bit lookup", FragmentShaderType::AlphaTestedWithPaletteIndexLookup,
			[&](RasterizerScene &scene, SceneDrawSettings &settings) { settings.secondTextureID = make32Bit(scene, 256, 1); } },
		{ "32-bit sky", FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass,
			[&](RasterizerScene &scene, SceneDrawSettings&) { scene.frame.skyBgTexture = &scene.textures.get(make32Bit(scene, 1, 1)); } },
	};

	for (const Case &c : cases)
	{
		RasterizerScene scene(8, 4);
		useThirteenRowLightTable(scene);
		SceneDrawSettings settings;
		settings.fragmentShaderType = c.type;
		settings.textureID = scene.addTexture(1, 1, { 30 });
		settings.secondTextureID = scene.addTexture(256, 1, std::vector<uint8_t>(256, 30));
		const int skyID = scene.addTexture(1, 1, { 5 });
		scene.frame.skyBgTexture = &scene.textures.get(skyID);
		c.setUp(scene, settings);
		addPixelQuad(scene, 0, 0, 8, 4, 0.5, settings);
		scene.draw(Matrix4d::identity());

		EXPECT_EQ(scene.frame.totalColorWrites.load(), 0) << c.name;
		EXPECT_EQ(getPaletteRows(scene), (Rows(4, std::vector<int>(8, 0)))) << c.name;
		EXPECT_EQ(scene.depths[0], INF) << c.name;
	}
}

// Dithering changes nothing in per-mesh lighting; a mode outside 0 to 2 draws and counts nothing.
TEST(RasterizeMeshShaders, DitheringModes)
{
	for (int kind = 0; kind <= static_cast<int>(FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass); kind++)
	{
		struct Result
		{
			std::vector<uint8_t> paletteIndices;
			std::vector<uint32_t> colors;
			int64_t coverageTests, depthTests, colorWrites;
		};

		auto drawWithMode = [kind](int mode)
		{
			RasterizerScene scene(16, 8);
			useThirteenRowLightTable(scene);
			addBackground(scene, [](int x, int y) { return 40 + x + (y * 3); });
			SceneDrawSettings settings;
			settings.fragmentShaderType = static_cast<FragmentShaderType>(kind);
			settings.meshLightPercent = 0.6;
			settings.texCoordAnimPercent = 0.3;
			settings.textureID = addScreenTexture(scene, [](int x, int y) { return ((x * 7) + (y * 5)) % 40; });
			settings.secondTextureID = scene.addTexture(256, 1, std::vector<uint8_t>(256, 17));
			const int skyID = scene.addTexture(1, 1, { 5 });
			scene.frame.skyBgTexture = &scene.textures.get(skyID);
			scene.frame.horizonScreenSpaceY = 3.5;
			scene.frame.screenSpaceAnimPercent = 0.4;
			addPixelQuad(scene, 2, 0, 14, 8, 0.4, settings, -0.3, 0.1, 1.6, 1.3);
			SoftwareObjectTexture &palette = scene.textures.get(scene.paletteTextureID);
			for (int i = 0; i < 256; i++)
			{
				palette.texels32Bit[i] = 0xFF000000u | (static_cast<uint32_t>(i) * 0x010101u); // Dark below 64.
			}

			scene.frame.ditheringMode = mode;
			scene.draw(Matrix4d::identity());
			return Result { scene.paletteIndices, scene.colors, scene.frame.totalCoverageTests.load(), scene.frame.totalDepthTests.load(),
				scene.frame.totalColorWrites.load() };
		};

		const Result none = drawWithMode(0);
		EXPECT_GT(none.colorWrites, 16 * 8) << kind; // The quad draws beyond the background.
		for (const int mode : { 1, 2 })
		{
			const Result dithered = drawWithMode(mode);
			EXPECT_EQ(dithered.paletteIndices, none.paletteIndices) << kind << " " << mode;
			EXPECT_EQ(dithered.colors, none.colors) << kind << " " << mode;
			EXPECT_EQ(dithered.coverageTests, none.coverageTests) << kind << " " << mode;
			EXPECT_EQ(dithered.depthTests, none.depthTests) << kind << " " << mode;
			EXPECT_EQ(dithered.colorWrites, none.colorWrites) << kind << " " << mode;
		}

		const Result invalid = drawWithMode(3);
		EXPECT_EQ(invalid.coverageTests + invalid.depthTests + invalid.colorWrites, 0) << kind;
		EXPECT_EQ(invalid.paletteIndices, std::vector<uint8_t>(16 * 8, 0)) << kind;
	}
}

// A second texture ID that isn't live stops the program in the kinds that read one, even for an entry
// without triangles, after the first ID is found valid.
TEST(RasterizeMeshShadersDeathTest, InvalidSecondTextureIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	RasterizerScene scene(8, 4);
	scene.frame.paletteTexture = &scene.textures.get(scene.paletteTextureID);
	scene.frame.lightTableTexture = &scene.textures.get(scene.lightTableTextureID);
	const int textureID = scene.addTexture(1, 1, { 5 });
	RasterizerBinEntry entry;
	entry.clear();
	const RasterizerInputCache &cache = scene.worker->rasterizerInputCache;
	const RasterizerBin &bin = cache.bins.get(0, 0);
	for (const FragmentShaderType kind : { FragmentShaderType::OpaqueWithAlphaTestLayer, FragmentShaderType::OpaqueScreenSpaceAnimationWithAlphaTestLayer,
		FragmentShaderType::AlphaTestedWithPaletteIndexLookup })
	{
		DrawCallCache drawCall;
		drawCall.fragmentShaderType = kind;
		drawCall.textureIDs[0] = textureID;
		drawCall.textureIDs[1] = 77;
		const RasterizerInstances::Function function = RasterizerInstances::find(drawCall);
		ASSERT_NE(function, nullptr);
		EXPECT_EXIT(function(scene.frame, drawCall, cache, bin, entry, 0, 0), testing::ExitedWithCode(1),
			TestKit::escapeRegex("Index '77' out of bounds.")) << static_cast<int>(kind);
		drawCall.textureIDs[0] = 66;
		EXPECT_EXIT(function(scene.frame, drawCall, cache, bin, entry, 0, 0), testing::ExitedWithCode(1),
			TestKit::escapeRegex("Index '66' out of bounds.")) << static_cast<int>(kind);
	}
}
