#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "CharacterSheetUiMVC.h"

#include "Assets/DovraPaletteName.h"
#include "Assets/DovraTextureName.h"
#include "Game/Game.h"
#include "Items/DovraItemUtils.h"
#include "Items/ItemLibrary.h"
#include "Stats/CharacterClassLibrary.h"
#include "Stats/CharacterRaceLibrary.h"

#include "debug/Debug.h"

namespace
{
	constexpr int DOLL_SCREEN_WIDTH = 320;
	constexpr int DOLL_ELEMENT_NAME_SIZE = 64;

	constexpr short DOLL_CHEST_PIECE = 0;
	constexpr short DOLL_HANDS_PIECE = 1;
	constexpr short DOLL_LEGS_PIECE = 2;
	constexpr short DOLL_LEFT_SHOULDER_PIECE = 3;
	constexpr short DOLL_RIGHT_SHOULDER_PIECE = 4;
	constexpr short DOLL_HEAD_PIECE = 5;
	constexpr short DOLL_FEET_PIECE = 6;

	// The fixed shirt and pants positions by gender and magic.
	const Int2 MaleMagicShirtPosition(215, 35);
	const Int2 MaleNonMagicShirtPosition(186, 12);
	const Int2 FemaleMagicShirtPosition(220, 33);
	const Int2 FemaleNonMagicShirtPosition(220, 35);
	const Int2 MalePantsPosition(229, 82);
	const Int2 FemalePantsPosition(212, 74);

	bool playerCastsMagic(Game &game)
	{
		return CharacterClassLibrary::getInstance().getDefinition(game.player.classID).castsMagic;
	}

	const char *getEquipmentFilename(Game &game)
	{
		return game.player.male ? DovraTextureName::MaleEquipment : DovraTextureName::FemaleEquipment;
	}

	// The item's image in the gender's set, or the empty asset for no item.
	TextureAsset makeEquipmentTextureAsset(int itemDefID, Game &game)
	{
		if (itemDefID < 0)
		{
			return TextureAsset();
		}

		const ItemDefinition &itemDef = ItemLibrary::getInstance().getDefinition(itemDefID);
		return TextureAsset(getEquipmentFilename(game), CharacterSheetUiView::getEquipmentImageIndex(itemDef));
	}

	template <typename Predicate> int findEquippedItemDefID(Game &game, const Predicate &predicate)
	{
		const ItemInventory &inventory = game.player.inventory;
		const ItemLibrary &itemLibrary = ItemLibrary::getInstance();
		const int slotIndex = inventory.findFirstSlotIndex([&](const ItemInstance &item)
		                                                   { return item.isEquipped && predicate(itemLibrary.getDefinition(item.defID)); });
		return (slotIndex >= 0) ? inventory.getSlot(slotIndex).defID : -1;
	}

	int getDollWeaponItemDefID(Game &game)
	{
		const Player &player = game.player;
		const int slotIndex = player.getEquippedWeaponInventorySlotIndex();
		return (slotIndex >= 0) ? player.inventory.getSlot(slotIndex).defID : -1;
	}

	struct DollElementNames
	{
		char body[DOLL_ELEMENT_NAME_SIZE];
		char head[DOLL_ELEMENT_NAME_SIZE];
		char shirt[DOLL_ELEMENT_NAME_SIZE];
		char pants[DOLL_ELEMENT_NAME_SIZE];
	};

	void fillElementName(char (&name)[DOLL_ELEMENT_NAME_SIZE], const char *format, const char *namePrefix)
	{
		std::snprintf(name, sizeof(name), format, namePrefix);
	}

	int createDollImage(const char *name, const Int2 &position, int drawOrder, int textureID, int contextID, Game &game)
	{
		UiElementInitInfo initInfo;
		initInfo.name = name;
		initInfo.position = position;
		initInfo.drawOrder = drawOrder;
		return game.uiManager.createImage(initInfo, textureID, contextID, game.renderer);
	}

	// The element of a name, made when missing and a texture is there. -1 when there is neither.
	int getOrCreateDollImage(const char *name, const TextureAsset &textureAsset, const Int2 &position, int drawOrder, int contextID,
	                         Game &game)
	{
		const int elementID = game.uiManager.getElementByName(name);
		if (elementID >= 0)
		{
			return elementID;
		}

		const int textureID = game.uiManager.getOrAddTexture(textureAsset, CharacterSheetUiView::getPaletteTextureAsset(),
		                                                     game.textureManager, game.renderer);
		return (textureID >= 0) ? createDollImage(name, position, drawOrder, textureID, contextID, game) : -1;
	}

