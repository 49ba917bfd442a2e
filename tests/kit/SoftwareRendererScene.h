#ifndef TEST_KIT_SOFTWARE_RENDERER_SCENE_H
#define TEST_KIT_SOFTWARE_RENDERER_SCENE_H

#include <cstdint>
#include <vector>

#include "Rendering/RenderDrawCall.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/SoftwareRenderer.h"

namespace TestKit
{
	class RasterizerScene;

	// A RasterizerScene's textures and draw calls made into resources of a SoftwareRenderer, so that the
	// same scene can be drawn through the whole frame submission with any number of render threads.
	class SoftwareRendererScene
	{
	public:
		SoftwareRenderer renderer;
		std::vector<RenderDrawCall> drawCalls;
		std::vector<uint32_t> colors;
		// Palette, light table, ambient percent, visible lights (in a buffer of their own) and dithering of the
		// scene; threads mode 5.
		RenderFrameSettings frameSettings;

		// The renderer's frame buffers have the scene's size; every texture keeps its ID.
		explicit SoftwareRendererScene(const RasterizerScene &scene);

		// Draws the draw calls as one span with threadCount render threads and the given view-projection
		// matrix (the camera's projection; its view is the identity).
		void draw(const Matrix4d &viewProjection, int threadCount);

		// The same with the draw calls cut into spans of the given sizes, in order.
		void draw(const Matrix4d &viewProjection, int threadCount, const std::vector<int> &spanSizes);

		// The draw calls as one span through the camera.
		void draw(const RenderCamera &camera, int threadCount);
	};
}

#endif
