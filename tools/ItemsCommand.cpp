#include <cstdio>
#include <string>
#include <vector>

#include "DevCommand.h"
#include "ToolGameFolder.h"

#include "Assets/ExeData.h"
#include "Items/ItemLibrary.h"

namespace
{
	const char *getTypeName(ItemType type)
	{
		switch (type)
		{
		case ItemType::Accessory:
			return "Accessory";
		case ItemType::Armor:
			return "Armor";
		case ItemType::Consumable:
			return "Consumable";
		case ItemType::Gold:
			return "Gold";
		case ItemType::MainQuestItem:
			return "MainQuestItem";
		case ItemType::Shield:
			return "Shield";
		case ItemType::Trinket:
			return "Trinket";
		case ItemType::Weapon:
			return "Weapon";
		}

		return "?";
	}

	// Builds the item library from an installation's executable the way start-up does and prints one line per
	// definition, to check the executable's item tables by eye.
	int runItems(const std::vector<std::string> &args)
	{
		if (args.size() != 1)
		{
			std::fprintf(stderr, "Usage: gvtool items <game folder>\n");
			return 2;
		}

		const std::string &gameFolder = args[0];
		ExeData exeData;
		if (!ToolGameFolder::mountWithExeData(gameFolder, exeData))
		{
			return 1;
		}

		ItemLibrary &library = ItemLibrary::getInstance();
		library.init(exeData);
		std::printf("%-3s  %-13s  %-63s  %6s  %9s\n", "ID", "type", "name", "price", "weight");
		for (int id = 0; id < library.getDefinitionCount(); id++)
		{
			const ItemDefinition &def = library.getDefinition(id);
			std::printf("%-3d  %-13s  %-63s  %6d  %9.4f\n", id, getTypeName(def.type), def.getDisplayNameWithoutQty().c_str(),
			            def.getGoldValue(), def.getWeight());
		}

		return 0;
	}

	const DevCommandRegistration registration({ "items", "<game folder>",
	                                            "Prints the item library built from the installation's executable: ID, type, name, price "
	                                            "and weight.",
	                                            runItems });
} // namespace
