#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "SDL_keyboard.h"

#include "gtest/gtest.h"

#include "Input/InputManager.h"
#include "UI/FontLibrary.h"
#include "kit/GameFolder.h"
#include "kit/GameRig.h"
#include "kit/TestPatterns.h"
#include "kit/UiTestRig.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"

using TestKit::captureStderr;
using TestKit::pushKeyEvent;
using TestKit::pushKeyPress;

namespace
{
	std::string describe(const InputActionCallbackValues &values)
	{
		return std::string(values.performed ? " performed" : "") + (values.held ? " held" : "") + (values.released ? " released" : "");
	}

	std::string describe(MouseButtonType buttonType)
	{
		return (buttonType == MouseButtonType::Left) ? "left" : "right";
	}

	// A game started up to its input manager, with a "Global" UI context; listeners write what they hear
	// into calls.
	class InputManagerTest : public testing::Test
	{
	protected:
		TestKit::GameRig rig;
		std::vector<std::string> calls;

		void SetUp() override
		{
			ASSERT_TRUE(this->rig.init());
			ASSERT_GE(this->makeContext(UiManager::GlobalContextName, 100), 0);
		}

		Game &game()
		{
			return *this->rig.game;
		}

		InputManager &input()
		{
			return this->game().inputManager;
		}

		int makeContext(const std::string &name, int drawOrder)
		{
			return this->game().uiManager.createContext(UiContextInitInfo(name, drawOrder));
		}

		int listenForAction(const std::string &actionName, const std::string &contextName = UiManager::GlobalContextName)
		{
			return this->input().addInputActionListener(actionName, [this, actionName](const InputActionCallbackValues &values)
			{
				EXPECT_EQ(values.game, &this->game());
				this->calls.push_back(actionName + describe(values));
			}, contextName);
		}

		void listenForActions(std::initializer_list<const char*> actionNames)
		{
			for (const char *actionName : actionNames)
			{
				this->listenForAction(actionName);
			}
		}

		std::vector<std::string> takeCalls()
		{
			std::vector<std::string> taken;
			taken.swap(this->calls);
			return taken;
		}

		using Calls = std::vector<std::string>;
	};
}

TEST_F(InputManagerTest, KeyPressesFireTheBindingsOfActiveMapsOnce)
{
	this->listenForActions({ "Accept", "Back", "Skip", "PauseMenu", "Automap" });

	// Repeats of a held key are ignored, and no built-in binding fires on release.
	pushKeyEvent(SDLK_RETURN, true);
	pushKeyEvent(SDLK_RETURN, true, 0, true);
	pushKeyEvent(SDLK_RETURN, true, 0, true);
	pushKeyEvent(SDLK_RETURN, false);
	this->rig.updateInput();
	EXPECT_EQ(this->takeCalls(), Calls({ "Accept performed" }));

	// One key, two actions of "Common"; the game world adds its own; maps that are off add nothing.
	pushKeyPress(SDLK_ESCAPE);
	pushKeyPress(SDLK_n);
	this->rig.updateInput();
	EXPECT_EQ(this->takeCalls(), Calls({ "Back performed", "Skip performed" }));

	this->input().setInputActionMapActive("GameWorld", true);
	pushKeyPress(SDLK_ESCAPE);
	this->rig.updateInput();
	EXPECT_EQ(this->takeCalls(), Calls({ "Back performed", "Skip performed", "PauseMenu performed" }));

	// The same name bound in two active maps reaches its listeners once per map.
	this->input().setInputActionMapActive("Automap", true);
	pushKeyPress(SDLK_n);
	this->rig.updateInput();
	EXPECT_EQ(this->takeCalls(), Calls({ "Automap performed", "Automap performed" }));

	// Modifiers must match exactly; the lock keys don't count.
	pushKeyPress(SDLK_RETURN, KMOD_LSHIFT);
	pushKeyPress(SDLK_RETURN, KMOD_CAPS | KMOD_NUM);
	this->rig.updateInput();
	EXPECT_EQ(this->takeCalls(), Calls({ "Accept performed" }));
}

