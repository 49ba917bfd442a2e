#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "SDL_keyboard.h"
#include "SDL_mouse.h"
#include "SDL_video.h"

#include "InputActionMapName.h"
#include "InputManager.h"
#include "Rendering/Window.h"
#include "UI/UiManager.h"

#include "debug/Debug.h"

namespace
{
	std::optional<MouseButtonType> getMouseButtonType(uint8_t sdlButton)
	{
		if (sdlButton == SDL_BUTTON_LEFT)
		{
			return MouseButtonType::Left;
		}
		else if (sdlButton == SDL_BUTTON_RIGHT)
		{
			return MouseButtonType::Right;
		}

		return std::nullopt;
	}
} // namespace

InputManager::InputManager()
	: stateSource(InputStateSource::makeSystem())
{
	this->nextListenerID = 0;
	this->pixelScale = 0.0;
	this->previousMousePositionTimer = 0.0;
	this->window = nullptr;
	this->listenerChangeCount = 0;
	this->gatheredListenerChangeCount = 0;
	this->gatheredContextChangeCount = 0;
	this->dispatchUiManager = nullptr;
}

void InputManager::init(const Window &window)
{
	DebugLog("Initializing.");
	this->inputActionMaps.clear();
	for (const char *mapName : InputActionMapName::Names)
	{
		this->inputActionMaps.emplace_back(MakeInputActionMapFromDefault(mapName));
	}

	this->window = &window;
	int windowWidth = 0;
	int windowHeight = 0;
	SDL_GetWindowSize(window.window, &windowWidth, &windowHeight);
	this->pixelScale = static_cast<double>(window.getPixelDimensions().x) / static_cast<double>(windowWidth);

	SDL_StopTextInput();
}

void InputManager::setStateSource(const InputStateSource &stateSource)
{
	this->stateSource = stateSource;
}

Int2 InputManager::scaleToPixels(int x, int y) const
{
	return Int2(static_cast<int>(static_cast<double>(x) * this->pixelScale), static_cast<int>(static_cast<double>(y) * this->pixelScale));
}

template<typename EntryT, typename CallbackT>
int InputManager::addListener(ListenerPool<EntryT> &pool, InputListenerType type, const CallbackT &callback, const std::string &contextName,
	const std::string *actionName)
{
	int index;
	if (!pool.freedIndices.empty())
	{
		index = pool.freedIndices.back();
		pool.freedIndices.pop_back();
	}
	else
	{
		index = static_cast<int>(pool.entries.size());
		pool.entries.emplace_back();
	}

	DebugAssertIndex(index, static_cast<int>(pool.entries.size()));
	EntryT &entry = pool.entries[index];
	entry.init(callback, contextName);
	if constexpr (std::is_same_v<EntryT, InputActionListenerEntry>)
	{
		entry.actionName = *actionName;
	}

	int listenerID;
	if (!this->freedListenerIDs.empty())
	{
		listenerID = this->freedListenerIDs.back();
		this->freedListenerIDs.pop_back();
	}
	else
	{
		listenerID = this->nextListenerID;
		this->nextListenerID++;
	}

	this->listenerLookupEntries.emplace(listenerID, InputListenerLookupEntry { type, index });
	this->listenerChangeCount++;
	return listenerID;
}

template<typename EntryT>
void InputManager::releaseSlot(ListenerPool<EntryT> &pool, int index)
{
	DebugAssertIndex(index, static_cast<int>(pool.entries.size()));
	pool.entries[index].reset();
	pool.freedIndices.emplace_back(index);
}

int InputManager::addInputActionListener(const std::string &actionName, const InputActionCallback &callback, const std::string &contextName)
{
	return this->addListener(this->inputActionListeners, InputListenerType::InputAction, callback, contextName, &actionName);
}

int InputManager::addMouseButtonChangedListener(const MouseButtonChangedCallback &callback, const std::string &contextName)
{
	return this->addListener(this->mouseButtonChangedListeners, InputListenerType::MouseButtonChanged, callback, contextName, nullptr);
}

int InputManager::addMouseButtonHeldListener(const MouseButtonHeldCallback &callback, const std::string &contextName)
{
	return this->addListener(this->mouseButtonHeldListeners, InputListenerType::MouseButtonHeld, callback, contextName, nullptr);
}

int InputManager::addMouseScrollChangedListener(const MouseScrollChangedCallback &callback, const std::string &contextName)
{
	return this->addListener(this->mouseScrollChangedListeners, InputListenerType::MouseScrollChanged, callback, contextName, nullptr);
}

