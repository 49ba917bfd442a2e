#include <cmath>

#include "glm/ext/matrix_clip_space.hpp"
#include "glm/ext/matrix_transform.hpp"
#include "glm/glm.hpp"
#include "glm/gtc/matrix_inverse.hpp"
#include "gtest/gtest.h"

#include "RenderingTestUtils.h"

#include "Math/BoundingBox3D.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RendererUtils.h"

namespace
{
	// zoom = cot(fovY / 2) and fovX = 2 atan(tan(fovY / 2) x aspect), worked: 60 degrees give sqrt 3 and
	// 2 atan(1.6 / sqrt 3) = 85.46 degrees at aspect 1.6; 30 give 2 + sqrt 3; 120 give 1 / sqrt 3.
	struct CameraCase
	{
		Double3 worldPoint;
		double yaw, pitch, fovY, aspectRatio, tallPixelRatio;
		double zoom, fovX;
	};

	const CameraCase CameraCases[] =
	{
		{ Double3(0.0, 0.0, 0.0), 0.0, 0.0, 90.0, 1.0, 1.0, 1.0, 90.0 },
		{ Double3(-0.5, 1.0, 130.2), 0.0, 0.0, 60.0, 1.6, 1.0, 1.7320508075688772, 85.461055576797 },
		{ Double3(12.25, 0.6, -7.5), 45.0, 10.0, 60.0, 16.0 / 9.0, RenderCamera::TALL_PIXEL_RATIO, 1.7320508075688772, 91.492844519677 },
		{ Double3(1000.75, 2.5, 300.125), 137.5, -35.0, 75.0, 4.0 / 3.0, 1.0, 1.3032253728412058, 91.308511798691 },
		{ Double3(-640.1, 0.5, -64.0), -90.0, 60.0, 100.0, 2.35, RenderCamera::TALL_PIXEL_RATIO, 0.8390996311772800, 140.700399484368 },
		{ Double3(5.0, 5.0, 5.0), 270.0, -85.0, 30.0, 0.75, 1.0, 3.7320508075688772, 22.725830864491 },
		{ Double3(63.999, 1.0, 64.0), 359.0, 89.0, 120.0, 1.25, RenderCamera::TALL_PIXEL_RATIO, 0.5773502691896258, 130.417438205710 },
	};

	// The eye relative to its chunk's origin, worked out here from the chunk size alone.
	glm::dvec3 makeFloatingEye(const Double3 &worldPoint)
	{
		return glm::dvec3(worldPoint.x - (std::floor(worldPoint.x / 64.0) * 64.0), worldPoint.y,
			worldPoint.z - (std::floor(worldPoint.z / 64.0) * 64.0));
	}

	glm::dvec3 makeForward(double yawDegrees, double pitchDegrees)
	{
		const double yaw = glm::radians(yawDegrees);
		const double pitch = glm::radians(pitchDegrees);
		return glm::normalize(glm::dvec3(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)));
	}

	// The camera looks along +forward with depth growing forwards (a right-handed look-at with its z row
	// negated) and stretches its up axis by the tall pixel ratio.
	glm::dmat4 makeReferenceView(const CameraCase &c)
	{
		const glm::dvec3 eye = makeFloatingEye(c.worldPoint);
		const glm::dmat4 lookAt = glm::lookAtRH(eye, eye + makeForward(c.yaw, c.pitch), glm::dvec3(0.0, 1.0, 0.0));
		return glm::scale(glm::dmat4(1.0), glm::dvec3(1.0, c.tallPixelRatio, -1.0)) * lookAt;
	}

	glm::dmat4 makeReferenceProjection(const CameraCase &c)
	{
		return glm::perspectiveLH_ZO(glm::radians(c.fovY), c.aspectRatio, 0.05, 1000.0);
	}

	void expectMatrixNear(const Matrix4d &actual, const glm::dmat4 &expected, double tolerance, const std::string &what)
	{
		for (int column = 0; column < 4; column++)
		{
			for (int row = 0; row < 4; row++)
			{
				const double expectedValue = expected[column][row];
				EXPECT_NEAR(actual.get(row, column), expectedValue, tolerance * std::max(1.0, std::abs(expectedValue)))
					<< what << " row " << row << " column " << column;
			}
		}
	}

	Double4 toDouble4(const glm::dvec4 &v)
	{
		return Double4(v.x, v.y, v.z, v.w);
	}
}

