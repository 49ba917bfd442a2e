#ifndef RASTERIZER_TRIANGLE_H
#define RASTERIZER_TRIANGLE_H

#include "Math/Vector2f.h"
#include "Math/Vector3f.h"
#include "Math/Vector4f.h"

// One set-up triangle: everything the pixel loop needs, so nothing is repeated per tile. Vertices are in
// the stored order, for which all three edge values are non-negative inside the triangle.
struct RasterizerTriangle
{
	Double4 clip0, clip1, clip2;
	double clip0WRecip, clip1WRecip, clip2WRecip;
	Double3 ndc0, ndc1, ndc2;
	Double2 screenSpace0, screenSpace1, screenSpace2; // Frame-buffer pixels, y down.
	Double2 screenSpace01, screenSpace12, screenSpace20; // Edge vectors.
	Double2 screenSpace01Perp, screenSpace12Perp, screenSpace20Perp; // (e.y, -e.x) of each edge.
	Double2 uv0, uv1, uv2;
	Double2 uv0Perspective, uv1Perspective, uv2Perspective; // uv times 1 / w.
	double depthLowerBound; // No covered pixel's interpolated depth is below it; -infinity when unknown.
};

#endif