TEST_F(InputManagerTest, OnlyMapsAllowedDuringTextEntryHearKeysWhileTyping)
{
	this->listenForActions({ "Accept", "Back", "NewGame", "PauseMenu" });
	this->input().setInputActionMapActive("MainMenu", true);
	this->input().setInputActionMapActive("GameWorld", true);
	this->input().setTextInputMode(true);

	pushKeyPress(SDLK_RETURN);
	pushKeyPress(SDLK_s);
	pushKeyPress(SDLK_ESCAPE);
	this->rig.updateInput();
	EXPECT_EQ(this->takeCalls(), Calls({ "Accept performed", "Back performed" }));

	this->input().setTextInputMode(false);
	pushKeyPress(SDLK_s);
	this->rig.updateInput();
	EXPECT_EQ(this->takeCalls(), Calls({ "NewGame performed" }));
}

TEST_F(InputManagerTest, HeldBindingsFollowTheKeyboardStateEveryFrame)
{
	this->listenForActions({ "MoveForward", "MoveBackward", "TurnLeft", "TurnRight", "StrafeLeft", "StrafeRight", "Jump" });
	this->input().setInputActionMapActive("GameWorld", true);

	struct HeldCase
	{
		std::vector<SDL_Scancode> keys;
		uint16_t modState;
		Calls expected;
	};

	const HeldCase cases[] =
	{
		{ { }, 0, { } },
		{ { SDL_SCANCODE_W }, 0, { "MoveForward held" } },
		{ { SDL_SCANCODE_W }, KMOD_LSHIFT, { } },
		{ { SDL_SCANCODE_A }, KMOD_LCTRL, { "StrafeLeft held" } },
		{ { SDL_SCANCODE_A }, KMOD_RCTRL, { } },
		{ { SDL_SCANCODE_W }, KMOD_CAPS, { "MoveForward held" } },
		{ { SDL_SCANCODE_W }, KMOD_NUM, { "MoveForward held" } },
		{ { SDL_SCANCODE_A, SDL_SCANCODE_D, SDL_SCANCODE_SPACE }, 0, { "TurnLeft held", "TurnRight held", "Jump held" } }
	};

	for (const HeldCase &heldCase : cases)
	{
		this->rig.input.keysDown = std::set<SDL_Scancode>(heldCase.keys.begin(), heldCase.keys.end());
		this->rig.input.modState = heldCase.modState;
		for (int frame = 0; frame < 2; frame++)
		{
			this->rig.updateInput();
			EXPECT_EQ(this->takeCalls(), heldCase.expected) << "modifiers " << heldCase.modState << ", frame " << frame;
		}
	}

	// A map not allowed during text entry holds nothing while text is typed.
	this->rig.input.keysDown = { SDL_SCANCODE_W };
	this->rig.input.modState = 0;
	this->input().setTextInputMode(true);
	this->rig.updateInput();
	EXPECT_TRUE(this->takeCalls().empty());
	this->input().setTextInputMode(false);
}