int InputManager::addMouseMotionListener(const MouseMotionCallback &callback, const std::string &contextName)
{
	return this->addListener(this->mouseMotionListeners, InputListenerType::MouseMotion, callback, contextName, nullptr);
}

int InputManager::addApplicationExitListener(const ApplicationExitCallback &callback, const std::string &contextName)
{
	return this->addListener(this->applicationExitListeners, InputListenerType::ApplicationExit, callback, contextName, nullptr);
}

int InputManager::addWindowResizedListener(const WindowResizedCallback &callback, const std::string &contextName)
{
	return this->addListener(this->windowResizedListeners, InputListenerType::WindowResized, callback, contextName, nullptr);
}

int InputManager::addRenderTargetsResetListener(const RenderTargetsResetCallback &callback, const std::string &contextName)
{
	return this->addListener(this->renderTargetsResetListeners, InputListenerType::RenderTargetsReset, callback, contextName, nullptr);
}

int InputManager::addTextInputListener(const TextInputCallback &callback, const std::string &contextName)
{
	return this->addListener(this->textInputListeners, InputListenerType::TextInput, callback, contextName, nullptr);
}

void InputManager::removeListener(int listenerID)
{
	const auto iter = this->listenerLookupEntries.find(listenerID);
	if (iter == this->listenerLookupEntries.end())
	{
		DebugLogWarningFormat("No entry to remove for listener %d.", listenerID);
		return;
	}

	const InputListenerLookupEntry lookupEntry = iter->second;
	switch (lookupEntry.type)
	{
	case InputListenerType::InputAction:
		releaseSlot(this->inputActionListeners, lookupEntry.index);
		break;
	case InputListenerType::MouseButtonChanged:
		releaseSlot(this->mouseButtonChangedListeners, lookupEntry.index);
		break;
	case InputListenerType::MouseButtonHeld:
		releaseSlot(this->mouseButtonHeldListeners, lookupEntry.index);
		break;
	case InputListenerType::MouseScrollChanged:
		releaseSlot(this->mouseScrollChangedListeners, lookupEntry.index);
		break;
	case InputListenerType::MouseMotion:
		releaseSlot(this->mouseMotionListeners, lookupEntry.index);
		break;
	case InputListenerType::ApplicationExit:
		releaseSlot(this->applicationExitListeners, lookupEntry.index);
		break;
	case InputListenerType::WindowResized:
		releaseSlot(this->windowResizedListeners, lookupEntry.index);
		break;
	case InputListenerType::RenderTargetsReset:
		releaseSlot(this->renderTargetsResetListeners, lookupEntry.index);
		break;
	case InputListenerType::TextInput:
		releaseSlot(this->textInputListeners, lookupEntry.index);
		break;
	}

	this->freedListenerIDs.emplace_back(listenerID);
	this->listenerLookupEntries.erase(iter);
	this->listenerChangeCount++;
}

void InputManager::setInputActionMapActive(const std::string &name, bool active)
{
	for (InputActionMap &map : this->inputActionMaps)
	{
		if (map.name == name)
		{
			map.active = active;
			this->listenerChangeCount++;
			return;
		}
	}

	DebugLogWarningFormat("Couldn't find input action map \"%s\".", name.c_str());
}

const std::vector<InputActionMap> &InputManager::getInputActionMaps() const
{
	return this->inputActionMaps;
}

bool InputManager::keyIsDown(SDL_Scancode scancode) const
{
	return this->stateSource.isKeyDown(scancode);
}

uint32_t InputManager::getMouseButtonMask(MouseButtonType buttonType)
{
	switch (buttonType)
	{
	case MouseButtonType::Left:
		return SDL_BUTTON_LMASK;
	case MouseButtonType::Right:
		return SDL_BUTTON_RMASK;
	}

	Debug::failMessageAssertion(__FILE__, __LINE__, "Unhandled return: " + std::to_string(static_cast<int>(buttonType)));
}

bool InputManager::mouseButtonIsDown(MouseButtonType buttonType) const
{
	return (this->stateSource.getMouseState(nullptr, nullptr) & getMouseButtonMask(buttonType)) != 0;
}

Int2 InputManager::getMousePosition() const
{
	int x = 0;
	int y = 0;
	this->stateSource.getMouseState(&x, &y);
	return this->scaleToPixels(x, y);
}

const Int2 &InputManager::getMouseDelta() const
{
	return this->mouseDelta;
}

