#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include <unordered_set>

#include "FontLibrary.h"
#include "GuiUtils.h"
#include "TextRenderUtils.h"
#include "UiLibrary.h"
#include "UiManager.h"
#include "UiScreenTable.h"
#include "Assets/TextureManager.h"
#include "Assets/TextureUtils.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"

namespace
{
	bool isEmptyName(const char *name)
	{
		return (name == nullptr) || (name[0] == '\0');
	}

	void assertElementType(const UiElement &element, UiElementType type)
	{
		static constexpr const char *conditionTexts[] =
		{
			"element.type == UiElementType::Image",
			"element.type == UiElementType::TextBox",
			"element.type == UiElementType::ListBox",
			"element.type == UiElementType::Button"
		};

		Debug::assertCondition(__FILE__, __LINE__, element.type == type, conditionTexts[static_cast<int>(type)]);
	}

	const FontLibrary &getFontLibrary()
	{
		return Singleton<FontLibrary>::getInstance();
	}

	// After rows were removed: the highlight stays on a row that exists.
	void clampHighlightAfterErase(UiListBox &listBox)
	{
		const int count = static_cast<int>(listBox.items.size());
		if (listBox.highlightedIndex == count)
		{
			listBox.highlightedIndex = (count < 2) ? 0 : (count - 1);
		}
	}

	void eraseFirst(std::vector<int> &ids, int id)
	{
		const auto iter = std::find(ids.begin(), ids.end(), id);
		if (iter != ids.end())
		{
			ids.erase(iter);
		}
	}
}

UiManager::UiManager() : contextChangeCount(0) {}

void UiManager::init()
{
	this->init(UiScreenTable::getRegistrations());
}

void UiManager::init(Span<const UiScreenRegistration> screens)
{
	for (const UiScreenRegistration &screen : screens)
	{
		this->setBeginContextCallback(screen.contextName, screen.beginFunc);
		this->setEndContextCallback(screen.contextName, screen.endFunc);
		this->setUpdateContextCallback(screen.contextName, screen.updateFunc);
	}
}

void UiManager::setBeginContextCallback(const std::string &name, const BeginContextFunc &func)
{
	if (!this->beginContextFuncs.emplace(name, func).second)
	{
		DebugLogErrorFormat("Already set begin context callback for %s.", name.c_str());
	}
}

void UiManager::setEndContextCallback(const std::string &name, const EndContextFunc &func)
{
	if (!this->endContextFuncs.emplace(name, func).second)
	{
		DebugLogErrorFormat("Already set end context callback for %s.", name.c_str());
	}
}

void UiManager::setUpdateContextCallback(const std::string &name, const UpdateContextFunc &func)
{
	if (!this->updateContextFuncs.emplace(name, func).second)
	{
		DebugLogErrorFormat("Already set update context callback for %s.", name.c_str());
	}
}

const UiManager::BeginContextFunc *UiManager::tryGetBeginContextFunc(const std::string &name) const
{
	const auto iter = this->beginContextFuncs.find(name);
	return (iter != this->beginContextFuncs.end()) ? &iter->second : nullptr;
}

const UiManager::EndContextFunc *UiManager::tryGetEndContextFunc(const std::string &name) const
{
	const auto iter = this->endContextFuncs.find(name);
	return (iter != this->endContextFuncs.end()) ? &iter->second : nullptr;
}

const UiManager::UpdateContextFunc *UiManager::tryGetUpdateContextFunc(const std::string &name) const
{
	const auto iter = this->updateContextFuncs.find(name);
	return (iter != this->updateContextFuncs.end()) ? &iter->second : nullptr;
}

int UiManager::createContext(const UiContextInitInfo &initInfo)
{
	if (initInfo.name.empty())
	{
		DebugLogError("Can't create context with no name.");
		return -1;
	}

	if (initInfo.drawOrder < 0)
	{
		DebugLogErrorFormat("Can't create context with negative draw order %d.", initInfo.drawOrder);
		return -1;
	}

	const int contextID = this->contexts.alloc();
	UiContext &context = this->contexts.get(contextID);
	context.name = initInfo.name;
	context.drawOrder = initInfo.drawOrder;
	context.active = true;
	this->contextChangeCount++;
	return contextID;
}

void UiManager::setContextEnabled(int contextID, bool enabled)
{
	UiContext &context = this->contexts.get(contextID);
	if (context.active != enabled)
	{
		context.active = enabled;
		this->contextChangeCount++;
	}
}

int UiManager::getContextByName(const char *name) const
{
	if (isEmptyName(name))
	{
		DebugLogError("Can't search for context with no name.");
		return -1;
	}

	for (int i = 0; i < this->contexts.getCount(); i++)
	{
		const int contextID = this->contexts.getKey(i);
		if (this->contexts.get(contextID).name == name)
		{
			return contextID;
		}
	}

	return -1;
}

int UiManager::findContextOfElement(const UiElement &element) const
{
	for (int i = 0; i < this->contexts.getCount(); i++)
	{
		const int contextID = this->contexts.getKey(i);
		const std::string &name = this->contexts.get(contextID).name;
		const std::string_view cutName = std::string_view(name).substr(0, UiElement::MAX_CONTEXT_NAME_LENGTH);
		if (cutName == element.contextName)
		{
			return contextID;
		}
	}

	return -1;
}

int UiManager::findTopMostActiveContext(bool screensOnly) const
{
	int candidateID = -1;
	int candidateDrawOrder = 0;
	for (int i = 0; i < this->contexts.getCount(); i++)
	{
		const int contextID = this->contexts.getKey(i);
		const UiContext &context = this->contexts.get(contextID);
		if (!context.active || (context.name == GlobalContextName) ||
		    (screensOnly && (this->tryGetEndContextFunc(context.name) == nullptr)))
		{
			continue;
		}

		if ((candidateID < 0) || (context.drawOrder > candidateDrawOrder))
		{
			candidateID = contextID;
			candidateDrawOrder = context.drawOrder;
		}
	}

	return candidateID;
}

int UiManager::getTopMostActiveContext() const
{
	const int contextID = this->findTopMostActiveContext(false);
	return (contextID >= 0) ? contextID : this->getContextByName(GlobalContextName);
}

std::vector<int> UiManager::getActiveContextIDs() const
{
	std::vector<int> contextIDs;
	for (int i = 0; i < this->contexts.getCount(); i++)
	{
		const int contextID = this->contexts.getKey(i);
		if (this->contexts.get(contextID).active)
		{
			contextIDs.emplace_back(contextID);
		}
	}

	return contextIDs;
}

bool UiManager::isContextActive(int contextID) const
{
	const UiContext *context = this->contexts.tryGet(contextID);
	return (context != nullptr) && context->active;
}

int UiManager::getTopMostActiveScreenContext() const
{
	return this->findTopMostActiveContext(true);
}

uint64_t UiManager::getContextChangeCount() const
{
	return this->contextChangeCount;
}

