#ifndef INPUT_MANAGER_H
#define INPUT_MANAGER_H

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "SDL_events.h"

#include "InputActionMap.h"
#include "InputListenerEntry.h"
#include "InputListenerRegistry.h"
#include "InputListenerType.h"
#include "InputStateSource.h"
#include "Math/Vector2i.h"

class Game;
class UiManager;
class Window;

// Turns SDL's input and window events into calls of registered listeners and into input actions of the
// active input action maps. Listeners of kinds that belong to a screen (input actions, mouse, text) are
// heard only while their UI context is the top-most active one or the "Global" one. Main thread only.
class InputManager final : public InputListenerRegistry
{
public:
	struct InputListenerLookupEntry
	{
		InputListenerType type;
		int index; // In that kind's pool.
	};

	// Motion is sampled into the previous mouse position this often.
	static constexpr double PREVIOUS_MOUSE_POSITION_SECONDS = 1.0 / 30.0;

	// Modifier bits a binding can require; the lock keys above them never count.
	static constexpr uint16_t KEY_MODIFIER_MASK = 0x0FFF;
private:
	template<typename EntryT>
	struct ListenerPool
	{
		std::vector<EntryT> entries; // Never shrinks while the manager lives.
		std::vector<int> freedIndices;
	};

	// A pool slot as it was when a frame's update began.
	struct ListenerRef
	{
		int index;
		int generation;
	};

	// The listeners an event is dispatched to: those of the contexts heard when the set was gathered.
	struct FrameListeners
	{
		std::vector<ListenerRef> inputAction, mouseButtonChanged, mouseButtonHeld, mouseScrollChanged, mouseMotion, applicationExit,
			windowResized, renderTargetsReset, textInput;
	};

	std::vector<InputActionMap> inputActionMaps;
	ListenerPool<InputActionListenerEntry> inputActionListeners;
	ListenerPool<MouseButtonChangedListenerEntry> mouseButtonChangedListeners;
	ListenerPool<MouseButtonHeldListenerEntry> mouseButtonHeldListeners;
	ListenerPool<MouseScrollChangedListenerEntry> mouseScrollChangedListeners;
	ListenerPool<MouseMotionListenerEntry> mouseMotionListeners;
	ListenerPool<ApplicationExitListenerEntry> applicationExitListeners;
	ListenerPool<WindowResizedListenerEntry> windowResizedListeners;
	ListenerPool<RenderTargetsResetListenerEntry> renderTargetsResetListeners;
	ListenerPool<TextInputListenerEntry> textInputListeners;
	std::unordered_map<int, InputListenerLookupEntry> listenerLookupEntries;
	int nextListenerID;
	std::vector<int> freedListenerIDs; // Reused last freed first.
	double pixelScale; // Window pixels per window point.
	Int2 mouseDelta;
	Int2 previousMousePosition;
	double previousMousePositionTimer;

	const Window *window; // Set by init; maps clicks to the classic screen.
	InputStateSource stateSource;
	FrameListeners frameListeners; // Kept between updates only for their storage.
	std::vector<const InputActionMap*> activeMaps; // Likewise.

	// What the listener set and the active maps were gathered from: a listener added or removed, a map switched, or a
	// context made, freed, enabled or disabled since then makes the set stale for the events after.
	uint64_t listenerChangeCount; // Moves with every listener added or removed and every map switched.
	uint64_t gatheredListenerChangeCount;
	uint64_t gatheredContextChangeCount;
	const UiManager *dispatchUiManager; // Set by each update for its dispatch.

	template<typename EntryT, typename CallbackT>
	int addListener(ListenerPool<EntryT> &pool, InputListenerType type, const CallbackT &callback, const std::string &contextName,
		const std::string *actionName);

	template<typename EntryT>
	static void releaseSlot(ListenerPool<EntryT> &pool, int index);

	// The active maps and the listeners of the contexts heard now.
	void collectFrameListeners(const UiManager &uiManager);

	// Whether a listener of the gathered set still hears the event being dispatched: one whose context has stopped
	// being the top-most (or "Global") since the set was gathered doesn't.
	bool isStillHeard(const std::string &contextName) const;

