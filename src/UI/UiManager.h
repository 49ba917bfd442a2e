#ifndef UI_MANAGER_H
#define UI_MANAGER_H

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "GeneratedUiTexture.h"
#include "LoadedUiTexture.h"
#include "RenderElement2D.h"
#include "UiButton.h"
#include "UiButtonInitInfo.h"
#include "UiContext.h"
#include "UiContextDefinition.h"
#include "UiContextInitInfo.h"
#include "UiElement.h"
#include "UiElementInitInfo.h"
#include "UiImage.h"
#include "UiListBox.h"
#include "UiListBoxInitInfo.h"
#include "UiScreenRegistration.h"
#include "UiTextBox.h"
#include "UiTextBoxInitInfo.h"
#include "UiTransform.h"
#include "Input/InputListenerRegistry.h"
#include "Math/Rect.h"

#include "utilities/KeyValuePool.h"
#include "utilities/Span.h"

class Game;
class Renderer;
class TextureManager;

// Every piece of on-screen interface: named contexts of pooled elements, each with a transform and one
// record of its kind, addressed by int IDs (-1 none). "Pool order" below is the pools' dense order:
// creation order until the first free, after which the last value takes the freed one's place.
// Look-ups by name take the first match in that order.
class UiManager
{
public:
	using BeginContextFunc = std::function<void(Game&)>;
	using UpdateContextFunc = std::function<void(double)>;
	using EndContextFunc = std::function<void()>;

	static constexpr const char *GlobalContextName = "Global";
private:
	KeyValuePool<int, UiContext> contexts;
	KeyValuePool<int, UiTransform> transforms;
	KeyValuePool<int, UiElement> elements;
	KeyValuePool<int, UiImage> images;
	KeyValuePool<int, UiTextBox> textBoxes;
	KeyValuePool<int, UiListBox> listBoxes;
	KeyValuePool<int, UiButton> buttons;
	std::vector<LoadedUiTexture> loadedTextures;
	std::vector<GeneratedUiTexture> generatedTextures;
	std::unordered_map<std::string, BeginContextFunc> beginContextFuncs;
	std::unordered_map<std::string, UpdateContextFunc> updateContextFuncs;
	std::unordered_map<std::string, EndContextFunc> endContextFuncs;
	std::vector<RenderElement2D> renderElementsCache;
	uint64_t contextChangeCount; // Moves whenever a context is made, freed, or switched on or off.

	// Takes element, transform and record keys and fills the parts common to every kind; the element ID.
	int allocElement(const UiElementInitInfo &initInfo, const UiContext &context, UiElementType type, const Int2 &size, int kindID);

	UiContext &getContextOfListener(const std::string &contextName);

	// The first context whose name, cut as element context names are, equals the element's; -1 when none.
	int findContextOfElement(const UiElement &element) const;

	UiTextBox &getTextBoxOfElement(int elementID);
	const UiTextBox &getTextBoxOfElement(int elementID) const;
	UiListBox &getListBoxOfElement(int elementID);
	const UiListBox &getListBoxOfElement(int elementID) const;

	// Frame update steps; false when a texture lock failed (logged).
	bool redrawTextBox(UiTextBox &textBox, Renderer &renderer, const TextureManager &textureManager);
	bool redrawListBox(UiListBox &listBox, Renderer &renderer);
	void updateContentSizes(const Renderer &renderer);
	void rebuildRenderElements(const Int2 &windowDims, double letterboxAspectRatio);

	// Drops draw-list entries whose textures no element names any more or the renderer no longer holds.
	void dropStaleRenderElements(const Renderer &renderer);

	// The active context other than "Global" of highest draw order (the earlier of equals), among the screens (the
	// contexts with an end function) or among all; -1 when none.
	int findTopMostActiveContext(bool screensOnly) const;
public:
	UiManager();

	// Registers the begin, end and update functions of every screen of the program.
	void init();

	// As init() with the given screens, in that order.
	void init(Span<const UiScreenRegistration> screens);

	// An already registered name is logged and keeps its first function.
	void setBeginContextCallback(const std::string &name, const BeginContextFunc &func);
	void setEndContextCallback(const std::string &name, const EndContextFunc &func);
	void setUpdateContextCallback(const std::string &name, const UpdateContextFunc &func);

	// Null for a name without an entry.
	const BeginContextFunc *tryGetBeginContextFunc(const std::string &name) const;
	const EndContextFunc *tryGetEndContextFunc(const std::string &name) const;
	const UpdateContextFunc *tryGetUpdateContextFunc(const std::string &name) const;