bool UiManager::isContextTopMostActive(const char *name) const
{
	if (isEmptyName(name))
	{
		return false;
	}

	// Asked for every listener, also of contexts that were never made or are already freed.
	const int contextID = this->getContextByName(name);
	if (contextID < 0)
	{
		return false;
	}

	const UiContext &context = this->contexts.get(contextID);
	if (!context.active)
	{
		return false;
	}

	if (context.name == GlobalContextName)
	{
		return true;
	}

	return contextID == this->getTopMostActiveContext();
}

std::vector<int> UiManager::getTopMostActiveElementsOfType(UiElementType type) const
{
	std::vector<int> elementIDs;
	const int topMostContextID = this->getTopMostActiveContext();
	if (topMostContextID < 0)
	{
		return elementIDs;
	}

	for (int i = 0; i < this->elements.getCount(); i++)
	{
		const int elementID = this->elements.getKey(i);
		const UiElement &element = this->elements.get(elementID);
		if (element.active && (element.type == type) && (this->findContextOfElement(element) == topMostContextID))
		{
			elementIDs.emplace_back(elementID);
		}
	}

	return elementIDs;
}

int UiManager::disableTopMostContext()
{
	const int contextID = this->getTopMostActiveContext();
	if (contextID < 0)
	{
		DebugLogError("No top-most context to disable.");
		return -1;
	}

	// Only "Global" may already be off.
	this->setContextEnabled(contextID, false);
	return contextID;
}

void UiManager::clearContextElements(int contextID, InputListenerRegistry &inputRegistry, Renderer &renderer)
{
	std::vector<int> UiContext::*const elementLists[] =
	{
		&UiContext::imageElementIDs, &UiContext::textBoxElementIDs, &UiContext::listBoxElementIDs, &UiContext::buttonElementIDs
	};

	constexpr UiElementType elementTypes[] = { UiElementType::Image, UiElementType::TextBox, UiElementType::ListBox, UiElementType::Button };

	for (int kind = 0; kind < 4; kind++)
	{
		// A copy: the list shrinks as elements leave it.
		const std::vector<int> elementIDs = this->contexts.get(contextID).*elementLists[kind];
		for (auto iter = elementIDs.rbegin(); iter != elementIDs.rend(); ++iter)
		{
			const int elementID = *iter;
			const UiElement element = this->elements.get(elementID);
			assertElementType(element, elementTypes[kind]);

			const int ownerContextID = this->findContextOfElement(element);
			if (ownerContextID >= 0)
			{
				eraseFirst(this->contexts.get(ownerContextID).*elementLists[kind], elementID);
			}

			switch (element.type)
			{
			case UiElementType::Image:
				this->images.free(element.kindID);
				break;
			case UiElementType::TextBox:
			{
				UiTextBox &textBox = this->textBoxes.get(element.kindID);
				renderer.freeUiTexture(textBox.textureID);
				textBox.textureID = -1;
				this->textBoxes.free(element.kindID);
				break;
			}
			case UiElementType::ListBox:
			{
				UiListBox &listBox = this->listBoxes.get(element.kindID);
				renderer.freeUiTexture(listBox.textureID);
				listBox.textureID = -1;
				this->listBoxes.free(element.kindID);
				break;
			}
			case UiElementType::Button:
				this->buttons.free(element.kindID);
				break;
			}

			this->transforms.free(element.transformID);
			this->elements.free(elementID);
		}

		// An element's name look-up can find an earlier context of the same name; its IDs are gone either way.
		(this->contexts.get(contextID).*elementLists[kind]).clear();
	}

	std::vector<int> UiContext::*const listenerLists[] =
	{
		&UiContext::inputActionListenerIDs, &UiContext::mouseButtonChangedListenerIDs, &UiContext::mouseButtonHeldListenerIDs,
		&UiContext::mouseScrollChangedListenerIDs, &UiContext::mouseMotionListenerIDs, &UiContext::applicationExitListenerIDs,
		&UiContext::windowResizedListenerIDs, &UiContext::renderTargetsResetListenerIDs, &UiContext::textInputListenerIDs
	};

	for (std::vector<int> UiContext::*listenerList : listenerLists)
	{
		// Moved out first: a registry may call back into this manager while removing.
		const std::vector<int> listenerIDs = std::move(this->contexts.get(contextID).*listenerList);
		(this->contexts.get(contextID).*listenerList).clear();
		for (const int listenerID : listenerIDs)
		{
			inputRegistry.removeListener(listenerID);
		}
	}
}

void UiManager::freeContext(int contextID, InputListenerRegistry &inputRegistry, Renderer &renderer)
{
	this->clearContextElements(contextID, inputRegistry, renderer);
	this->contexts.free(contextID);
	this->contextChangeCount++;
}

void UiManager::shutdown(Renderer &renderer)
{
	this->contexts.clear();
	this->contextChangeCount++;
	this->transforms.clear();
	this->elements.clear();
	this->images.clear();
	this->textBoxes.clear();
	this->listBoxes.clear();
	this->buttons.clear();

	for (const LoadedUiTexture &texture : this->loadedTextures)
	{
		renderer.freeUiTexture(texture.textureID);
	}

	for (const GeneratedUiTexture &texture : this->generatedTextures)
	{
		renderer.freeUiTexture(texture.textureID);
	}

	this->loadedTextures.clear();
	this->generatedTextures.clear();
	this->beginContextFuncs.clear();
	this->updateContextFuncs.clear();
	this->endContextFuncs.clear();
	this->renderElementsCache.clear();
}

const UiContext &UiManager::getContext(int contextID) const
{
	return this->contexts.get(contextID);
}

const UiElement &UiManager::getElement(int elementID) const
{
	return this->elements.get(elementID);
}

const UiTransform &UiManager::getElementTransform(int elementID) const
{
	return this->transforms.get(this->elements.get(elementID).transformID);
}

int UiManager::getElementByName(const char *name) const
{
	if (isEmptyName(name))
	{
		DebugLogError("Can't search for element with no name.");
		return -1;
	}

	for (int i = 0; i < this->elements.getCount(); i++)
	{
		const int elementID = this->elements.getKey(i);
		if (std::strcmp(this->elements.get(elementID).name, name) == 0)
		{
			return elementID;
		}
	}

	return -1;
}

Rect UiManager::getTransformGlobalRect(int elementID) const
{
	const UiTransform &transform = this->getElementTransform(elementID);
	const Int2 offset = GuiUtils::makePivotOffset(transform.pivot, transform.size.x, transform.size.y);
	return Rect(transform.position.x + offset.x, transform.position.y + offset.y, transform.size.x, transform.size.y);
}

void UiManager::setElementActive(int elementID, bool active)
{
	this->elements.get(elementID).active = active;
}

void UiManager::setElementDrawOrder(int elementID, int drawOrder)
{
	this->elements.get(elementID).drawOrder = drawOrder;
}

void UiManager::setTransformPosition(int elementID, const Int2 &position)
{
	this->transforms.get(this->elements.get(elementID).transformID).position = position;
}

void UiManager::setTransformSize(int elementID, const Int2 &size)
{
	this->transforms.get(this->elements.get(elementID).transformID).size = size;
}

