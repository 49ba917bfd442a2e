#include <cstdio>
#include <memory>

#include "EntitySprites.h"
#include "GameFolder.h"
#include "GameTables.h"
#include "PlayerLibraries.h"

#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Player/WeaponAnimationLibrary.h"
#include "debug/Debug.h"

namespace TestKit
{
	void fillPlayerLibraries(const std::string &missingWeaponFile)
	{
		Debug::setMessageBoxEnabled(false);
		fillGameLibraries();
		GameFolder folder;
		writeEntitySpriteFiles(folder);
		if (!missingWeaponFile.empty())
		{
			std::remove((folder.getPath() + missingWeaponFile).c_str());
		}

		const std::unique_ptr<ExeData> exeData = makeEntitySpriteExeData();
		TextureManager textureManager;
		WeaponAnimationLibrary::getInstance().init(*exeData, textureManager);
	}
} // namespace TestKit
