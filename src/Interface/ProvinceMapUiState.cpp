#include <algorithm>
#include <optional>

#include "ProvinceMapUiState.h"
#include "WorldMapUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/TextureUtils.h"
#include "Game/Game.h"
#include "Input/InputActionMapName.h"
#include "UI/FontLibrary.h"
#include "UI/TextRenderUtils.h"
#include "UI/UiLibrary.h"
#include "WorldMap/ProvinceLibrary.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"
#include "utilities/String.h"

namespace
{
	using ProvinceMapUiView::HighlightType;
	using ProvinceMapUiView::IconKind;

	constexpr HighlightType ProvinceMapHighlightTypes[] = { HighlightType::None, HighlightType::PlayerLocation,
		                                                    HighlightType::TravelDestination };

	// The icon textures that fail fatally, by kind, with the message of each.
	constexpr const char *IconTextureFailures[] = { "Couldn't allocate city state icon texture.", "Couldn't allocate town icon texture.",
		                                            "Couldn't allocate village icon texture.", "Couldn't allocate dungeon icon texture." };

	Game &getProvinceMapGame()
	{
		return *ProvinceMapUI::state.game;
	}

	const ProvinceDefinition &getShownProvinceDef()
	{
		return ProvinceLibrary::getInstance().getDefinition(ProvinceMapUI::state.provinceID);
	}

	std::string makeLocationElementName(const char *format, const LocationDefinition &locationDef)
	{
		return String::format(format, locationDef.getName().c_str(), locationDef.getScreenX(), locationDef.getScreenY());
	}

	Int2 getProvinceMapMousePoint(Game &game)
	{
		return game.window.nativeToOriginal(game.inputManager.getMousePosition());
	}

	void setProvinceMapNameActive(bool active)
	{
		UiManager &uiManager = getProvinceMapGame().uiManager;
		uiManager.setElementActive(ProvinceMapUI::state.locationTextBoxElementID, active);
	}

	// A pop-up's way out: the hovered name comes back for where the mouse is now.
	void closeProvinceMapPopUp(int contextID)
	{
		getProvinceMapGame().uiManager.setContextEnabled(contextID, false);
		ProvinceMapUI::updateHoveredLocationFromMouse();
		setProvinceMapNameActive(true);
	}

	void closeProvinceMapTopMostPopUp()
	{
		getProvinceMapGame().uiManager.disableTopMostContext();
		ProvinceMapUI::updateHoveredLocationFromMouse();
		setProvinceMapNameActive(true);
	}

