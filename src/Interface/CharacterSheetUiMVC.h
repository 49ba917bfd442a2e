#ifndef CHARACTER_SHEET_UI_MVC_H
#define CHARACTER_SHEET_UI_MVC_H

#include <array>
#include <optional>
#include <string>

#include "Assets/TextureAsset.h"
#include "Math/Vector2i.h"

class Game;

struct ItemDefinition;

// The sheet's texts from the player's values, shared by every screen that shows the player's sheet.
namespace CharacterSheetUiModel
{
	// In the order of the derived bonuses; screens name their derived-value boxes after them.
	constexpr std::array<const char *, 8> DerivedAttributeUiNames = { "BonusDamage",   "MaxWeight",     "MagicDefense", "BonusToHit",
		                                                              "BonusToDefend", "BonusToHealth", "HealMod",      "BonusToCharisma" };

	// "current/maximum", each rounded to the nearest integer with halves away from zero.
	std::string getStatusValueCurrentAndMaxString(double current, double maximum);

	// A "+" before values of 0 or more.
	std::string getDerivedAttributeDisplayString(int value);

	// A race or class outside its library is fatal.
	std::string getPlayerRaceName(Game &game);
	std::string getPlayerClassName(Game &game);

	// The item definition of the first equipped armour piece of that piece index (0 to 6) in slot order, or of
	// the first equipped shield; -1 when there is none.
	int getEquippedArmorItemDefID(short pieceIndex, Game &game);
	int getEquippedShieldItemDefID(Game &game);
} // namespace CharacterSheetUiModel

// The paper doll: body, head, shirt and pants of the player with the equipped pieces laid over them, as
// image elements of a screen's context named after that screen.
namespace CharacterSheetUiView
{
	constexpr int FIRST_SHIELD_IMAGE_INDEX = 18; // Also the base of plate armour and of every piece index past 6.
	constexpr int CHAIN_IMAGE_INDEX_BASE = 29;
	constexpr int LEATHER_IMAGE_INDEX_BASE = 36;

	// The draw orders of the doll's elements; the head takes the helmet's place above the shirt and chest while
	// a helmet is worn.
	constexpr int BODY_DRAW_ORDER = 1;
	constexpr int PANTS_DRAW_ORDER = 2;
	constexpr int LEGS_DRAW_ORDER = 3;
	constexpr int HEAD_DRAW_ORDER = 4;
	constexpr int SHIRT_DRAW_ORDER = 5;
	constexpr int CHEST_DRAW_ORDER = 6;
	constexpr int HELMET_DRAW_ORDER = 7;
	constexpr int HANDS_DRAW_ORDER = 8;
	constexpr int RIGHT_SHOULDER_DRAW_ORDER = 9;
	constexpr int LEFT_SHOULDER_DRAW_ORDER = 10;
	constexpr int FEET_DRAW_ORDER = 11;
	constexpr int WEAPON_DRAW_ORDER = 12;
	constexpr int SHIELD_DRAW_ORDER = 13;

	// Formats filled with the screen's name prefix.
	constexpr const char *BodyImageNameFormat = "%sBodyImage";
	constexpr const char *PantsImageNameFormat = "%sPantsImage";
	constexpr const char *LegsArmorImageNameFormat = "%sLegsArmorImage";
	constexpr const char *HeadImageNameFormat = "%sHeadImage";
	constexpr const char *ShirtImageNameFormat = "%sShirtImage";
	constexpr const char *ChestArmorImageNameFormat = "%sChestArmorImage";
	constexpr const char *HandsArmorImageNameFormat = "%sHandsArmorImage";
	constexpr const char *RightShoulderArmorImageNameFormat = "%sRightShoulderArmorImage";
	constexpr const char *LeftShoulderArmorImageNameFormat = "%sLeftShoulderArmorImage";
	constexpr const char *FeetArmorImageNameFormat = "%sFeetArmorImage";
	constexpr const char *WeaponImageNameFormat = "%sWeaponImage";
	constexpr const char *ShieldImageNameFormat = "%sShieldImage";

	// The item's image in its gender's equipment set: a weapon's ID, else by piece index and material. Fatal for
	// another type.
	int getEquipmentImageIndex(const ItemDefinition &itemDef);

	TextureAsset getPaletteTextureAsset();
	TextureAsset getBodyTextureAsset(Game &game);

	// The helmet's image while one is worn, else the face of the player's portrait.
	TextureAsset getHeadTextureAsset(Game &game);

	// By gender and whether the class casts magic: the player's, or a character's still being made.
	TextureAsset getShirtTextureAsset(Game &game);
	TextureAsset getShirtTextureAsset(bool male, bool castsMagic);
	TextureAsset getPantsTextureAsset(Game &game);
	TextureAsset getPantsTextureAsset(bool male);
	Int2 getShirtPosition(Game &game);
	Int2 getShirtPosition(bool male, bool castsMagic);
	Int2 getPantsPosition(Game &game);
	Int2 getPantsPosition(bool male);

	// The equipped piece's image in the gender's equipment set, else the empty asset.
	TextureAsset getChestArmorTextureAsset(Game &game);
	TextureAsset getHandsArmorTextureAsset(Game &game);
	TextureAsset getLeftShoulderArmorTextureAsset(Game &game);
	TextureAsset getRightShoulderArmorTextureAsset(Game &game);
	TextureAsset getLegsArmorTextureAsset(Game &game);
	TextureAsset getFeetArmorTextureAsset(Game &game);
	TextureAsset getShieldTextureAsset(Game &game);
	TextureAsset getWeaponTextureAsset(Game &game);

	// Where an image placed by its file sits: the offset the file holds for the image. (0, 0) with an error
	// line when the file has no such offset (no file, no offsets, an index past them).
	Int2 getMetadataOffset(const TextureAsset &textureAsset, Game &game);

	// The body's left edge: the screen's width less the body image's. Nothing, with an error line, when the
	// file has no such image: the doll then has no body.
	std::optional<int> tryGetBodyX(const TextureAsset &bodyTextureAsset, Game &game);

	constexpr int DOLL_PART_COUNT = 12;

	// The doll's element IDs in a screen's context (-1 for none yet), found by name on first use and kept as the
	// doll makes them, so that a screen refreshing every frame looks up no names. Valid while the context lives.
	struct DollElementIDs
	{
		std::array<int, DOLL_PART_COUNT> ids;
		bool resolved;
		std::array<bool, DOLL_PART_COUNT> reportedMissing; // The part's picture couldn't be made, and its error line was logged.

		DollElementIDs();
	};

	// Creates the doll's missing elements in the context and brings the head and the pieces up to date with
	// the inventory: a piece put on gets its element, one taken off keeps it, inactive. Allocates nothing
	// while nothing changed.
	void createOrUpdateEquipmentUiElements(const char *namePrefix, int contextID, Game &game);
	void createOrUpdateEquipmentUiElements(const char *namePrefix, int contextID, Game &game, DollElementIDs &elementIDs);
} // namespace CharacterSheetUiView

#endif
