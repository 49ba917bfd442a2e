#include <optional>
#include <string>

#include "CharacterCreationState.h"
#include "CharacterSheetUiMVC.h"
#include "ChooseAttributesUiMVC.h"
#include "ChooseAttributesUiState.h"
#include "ChooseRaceUiState.h"
#include "ScreenUiUtils.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraPaletteName.h"
#include "Assets/TextureUtils.h"
#include "Game/Game.h"
#include "Input/InputActionMapName.h"
#include "Math/DovraRandom.h"
#include "Math/Random.h"
#include "Player/DovraPlayerUtils.h"
#include "Stats/CharacterClassLibrary.h"
#include "Stats/CharacterRaceLibrary.h"
#include "UI/UiLibrary.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"
#include "utilities/String.h"

namespace
{
	constexpr const char *AttributesPrefix = "ChooseAttributes";

	Game &getAttributesGame()
	{
		return *ChooseAttributesUI::state.game;
	}

	int createAttributesSaveReroll(Game &game, int paletteID)
	{
		const ExeDataCharacterCreation &texts = BinaryAssetLibrary::getInstance().getExeData().characterCreation;
		const char *contextName = ChooseAttributesUI::ContextName_SaveReroll;
		UiManager &uiManager = game.uiManager;
		const int contextID = uiManager.createContext(UiContextInitInfo(contextName, 1));
		const int titleID = PrimaryAttributePointsUi::createPopUpTextBox(
		    game, "ChooseAttributesSaveRerollTitleTextBox", ChooseAttributesUiView::SaveRerollTitlePosition, texts.chooseAttributes,
		    ChooseAttributesUiView::MessageBoxTitleFontName, PrimaryAttributePointsUi::PopUpTextColor, -1, 0, contextID);
		const Rect t = uiManager.getTransformGlobalRect(titleID);
		const int rowHeight = ChooseAttributesUiView::SAVE_REROLL_ROW_HEIGHT;
		PrimaryAttributePointsUi::createDarkImage(game, "ChooseAttributesSaveRerollTitleImage",
		                                          Int2(t.x + (t.width / 2), t.y + (t.height / 2)), UiPivotType::Middle,
		                                          Int2(t.width + ChooseAttributesUiView::SAVE_REROLL_TITLE_MARGIN, rowHeight), contextID);

		const Rect s = uiManager.getTransformGlobalRect(uiManager.getElementByName("ChooseAttributesSaveRerollTitleImage"));
		const int bottom = s.y + s.height;
		const char *itemFont = ChooseAttributesUiView::MessageBoxItemFontName;
		const Color &itemColor = ChooseAttributesUiView::MessageBoxItemTextColor;
		PrimaryAttributePointsUi::createPopUpTextBox(game, "ChooseAttributesSaveRerollSaveTextBox",
		                                             Int2(s.x + (s.width / 2), bottom + (rowHeight / 2)), texts.chooseAttributesSave,
		                                             itemFont, itemColor, paletteID, 0, contextID);
		PrimaryAttributePointsUi::createDarkImage(game, "ChooseAttributesSaveRerollSaveImage", Int2(s.x, bottom), UiPivotType::TopLeft,
		                                          Int2(s.width, rowHeight), contextID);
		PrimaryAttributePointsUi::createPopUpButton(game, "ChooseAttributesSaveRerollSaveButton", Int2(s.x, bottom),
		                                            ChooseAttributesUI::onSaveRerollSaveButtonSelected,
		                                            "ChooseAttributesSaveRerollSaveImage", contextID);
		PrimaryAttributePointsUi::createPopUpTextBox(game, "ChooseAttributesSaveRerollRerollTextBox",
		                                             Int2(s.x + (s.width / 2), bottom + rowHeight + (rowHeight / 2)),
		                                             texts.chooseAttributesReroll, itemFont, itemColor, paletteID, 0, contextID);
		PrimaryAttributePointsUi::createDarkImage(game, "ChooseAttributesSaveRerollRerollImage", Int2(s.x, bottom + rowHeight),
		                                          UiPivotType::TopLeft, Int2(s.width, rowHeight), contextID);
		PrimaryAttributePointsUi::createPopUpButton(game, "ChooseAttributesSaveRerollRerollButton", Int2(s.x, bottom + rowHeight),
		                                            ChooseAttributesUI::onSaveRerollRerollButtonSelected,
		                                            "ChooseAttributesSaveRerollRerollImage", contextID);

		uiManager.addInputActionListener("SaveAttributes", ChooseAttributesUI::onSaveRerollSaveInputAction, contextName, game.inputManager);
		uiManager.addInputActionListener("RerollAttributes", ChooseAttributesUI::onSaveRerollRerollInputAction, contextName,
		                                 game.inputManager);
		uiManager.addInputActionListener("Back", ChooseAttributesUI::onSaveRerollBackInputAction, contextName, game.inputManager);
		return contextID;
	}

