#include <optional>
#include <string>

#include "CharacterCreationUiMVC.h"
#include "ChooseGenderUiState.h"
#include "ChooseRaceUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Game/Game.h"
#include "Stats/CharacterClassLibrary.h"
#include "Stats/CharacterRaceLibrary.h"
#include "UI/UiLibrary.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"
#include "utilities/String.h"

namespace
{
	constexpr int RACE_CONFIRMED_PAGE_COUNT = 4;
	constexpr Int2 RacePopUpTextPosition(159, 98);
	constexpr Int2 RacePopUpImagePosition(159, 99);
	constexpr Int2 ProvinceConfirmTitlePosition(160, 78);
	constexpr Int2 RacePopUpFullScreenSize(320, 200);

	using RacePageButtonCallback = void (*)(MouseButtonType);
	using RacePageBackCallback = void (*)(const InputActionCallbackValues &);

	constexpr RacePageButtonCallback RacePageButtonCallbacks[RACE_CONFIRMED_PAGE_COUNT] = {
		ChooseRaceUI::onProvinceConfirmed1PopUpBackButtonSelected, ChooseRaceUI::onProvinceConfirmed2PopUpBackButtonSelected,
		ChooseRaceUI::onProvinceConfirmed3PopUpBackButtonSelected, ChooseRaceUI::onProvinceConfirmed4PopUpBackButtonSelected
	};

	constexpr RacePageBackCallback RacePageBackCallbacks[RACE_CONFIRMED_PAGE_COUNT] = {
		ChooseRaceUI::onProvinceConfirmed1PopUpBackInputAction, ChooseRaceUI::onProvinceConfirmed2PopUpBackInputAction,
		ChooseRaceUI::onProvinceConfirmed3PopUpBackInputAction, ChooseRaceUI::onProvinceConfirmed4PopUpBackInputAction
	};

	constexpr const char *RacePageFontNames[RACE_CONFIRMED_PAGE_COUNT] = { ChooseRaceUiView::ProvinceConfirmedFirstTextFontName,
		                                                                   ChooseRaceUiView::ProvinceConfirmedSecondTextFontName,
		                                                                   ChooseRaceUiView::ProvinceConfirmedThirdTextFontName,
		                                                                   ChooseRaceUiView::ProvinceConfirmedFourthTextFontName };

	int &getRaceConfirmedContextID(int page)
	{
		ChooseRaceUiState &state = ChooseRaceUI::state;
		int *const contextIDs[RACE_CONFIRMED_PAGE_COUNT] = { &state.provinceConfirmed1ContextInstID, &state.provinceConfirmed2ContextInstID,
			                                                 &state.provinceConfirmed3ContextInstID,
			                                                 &state.provinceConfirmed4ContextInstID };
		DebugAssertIndex(page - 1, RACE_CONFIRMED_PAGE_COUNT);
		return *contextIDs[page - 1];
	}

	int createRaceTextBox(Game &game, const std::string &name, const Int2 &position, const std::string &text, const char *fontName,
	                      const Color &color, int contextID)
	{
		UiElementInitInfo elementInfo(name, position, UiPivotType::Middle, 1);

		UiTextBoxInitInfo textBoxInfo;
		textBoxInfo.text = text;
		textBoxInfo.fontName = fontName;
		textBoxInfo.textColor = color;
		textBoxInfo.alignment = TextAlignment::MiddleCenter;
		textBoxInfo.lineSpacing = 1;
		return game.uiManager.createTextBox(elementInfo, textBoxInfo, contextID, game.renderer);
	}

	void createRaceParchment(Game &game, const std::string &name, const Int2 &position, UiPivotType pivot, const Int2 &size, int contextID)
	{
		UiElementInitInfo elementInfo;
		elementInfo.name = name;
		elementInfo.position = position;
		elementInfo.pivot = pivot;
		const int textureID =
		    game.uiManager.getOrAddTexture(UiTexturePatternType::Parchment, size.x, size.y, game.textureManager, game.renderer);
		game.uiManager.createImage(elementInfo, textureID, contextID, game.renderer);
	}

	// A button over the whole screen, or over its content element when one is named.
	void createRaceButton(Game &game, const std::string &name, const Int2 &position, EnumFlags<MouseButtonType> mouseButtons,
	                      RacePageButtonCallback callback, const char *contentElementName, int contextID)
	{
		UiElementInitInfo elementInfo;
		elementInfo.name = name;
		elementInfo.position = position;
		elementInfo.drawOrder = 2;
		if (contentElementName == nullptr)
		{
			elementInfo.sizeType = UiTransformSizeType::Manual;
			elementInfo.size = RacePopUpFullScreenSize;
		}

		UiButtonInitInfo buttonInfo;
		buttonInfo.mouseButtonFlags = mouseButtons;
		buttonInfo.callback = callback;
		buttonInfo.contentElementName = (contentElementName != nullptr) ? contentElementName : "";
		game.uiManager.createButton(elementInfo, buttonInfo, contextID);
	}