	// An active context; -1 after an error line for an empty name or a negative draw order. Duplicate
	// names are accepted (the later one is shadowed in look-ups).
	int createContext(const UiContextInitInfo &initInfo);
	void setContextEnabled(int contextID, bool enabled);

	// The first context of that name, active or not; -1 when none (an error line for an empty name).
	int getContextByName(const char *name) const;

	// The active context of highest draw order other than "Global" (the earlier of equals), else the
	// "Global" context (which may be -1).
	int getTopMostActiveContext() const;

	// Every active context, "Global" among them, in pool order.
	std::vector<int> getActiveContextIDs() const;

	// False for a context ID that was never made or is freed.
	bool isContextActive(int contextID) const;

	// The active context of highest draw order (the earlier of equals) that is a screen, one with an end function;
	// -1 when none. Pop-ups, the contexts a screen makes for itself, have none.
	int getTopMostActiveScreenContext() const;

	// Changes whenever a context is made, freed, or switched on or off (not when switched to what it already was),
	// so that a reader can tell whether the top-most context may have changed since it last looked.
	uint64_t getContextChangeCount() const;

	// Whether a context's listeners hear events: true for the active "Global" context and for the top-most
	// active one; false for empty names, unknown names and inactive contexts.
	bool isContextTopMostActive(const char *name) const;

	// Active elements of the type in the top-most active context, in pool order.
	std::vector<int> getTopMostActiveElementsOfType(UiElementType type) const;

	// Disables the top-most active context (falling back to "Global") and returns its ID; -1 after an error
	// line when there is none.
	int disableTopMostContext();

	// Frees every element of the context (and the textures text and list boxes own) and removes its
	// listeners; the context itself stays as it was.
	void clearContextElements(int contextID, InputListenerRegistry &inputRegistry, Renderer &renderer);
	void freeContext(int contextID, InputListenerRegistry &inputRegistry, Renderer &renderer);

	// Forgets everything and frees the cached textures; contexts' own textures must be freed before.
	void shutdown(Renderer &renderer);

	const UiContext &getContext(int contextID) const;
	const UiElement &getElement(int elementID) const;
	const UiTransform &getElementTransform(int elementID) const;

	// The first element of that name (names compare as cut on creation); -1 when none (an error line for
	// an empty name).
	int getElementByName(const char *name) const;

	// The transform's rectangle with the pivot applied, in the element's render space.
	Rect getTransformGlobalRect(int elementID) const;
	void setElementActive(int elementID, bool active);
	void setElementDrawOrder(int elementID, int drawOrder); // Within its context.
	void setTransformPosition(int elementID, const Int2 &position);
	void setTransformSize(int elementID, const Int2 &size); // Keeps the size type.
	void setTransformPivot(int elementID, UiPivotType pivot);

	// An image showing a texture it does not own. A Content-sized image takes the texture's size; a
	// texture the renderer doesn't know (a missing file) gives size 0 after a warning.
	int createImage(const UiElementInitInfo &initInfo, int textureID, int contextID, const Renderer &renderer);
	int getImageTextureID(int elementID) const;
	void setImageTexture(int elementID, int textureID);

	// A click region; found later by name.
	void createButton(const UiElementInitInfo &initInfo, const UiButtonInitInfo &buttonInitInfo, int contextID);
	const UiButton &getButton(int elementID) const;

	// Calls the button's callback through a copy, so a callback that frees its own context keeps running
	// on a live function.
	void invokeButtonCallback(int elementID, MouseButtonType mouseButtonType);

	// Listener registrations recorded in the named context, which must exist; removed with its elements.
	void addInputActionListener(const std::string &actionName, const InputActionCallback &callback, const std::string &contextName,
		InputListenerRegistry &inputRegistry);
	void addMouseButtonChangedListener(const MouseButtonChangedCallback &callback, const std::string &contextName, InputListenerRegistry &inputRegistry);
	void addMouseButtonHeldListener(const MouseButtonHeldCallback &callback, const std::string &contextName, InputListenerRegistry &inputRegistry);
	void addMouseScrollChangedListener(const MouseScrollChangedCallback &callback, const std::string &contextName, InputListenerRegistry &inputRegistry);
	void addMouseMotionListener(const MouseMotionCallback &callback, const std::string &contextName, InputListenerRegistry &inputRegistry);
	void addApplicationExitListener(const ApplicationExitCallback &callback, const std::string &contextName, InputListenerRegistry &inputRegistry);
	void addWindowResizedListener(const WindowResizedCallback &callback, const std::string &contextName, InputListenerRegistry &inputRegistry);
	void addRenderTargetsResetListener(const RenderTargetsResetCallback &callback, const std::string &contextName,
		InputListenerRegistry &inputRegistry);
	void addTextInputListener(const TextInputCallback &callback, const std::string &contextName, InputListenerRegistry &inputRegistry);

