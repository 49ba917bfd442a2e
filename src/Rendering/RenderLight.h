#ifndef RENDER_LIGHT_H
#define RENDER_LIGHT_H

#include "Math/Vector3f.h"

// A point light in the camera's chunk-relative space. Uploaded as it is with 8-byte floats, so its layout is
// the buffer element's: position x, y, z, start radius, end radius.
struct RenderLight
{
	Double3 position;
	double startRadius = 0.0;
	double endRadius = 0.0; // The light reaches no further.
};

static_assert(sizeof(RenderLight) == (5 * sizeof(double)));

#endif