void UiManager::setTransformPivot(int elementID, UiPivotType pivot)
{
	this->transforms.get(this->elements.get(elementID).transformID).pivot = pivot;
}

int UiManager::allocElement(const UiElementInitInfo &initInfo, const UiContext &context, UiElementType type, const Int2 &size, int kindID)
{
	const int transformID = this->transforms.alloc();
	UiTransform &transform = this->transforms.get(transformID);
	transform.position = initInfo.position;
	transform.size = size;
	transform.sizeType = initInfo.sizeType;
	transform.pivot = initInfo.pivot;
	transform.parentTransformID = -1;

	const int elementID = this->elements.alloc();
	UiElement &element = this->elements.get(elementID);
	element.setName(initInfo.name);
	element.setContextName(context.name);
	element.clipRect = initInfo.clipRect;
	element.drawOrder = initInfo.drawOrder;
	element.renderSpace = initInfo.renderSpace;
	element.transformID = transformID;
	element.active = true;
	element.type = type;
	element.kindID = kindID;
	return elementID;
}

int UiManager::createImage(const UiElementInitInfo &initInfo, int textureID, int contextID, const Renderer &renderer)
{
	const UiContext &context = this->contexts.get(contextID);

	Int2 size = initInfo.size;
	if (initInfo.sizeType == UiTransformSizeType::Content)
	{
		const std::optional<Int2> textureDims = (textureID >= 0) ? renderer.tryGetUiTextureDims(textureID) : std::nullopt;
		if (textureDims.has_value())
		{
			size = *textureDims;
		}
		else
		{
			// Usually a missing image file; the image stays, empty, rather than ending the program.
			DebugLogWarningFormat("No UI texture %d to size image \"%s\" (context %s) by.", textureID, initInfo.name.c_str(),
				context.name.c_str());
			size = Int2(0, 0);
		}
	}

	const int imageID = this->images.alloc();
	this->images.get(imageID).textureID = textureID;
	const int elementID = this->allocElement(initInfo, context, UiElementType::Image, size, imageID);
	this->contexts.get(contextID).imageElementIDs.emplace_back(elementID);
	return elementID;
}

int UiManager::getImageTextureID(int elementID) const
{
	const UiElement &element = this->elements.get(elementID);
	assertElementType(element, UiElementType::Image);
	return this->images.get(element.kindID).textureID;
}

void UiManager::setImageTexture(int elementID, int textureID)
{
	const UiElement &element = this->elements.get(elementID);
	assertElementType(element, UiElementType::Image);
	this->images.get(element.kindID).textureID = textureID;
}

void UiManager::createButton(const UiElementInitInfo &initInfo, const UiButtonInitInfo &buttonInitInfo, int contextID)
{
	const UiContext &context = this->contexts.get(contextID);
	const int buttonID = this->buttons.alloc();
	UiButton &button = this->buttons.get(buttonID);
	button.mouseButtonFlags = buttonInitInfo.mouseButtonFlags;
	button.callback = buttonInitInfo.callback ? buttonInitInfo.callback : [](MouseButtonType) { };
	button.contentElementName = buttonInitInfo.contentElementName;

	// The given size is kept even for Content: the frame update replaces it by the content element's.
	const int elementID = this->allocElement(initInfo, context, UiElementType::Button, initInfo.size, buttonID);
	this->contexts.get(contextID).buttonElementIDs.emplace_back(elementID);
}

const UiButton &UiManager::getButton(int elementID) const
{
	const UiElement &element = this->elements.get(elementID);
	assertElementType(element, UiElementType::Button);
	return this->buttons.get(element.kindID);
}

void UiManager::invokeButtonCallback(int elementID, MouseButtonType mouseButtonType)
{
	const std::function<void(MouseButtonType)> callback = this->getButton(elementID).callback;
	callback(mouseButtonType);
}

UiContext &UiManager::getContextOfListener(const std::string &contextName)
{
	// A name no context has ends the program through the pool's index check.
	const int contextID = contextName.empty() ? -1 : this->getContextByName(contextName.c_str());
	return this->contexts.get(contextID);
}

void UiManager::addInputActionListener(const std::string &actionName, const InputActionCallback &callback, const std::string &contextName,
	InputListenerRegistry &inputRegistry)
{
	UiContext &context = this->getContextOfListener(contextName);
	context.inputActionListenerIDs.emplace_back(inputRegistry.addInputActionListener(actionName, callback, contextName));
}

void UiManager::addMouseButtonChangedListener(const MouseButtonChangedCallback &callback, const std::string &contextName,
	InputListenerRegistry &inputRegistry)
{
	UiContext &context = this->getContextOfListener(contextName);
	context.mouseButtonChangedListenerIDs.emplace_back(inputRegistry.addMouseButtonChangedListener(callback, contextName));
}

void UiManager::addMouseButtonHeldListener(const MouseButtonHeldCallback &callback, const std::string &contextName,
	InputListenerRegistry &inputRegistry)
{
	UiContext &context = this->getContextOfListener(contextName);
	context.mouseButtonHeldListenerIDs.emplace_back(inputRegistry.addMouseButtonHeldListener(callback, contextName));
}

void UiManager::addMouseScrollChangedListener(const MouseScrollChangedCallback &callback, const std::string &contextName,
	InputListenerRegistry &inputRegistry)
{
	UiContext &context = this->getContextOfListener(contextName);
	context.mouseScrollChangedListenerIDs.emplace_back(inputRegistry.addMouseScrollChangedListener(callback, contextName));
}

void UiManager::addMouseMotionListener(const MouseMotionCallback &callback, const std::string &contextName, InputListenerRegistry &inputRegistry)
{
	UiContext &context = this->getContextOfListener(contextName);
	context.mouseMotionListenerIDs.emplace_back(inputRegistry.addMouseMotionListener(callback, contextName));
}

void UiManager::addApplicationExitListener(const ApplicationExitCallback &callback, const std::string &contextName,
	InputListenerRegistry &inputRegistry)
{
	UiContext &context = this->getContextOfListener(contextName);
	context.applicationExitListenerIDs.emplace_back(inputRegistry.addApplicationExitListener(callback, contextName));
}

void UiManager::addWindowResizedListener(const WindowResizedCallback &callback, const std::string &contextName,
	InputListenerRegistry &inputRegistry)
{
	UiContext &context = this->getContextOfListener(contextName);
	context.windowResizedListenerIDs.emplace_back(inputRegistry.addWindowResizedListener(callback, contextName));
}

void UiManager::addRenderTargetsResetListener(const RenderTargetsResetCallback &callback, const std::string &contextName,
	InputListenerRegistry &inputRegistry)
{
	UiContext &context = this->getContextOfListener(contextName);
	context.renderTargetsResetListenerIDs.emplace_back(inputRegistry.addRenderTargetsResetListener(callback, contextName));
}

void UiManager::addTextInputListener(const TextInputCallback &callback, const std::string &contextName, InputListenerRegistry &inputRegistry)
{
	UiContext &context = this->getContextOfListener(contextName);
	context.textInputListenerIDs.emplace_back(inputRegistry.addTextInputListener(callback, contextName));
}