	// Shows the image on the element, creating it when missing; its position is read from the file only when
	// the texture changed, so an unchanged doll costs look-ups alone.
	void showPlacedImage(const char *name, const TextureAsset &textureAsset, int drawOrder, int contextID, Game &game)
	{
		UiManager &uiManager = game.uiManager;
		const int textureID =
		    uiManager.getOrAddTexture(textureAsset, CharacterSheetUiView::getPaletteTextureAsset(), game.textureManager, game.renderer);
		const int elementID = uiManager.getElementByName(name);
		if (elementID < 0)
		{
			if (textureID >= 0)
			{
				createDollImage(name, CharacterSheetUiView::getMetadataOffset(textureAsset, game), drawOrder, textureID, contextID, game);
			}

			return;
		}

		uiManager.setElementActive(elementID, true);
		uiManager.setElementDrawOrder(elementID, drawOrder);
		if (uiManager.getImageTextureID(elementID) != textureID)
		{
			uiManager.setTransformPosition(elementID, CharacterSheetUiView::getMetadataOffset(textureAsset, game));
			uiManager.setImageTexture(elementID, textureID);
		}
	}

	// A piece's element follows whether it is worn.
	void refreshPiece(const char *nameFormat, const char *namePrefix, int itemDefID, int drawOrder, int contextID, Game &game)
	{
		char name[DOLL_ELEMENT_NAME_SIZE];
		fillElementName(name, nameFormat, namePrefix);
		if (itemDefID >= 0)
		{
			showPlacedImage(name, makeEquipmentTextureAsset(itemDefID, game), drawOrder, contextID, game);
			return;
		}

		const int elementID = game.uiManager.getElementByName(name);
		if (elementID >= 0)
		{
			game.uiManager.setElementActive(elementID, false);
		}
	}
} // namespace

std::string CharacterSheetUiModel::getStatusValueCurrentAndMaxString(double current, double maximum)
{
	// std::lround rounds halves away from zero.
	return std::to_string(std::lround(current)) + "/" + std::to_string(std::lround(maximum));
}

std::string CharacterSheetUiModel::getDerivedAttributeDisplayString(int value)
{
	return ((value >= 0) ? "+" : "") + std::to_string(value);
}

std::string CharacterSheetUiModel::getPlayerRaceName(Game &game)
{
	return CharacterRaceLibrary::getInstance().getDefinition(game.player.raceID).singularName;
}

std::string CharacterSheetUiModel::getPlayerClassName(Game &game)
{
	return CharacterClassLibrary::getInstance().getDefinition(game.player.classID).name;
}

int CharacterSheetUiModel::getEquippedArmorItemDefID(short pieceIndex, Game &game)
{
	return findEquippedItemDefID(game, [pieceIndex](const ItemDefinition &itemDef)
	                             { return (itemDef.type == ItemType::Armor) && (itemDef.armor.index == pieceIndex); });
}

int CharacterSheetUiModel::getEquippedShieldItemDefID(Game &game)
{
	return findEquippedItemDefID(game,
	                             [](const ItemDefinition &itemDef)
	                             {
		                             return (itemDef.type == ItemType::Shield) &&
		                                    (itemDef.shield.index >= DovraItemUtils::FIRST_SHIELD_INDEX) &&
		                                    (itemDef.shield.index < DovraItemUtils::EQUIPMENT_INDEX_COUNT);
	                             });
}

int CharacterSheetUiView::getEquipmentImageIndex(const ItemDefinition &itemDef)
{
	switch (itemDef.type)
	{
	case ItemType::Weapon:
		return itemDef.weapon.index;
	case ItemType::Shield:
		return FIRST_SHIELD_IMAGE_INDEX + itemDef.shield.index;
	case ItemType::Armor:
	{
		const int pieceIndex = itemDef.armor.index;
		int base = FIRST_SHIELD_IMAGE_INDEX;
		if (pieceIndex < DovraItemUtils::FIRST_SHIELD_INDEX)
		{
			if (itemDef.armor.material == DovraItemUtils::MATERIAL_CHAIN)
			{
				base = CHAIN_IMAGE_INDEX_BASE;
			}
			else if (itemDef.armor.material == DovraItemUtils::MATERIAL_LEATHER)
			{
				base = LEATHER_IMAGE_INDEX_BASE;
			}
		}

		return base + pieceIndex;
	}
	default:
		DebugCrashFormat("Unhandled return: %d", static_cast<int>(itemDef.type));
		return -1;
	}
}

TextureAsset CharacterSheetUiView::getPaletteTextureAsset()
{
	return TextureAsset(DovraPaletteName::CharSheet);
}