	TextureAsset getAttributesPalette()
	{
		return TextureAsset(DovraPaletteName::CharSheet);
	}

	void createAttributesDollImage(Game &game, const char *name, const Int2 &position, int drawOrder, int textureID)
	{
		UiElementInitInfo elementInfo;
		elementInfo.name = name;
		elementInfo.position = position;
		elementInfo.drawOrder = drawOrder;
		game.uiManager.createImage(elementInfo, textureID, ChooseAttributesUI::state.contextInstID, game.renderer);
	}

	// One owned texture per head when the set has images, each placed by an offset; else none, with an error line.
	void loadAttributesHeads(Game &game, const std::string &filename, Buffer<int> &textureIDs)
	{
		TextureManager &textureManager = game.textureManager;
		const std::optional<int> metadataID = textureManager.tryGetMetadataID(filename.c_str());
		if (!metadataID.has_value() || !textureManager.getMetadata(*metadataID).hasOffsets() ||
		    (textureManager.getMetadata(*metadataID).getTextureCount() == 0))
		{
			DebugLogErrorFormat("Head set \"%s\" has no placed images; no head is shown.", filename.c_str());
			return;
		}

		const Buffer<TextureAsset> assets = TextureUtils::makeTextureAssets(filename, textureManager);
		textureIDs.init(assets.getCount());
		for (int i = 0; i < assets.getCount(); i++)
		{
			if (!TextureUtils::tryAllocUiTexture(assets[i], getAttributesPalette(), textureManager, game.renderer, &textureIDs[i]))
			{
				textureIDs[i] = -1;
			}
		}
	}

	void createAttributesDoll(Game &game, const CharacterCreationState &record)
	{
		ChooseAttributesUiState &state = ChooseAttributesUI::state;
		UiManager &uiManager = game.uiManager;
		const CharacterRaceDefinition &raceDef = CharacterRaceLibrary::getInstance().getDefinition(record.raceID);
		const TextureAsset bodyAsset = record.male ? raceDef.maleCharSheetBodyTextureAsset : raceDef.femaleCharSheetBodyTextureAsset;
		const std::optional<int> bodyX = CharacterSheetUiView::tryGetBodyX(bodyAsset, game);
		if (bodyX.has_value())
		{
			createAttributesDollImage(game, "ChooseAttributesPlayerBackground", Int2(*bodyX, 0),
			                          ChooseAttributesUiView::BACKGROUND_DRAW_ORDER,
			                          uiManager.getOrAddTexture(bodyAsset, getAttributesPalette(), game.textureManager, game.renderer));
		}

		loadAttributesHeads(game, ChooseAttributesUiModel::getHeadsFilename(record), state.headTextureIDs);
		if (state.headTextureIDs.getCount() > 0)
		{
			createAttributesDollImage(game, ChooseAttributesUI::PlayerHeadElementName, ChooseAttributesUiView::getHeadOffset(game),
			                          ChooseAttributesUiView::HEAD_DRAW_ORDER, state.headTextureIDs[0]);
		}

		const bool castsMagic = CharacterClassLibrary::getInstance().getDefinition(record.classDefID).castsMagic;
		createAttributesDollImage(game, "ChooseAttributesPlayerPants", CharacterSheetUiView::getPantsPosition(record.male),
		                          ChooseAttributesUiView::PANTS_DRAW_ORDER,
		                          uiManager.getOrAddTexture(CharacterSheetUiView::getPantsTextureAsset(record.male), getAttributesPalette(),
		                                                    game.textureManager, game.renderer));
		createAttributesDollImage(game, "ChooseAttributesPlayerShirt", CharacterSheetUiView::getShirtPosition(record.male, castsMagic),
		                          ChooseAttributesUiView::SHIRT_DRAW_ORDER,
		                          uiManager.getOrAddTexture(CharacterSheetUiView::getShirtTextureAsset(record.male, castsMagic),
		                                                    getAttributesPalette(), game.textureManager, game.renderer));
	}

