#ifndef TEST_KIT_RECORDED_SOFTWARE_SCENE_H
#define TEST_KIT_RECORDED_SOFTWARE_SCENE_H

#include <cstdint>
#include <vector>

#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCall.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/SoftwareRenderer.h"

#include "utilities/Span.h"

namespace TestKit
{
	class RecordingRenderBackend;

	// What the render managers made in a recording backend (of 8-byte floats) for some draw calls, made again in
	// a software renderer with the IDs translated, beside a palette and a light table of the kit's own, so that
	// a frame of the game's scene can be drawn by a real renderer. The light table has LIGHT_TABLE_ROWS rows;
	// row r maps texel t to (t + 16 * r) mod 256. No lights; ambient light 1. Pixels that nothing covers keep
	// palette index 0.
	class RecordedSoftwareScene
	{
	public:
		static constexpr int LIGHT_TABLE_ROWS = 13;

		SoftwareRenderer renderer;
		std::vector<RenderDrawCall> drawCalls;
		RenderFrameSettings frameSettings;
		std::vector<uint32_t> colors;

		RecordedSoftwareScene(const RecordingRenderBackend &backend, Span<const RenderDrawCall> drawCalls, int width, int height);

		// The draw calls as one span on one render thread.
		void draw(const RenderCamera &camera);
	};
} // namespace TestKit

#endif
