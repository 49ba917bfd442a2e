#ifndef VULKAN_RIG_H
#define VULKAN_RIG_H

#include <memory>
#include <string>

#include "ScopedEnvironmentVariable.h"
#include "XvfbServer.h"

class VulkanRenderBackend;
class Window;

namespace TestKit
{
	// A window with SDL's Vulkan flag on a virtual X server, drawn by Mesa's lavapipe only, with the Khronos
	// validation layer (when a backend asks for it) checking synchronization as well. Leaks inside the driver
	// and window-system libraries are not the engine's: the leak checker skips them by library name.
	class VulkanRig
	{
	private:
		ScopedEnvironmentVariable icdFiles;
		ScopedEnvironmentVariable layerEnables;
		ScopedEnvironmentVariable lavapipeThreads;
		ScopedEnvironmentVariable videoDriver;
		XvfbServer server;
		std::unique_ptr<ScopedEnvironmentVariable> display;
		std::unique_ptr<Window> window;
		std::string error;
	public:
		static constexpr char LAVAPIPE_ICD_PATH[] = "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json";
		static constexpr char LAVAPIPE_THREADS_VARIABLE[] = "LP_NUM_THREADS";
		static constexpr int DEFAULT_LAVAPIPE_THREAD_COUNT = 2;

		// The build's data folder of compiled shaders, "shaders/<Name>.spv".
		static constexpr char BUILT_DATA_FOLDER_PATH[] = GREYVAULT_BUILT_DATA_DIR;

		VulkanRig();
		VulkanRig(const VulkanRig&) = delete;
		~VulkanRig();

		VulkanRig &operator=(const VulkanRig&) = delete;

		// Lavapipe's render threads: the environment's count when it sets one, else 2.
		static int getLavapipeThreadCount();

		// Starts the X server and opens the window; false with getError() saying why.
		bool start(int windowWidth, int windowHeight);

		const std::string &getError() const;
		Window &getWindow();

		// initContext, then initRendering at the window's scene view and the internal size with the shaders of the
		// data folder; false after the backend's error lines. The caller shuts the backend down either way.
		bool initBackend(VulkanRenderBackend &backend, bool enableValidationLayers, int internalWidth, int internalHeight,
			const std::string &dataFolderPath = BUILT_DATA_FOLDER_PATH);
	};
}

#endif