TEST_F(InputManagerTest, MouseButtonsWheelAndMotionReachTheirListeners)
{
	const double frameSeconds = 0.025;
	this->input().addMouseButtonChangedListener([this](Game&, MouseButtonType buttonType, const Int2 &position, bool pressed)
	{
		this->calls.push_back("button " + describe(buttonType) + (pressed ? " down at " : " up at ") + position.toString());
	}, UiManager::GlobalContextName);

	this->input().addMouseButtonHeldListener([this, frameSeconds](Game&, MouseButtonType buttonType, const Int2 &position, double seconds)
	{
		EXPECT_EQ(seconds, frameSeconds);
		this->calls.push_back("hold " + describe(buttonType) + " at " + position.toString());
	}, UiManager::GlobalContextName);

	this->input().addMouseScrollChangedListener([this](Game&, MouseWheelScrollType scrollType, const Int2 &position)
	{
		const char *direction = (scrollType == MouseWheelScrollType::Up) ? "up" : "down";
		this->calls.push_back(std::string("wheel ") + direction + " at " + position.toString());
	}, UiManager::GlobalContextName);

	this->input().addMouseMotionListener([this](Game&, int dx, int dy)
	{
		this->calls.push_back("motion " + std::to_string(dx) + ", " + std::to_string(dy));
	}, UiManager::GlobalContextName);

	this->listenForAction("Inspect");
	this->input().setInputActionMapActive("GameWorld", true);

	// A button is reported where it changed; the wheel where the mouse was when the update began. The motion is
	// read once per update and reported per motion event.
	this->rig.input.mousePosition = Int2(30, 40);
	this->rig.input.relativeMotion = Int2(3, -2);
	TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, true, Int2(31, 41));
	TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, false, Int2(32, 42));
	TestKit::pushMouseButtonEvent(SDL_BUTTON_MIDDLE, true, Int2(33, 43));
	TestKit::pushMouseButtonEvent(SDL_BUTTON_MIDDLE, false, Int2(33, 43));
	TestKit::pushMouseButtonEvent(SDL_BUTTON_RIGHT, true, Int2(34, 44));
	TestKit::pushMouseWheelEvent(0);
	TestKit::pushMouseWheelEvent(3);
	TestKit::pushMouseWheelEvent(-1);

	SDL_Event motion = { };
	motion.type = SDL_MOUSEMOTION;
	TestKit::pushEvent(motion);
	TestKit::pushEvent(motion);
	this->rig.updateInput(frameSeconds);
	EXPECT_EQ(this->takeCalls(), Calls({ "button left down at 31, 41", "Inspect performed", "button left up at 32, 42",
		"button right down at 34, 44", "wheel up at 30, 40", "wheel down at 30, 40", "motion 3, -2", "motion 3, -2" }));
	EXPECT_EQ(this->input().getMouseDelta(), Int2(3, -2));

	// The previous position is sampled once 1/30 s has gathered; the rest carries over.
	EXPECT_EQ(this->input().getPreviousMousePosition(), Int2(0, 0));

	// Held buttons: left, then right, every update.
	this->rig.input.mouseButtons = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK;
	this->rig.input.mousePosition = Int2(7, 8);
	this->rig.updateInput(frameSeconds);
	EXPECT_EQ(this->takeCalls(), Calls({ "hold left at 7, 8", "hold right at 7, 8" }));
	EXPECT_TRUE(this->input().mouseButtonIsDown(MouseButtonType::Right));
	EXPECT_EQ(this->input().getPreviousMousePosition(), Int2(7, 8)); // After 0.05 s; 0.0167 s left over.

	this->rig.input.mouseButtons = 0;
	this->rig.input.mousePosition = Int2(9, 9);
	this->rig.updateInput(0.01);
	EXPECT_EQ(this->input().getPreviousMousePosition(), Int2(7, 8));
	this->rig.updateInput(0.01);
	EXPECT_EQ(this->input().getPreviousMousePosition(), Int2(9, 9));
	EXPECT_TRUE(this->takeCalls().empty());
}