int UiManager::getOrAddTexture(const TextureAsset &textureAsset, const TextureAsset &paletteTextureAsset, TextureManager &textureManager,
	Renderer &renderer)
{
	for (const LoadedUiTexture &texture : this->loadedTextures)
	{
		if ((texture.textureAsset == textureAsset) && (texture.paletteTextureAsset == paletteTextureAsset))
		{
			return texture.textureID;
		}
	}

	int textureID = -1;
	if (!TextureUtils::tryAllocUiTexture(textureAsset, paletteTextureAsset, textureManager, renderer, &textureID))
	{
		DebugLogErrorFormat("Couldn't create UI texture \"%s\" with palette \"%s\".", textureAsset.filename.c_str(),
			paletteTextureAsset.filename.c_str());
		return -1;
	}

	this->loadedTextures.emplace_back(textureAsset, paletteTextureAsset, textureID);
	return textureID;
}

int UiManager::getOrAddTexture(UiTexturePatternType patternType, int width, int height, TextureManager &textureManager, Renderer &renderer)
{
	for (const GeneratedUiTexture &texture : this->generatedTextures)
	{
		if ((texture.patternType == patternType) && (texture.width == width) && (texture.height == height))
		{
			return texture.textureID;
		}
	}

	// A pattern has a minimum size, so the surface may be larger than asked; the texture takes its size.
	const Surface surface = TextureUtils::generate(patternType, width, height, textureManager);
	const int surfaceWidth = surface.getWidth();
	const int surfaceHeight = surface.getHeight();
	const int textureID = surface.isValid() ? renderer.createUiTexture(surfaceWidth, surfaceHeight) : -1;
	if (textureID < 0)
	{
		DebugLogError("Couldn't create UI texture from surface.");
		DebugLogErrorFormat("Couldn't generate UI texture with pattern %d and dimensions %dx%d.", static_cast<int>(patternType), width, height);
		return -1;
	}

	// Rows of a surface may be padded; the texture wants them packed.
	const int rowBytes = surfaceWidth * 4;
	std::vector<std::byte> texels(static_cast<size_t>(rowBytes) * surfaceHeight);
	const auto *srcPixels = static_cast<const std::byte*>(surface.getPixels());
	for (int y = 0; y < surfaceHeight; y++)
	{
		std::memcpy(texels.data() + (static_cast<size_t>(y) * rowBytes), srcPixels + (static_cast<size_t>(y) * surface.getSurface()->pitch),
			rowBytes);
	}

	if (!renderer.populateUiTexture(textureID, Span<const std::byte>(texels.data(), static_cast<int>(texels.size())), nullptr))
	{
		DebugLogError("Couldn't populate UI texture from surface.");
	}

	this->generatedTextures.emplace_back(patternType, width, height, textureID);
	return textureID;
}

int UiManager::getContextCount() const
{
	return this->contexts.getCount();
}

int UiManager::getElementCount() const
{
	return this->elements.getCount();
}

int UiManager::getTransformCount() const
{
	return this->transforms.getCount();
}

int UiManager::getImageCount() const
{
	return this->images.getCount();
}

int UiManager::getTextBoxCount() const
{
	return this->textBoxes.getCount();
}

int UiManager::getListBoxCount() const
{
	return this->listBoxes.getCount();
}

int UiManager::getButtonCount() const
{
	return this->buttons.getCount();
}


UiTextBox &UiManager::getTextBoxOfElement(int elementID)
{
	const UiElement &element = this->elements.get(elementID);
	assertElementType(element, UiElementType::TextBox);
	return this->textBoxes.get(element.kindID);
}

const UiTextBox &UiManager::getTextBoxOfElement(int elementID) const
{
	const UiElement &element = this->elements.get(elementID);
	assertElementType(element, UiElementType::TextBox);
	return this->textBoxes.get(element.kindID);
}

UiListBox &UiManager::getListBoxOfElement(int elementID)
{
	const UiElement &element = this->elements.get(elementID);
	assertElementType(element, UiElementType::ListBox);
	return this->listBoxes.get(element.kindID);
}

const UiListBox &UiManager::getListBoxOfElement(int elementID) const
{
	const UiElement &element = this->elements.get(elementID);
	assertElementType(element, UiElementType::ListBox);
	return this->listBoxes.get(element.kindID);
}

int UiManager::createTextBox(const UiElementInitInfo &initInfo, const UiTextBoxInitInfo &textBoxInitInfo, int contextID, Renderer &renderer)
{
	const UiContext &context = this->contexts.get(contextID);
	int fontDefIndex = -1;
	const FontLibrary &fontLibrary = getFontLibrary();
	if (!fontLibrary.tryGetDefinitionIndex(textBoxInitInfo.fontName.c_str(), &fontDefIndex))
	{
		DebugLogErrorFormat("Couldn't get font definition index for \"%s\".", textBoxInitInfo.fontName.c_str());
		return -1;
	}

	const FontDefinition &font = fontLibrary.getDefinition(fontDefIndex);
	const TextRenderShadowInfo *shadow = textBoxInitInfo.shadow.has_value() ? &(*textBoxInitInfo.shadow) : nullptr;
	const TextRenderTextureGenInfo textInfo = TextRenderUtils::makeTextureGenInfo(textBoxInitInfo.text, font, shadow,
		textBoxInitInfo.lineSpacing);
	int textureWidth = textInfo.width;
	int textureHeight = textInfo.height;
	if (!textBoxInitInfo.worstCaseText.empty())
	{
		const TextRenderTextureGenInfo worstCaseInfo = TextRenderUtils::makeTextureGenInfo(textBoxInitInfo.worstCaseText, font, shadow,
			textBoxInitInfo.lineSpacing);
		if ((worstCaseInfo.width < textInfo.width) || (worstCaseInfo.height < textInfo.height))
		{
			DebugLogWarningFormat("Text box texture %dx%d is bigger than worst case text %dx%d, worst case text should be lengthened (text: %s).",
				textInfo.width, textInfo.height, worstCaseInfo.width, worstCaseInfo.height, textBoxInitInfo.text.c_str());
		}

		textureWidth = std::max(textInfo.width, worstCaseInfo.width);
		textureHeight = std::max(textInfo.height, worstCaseInfo.height);
	}

	// Checked before the renderer sees the sizes, so the failure names what is wrong.
	Debug::assertCondition(__FILE__, __LINE__, textureWidth > 0, "textureWidth > 0");
	Debug::assertCondition(__FILE__, __LINE__, textureHeight > 0, "textureHeight > 0");
	Debug::assertCondition(__FILE__, __LINE__, textBoxInitInfo.lineSpacing >= 0, "lineSpacing >= 0");
	const int textureID = renderer.createUiTexture(textureWidth, textureHeight);
	Debug::assertCondition(__FILE__, __LINE__, textureID >= 0, "textureID >= 0");

	const int textBoxID = this->textBoxes.alloc();
	UiTextBox &textBox = this->textBoxes.get(textBoxID);
	textBox.text = textBoxInitInfo.text;
	textBox.dirty = true;
	textBox.textureID = textureID;
	textBox.textureWidth = textureWidth;
	textBox.textureHeight = textureHeight;
	textBox.fontDefIndex = fontDefIndex;
	textBox.textColor = textBoxInitInfo.textColor;
	textBox.paletteID = textBoxInitInfo.paletteID;
	textBox.alignment = textBoxInitInfo.alignment;
	textBox.shadow = textBoxInitInfo.shadow;
	textBox.lineSpacing = textBoxInitInfo.lineSpacing;

	const Int2 size = (initInfo.sizeType == UiTransformSizeType::Manual) ? initInfo.size : Int2(textureWidth, textureHeight);
	const int elementID = this->allocElement(initInfo, context, UiElementType::TextBox, size, textBoxID);
	this->contexts.get(contextID).textBoxElementIDs.emplace_back(elementID);
	return elementID;
}

