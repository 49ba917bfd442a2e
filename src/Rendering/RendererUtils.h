#ifndef RENDERER_UTILS_H
#define RENDERER_UTILS_H

#include <cstdint>

#include "DitheringMode.h"
#include "Math/BoundingBox3D.h"
#include "Math/Vector3f.h"

#include "utilities/Span.h"

class Renderer;

namespace RendererUtils
{
	// Tests the box's corners against five planes through the eye (forward, left, right, bottom, top); a
	// corner is inside a plane when (corner - eye) . normal >= 0. Completely invisible when one plane has
	// every corner outside (the later planes are then skipped); completely visible when every plane has
	// every corner inside. A box across a plane is neither.
	void getBBoxVisibilityInFrustum(const BoundingBox3D &bbox, const Double3 &eye, const Double3 &forward,
		const Double3 &leftNormal, const Double3 &rightNormal, const Double3 &bottomNormal, const Double3 &topNormal,
		bool *outIsCompletelyVisible, bool *outIsCompletelyInvisible);

	// Worker threads of the software backend for the option Graphics/RenderThreadsMode (0..5), from the
	// platform's hardware thread count. Never below 1.
	int getRenderThreadsFromMode(int mode);
	int getRenderThreadsFromMode(int mode, int hardwareThreadCount);

	// The 0/1 masks (1 = dither this texel) of the mode row by row, and their size: None 1 x 1, Classic a
	// 2 x 2 checkerboard, Modern four 2 x 2 masks stacked into 2 x 8.
	Span<const uint8_t> getDitherTexels(DitheringMode ditheringMode, int *outWidth, int *outHeight);

	// An 8-bit object texture of the mode's masks; -1 after an error line when it can't be made or filled.
	int allocDitherTexture(DitheringMode ditheringMode, Renderer &renderer);
}

#endif
