#ifndef UI_CONTEXT_H
#define UI_CONTEXT_H

#include <string>
#include <vector>

// A named layer of interface (a screen or a pop-up) with its elements and input listeners, in creation
// order per kind.
struct UiContext
{
	std::string name;
	int drawOrder;
	bool active;

	std::vector<int> imageElementIDs;
	std::vector<int> textBoxElementIDs;
	std::vector<int> listBoxElementIDs;
	std::vector<int> buttonElementIDs;

	// Listener IDs of the input manager, per listener kind.
	std::vector<int> inputActionListenerIDs;
	std::vector<int> mouseButtonChangedListenerIDs;
	std::vector<int> mouseButtonHeldListenerIDs;
	std::vector<int> mouseScrollChangedListenerIDs;
	std::vector<int> mouseMotionListenerIDs;
	std::vector<int> applicationExitListenerIDs;
	std::vector<int> windowResizedListenerIDs;
	std::vector<int> renderTargetsResetListenerIDs;
	std::vector<int> textInputListenerIDs;

	UiContext()
		: drawOrder(0), active(false) { }
};

#endif