TEST_F(InputManagerTest, WindowApplicationAndTextEventsReachTheirListeners)
{
	this->input().addWindowResizedListener([this](int width, int height)
	{
		this->calls.push_back("resized " + std::to_string(width) + "x" + std::to_string(height));
	}, UiManager::GlobalContextName);

	this->input().addApplicationExitListener([this]() { this->calls.push_back("exit"); }, UiManager::GlobalContextName);
	this->input().addRenderTargetsResetListener([this]() { this->calls.push_back("targets reset"); }, UiManager::GlobalContextName);
	this->input().addTextInputListener([this](std::string_view text) { this->calls.push_back("text " + std::string(text)); },
		UiManager::GlobalContextName);

	// One resize that SDL reports twice; other window events are not resizes.
	TestKit::pushWindowEvent(SDL_WINDOWEVENT_RESIZED, 800, 600);
	TestKit::pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
	TestKit::pushWindowEvent(SDL_WINDOWEVENT_MOVED, 5, 5);

	SDL_Event event = { };
	event.type = SDL_TEXTINPUT;
	std::snprintf(event.text.text, sizeof(event.text.text), "%s", "\xC3\xA9t\xC3\xA9");
	TestKit::pushEvent(event);

	for (const SDL_EventType type : { SDL_QUIT, SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET, SDL_USEREVENT })
	{
		event = { };
		event.type = type;
		TestKit::pushEvent(event);
	}

	int finishedEvents = 0;
	const std::string log = captureStderr([&]()
	{
		this->input().update(this->game(), 0.0, this->game().uiManager, [&finishedEvents]() { finishedEvents++; });
	});

	EXPECT_EQ(this->takeCalls(), Calls({ "resized 800x600", "resized 800x600", "text \xC3\xA9t\xC3\xA9", "exit", "targets reset" }));
	EXPECT_EQ(finishedEvents, 8);
	EXPECT_EQ(TestKit::countOccurrences(log, "Error: Render device reset not implemented.\n"), 1) << log;
}

TEST_F(InputManagerTest, OnlyTheTopMostContextHearsInputButEveryContextHearsTheWindow)
{
	const int menuID = this->makeContext("Menu", 1);
	const int popUpID = this->makeContext("PopUp", 5);
	this->listenForAction("Accept", "Menu");
	this->listenForAction("Accept", "PopUp");
	this->listenForAction("Back", UiManager::GlobalContextName);
	this->listenForAction("Back", "Unknown");
	this->input().addApplicationExitListener([this]() { this->calls.push_back("menu exit"); }, "Menu");

	pushKeyPress(SDLK_RETURN);
	pushKeyPress(SDLK_ESCAPE);
	SDL_Event quit = { };
	quit.type = SDL_QUIT;
	TestKit::pushEvent(quit);
	this->rig.updateInput();
	EXPECT_EQ(this->takeCalls(), Calls({ "Accept performed", "Back performed", "menu exit" }));

	// The pop-up's listener was the one heard; without the pop-up the menu is top-most.
	this->game().uiManager.setContextEnabled(popUpID, false);
	this->game().uiManager.setContextEnabled(menuID, false);
	this->game().uiManager.setContextEnabled(menuID, true);
	this->input().removeListener(4); // The menu's exit listener.
	this->listenForAction("Accept", "PopUp");
	pushKeyPress(SDLK_RETURN);
	this->rig.updateInput();
	EXPECT_EQ(this->takeCalls(), Calls({ "Accept performed" }));
}

// One frame's events, each heard by the context top-most when it comes. Return opens the pop-up: the rest of that
// press reaches no listener of the menu beneath (the "Global" one still hears it), nor the pop-up it opened. Escape
// then reaches the pop-up: its Back closes it, and the rest of the press (Skip) reaches neither the closed pop-up nor
// the menu that shows again. The last Return is the menu's again.
TEST_F(InputManagerTest, EachEventOfAFrameReachesTheContextTopMostWhenItComes)
{
	UiManager &uiManager = this->game().uiManager;
	this->makeContext("Menu", 1);
	const int popUpID = this->makeContext("PopUp", 5);
	uiManager.setContextEnabled(popUpID, false);
	auto listen = [this](const std::string &actionName, const std::string &contextName, const std::function<void()> &effect)
	{
		this->input().addInputActionListener(
		    actionName,
		    [this, actionName, contextName, effect](const InputActionCallbackValues &)
		    {
			    this->calls.push_back(contextName + " " + actionName);
			    if (effect)
			    {
				    effect();
			    }
		    },
		    contextName);
	};

	listen("Accept", "Menu", [&uiManager, popUpID]() { uiManager.setContextEnabled(popUpID, true); });
	listen("Accept", "Menu", {});
	listen("Accept", "PopUp", {});
	listen("Back", "PopUp", [&uiManager]() { uiManager.disableTopMostContext(); });
	listen("Skip", "PopUp", {});
	listen("Back", "Menu", {});
	listen("Skip", "Menu", {});
	listen("Accept", UiManager::GlobalContextName, {});

	pushKeyPress(SDLK_RETURN);
	pushKeyPress(SDLK_ESCAPE);
	pushKeyPress(SDLK_RETURN);
	this->rig.updateInput();
	EXPECT_EQ(this->takeCalls(), Calls({ "Menu Accept", "Global Accept", "PopUp Back", "Menu Accept", "Global Accept" }));
	EXPECT_TRUE(uiManager.getContext(popUpID).active);
}