	EnumFlags<MouseButtonType> getRacePopUpMouseButtons()
	{
		return EnumFlags<MouseButtonType>(MouseButtonType::Left) | MouseButtonType::Right;
	}

	void buildRaceInitialPopUp(Game &game)
	{
		ChooseRaceUiState &state = ChooseRaceUI::state;
		state.initialPopUpContextInstID = game.uiManager.createContext(UiContextInitInfo(ChooseRaceUI::InitialPopUpContextName, 1));
		const int contextID = state.initialPopUpContextInstID;
		const Int2 size(ChooseRaceUiView::INITIAL_POP_UP_WIDTH, ChooseRaceUiView::INITIAL_POP_UP_HEIGHT);
		createRaceParchment(game, ChooseRaceUI::InitialPopUpTextureName, RacePopUpImagePosition, UiPivotType::Middle, size, contextID);

		const std::string text = ChooseRaceUiModel::getInitialPopUpText(
		    game.getCharacterCreationState(), BinaryAssetLibrary::getInstance().getExeData(), CharacterClassLibrary::getInstance());
		createRaceTextBox(game, ChooseRaceUI::InitialPopUpTextBoxName, RacePopUpTextPosition, text, ChooseRaceUiView::InitialPopUpFontName,
		                  ChooseRaceUiView::PopUpTextColor, contextID);
		createRaceButton(game, ChooseRaceUI::InitialPopUpButtonName, Int2(0, 0), getRacePopUpMouseButtons(),
		                 ChooseRaceUI::onInitialPopUpBackButtonSelected, nullptr, contextID);
		game.uiManager.addInputActionListener("Back", ChooseRaceUI::onInitialPopUpBackInputAction, ChooseRaceUI::InitialPopUpContextName,
		                                      game.inputManager);
	}

	void showRaceProvinceConfirm(Game &game)
	{
		const ChooseRaceUiState &state = ChooseRaceUI::state;
		UiManager &uiManager = game.uiManager;
		const int contextID = state.provinceConfirmContextInstID;
		uiManager.clearContextElements(contextID, game.inputManager, game.renderer);

		const int raceID = game.getCharacterCreationState().raceID;
		const std::string title = ChooseRaceUiModel::getProvinceConfirmTitleText(raceID, BinaryAssetLibrary::getInstance().getExeData(),
		                                                                         CharacterRaceLibrary::getInstance());
		const Color &color = ChooseRaceUiView::ProvinceConfirmTextColor;
		const char *fontName = ChooseRaceUiView::ProvinceConfirmTitleFontName;
		const int titleID = createRaceTextBox(game, ChooseRaceUI::ProvinceConfirmTitleTextBoxName, ProvinceConfirmTitlePosition, title,
		                                      fontName, color, contextID);
		const Int2 titleSize(uiManager.getTransformGlobalRect(titleID).width + ChooseRaceUiView::PROVINCE_CONFIRM_TITLE_MARGIN,
		                     ChooseRaceUiView::PROVINCE_CONFIRM_TITLE_HEIGHT);
		createRaceParchment(game, ChooseRaceUI::ProvinceConfirmTitleImageName, ProvinceConfirmTitlePosition, UiPivotType::Middle, titleSize,
		                    contextID);

		const Rect r = uiManager.getTransformGlobalRect(uiManager.getElementByName(ChooseRaceUI::ProvinceConfirmTitleImageName));
		const int answerHeight = ChooseRaceUiView::PROVINCE_CONFIRM_ANSWER_HEIGHT;
		const Int2 answerSize(r.width, answerHeight);
		const int middleX = r.x + (r.width / 2);
		const int bottom = r.y + r.height;

		createRaceTextBox(game, ChooseRaceUI::ProvinceConfirmAcceptTextBoxName, Int2(middleX, bottom + 20), "Yes", fontName, color,
		                  contextID);
		createRaceParchment(game, ChooseRaceUI::ProvinceConfirmAcceptImageName, Int2(r.x, bottom), UiPivotType::TopLeft, answerSize,
		                    contextID);
		createRaceButton(game, ChooseRaceUI::ProvinceConfirmAcceptButtonName, Int2(r.x, bottom),
		                 EnumFlags<MouseButtonType>(MouseButtonType::Left), ChooseRaceUI::onProvinceConfirmPopUpAcceptButtonSelected,
		                 ChooseRaceUI::ProvinceConfirmAcceptImageName, contextID);

		createRaceTextBox(game, ChooseRaceUI::ProvinceConfirmCancelTextBoxName, Int2(middleX, bottom + answerHeight + 20), "No", fontName,
		                  color, contextID);
		createRaceParchment(game, ChooseRaceUI::ProvinceConfirmCancelImageName, Int2(r.x, bottom + answerHeight), UiPivotType::TopLeft,
		                    answerSize, contextID);
		createRaceButton(game, ChooseRaceUI::ProvinceConfirmCancelButtonName, Int2(r.x, bottom + answerHeight),
		                 EnumFlags<MouseButtonType>(MouseButtonType::Left), ChooseRaceUI::onProvinceConfirmPopUpCancelButtonSelected,
		                 ChooseRaceUI::ProvinceConfirmCancelImageName, contextID);

		uiManager.addInputActionListener("Back", ChooseRaceUI::onProvinceConfirmPopUpBackInputAction,
		                                 ChooseRaceUI::ProvinceConfirmContextName, game.inputManager);
		uiManager.setContextEnabled(contextID, true);
	}