	int allocProvinceMapParchmentTexture(Game &game, int width, int height)
	{
		const Surface surface = TextureUtils::generate(UiTexturePatternType::Parchment, width, height, game.textureManager);
		const int textureID = game.renderer.createUiTexture(width, height);
		if (textureID < 0)
		{
			DebugCrashFormat("Couldn't create parchment texture with dims %dx%d.", width, height);
		}

		const LockedTexture lockedTexture = game.renderer.lockUiTexture(textureID);
		if (!lockedTexture.isValid())
		{
			DebugCrash("Couldn't lock parchment texels for writing.");
		}

		const SDL_Surface *srcSurface = surface.getSurface();
		const Span2D<uint32_t> dstTexels = lockedTexture.getTexels32();
		for (int y = 0; y < height; y++)
		{
			const uint32_t *srcRow =
			    reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(srcSurface->pixels) + (y * srcSurface->pitch));
			std::copy(srcRow, srcRow + width, &dstTexels.get(0, y));
		}
		game.renderer.unlockUiTexture(textureID);
		return textureID;
	}

	// A missing font is fatal: the message's start, then the font's name in double quotes. The message is made only
	// then, so that the frame update allocates nothing.
	const FontDefinition &getProvinceMapFont(const char *fontName, const char *failurePrefix)
	{
		const FontLibrary &fontLibrary = Singleton<FontLibrary>::getInstance();
		int fontIndex = -1;
		if (!fontLibrary.tryGetDefinitionIndex(fontName, &fontIndex))
		{
			DebugCrash(std::string(failurePrefix) + "\"" + fontName + "\".");
		}

		return fontLibrary.getDefinition(fontIndex);
	}

	UiTextBoxInitInfo makeProvinceMapPopUpTextInfo(const std::string &text)
	{
		UiTextBoxInitInfo textBoxInfo;
		textBoxInfo.text = text;
		textBoxInfo.fontName = ProvinceMapUiView::TextPopUpFontName;
		textBoxInfo.textColor = ProvinceMapUiView::PopUpTextColor;
		textBoxInfo.alignment = TextAlignment::MiddleCenter;
		textBoxInfo.lineSpacing = 1;
		return textBoxInfo;
	}

	Int2 getProvinceMapRectCenter(const Rect &rect)
	{
		return Int2(rect.x + (rect.width / 2), rect.y + (rect.height / 2));
	}

	void allocIconTextures(Game &game, const TextureAsset &paletteAsset)
	{
		ProvinceMapUiState &state = ProvinceMapUI::state;
		for (int kindIndex = 0; kindIndex < static_cast<int>(std::size(IconTextureFailures)); kindIndex++)
		{
			for (const HighlightType highlightType : ProvinceMapHighlightTypes)
			{
				const int textureID = ProvinceMapUiView::allocIconTexture(static_cast<IconKind>(kindIndex), highlightType, paletteAsset,
				                                                          game.textureManager, game.renderer);
				if (textureID < 0)
				{
					DebugCrash(IconTextureFailures[kindIndex]);
				}

				state.iconTextureIDs[kindIndex][static_cast<int>(highlightType)] = textureID;
			}
		}

		if (ProvinceMapUiView::provinceHasStaffDungeonIcon(state.provinceID))
		{
			for (const HighlightType highlightType : ProvinceMapHighlightTypes)
			{
				state.iconTextureIDs[static_cast<int>(IconKind::StaffDungeon)][static_cast<int>(highlightType)] =
				    ProvinceMapUiView::allocStaffDungeonIconTexture(state.provinceID, highlightType, paletteAsset, game.textureManager,
				                                                    game.renderer);
			}
		}
	}

	// A staff dungeon whose icon couldn't be made, or that stands in the centre province, shows the dungeon icon.
	int getProvinceMapIconTexture(IconKind kind, HighlightType highlightType)
	{
		const auto &textureIDs = ProvinceMapUI::state.iconTextureIDs;
		const int textureID = textureIDs[static_cast<int>(kind)][static_cast<int>(highlightType)];
		if ((kind == IconKind::StaffDungeon) && (textureID < 0))
		{
			return textureIDs[static_cast<int>(IconKind::Dungeon)][static_cast<int>(highlightType)];
		}

		return textureID;
	}

	void createLocationIcons(Game &game)
	{
		ProvinceMapUiState &state = ProvinceMapUI::state;
		const ProvinceDefinition &provinceDef = getShownProvinceDef();
		const ProvinceInstance &provinceInst = game.gameState.getWorldMapInstance().getProvinceInstance(state.provinceID);
		state.highlightElementIDs.assign(provinceInst.getLocationCount(), -1);
		for (int i = 0; i < provinceInst.getLocationCount(); i++)
		{
			const LocationInstance &locationInst = provinceInst.getLocationInstance(i);
			if (!locationInst.isVisible())
			{
				continue;
			}

			const LocationDefinition &locationDef = provinceDef.getLocationDef(locationInst.getLocationDefIndex());
			const std::optional<IconKind> kind = ProvinceMapUiView::getIconKind(locationDef);
			if (!kind.has_value())
			{
				continue;
			}

			const Int2 point(locationDef.getScreenX(), locationDef.getScreenY());
			const std::string iconName = makeLocationElementName(ProvinceMapUI::LocationIconImageNameFormat, locationDef);
			game.uiManager.createImage(UiElementInitInfo(iconName.c_str(), point, UiPivotType::Middle, 1),
			                           getProvinceMapIconTexture(*kind, HighlightType::None), state.contextInstID, game.renderer);

			const bool isPlayerLocation = ProvinceMapUiModel::isPlayerLocation(game.gameState, provinceDef, i);
			const HighlightType highlightType = isPlayerLocation ? HighlightType::PlayerLocation : HighlightType::TravelDestination;
			const std::string highlightName = makeLocationElementName(ProvinceMapUI::LocationHighlightImageNameFormat, locationDef);
			state.highlightElementIDs[i] =
			    game.uiManager.createImage(UiElementInitInfo(highlightName.c_str(), point, UiPivotType::Middle, 2),
			                               getProvinceMapIconTexture(*kind, highlightType), state.contextInstID, game.renderer);
		}
	}

	void createSearchElements(Game &game)
	{
		ProvinceMapUiState &state = ProvinceMapUI::state;
		UiManager &uiManager = game.uiManager;
		const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();

		uiManager.createImage(UiElementInitInfo(ProvinceMapUI::SearchInputImageName, Int2(159, 99), UiPivotType::Middle, 0),
		                      state.searchParchmentTextureID, state.searchInputContextInstID, game.renderer);

		UiTextBoxInitInfo titleInfo;
		titleInfo.text = exeData.travel.searchTitleText;
		titleInfo.fontName = ProvinceSearchUiView::TitleFontName;
		titleInfo.textColor = ProvinceMapUiView::PopUpTextColor;
		uiManager.createTextBox(
		    UiElementInitInfo(ProvinceMapUI::SearchInputTitleTextBoxName, Int2(30, 89), UiPivotType::TopLeft, 1), titleInfo,
		    state.searchInputContextInstID, game.renderer);

		UiTextBoxInitInfo entryInfo;
		entryInfo.worstCaseText = std::string(ProvinceSearchUiModel::MAX_TEXT_LENGTH, 'W');
		entryInfo.fontName = ProvinceSearchUiView::TextEntryFontName;
		entryInfo.textColor = ProvinceMapUiView::PopUpTextColor;
		uiManager.createTextBox(UiElementInitInfo(ProvinceMapUI::SearchInputTextBoxName, Int2(85, 100), UiPivotType::TopLeft, 2),
		                        entryInfo, state.searchInputContextInstID, game.renderer);

		const std::string inputContextName = ProvinceMapUI::SearchInputContextName;
		uiManager.addTextInputListener(ProvinceMapUI::onSearchInputTextInput, inputContextName, game.inputManager);
		uiManager.addInputActionListener("Accept", ProvinceMapUI::onSearchInputAcceptInputAction, inputContextName, game.inputManager);
		uiManager.addInputActionListener("Back", ProvinceMapUI::onSearchInputBackInputAction, inputContextName, game.inputManager);
		uiManager.addInputActionListener("Backspace", ProvinceMapUI::onSearchInputBackspaceInputAction, inputContextName,
		                                 game.inputManager);

		state.searchResultsContextInstID = uiManager.createContext(UiContextInitInfo(ProvinceMapUI::SearchResultsContextName, 1));
		const TextureAsset paletteAsset = ProvinceMapUiView::getBackgroundTextureAsset(state.provinceID, BinaryAssetLibrary::getInstance());
		const int popUpTextureID =
		    uiManager.getOrAddTexture(TextureAsset(ProvinceMapUiView::PopUp8Filename), paletteAsset, game.textureManager, game.renderer);
		uiManager.createImage(UiElementInitInfo(ProvinceMapUI::SearchResultsImageName, Int2(57, 11), UiPivotType::TopLeft, 0),
		                      popUpTextureID, state.searchResultsContextInstID, game.renderer);

		const char *listFontName = ProvinceSearchUiView::ListFontName;
		const FontDefinition &listFont = getProvinceMapFont(listFontName, "Couldn't get search UI list box font ");
		std::string worstCaseText;
		for (int line = 0; line < ProvinceSearchUiView::LIST_LINE_COUNT; line++)
		{
			worstCaseText +=
			    std::string(ProvinceSearchUiView::LIST_LINE_LENGTH, 'W') + ((line + 1 < ProvinceSearchUiView::LIST_LINE_COUNT) ? "\n" : "");
		}

		const TextRenderTextureGenInfo listTextureInfo = TextRenderUtils::makeTextureGenInfo(worstCaseText, listFont, nullptr, 0);
		UiListBoxInitInfo listBoxInfo;
		listBoxInfo.textureWidth = listTextureInfo.width;
		listBoxInfo.textureHeight = listTextureInfo.height;
		listBoxInfo.itemPixelSpacing = 1;
		listBoxInfo.fontName = listFontName;
		listBoxInfo.textColor = ProvinceMapUiView::PopUpTextColor;
		listBoxInfo.scrollDeltaScale = 1.0;
		uiManager.createListBox(UiElementInitInfo(ProvinceMapUI::SearchResultsListBoxName, Int2(85, 34), UiPivotType::TopLeft, 1),
		                        listBoxInfo, state.searchResultsContextInstID, game.renderer);

		auto createScrollButton = [&](const char *name, const Int2 &position, void (*callback)(MouseButtonType))
		{
			UiElementInitInfo elementInfo(name, position, UiPivotType::Middle, 0);
			elementInfo.sizeType = UiTransformSizeType::Manual;
			elementInfo.size = Int2(8, 8);
			UiButtonInitInfo buttonInfo;
			buttonInfo.callback = callback;
			uiManager.createButton(elementInfo, buttonInfo, state.searchResultsContextInstID);
		};

		createScrollButton(ProvinceMapUI::SearchResultsUpButtonName, Int2(70, 24), ProvinceMapUI::onSearchResultsListUpButtonSelected);
		createScrollButton(ProvinceMapUI::SearchResultsDownButtonName, Int2(70, 97), ProvinceMapUI::onSearchResultsListDownButtonSelected);

		const std::string resultsContextName = ProvinceMapUI::SearchResultsContextName;
		uiManager.addMouseScrollChangedListener(ProvinceMapUI::onSearchResultsMouseScrollChanged, resultsContextName, game.inputManager);
		uiManager.addInputActionListener("Back", ProvinceMapUI::onSearchResultsBackInputAction, resultsContextName, game.inputManager);
	}

	void requestFastTravel()
	{
		WorldMapUI::state.fastTravelRequested = true;
		getProvinceMapGame().setNextContext(WorldMapUI::ContextName);
	}

	// A parchment box of the disease warning: the text box, then the image and (for the answers) the button at its centre.
	Int2 createDiseaseWarningRow(const char *textBoxName, const char *imageName, const char *buttonName, const std::string &text,
	                             const Int2 &position, int parchmentTextureID, void (*onSelected)())
	{
		Game &game = getProvinceMapGame();
		UiManager &uiManager = game.uiManager;
		const int contextID = ProvinceMapUI::state.diseaseWarningContextInstID;
		const int textBoxID = uiManager.createTextBox(UiElementInitInfo(textBoxName, position, UiPivotType::Middle, 1),
		                                              makeProvinceMapPopUpTextInfo(text), contextID, game.renderer);
		const Int2 center = getProvinceMapRectCenter(uiManager.getTransformGlobalRect(textBoxID));
		uiManager.createImage(UiElementInitInfo(imageName, center, UiPivotType::Middle, 0), parchmentTextureID, contextID,
		                      game.renderer);
		if (buttonName != nullptr)
		{
			UiButtonInitInfo buttonInfo;
			buttonInfo.callback = [onSelected](MouseButtonType) { onSelected(); };
			buttonInfo.contentElementName = imageName;
			uiManager.createButton(UiElementInitInfo(buttonName, center, UiPivotType::Middle, 2), buttonInfo, contextID);
		}

		return center;
	}
} // namespace

