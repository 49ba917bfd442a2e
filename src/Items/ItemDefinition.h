#ifndef ITEM_DEFINITION_H
#define ITEM_DEFINITION_H

#include <cstdint>
#include <string>

#include "ItemType.h"

// One kind of item. Only the record of its type is meaningful; the records share their storage. Texts are
// NUL-terminated and cut to 63 characters.
struct ItemDefinition
{
	static constexpr int TEXT_SIZE = 64;

	struct Accessory
	{
		char name[TEXT_SIZE];
		int16_t kind; // Row of the enhancement item names.
		char kindName[TEXT_SIZE];
		int material; // 3 to 7 for an armour-class accessory, else -1.
		int price;
		int attribute; // 0 to 7 for an attribute accessory, else -1.
	};

	struct Armor
	{
		char name[TEXT_SIZE];
		int16_t index; // Piece 0 to 6 of the equipment index space.
		double weight;
		int material; // 0 plate, 1 chain, 2 leather.
		int quality;
		int price;
	};

	struct Consumable
	{
		char name[TEXT_SIZE];
		int16_t index; // Potion 0 to 14.
		int price;
		char unidentifiedName[TEXT_SIZE];
	};

	struct Gold
	{
		char name[TEXT_SIZE];
		char pluralName[TEXT_SIZE];
	};

	struct MainQuestItem
	{
		char name[TEXT_SIZE];
		int16_t index;
	};

	struct Shield
	{
		char name[TEXT_SIZE];
		int16_t index; // 7 to 10: shields follow the armour pieces in the equipment index space.
		double weight;
		int quality;
		int price;
	};

	struct Trinket
	{
		char name[TEXT_SIZE];
		int16_t kind; // Row of the spellcasting item names.
		int price;
		char kindName[TEXT_SIZE];
		int spell;
	};

	struct Weapon
	{
		char name[TEXT_SIZE];
		int16_t index; // Weapon ID 0 to 17.
		double weight;
		int price;
		int damageMin;
		int damageMax;
		int handCount;
		bool isRanged;
		int weaponAnimDefID;
	};

	ItemType type;
	union
	{
		Accessory accessory {};
		Armor armor;
		Consumable consumable;
		Gold gold;
		MainQuestItem mainQuestItem;
		Shield shield;
		Trinket trinket;
		Weapon weapon;
	};
	bool isStackable;
	bool isEquippable;

	// No type yet: every rule below is fatal for it.
	ItemDefinition();

	void init(const Accessory &record);
	void init(const Armor &record);
	void init(const Consumable &record);
	void init(const Gold &record);
	void init(const MainQuestItem &record);
	void init(const Shield &record);
	void init(const Trinket &record);
	void init(const Weapon &record);

	// A potion's name carries the quantity; gold names one piece or a bag of them.
	std::string getDisplayNameWithQty(int quantity) const;
	std::string getDisplayNameWithoutQty() const;

	double getWeight() const; // Only armour, shields and weapons weigh anything.
	int getGoldValue() const;
};

#endif