	std::string getRaceConfirmedPageText(Game &game, int page)
	{
		const CharacterCreationState &record = game.getCharacterCreationState();
		const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
		switch (page)
		{
		case 1:
			return ChooseRaceUiModel::getConfirmedText1(record, exeData, CharacterClassLibrary::getInstance(),
			                                            CharacterRaceLibrary::getInstance());
		case 2:
			return ChooseRaceUiModel::getConfirmedText2(record.raceID, exeData);
		case 3:
			return ChooseRaceUiModel::getConfirmedText3(record.classDefID, exeData, CharacterClassLibrary::getInstance());
		default:
			return ChooseRaceUiModel::getConfirmedText4(exeData);
		}
	}

	void showRaceConfirmedPage(Game &game, int page)
	{
		UiManager &uiManager = game.uiManager;
		const int contextID = getRaceConfirmedContextID(page);
		uiManager.clearContextElements(contextID, game.inputManager, game.renderer);

		const int textBoxID =
		    createRaceTextBox(game, String::format(ChooseRaceUI::ProvinceConfirmedTextBoxNameFormat, page), RacePopUpTextPosition,
		                      getRaceConfirmedPageText(game, page), RacePageFontNames[page - 1], ChooseRaceUiView::PopUpTextColor, contextID);
		const Rect textRect = uiManager.getTransformGlobalRect(textBoxID);
		const Int2 parchmentSize(textRect.width + ChooseRaceUiView::CONFIRMED_MARGIN,
		                         ChooseRaceUiModel::getConfirmedParchmentHeight(page, textRect.height));
		createRaceParchment(game, String::format(ChooseRaceUI::ProvinceConfirmedImageNameFormat, page), RacePopUpImagePosition,
		                    UiPivotType::Middle, parchmentSize, contextID);
		createRaceButton(game, String::format(ChooseRaceUI::ProvinceConfirmedButtonNameFormat, page), Int2(0, 0), getRacePopUpMouseButtons(),
		                 RacePageButtonCallbacks[page - 1], nullptr, contextID);

		uiManager.addInputActionListener("Back", RacePageBackCallbacks[page - 1], ChooseRaceUI::ProvinceConfirmedContextNames[page - 1],
		                                 game.inputManager);
		uiManager.setContextEnabled(contextID, true);
	}

	// Closes the page; the next one follows, or after the fourth the attributes.
	void dismissRaceConfirmedPage(int page)
	{
		Game &game = *ChooseRaceUI::state.game;
		game.uiManager.disableTopMostContext();
		if (page < RACE_CONFIRMED_PAGE_COUNT)
		{
			showRaceConfirmedPage(game, page + 1);
		}
		else
		{
			game.setNextContext(ChooseRaceUI::NextContextName);
		}
	}
} // namespace

ChooseRaceUiState::ChooseRaceUiState()
    : game(nullptr), contextInstID(-1), initialPopUpContextInstID(-1), provinceConfirmContextInstID(-1),
      provinceConfirmed1ContextInstID(-1), provinceConfirmed2ContextInstID(-1), provinceConfirmed3ContextInstID(-1),
      provinceConfirmed4ContextInstID(-1)
{
}

ChooseRaceUiState ChooseRaceUI::state;