ProvinceMapUiState::ProvinceMapUiState()
    : game(nullptr), contextInstID(-1), textPopUpContextInstID(-1), searchInputContextInstID(-1), searchResultsContextInstID(-1),
      diseaseWarningContextInstID(-1), backgroundTextureID(-1), searchParchmentTextureID(-1), provinceID(-1), hoveredLocationID(-1),
      locationTextBoxElementID(-1), measuredLocationID(-1)
{
	for (auto &kindTextureIDs : this->iconTextureIDs)
	{
		kindTextureIDs.fill(-1);
	}
}

ProvinceMapUiState ProvinceMapUI::state;

void ProvinceMapUI::create(Game &game)
{
	ProvinceMapUiState &state = ProvinceMapUI::state;
	DebugAssert(state.provinceID >= 0);
	state.game = &game;
	UiManager &uiManager = game.uiManager;

	const TextureAsset backgroundAsset = ProvinceMapUiView::getBackgroundTextureAsset(state.provinceID, BinaryAssetLibrary::getInstance());
	if (!TextureUtils::tryAllocUiTexture(backgroundAsset, backgroundAsset, game.textureManager, game.renderer, &state.backgroundTextureID))
	{
		DebugCrash("Couldn't allocate province \"" + std::to_string(state.provinceID) + "\" background texture.");
	}

	state.searchParchmentTextureID =
	    allocProvinceMapParchmentTexture(game, ProvinceMapUiView::SEARCH_PARCHMENT_WIDTH, ProvinceMapUiView::SEARCH_PARCHMENT_HEIGHT);

	state.blinkState.init(ProvinceMapUiView::BLINK_PERIOD_SECONDS, true);
	state.hoveredLocationID = -1;
	state.measuredLocationID = -1;

	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(ProvinceMapUI::ContextName);
	state.contextInstID = uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);
	state.locationTextBoxElementID = uiManager.getElementByName(ProvinceMapUI::LocationTextBoxName);
	uiManager.createImage(UiElementInitInfo(ProvinceMapUI::BackgroundImageName, Int2(0, 0), UiPivotType::TopLeft, 0),
	                      state.backgroundTextureID, state.contextInstID, game.renderer);
	uiManager.addMouseMotionListener(ProvinceMapUI::onMouseMotion, ProvinceMapUI::ContextName, game.inputManager);
	uiManager.addMouseButtonChangedListener(ProvinceMapUI::onMouseButtonChanged, ProvinceMapUI::ContextName, game.inputManager);

	state.textPopUpContextInstID = uiManager.createContext(UiContextInitInfo(ProvinceMapUI::TextPopUpContextName, 1));
	state.searchInputContextInstID = uiManager.createContext(UiContextInitInfo(ProvinceMapUI::SearchInputContextName, 1));
	state.diseaseWarningContextInstID = uiManager.createContext(UiContextInitInfo(ProvinceMapUI::DiseaseWarningContextName, 1));
	createSearchElements(game);
	for (const int contextID : { state.textPopUpContextInstID, state.searchInputContextInstID, state.diseaseWarningContextInstID,
	                             state.searchResultsContextInstID })
	{
		uiManager.setContextEnabled(contextID, false);
	}

	allocIconTextures(game, backgroundAsset);
	createLocationIcons(game);

	ProvinceMapUI::updateHoveredLocationFromMouse();
	game.inputManager.setInputActionMapActive(InputActionMapName::WorldMap, true);
}