	// Calls the gathered listeners of a kind still heard, in pool order, each from a copy of its callback.
	template <typename EntryT, typename... Args>
	void callListeners(const ListenerPool<EntryT> &pool, const std::vector<ListenerRef> &refs, bool filterByContext, Args &&...args);

	// Calls the gathered input-action listeners still heard that listen for the name, in pool order.
	void callInputActionListeners(const std::string &actionName, const InputActionCallbackValues &values);

	// Held bindings of the active maps and the held mouse buttons, once per update.
	void handleHeldInputs(Game &game, uint32_t mouseButtonMask, const Int2 &mousePosition, double frameSeconds);

	void handleKeyEvent(Game &game, const SDL_KeyboardEvent &event);
	void handleMouseButtonEvent(Game &game, const SDL_MouseButtonEvent &event, UiManager &uiManager);
	void handleMouseWheelEvent(Game &game, const SDL_MouseWheelEvent &event, const Int2 &mousePosition);
	void handleEvent(Game &game, const SDL_Event &event, const Int2 &mousePosition, UiManager &uiManager);

	Int2 scaleToPixels(int x, int y) const;
public:
	InputManager();

	// Builds the default maps, learns the window's pixel scale (the window must have its renderer) and
	// stops text input.
	void init(const Window &window);

	// Pushed events leave SDL's keyboard and mouse state alone; tests replace where they are read.
	void setStateSource(const InputStateSource &stateSource);

	// Once per frame: mouse delta and sampled position, held inputs, then every pending SDL event, with
	// onFinishedProcessingEvent after each one (a UI context switch then applies before the next). Each event
	// goes to the listeners and maps of the contexts heard when it comes; once a listener has opened, closed or
	// switched a context, the rest of its event reaches only listeners still heard, and none added meanwhile.
	// Removed listeners are not heard again. While isHoldingEvents (when given) answers true before a poll, the
	// events not yet polled stay in SDL's queue for the next update.
	void update(Game &game, double frameSeconds, UiManager &uiManager, const std::function<void()> &onFinishedProcessingEvent,
	            const std::function<bool()> &isHoldingEvents = {});

	int addInputActionListener(const std::string &actionName, const InputActionCallback &callback, const std::string &contextName) override;
	int addMouseButtonChangedListener(const MouseButtonChangedCallback &callback, const std::string &contextName) override;
	int addMouseButtonHeldListener(const MouseButtonHeldCallback &callback, const std::string &contextName) override;
	int addMouseScrollChangedListener(const MouseScrollChangedCallback &callback, const std::string &contextName) override;
	int addMouseMotionListener(const MouseMotionCallback &callback, const std::string &contextName) override;
	int addApplicationExitListener(const ApplicationExitCallback &callback, const std::string &contextName) override;
	int addWindowResizedListener(const WindowResizedCallback &callback, const std::string &contextName) override;
	int addRenderTargetsResetListener(const RenderTargetsResetCallback &callback, const std::string &contextName) override;
	int addTextInputListener(const TextInputCallback &callback, const std::string &contextName) override;

	// A running listener may remove itself: it runs from a copy of its callback.
	void removeListener(int listenerID) override;

	// The first map of that name; an unknown name is a warning.
	void setInputActionMapActive(const std::string &name, bool active);
	const std::vector<InputActionMap> &getInputActionMaps() const;

	bool keyIsDown(SDL_Scancode scancode) const;
	bool mouseButtonIsDown(MouseButtonType buttonType) const;
	Int2 getMousePosition() const; // In window pixels.
	const Int2 &getMouseDelta() const;
	const Int2 &getPreviousMousePosition() const;
	void setRelativeMouseMode(bool active);
	void warpMouseToWindowCenter(); // Half the window's size in points; nothing without a window.
	void setTextInputMode(bool active);

	// The mouse-state bit of a button; fatal for anything but left and right.
	static uint32_t getMouseButtonMask(MouseButtonType buttonType);
};

#endif
