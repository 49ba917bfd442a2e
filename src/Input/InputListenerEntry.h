#ifndef INPUT_LISTENER_ENTRY_H
#define INPUT_LISTENER_ENTRY_H

#include <string>

#include "InputListenerRegistry.h"

// One slot of a listener pool. Slots are reused after removal; the generation tells a slot's current
// listener from an earlier one, so a list of slots taken at the start of a frame never reaches a
// listener added later into a reused slot.
template<typename CallbackT>
struct InputListenerEntry
{
	CallbackT callback;
	std::string contextName; // The UI context that registered it.
	bool enabled;
	int generation; // Counts the listeners this slot has held.

	InputListenerEntry()
		: enabled(false), generation(0) { }

	void init(const CallbackT &callback, const std::string &contextName)
	{
		this->callback = callback;
		this->contextName = contextName;
		this->enabled = true;
		this->generation++;
	}

	void reset()
	{
		this->callback = CallbackT();
		this->contextName.clear();
		this->enabled = false;
	}
};

struct InputActionListenerEntry : public InputListenerEntry<InputActionCallback>
{
	std::string actionName;

	void reset()
	{
		InputListenerEntry<InputActionCallback>::reset();
		this->actionName.clear();
	}
};

using MouseButtonChangedListenerEntry = InputListenerEntry<MouseButtonChangedCallback>;
using MouseButtonHeldListenerEntry = InputListenerEntry<MouseButtonHeldCallback>;
using MouseScrollChangedListenerEntry = InputListenerEntry<MouseScrollChangedCallback>;
using MouseMotionListenerEntry = InputListenerEntry<MouseMotionCallback>;
using ApplicationExitListenerEntry = InputListenerEntry<ApplicationExitCallback>;
using WindowResizedListenerEntry = InputListenerEntry<WindowResizedCallback>;
using RenderTargetsResetListenerEntry = InputListenerEntry<RenderTargetsResetCallback>;
using TextInputListenerEntry = InputListenerEntry<TextInputCallback>;

#endif
