#include <optional>
#include <string>

#include "Game.h"
#include "GlobalListeners.h"
#include "RenderStageUtils.h"
#include "ScreenshotUtils.h"
#include "Utilities/Platform.h"

#include "debug/Debug.h"

namespace
{
	constexpr int MAX_PROFILER_LEVEL = 3;

	void takeScreenshot(const Renderer &renderer)
	{
		const Surface surface = renderer.getScreenshot();
		if (!surface.isValid())
		{
			DebugLogError("Couldn't take screenshot: the renderer gave no image.");
			return;
		}

		ScreenshotUtils::save(surface, Platform::getScreenshotPath());
	}
}

void GlobalListeners::add(Game &game)
{
	const std::string contextName = UiManager::GlobalContextName;
	UiManager &uiManager = game.uiManager;
	InputManager &inputManager = game.inputManager;

	uiManager.addApplicationExitListener([&game]()
	{
		game.running = false;
	}, contextName, inputManager);

	// The renderer takes the sizes from the window itself. A scene is brought up to date for the new view at
	// once, so that the next frame isn't drawn with the old one's visibility.
	uiManager.addWindowResizedListener([&game](int width, int height)
	{
		game.renderer.resize(width, height);

		GameState &gameState = game.gameState;
		if ((gameState.getActiveMapDef().getMapType() != MapType::None) && (gameState.getActiveLevelIndex() >= 0))
		{
			const Player &player = game.player;
			const RenderCamera camera =
			    RenderStageUtils::makeSceneCamera(player.getEyePosition(), player.yaw, player.pitch, game.options, game.window);
			gameState.tickVisibility(camera, game);
			gameState.tickRendering(0.0, camera, false, game);
		}
	}, contextName, inputManager);

	uiManager.addRenderTargetsResetListener([&game]()
	{
		game.renderer.handleRenderTargetsReset();
	}, contextName, inputManager);

	uiManager.addInputActionListener("Screenshot", [&game](const InputActionCallbackValues &values)
	{
		if (values.performed)
		{
			takeScreenshot(game.renderer);
		}
	}, contextName, inputManager);

	uiManager.addInputActionListener("DebugProfiler", [&game](const InputActionCallbackValues &values)
	{
		if (values.performed)
		{
			const int level = game.options.getMisc_ProfilerLevel();
			game.options.setMisc_ProfilerLevel((level < MAX_PROFILER_LEVEL) ? (level + 1) : 0);
		}
	}, contextName, inputManager);
}
