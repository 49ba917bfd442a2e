#ifndef TEST_KIT_RASTERIZER_SCENE_H
#define TEST_KIT_RASTERIZER_SCENE_H

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "Rendering/DitheringMode.h"
#include "Rendering/DrawCallCache.h"
#include "Rendering/RasterizerFrame.h"
#include "Rendering/RasterizerWorker.h"
#include "Rendering/SoftwareIndexBuffer.h"
#include "Rendering/SoftwareObjectTexture.h"
#include "Rendering/SoftwareVertexAttributeBuffer.h"
#include "Rendering/SoftwareVertexPositionBuffer.h"

#include "utilities/KeyValuePool.h"

namespace TestKit
{
	// Settings of one test draw call.
	struct SceneDrawSettings
	{
		int textureID = -1;
		double meshLightPercent = 1.0;
		bool enableBackFaceCulling = false;
		bool enableDepthRead = true;
		bool enableDepthWrite = true;
		Matrix4d model = Matrix4d::identity();
		RenderLightingType lightingType = RenderLightingType::PerMesh;
		FragmentShaderType fragmentShaderType = FragmentShaderType::Opaque;
		int secondTextureID = -1; // Layer or palette lookup.
		double texCoordAnimPercent = 0.0;
	};

	// A frame buffer, textures and draw calls for driving the rasterizer's stages without a window. The
	// palette gives index i the colour 0xFF000000 | (i * 0x010101) ^ 0x00123456 and the light table has 4
	// rows: row r maps texel t to (t + 64 * r) mod 256, so every write shows which row lit it. The light grid
	// starts with no lights in any tile, the frame without dithering.
	class RasterizerScene
	{
	public:
		static constexpr int LIGHT_TABLE_ROWS = 4;

		KeyValuePool<int, SoftwareObjectTexture> textures;
		int paletteTextureID, lightTableTextureID;
		int ditherTextureID; // -1 until setDithering.
		std::vector<uint8_t> paletteIndices;
		std::vector<uint32_t> colors;
		std::vector<double> depths;
		RasterizerFrame frame;
		std::unique_ptr<RasterizerWorker> worker;

		std::deque<SoftwareVertexPositionBuffer> positionBuffers;
		std::deque<SoftwareVertexAttributeBuffer> texCoordBuffers;
		std::deque<SoftwareIndexBuffer> indexBuffers;
		std::vector<DrawCallCache> drawCalls;
		std::vector<Matrix4d> models;

		RasterizerScene(int width, int height);

		static uint32_t getPaletteColor(int paletteIndex);

		// A light table of rowCount rows: row r maps texel t to (t + (256 / rowCount) * r) mod 256.
		void setLightTableRows(int rowCount);

		// The frame's dithering mode with a dither texture of the game's pattern for it: Classic a 2 x 2
		// checkerboard, Modern four 2 x 2 masks of 3, 2, 1 and 0 set texels stacked top to bottom.
		void setDithering(DitheringMode mode);

		// An 8-bit texture from texels row by row.
		int addTexture(int width, int height, const std::vector<uint8_t> &texels);

		// A draw call of triangles given as three (x, y, z) and three (u, v) per vertex and three indices each.
		void addDrawCall(const std::vector<double> &positions, const std::vector<double> &texCoords, const std::vector<int32_t> &indices,
			const SceneDrawSettings &settings);

		// Palette index 0, colour 0 and depth +infinity everywhere; counters 0.
		void clear();

		// Draws every added draw call with the given view-projection matrix, single-threaded, in batches. The
		// view is the identity for per-pixel lighting, which reads the light grid as it is.
		void draw(const Matrix4d &viewProjection);

		// The same through the camera's matrices, with the light grid filled from the frame's visible lights.
		void draw(const RenderCamera &camera);
	private:
		void draw(const Matrix4d &viewProjection, const Matrix4d &invProjection, const Matrix4d &invView);
	};
}

#endif