const UiTextBox &UiManager::getTextBox(int elementID) const
{
	return this->getTextBoxOfElement(elementID);
}

std::string UiManager::getTextBoxText(int elementID) const
{
	return this->getTextBoxOfElement(elementID).text;
}

void UiManager::setTextBoxText(int elementID, const std::string &text)
{
	UiTextBox &textBox = this->getTextBoxOfElement(elementID);
	textBox.text = text;
	textBox.dirty = true;
}

void UiManager::setTextBoxColor(int elementID, const Color &color)
{
	UiTextBox &textBox = this->getTextBoxOfElement(elementID);
	textBox.textColor = color;
	textBox.dirty = true;
}

int UiManager::createListBox(const UiElementInitInfo &initInfo, const UiListBoxInitInfo &listBoxInitInfo, int contextID, Renderer &renderer)
{
	const UiContext &context = this->contexts.get(contextID);
	int fontDefIndex = -1;
	if (!getFontLibrary().tryGetDefinitionIndex(listBoxInitInfo.fontName.c_str(), &fontDefIndex))
	{
		DebugLogErrorFormat("Couldn't get font definition index for \"%s\".", listBoxInitInfo.fontName.c_str());
		return -1;
	}

	Debug::assertCondition(__FILE__, __LINE__, listBoxInitInfo.textureWidth > 0, "textureWidth > 0");
	Debug::assertCondition(__FILE__, __LINE__, listBoxInitInfo.textureHeight > 0, "textureHeight > 0");
	Debug::assertCondition(__FILE__, __LINE__, listBoxInitInfo.itemPixelSpacing >= 0, "itemPixelSpacing >= 0");
	Debug::assertCondition(__FILE__, __LINE__, listBoxInitInfo.scrollDeltaScale > 0.0, "scrollDeltaScale > 0.0");
	const int textureID = renderer.createUiTexture(listBoxInitInfo.textureWidth, listBoxInitInfo.textureHeight);
	Debug::assertCondition(__FILE__, __LINE__, textureID >= 0, "textureID >= 0");

	const int listBoxID = this->listBoxes.alloc();
	UiListBox &listBox = this->listBoxes.get(listBoxID);
	listBox.textureID = textureID;
	listBox.textureWidth = listBoxInitInfo.textureWidth;
	listBox.textureHeight = listBoxInitInfo.textureHeight;
	listBox.columnPixelOffsets = listBoxInitInfo.columnPixelOffsets;
	listBox.itemPixelSpacing = listBoxInitInfo.itemPixelSpacing;
	listBox.fontDefIndex = fontDefIndex;
	listBox.textColor = listBoxInitInfo.textColor;
	listBox.isHighlightEnabled = listBoxInitInfo.isHighlightEnabled;
	listBox.highlightedTextColor = listBoxInitInfo.highlightedTextColor;
	listBox.scrollDeltaScale = listBoxInitInfo.scrollDeltaScale;
	listBox.items.clear();
	listBox.mouseButtonFlags = listBoxInitInfo.mouseButtonFlags;
	listBox.scrollPixelOffset = 0.0;
	listBox.highlightedIndex = 0;
	listBox.dirty = true;

	// Always the given size at first; a Content box gets its texture's size in the next frame update.
	const int elementID = this->allocElement(initInfo, context, UiElementType::ListBox, initInfo.size, listBoxID);
	this->contexts.get(contextID).listBoxElementIDs.emplace_back(elementID);
	return elementID;
}

const UiListBox &UiManager::getListBox(int elementID) const
{
	return this->getListBoxOfElement(elementID);
}

int UiManager::getListBoxItemCount(int elementID) const
{
	return static_cast<int>(this->getListBoxOfElement(elementID).items.size());
}

void UiManager::insertBackListBoxItem(int elementID, UiListBoxItem &&item)
{
	UiListBox &listBox = this->getListBoxOfElement(elementID);
	listBox.items.emplace_back(std::move(item));
	listBox.dirty = true;
}

void UiManager::eraseListBoxItem(int elementID, int index)
{
	UiListBox &listBox = this->getListBoxOfElement(elementID);
	Debug::assertCondition(__FILE__, __LINE__, index >= 0, "index >= 0");
	Debug::assertCondition(__FILE__, __LINE__, index < static_cast<int>(listBox.items.size()), "index < listBox.items.size()");
	listBox.items.erase(listBox.items.begin() + index);
	listBox.dirty = true;
	clampHighlightAfterErase(listBox);
}

void UiManager::clearListBox(int elementID)
{
	UiListBox &listBox = this->getListBoxOfElement(elementID);
	listBox.items.clear();
	listBox.dirty = true;
}

void UiManager::setListBoxItemText(int elementID, int index, const std::string &text)
{
	UiListBox &listBox = this->getListBoxOfElement(elementID);
	DebugAssertIndex(index, static_cast<int>(listBox.items.size()));
	UiListBoxItem &item = listBox.items[index];
	DebugAssertIndex(0, static_cast<int>(item.texts.size()));
	item.texts[0] = text;
	listBox.dirty = true;
}

void UiManager::setListBoxItemColorOverride(int elementID, int index, const std::optional<Color> &color)
{
	UiListBox &listBox = this->getListBoxOfElement(elementID);
	DebugAssertIndex(index, static_cast<int>(listBox.items.size()));
	listBox.items[index].colorOverride = color;
	listBox.dirty = true;
}

int UiManager::getListBoxHighlightedItemIndex(int elementID) const
{
	return this->getListBoxOfElement(elementID).highlightedIndex;
}

void UiManager::scrollListBoxDown(int elementID)
{
	const int visibleHeight = this->getElementTransform(elementID).size.y;
	UiListBox &listBox = this->getListBoxOfElement(elementID);
	const int characterHeight = getFontLibrary().getDefinition(listBox.fontDefIndex).getCharacterHeight();
	const int itemCount = static_cast<int>(listBox.items.size());
	const int contentHeight = (characterHeight * itemCount) + (listBox.itemPixelSpacing * std::max(itemCount - 1, 0));
	const int maxScroll = std::max(contentHeight - visibleHeight, 0);
	listBox.scrollPixelOffset = std::min(static_cast<double>(maxScroll), listBox.scrollPixelOffset + listBox.getScrollDeltaPixels());
	listBox.dirty = true;
}

