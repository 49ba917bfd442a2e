#include <cstdio>

#include "ToolEntityLibraries.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Assets/TextAssetLibrary.h"
#include "Entities/CreatureDefinitionLibrary.h"
#include "Entities/EntityAnimationLibrary.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Items/ItemConditionLibrary.h"
#include "Items/ItemLibrary.h"
#include "Items/ItemMaterialLibrary.h"
#include "Stats/CharacterClassLibrary.h"
#include "Stats/CharacterRaceLibrary.h"

bool ToolEntityLibraries::init(TextureManager &textureManager)
{
	if (!TextAssetLibrary::getInstance().init())
	{
		std::fprintf(stderr, "Couldn't read the text assets.\n");
		return false;
	}

	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	ItemConditionLibrary::getInstance().init(exeData);
	ItemMaterialLibrary::getInstance().init(exeData);
	ItemLibrary::getInstance().init(exeData);
	CreatureDefinitionLibrary::getInstance().init(exeData);
	CharacterClassLibrary::getInstance().init(exeData);
	CharacterRaceLibrary::getInstance().init(exeData);
	EntityAnimationLibrary::getInstance().init(exeData, CharacterClassLibrary::getInstance(), textureManager);
	EntityDefinitionLibrary::getInstance().init(CharacterClassLibrary::getInstance(), EntityAnimationLibrary::getInstance());
	return true;
}
