#include <algorithm>
#include <cstdlib>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

#include "SDL.h"

#include "ScopedLeakCheckerPause.h"
#include "VulkanRig.h"

#include "Rendering/RenderContextSettings.h"
#include "Rendering/RenderInitSettings.h"
#include "Rendering/VulkanRenderBackend/VulkanRenderBackend.h"
#include "Rendering/Window.h"

// Allocations that lavapipe and the validation layer keep until the process ends (objects a test leaves to the
// layer to report, the layer's own caches). Matched by library name only, so that every leak of the engine is reported.
extern "C" const char *__lsan_default_suppressions()
{
	return "leak:libvulkan_lvp.so\n"
		"leak:libVkLayer_khronos_validation.so\n";
}

namespace
{
	// The loader unloads the driver and the layer with the last instance, and the leak checker can't name a
	// library that is gone. Held open for the whole process, their allocations keep their library's name.
	void keepDriverLibrariesLoaded()
	{
		static const bool isLoaded = []()
		{
			for (const char *libraryName : { "/usr/lib/x86_64-linux-gnu/libvulkan_lvp.so", "libVkLayer_khronos_validation.so" })
			{
				static_cast<void>(dlopen(libraryName, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
			}

			return true;
		}();

		static_cast<void>(isLoaded);
	}
}

namespace TestKit
{
	VulkanRig::VulkanRig()
	    : icdFiles("VK_ICD_FILENAMES", LAVAPIPE_ICD_PATH),
	      layerEnables("VK_LAYER_ENABLES", "VK_VALIDATION_FEATURE_ENABLE_SYNCHRONIZATION_VALIDATION_EXT"),
	      lavapipeThreads(LAVAPIPE_THREADS_VARIABLE, std::to_string(VulkanRig::getLavapipeThreadCount()).c_str()),
	      videoDriver("SDL_VIDEODRIVER", "x11")
	{
		keepDriverLibrariesLoaded();
	}

	VulkanRig::~VulkanRig()
	{
		// The window closes before its X server stops.
		this->window = nullptr;
	}

	bool VulkanRig::start(int windowWidth, int windowHeight)
	{
		if (!XvfbServer::isInstalled())
		{
			this->error = "Xvfb is not installed (scripts/install-deps.sh installs it).";
			return false;
		}

		if (access(LAVAPIPE_ICD_PATH, R_OK) != 0)
		{
			this->error = "lavapipe is not installed (mesa-vulkan-drivers; scripts/install-deps.sh installs it).";
			return false;
		}

		if (!this->server.start(windowWidth, windowHeight))
		{
			this->error = "Xvfb didn't start.";
			return false;
		}

		this->display = std::make_unique<ScopedEnvironmentVariable>("DISPLAY", this->server.getDisplayName().c_str());
		// SDL's X11 and D-Bus set-up keeps allocations past SDL_Quit, as in every test of a real display.
		const ScopedLeakCheckerPause leakCheckerPause;
		this->window = std::make_unique<Window>();
		if (!this->window->init(windowWidth, windowHeight, 0, 0, false, RenderBackendType::Vulkan))
		{
			this->error = std::string("Couldn't open a Vulkan window: ") + SDL_GetError();
			return false;
		}

		return true;
	}

	int VulkanRig::getLavapipeThreadCount()
	{
		// Lavapipe reads its thread count once, at device creation: the benchmarks that compare thread counts run
		// one process per count and set it themselves.
		const char *value = std::getenv(LAVAPIPE_THREADS_VARIABLE);
		const int count = (value != nullptr) ? std::atoi(value) : DEFAULT_LAVAPIPE_THREAD_COUNT;
		return std::max(count, 1);
	}

	const std::string &VulkanRig::getError() const
	{
		return this->error;
	}

	Window &VulkanRig::getWindow()
	{
		return *this->window;
	}

	bool VulkanRig::initBackend(VulkanRenderBackend &backend, bool enableValidationLayers, int internalWidth, int internalHeight,
		const std::string &dataFolderPath)
	{
		RenderContextSettings contextSettings;
		contextSettings.init(this->window.get(), enableValidationLayers);
		if (!backend.initContext(contextSettings))
		{
			return false;
		}

		RenderInitSettings initSettings;
		initSettings.init(this->window.get(), dataFolderPath, internalWidth, internalHeight, 0, DitheringMode::None);
		return backend.initRendering(initSettings);
	}
}