void UiManager::scrollListBoxUp(int elementID)
{
	UiListBox &listBox = this->getListBoxOfElement(elementID);
	listBox.scrollPixelOffset = std::max(listBox.scrollPixelOffset - listBox.getScrollDeltaPixels(), 0.0);
	listBox.dirty = true;
}

Rect UiManager::getListBoxItemGlobalRect(int elementID, int index) const
{
	const UiTransform &transform = this->getElementTransform(elementID);
	const UiListBox &listBox = this->getListBoxOfElement(elementID);
	const int characterHeight = getFontLibrary().getDefinition(listBox.fontDefIndex).getCharacterHeight();
	const int localY = static_cast<int>(listBox.getItemCurrentLocalY(index));
	return Rect(transform.position.x, transform.position.y + localY, transform.size.x, characterHeight);
}

int UiManager::getListBoxHoveredItemIndex(int elementID, const Int2 &windowPoint, const Int2 &windowDims, double letterboxAspectRatio) const
{
	const UiElement &element = this->elements.get(elementID);
	const Int2 point = (element.renderSpace == UiRenderSpace::Classic) ?
		Window::nativeToOriginal(windowPoint, windowDims, letterboxAspectRatio) : windowPoint;
	if (!this->getTransformGlobalRect(elementID).contains(point))
	{
		return -1;
	}

	const int itemCount = this->getListBoxItemCount(elementID);
	for (int i = 0; i < itemCount; i++)
	{
		if (this->getListBoxItemGlobalRect(elementID, i).contains(point))
		{
			return i;
		}
	}

	return -1;
}

int UiManager::createContext(const UiContextDefinition &definition, InputListenerRegistry &inputRegistry, TextureManager &textureManager,
	Renderer &renderer)
{
	const int contextID = this->createContext(UiContextInitInfo(definition.name, 0));
	if (contextID < 0)
	{
		return -1;
	}

	auto makeElementInitInfo = [](const UiElementDefinition &elementDef)
	{
		UiElementInitInfo initInfo;
		initInfo.name = elementDef.name;
		initInfo.position = elementDef.position;
		initInfo.sizeType = elementDef.size.has_value() ? UiTransformSizeType::Manual : UiTransformSizeType::Content;
		initInfo.size = elementDef.size.value_or(Int2(0, 0));
		initInfo.pivot = elementDef.pivot;
		initInfo.clipRect = elementDef.clipRect;
		initInfo.drawOrder = elementDef.drawOrder;
		initInfo.renderSpace = elementDef.renderSpace;
		return initInfo;
	};

	for (const UiImageDefinition &imageDef : definition.images)
	{
		int textureID = -1;
		if (imageDef.textureKind == UiImageDefinition::TEXTURE_KIND_GENERATED)
		{
			textureID = this->getOrAddTexture(imageDef.generatedPatternType, imageDef.generatedWidth, imageDef.generatedHeight, textureManager,
				renderer);
		}
		else if (imageDef.textureKind == UiImageDefinition::TEXTURE_KIND_FILE)
		{
			textureID = this->getOrAddTexture(imageDef.texture, imageDef.palette, textureManager, renderer);
		}
		else
		{
			DebugCrashFormat("Not implemented: %d", imageDef.textureKind);
		}

		this->createImage(makeElementInitInfo(imageDef), textureID, contextID, renderer);
	}

	for (const UiTextBoxDefinition &textBoxDef : definition.textBoxes)
	{
		UiTextBoxInitInfo textBoxInitInfo;
		textBoxInitInfo.worstCaseText = textBoxDef.worstCaseText;
		textBoxInitInfo.text = textBoxDef.text;
		textBoxInitInfo.fontName = textBoxDef.fontName;
		textBoxInitInfo.textColor = textBoxDef.textColor;
		textBoxInitInfo.alignment = textBoxDef.alignment;
		textBoxInitInfo.shadow = textBoxDef.shadow;
		textBoxInitInfo.lineSpacing = textBoxDef.lineSpacing;
		this->createTextBox(makeElementInitInfo(textBoxDef), textBoxInitInfo, contextID, renderer);
	}

	for (const UiListBoxDefinition &listBoxDef : definition.listBoxes)
	{
		UiListBoxInitInfo listBoxInitInfo;
		listBoxInitInfo.textureWidth = listBoxDef.textureWidth;
		listBoxInitInfo.textureHeight = listBoxDef.textureHeight;
		listBoxInitInfo.itemPixelSpacing = listBoxDef.itemPixelSpacing;
		listBoxInitInfo.fontName = listBoxDef.fontName;
		listBoxInitInfo.textColor = listBoxDef.textColor;
		listBoxInitInfo.isHighlightEnabled = listBoxDef.isHighlightEnabled;
		listBoxInitInfo.highlightedTextColor = listBoxDef.highlightedTextColor;
		listBoxInitInfo.mouseButtonFlags = listBoxDef.mouseButtonFlags;
		listBoxInitInfo.scrollDeltaScale = listBoxDef.scrollDeltaScale;
		this->createListBox(makeElementInitInfo(listBoxDef), listBoxInitInfo, contextID, renderer);
	}

	for (const UiButtonDefinition &buttonDef : definition.buttons)
	{
		UiButtonInitInfo buttonInitInfo;
		buttonInitInfo.mouseButtonFlags = buttonDef.mouseButtonFlags;
		if (buttonDef.callback != nullptr)
		{
			buttonInitInfo.callback = buttonDef.callback;
		}

		buttonInitInfo.contentElementName = buttonDef.contentElementName;
		this->createButton(makeElementInitInfo(buttonDef), buttonInitInfo, contextID);
	}

	const std::string &contextName = this->contexts.get(contextID).name;
	for (const UiInputListenerDefinition &listenerDef : definition.inputListeners)
	{
		// A listener the layout bound to nothing still hears its action, and does nothing.
		const InputActionCallback callback = (listenerDef.callback != nullptr) ? InputActionCallback(listenerDef.callback) :
			InputActionCallback([](const InputActionCallbackValues&) { });
		this->addInputActionListener(listenerDef.inputActionName, callback, contextName, inputRegistry);
	}

	return contextID;
}

