#ifndef RENDER_CAMERA_H
#define RENDER_CAMERA_H

#include "Math/Matrix4.h"
#include "Math/Vector2i.h"
#include "Math/Vector3f.h"
#include "Math/Vector4f.h"

// The eye of one frame, rebuilt from scratch by init. Rendering happens relative to the world origin of
// the chunk the eye is in (a floating origin), so render-space coordinates stay small however far the eye
// is from the world origin.
struct RenderCamera
{
	static constexpr int CHUNK_DIMENSION = 64; // Voxels per chunk side.
	static constexpr double NEAR_PLANE = 0.05;
	static constexpr double FAR_PLANE = 1000.0;

	// The tall pixel correction of the classic screen: the double one step above the one nearest 1.2.
	static constexpr double TALL_PIXEL_RATIO = 1.2000000000000002;

	Double3 worldPoint;
	Int2 chunk; // (x, z) of the chunk holding the eye.
	Double3 floatingOriginPoint; // World point of that chunk's origin.
	Double3 floatingWorldPoint; // The eye relative to the floating origin.

	double yaw, pitch; // Degrees.
	Double3 forward, right, up;
	Double3 forwardScaled, rightScaled, upScaled, upScaledRecip;

	Matrix4d viewMatrix, projectionMatrix, viewProjMatrix, inverseViewMatrix, inverseProjectionMatrix;

	// Edge directions and inward side-plane normals of the whole screen.
	Double3 leftFrustumDir, rightFrustumDir, bottomFrustumDir, topFrustumDir;
	Double3 leftFrustumNormal, rightFrustumNormal, bottomFrustumNormal, topFrustumNormal;

	Double3 horizonDir; // Forward flattened to the ground plane.
	Double3 horizonNormal;
	Double3 horizonWorldPoint; // Render space.
	Double4 horizonCameraPoint, horizonClipPoint;
	Double3 horizonNdcPoint;

	double fovX, fovY; // Degrees.
	double zoom;
	double aspectRatio;
	double tallPixelRatio;

	RenderCamera();

	// Asserts 0 < fovY < 180 and aspectRatio > 0 once every field is filled.
	void init(const Double3 &worldPoint, double yaw, double pitch, double fovY, double aspectRatio, double tallPixelRatio);

	// Edge directions and inward side normals of the sub-rectangle of the screen between the given fractions
	// (x from the left, y from the top). Fractions outside 0..1 are allowed.
	void createFrustumVectors(double startXPercent, double endXPercent, double startYPercent, double endYPercent,
		Double3 *outLeftDir, Double3 *outRightDir, Double3 *outBottomDir, Double3 *outTopDir,
		Double3 *outLeftNormal, Double3 *outRightNormal, Double3 *outBottomNormal, Double3 *outTopNormal) const;
};

#endif