TEST(RenderCamera, MatricesAgreeWithReference)
{
	for (const CameraCase &c : CameraCases)
	{
		RenderCamera camera;
		camera.init(c.worldPoint, c.yaw, c.pitch, c.fovY, c.aspectRatio, c.tallPixelRatio);
		const std::string what = "yaw " + std::to_string(c.yaw) + " pitch " + std::to_string(c.pitch) + " fov " + std::to_string(c.fovY);

		const glm::dmat4 view = makeReferenceView(c);
		const glm::dmat4 projection = makeReferenceProjection(c);
		expectMatrixNear(camera.viewMatrix, view, 1e-10, what + " view");
		expectMatrixNear(camera.projectionMatrix, projection, 1e-12, what + " projection");
		expectMatrixNear(camera.viewProjMatrix, projection * view, 1e-10, what + " view projection");
		expectMatrixNear(camera.inverseViewMatrix, glm::inverse(view), 1e-9, what + " inverse view");
		expectMatrixNear(camera.inverseProjectionMatrix, glm::inverse(projection), 1e-9, what + " inverse projection");

		const glm::dvec3 forward = makeForward(c.yaw, c.pitch);
		EXPECT_NEAR(camera.forward.x, forward.x, 1e-12) << what;
		EXPECT_NEAR(camera.forward.y, forward.y, 1e-12) << what;
		EXPECT_NEAR(camera.forward.z, forward.z, 1e-12) << what;
		EXPECT_NEAR(camera.zoom, c.zoom, 1e-12) << what;
		EXPECT_NEAR(camera.fovX, c.fovX, 1e-9) << what;

		// The horizon point lies one unit ahead on the ground plane through the eye.
		const glm::dvec3 eye = makeFloatingEye(c.worldPoint);
		const glm::dvec3 horizonWorld = eye + glm::normalize(glm::dvec3(forward.x, 0.0, forward.z));
		const glm::dvec4 horizonClip = projection * view * glm::dvec4(horizonWorld, 1.0);
		EXPECT_NEAR(camera.horizonNdcPoint.y, horizonClip.y / horizonClip.w, 1e-9) << what;
		EXPECT_NEAR(camera.horizonClipPoint.w, toDouble4(horizonClip).w, 1e-9) << what;
	}
}

TEST(RenderCamera, FloatingOriginIsTheEyesChunk)
{
	RenderCamera camera;
	camera.init(Double3(-0.5, 1.0, 130.2), 0.0, 0.0, 90.0, 1.6, 1.0);
	EXPECT_EQ(camera.chunk, Int2(-1, 2));
	EXPECT_EQ(camera.floatingOriginPoint, Double3(-64.0, 0.0, 128.0));
	EXPECT_NEAR(camera.floatingWorldPoint.x, 63.5, 1e-12);
	EXPECT_EQ(camera.floatingWorldPoint.y, 1.0);
	EXPECT_NEAR(camera.floatingWorldPoint.z, 2.2, 1e-12);

	// fovY 90: zoom 1; fovX = 2 atan(1.6).
	EXPECT_NEAR(camera.zoom, 1.0, 1e-15);
	EXPECT_NEAR(camera.fovX, 115.989233583833, 1e-9);
	EXPECT_EQ(camera.forward, Double3(0.0, 0.0, 1.0));
	EXPECT_NEAR(camera.right.x, -1.0, 1e-15);
	EXPECT_NEAR(camera.up.y, 1.0, 1e-15);
}

