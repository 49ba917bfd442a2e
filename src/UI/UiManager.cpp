#include <algorithm>
#include <cstring>
#include <string_view>

#include "GuiUtils.h"
#include "UiManager.h"
#include "UiScreenTable.h"
#include "Assets/TextureManager.h"
#include "Assets/TextureUtils.h"
#include "Rendering/Renderer.h"

#include "debug/Debug.h"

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

	void eraseFirst(std::vector<int> &ids, int id)
	{
		const auto iter = std::find(ids.begin(), ids.end(), id);
		if (iter != ids.end())
		{
			ids.erase(iter);
		}
	}
}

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
	return contextID;
}

void UiManager::setContextEnabled(int contextID, bool enabled)
{
	this->contexts.get(contextID).active = enabled;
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

int UiManager::getTopMostActiveContext() const
{
	int candidateID = -1;
	int candidateDrawOrder = 0;
	for (int i = 0; i < this->contexts.getCount(); i++)
	{
		const int contextID = this->contexts.getKey(i);
		const UiContext &context = this->contexts.get(contextID);
		if (!context.active || (context.name == GlobalContextName))
		{
			continue;
		}

		if ((candidateID < 0) || (context.drawOrder > candidateDrawOrder))
		{
			candidateID = contextID;
			candidateDrawOrder = context.drawOrder;
		}
	}

	return (candidateID >= 0) ? candidateID : this->getContextByName(GlobalContextName);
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

	this->contexts.get(contextID).active = false;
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
}

void UiManager::shutdown(Renderer &renderer)
{
	this->contexts.clear();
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

void UiManager::setTransformPosition(int elementID, const Int2 &position)
{
	this->transforms.get(this->elements.get(elementID).transformID).position = position;
}

void UiManager::setTransformSize(int elementID, const Int2 &size)
{
	this->transforms.get(this->elements.get(elementID).transformID).size = size;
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