// A map switched on or off by a listener serves the events after it; the rest of the event that switched it off
// fires none of its bindings.
TEST_F(InputManagerTest, AMapSwitchedByAListenerTakesPartFromTheNextEvent)
{
	this->listenForActions({ "Automap", "PauseMenu" });
	this->input().addInputActionListener(
	    "Accept",
	    [this](const InputActionCallbackValues &)
	    {
		    this->calls.push_back("Accept");
		    this->input().setInputActionMapActive("Automap", true);
	    },
	    UiManager::GlobalContextName);

	this->input().addInputActionListener(
	    "Back",
	    [this](const InputActionCallbackValues &)
	    {
		    this->calls.push_back("Back");
		    this->input().setInputActionMapActive("GameWorld", false);
	    },
	    UiManager::GlobalContextName);

	// Escape: "Back" of "Common" switches the game world's map off before its "PauseMenu" comes.
	this->input().setInputActionMapActive("GameWorld", true);
	pushKeyPress(SDLK_n);
	pushKeyPress(SDLK_RETURN);
	pushKeyPress(SDLK_n);
	pushKeyPress(SDLK_ESCAPE);
	this->rig.updateInput();
	EXPECT_EQ(this->takeCalls(), Calls({ "Automap performed", "Accept", "Automap performed", "Automap performed", "Back" }));
}

// A click is hit-tested, then heard by the mouse-button listeners, then by the bindings, all of the context top-most
// when it comes: a button that opens a pop-up ends the click there for the menu's listeners, while the "Global"
// ones hear it still. The button's release, and the next click in the frame, are the pop-up's.
TEST_F(InputManagerTest, AClickThatOpensAPopUpGoesNoFurtherIntoTheMenu)
{
	UiManager &uiManager = this->game().uiManager;
	const int menuID = this->makeContext("Menu", 1);
	const int popUpID = this->makeContext("PopUp", 5);
	uiManager.setContextEnabled(popUpID, false);
	auto makeButton = [this, &uiManager](const std::string &contextName, int contextID, const std::function<void()> &effect)
	{
		UiElementInitInfo elementInfo;
		elementInfo.name = contextName + "Button";
		elementInfo.sizeType = UiTransformSizeType::Manual;
		elementInfo.size = Int2(100, 100);
		UiButtonInitInfo buttonInfo;
		buttonInfo.callback = [this, contextName, effect](MouseButtonType)
		{
			this->calls.push_back(contextName + " button");
			if (effect)
			{
				effect();
			}
		};

		uiManager.createButton(elementInfo, buttonInfo, contextID);
	};

	makeButton("Menu", menuID, [&uiManager, popUpID]() { uiManager.setContextEnabled(popUpID, true); });
	makeButton("PopUp", popUpID, {});
	for (const char *contextName : { "Menu", "PopUp", UiManager::GlobalContextName })
	{
		const std::string name = contextName;
		this->input().addMouseButtonChangedListener([this, name](Game &, MouseButtonType, const Int2 &, bool pressed)
		                                            { this->calls.push_back(name + (pressed ? " down" : " up")); },
		                                            name);

		this->input().addInputActionListener(
		    "Inspect", [this, name](const InputActionCallbackValues &) { this->calls.push_back(name + " Inspect"); }, name);
	}

	this->input().setInputActionMapActive("GameWorld", true);
	const Int2 point(10, 10);
	TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, true, point);
	TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, false, point);
	TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, true, point);
	this->rig.updateInput();
	EXPECT_EQ(this->takeCalls(), Calls({ "Menu button", "Global down", "Global Inspect", "PopUp up", "Global up", "PopUp button",
	                                     "PopUp down", "Global down", "PopUp Inspect", "Global Inspect" }));
}

