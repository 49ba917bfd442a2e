#ifndef TEST_KIT_REFERENCE_RASTERIZER_H
#define TEST_KIT_REFERENCE_RASTERIZER_H

#include <cstdint>
#include <vector>

#include "Math/Matrix4.h"

namespace TestKit
{
	class RasterizerScene;

	// A plain per-pixel rasterizer written straight from the formulas of the real one (projection, facing,
	// pixel box, tile ranges, coverage, weights, depth, perspective texturing, the alpha test, per-mesh
	// lighting, and per-pixel lighting from the light grid with its dithering), for comparing buffers and
	// counters bit for bit. It draws fragment shader kinds 0 and 4 (any other kind as 0). It doesn't clip:
	// every vertex must lie inside the view volume, which draw() checks.
	class ReferenceRasterizer
	{
	public:
		std::vector<uint8_t> paletteIndices;
		std::vector<uint32_t> colors;
		std::vector<double> depths;
		int64_t coverageTests = 0, depthTests = 0, colorWrites = 0;
		int presentedTriangles = 0;

		// Draws the scene's draw calls into fresh buffers; false when a vertex lies outside the view volume.
		// Per-pixel lighting reads the frame's lights, light grid, inverse matrices and dithering as the
		// scene's last draw left them.
		bool draw(const RasterizerScene &scene, const Matrix4d &viewProjection);
	};
}

#endif