const Int2 &InputManager::getPreviousMousePosition() const
{
	return this->previousMousePosition;
}

void InputManager::setRelativeMouseMode(bool active)
{
	if (this->stateSource.setRelativeMouseMode)
	{
		this->stateSource.setRelativeMouseMode(active);
	}
}

void InputManager::warpMouseToWindowCenter()
{
	if ((this->window == nullptr) || (this->window->window == nullptr) || !this->stateSource.warpMouseInWindow)
	{
		return;
	}

	int width = 0;
	int height = 0;
	SDL_GetWindowSize(this->window->window, &width, &height);
	this->stateSource.warpMouseInWindow(this->window->window, width / 2, height / 2);
}

void InputManager::setTextInputMode(bool active)
{
	if (active)
	{
		SDL_StartTextInput();
	}
	else
	{
		SDL_StopTextInput();
	}
}

void InputManager::collectFrameListeners(const UiManager &uiManager)
{
	this->gatheredListenerChangeCount = this->listenerChangeCount;
	this->gatheredContextChangeCount = uiManager.getContextChangeCount();
	this->activeMaps.clear();
	for (const InputActionMap &map : this->inputActionMaps)
	{
		if (map.active)
		{
			this->activeMaps.emplace_back(&map);
		}
	}

	// Listeners of one context sit next to each other, so the last answer is usually the one needed.
	const std::string *lastContextName = nullptr;
	bool lastAnswer = false;
	auto isHeard = [&uiManager, &lastContextName, &lastAnswer](const std::string &contextName)
	{
		if ((lastContextName == nullptr) || (*lastContextName != contextName))
		{
			lastContextName = &contextName;
			lastAnswer = uiManager.isContextTopMostActive(contextName.c_str());
		}

		return lastAnswer;
	};

	auto collect = [&isHeard](const auto &pool, std::vector<ListenerRef> &refs, bool filterByContext)
	{
		refs.clear();
		const int count = static_cast<int>(pool.entries.size());
		for (int i = 0; i < count; i++)
		{
			const auto &entry = pool.entries[i];
			if (entry.enabled && (!filterByContext || isHeard(entry.contextName)))
			{
				refs.emplace_back(ListenerRef { i, entry.generation });
			}
		}
	};

	FrameListeners &frame = this->frameListeners;
	collect(this->inputActionListeners, frame.inputAction, true);
	collect(this->mouseButtonChangedListeners, frame.mouseButtonChanged, true);
	collect(this->mouseButtonHeldListeners, frame.mouseButtonHeld, true);
	collect(this->mouseScrollChangedListeners, frame.mouseScrollChanged, true);
	collect(this->mouseMotionListeners, frame.mouseMotion, true);
	collect(this->applicationExitListeners, frame.applicationExit, false);
	collect(this->windowResizedListeners, frame.windowResized, false);
	collect(this->renderTargetsResetListeners, frame.renderTargetsReset, false);
	collect(this->textInputListeners, frame.textInput, true);
}

bool InputManager::isStillHeard(const std::string &contextName) const
{
	// Asked only after a context changed: until then the gathered set is exactly the contexts heard.
	const UiManager &uiManager = *this->dispatchUiManager;
	return (uiManager.getContextChangeCount() == this->gatheredContextChangeCount) || uiManager.isContextTopMostActive(contextName.c_str());
}

// Every callable is run from a copy, so that a listener may remove itself (or its whole context) or register others
// into reused slots while it runs.
template <typename EntryT, typename... Args>
void InputManager::callListeners(const ListenerPool<EntryT> &pool, const std::vector<ListenerRef> &refs, bool filterByContext,
                                 Args &&...args)
{
	for (const ListenerRef ref : refs)
	{
		const EntryT &entry = pool.entries[ref.index];
		if (!entry.enabled || (entry.generation != ref.generation) || (filterByContext && !this->isStillHeard(entry.contextName)))
		{
			continue;
		}

		const auto callback = entry.callback;
		callback(args...);
	}
}

void InputManager::callInputActionListeners(const std::string &actionName, const InputActionCallbackValues &values)
{
	for (const ListenerRef ref : this->frameListeners.inputAction)
	{
		const InputActionListenerEntry &entry = this->inputActionListeners.entries[ref.index];
		if (!entry.enabled || (entry.generation != ref.generation) || (entry.actionName != actionName) ||
		    !this->isStillHeard(entry.contextName))
		{
			continue;
		}

		const InputActionCallback callback = entry.callback;
		callback(values);
	}
}