TextureAsset CharacterSheetUiView::getBodyTextureAsset(Game &game)
{
	const Player &player = game.player;
	const CharacterRaceDefinition &raceDef = CharacterRaceLibrary::getInstance().getDefinition(player.raceID);
	return player.male ? raceDef.maleCharSheetBodyTextureAsset : raceDef.femaleCharSheetBodyTextureAsset;
}

TextureAsset CharacterSheetUiView::getHeadTextureAsset(Game &game)
{
	const int helmetItemDefID = CharacterSheetUiModel::getEquippedArmorItemDefID(DOLL_HEAD_PIECE, game);
	if (helmetItemDefID >= 0)
	{
		return makeEquipmentTextureAsset(helmetItemDefID, game);
	}

	const Player &player = game.player;
	const CharacterRaceDefinition &raceDef = CharacterRaceLibrary::getInstance().getDefinition(player.raceID);
	return TextureAsset(player.male ? raceDef.maleCharSheetHeadsFilename : raceDef.femaleCharSheetHeadsFilename, player.portraitID);
}

TextureAsset CharacterSheetUiView::getShirtTextureAsset(Game &game)
{
	const bool magic = playerCastsMagic(game);
	if (game.player.male)
	{
		return TextureAsset(magic ? DovraTextureName::MaleMagicShirt : DovraTextureName::MaleNonMagicShirt);
	}

	return TextureAsset(magic ? DovraTextureName::FemaleMagicShirt : DovraTextureName::FemaleNonMagicShirt);
}

TextureAsset CharacterSheetUiView::getPantsTextureAsset(Game &game)
{
	return TextureAsset(game.player.male ? DovraTextureName::MalePants : DovraTextureName::FemalePants);
}

Int2 CharacterSheetUiView::getShirtPosition(Game &game)
{
	const bool magic = playerCastsMagic(game);
	if (game.player.male)
	{
		return magic ? MaleMagicShirtPosition : MaleNonMagicShirtPosition;
	}

	return magic ? FemaleMagicShirtPosition : FemaleNonMagicShirtPosition;
}

Int2 CharacterSheetUiView::getPantsPosition(Game &game)
{
	return game.player.male ? MalePantsPosition : FemalePantsPosition;
}

TextureAsset CharacterSheetUiView::getChestArmorTextureAsset(Game &game)
{
	return makeEquipmentTextureAsset(CharacterSheetUiModel::getEquippedArmorItemDefID(DOLL_CHEST_PIECE, game), game);
}

TextureAsset CharacterSheetUiView::getHandsArmorTextureAsset(Game &game)
{
	return makeEquipmentTextureAsset(CharacterSheetUiModel::getEquippedArmorItemDefID(DOLL_HANDS_PIECE, game), game);
}

TextureAsset CharacterSheetUiView::getLeftShoulderArmorTextureAsset(Game &game)
{
	return makeEquipmentTextureAsset(CharacterSheetUiModel::getEquippedArmorItemDefID(DOLL_LEFT_SHOULDER_PIECE, game), game);
}

TextureAsset CharacterSheetUiView::getRightShoulderArmorTextureAsset(Game &game)
{
	return makeEquipmentTextureAsset(CharacterSheetUiModel::getEquippedArmorItemDefID(DOLL_RIGHT_SHOULDER_PIECE, game), game);
}

TextureAsset CharacterSheetUiView::getLegsArmorTextureAsset(Game &game)
{
	return makeEquipmentTextureAsset(CharacterSheetUiModel::getEquippedArmorItemDefID(DOLL_LEGS_PIECE, game), game);
}

TextureAsset CharacterSheetUiView::getFeetArmorTextureAsset(Game &game)
{
	return makeEquipmentTextureAsset(CharacterSheetUiModel::getEquippedArmorItemDefID(DOLL_FEET_PIECE, game), game);
}

TextureAsset CharacterSheetUiView::getShieldTextureAsset(Game &game)
{
	return makeEquipmentTextureAsset(CharacterSheetUiModel::getEquippedShieldItemDefID(game), game);
}

TextureAsset CharacterSheetUiView::getWeaponTextureAsset(Game &game)
{
	return makeEquipmentTextureAsset(getDollWeaponItemDefID(game), game);
}

Int2 CharacterSheetUiView::getMetadataOffset(const TextureAsset &textureAsset, Game &game)
{
	const char *filename = textureAsset.filename.c_str();
	const int index = std::max(textureAsset.index, 0);
	const std::optional<int> metadataID = game.textureManager.tryGetMetadataID(filename);
	if (!metadataID.has_value())
	{
		DebugLogErrorFormat("Couldn't get texture file metadata for \"%s\"; the image is placed at (0, 0).", filename);
		return Int2::Zero;
	}

	const TextureFileMetadata &metadata = game.textureManager.getMetadata(*metadataID);
	if (!metadata.hasOffsets() || (index >= metadata.getTextureCount()))
	{
		DebugLogErrorFormat("\"%s\" has no offset for image %d; the image is placed at (0, 0).", filename, index);
		return Int2::Zero;
	}

	return metadata.getOffset(index);
}

