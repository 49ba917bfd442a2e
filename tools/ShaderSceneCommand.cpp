#include <cstdio>
#include <string>
#include <vector>

#include "DevCommand.h"
#include "PngWriter.h"
#include "SceneLightingFlags.h"
#include "SceneSize.h"
#include "ShaderShowcaseScene.h"

namespace
{
	constexpr int SINGLE_THREAD_MODE = 0;
	constexpr int ALL_THREADS_MODE = 5;

	constexpr char NAME[] = "shader-scene";
	constexpr char USAGE[] =
		"<file.png> [<width> <height>, multiples of 8 from 8 to 4096; 640 400 without them] [--per-pixel [--dither 0|1|2]]";
	constexpr int SIZE_STEP = 8;

	// Draws the scene with every fragment shader kind, lit per mesh or per pixel by its lamps, on one render
	// thread and on all of them, checks that both give the same pixels, and saves the picture.
	int runShaderScene(const std::vector<std::string> &allArgs)
	{
		std::vector<std::string> args;
		bool isPerPixel;
		DitheringMode ditheringMode;
		int width, height;
		if (!SceneLightingFlags::tryParse(allArgs, NAME, USAGE, &args, &isPerPixel, &ditheringMode) ||
			!SceneSize::tryParse(args, NAME, USAGE, SIZE_STEP, &width, &height))
		{
			return 1;
		}

		ShaderShowcaseScene scene(width, height, isPerPixel ? RenderLightingType::PerPixel : RenderLightingType::PerMesh);
		scene.draw(SINGLE_THREAD_MODE, ditheringMode);
		const std::vector<uint32_t> singleThreadColors = scene.colors;
		scene.draw(ALL_THREADS_MODE, ditheringMode);
		const int workerCount = scene.renderer.workerPool.getWorkerCount();
		const RasterizerFrame &frame = scene.renderer.rasterizerFrame;
		std::printf("%s: %dx%d, %d draw calls, %d triangles, %lld coverage tests, %lld depth tests, %lld colour writes\n", args[0].c_str(),
			width, height, static_cast<int>(scene.drawCalls.size()), frame.totalPresentedTriangleCount.load(),
			static_cast<long long>(frame.totalCoverageTests.load()), static_cast<long long>(frame.totalDepthTests.load()),
			static_cast<long long>(frame.totalColorWrites.load()));

		if (scene.colors != singleThreadColors)
		{
			std::fprintf(stderr, "1 and %d render threads drew different pixels.\n", workerCount);
			return 1;
		}

		std::printf("1 and %d render threads drew the same pixels.\n", workerCount);
		if (!PngWriter::write(args[0], scene.colors.data(), width, height))
		{
			std::fprintf(stderr, "Couldn't write \"%s\".\n", args[0].c_str());
			return 1;
		}

		return 0;
	}

	const DevCommandRegistration registration({ NAME, USAGE,
		"Draws a scene with every fragment shader kind, lit per mesh or per pixel, on one and on all render threads; saves it as a PNG.",
		runShaderScene });
}