// A button whose switch changes nothing (its pop-up switched off while off, its map switched on while on) leaves the
// click to the menu's list beneath it, click after click of one frame, and to the menu's listeners. A button that opens
// the pop-up still ends its click there, and the frame's next click is the pop-up's.
TEST_F(InputManagerTest, AButtonWhoseSwitchChangesNothingLeavesTheClickToTheListBeneath)
{
	TestKit::GameFolder fontFolder;
	ASSERT_TRUE(TestKit::UiTestRig::loadFonts(fontFolder));
	struct FontsEmptied
	{
		~FontsEmptied() { Singleton<FontLibrary>::getInstance().clear(); }
	} fontsEmptied;

	UiManager &uiManager = this->game().uiManager;
	const int menuID = this->makeContext("Menu", 1);
	const int popUpID = this->makeContext("PopUp", 5);
	uiManager.setContextEnabled(popUpID, false);
	this->input().setInputActionMapActive("GameWorld", true);
	auto makeElementInfo = [](const std::string &name, const Int2 &position, const Int2 &size)
	{
		UiElementInitInfo elementInfo;
		elementInfo.name = name;
		elementInfo.position = position;
		elementInfo.sizeType = UiTransformSizeType::Manual;
		elementInfo.size = size;
		return elementInfo;
	};

	auto makeButton = [&](const std::string &name, int contextID, const Int2 &position, const std::function<void()> &effect)
	{
		UiButtonInitInfo buttonInfo;
		buttonInfo.callback = [this, name, effect](MouseButtonType)
		{
			this->calls.push_back(name);
			if (effect)
			{
				effect();
			}
		};

		uiManager.createButton(makeElementInfo(name, position, Int2(40, 40)), buttonInfo, contextID);
	};

	makeButton("Menu quiet", menuID, Int2(0, 0),
	           [this, &uiManager, popUpID]()
	           {
		           uiManager.setContextEnabled(popUpID, false);
		           this->input().setInputActionMapActive("GameWorld", true);
	           });

	makeButton("Menu open", menuID, Int2(50, 0), [&uiManager, popUpID]() { uiManager.setContextEnabled(popUpID, true); });
	makeButton("PopUp button", popUpID, Int2(0, 0), {});

	// One row across both menu buttons, 8 classic pixels high.
	UiListBoxInitInfo listInfo;
	listInfo.textureWidth = 90;
	listInfo.textureHeight = 40;
	listInfo.fontName = TestKit::UiTestRig::FONT_8;
	const int listID =
	    uiManager.createListBox(makeElementInfo("MenuList", Int2(0, 0), Int2(90, 40)), listInfo, menuID, this->game().renderer);
	ASSERT_GE(listID, 0);
	UiListBoxItem item;
	item.init("row", std::nullopt, [this](MouseButtonType) { this->calls.push_back("Menu row"); });
	uiManager.insertBackListBoxItem(listID, std::move(item));

	for (const char *contextName : { "Menu", "PopUp", UiManager::GlobalContextName })
	{
		const std::string name = contextName;
		this->input().addMouseButtonChangedListener([this, name](Game &, MouseButtonType, const Int2 &, bool pressed)
		                                            { this->calls.push_back(name + (pressed ? " down" : " up")); },
		                                            name);
	}

	this->listenForAction("Inspect", "Menu");

	// Window points: the 640 x 400 window shows the classic screen doubled.
	const Int2 quietPoint(10, 10);
	const Int2 openPoint(110, 10);
	for (const Int2 &point : { quietPoint, quietPoint, openPoint, quietPoint })
	{
		TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, true, point);
		TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, false, point);
	}

	this->rig.updateInput();
	const Calls quietClick = { "Menu quiet", "Menu row", "Menu down", "Global down", "Inspect performed", "Menu up", "Global up" };
	Calls expected = quietClick;
	expected.insert(expected.end(), quietClick.begin(), quietClick.end());
	expected.insert(expected.end(), { "Menu open", "Global down", "PopUp up", "Global up", "PopUp button", "PopUp down", "Global down",
	                                  "PopUp up", "Global up" });
	EXPECT_EQ(this->takeCalls(), expected);
	EXPECT_TRUE(uiManager.getContext(popUpID).active);
}

