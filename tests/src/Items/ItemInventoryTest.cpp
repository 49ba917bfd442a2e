#include <ostream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Items/ItemInventory.h"
#include "Items/ItemLibrary.h"
#include "debug/Debug.h"
#include "kit/GameTables.h"
#include "kit/TestPatterns.h"

void PrintTo(const ItemInstance &item, std::ostream *stream)
{
	*stream << "{" << item.defID << ", " << item.stackAmount << ", " << (item.isEquipped ? "equipped" : "not equipped") << "}";
}

namespace
{
	// IDs of the game library: potions 73 to 87, weapons 228 to 245, gold 246.
	constexpr int POTION = 75;
	constexpr int OTHER_POTION = 80;
	constexpr int WEAPON = 230;
	constexpr int OTHER_WEAPON = 231;
	constexpr int GOLD = 246;
	constexpr ItemInstance EMPTY;

	ItemInventory makeInventory(const std::vector<ItemInstance> &slots)
	{
		// Every slot is taken first, then set to what the case wants, empty ones included.
		ItemInventory inventory;
		for (size_t i = 0; i < slots.size(); i++)
		{
			inventory.insert(WEAPON, 1);
		}

		for (int i = 0; i < inventory.getTotalSlotCount(); i++)
		{
			inventory.getSlot(i) = slots[static_cast<size_t>(i)];
		}

		return inventory;
	}

	std::vector<ItemInstance> getSlots(const ItemInventory &inventory)
	{
		std::vector<ItemInstance> slots;
		for (int i = 0; i < inventory.getTotalSlotCount(); i++)
		{
			slots.push_back(inventory.getSlot(i));
		}

		return slots;
	}

	class ItemInventoryTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			Debug::setMessageBoxEnabled(false);
			TestKit::fillGameLibraries();
		}
	};
} // namespace

TEST_F(ItemInventoryTest, InsertAndCompactPlaceItemsInSlotOrder)
{
	struct Case
	{
		const char *name;
		std::vector<ItemInstance> before;
		int defID; // -1: compact.
		int amount;
		std::vector<ItemInstance> after;
	};

	const ItemInstance potion { POTION, 2, false };
	const ItemInstance weapon { OTHER_WEAPON, 1, true };
	const Case cases[] = {
		{ "a potion joins its stack past an empty slot",
		  { weapon, EMPTY, weapon, weapon, potion },
		  POTION,
		  3,
		  { weapon, EMPTY, weapon, weapon, { POTION, 5, false } } },
		{ "a weapon takes the first empty slot",
		  { weapon, EMPTY, weapon, EMPTY, potion },
		  WEAPON,
		  1,
		  { weapon, { WEAPON, 1, false }, weapon, EMPTY, potion } },
		{ "a potion nobody holds takes the first empty slot",
		  { weapon, EMPTY, potion },
		  OTHER_POTION,
		  1,
		  { weapon, { OTHER_POTION, 1, false }, potion } },
		{ "a slot that isn't occupied counts as empty", { { WEAPON, 0, true }, weapon }, WEAPON, 1, { { WEAPON, 1, false }, weapon } },
		{ "a stack whose count ran out still takes more", { weapon, { POTION, 0, false } }, POTION, 4, { weapon, { POTION, 4, false } } },
		{ "without an empty slot one is appended", { weapon, potion }, WEAPON, 1, { weapon, potion, { WEAPON, 1, false } } },
		{ "gold stacks", { { GOLD, 10, false } }, GOLD, 15, { { GOLD, 25, false } } },
		{ "an empty inventory grows", {}, GOLD, 1, { { GOLD, 1, false } } },
		{ "compact moves occupied slots forward in order", { EMPTY, potion, EMPTY, weapon }, -1, 0, { potion, weapon, EMPTY, EMPTY } },
		{ "compact leaves a packed inventory alone", { potion, weapon, EMPTY }, -1, 0, { potion, weapon, EMPTY } },
		{ "compact clears a slot that isn't occupied", { { POTION, 0, false }, weapon }, -1, 0, { weapon, EMPTY } },
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		ItemInventory inventory = makeInventory(testCase.before);
		if (testCase.defID >= 0)
		{
			inventory.insert(testCase.defID, testCase.amount);
		}
		else
		{
			inventory.compact();
		}

		EXPECT_EQ(getSlots(inventory), testCase.after);
	}
}

TEST_F(ItemInventoryTest, WeightFindingAndFatalCalls)
{
	const ItemLibrary &library = ItemLibrary::getInstance();
	ItemInventory inventory = makeInventory({ EMPTY, { POTION, 5, false }, { WEAPON, 1, true }, { OTHER_WEAPON, 0, false } });
	EXPECT_EQ(inventory.getWeight(), library.getDefinition(WEAPON).getWeight());
	EXPECT_GT(inventory.getWeight(), 0.0);

	// Empty slots are never offered to the predicate.
	std::vector<int> offered;
	const int index = inventory.findFirstSlotIndex(
	    [&offered](const ItemInstance &item)
	    {
		    offered.push_back(item.defID);
		    return item.isEquipped;
	    });
	EXPECT_EQ(index, 2);
	EXPECT_EQ(offered, (std::vector<int> { POTION, WEAPON }));
	EXPECT_EQ(inventory.findFirstSlotIndex([](const ItemInstance &item) { return item.defID == OTHER_WEAPON; }), -1);

	inventory.clear();
	EXPECT_EQ(inventory.getTotalSlotCount(), 0);
	EXPECT_EQ(inventory.getWeight(), 0.0);

	EXPECT_EXIT(inventory.insert(-1, 1), testing::ExitedWithCode(1), TestKit::assertionPattern("defID >= 0"));
	EXPECT_EXIT(inventory.insert(GOLD, 0), testing::ExitedWithCode(1), TestKit::assertionPattern("stackAmount >= 1"));
	EXPECT_EXIT(inventory.insert(247, 1), testing::ExitedWithCode(1), TestKit::escapeRegex("Index '247' out of bounds."));
	EXPECT_EXIT(inventory.getSlot(0), testing::ExitedWithCode(1), TestKit::escapeRegex("Index '0' out of bounds."));
}