	// Cached UI textures, owned by the manager until shutdown: from an image and a palette, or painted
	// from a pattern at a size. -1 after an error line when one can't be made; failures aren't cached.
	int getOrAddTexture(const TextureAsset &textureAsset, const TextureAsset &paletteTextureAsset, TextureManager &textureManager,
		Renderer &renderer);
	int getOrAddTexture(UiTexturePatternType patternType, int width, int height, TextureManager &textureManager, Renderer &renderer);

	// A text box owning a texture sized for the larger of its text and worst-case text. -1 after an error
	// line when the font isn't known.
	int createTextBox(const UiElementInitInfo &initInfo, const UiTextBoxInitInfo &textBoxInitInfo, int contextID, Renderer &renderer);
	const UiTextBox &getTextBox(int elementID) const;
	std::string getTextBoxText(int elementID) const;

	// Marks the box for a redraw even when the text is the same; text beyond the texture is cut off.
	void setTextBoxText(int elementID, const std::string &text);
	void setTextBoxColor(int elementID, const Color &color); // Redrawn in the new colour.

	// A list box owning a texture of the given size. -1 after an error line when the font isn't known.
	int createListBox(const UiElementInitInfo &initInfo, const UiListBoxInitInfo &listBoxInitInfo, int contextID, Renderer &renderer);
	const UiListBox &getListBox(int elementID) const;
	int getListBoxItemCount(int elementID) const;
	void insertBackListBoxItem(int elementID, UiListBoxItem &&item);
	void eraseListBoxItem(int elementID, int index); // Keeps the highlight on a row that exists.
	void clearListBox(int elementID); // Keeps the highlight and the scroll offset.
	void setListBoxItemText(int elementID, int index, const std::string &text);
	void setListBoxItemColorOverride(int elementID, int index, const std::optional<Color> &color);
	int getListBoxHighlightedItemIndex(int elementID) const;
	void scrollListBoxDown(int elementID); // Stops where the last row ends at the box's bottom.
	void scrollListBoxUp(int elementID); // Stops at the top.

	// A row's rectangle from the transform's position, ignoring the pivot; any index is accepted.
	Rect getListBoxItemGlobalRect(int elementID, int index) const;

	// The row under a window pixel point (a Classic box maps it to 320x200 first); -1 for none.
	int getListBoxHoveredItemIndex(int elementID, const Int2 &windowPoint, const Int2 &windowDims, double letterboxAspectRatio) const;

	// Makes a layout's context (draw order 0) and everything in it. An element that can't be made is logged
	// and skipped; -1 when the context itself can't be made.
	int createContext(const UiContextDefinition &definition, InputListenerRegistry &inputRegistry, TextureManager &textureManager,
		Renderer &renderer);

	// Once per frame: the top-most screen's update function, redraws of changed text and list boxes,
	// content sizes and the draw list in window pixels, back to front. A failed texture lock ends it
	// after the redraws (logged, tried again next frame) and returns false; the draw list then keeps the
	// last frame's entries whose textures are still named by elements.
	bool update(double dt, Renderer &renderer, const TextureManager &textureManager, const Int2 &windowDims, double letterboxAspectRatio);

	// The draw list of the last update, valid until the next one.
	Span<const RenderElement2D> getRenderElements() const;

	// A left or right press at a point of the 320x200 space: the first button of the top-most context
	// under it that takes the mouse button, then, unless that button made, freed, enabled or disabled a
	// context, the first list row under it (a first click on a row only highlights it when highlighting
	// is on).
	void handleMouseButtonPressed(MouseButtonType mouseButtonType, const Int2 &point);

	// Live records per pool.
	int getContextCount() const;
	int getElementCount() const;
	int getTransformCount() const;
	int getImageCount() const;
	int getTextBoxCount() const;
	int getListBoxCount() const;
	int getButtonCount() const;
};

#endif