void InputManager::handleHeldInputs(Game &game, uint32_t mouseButtonMask, const Int2 &mousePosition, double frameSeconds)
{
	constexpr MouseButtonType heldButtons[] = { MouseButtonType::Left, MouseButtonType::Right };
	for (const MouseButtonType buttonType : heldButtons)
	{
		if ((mouseButtonMask & getMouseButtonMask(buttonType)) != 0)
		{
			this->callListeners(this->mouseButtonHeldListeners, this->frameListeners.mouseButtonHeld, true, game, buttonType, mousePosition,
			                    frameSeconds);
		}
	}

	const uint16_t keyModifiers = this->stateSource.getModState() & KEY_MODIFIER_MASK;
	for (const InputActionMap *map : this->activeMaps)
	{
		// A listener may have switched the map off, or typing on, since the maps were gathered.
		if (!map->active || ((SDL_IsTextInputActive() == SDL_TRUE) && !map->allowedDuringTextEntry))
		{
			continue;
		}

		for (const InputActionDefinition &definition : map->definitions)
		{
			if (!definition.isKeyOrButton || (definition.stateType != InputStateType::Held))
			{
				continue;
			}

			bool isDown = false;
			if (definition.type == InputActionType::Key)
			{
				const SDL_Scancode scancode = SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(definition.value));
				isDown = this->stateSource.isKeyDown(scancode) && (keyModifiers == definition.keyModifiers);
			}
			else if (definition.type == InputActionType::MouseButton)
			{
				isDown = (mouseButtonMask & getMouseButtonMask(static_cast<MouseButtonType>(definition.value))) != 0;
			}

			if (isDown)
			{
				this->callInputActionListeners(definition.name, InputActionCallbackValues(&game, false, true, false));
			}
		}
	}
}

void InputManager::handleKeyEvent(Game &game, const SDL_KeyboardEvent &event)
{
	if (event.repeat != 0)
	{
		return;
	}

	const bool isDown = event.type == SDL_KEYDOWN;
	const InputStateType stateType = isDown ? InputStateType::Performed : InputStateType::Released;
	const uint16_t keyModifiers = event.keysym.mod & KEY_MODIFIER_MASK;
	for (const InputActionMap *map : this->activeMaps)
	{
		if (!map->active || ((SDL_IsTextInputActive() == SDL_TRUE) && !map->allowedDuringTextEntry))
		{
			continue;
		}

		for (const InputActionDefinition &definition : map->definitions)
		{
			if ((definition.type == InputActionType::Key) && definition.isKeyOrButton && (definition.stateType == stateType) &&
				(definition.value == event.keysym.sym) && (definition.keyModifiers == keyModifiers))
			{
				this->callInputActionListeners(definition.name, InputActionCallbackValues(&game, isDown, false, !isDown));
			}
		}
	}
}

void InputManager::handleMouseButtonEvent(Game &game, const SDL_MouseButtonEvent &event, UiManager &uiManager)
{
	const std::optional<MouseButtonType> buttonType = getMouseButtonType(event.button);
	if (!buttonType.has_value())
	{
		return;
	}

	// Where the button changed, not where the mouse was when the frame began: a move and a click can reach
	// one slow frame together.
	const Int2 mousePosition = this->scaleToPixels(event.x, event.y);

	const bool isDown = event.type == SDL_MOUSEBUTTONDOWN;
	if (isDown)
	{
		uiManager.handleMouseButtonPressed(*buttonType, this->window->nativeToOriginal(mousePosition));
	}

	this->callListeners(this->mouseButtonChangedListeners, this->frameListeners.mouseButtonChanged, true, game, *buttonType, mousePosition,
	                    isDown);

	const InputStateType stateType = isDown ? InputStateType::Performed : InputStateType::Released;
	for (const InputActionMap *map : this->activeMaps)
	{
		if (!map->active)
		{
			continue;
		}

		for (const InputActionDefinition &definition : map->definitions)
		{
			if ((definition.type == InputActionType::MouseButton) && definition.isKeyOrButton && (definition.stateType == stateType) &&
				(definition.value == static_cast<int>(*buttonType)))
			{
				this->callInputActionListeners(definition.name, InputActionCallbackValues(&game, isDown, false, !isDown));
			}
		}
	}
}