	void updateAttributesGold()
	{
		Game &game = getAttributesGame();
		PrimaryAttributePointsUi::setText(game.uiManager, ChooseAttributesUI::GoldTextBoxElementName,
		                                  std::to_string(game.getCharacterCreationState().gold));
	}

	void setAttributesContextEnabled(int contextID, bool enabled)
	{
		getAttributesGame().uiManager.setContextEnabled(contextID, enabled);
	}

	void setAttributesMapActive(bool active)
	{
		getAttributesGame().inputManager.setInputActionMapActive(InputActionMapName::CharacterCreation, active);
	}

	void closeAttributesPopUp()
	{
		getAttributesGame().uiManager.disableTopMostContext();
	}
} // namespace

ChooseAttributesUiState::ChooseAttributesUiState()
    : game(nullptr), contextInstID(-1), initialPopUpContextInstID(-1), saveRerollContextInstID(-1), remainingPointsPopUpContextInstID(-1),
      portraitPopUpContextInstID(-1), attributesAreSaved(false), selectedAttributeIndex(-1)
{
}

ChooseAttributesUiState ChooseAttributesUI::state;

void ChooseAttributesUI::randomizeStats(CharacterCreationState &record, Random &random, DovraRandom &dovraRandom)
{
	record.changedPoints.fill(0);
	record.attributes.init(record.raceID, record.male, BinaryAssetLibrary::getInstance().getExeData());
	for (int i = 0; i < PrimaryAttributes::COUNT; i++)
	{
		record.attributes.get(i).maxValue += ChooseAttributesUiModel::rollDice(ChooseAttributesUiModel::ATTRIBUTE_DICE, dovraRandom);
	}

	const PrimaryAttributePointsRecord pointsRecord(record);
	const CharacterClassDefinition &classDef = CharacterClassLibrary::getInstance().getDefinition(record.classDefID);
	PrimaryAttributePointsUi::updateDerivedValues(pointsRecord, classDef);
	record.maxHealth = DovraPlayerUtils::calculateMaxHealthPoints(record.classDefID, random);
	record.gold = ChooseAttributesUiModel::getStartingGold(random.next());
	record.bonusPoints = ChooseAttributesUiModel::rollDice(ChooseAttributesUiModel::BONUS_POINT_DICE, dovraRandom);
}

