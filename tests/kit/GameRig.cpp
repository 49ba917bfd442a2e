#include <cmath>
#include <string>

#include "GameRig.h"
#include "SdlEvents.h"

#include "Interface/GameWorldUiModel.h"
#include "Math/Constants.h"
#include "Player/Player.h"
#include "debug/Debug.h"

namespace TestKit
{
	GameRig::GameRig()
	{
		Debug::setMessageBoxEnabled(false);
		this->game = std::make_unique<Game>(makeRecordingBackendFactory(this->backend));
	}

	GameRig::~GameRig()
	{
		this->game = nullptr;
	}

	bool GameRig::init(int windowWidth, int windowHeight)
	{
		Options &options = this->game->options;
		options.loadDefaults(std::string(GREYVAULT_SOURCE_DIR) + "/options/options-default.txt");
		options.setInt(Options::SECTION_GRAPHICS, "ScreenWidth", windowWidth);
		options.setInt(Options::SECTION_GRAPHICS, "ScreenHeight", windowHeight);
		options.setGraphics_LetterboxMode(0);
		if (!this->game->initWindow() || !this->game->initRenderer("data/"))
		{
			return false;
		}

		this->game->initInputManager();
		this->game->inputManager.setStateSource(this->input.makeSource());
		SDL_PumpEvents();
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
		return true;
	}

	void GameRig::initGlobalContext(int cursorWidth, int cursorHeight)
	{
		this->game->uiManager.init();
		this->game->initGlobalContext(this->game->renderer.createUiTexture(cursorWidth, cursorHeight));
	}

	void GameRig::updateInput(double frameSeconds)
	{
		Game &game = *this->game;
		game.inputManager.update(game, frameSeconds, game.uiManager, [&game]() { game.handleContextChanges(); });
		game.handleContextChanges();
	}

	void pushEvent(SDL_Event event)
	{
		DebugAssert(SDL_PushEvent(&event) == 1);
	}

	void pushKeyEvent(SDL_Keycode keycode, bool down, uint16_t modifiers, bool repeat)
	{
		pushEvent(makeKeyEvent(keycode, down, modifiers, repeat));
	}

	void pushKeyPress(SDL_Keycode keycode, uint16_t modifiers)
	{
		pushKeyEvent(keycode, true, modifiers);
		pushKeyEvent(keycode, false, modifiers);
	}

	void pushMouseButtonEvent(uint8_t button, bool down, const Int2 &position)
	{
		pushEvent(makeMouseButtonEvent(button, down, position));
	}

	void pushMouseWheelEvent(int y)
	{
		SDL_Event event = { };
		event.type = SDL_MOUSEWHEEL;
		event.wheel.y = y;
		event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
		pushEvent(event);
	}

	void pushWindowEvent(SDL_WindowEventID windowEvent, int data1, int data2)
	{
		SDL_Event event = { };
		event.type = SDL_WINDOWEVENT;
		event.window.event = static_cast<uint8_t>(windowEvent);
		event.window.data1 = data1;
		event.window.data2 = data2;
		pushEvent(event);
	}

	void clickWorldPoint(Game &game, const Double3 &target, uint8_t button)
	{
		Player &player = game.player;
		const Double3 toTarget = target - player.getEyePosition();
		const double horizontal = std::sqrt((toTarget.x * toTarget.x) + (toTarget.z * toTarget.z));
		player.yaw = std::atan2(toTarget.x, toTarget.z) * Constants::RAD_TO_DEG;
		player.pitch = std::atan2(toTarget.y, horizontal) * Constants::RAD_TO_DEG;
		player.updateCameraFrame();
		const GameWorldUiModel::ScreenView view = GameWorldUiModel::makeScreenView(game);
		const Int2 middle(view.windowWidth / 2, view.sceneViewHeight / 2);
		pushMouseButtonEvent(button, true, middle);
		pushMouseButtonEvent(button, false, middle);
	}
}
