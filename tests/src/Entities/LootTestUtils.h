#ifndef LOOT_TEST_UTILS_H
#define LOOT_TEST_UTILS_H

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "Items/ItemInventory.h"
#include "Math/DovraRandom.h"
#include "debug/Debug.h"
#include "kit/GameTables.h"

// Loot rules over the kit's game tables (GameTables.h gives their values). Expected inventories are worked out
// along one path through the rules: a walk reads a copy of the generator in the rules' draw order, says
// whether the draws take the wanted path and notes the items that path gives. A search finds a generator
// state whose draws take it; the rules must then give those items and end in the walk's state, which shows
// that they drew exactly as often, in the same order.
namespace LootTestUtils
{
	// IDs in the game library.
	constexpr int GOLD_ID = 246;

	inline int potionID(int potion)
	{
		return 73 + potion;
	}

	inline int weaponID(int weapon)
	{
		return 228 + weapon;
	}

	inline int armorID(int index, int material)
	{
		constexpr int FIRST_IDS[] = { 66, 59, 52 }; // Plate, chain, leather.
		return FIRST_IDS[material] + index;
	}

	inline int shieldID(int index)
	{
		return 96 + (index - 7);
	}

	inline int plateOrShieldID(int index)
	{
		return (index < 7) ? armorID(index, 0) : shieldID(index);
	}

	// List 0 attack, 1 defensive, 2 miscellaneous.
	inline int trinketID(int kind, int list, int entry)
	{
		constexpr int LIST_STARTS[] = { 0, 15, 24 };
		return 100 + (32 * kind) + LIST_STARTS[list] + entry;
	}

	inline int attributeAccessoryID(int kind, int attribute)
	{
		return (13 * kind) + 5 + attribute;
	}

	inline int armorClassAccessoryID(int kind, int material)
	{
		return (13 * kind) + (material - 3);
	}

	// Every armour piece, shield and weapon, the pool of random equipment.
	inline std::vector<int> getEquipmentIDs()
	{
		std::vector<int> ids;
		for (int id = 52; id <= 72; id++)
		{
			ids.push_back(id);
		}

		for (int id = 96; id <= 99; id++)
		{
			ids.push_back(id);
		}

		for (int id = 228; id <= 245; id++)
		{
			ids.push_back(id);
		}

		return ids;
	}

	using Items = std::vector<std::pair<int, int>>; // Definition ID and amount of the occupied slots.

	inline Items getItems(const ItemInventory &inventory)
	{
		Items items;
		for (int i = 0; i < inventory.getTotalSlotCount(); i++)
		{
			const ItemInstance &item = inventory.getSlot(i);
			if (item.isValid())
			{
				items.emplace_back(item.defID, item.stackAmount);
			}
		}

		return items;
	}

	inline bool isOdd(int value)
	{
		return (value & 1) != 0;
	}

	inline int percent(DovraRandom &draws)
	{
		return draws.next() % 100;
	}

	// Weapon w has quality w + 1: the first draw mod 18 whose weapon passes.
	inline int drawWeapon(DovraRandom &draws, int qualityThreshold)
	{
		int weapon = 0;
		do
		{
			weapon = draws.next() % 18;
		} while ((weapon + 1) > qualityThreshold);

		return weapon;
	}

	using Walk = std::function<bool(DovraRandom &draws, Items &items)>;

	struct Path
	{
		uint32_t state = 0;
		Items items;
		uint32_t endState = 0;
	};

	inline Path findPath(const Walk &walk)
	{
		for (uint32_t state = 1; state < 2000000; state++)
		{
			DovraRandom draws(state);
			Path path;
			if (walk(draws, path.items))
			{
				path.state = state;
				path.endState = draws.getState();
				return path;
			}
		}

		ADD_FAILURE() << "No generator state takes the path.";
		return Path();
	}

	class LootTest : public testing::Test
	{
	protected:
		ExeData exeData;

		void SetUp() override
		{
			Debug::setMessageBoxEnabled(false);
			TestKit::readImageExeData(this->exeData);
			TestKit::plantGameTables(this->exeData);
			TestKit::fillGameLibraries();
		}

		// Runs the rules from the path's state and checks the items and the number of draws.
		void expectPath(const Path &path, const std::function<void(DovraRandom &random, ItemInventory &inventory)> &rules)
		{
			DovraRandom random(path.state);
			ItemInventory inventory;
			rules(random, inventory);
			EXPECT_EQ(getItems(inventory), path.items) << "state " << path.state;
			EXPECT_EQ(random.getState(), path.endState) << "state " << path.state;
		}
	};
} // namespace LootTestUtils

#endif