void ProvinceMapUI::destroy()
{
	ProvinceMapUiState &state = ProvinceMapUI::state;
	Game &game = *state.game;
	for (int *contextID : { &state.contextInstID, &state.textPopUpContextInstID, &state.searchInputContextInstID,
	                        &state.searchResultsContextInstID, &state.diseaseWarningContextInstID })
	{
		if (*contextID >= 0)
		{
			game.uiManager.freeContext(*contextID, game.inputManager, game.renderer);
			*contextID = -1;
		}
	}

	auto freeTexture = [&game](int &textureID)
	{
		if (textureID >= 0)
		{
			game.renderer.freeUiTexture(textureID);
			textureID = -1;
		}
	};

	freeTexture(state.backgroundTextureID);
	freeTexture(state.searchParchmentTextureID);
	for (auto &kindTextureIDs : state.iconTextureIDs)
	{
		for (int &textureID : kindTextureIDs)
		{
			freeTexture(textureID);
		}
	}

	state.highlightElementIDs.clear();
	state.locationTextBoxElementID = -1;
	game.inputManager.setInputActionMapActive(InputActionMapName::WorldMap, false);
	game.inputManager.setTextInputMode(false); // The search may have been open.
}

void ProvinceMapUI::update(double dt)
{
	ProvinceMapUiState &state = ProvinceMapUI::state;
	Game &game = *state.game;
	const FontDefinition &font = getProvinceMapFont(ProvinceMapUiView::LocationFontName, "Couldn't get hovered location font name ");

	// Nothing is hovered while the province shows no location.
	if (state.hoveredLocationID >= 0)
	{
		const LocationDefinition &locationDef = getShownProvinceDef().getLocationDef(state.hoveredLocationID);
		if (state.measuredLocationID != state.hoveredLocationID)
		{
			const TextRenderShadowInfo shadow(ProvinceMapUiView::LOCATION_SHADOW_OFFSET_X, 0, ProvinceMapUiView::LocationShadowColor);
			const std::string name = ProvinceMapUiModel::getLocationName(game, state.provinceID, state.hoveredLocationID);
			const TextRenderTextureGenInfo textInfo = TextRenderUtils::makeTextureGenInfo(name, font, &shadow, 0);
			state.measuredNameSize = Int2(textInfo.width, textInfo.height);
			state.measuredLocationID = state.hoveredLocationID;
		}

		const Int2 &size = state.measuredNameSize;
		const int halfWidth = size.x / 2;
		const int halfHeight = size.y / 2;
		auto place = [](int value, int low, int high) { return (value < low) ? low : std::min(value, high); };
		const int left =
		    place(locationDef.getScreenX() - halfWidth, ProvinceMapUiView::NAME_AREA_LEFT, ProvinceMapUiView::NAME_AREA_RIGHT - size.x);
		const int top = place(locationDef.getScreenY() - halfHeight - ProvinceMapUiView::LOCATION_NAME_OFFSET_Y,
		                      ProvinceMapUiView::NAME_AREA_TOP, ProvinceMapUiView::NAME_AREA_BOTTOM - size.y);
		game.uiManager.setTransformPosition(state.locationTextBoxElementID, Int2(left + halfWidth, top + halfHeight));
	}

	ProvinceMapUI::updateLocationHighlights();

	if (game.gameState.getTravelData().has_value())
	{
		state.blinkState.update(dt);
	}
}