void ChooseAttributesUI::create(Game &game)
{
	CharacterCreationState &record = game.getCharacterCreationState();
	record.portraitID = 0;
	ChooseAttributesUI::randomizeStats(record, game.random, game.dovraRandom);

	ChooseAttributesUiState &state = ChooseAttributesUI::state;
	state.game = &game;
	ScreenUiUtils::freeTextures(game, state.headTextureIDs);
	state.attributesAreSaved = false;
	state.selectedAttributeIndex = 0;

	UiManager &uiManager = game.uiManager;
	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(ChooseAttributesUI::ContextName);
	state.contextInstID = uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);

	const CharacterClassDefinition &classDef = CharacterClassLibrary::getInstance().getDefinition(record.classDefID);
	PrimaryAttributePointsUi::setText(uiManager, "ChooseAttributesPlayerNameTextBox", record.name);
	PrimaryAttributePointsUi::setText(uiManager, "ChooseAttributesPlayerRaceTextBox",
	                                  CharacterRaceLibrary::getInstance().getDefinition(record.raceID).singularName);
	PrimaryAttributePointsUi::setText(uiManager, "ChooseAttributesPlayerClassTextBox", classDef.name);
	PrimaryAttributePointsUi::setText(uiManager, "ChooseAttributesExperienceTextBox", "0");
	PrimaryAttributePointsUi::setText(uiManager, "ChooseAttributesLevelTextBox", "1");
	ChooseAttributesUI::updatePrimaryAttributes();
	ChooseAttributesUI::updateDerivedAttributes();
	updateAttributesGold();
	ChooseAttributesUI::updateBonusPoints();

	const std::optional<TextureIdSequence<int>> paletteID = game.textureManager.tryGetPaletteIDs(DovraPaletteName::CharSheet);
	DebugAssert(paletteID.has_value());
	createAttributesDoll(game, record);

	const ExeDataCharacterCreation &texts = BinaryAssetLibrary::getInstance().getExeData().characterCreation;
	state.initialPopUpContextInstID = PrimaryAttributePointsUi::createMessagePopUp(
	    game, ChooseAttributesUI::ContextName_InitialPopUp, "ChooseAttributesInitialPopUp", "Button",
	    ChooseAttributesUiView::InitialPopUpTextPosition,
	    String::replace(texts.distributeClassPoints, '\r', '\n') + ChooseAttributesUiView::InitialPopUpNote,
	    ChooseAttributesUiView::InitialTextFontName, ChooseAttributesUiView::INITIAL_POP_UP_MARGIN,
	    ChooseAttributesUI::onInitialPopUpBackButtonSelected, ChooseAttributesUI::onInitialPopUpBackInputAction);
	state.saveRerollContextInstID = createAttributesSaveReroll(game, paletteID->getID(0));
	state.remainingPointsPopUpContextInstID = PrimaryAttributePointsUi::createMessagePopUp(
	    game, ChooseAttributesUI::ContextName_RemainingPointsPopUp, "ChooseAttributesRemainingPointsPopUp", "BackButton",
	    PrimaryAttributePointsUi::PopUpCenter, texts.chooseAttributesBonusPointsRemaining, ChooseAttributesUiView::AppearanceTextFontName,
	    ChooseAttributesUiView::MESSAGE_POP_UP_MARGIN, ChooseAttributesUI::onRemainingPointsPopUpBackButtonSelected,
	    ChooseAttributesUI::onRemainingPointsPopUpBackInputAction);
	state.portraitPopUpContextInstID = PrimaryAttributePointsUi::createMessagePopUp(
	    game, ChooseAttributesUI::ContextName_PortraitPopUp, "ChooseAttributesPortraitPopUp", "BackButton",
	    PrimaryAttributePointsUi::PopUpCenter, String::replace(texts.chooseAppearance, '\r', '\n'),
	    ChooseAttributesUiView::AppearanceTextFontName, ChooseAttributesUiView::MESSAGE_POP_UP_MARGIN,
	    ChooseAttributesUI::onPortraitPopUpBackButtonSelected, ChooseAttributesUI::onPortraitPopUpBackInputAction);

	for (const int contextID : { state.saveRerollContextInstID, state.remainingPointsPopUpContextInstID, state.portraitPopUpContextInstID })
	{
		uiManager.setContextEnabled(contextID, false);
	}

	ChooseAttributesUI::onPrimaryAttributeButtonSelected(0);
}

