#ifndef TRIANGLE_EDGE_MASK_H
#define TRIANGLE_EDGE_MASK_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Math/Matrix4.h"
#include "Math/Vector4f.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCall.h"
#include "Rendering/SoftwareRenderer.h"

// The pixels within one pixel of an edge of a triangle that a software renderer's draw calls put on the screen,
// where two renderers may cover differently by design (inclusive edges beside tie-breaking, subpixel snapping,
// cracks at T-junctions). Edges are cut at the near plane. Header-only so that the developer tool and the tests
// mark alike.
namespace TriangleEdgeMask
{
	inline std::vector<bool> make(const SoftwareRenderer &renderer, const std::vector<RenderDrawCall> &drawCalls,
	                              const RenderCamera &camera, int width, int height)
	{
		std::vector<bool> mask(static_cast<size_t>(width) * height, false);
		const Matrix4d viewProjection = camera.projectionMatrix * camera.viewMatrix;
		auto markAround = [&](double x, double y)
		{
			const int centerX = static_cast<int>(std::floor(x));
			const int centerY = static_cast<int>(std::floor(y));
			for (int py = std::max(centerY - 1, 0); py <= std::min(centerY + 1, height - 1); py++)
			{
				for (int px = std::max(centerX - 1, 0); px <= std::min(centerX + 1, width - 1); px++)
				{
					mask[static_cast<size_t>(px + (py * width))] = true;
				}
			}
		};

		// Clip-space points; a segment is cut where w falls to the near plane and walked in half-pixel steps.
		constexpr double MIN_W = RenderCamera::NEAR_PLANE;
		auto markSegment = [&](Double4 a, Double4 b)
		{
			if ((a.w < MIN_W) && (b.w < MIN_W))
			{
				return;
			}

			if ((a.w < MIN_W) || (b.w < MIN_W))
			{
				const double t = (MIN_W - a.w) / (b.w - a.w);
				const Double4 cut = a + ((b - a) * t);
				(a.w < MIN_W ? a : b) = cut;
			}

			const double ax = ((a.x / a.w) * 0.5 + 0.5) * width, ay = (0.5 - ((a.y / a.w) * 0.5)) * height;
			const double bx = ((b.x / b.w) * 0.5 + 0.5) * width, by = (0.5 - ((b.y / b.w) * 0.5)) * height;
			const double length = std::max(std::abs(bx - ax), std::abs(by - ay));
			if (!std::isfinite(length) || (length > (4.0 * (width + height))))
			{
				return; // Far outside the screen after the cut: not worth walking.
			}

			const int steps = static_cast<int>(length * 2.0) + 1;
			for (int i = 0; i <= steps; i++)
			{
				const double t = static_cast<double>(i) / steps;
				markAround(ax + ((bx - ax) * t), ay + ((by - ay) * t));
			}
		};

		for (const RenderDrawCall &drawCall : drawCalls)
		{
			const SoftwareVertexPositionBuffer *positions = renderer.vertexPositionBuffers.tryGet(drawCall.positionBufferID);
			const SoftwareIndexBuffer *indices = renderer.indexBuffers.tryGet(drawCall.indexBufferID);
			const SoftwareUniformBuffer *transforms = renderer.uniformBuffers.tryGet(drawCall.transformBufferID);
			if ((positions == nullptr) || (indices == nullptr) || (transforms == nullptr))
			{
				continue;
			}

			const Matrix4d modelViewProjection = viewProjection * transforms->get<Matrix4d>(drawCall.transformIndex);
			auto getClipPoint = [&](int32_t index)
			{
				const double *position = positions->positions.begin() + (index * 3);
				return modelViewProjection * Double4(position[0], position[1], position[2], 1.0);
			};

			for (int i = 0; (i + 2) < indices->indices.getCount(); i += 3)
			{
				const Double4 points[] = { getClipPoint(indices->indices[i]), getClipPoint(indices->indices[i + 1]),
					                       getClipPoint(indices->indices[i + 2]) };
				for (int k = 0; k < 3; k++)
				{
					markSegment(points[k], points[(k + 1) % 3]);
				}
			}
		}

		return mask;
	}
} // namespace TriangleEdgeMask

#endif
