#include <algorithm>
#include <array>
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

	// The doll's parts in the order they are made, with their names and draw orders.
	enum DollPart
	{
		DOLL_BODY,
		DOLL_HEAD,
		DOLL_SHIRT,
		DOLL_PANTS,
		DOLL_CHEST,
		DOLL_HANDS,
		DOLL_LEFT_SHOULDER,
		DOLL_RIGHT_SHOULDER,
		DOLL_LEGS,
		DOLL_FEET,
		DOLL_WEAPON,
		DOLL_SHIELD
	};

	struct DollPartInfo
	{
		const char *nameFormat;
		int drawOrder; // The head's without a helmet.
	};

	constexpr DollPartInfo DollPartInfos[CharacterSheetUiView::DOLL_PART_COUNT] = {
		{ CharacterSheetUiView::BodyImageNameFormat, CharacterSheetUiView::BODY_DRAW_ORDER },
		{ CharacterSheetUiView::HeadImageNameFormat, CharacterSheetUiView::HEAD_DRAW_ORDER },
		{ CharacterSheetUiView::ShirtImageNameFormat, CharacterSheetUiView::SHIRT_DRAW_ORDER },
		{ CharacterSheetUiView::PantsImageNameFormat, CharacterSheetUiView::PANTS_DRAW_ORDER },
		{ CharacterSheetUiView::ChestArmorImageNameFormat, CharacterSheetUiView::CHEST_DRAW_ORDER },
		{ CharacterSheetUiView::HandsArmorImageNameFormat, CharacterSheetUiView::HANDS_DRAW_ORDER },
		{ CharacterSheetUiView::LeftShoulderArmorImageNameFormat, CharacterSheetUiView::LEFT_SHOULDER_DRAW_ORDER },
		{ CharacterSheetUiView::RightShoulderArmorImageNameFormat, CharacterSheetUiView::RIGHT_SHOULDER_DRAW_ORDER },
		{ CharacterSheetUiView::LegsArmorImageNameFormat, CharacterSheetUiView::LEGS_DRAW_ORDER },
		{ CharacterSheetUiView::FeetArmorImageNameFormat, CharacterSheetUiView::FEET_DRAW_ORDER },
		{ CharacterSheetUiView::WeaponImageNameFormat, CharacterSheetUiView::WEAPON_DRAW_ORDER },
		{ CharacterSheetUiView::ShieldImageNameFormat, CharacterSheetUiView::SHIELD_DRAW_ORDER }
	};

	// The armour parts by piece index 0 to 6.
	constexpr DollPart DollArmorParts[] = {
		DOLL_CHEST, DOLL_HANDS, DOLL_LEGS, DOLL_LEFT_SHOULDER, DOLL_RIGHT_SHOULDER, DOLL_HEAD, DOLL_FEET
	};

	// The item definition shown on each part, -1 for none; the head's is the helmet's. One pass in slot order:
	// the earliest equipped item of a part wins, as with the single look-ups.
	std::array<int, CharacterSheetUiView::DOLL_PART_COUNT> findDollItemDefIDs(Game &game)
	{
		std::array<int, CharacterSheetUiView::DOLL_PART_COUNT> itemDefIDs;
		itemDefIDs.fill(-1);
		const ItemInventory &inventory = game.player.inventory;
		const ItemLibrary &itemLibrary = ItemLibrary::getInstance();
		for (int i = 0; i < inventory.getTotalSlotCount(); i++)
		{
			const ItemInstance &item = inventory.getSlot(i);
			if (!item.isValid() || !item.isEquipped)
			{
				continue;
			}

			const ItemDefinition &itemDef = itemLibrary.getDefinition(item.defID);
			int part = -1;
			if ((itemDef.type == ItemType::Armor) && (itemDef.armor.index >= 0) &&
			    (itemDef.armor.index < DovraItemUtils::ARMOR_PIECE_COUNT))
			{
				part = DollArmorParts[itemDef.armor.index];
			}
			else if ((itemDef.type == ItemType::Shield) && (itemDef.shield.index >= DovraItemUtils::FIRST_SHIELD_INDEX) &&
			         (itemDef.shield.index < DovraItemUtils::EQUIPMENT_INDEX_COUNT))
			{
				part = DOLL_SHIELD;
			}
			else if (itemDef.type == ItemType::Weapon)
			{
				part = DOLL_WEAPON;
			}

			if ((part >= 0) && (itemDefIDs[part] < 0))
			{
				itemDefIDs[part] = item.defID;
			}
		}

		return itemDefIDs;
	}

	// The part's element, made with its texture when missing (nothing without a texture); its ID is kept.
	void createDollImage(DollPart part, const char *namePrefix, const Int2 &position, int drawOrder, int textureID, int contextID,
	                     Game &game, CharacterSheetUiView::DollElementIDs &elementIDs)
	{
		if (textureID < 0)
		{
			return;
		}

		char name[DOLL_ELEMENT_NAME_SIZE];
		std::snprintf(name, sizeof(name), DollPartInfos[part].nameFormat, namePrefix);
		UiElementInitInfo initInfo;
		initInfo.name = name;
		initInfo.position = position;
		initInfo.drawOrder = drawOrder;
		elementIDs.ids[part] = game.uiManager.createImage(initInfo, textureID, contextID, game.renderer);
	}

	// -1 for an image the file doesn't have (a portrait past the heads, say), which making the texture would stop
	// the program on; the part's error line is logged once while its elements live, not at every refresh.
	int getDollTexture(DollPart part, const TextureAsset &textureAsset, Game &game, CharacterSheetUiView::DollElementIDs &elementIDs)
	{
		const std::optional<TextureIdSequence<int>> ids = game.textureManager.tryGetTextureBuilderIDs(textureAsset.filename.c_str());
		if (ids.has_value() && (std::max(textureAsset.index, 0) >= ids->count))
		{
			if (!elementIDs.reportedMissing[part])
			{
				DebugLogErrorFormat("\"%s\" has no image %d.", textureAsset.filename.c_str(), textureAsset.index);
				elementIDs.reportedMissing[part] = true;
			}

			return -1;
		}

		return game.uiManager.getOrAddTexture(textureAsset, CharacterSheetUiView::getPaletteTextureAsset(), game.textureManager,
		                                      game.renderer);
	}

	// Shows the image on the part's element, creating it when missing; its position is read from the file only
	// when the texture changed, so an unchanged doll costs no look-up of names or files.
	void showPlacedImage(DollPart part, const char *namePrefix, const TextureAsset &textureAsset, int drawOrder, int contextID, Game &game,
	                     CharacterSheetUiView::DollElementIDs &elementIDs)
	{
		const int textureID = getDollTexture(part, textureAsset, game, elementIDs);
		const int elementID = elementIDs.ids[part];
		if (elementID < 0)
		{
			if (textureID >= 0)
			{
				const Int2 position = CharacterSheetUiView::getMetadataOffset(textureAsset, game);
				createDollImage(part, namePrefix, position, drawOrder, textureID, contextID, game, elementIDs);
			}

			return;
		}

		UiManager &uiManager = game.uiManager;
		uiManager.setElementActive(elementID, true);
		uiManager.setElementDrawOrder(elementID, drawOrder);
		if (uiManager.getImageTextureID(elementID) != textureID)
		{
			uiManager.setTransformPosition(elementID, CharacterSheetUiView::getMetadataOffset(textureAsset, game));
			uiManager.setImageTexture(elementID, textureID);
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

TextureAsset CharacterSheetUiView::getShirtTextureAsset(bool male, bool castsMagic)
{
	if (male)
	{
		return TextureAsset(castsMagic ? DovraTextureName::MaleMagicShirt : DovraTextureName::MaleNonMagicShirt);
	}

	return TextureAsset(castsMagic ? DovraTextureName::FemaleMagicShirt : DovraTextureName::FemaleNonMagicShirt);
}

TextureAsset CharacterSheetUiView::getShirtTextureAsset(Game &game)
{
	return getShirtTextureAsset(game.player.male, playerCastsMagic(game));
}

TextureAsset CharacterSheetUiView::getPantsTextureAsset(bool male)
{
	return TextureAsset(male ? DovraTextureName::MalePants : DovraTextureName::FemalePants);
}

TextureAsset CharacterSheetUiView::getPantsTextureAsset(Game &game)
{
	return getPantsTextureAsset(game.player.male);
}

Int2 CharacterSheetUiView::getShirtPosition(bool male, bool castsMagic)
{
	if (male)
	{
		return castsMagic ? MaleMagicShirtPosition : MaleNonMagicShirtPosition;
	}

	return castsMagic ? FemaleMagicShirtPosition : FemaleNonMagicShirtPosition;
}

Int2 CharacterSheetUiView::getShirtPosition(Game &game)
{
	return getShirtPosition(game.player.male, playerCastsMagic(game));
}

Int2 CharacterSheetUiView::getPantsPosition(bool male)
{
	return male ? MalePantsPosition : FemalePantsPosition;
}

Int2 CharacterSheetUiView::getPantsPosition(Game &game)
{
	return getPantsPosition(game.player.male);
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

CharacterSheetUiView::DollElementIDs::DollElementIDs() : resolved(false)
{
	this->ids.fill(-1);
	this->reportedMissing.fill(false);
}

void CharacterSheetUiView::createOrUpdateEquipmentUiElements(const char *namePrefix, int contextID, Game &game)
{
	DollElementIDs elementIDs;
	createOrUpdateEquipmentUiElements(namePrefix, contextID, game, elementIDs);
}

void CharacterSheetUiView::createOrUpdateEquipmentUiElements(const char *namePrefix, int contextID, Game &game, DollElementIDs &elementIDs)
{
	if (!elementIDs.resolved)
	{
		for (int part = 0; part < DOLL_PART_COUNT; part++)
		{
			char name[DOLL_ELEMENT_NAME_SIZE];
			std::snprintf(name, sizeof(name), DollPartInfos[part].nameFormat, namePrefix);
			elementIDs.ids[part] = game.uiManager.getElementByName(name);
		}

		elementIDs.resolved = true;
	}

	// Body, shirt and pants never change: they are looked at only until the head exists.
	if (elementIDs.ids[DOLL_HEAD] < 0)
	{
		if ((elementIDs.ids[DOLL_BODY] < 0) && !elementIDs.reportedMissing[DOLL_BODY])
		{
			const TextureAsset bodyTextureAsset = getBodyTextureAsset(game);
			const std::optional<int> bodyX = tryGetBodyX(bodyTextureAsset, game);
			if (bodyX.has_value())
			{
				createDollImage(DOLL_BODY, namePrefix, Int2(*bodyX, 0), BODY_DRAW_ORDER,
				                getDollTexture(DOLL_BODY, bodyTextureAsset, game, elementIDs), contextID, game, elementIDs);
			}
			else
			{
				elementIDs.reportedMissing[DOLL_BODY] = true;
			}
		}

		if (elementIDs.ids[DOLL_SHIRT] < 0)
		{
			createDollImage(DOLL_SHIRT, namePrefix, getShirtPosition(game), SHIRT_DRAW_ORDER,
			                getDollTexture(DOLL_SHIRT, getShirtTextureAsset(game), game, elementIDs), contextID, game, elementIDs);
		}

		if (elementIDs.ids[DOLL_PANTS] < 0)
		{
			createDollImage(DOLL_PANTS, namePrefix, getPantsPosition(game), PANTS_DRAW_ORDER,
			                getDollTexture(DOLL_PANTS, getPantsTextureAsset(game), game, elementIDs), contextID, game, elementIDs);
		}
	}

	const std::array<int, DOLL_PART_COUNT> itemDefIDs = findDollItemDefIDs(game);
	const bool helmetWorn = itemDefIDs[DOLL_HEAD] >= 0;
	showPlacedImage(DOLL_HEAD, namePrefix, getHeadTextureAsset(game), helmetWorn ? HELMET_DRAW_ORDER : HEAD_DRAW_ORDER, contextID, game,
	                elementIDs);

	// A piece's element follows whether it is worn.
	for (int part = DOLL_CHEST; part < DOLL_PART_COUNT; part++)
	{
		const DollPart dollPart = static_cast<DollPart>(part);
		if (itemDefIDs[part] >= 0)
		{
			showPlacedImage(dollPart, namePrefix, makeEquipmentTextureAsset(itemDefIDs[part], game), DollPartInfos[part].drawOrder,
			                contextID, game, elementIDs);
		}
		else if (elementIDs.ids[part] >= 0)
		{
			game.uiManager.setElementActive(elementIDs.ids[part], false);
		}
	}
}
