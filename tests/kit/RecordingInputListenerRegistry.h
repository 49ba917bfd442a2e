#ifndef RECORDING_INPUT_LISTENER_REGISTRY_H
#define RECORDING_INPUT_LISTENER_REGISTRY_H

#include <map>
#include <string>
#include <vector>

#include "Input/InputListenerRegistry.h"

class UiManager;

namespace TestKit
{
	// Keeps listeners by ID as the input manager does (freed IDs reused last freed first) and dispatches
	// them on request, with the input manager's rule that only listeners of a context the UI manager calls
	// top-most hear events. Callbacks run through copies, so a listener may clear its own context.
	class RecordingInputListenerRegistry final : public InputListenerRegistry
	{
	public:
		enum class Kind
		{
			InputAction, MouseButtonChanged, MouseButtonHeld, MouseScrollChanged, MouseMotion, ApplicationExit, WindowResized,
			RenderTargetsReset, TextInput
		};

		struct Entry
		{
			Kind kind;
			std::string actionName;
			std::string contextName;
			InputActionCallback inputAction;
			ApplicationExitCallback applicationExit;
			WindowResizedCallback windowResized;
			TextInputCallback textInput;
		};
	private:
		std::map<int, Entry> entries;
		std::vector<int> freedIDs;
		int nextID = 0;

		int add(Entry &&entry);
	public:
		std::vector<std::string> removals; // "remove <ID>" per call, "unknown <ID>" for IDs it didn't hold.

		int addInputActionListener(const std::string &actionName, const InputActionCallback &callback, const std::string &contextName) override;
		int addMouseButtonChangedListener(const MouseButtonChangedCallback &callback, const std::string &contextName) override;
		int addMouseButtonHeldListener(const MouseButtonHeldCallback &callback, const std::string &contextName) override;
		int addMouseScrollChangedListener(const MouseScrollChangedCallback &callback, const std::string &contextName) override;
		int addMouseMotionListener(const MouseMotionCallback &callback, const std::string &contextName) override;
		int addApplicationExitListener(const ApplicationExitCallback &callback, const std::string &contextName) override;
		int addWindowResizedListener(const WindowResizedCallback &callback, const std::string &contextName) override;
		int addRenderTargetsResetListener(const RenderTargetsResetCallback &callback, const std::string &contextName) override;
		int addTextInputListener(const TextInputCallback &callback, const std::string &contextName) override;
		void removeListener(int listenerID) override;

		int getCount() const;
		const Entry *tryGetEntry(int listenerID) const;

		// Calls, in ID order, the input-action listeners of that name whose context is top-most; how many ran.
		int dispatchInputAction(const std::string &actionName, const UiManager &uiManager);

		// Calls every application-exit listener, whatever its context (as the input manager does).
		int dispatchApplicationExit();
	};
}

#endif