bool UiManager::redrawTextBox(UiTextBox &textBox, Renderer &renderer, const TextureManager &textureManager)
{
	const LockedTexture lockedTexture = renderer.lockUiTexture(textBox.textureID);
	if (!lockedTexture.isValid())
	{
		DebugLogError("Couldn't lock text box UI texture for updating.");
		return false;
	}

	Span2D<uint32_t> texels = lockedTexture.getTexels32();
	std::fill(texels.begin(), texels.end(), 0u);

	if (!textBox.text.empty())
	{
		const int alignmentValue = static_cast<int>(textBox.alignment);
		if ((alignmentValue < 0) || (alignmentValue > 8))
		{
			DebugCrashFormat("Not implemented: %d", alignmentValue);
		}

		const FontDefinition &font = getFontLibrary().getDefinition(textBox.fontDefIndex);
		const TextRenderShadowInfo *shadow = textBox.shadow.has_value() ? &(*textBox.shadow) : nullptr;
		const Palette *colorTable = (textBox.paletteID >= 0) ? &textureManager.getPalette(textBox.paletteID) : nullptr;
		const std::string_view text = textBox.text;
		const int lineCount = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
		const int width = lockedTexture.width;
		const int height = lockedTexture.height;
		const int characterHeight = font.getCharacterHeight();
		const int pitch = characterHeight + textBox.lineSpacing;
		const int column = alignmentValue % 3;
		const int row = alignmentValue / 3;
		const int totalHeight = (lineCount * characterHeight) + ((lineCount - 1) * textBox.lineSpacing) +
			((shadow != nullptr) ? std::abs(shadow->offsetY) : 0);

		size_t lineStart = 0;
		for (int i = 0; i < lineCount; i++)
		{
			const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
			const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
			lineStart = lineEnd + 1;

			int x = 0;
			if (column != 0)
			{
				const int lineWidth = TextRenderUtils::getLinePixelWidth(line, font, shadow);
				x = (column == 1) ? ((width / 2) - (lineWidth / 2)) : (width - lineWidth);
			}

			int y = i * pitch;
			if (row == 1)
			{
				y = (height / 2) - (totalHeight / 2) + (i * pitch);
			}
			else if (row == 2)
			{
				// The bottom row leaves the shadow's height out.
				y = height - characterHeight - (pitch * (lineCount - 1 - i));
			}

			TextRenderUtils::drawTextLine(line, font, x, y, textBox.textColor, colorTable, shadow, texels);
		}
	}

	renderer.unlockUiTexture(textBox.textureID);
	textBox.dirty = false;
	return true;
}

bool UiManager::redrawListBox(UiListBox &listBox, Renderer &renderer)
{
	const LockedTexture lockedTexture = renderer.lockUiTexture(listBox.textureID);
	if (!lockedTexture.isValid())
	{
		DebugLogError("Couldn't lock list box UI texture for updating.");
		return false;
	}

	Span2D<uint32_t> texels = lockedTexture.getTexels32();
	std::fill(texels.begin(), texels.end(), 0u);

	const int columnCount = static_cast<int>(listBox.columnPixelOffsets.size());
	if (columnCount > 0)
	{
		const FontDefinition &font = getFontLibrary().getDefinition(listBox.fontDefIndex);
		const int characterHeight = font.getCharacterHeight();
		for (int i = 0; i < static_cast<int>(listBox.items.size()); i++)
		{
			const UiListBoxItem &item = listBox.items[i];
			const int y = static_cast<int>(listBox.getItemCurrentLocalY(i));
			if (((y + characterHeight) <= 0) || (y >= lockedTexture.height))
			{
				// Wholly above or below the texture; drawing would clip every pixel.
				continue;
			}

			Color color = item.colorOverride.value_or(listBox.textColor);
			if ((i == listBox.highlightedIndex) && listBox.highlightedTextColor.has_value())
			{
				color = *listBox.highlightedTextColor;
			}

			// Rows with fewer texts than columns draw the texts they have.
			const int drawnColumnCount = std::min(columnCount, static_cast<int>(item.texts.size()));
			for (int c = 0; c < drawnColumnCount; c++)
			{
				const int x = listBox.columnPixelOffsets[c];
				const int width = lockedTexture.width - x;
				Debug::assertCondition(__FILE__, __LINE__, width >= 0, "width >= 0");
				TextRenderUtils::drawTextLine(item.texts[c], font, x, y, color, nullptr, nullptr, texels);
			}
		}
	}

	renderer.unlockUiTexture(listBox.textureID);
	listBox.dirty = false;
	return true;
}

void UiManager::updateContentSizes(const Renderer &renderer)
{
	for (int i = 0; i < this->elements.getCount(); i++)
	{
		const int elementID = this->elements.getKey(i);
		const UiElement &element = this->elements.get(elementID);
		UiTransform &transform = this->transforms.get(element.transformID);
		if (transform.sizeType != UiTransformSizeType::Content)
		{
			continue;
		}

		switch (element.type)
		{
		case UiElementType::Image:
		{
			// An image whose file failed to load has no texture and nothing to be sized by.
			const int textureID = this->images.get(element.kindID).textureID;
			if (textureID >= 0)
			{
				const std::optional<Int2> size = renderer.tryGetUiTextureDims(textureID);
				Debug::assertCondition(__FILE__, __LINE__, size.has_value(), "size.has_value()");
				transform.size = *size;
			}

			break;
		}
		case UiElementType::TextBox:
		{
			const UiTextBox &textBox = this->textBoxes.get(element.kindID);
			transform.size = Int2(textBox.textureWidth, textBox.textureHeight);
			break;
		}
		case UiElementType::ListBox:
		{
			const UiListBox &listBox = this->listBoxes.get(element.kindID);
			transform.size = Int2(listBox.textureWidth, listBox.textureHeight);
			break;
		}
		case UiElementType::Button:
			break;
		default:
			DebugCrashFormat("Not implemented: %d", static_cast<int>(element.type));
		}
	}

	// Buttons last, so that they take their content element's size of this frame.
	for (int i = 0; i < this->elements.getCount(); i++)
	{
		const int elementID = this->elements.getKey(i);
		const UiElement &element = this->elements.get(elementID);
		if (element.type != UiElementType::Button)
		{
			continue;
		}

		const int transformID = element.transformID;
		if (this->transforms.get(transformID).sizeType != UiTransformSizeType::Content)
		{
			continue;
		}

		const UiButton &button = this->buttons.get(element.kindID);
		const int contentElementID = this->getElementByName(button.contentElementName.c_str());
		const Int2 contentSize = this->transforms.get(this->elements.get(contentElementID).transformID).size;
		this->transforms.get(transformID).size = contentSize;
	}
}