void ProvinceMapUI::onMouseMotion(Game &game, int, int)
{
	ProvinceMapUI::updateHoveredLocationID(getProvinceMapMousePoint(game));
}

void ProvinceMapUI::updateHoveredLocationID(const Int2 &classicPoint)
{
	ProvinceMapUiState &state = ProvinceMapUI::state;
	Game &game = *state.game;
	const ProvinceDefinition &provinceDef = getShownProvinceDef();
	const ProvinceInstance &provinceInst = game.gameState.getWorldMapInstance().getProvinceInstance(state.provinceID);
	int closestID = -1;
	int closestDistance = 0;
	for (int i = 0; i < provinceInst.getLocationCount(); i++)
	{
		const LocationInstance &locationInst = provinceInst.getLocationInstance(i);
		if (!locationInst.isVisible())
		{
			continue;
		}

		const LocationDefinition &locationDef = provinceDef.getLocationDef(locationInst.getLocationDefIndex());
		const int dx = locationDef.getScreenX() - classicPoint.x;
		const int dy = locationDef.getScreenY() - classicPoint.y;
		const int distance = (dx * dx) + (dy * dy);
		if ((closestID < 0) || (distance < closestDistance))
		{
			closestID = i;
			closestDistance = distance;
		}
	}

	if (closestID < 0)
	{
		DebugLogErrorFormat("No closest location ID found at UI position (%d, %d).", classicPoint.x, classicPoint.y);
		return;
	}

	if (closestID != state.hoveredLocationID)
	{
		state.hoveredLocationID = closestID;
		game.uiManager.setTextBoxText(state.locationTextBoxElementID,
		                              ProvinceMapUiModel::getLocationName(game, state.provinceID, closestID));
	}
}

void ProvinceMapUI::updateHoveredLocationFromMouse()
{
	ProvinceMapUI::updateHoveredLocationID(getProvinceMapMousePoint(getProvinceMapGame()));
}

