#include <cmath>

#include "RenderCamera.h"
#include "Math/Constants.h"
#include "Math/MathUtils.h"

#include "debug/Debug.h"

namespace
{
	// far / (far - near) and -near * far / (far - near): depth 0 at the near plane, 1 at the far plane.
	constexpr double PROJECTION_DEPTH_SCALE = 1.0000500025001249;
	constexpr double PROJECTION_DEPTH_OFFSET = -0.05000250012500625;

	int getChunkCoordinate(double worldValue)
	{
		return static_cast<int>(std::floor(worldValue / static_cast<double>(RenderCamera::CHUNK_DIMENSION)));
	}

	// Rows are the camera axes; each row's translation moves the eye to the origin.
	Matrix4d makeViewMatrix(const Double3 &eye, const Double3 &right, const Double3 &upScaled, const Double3 &forward)
	{
		Matrix4d matrix = Matrix4d::identity();
		const Double3 rows[3] = { right, upScaled, forward };
		for (int row = 0; row < 3; row++)
		{
			const Double3 &axis = rows[row];
			matrix.set(row, 0, axis.x);
			matrix.set(row, 1, axis.y);
			matrix.set(row, 2, axis.z);
			matrix.set(row, 3, -axis.dot(eye));
		}

		return matrix;
	}

	// Clip w is the camera-space depth, positive in front of the eye.
	Matrix4d makeProjectionMatrix(double fovY, double aspectRatio)
	{
		const double tanHalfFovY = std::tan((fovY * Constants::DEG_TO_RAD) * 0.5);
		Matrix4d matrix;
		matrix.set(0, 0, 1.0 / (tanHalfFovY * aspectRatio));
		matrix.set(1, 1, 1.0 / tanHalfFovY);
		matrix.set(2, 2, PROJECTION_DEPTH_SCALE);
		matrix.set(3, 2, 1.0);
		matrix.set(2, 3, PROJECTION_DEPTH_OFFSET);
		return matrix;
	}
}

RenderCamera::RenderCamera()
{
	this->yaw = 0.0;
	this->pitch = 0.0;
	this->fovX = 0.0;
	this->fovY = 0.0;
	this->zoom = 0.0;
	this->aspectRatio = 0.0;
	this->tallPixelRatio = 0.0;
}

void RenderCamera::init(const Double3 &worldPoint, double yaw, double pitch, double fovY, double aspectRatio, double tallPixelRatio)
{
	this->worldPoint = worldPoint;
	this->chunk = Int2(getChunkCoordinate(worldPoint.x), getChunkCoordinate(worldPoint.z));
	this->floatingOriginPoint = Double3(static_cast<double>(this->chunk.x * CHUNK_DIMENSION), 0.0,
		static_cast<double>(this->chunk.y * CHUNK_DIMENSION));
	this->floatingWorldPoint = Double3(worldPoint.x - this->floatingOriginPoint.x, worldPoint.y, worldPoint.z - this->floatingOriginPoint.z);

	this->yaw = yaw;
	this->pitch = pitch;
	MathUtils::populateCoordinateFrameFromAngles(yaw, pitch, &this->forward, &this->right, &this->up);

	this->fovY = fovY;
	this->aspectRatio = aspectRatio;
	this->tallPixelRatio = tallPixelRatio;
	this->zoom = 1.0 / std::tan((fovY * Constants::DEG_TO_RAD) * 0.5);
	this->forwardScaled = this->forward * this->zoom;
	this->rightScaled = this->right * aspectRatio;
	this->upScaled = this->up * tallPixelRatio;
	this->upScaledRecip = this->up / tallPixelRatio;

	this->viewMatrix = makeViewMatrix(this->floatingWorldPoint, this->right, this->upScaled, this->forward);
	this->projectionMatrix = makeProjectionMatrix(fovY, aspectRatio);
	this->viewProjMatrix = this->projectionMatrix * this->viewMatrix;
	this->inverseViewMatrix = Matrix4d::inverse(this->viewMatrix);
	this->inverseProjectionMatrix = Matrix4d::inverse(this->projectionMatrix);

	this->createFrustumVectors(0.0, 1.0, 0.0, 1.0, &this->leftFrustumDir, &this->rightFrustumDir, &this->bottomFrustumDir,
		&this->topFrustumDir, &this->leftFrustumNormal, &this->rightFrustumNormal, &this->bottomFrustumNormal, &this->topFrustumNormal);

	this->horizonDir = Double3(this->forward.x, 0.0, this->forward.z).normalized();
	this->horizonNormal = Double3(0.0, 1.0, 0.0);
	this->horizonWorldPoint = this->floatingWorldPoint + this->horizonDir;
	this->horizonCameraPoint = this->viewMatrix * Double4(this->horizonWorldPoint, 1.0);
	this->horizonClipPoint = this->projectionMatrix * this->horizonCameraPoint;
	this->horizonNdcPoint = Double3(this->horizonClipPoint.x / this->horizonClipPoint.w, this->horizonClipPoint.y / this->horizonClipPoint.w,
		this->horizonClipPoint.z / this->horizonClipPoint.w);

	this->fovX = (2.0 * std::atan(std::tan((fovY * Constants::DEG_TO_RAD) * 0.5) * aspectRatio)) * Constants::RAD_TO_DEG;

	DebugAssert(fovY > 0.0);
	DebugAssert(fovY < 180.0);
	DebugAssert(aspectRatio > 0.0);
}

void RenderCamera::createFrustumVectors(double startXPercent, double endXPercent, double startYPercent, double endYPercent,
	Double3 *outLeftDir, Double3 *outRightDir, Double3 *outBottomDir, Double3 *outTopDir,
	Double3 *outLeftNormal, Double3 *outRightNormal, Double3 *outBottomNormal, Double3 *outTopNormal) const
{
	DebugAssert(endXPercent >= startXPercent);
	DebugAssert(endYPercent >= startYPercent);

	auto toScreenSpace = [](double percent)
	{
		return 2.0 * percent;
	};

	// The vertical edges use upScaledRecip so that they meet the screen edges of the stretched view matrix.
	*outLeftDir = (this->forwardScaled + (this->rightScaled * (toScreenSpace(startXPercent) - 1.0))).normalized();
	*outRightDir = (this->forwardScaled + (this->rightScaled * (toScreenSpace(endXPercent) - 1.0))).normalized();
	*outBottomDir = (this->forwardScaled + (this->upScaledRecip * (1.0 - toScreenSpace(endYPercent)))).normalized();
	*outTopDir = (this->forwardScaled + (this->upScaledRecip * (1.0 - toScreenSpace(startYPercent)))).normalized();

	*outLeftNormal = outLeftDir->cross(this->up).normalized();
	*outRightNormal = this->up.cross(*outRightDir).normalized();
	*outBottomNormal = this->right.cross(*outBottomDir).normalized();
	*outTopNormal = outTopDir->cross(this->right).normalized();
}
