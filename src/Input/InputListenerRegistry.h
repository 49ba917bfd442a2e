#ifndef INPUT_LISTENER_REGISTRY_H
#define INPUT_LISTENER_REGISTRY_H

#include <functional>
#include <string>
#include <string_view>

#include "InputActionCallbackValues.h"
#include "MouseButtonType.h"
#include "MouseWheelScrollType.h"
#include "Math/Vector2i.h"

class Game;

using InputActionCallback = std::function<void(const InputActionCallbackValues&)>;
using MouseButtonChangedCallback = std::function<void(Game&, MouseButtonType, const Int2&, bool)>;
using MouseButtonHeldCallback = std::function<void(Game&, MouseButtonType, const Int2&, double)>;
using MouseScrollChangedCallback = std::function<void(Game&, MouseWheelScrollType, const Int2&)>;
using MouseMotionCallback = std::function<void(Game&, int, int)>;
using ApplicationExitCallback = std::function<void()>;
using WindowResizedCallback = std::function<void(int, int)>;
using RenderTargetsResetCallback = std::function<void()>;
using TextInputCallback = std::function<void(std::string_view)>;

// The listener registration the UI manager needs of the input manager: each add stores a copy of the
// callback with the name of the UI context that owns it and returns a listener ID; the input manager
// calls it only while that context is the top-most active one (or the active "Global" one).
class InputListenerRegistry
{
public:
	virtual ~InputListenerRegistry() = default;

	virtual int addInputActionListener(const std::string &actionName, const InputActionCallback &callback, const std::string &contextName) = 0;
	virtual int addMouseButtonChangedListener(const MouseButtonChangedCallback &callback, const std::string &contextName) = 0;
	virtual int addMouseButtonHeldListener(const MouseButtonHeldCallback &callback, const std::string &contextName) = 0;
	virtual int addMouseScrollChangedListener(const MouseScrollChangedCallback &callback, const std::string &contextName) = 0;
	virtual int addMouseMotionListener(const MouseMotionCallback &callback, const std::string &contextName) = 0;
	virtual int addApplicationExitListener(const ApplicationExitCallback &callback, const std::string &contextName) = 0;
	virtual int addWindowResizedListener(const WindowResizedCallback &callback, const std::string &contextName) = 0;
	virtual int addRenderTargetsResetListener(const RenderTargetsResetCallback &callback, const std::string &contextName) = 0;
	virtual int addTextInputListener(const TextInputCallback &callback, const std::string &contextName) = 0;

	// Unknown IDs are warned about. Must not destroy a callback that is running (a listener may clear its
	// own context).
	virtual void removeListener(int listenerID) = 0;
};

#endif
