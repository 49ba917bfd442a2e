#ifndef RENDERER_UTILS_H
#define RENDERER_UTILS_H

#include "DitheringMode.h"
#include "Math/BoundingBox3D.h"
#include "Math/Vector3f.h"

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

	// An 8-bit object texture of 0/1 masks (1 = dither this texel) for the mode; -1 after an error line
	// when it can't be made or filled.
	int allocDitherTexture(DitheringMode ditheringMode, Renderer &renderer);
}

#endif