void ChooseAttributesUI::destroy()
{
	ChooseAttributesUiState &state = ChooseAttributesUI::state;
	Game &game = *state.game;
	for (int *contextID : { &state.contextInstID, &state.initialPopUpContextInstID, &state.saveRerollContextInstID,
	                        &state.remainingPointsPopUpContextInstID, &state.portraitPopUpContextInstID })
	{
		if (*contextID >= 0)
		{
			game.uiManager.freeContext(*contextID, game.inputManager, game.renderer);
			*contextID = -1;
		}
	}

	// The renderer still lives here; at program exit it would not.
	ScreenUiUtils::freeTextures(game, state.headTextureIDs);
	state.attributesAreSaved = false;
	state.selectedAttributeIndex = -1;
	setAttributesMapActive(false); // The save prompt's keys, in case it was open.
}

void ChooseAttributesUI::update(double) {}

void ChooseAttributesUI::updatePrimaryAttributes()
{
	Game &game = getAttributesGame();
	PrimaryAttributePointsUi::setAttributeTexts(AttributesPrefix, game.getCharacterCreationState().attributes, game.uiManager);
}

void ChooseAttributesUI::updateDerivedAttributes()
{
	Game &game = getAttributesGame();
	CharacterCreationState &record = game.getCharacterCreationState();
	PrimaryAttributePointsUi::updateDerivedValues(PrimaryAttributePointsRecord(record),
	                                              CharacterClassLibrary::getInstance().getDefinition(record.classDefID));

	UiManager &uiManager = game.uiManager;
	PrimaryAttributePointsUi::setDerivedTexts(AttributesPrefix, record.derivedAttributes, uiManager);
	PrimaryAttributePointsUi::setText(uiManager, ChooseAttributesUI::PlayerHealthTextBoxElementName,
	                                  CharacterSheetUiModel::getStatusValueCurrentAndMaxString(record.maxHealth, record.maxHealth));
	PrimaryAttributePointsUi::setText(uiManager, ChooseAttributesUI::PlayerStaminaTextBoxElementName,
	                                  CharacterSheetUiModel::getStatusValueCurrentAndMaxString(record.maxStamina, record.maxStamina));
	PrimaryAttributePointsUi::setText(
	    uiManager, ChooseAttributesUI::PlayerSpellPointsTextBoxElementName,
	    CharacterSheetUiModel::getStatusValueCurrentAndMaxString(record.maxSpellPoints, record.maxSpellPoints));
}

void ChooseAttributesUI::updateBonusPoints()
{
	Game &game = getAttributesGame();
	PrimaryAttributePointsUi::setText(game.uiManager, ChooseAttributesUI::BonusPointsTextBoxElementName,
	                                  std::to_string(game.getCharacterCreationState().bonusPoints));
}

void ChooseAttributesUI::onPrimaryAttributeButtonSelected(int index)
{
	ChooseAttributesUiState &state = ChooseAttributesUI::state;
	if (state.attributesAreSaved)
	{
		return;
	}

	state.selectedAttributeIndex = index;
	Game &game = *state.game;
	PrimaryAttributePointsUi::showSelection(AttributesPrefix, index, game.getCharacterCreationState().attributes, game.uiManager);
}

void ChooseAttributesUI::onPrimaryAttributeButtonUpDownSelected(int index, bool up)
{
	const ChooseAttributesUiState &state = ChooseAttributesUI::state;
	if (state.attributesAreSaved || (state.selectedAttributeIndex != index))
	{
		return;
	}

	Game &game = *state.game;
	CharacterCreationState &record = game.getCharacterCreationState();
	if (!PrimaryAttributePointsUi::tryMovePoint(PrimaryAttributePointsRecord(record), index, up))
	{
		return;
	}

	PrimaryAttributePointsUi::setAttributeText(AttributesPrefix, index, record.attributes, game.uiManager);
	ChooseAttributesUI::updateBonusPoints();
	ChooseAttributesUI::updateDerivedAttributes();
}

