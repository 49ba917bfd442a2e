#ifndef CHARACTER_EQUIPMENT_UI_MVC_H
#define CHARACTER_EQUIPMENT_UI_MVC_H

#include <optional>
#include <string>
#include <vector>

#include "Math/Color.h"
#include "Math/Vector2i.h"
#include "Math/Vector3f.h"

class ExeData;
class ItemInventory;
class VoxelChunk;

struct CharacterClassDefinition;
struct ExeDataEquipment;
struct ItemDefinition;

template <typename T> class SpecializedChunkManager;

// The equipment screen's rules: which row shows which slot, what equipping an item takes off, the item
// details, and where a dropped item goes. Executable texts are filled marker by marker, never as formats.
namespace CharacterEquipmentUiModel
{
	constexpr int DETAIL_CONDITION_INDEX = 7; // Conditions aren't tracked: every item reads as this one.

	// One row per occupied slot in slot order. The slot of a row, -1 when no occupied slot has it; the row
	// of an occupied slot.
	int getOccupiedSlotCount(const ItemInventory &inventory);
	int getSlotIndexOfRow(const ItemInventory &inventory, int row);
	int getRowOfSlot(const ItemInventory &inventory, int slotIndex);

	// An executable text as shown: carriage returns as line feeds and its last character (the terminator
	// the texts carry) removed.
	std::string makeDisplayText(const std::string &exeText);

	// The text of the item's detail pop-up. Fatal for gold, which the inventory never holds.
	std::string getItemDetailText(const ItemDefinition &itemDef, const ExeData &exeData);

	// Shields by the executable's table, armour pieces by their quality, armour-class accessories by their
	// material's bonus; 0 for anything else.
	int getArmorClass(const ItemDefinition &itemDef, const ExeDataEquipment &equipment);

	// Why the slot's item can't be equipped or taken off by a left click: not equippable, not for the class,
	// or another of its kind already worn. Nothing when it can.
	std::optional<std::string> getEquipRefusalText(const ItemInventory &inventory, int slotIndex,
	                                               const CharacterClassDefinition &charClassDef, const ExeDataEquipment &equipment);

	// Takes off what can't be worn with the slot's item, then flips the slot's equipped flag. The slots whose
	// flag may have changed, the clicked one last.
	std::vector<int> toggleEquipped(ItemInventory &inventory, int slotIndex);

	// The floor column under the eye when an item can be put down there: on level 1 of a loaded chunk, open
	// above a floor. False for a ceiling scale of 0 or less.
	bool tryGetDropColumn(const Double3 &eyePosition, double ceilingScale, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager,
	                      Int2 *outColumn);

	// The drop question, inside an interior (naming the item) or outside (the item is lost).
	std::string getDropItemText(const std::string &itemName, const ExeDataEquipment &equipment);
	std::string getDropItemPermanentText(const ExeDataEquipment &equipment);
} // namespace CharacterEquipmentUiModel

namespace CharacterEquipmentUiView
{
	constexpr const char *ItemDetailFontName = "DOVRAFNT.DAT";
	constexpr Color ItemDetailTextColor(199, 199, 199, 255);
	constexpr Color RefusalTextColor(199, 32, 0, 255);
	constexpr Color DropQuestionTextColor(199, 199, 199, 255);
} // namespace CharacterEquipmentUiView

#endif
