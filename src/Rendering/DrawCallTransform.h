#ifndef DRAW_CALL_TRANSFORM_H
#define DRAW_CALL_TRANSFORM_H

#include "Math/Matrix4.h"

// Beside each DrawCallCache: the model matrix copied from the draw call's transform buffer and the
// model-view-projection product the worker forms once per draw call.
struct DrawCallTransform
{
	Matrix4d model;
	Matrix4d modelViewProjection;
};

#endif
