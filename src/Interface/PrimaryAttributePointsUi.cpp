#include "PrimaryAttributePointsUi.h"
#include "CharacterSheetUiMVC.h"

#include "Game/Game.h"
#include "Player/DovraPlayerUtils.h"
#include "Stats/CharacterClassDefinition.h"
#include "UI/UiManager.h"

#include "debug/Debug.h"
#include "utilities/String.h"

std::string PrimaryAttributePointsUi::getTextBoxElementName(const char *prefix, const char *name)
{
	return String::format("%s%sTextBox", prefix, name);
}

std::string PrimaryAttributePointsUi::getUpDownButtonElementName(const char *prefix, const char *name, bool up)
{
	return String::format("%s%s%sButton", prefix, name, up ? "Up" : "Down");
}

Int2 PrimaryAttributePointsUi::getUpDownImagePosition(int index)
{
	return Int2(UpDownImageOrigin.x, UpDownImageOrigin.y + (ROW_HEIGHT * index));
}

void PrimaryAttributePointsUi::showSelection(const char *prefix, int index, const PrimaryAttributes &attributes, UiManager &uiManager)
{
	const int imageID = uiManager.getElementByName(String::format("%sUpDownImage", prefix).c_str());
	uiManager.setTransformPosition(imageID, getUpDownImagePosition(index));
	for (int i = 0; i < PrimaryAttributes::COUNT; i++)
	{
		const char *name = attributes.get(i).name;
		for (const bool up : { true, false })
		{
			uiManager.setElementActive(uiManager.getElementByName(getUpDownButtonElementName(prefix, name, up).c_str()), i == index);
		}
	}
}

bool PrimaryAttributePointsUi::tryMovePoint(const PrimaryAttributePointsRecord &record, int index, bool up)
{
	DebugAssertIndex(index, PrimaryAttributes::COUNT);
	int32_t &changed = record.changedPoints[index];
	const int step = up ? 1 : -1;
	if ((up && (record.bonusPoints == 0)) || (!up && (changed == 0)))
	{
		return false;
	}

	changed += step;
	record.bonusPoints -= step;
	record.attributes.get(index).maxValue += step;
	return true;
}

void PrimaryAttributePointsUi::updateDerivedValues(const PrimaryAttributePointsRecord &record, const CharacterClassDefinition &classDef)
{
	const PrimaryAttributes &attributes = record.attributes;
	record.maxStamina = attributes.get(PrimaryAttributes::STRENGTH).maxValue + attributes.get(PrimaryAttributes::ENDURANCE).maxValue;
	record.maxSpellPoints = static_cast<int32_t>(classDef.spellPointsMultiplier *
	                                             static_cast<double>(attributes.get(PrimaryAttributes::INTELLIGENCE).maxValue));

	const DovraPlayerUtils::DerivedBonuses bonuses = DovraPlayerUtils::calculateTotalDerivedBonuses(attributes);
	record.derivedAttributes = { bonuses.bonusDamage,   bonuses.maxWeight,     bonuses.magicDefense, bonuses.bonusToHit,
		                         bonuses.bonusToDefend, bonuses.bonusToHealth, bonuses.healMod,      bonuses.bonusToCharisma };
}

void PrimaryAttributePointsUi::setText(UiManager &uiManager, const std::string &elementName, const std::string &text)
{
	uiManager.setTextBoxText(uiManager.getElementByName(elementName.c_str()), text);
}

void PrimaryAttributePointsUi::setAttributeText(const char *prefix, int index, const PrimaryAttributes &attributes, UiManager &uiManager)
{
	const PrimaryAttribute &attribute = attributes.get(index);
	setText(uiManager, getTextBoxElementName(prefix, attribute.name), std::to_string(attribute.maxValue));
}

void PrimaryAttributePointsUi::setAttributeTexts(const char *prefix, const PrimaryAttributes &attributes, UiManager &uiManager)
{
	for (int i = 0; i < PrimaryAttributes::COUNT; i++)
	{
		setAttributeText(prefix, i, attributes, uiManager);
	}
}