void InputManager::handleMouseWheelEvent(Game &game, const SDL_MouseWheelEvent &event, const Int2 &mousePosition)
{
	if (event.y == 0)
	{
		return;
	}

	const MouseWheelScrollType scrollType = (event.y > 0) ? MouseWheelScrollType::Up : MouseWheelScrollType::Down;
	this->callListeners(this->mouseScrollChangedListeners, this->frameListeners.mouseScrollChanged, true, game, scrollType, mousePosition);

	for (const InputActionMap *map : this->activeMaps)
	{
		if (!map->active)
		{
			continue;
		}

		for (const InputActionDefinition &definition : map->definitions)
		{
			if ((definition.type == InputActionType::MouseWheel) && !definition.isKeyOrButton &&
				(definition.value == static_cast<int>(scrollType)))
			{
				this->callInputActionListeners(definition.name, InputActionCallbackValues(&game, true, false, false));
			}
		}
	}
}

void InputManager::handleEvent(Game &game, const SDL_Event &event, const Int2 &mousePosition, UiManager &uiManager)
{
	switch (event.type)
	{
	case SDL_KEYDOWN:
	case SDL_KEYUP:
		this->handleKeyEvent(game, event.key);
		break;
	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP:
		this->handleMouseButtonEvent(game, event.button, uiManager);
		break;
	case SDL_MOUSEWHEEL:
		this->handleMouseWheelEvent(game, event.wheel, mousePosition);
		break;
	case SDL_MOUSEMOTION:
		this->callListeners(this->mouseMotionListeners, this->frameListeners.mouseMotion, true, game, this->mouseDelta.x,
		                    this->mouseDelta.y);
		break;
	case SDL_QUIT:
		this->callListeners(this->applicationExitListeners, this->frameListeners.applicationExit, false);
		break;
	case SDL_WINDOWEVENT:
		if ((event.window.event == SDL_WINDOWEVENT_RESIZED) || (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
		{
			this->callListeners(this->windowResizedListeners, this->frameListeners.windowResized, false, event.window.data1,
			                    event.window.data2);
		}

		break;
	case SDL_TEXTINPUT:
		this->callListeners(this->textInputListeners, this->frameListeners.textInput, true,
		                    std::string_view(event.text.text, std::strlen(event.text.text)));
		break;
	case SDL_RENDER_TARGETS_RESET:
		this->callListeners(this->renderTargetsResetListeners, this->frameListeners.renderTargetsReset, false);
		break;
	case SDL_RENDER_DEVICE_RESET:
		DebugLogError("Render device reset not implemented.");
		break;
	default:
		break;
	}
}

void InputManager::update(Game &game, double frameSeconds, UiManager &uiManager, const std::function<void()> &onFinishedProcessingEvent,
                          const std::function<bool()> &isHoldingEvents)
{
	int dx = 0;
	int dy = 0;
	this->stateSource.getRelativeMouseState(&dx, &dy);
	this->mouseDelta = this->scaleToPixels(dx, dy);

	// Sampled before this frame's events are polled, so the sample holds where the last frame's events left
	// the cursor: a swing at 30 frames a second still measures one frame of drag.
	this->previousMousePositionTimer += frameSeconds;
	if (this->previousMousePositionTimer >= PREVIOUS_MOUSE_POSITION_SECONDS)
	{
		this->previousMousePosition = this->getMousePosition();
		this->previousMousePositionTimer = std::fmod(this->previousMousePositionTimer, PREVIOUS_MOUSE_POSITION_SECONDS);
	}

	this->dispatchUiManager = &uiManager;
	this->collectFrameListeners(uiManager);

	int mouseX = 0;
	int mouseY = 0;
	const uint32_t mouseButtonMask = this->stateSource.getMouseState(&mouseX, &mouseY);
	const Int2 mousePosition = this->scaleToPixels(mouseX, mouseY);
	this->handleHeldInputs(game, mouseButtonMask, mousePosition, frameSeconds);

	SDL_Event event;
	while ((!isHoldingEvents || !isHoldingEvents()) && (this->stateSource.pollEvent(&event) != 0))
	{
		// A listener of an earlier event (or the context switch after it) may have opened, closed or switched a context,
		// added or removed listeners or switched a map: this event goes to the set of now.
		if ((this->listenerChangeCount != this->gatheredListenerChangeCount) ||
		    (uiManager.getContextChangeCount() != this->gatheredContextChangeCount))
		{
			this->collectFrameListeners(uiManager);
		}

		this->handleEvent(game, event, mousePosition, uiManager);
		onFinishedProcessingEvent();
	}
}