void ChooseRaceUI::create(Game &game)
{
	ChooseRaceUiState &state = ChooseRaceUI::state;
	state.game = &game;
	UiManager &uiManager = game.uiManager;
	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(ChooseRaceUI::ContextName);
	state.contextInstID = uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);
	uiManager.addMouseButtonChangedListener(ChooseRaceUI::onMouseButtonChanged, ChooseRaceUI::ContextName, game.inputManager);

	buildRaceInitialPopUp(game);

	state.provinceConfirmContextInstID = uiManager.createContext(UiContextInitInfo(ChooseRaceUI::ProvinceConfirmContextName, 1));
	uiManager.setContextEnabled(state.provinceConfirmContextInstID, false);
	for (int page = 1; page <= RACE_CONFIRMED_PAGE_COUNT; page++)
	{
		int &contextID = getRaceConfirmedContextID(page);
		contextID = uiManager.createContext(UiContextInitInfo(ChooseRaceUI::ProvinceConfirmedContextNames[page - 1], 1));
		uiManager.setContextEnabled(contextID, false);
	}
}

void ChooseRaceUI::destroy()
{
	ChooseRaceUiState &state = ChooseRaceUI::state;
	Game &game = *state.game;
	for (int *contextID : { &state.contextInstID, &state.initialPopUpContextInstID, &state.provinceConfirmContextInstID,
	                        &state.provinceConfirmed1ContextInstID, &state.provinceConfirmed2ContextInstID,
	                        &state.provinceConfirmed3ContextInstID, &state.provinceConfirmed4ContextInstID })
	{
		if (*contextID >= 0)
		{
			game.uiManager.freeContext(*contextID, game.inputManager, game.renderer);
			*contextID = -1;
		}
	}
}

void ChooseRaceUI::update(double) {}

void ChooseRaceUI::onInitialPopUpBackButtonSelected(MouseButtonType)
{
	ChooseRaceUI::state.game->uiManager.disableTopMostContext();
}

void ChooseRaceUI::onInitialPopUpBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		ChooseRaceUI::onInitialPopUpBackButtonSelected(MouseButtonType::Left);
	}
}

void ChooseRaceUI::onMouseButtonChanged(Game &game, MouseButtonType mouseButtonType, const Int2 &position, bool pressed)
{
	if (!pressed || (mouseButtonType != MouseButtonType::Left))
	{
		return;
	}

	const Int2 classicPoint = game.window.nativeToOriginal(position);
	const std::optional<int> provinceID =
	    ChooseRaceUiModel::getProvinceAt(BinaryAssetLibrary::getInstance().getWorldMapMasks(), classicPoint);
	if (!provinceID.has_value())
	{
		return;
	}

	ChooseRaceUI::selectProvince(game, *provinceID);
}

void ChooseRaceUI::selectProvince(Game &game, int provinceID)
{
	game.getCharacterCreationState().raceID = provinceID;
	showRaceProvinceConfirm(game);
}

void ChooseRaceUI::onProvinceConfirmPopUpAcceptButtonSelected(MouseButtonType)
{
	Game &game = *ChooseRaceUI::state.game;
	game.uiManager.disableTopMostContext();
	showRaceConfirmedPage(game, 1);
}

void ChooseRaceUI::onProvinceConfirmPopUpCancelButtonSelected(MouseButtonType)
{
	const ChooseRaceUiState &state = ChooseRaceUI::state;
	UiManager &uiManager = state.game->uiManager;
	uiManager.disableTopMostContext();
	uiManager.setContextEnabled(state.initialPopUpContextInstID, true);
}

void ChooseRaceUI::onProvinceConfirmPopUpBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		ChooseRaceUI::onProvinceConfirmPopUpCancelButtonSelected(MouseButtonType::Left);
	}
}

void ChooseRaceUI::onProvinceConfirmed1PopUpBackButtonSelected(MouseButtonType)
{
	dismissRaceConfirmedPage(1);
}

void ChooseRaceUI::onProvinceConfirmed2PopUpBackButtonSelected(MouseButtonType)
{
	dismissRaceConfirmedPage(2);
}

void ChooseRaceUI::onProvinceConfirmed3PopUpBackButtonSelected(MouseButtonType)
{
	dismissRaceConfirmedPage(3);
}

void ChooseRaceUI::onProvinceConfirmed4PopUpBackButtonSelected(MouseButtonType)
{
	dismissRaceConfirmedPage(4);
}

void ChooseRaceUI::onProvinceConfirmed1PopUpBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		dismissRaceConfirmedPage(1);
	}
}

void ChooseRaceUI::onProvinceConfirmed2PopUpBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		dismissRaceConfirmedPage(2);
	}
}

void ChooseRaceUI::onProvinceConfirmed3PopUpBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		dismissRaceConfirmedPage(3);
	}
}

void ChooseRaceUI::onProvinceConfirmed4PopUpBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		dismissRaceConfirmedPage(4);
	}
}

void ChooseRaceUI::onBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		values.game->setNextContext(ChooseGenderUI::ContextName);
	}
}