TEST_F(InputManagerTest, ListenerIdsAreReusedLastFreedFirst)
{
	for (int i = 0; i < 8; i++)
	{
		EXPECT_EQ(this->listenForAction("Accept"), i);
	}

	this->input().removeListener(5);
	EXPECT_EQ(this->input().addApplicationExitListener([]() { }, UiManager::GlobalContextName), 5);

	this->input().removeListener(2);
	this->input().removeListener(6);
	EXPECT_EQ(this->input().addTextInputListener([](std::string_view) { }, UiManager::GlobalContextName), 6);
	EXPECT_EQ(this->listenForAction("Back"), 2);
	EXPECT_EQ(this->listenForAction("Back"), 8);

	std::string log = captureStderr([this]() { this->input().removeListener(99); });
	EXPECT_NE(log.find("Warning: No entry to remove for listener 99.\n"), std::string::npos) << log;

	this->input().removeListener(3);
	log = captureStderr([this]() { this->input().removeListener(3); });
	EXPECT_NE(log.find("Warning: No entry to remove for listener 3.\n"), std::string::npos) << log;

	// Removed listeners are silent; the four left of "Accept" and the two of "Back" are heard.
	pushKeyPress(SDLK_RETURN);
	pushKeyPress(SDLK_ESCAPE);
	this->rig.updateInput();
	EXPECT_EQ(this->takeCalls(), Calls({ "Accept performed", "Accept performed", "Accept performed", "Accept performed", "Back performed",
		"Back performed" }));
}

TEST_F(InputManagerTest, ANewScreensListenersHearTheRestOfTheFrame)
{
	UiManager &uiManager = this->game().uiManager;
	const int menuID = this->makeContext("Menu", 1);
	int menuListenerID = -1;
	uiManager.setEndContextCallback("Menu", [this, menuID]()
	{
		this->game().uiManager.freeContext(menuID, this->input(), this->game().renderer);
	});

	// The next screen registers many listeners: its first one takes the menu listener's slot and ID, the
	// rest make the pool grow.
	uiManager.setBeginContextCallback("Next", [this](Game &game)
	{
		game.uiManager.createContext(UiContextInitInfo("Next", 1));
		for (int i = 0; i < 100; i++)
		{
			auto callback = [this](const InputActionCallbackValues&) { this->calls.push_back("next"); };
			game.uiManager.addInputActionListener("Accept", callback, "Next", this->input());
		}
	});

	// The menu's listener ends its own context (freeing itself) and still runs to its end on a live copy.
	const std::string farewell(64, 'x');
	uiManager.addInputActionListener("Accept", [this, farewell](const InputActionCallbackValues &values)
	{
		this->game().setNextContext("Next");
		this->game().handleContextChanges();
		this->calls.push_back("menu " + std::to_string(farewell.size()) + describe(values));
	}, "Menu", this->input());
	menuListenerID = uiManager.getContext(menuID).inputActionListenerIDs.front();

	// Both presses come in one update: the new listeners, the first in the menu listener's own slot, don't hear the
	// press that made them; the second press is theirs.
	pushKeyPress(SDLK_RETURN);
	pushKeyPress(SDLK_RETURN);
	this->rig.updateInput();
	Calls expected = { "menu 64 performed" };
	expected.insert(expected.end(), 100, "next");
	EXPECT_EQ(this->takeCalls(), expected);
	EXPECT_EQ(uiManager.getContext(uiManager.getContextByName("Next")).inputActionListenerIDs.front(), menuListenerID);
}

