#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DevCommand.h"
#include "PaletteImageComparison.h"
#include "PngWriter.h"
#include "SceneLightingFlags.h"
#include "SceneSize.h"
#include "ShaderShowcaseScene.h"
#include "VulkanSceneCopy.h"

#include "Rendering/RenderContextSettings.h"
#include "Rendering/RenderInitSettings.h"
#include "Rendering/Window.h"
#include "UI/Surface.h"
#include "Utilities/Platform.h"

namespace
{
	constexpr char NAME[] = "vulkan-compare";
	constexpr char USAGE[] = "<scene: showcase> <file.png> [<width> <height>, multiples of 8 from 8 to 4096; 640 400 without them] "
	                         "[--per-pixel [--dither 0|1|2]] [--screenshot <shot.png>]";
	constexpr int SIZE_STEP = 8;

	// Difference mask colours (red in the lowest byte): the same, explained by design, and unexplained.
	constexpr uint32_t SAME_COLOR = 0xFF000000u;
	constexpr uint32_t EXPLAINED_COLOR = 0xFF808080u;
	constexpr uint32_t UNEXPLAINED_COLOR = 0xFF0000FFu;

	// Software, Vulkan and the difference mask side by side.
	std::vector<uint32_t> makeSideBySide(const std::vector<uint8_t> &software, const std::vector<uint8_t> &vulkan,
	                                     const PaletteImageComparison &comparison, const uint32_t *palette, int width, int height)
	{
		std::vector<uint32_t> pixels(static_cast<size_t>(width) * 3 * height);
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				const size_t index = static_cast<size_t>(x + (y * width));
				uint32_t *row = pixels.data() + (static_cast<size_t>(y) * width * 3);
				row[x] = palette[software[index]];
				row[width + x] = palette[vulkan[index]];
				const PaletteImageComparison::Pixel pixel = comparison.pixels[index];
				row[(2 * width) + x] = (pixel == PaletteImageComparison::Pixel::Same)
				                           ? SAME_COLOR
				                           : ((pixel == PaletteImageComparison::Pixel::Explained) ? EXPLAINED_COLOR : UNEXPLAINED_COLOR);
			}
		}

		return pixels;
	}

	// Takes "--screenshot <path>" out of the arguments; false when the path is missing or the flag comes twice.
	bool tryTakeScreenshotPath(std::vector<std::string> &args, std::string *outPath)
	{
		outPath->clear();
		const auto flag = std::find(args.begin(), args.end(), "--screenshot");
		if (flag == args.end())
		{
			return true;
		}

		const auto path = flag + 1;
		if ((path == args.end()) || (path->rfind("--", 0) == 0))
		{
			return false;
		}

		*outPath = *path;
		args.erase(flag, path + 1);
		return std::find(args.begin(), args.end(), "--screenshot") == args.end();
	}

	// The window as the backend presented it, one 32-bit word per pixel with red in the lowest byte.
	bool tryWriteScreenshot(const VulkanRenderBackend &backend, const std::string &path)
	{
		const Surface screenshot = backend.getScreenshot();
		if (!screenshot.isValid())
		{
			return false;
		}

		const int width = screenshot.getWidth();
		const int height = screenshot.getHeight();
		std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
		const SDL_Surface *surface = screenshot.getSurface();
		for (int y = 0; y < height; y++)
		{
			std::memcpy(pixels.data() + (static_cast<size_t>(y) * width),
			            static_cast<const std::byte *>(surface->pixels) + (y * surface->pitch),
			            static_cast<size_t>(width) * sizeof(uint32_t));
		}

		return PngWriter::write(path, pixels.data(), width, height);
	}

	// Draws the scene with the software renderer and with the Vulkan backend in a window of the picture's
	// size, compares their palette indices and saves both pictures and the difference mask; fails outside the
	// tolerance. With --screenshot it also saves the Vulkan window's screenshot, for outside tools to compare
	// with the software picture.
	int runVulkanCompare(const std::vector<std::string> &allArgs)
	{
		std::vector<std::string> flagArgs = allArgs;
		std::string screenshotPath;
		if (!tryTakeScreenshotPath(flagArgs, &screenshotPath))
		{
			std::fprintf(stderr, "Usage: gvtool %s %s\n", NAME, USAGE);
			return 1;
		}

		std::vector<std::string> args;
		bool isPerPixel;
		DitheringMode ditheringMode;
		if (!SceneLightingFlags::tryParse(flagArgs, NAME, USAGE, &args, &isPerPixel, &ditheringMode))
		{
			return 1;
		}

		if (args.empty() || (args[0] != "showcase"))
		{
			std::fprintf(stderr, "Usage: gvtool %s %s\n", NAME, USAGE);
			return 1;
		}

		const std::string sceneName = args[0];
		args.erase(args.begin());
		int width, height;
		if (!SceneSize::tryParse(args, NAME, USAGE, SIZE_STEP, &width, &height))
		{
			return 1;
		}

		ShaderShowcaseScene scene(width, height, isPerPixel ? RenderLightingType::PerPixel : RenderLightingType::PerMesh);
		scene.draw(0, ditheringMode);
		const std::vector<uint8_t> software(scene.renderer.paletteIndexBuffer.begin(), scene.renderer.paletteIndexBuffer.end());

		// The scene view fills the window, so that the screenshot shows the colour buffer pixel for pixel.
		Window window;
		if (!window.init(width, height, 0, 0, true, RenderBackendType::Vulkan))
		{
			std::fprintf(stderr, "Couldn't open a Vulkan window.\n");
			return 1;
		}

		VulkanRenderBackend backend;
		RenderContextSettings contextSettings;
		contextSettings.init(&window, false);
		RenderInitSettings initSettings;
		initSettings.init(&window, Platform::getBasePath() + "data/", width, height, 0, ditheringMode);
		if (!backend.initContext(contextSettings) || !backend.initRendering(initSettings))
		{
			std::fprintf(stderr, "Couldn't start the Vulkan backend.\n");
			backend.shutdown();
			return 1;
		}

		VulkanSceneCopy copy;
		std::vector<uint8_t> vulkan;
		bool isScreenshotWritten = true;
		if (copy.tryCopy(scene.renderer, backend, scene.drawCalls, scene.frameSettings))
		{
			vulkan = copy.draw(backend, scene.drawCalls, scene.camera, scene.frameSettings);
			isScreenshotWritten = screenshotPath.empty() || tryWriteScreenshot(backend, screenshotPath);
		}

		copy.free(backend);
		backend.shutdown();
		if (vulkan.size() != software.size())
		{
			std::fprintf(stderr, "The Vulkan backend drew no scene.\n");
			return 1;
		}

		if (!isScreenshotWritten)
		{
			std::fprintf(stderr, "Couldn't write the screenshot \"%s\".\n", screenshotPath.c_str());
			return 1;
		}

		double minSamePercent;
		const PaletteImageComparison comparison =
		    VulkanSceneCopy::compare(scene.renderer, scene.drawCalls, scene.camera, scene.frameSettings, vulkan, &minSamePercent);
		std::printf("%s: %dx%d, %.2f%% the same, %d differing by design, %d unexplained (at least %.0f%% the same and none "
		            "unexplained wanted)\n",
		            sceneName.c_str(), width, height, comparison.getSamePercent(), comparison.explainedCount, comparison.unexplainedCount,
		            minSamePercent);

		const uint32_t *palette = scene.renderer.objectTextures.get(scene.frameSettings.paletteTextureID).texels32Bit;
		const std::vector<uint32_t> pixels = makeSideBySide(software, vulkan, comparison, palette, width, height);
		if (!PngWriter::write(args[0], pixels.data(), width * 3, height))
		{
			std::fprintf(stderr, "Couldn't write \"%s\".\n", args[0].c_str());
			return 1;
		}

		if (!comparison.isWithin(minSamePercent))
		{
			std::fprintf(stderr, "Software and Vulkan differ beyond the tolerance.\n");
			return 1;
		}

		return 0;
	}

	const DevCommandRegistration registration(
	    { NAME, USAGE,
	      "Draws a scene with the software renderer and with Vulkan, saves both and their difference side by side as a PNG, and "
	      "with --screenshot the Vulkan window's screenshot; fails when they differ beyond the tolerance.",
	      runVulkanCompare });
} // namespace