TEST(RenderCamera, DepthIsZeroAtNearPlaneAndOneAtFarPlane)
{
	RenderCamera camera;
	camera.init(Double3(3.5, 1.0, -20.25), 30.0, 15.0, 70.0, 1.6, RenderCamera::TALL_PIXEL_RATIO);
	auto getDepth = [&camera](double distance)
	{
		const Double3 point = camera.floatingWorldPoint + (camera.forward * distance);
		const Double4 clip = camera.viewProjMatrix * Double4(point, 1.0);
		return clip.z / clip.w;
	};

	EXPECT_NEAR(getDepth(RenderCamera::NEAR_PLANE), 0.0, 1e-9);
	EXPECT_NEAR(getDepth(RenderCamera::FAR_PLANE), 1.0, 1e-9);
	EXPECT_GT(getDepth(10.0), 0.0);
	EXPECT_LT(getDepth(10.0), 1.0);
}

// The side planes must meet the screen edges that the view and projection matrices draw, also with the tall
// pixel stretch, for the whole screen and for a part of it.
TEST(RenderCamera, FrustumPlanesMeetTheProjectedScreenEdges)
{
	struct SubScreen
	{
		double startX, endX, startY, endY;
	};

	const SubScreen subScreens[] = { { 0.0, 1.0, 0.0, 1.0 }, { 0.25, 0.5, 0.6, 0.9 } };
	const CameraCase &c = CameraCases[4];
	RenderCamera camera;
	camera.init(c.worldPoint, c.yaw, c.pitch, c.fovY, c.aspectRatio, c.tallPixelRatio);
	const Matrix4d inverseViewProj = Matrix4d::inverse(camera.viewProjMatrix);

	for (const SubScreen &sub : subScreens)
	{
		Double3 dirs[4], normals[4];
		camera.createFrustumVectors(sub.startX, sub.endX, sub.startY, sub.endY, &dirs[0], &dirs[1], &dirs[2], &dirs[3], &normals[0],
			&normals[1], &normals[2], &normals[3]);

		// A render-space point on the screen at fractions (fx from the left, fy from the top) and some depth.
		auto makePoint = [&](double fx, double fy)
		{
			const Double4 clip((fx * 2.0) - 1.0, 1.0 - (fy * 2.0), 0.5, 1.0);
			const Double4 world = inverseViewProj * clip;
			return Double3(world.x / world.w, world.y / world.w, world.z / world.w);
		};

		auto isInside = [&](const Double3 &point, int plane)
		{
			return (point - camera.floatingWorldPoint).dot(normals[plane]) >= 0.0;
		};

		const double midX = (sub.startX + sub.endX) / 2.0;
		const double midY = (sub.startY + sub.endY) / 2.0;
		constexpr double margin = 0.001;

		const Double3 center = makePoint(midX, midY);
		for (int plane = 0; plane < 4; plane++)
		{
			EXPECT_TRUE(isInside(center, plane)) << plane;
		}

		// Just inside and just outside each edge; planes: left, right, bottom, top.
		EXPECT_TRUE(isInside(makePoint(sub.startX + margin, midY), 0));
		EXPECT_FALSE(isInside(makePoint(sub.startX - margin, midY), 0));
		EXPECT_TRUE(isInside(makePoint(sub.endX - margin, midY), 1));
		EXPECT_FALSE(isInside(makePoint(sub.endX + margin, midY), 1));
		EXPECT_TRUE(isInside(makePoint(midX, sub.endY - margin), 2));
		EXPECT_FALSE(isInside(makePoint(midX, sub.endY + margin), 2));
		EXPECT_TRUE(isInside(makePoint(midX, sub.startY + margin), 3));
		EXPECT_FALSE(isInside(makePoint(midX, sub.startY - margin), 3));

		for (const Double3 &dir : dirs)
		{
			EXPECT_TRUE(dir.isNormalized());
		}
	}
}