TEST_F(InputManagerTest, ClicksAreHitTestedInTheClassicScreen)
{
	const int menuID = this->makeContext("Menu", 1);
	UiElementInitInfo buttonInfo;
	buttonInfo.name = "Button";
	buttonInfo.position = Int2(10, 10);
	buttonInfo.sizeType = UiTransformSizeType::Manual;
	buttonInfo.size = Int2(20, 20);
	UiButtonInitInfo buttonInitInfo;
	buttonInitInfo.callback = [this](MouseButtonType buttonType) { this->calls.push_back("clicked " + describe(buttonType)); };
	this->game().uiManager.createButton(buttonInfo, buttonInitInfo, menuID);

	// The 640 x 400 window shows the 320 x 200 screen doubled: pixel (50, 50) is (25, 25) on the button,
	// (70, 70) is (35, 35) beside it. A click counts where it happened, wherever the mouse was when the update began:
	// a move and a click can reach one slow frame together.
	struct Click
	{
		Int2 position;
		uint8_t button;
		Int2 positionAtUpdate;
		Calls expected;
	};

	for (const Click &click : { Click { Int2(50, 50), SDL_BUTTON_LEFT, Int2(70, 70), Calls({ "clicked left" }) },
		Click { Int2(70, 70), SDL_BUTTON_LEFT, Int2(50, 50), Calls() }, Click { Int2(50, 50), SDL_BUTTON_RIGHT, Int2(50, 50), Calls() } })
	{
		this->rig.input.mousePosition = click.positionAtUpdate;
		TestKit::pushMouseButtonEvent(click.button, true, click.position);
		TestKit::pushMouseButtonEvent(click.button, false, click.position);
		this->rig.updateInput();
		EXPECT_EQ(this->takeCalls(), click.expected) << click.position.toString();
	}
}

TEST_F(InputManagerTest, ListenerExceptionsLeaveTheUpdate)
{
	this->input().addApplicationExitListener([]() { throw std::runtime_error("listener failed"); }, UiManager::GlobalContextName);
	SDL_Event quit = { };
	quit.type = SDL_QUIT;
	TestKit::pushEvent(quit);
	EXPECT_THROW(this->rig.updateInput(), std::runtime_error);
}

TEST_F(InputManagerTest, UnknownMapNamesOnlyWarn)
{
	const std::string log = captureStderr([this]() { this->input().setInputActionMapActive("common", true); });
	EXPECT_NE(log.find("Warning: Couldn't find input action map \"common\".\n"), std::string::npos) << log;
	for (const InputActionMap &map : this->input().getInputActionMaps())
	{
		EXPECT_EQ(map.active, map.name == "Common") << map.name;
	}
}

TEST(InputManagerDeathTest, OnlyLeftAndRightHaveAMouseStateBit)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EQ(InputManager::getMouseButtonMask(MouseButtonType::Left), 1u);
	EXPECT_EQ(InputManager::getMouseButtonMask(MouseButtonType::Right), 4u);
	EXPECT_EXIT(InputManager::getMouseButtonMask(static_cast<MouseButtonType>(3)), testing::ExitedWithCode(1),
		"Assertion failed: Unhandled return: 3");
}