void UiManager::rebuildRenderElements(const Int2 &windowDims, double letterboxAspectRatio)
{
	this->renderElementsCache.clear();

	struct DrawnElement
	{
		int contextDrawOrder;
		int drawOrder;
		int poolPosition;
		int elementID;
	};

	std::vector<DrawnElement> drawnElements;
	drawnElements.reserve(this->elements.getCount());
	for (int i = 0; i < this->elements.getCount(); i++)
	{
		const int elementID = this->elements.getKey(i);
		const UiElement &element = this->elements.get(elementID);
		if (!element.active || (element.drawOrder < 0))
		{
			continue;
		}

		const int contextID = this->findContextOfElement(element);
		if ((contextID < 0) || !this->contexts.get(contextID).active)
		{
			continue;
		}

		drawnElements.push_back({ this->contexts.get(contextID).drawOrder, element.drawOrder, i, elementID });
	}

	// Equal pairs keep pool order, so that the picture doesn't change from frame to frame.
	std::sort(drawnElements.begin(), drawnElements.end(), [](const DrawnElement &a, const DrawnElement &b)
	{
		if (a.contextDrawOrder != b.contextDrawOrder)
		{
			return a.contextDrawOrder < b.contextDrawOrder;
		}

		return (a.drawOrder != b.drawOrder) ? (a.drawOrder < b.drawOrder) : (a.poolPosition < b.poolPosition);
	});

	const Rect letterbox = GuiUtils::makeLetterboxRect(windowDims, letterboxAspectRatio);
	for (const DrawnElement &drawnElement : drawnElements)
	{
		const UiElement &element = this->elements.get(drawnElement.elementID);
		int textureID = -1;
		switch (element.type)
		{
		case UiElementType::Image:
			textureID = this->images.get(element.kindID).textureID;
			break;
		case UiElementType::TextBox:
			textureID = this->textBoxes.get(element.kindID).textureID;
			break;
		case UiElementType::ListBox:
			textureID = this->listBoxes.get(element.kindID).textureID;
			break;
		case UiElementType::Button:
			break;
		}

		if (textureID < 0)
		{
			continue;
		}

		const UiTransform &transform = this->transforms.get(element.transformID);
		const Rect rect = GuiUtils::makeWindowSpaceRect(transform.position.x, transform.position.y, transform.size.x, transform.size.y,
			transform.pivot, element.renderSpace, windowDims.x, windowDims.y, letterbox);
		const Rect &clip = element.clipRect;
		const Rect clipRect = GuiUtils::makeWindowSpaceRect(clip.x, clip.y, clip.width, clip.height, transform.pivot, element.renderSpace,
			windowDims.x, windowDims.y, letterbox);
		this->renderElementsCache.emplace_back(textureID, rect, clipRect);
	}
}

void UiManager::dropStaleRenderElements(const Renderer &renderer)
{
	std::unordered_set<int> namedTextureIDs;
	for (const UiImage &image : this->images)
	{
		namedTextureIDs.insert(image.textureID);
	}

	for (const UiTextBox &textBox : this->textBoxes)
	{
		namedTextureIDs.insert(textBox.textureID);
	}

	for (const UiListBox &listBox : this->listBoxes)
	{
		namedTextureIDs.insert(listBox.textureID);
	}

	std::erase_if(this->renderElementsCache, [&namedTextureIDs, &renderer](const RenderElement2D &renderElement)
	{
		return !namedTextureIDs.contains(renderElement.id) || !renderer.tryGetUiTextureDims(renderElement.id).has_value();
	});
}

bool UiManager::update(double dt, Renderer &renderer, const TextureManager &textureManager, const Int2 &windowDims, double letterboxAspectRatio)
{
	// (draw order, pool position, ID) of the active contexts, lowest draw order first; ties in pool order.
	std::vector<std::array<int, 3>> activeContexts;
	for (int i = 0; i < this->contexts.getCount(); i++)
	{
		const int contextID = this->contexts.getKey(i);
		const UiContext &context = this->contexts.get(contextID);
		if (context.active)
		{
			activeContexts.push_back({ context.drawOrder, i, contextID });
		}
	}

	std::sort(activeContexts.begin(), activeContexts.end());
	std::vector<int> activeContextIDs;
	for (const std::array<int, 3> &activeContext : activeContexts)
	{
		activeContextIDs.emplace_back(activeContext[2]);
	}

	if (!activeContextIDs.empty())
	{
		const int globalContextInstID = activeContextIDs.back();
		Debug::assertCondition(__FILE__, __LINE__, globalContextInstID == this->getContextByName(UiLibrary::GlobalContextName),
			"globalContextInstID == this->getContextByName(UiLibrary::GlobalContextName)");

		// Names copied first: an update function may free contexts.
		std::vector<std::string> updatedNames { this->contexts.get(globalContextInstID).name };
		if (activeContextIDs.size() >= 2)
		{
			updatedNames.emplace_back(this->contexts.get(activeContextIDs[activeContextIDs.size() - 2]).name);
		}

		for (const std::string &name : updatedNames)
		{
			const UpdateContextFunc *updateFunc = this->tryGetUpdateContextFunc(name);
			if (updateFunc != nullptr)
			{
				const UpdateContextFunc func = *updateFunc;
				func(dt);
			}
		}
	}

	for (UiTextBox &textBox : this->textBoxes)
	{
		if (textBox.dirty && !this->redrawTextBox(textBox, renderer, textureManager))
		{
			this->dropStaleRenderElements(renderer);
			return false;
		}
	}

	for (UiListBox &listBox : this->listBoxes)
	{
		if (listBox.dirty && !this->redrawListBox(listBox, renderer))
		{
			this->dropStaleRenderElements(renderer);
			return false;
		}
	}

	this->updateContentSizes(renderer);
	this->rebuildRenderElements(windowDims, letterboxAspectRatio);
	return true;
}

Span<const RenderElement2D> UiManager::getRenderElements() const
{
	return Span<const RenderElement2D>(this->renderElementsCache.data(), static_cast<int>(this->renderElementsCache.size()));
}

void UiManager::handleMouseButtonPressed(MouseButtonType mouseButtonType, const Int2 &point)
{
	const uint64_t contextChangeCountBefore = this->contextChangeCount;
	const std::vector<int> buttonElementIDs = this->getTopMostActiveElementsOfType(UiElementType::Button);
	for (const int elementID : buttonElementIDs)
	{
		const UiButton &button = this->getButton(elementID);
		if (this->getTransformGlobalRect(elementID).contains(point) && button.mouseButtonFlags.any(mouseButtonType))
		{
			this->invokeButtonCallback(elementID, mouseButtonType);
			break;
		}
	}

	// A button that opened, closed or switched a context has taken the click; the lists of whatever is top-most
	// now never saw it.
	if (this->contextChangeCount != contextChangeCountBefore)
	{
		return;
	}

	// Gathered after the button: its callback may have freed or remade the context's elements.
	const std::vector<int> listBoxElementIDs = this->getTopMostActiveElementsOfType(UiElementType::ListBox);
	for (const int elementID : listBoxElementIDs)
	{
		UiListBox &listBox = this->getListBoxOfElement(elementID);
		if (listBox.items.empty() || !listBox.mouseButtonFlags.any(mouseButtonType) || !this->getTransformGlobalRect(elementID).contains(point))
		{
			continue;
		}

		const int itemCount = static_cast<int>(listBox.items.size());
		for (int i = 0; i < itemCount; i++)
		{
			if (!this->getListBoxItemGlobalRect(elementID, i).contains(point))
			{
				continue;
			}

			listBox.dirty = true;
			if (listBox.isHighlightEnabled && (i != listBox.highlightedIndex))
			{
				listBox.highlightedIndex = i;
				return;
			}

			// A copy: the callback may erase rows or free the list box.
			const std::function<void(MouseButtonType)> callback = listBox.items[i].callback;
			if (callback)
			{
				callback(mouseButtonType);
			}

			const UiElement *element = this->elements.tryGet(elementID);
			if ((element != nullptr) && (element->type == UiElementType::ListBox))
			{
				UiListBox &listBoxAfter = this->listBoxes.get(element->kindID);
				if (listBoxAfter.isHighlightEnabled)
				{
					clampHighlightAfterErase(listBoxAfter);
				}
			}

			return;
		}
	}
}
