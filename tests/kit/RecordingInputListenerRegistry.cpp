#include "RecordingInputListenerRegistry.h"
#include "UI/UiManager.h"

namespace TestKit
{
	int RecordingInputListenerRegistry::add(Entry &&entry)
	{
		int id;
		if (!this->freedIDs.empty())
		{
			id = this->freedIDs.back();
			this->freedIDs.pop_back();
		}
		else
		{
			id = this->nextID++;
		}

		this->entries.emplace(id, std::move(entry));
		return id;
	}

	int RecordingInputListenerRegistry::addInputActionListener(const std::string &actionName, const InputActionCallback &callback,
		const std::string &contextName)
	{
		Entry entry { Kind::InputAction, actionName, contextName, callback, { }, { }, { } };
		return this->add(std::move(entry));
	}

	int RecordingInputListenerRegistry::addMouseButtonChangedListener(const MouseButtonChangedCallback&, const std::string &contextName)
	{
		return this->add(Entry { Kind::MouseButtonChanged, { }, contextName, { }, { }, { }, { } });
	}

	int RecordingInputListenerRegistry::addMouseButtonHeldListener(const MouseButtonHeldCallback&, const std::string &contextName)
	{
		return this->add(Entry { Kind::MouseButtonHeld, { }, contextName, { }, { }, { }, { } });
	}

	int RecordingInputListenerRegistry::addMouseScrollChangedListener(const MouseScrollChangedCallback&, const std::string &contextName)
	{
		return this->add(Entry { Kind::MouseScrollChanged, { }, contextName, { }, { }, { }, { } });
	}

	int RecordingInputListenerRegistry::addMouseMotionListener(const MouseMotionCallback&, const std::string &contextName)
	{
		return this->add(Entry { Kind::MouseMotion, { }, contextName, { }, { }, { }, { } });
	}

	int RecordingInputListenerRegistry::addApplicationExitListener(const ApplicationExitCallback &callback, const std::string &contextName)
	{
		return this->add(Entry { Kind::ApplicationExit, { }, contextName, { }, callback, { }, { } });
	}

	int RecordingInputListenerRegistry::addWindowResizedListener(const WindowResizedCallback &callback, const std::string &contextName)
	{
		return this->add(Entry { Kind::WindowResized, { }, contextName, { }, { }, callback, { } });
	}

	int RecordingInputListenerRegistry::addRenderTargetsResetListener(const RenderTargetsResetCallback&, const std::string &contextName)
	{
		return this->add(Entry { Kind::RenderTargetsReset, { }, contextName, { }, { }, { }, { } });
	}

	int RecordingInputListenerRegistry::addTextInputListener(const TextInputCallback &callback, const std::string &contextName)
	{
		return this->add(Entry { Kind::TextInput, { }, contextName, { }, { }, { }, callback });
	}

	void RecordingInputListenerRegistry::removeListener(int listenerID)
	{
		if (this->entries.erase(listenerID) == 0)
		{
			this->removals.emplace_back("unknown " + std::to_string(listenerID));
			return;
		}

		this->removals.emplace_back("remove " + std::to_string(listenerID));
		this->freedIDs.emplace_back(listenerID);
	}

	int RecordingInputListenerRegistry::getCount() const
	{
		return static_cast<int>(this->entries.size());
	}

	const RecordingInputListenerRegistry::Entry *RecordingInputListenerRegistry::tryGetEntry(int listenerID) const
	{
		const auto iter = this->entries.find(listenerID);
		return (iter != this->entries.end()) ? &iter->second : nullptr;
	}

	int RecordingInputListenerRegistry::dispatchInputAction(const std::string &actionName, const UiManager &uiManager)
	{
		// The listeners are chosen before any runs, as the input manager fixes its lists for the frame.
		std::vector<InputActionCallback> callbacks;
		for (const auto &[id, entry] : this->entries)
		{
			if ((entry.kind == Kind::InputAction) && (entry.actionName == actionName) && uiManager.isContextTopMostActive(entry.contextName.c_str()))
			{
				callbacks.emplace_back(entry.inputAction);
			}
		}

		for (const InputActionCallback &callback : callbacks)
		{
			callback(InputActionCallbackValues(nullptr, true, false, false));
		}

		return static_cast<int>(callbacks.size());
	}

	int RecordingInputListenerRegistry::dispatchApplicationExit()
	{
		std::vector<ApplicationExitCallback> callbacks;
		for (const auto &[id, entry] : this->entries)
		{
			if (entry.kind == Kind::ApplicationExit)
			{
				callbacks.emplace_back(entry.applicationExit);
			}
		}

		for (const ApplicationExitCallback &callback : callbacks)
		{
			callback();
		}

		return static_cast<int>(callbacks.size());
	}
}