TEST(RenderCameraDeathTest, BadFieldOfViewOrAspectIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	struct Case
	{
		double fovY, aspectRatio;
		const char *condition;
	};

	const Case cases[] =
	{
		{ 0.0, 1.6, "fovY > 0.0" },
		{ 180.0, 1.6, "fovY < 180.0" },
		{ 90.0, 0.0, "aspectRatio > 0.0" },
	};

	for (const Case &c : cases)
	{
		RenderCamera camera;
		EXPECT_EXIT(camera.init(Double3(1.0, 1.0, 1.0), 0.0, 0.0, c.fovY, c.aspectRatio, 1.0), testing::ExitedWithCode(1),
			RenderingTest::assertionPattern(c.condition)) << c.condition;
	}

	RenderCamera camera;
	camera.init(Double3(1.0, 1.0, 1.0), 0.0, 0.0, 90.0, 1.0, 1.0);
	Double3 v[8];
	EXPECT_EXIT(camera.createFrustumVectors(0.5, 0.4, 0.0, 1.0, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]),
		testing::ExitedWithCode(1), RenderingTest::assertionPattern("endXPercent >= startXPercent"));
	EXPECT_EXIT(camera.createFrustumVectors(0.0, 1.0, 0.5, 0.4, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]),
		testing::ExitedWithCode(1), RenderingTest::assertionPattern("endYPercent >= startYPercent"));
}

TEST(RendererUtils, BoxVisibilityInFrustum)
{
	// Eye at (10.5, 1, 10.5) looking along +Z with a 90 degree square view: the frustum is |x - 10.5| <= z - 10.5
	// and |y - 1| <= z - 10.5.
	RenderCamera camera;
	camera.init(Double3(10.5, 1.0, 10.5), 0.0, 0.0, 90.0, 1.0, 1.0);

	struct Case
	{
		const char *name;
		Double3 min, max;
		bool visible, invisible;
	};

	const Case cases[] =
	{
		{ "ahead, inside", Double3(10.0, 0.5, 20.0), Double3(11.0, 1.5, 21.0), true, false },
		{ "behind the eye", Double3(9.0, 0.0, 2.0), Double3(12.0, 2.0, 9.0), false, true },
		{ "holding the eye", Double3(10.0, 0.5, 10.0), Double3(11.0, 1.5, 11.0), false, false },
		{ "across the left edge", Double3(18.0, 0.5, 20.0), Double3(22.0, 1.5, 21.0), false, false },
		{ "beyond the left edge", Double3(25.0, 0.5, 20.0), Double3(26.0, 1.5, 21.0), false, true },
		{ "beyond the right edge", Double3(-6.0, 0.5, 20.0), Double3(-5.0, 1.5, 21.0), false, true },
		{ "above the top edge", Double3(10.0, 15.0, 20.0), Double3(11.0, 16.0, 21.0), false, true },
		{ "below the bottom edge", Double3(10.0, -16.0, 20.0), Double3(11.0, -15.0, 21.0), false, true },
		{ "across the bottom edge", Double3(10.0, -12.0, 20.0), Double3(11.0, -5.0, 21.0), false, false },
		{ "a point on the forward plane", Double3(10.5, 1.0, 10.5), Double3(10.5, 1.0, 10.5), true, false },
	};

	for (const Case &c : cases)
	{
		BoundingBox3D box;
		box.init(c.min, c.max);
		bool visible = !c.visible;
		bool invisible = !c.invisible;
		RendererUtils::getBBoxVisibilityInFrustum(box, camera.worldPoint, camera.forward, camera.leftFrustumNormal, camera.rightFrustumNormal,
			camera.bottomFrustumNormal, camera.topFrustumNormal, &visible, &invisible);
		EXPECT_EQ(visible, c.visible) << c.name;
		EXPECT_EQ(invisible, c.invisible) << c.name;
	}
}