std::optional<int> CharacterSheetUiView::tryGetBodyX(const TextureAsset &bodyTextureAsset, Game &game)
{
	const std::optional<TextureIdSequence<int>> ids = game.textureManager.tryGetTextureBuilderIDs(bodyTextureAsset.filename.c_str());
	const int index = std::max(bodyTextureAsset.index, 0);
	if (!ids.has_value() || (index >= ids->count))
	{
		DebugLogErrorFormat("Couldn't get texture builder ID for body \"%s\"; no body is shown.", bodyTextureAsset.filename.c_str());
		return std::nullopt;
	}

	return DOLL_SCREEN_WIDTH - game.textureManager.getTextureBuilder(ids->getID(index)).getWidth();
}

void CharacterSheetUiView::createOrUpdateEquipmentUiElements(const char *namePrefix, int contextID, Game &game)
{
	DollElementNames names;
	fillElementName(names.head, HeadImageNameFormat, namePrefix);

	// Body, shirt and pants never change: they are looked at only until the head exists.
	if (game.uiManager.getElementByName(names.head) < 0)
	{
		fillElementName(names.body, BodyImageNameFormat, namePrefix);
		fillElementName(names.shirt, ShirtImageNameFormat, namePrefix);
		fillElementName(names.pants, PantsImageNameFormat, namePrefix);

		const TextureAsset bodyTextureAsset = getBodyTextureAsset(game);
		if (game.uiManager.getElementByName(names.body) < 0)
		{
			const std::optional<int> bodyX = tryGetBodyX(bodyTextureAsset, game);
			if (bodyX.has_value())
			{
				getOrCreateDollImage(names.body, bodyTextureAsset, Int2(*bodyX, 0), BODY_DRAW_ORDER, contextID, game);
			}
		}

		getOrCreateDollImage(names.shirt, getShirtTextureAsset(game), getShirtPosition(game), SHIRT_DRAW_ORDER, contextID, game);
		getOrCreateDollImage(names.pants, getPantsTextureAsset(game), getPantsPosition(game), PANTS_DRAW_ORDER, contextID, game);
	}

	const bool helmetWorn = CharacterSheetUiModel::getEquippedArmorItemDefID(DOLL_HEAD_PIECE, game) >= 0;
	showPlacedImage(names.head, getHeadTextureAsset(game), helmetWorn ? HELMET_DRAW_ORDER : HEAD_DRAW_ORDER, contextID, game);

	refreshPiece(ChestArmorImageNameFormat, namePrefix, CharacterSheetUiModel::getEquippedArmorItemDefID(DOLL_CHEST_PIECE, game),
	             CHEST_DRAW_ORDER, contextID, game);
	refreshPiece(HandsArmorImageNameFormat, namePrefix, CharacterSheetUiModel::getEquippedArmorItemDefID(DOLL_HANDS_PIECE, game),
	             HANDS_DRAW_ORDER, contextID, game);
	refreshPiece(LeftShoulderArmorImageNameFormat, namePrefix, CharacterSheetUiModel::getEquippedArmorItemDefID(DOLL_LEFT_SHOULDER_PIECE, game),
	             LEFT_SHOULDER_DRAW_ORDER, contextID, game);
	refreshPiece(RightShoulderArmorImageNameFormat, namePrefix,
	             CharacterSheetUiModel::getEquippedArmorItemDefID(DOLL_RIGHT_SHOULDER_PIECE, game), RIGHT_SHOULDER_DRAW_ORDER, contextID, game);
	refreshPiece(LegsArmorImageNameFormat, namePrefix, CharacterSheetUiModel::getEquippedArmorItemDefID(DOLL_LEGS_PIECE, game), LEGS_DRAW_ORDER,
	             contextID, game);
	refreshPiece(FeetArmorImageNameFormat, namePrefix, CharacterSheetUiModel::getEquippedArmorItemDefID(DOLL_FEET_PIECE, game), FEET_DRAW_ORDER,
	             contextID, game);
	refreshPiece(WeaponImageNameFormat, namePrefix, getDollWeaponItemDefID(game), WEAPON_DRAW_ORDER, contextID, game);
	refreshPiece(ShieldImageNameFormat, namePrefix, CharacterSheetUiModel::getEquippedShieldItemDefID(game), SHIELD_DRAW_ORDER, contextID,
	             game);
}
