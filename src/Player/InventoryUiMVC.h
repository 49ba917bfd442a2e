#ifndef INVENTORY_UI_MVC_H
#define INVENTORY_UI_MVC_H

#include "Math/Color.h"

class Player;

struct CharacterClassDefinition;
struct ItemDefinition;

// Whether a class may equip an item, and the colour its inventory row is drawn in.
namespace InventoryUiModel
{
	// Never for an item that can't be equipped at all; armour, shields and weapons by the class's lists.
	// Fatal for an unknown item type.
	bool isItemEquippableByClass(const ItemDefinition &itemDef, const CharacterClassDefinition &charClassDef);
} // namespace InventoryUiModel

namespace InventoryUiView
{
	constexpr Color EquippedColor(235, 199, 52, 255);
	constexpr Color UsableColor(211, 142, 0, 255);
	constexpr Color NotUsableColor(199, 32, 0, 255);
	constexpr Color SpellcastingEquippedColor(138, 255, 255, 255);
	constexpr Color SpellcastingNotEquippedColor(69, 186, 190, 255);

	// The slot must be occupied; a slot, item or class outside its list is fatal.
	Color getItemDisplayColor(int slotIndex, const Player &player);
} // namespace InventoryUiView

#endif