void ProvinceMapUI::updateLocationHighlights()
{
	ProvinceMapUiState &state = ProvinceMapUI::state;
	Game &game = *state.game;
	const std::optional<TravelData> &travelData = game.gameState.getTravelData();
	const bool isBlinkShown = state.blinkState.getPercent() < ProvinceMapUiView::BLINK_SHOWN_PERCENT;
	const bool isDestinationHere = travelData.has_value() && (travelData->provinceID == state.provinceID);
	const ProvinceDefinition &provinceDef = getShownProvinceDef();
	for (int i = 0; i < static_cast<int>(state.highlightElementIDs.size()); i++)
	{
		const int elementID = state.highlightElementIDs[i];
		if (elementID < 0)
		{
			continue;
		}

		const bool isPlayerLocation = ProvinceMapUiModel::isPlayerLocation(game.gameState, provinceDef, i);
		const bool isDestination = isDestinationHere && (travelData->locationID == i) && isBlinkShown;
		game.uiManager.setElementActive(elementID, isPlayerLocation || isDestination);
	}
}

void ProvinceMapUI::showTextPopUp(const std::string &text)
{
	ProvinceMapUiState &state = ProvinceMapUI::state;
	Game &game = *state.game;
	UiManager &uiManager = game.uiManager;
	const int contextID = state.textPopUpContextInstID;
	uiManager.clearContextElements(contextID, game.inputManager, game.renderer);

	const int textBoxID =
	    uiManager.createTextBox(UiElementInitInfo(ProvinceMapUI::TextPopUpTextBoxName, Int2(160, 98), UiPivotType::Middle, 1),
	                            makeProvinceMapPopUpTextInfo(text), contextID, game.renderer);
	const Rect textRect = uiManager.getTransformGlobalRect(textBoxID);

	// The parchment pattern is at least 40 wide and high.
	const int parchmentWidth = std::max(textRect.width + 20, TextureUtils::MIN_PARCHMENT_SIZE);
	const int parchmentHeight = std::max(textRect.height + 16, TextureUtils::MIN_PARCHMENT_SIZE);
	const int parchmentID =
	    uiManager.getOrAddTexture(UiTexturePatternType::Parchment, parchmentWidth, parchmentHeight, game.textureManager, game.renderer);
	uiManager.createImage(UiElementInitInfo(ProvinceMapUI::TextPopUpImageName, Int2(159, 99), UiPivotType::Middle, 0), parchmentID,
	                      contextID, game.renderer);

	UiElementInitInfo buttonElementInfo =
	    UiElementInitInfo(ProvinceMapUI::TextPopUpBackButtonName, Int2(0, 0), UiPivotType::TopLeft, 2);
	buttonElementInfo.sizeType = UiTransformSizeType::Manual;
	buttonElementInfo.size = Int2(320, 200);
	UiButtonInitInfo buttonInfo;
	buttonInfo.mouseButtonFlags = EnumFlags<MouseButtonType>(MouseButtonType::Left) | MouseButtonType::Right;
	buttonInfo.callback = [](MouseButtonType) { closeProvinceMapPopUp(ProvinceMapUI::state.textPopUpContextInstID); };
	uiManager.createButton(buttonElementInfo, buttonInfo, contextID);

	auto onBack = [](const InputActionCallbackValues &values)
	{
		if (values.performed)
		{
			closeProvinceMapPopUp(ProvinceMapUI::state.textPopUpContextInstID);
		}
	};

	uiManager.addInputActionListener("Back", onBack, ProvinceMapUI::TextPopUpContextName, game.inputManager);
	uiManager.setContextEnabled(contextID, true);
	setProvinceMapNameActive(false);
}

void ProvinceMapUI::onMouseButtonChanged(Game &game, MouseButtonType mouseButtonType, const Int2 &position, bool pressed)
{
	if ((mouseButtonType != MouseButtonType::Left) || !pressed)
	{
		return;
	}

	// Where the click was: the mouse may have moved on before the frame hears it.
	const Int2 point = game.window.nativeToOriginal(position);
	const bool isButtonRow = (point.y >= BUTTON_TOP) && (point.y <= BUTTON_BOTTOM);
	if (isButtonRow && (point.x >= SEARCH_BUTTON_LEFT) && (point.x <= SEARCH_BUTTON_RIGHT))
	{
		ProvinceMapUI::openSearch();
	}
	else if (isButtonRow && (point.x >= TRAVEL_BUTTON_LEFT) && (point.x <= TRAVEL_BUTTON_RIGHT))
	{
		ProvinceMapUI::onTravelButtonSelected();
	}
	else if (isButtonRow && (point.x >= BACK_BUTTON_LEFT) && (point.x <= BACK_BUTTON_RIGHT))
	{
		game.setNextContext(WorldMapUI::ContextName);
	}
	else
	{
		ProvinceMapUI::updateHoveredLocationID(point);
		ProvinceMapUI::trySelectLocation(ProvinceMapUI::state.hoveredLocationID);
	}
}

void ProvinceMapUI::onBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		values.game->setNextContext(WorldMapUI::ContextName);
	}
}