void PrimaryAttributePointsUi::setDerivedTexts(const char *prefix, const std::array<int32_t, PrimaryAttributes::COUNT> &derivedAttributes,
                                               UiManager &uiManager)
{
	for (int i = 0; i < PrimaryAttributes::COUNT; i++)
	{
		const int value = derivedAttributes[i];
		const std::string text =
		    (i == MAX_WEIGHT_INDEX) ? std::to_string(value) : CharacterSheetUiModel::getDerivedAttributeDisplayString(value);
		setText(uiManager, getTextBoxElementName(prefix, CharacterSheetUiModel::DerivedAttributeUiNames[i]), text);
	}
}

int PrimaryAttributePointsUi::createPopUpTextBox(Game &game, const char *name, const Int2 &position, const std::string &text,
                                                 const char *fontName, const Color &color, int paletteID, int lineSpacing, int contextID)
{
	UiElementInitInfo elementInfo(name, position, UiPivotType::Middle, 1);

	UiTextBoxInitInfo textBoxInfo;
	textBoxInfo.text = text;
	textBoxInfo.fontName = fontName;
	textBoxInfo.textColor = color;
	textBoxInfo.paletteID = paletteID;
	textBoxInfo.alignment = TextAlignment::MiddleCenter;
	textBoxInfo.lineSpacing = lineSpacing;
	return game.uiManager.createTextBox(elementInfo, textBoxInfo, contextID, game.renderer);
}

void PrimaryAttributePointsUi::createDarkImage(Game &game, const char *name, const Int2 &position, UiPivotType pivot, const Int2 &size,
                                               int contextID)
{
	UiElementInitInfo elementInfo;
	elementInfo.name = name;
	elementInfo.position = position;
	elementInfo.pivot = pivot;
	const int textureID = game.uiManager.getOrAddTexture(UiTexturePatternType::Dark, size.x, size.y, game.textureManager, game.renderer);
	game.uiManager.createImage(elementInfo, textureID, contextID, game.renderer);
}

void PrimaryAttributePointsUi::createPopUpButton(Game &game, const char *name, const Int2 &position, UiButtonCallback callback,
                                                 const char *contentElementName, int contextID)
{
	UiElementInitInfo elementInfo;
	elementInfo.name = name;
	elementInfo.position = position;
	elementInfo.drawOrder = 2;
	UiButtonInitInfo buttonInfo;
	buttonInfo.callback = callback;
	if (contentElementName != nullptr)
	{
		buttonInfo.mouseButtonFlags = EnumFlags<MouseButtonType>(MouseButtonType::Left);
		buttonInfo.contentElementName = contentElementName;
	}
	else
	{
		elementInfo.sizeType = UiTransformSizeType::Manual;
		elementInfo.size = Int2(320, 200);
		buttonInfo.mouseButtonFlags = EnumFlags<MouseButtonType>(MouseButtonType::Left) | MouseButtonType::Right;
	}

	game.uiManager.createButton(elementInfo, buttonInfo, contextID);
}

int PrimaryAttributePointsUi::createMessagePopUp(Game &game, const char *contextName, const char *namePrefix, const char *buttonSuffix,
                                                 const Int2 &textPosition, const std::string &text, const char *fontName, int margin,
                                                 UiButtonCallback onClick, UiInputActionCallback onBack)
{
	const int contextID = game.uiManager.createContext(UiContextInitInfo(contextName, 1));
	const std::string textBoxName = std::string(namePrefix) + "TextBox";
	const std::string imageName = std::string(namePrefix) + "Image";
	const std::string buttonName = std::string(namePrefix) + buttonSuffix;
	const int textBoxID = createPopUpTextBox(game, textBoxName.c_str(), textPosition, text, fontName, PopUpTextColor, -1, 1, contextID);
	const Rect textRect = game.uiManager.getTransformGlobalRect(textBoxID);
	createDarkImage(game, imageName.c_str(), PopUpCenter, UiPivotType::Middle, Int2(textRect.width + margin, textRect.height + margin),
	                contextID);
	createPopUpButton(game, buttonName.c_str(), Int2::Zero, onClick, nullptr, contextID);
	game.uiManager.addInputActionListener("Back", onBack, contextName, game.inputManager);
	return contextID;
}