void ChooseAttributesUI::onInitialPopUpBackButtonSelected(MouseButtonType)
{
	closeAttributesPopUp();
}

void ChooseAttributesUI::onInitialPopUpBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		closeAttributesPopUp();
	}
}

void ChooseAttributesUI::onSaveRerollSaveButtonSelected(MouseButtonType)
{
	ChooseAttributesUiState &state = ChooseAttributesUI::state;
	closeAttributesPopUp();
	if (state.game->getCharacterCreationState().bonusPoints != 0)
	{
		setAttributesContextEnabled(state.remainingPointsPopUpContextInstID, true);
	}
	else
	{
		state.attributesAreSaved = true;
		setAttributesContextEnabled(state.portraitPopUpContextInstID, true);
	}

	setAttributesMapActive(false);
}

void ChooseAttributesUI::onSaveRerollSaveInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		ChooseAttributesUI::onSaveRerollSaveButtonSelected(MouseButtonType::Left);
	}
}

void ChooseAttributesUI::onSaveRerollRerollButtonSelected(MouseButtonType)
{
	ChooseAttributesUiState &state = ChooseAttributesUI::state;
	Game &game = *state.game;
	closeAttributesPopUp();
	ChooseAttributesUI::randomizeStats(game.getCharacterCreationState(), game.random, game.dovraRandom);
	ChooseAttributesUI::updatePrimaryAttributes();
	ChooseAttributesUI::updateDerivedAttributes();
	updateAttributesGold();
	ChooseAttributesUI::updateBonusPoints();
	setAttributesContextEnabled(state.initialPopUpContextInstID, true);
	setAttributesMapActive(false);
}

void ChooseAttributesUI::onSaveRerollRerollInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		ChooseAttributesUI::onSaveRerollRerollButtonSelected(MouseButtonType::Left);
	}
}

void ChooseAttributesUI::onSaveRerollBackInputAction(const InputActionCallbackValues &values)
{
	ChooseAttributesUI::onSaveRerollRerollInputAction(values);
}

void ChooseAttributesUI::onRemainingPointsPopUpBackButtonSelected(MouseButtonType)
{
	closeAttributesPopUp();
}

void ChooseAttributesUI::onRemainingPointsPopUpBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		closeAttributesPopUp();
	}
}

void ChooseAttributesUI::onPortraitPopUpBackButtonSelected(MouseButtonType)
{
	closeAttributesPopUp();
}

void ChooseAttributesUI::onPortraitPopUpBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		closeAttributesPopUp();
	}
}

void ChooseAttributesUI::onPortraitButtonSelected(MouseButtonType mouseButtonType)
{
	const ChooseAttributesUiState &state = ChooseAttributesUI::state;
	const int count = state.headTextureIDs.getCount();
	if (!state.attributesAreSaved || (count == 0))
	{
		return;
	}

	Game &game = *state.game;
	CharacterCreationState &record = game.getCharacterCreationState();
	const int step = (mouseButtonType == MouseButtonType::Right) ? (count - 1) : 1;
	record.portraitID = (record.portraitID + step) % count;

	UiManager &uiManager = game.uiManager;
	const int headID = uiManager.getElementByName(ChooseAttributesUI::PlayerHeadElementName);
	uiManager.setTransformPosition(headID, ChooseAttributesUiView::getHeadOffset(game));
	uiManager.setImageTexture(headID, state.headTextureIDs[record.portraitID]);
}

void ChooseAttributesUI::onDoneButtonSelected(MouseButtonType)
{
	const ChooseAttributesUiState &state = ChooseAttributesUI::state;
	if (!state.attributesAreSaved)
	{
		setAttributesContextEnabled(state.saveRerollContextInstID, true);
		setAttributesMapActive(true);
		return;
	}

	ChooseAttributesUiController::tryStartNewGame(*state.game);
}

void ChooseAttributesUI::onBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		values.game->setNextContext(ChooseRaceUI::ContextName);
	}
}