void ProvinceMapUI::trySelectLocation(int locationID)
{
	ProvinceMapUiState &state = ProvinceMapUI::state;
	Game &game = *state.game;
	GameState &gameState = game.gameState;
	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();

	// Nothing to select while the province shows no location.
	if (locationID < 0)
	{
		return;
	}

	const ProvinceDefinition &provinceDef = getShownProvinceDef();
	if (ProvinceMapUiModel::isPlayerLocation(gameState, provinceDef, locationID))
	{
		const std::string name = gameState.getLocationInstance().getName(gameState.getLocationDefinition());
		ProvinceMapUI::showTextPopUp(ProvinceMapUiModel::makeAlreadyAtDestinationText(exeData, name));
		return;
	}

	const ProvinceDefinition &currentProvinceDef = gameState.getProvinceDefinition();
	const LocationDefinition &currentLocationDef = gameState.getLocationDefinition();
	const Int2 start = ProvinceMapUiModel::getGlobalPoint(currentLocationDef, currentProvinceDef);
	const Int2 end = ProvinceMapUiModel::getGlobalPoint(provinceDef.getLocationDef(locationID), provinceDef);
	const ProvinceMapUiModel::TravelTables tables = ProvinceMapUiModel::TravelTables::make(BinaryAssetLibrary::getInstance(), gameState);
	const ProvinceMapUiModel::TravelEstimate estimate =
	    ProvinceMapUiModel::estimateTravel(start, end, gameState.getDate().month, tables, game.dovraRandom.getState());

	gameState.setTravelData(TravelData { locationID, state.provinceID, estimate.days });
	state.blinkState.currentSeconds = 0.0;
	ProvinceMapUI::updateLocationHighlights();

	ProvinceMapUI::showTextPopUp(
	    ProvinceMapUiModel::makeTravelText(game, state.provinceID, currentLocationDef, currentProvinceDef, locationID));
}

void ProvinceMapUI::onTravelButtonSelected()
{
	Game &game = getProvinceMapGame();
	if (!game.gameState.getTravelData().has_value())
	{
		const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
		ProvinceMapUI::showTextPopUp(ProvinceMapUiModel::makeTerminatedText(exeData.travel.noDestination));
	}
	else if (game.player.diseaseID < 0)
	{
		requestFastTravel();
	}
	else
	{
		ProvinceMapUI::showDiseaseWarningPopUp();
	}
}

void ProvinceMapUI::showDiseaseWarningPopUp()
{
	ProvinceMapUiState &state = ProvinceMapUI::state;
	Game &game = *state.game;
	UiManager &uiManager = game.uiManager;
	const ExeDataTravel &travel = BinaryAssetLibrary::getInstance().getExeData().travel;
	const int contextID = state.diseaseWarningContextInstID;
	uiManager.clearContextElements(contextID, game.inputManager, game.renderer);

	const int descriptionID = uiManager.createTextBox(
	    UiElementInitInfo(ProvinceMapUI::DiseaseDescriptionTextBoxName, Int2(160, 80), UiPivotType::Middle, 1),
	    makeProvinceMapPopUpTextInfo(ProvinceMapUiModel::makeTerminatedText(travel.diseaseRiskOfDeath)), contextID, game.renderer);
	const Rect descriptionRect = uiManager.getTransformGlobalRect(descriptionID);
	const Int2 center = getProvinceMapRectCenter(descriptionRect);

	// The parchment pattern is at least 40 wide and high.
	const int parchmentWidth = std::max(descriptionRect.width + 20, TextureUtils::MIN_PARCHMENT_SIZE);
	const int parchmentHeight = std::max(descriptionRect.height, 24) + 16;
	const int parchmentID =
	    uiManager.getOrAddTexture(UiTexturePatternType::Parchment, parchmentWidth, parchmentHeight, game.textureManager, game.renderer);
	uiManager.createImage(UiElementInitInfo(ProvinceMapUI::DiseaseDescriptionImageName, center, UiPivotType::Middle, 0),
	                      parchmentID, contextID, game.renderer);

	auto onYes = []()
	{
		closeProvinceMapTopMostPopUp();
		requestFastTravel();
	};

	const Int2 yesCenter = createDiseaseWarningRow(ProvinceMapUI::DiseaseYesTextBoxName, ProvinceMapUI::DiseaseYesImageName,
	                                               ProvinceMapUI::DiseaseYesButtonName, travel.diseaseRiskOfDeathYes,
	                                               Int2(center.x, center.y + parchmentHeight), parchmentID, onYes);
	createDiseaseWarningRow(ProvinceMapUI::DiseaseNoTextBoxName, ProvinceMapUI::DiseaseNoImageName, ProvinceMapUI::DiseaseNoButtonName,
	                        travel.diseaseRiskOfDeathNo, Int2(yesCenter.x, yesCenter.y + parchmentHeight), parchmentID,
	                        closeProvinceMapTopMostPopUp);

	auto onBack = [](const InputActionCallbackValues &values)
	{
		if (values.performed)
		{
			closeProvinceMapTopMostPopUp();
		}
	};

	uiManager.addInputActionListener("Back", onBack, ProvinceMapUI::DiseaseWarningContextName, game.inputManager);
	uiManager.setContextEnabled(contextID, true);
	setProvinceMapNameActive(false);
}

void ProvinceMapUI::openSearch()
{
	ProvinceMapUiState &state = ProvinceMapUI::state;
	Game &game = *state.game;
	game.uiManager.setContextEnabled(state.searchInputContextInstID, true);
	game.uiManager.setTextBoxText(game.uiManager.getElementByName(ProvinceMapUI::SearchInputTextBoxName), std::string());
	game.inputManager.setTextInputMode(true);
	setProvinceMapNameActive(false);
}

void ProvinceMapUI::onSearchInputTextInput(std::string_view text)
{
	UiManager &uiManager = getProvinceMapGame().uiManager;
	const int textBoxID = uiManager.getElementByName(ProvinceMapUI::SearchInputTextBoxName);
	std::string entryText = uiManager.getTextBoxText(textBoxID);
	if (ProvinceSearchUiModel::appendTypedText(entryText, std::string(text)))
	{
		uiManager.setTextBoxText(textBoxID, entryText);
	}
}

void ProvinceMapUI::onSearchInputAcceptInputAction(const InputActionCallbackValues &)
{
	ProvinceMapUiState &state = ProvinceMapUI::state;
	Game &game = *state.game;
	UiManager &uiManager = game.uiManager;
	uiManager.setContextEnabled(state.searchInputContextInstID, false);
	const std::string text = uiManager.getTextBoxText(uiManager.getElementByName(ProvinceMapUI::SearchInputTextBoxName));

	std::optional<int> exactMatch;
	const std::vector<int> locationIDs = ProvinceSearchUiModel::getMatchingLocations(game, text, state.provinceID, &exactMatch);
	if (exactMatch.has_value() || (locationIDs.size() == 1))
	{
		ProvinceMapUI::trySelectLocation(exactMatch.value_or(locationIDs.front()));
		game.inputManager.setTextInputMode(false);
		return;
	}

	uiManager.setContextEnabled(state.searchResultsContextInstID, true);
	const int listBoxID = uiManager.getElementByName(ProvinceMapUI::SearchResultsListBoxName);
	uiManager.clearListBox(listBoxID);
	for (const int locationID : locationIDs)
	{
		UiListBoxItem item;
		item.init(ProvinceMapUiModel::getLocationName(game, state.provinceID, locationID), std::nullopt,
		          [locationID](MouseButtonType)
		          {
			          getProvinceMapGame().uiManager.setContextEnabled(ProvinceMapUI::state.searchResultsContextInstID, false);
			          ProvinceMapUI::trySelectLocation(locationID);
		          });

		uiManager.insertBackListBoxItem(listBoxID, std::move(item));
	}

	game.inputManager.setTextInputMode(false);
}

void ProvinceMapUI::onSearchInputBackInputAction(const InputActionCallbackValues &)
{
	Game &game = getProvinceMapGame();
	game.inputManager.setTextInputMode(false);
	closeProvinceMapPopUp(ProvinceMapUI::state.searchInputContextInstID);
}

void ProvinceMapUI::onSearchInputBackspaceInputAction(const InputActionCallbackValues &values)
{
	if (!values.performed)
	{
		return;
	}

	UiManager &uiManager = getProvinceMapGame().uiManager;
	const int textBoxID = uiManager.getElementByName(ProvinceMapUI::SearchInputTextBoxName);
	std::string text = uiManager.getTextBoxText(textBoxID);
	if (!text.empty())
	{
		text.pop_back();
		uiManager.setTextBoxText(textBoxID, text);
	}
}

void ProvinceMapUI::onSearchResultsListUpButtonSelected(MouseButtonType)
{
	UiManager &uiManager = getProvinceMapGame().uiManager;
	uiManager.scrollListBoxUp(uiManager.getElementByName(ProvinceMapUI::SearchResultsListBoxName));
}

void ProvinceMapUI::onSearchResultsListDownButtonSelected(MouseButtonType)
{
	UiManager &uiManager = getProvinceMapGame().uiManager;
	uiManager.scrollListBoxDown(uiManager.getElementByName(ProvinceMapUI::SearchResultsListBoxName));
}

void ProvinceMapUI::onSearchResultsMouseScrollChanged(Game &game, MouseWheelScrollType type, const Int2 &)
{
	UiManager &uiManager = game.uiManager;
	const int listBoxID = uiManager.getElementByName(ProvinceMapUI::SearchResultsListBoxName);
	const Rect rect = uiManager.getTransformGlobalRect(listBoxID);
	const Int2 point = getProvinceMapMousePoint(game);
	const bool isInside =
	    (point.x >= rect.x) && (point.y >= rect.y) && (point.x < (rect.x + rect.width)) && (point.y < (rect.y + rect.height));
	if (!isInside)
	{
		return;
	}

	if (type == MouseWheelScrollType::Up)
	{
		uiManager.scrollListBoxUp(listBoxID);
	}
	else
	{
		uiManager.scrollListBoxDown(listBoxID);
	}
}

void ProvinceMapUI::onSearchResultsBackInputAction(const InputActionCallbackValues &)
{
	closeProvinceMapPopUp(ProvinceMapUI::state.searchResultsContextInstID);
}
