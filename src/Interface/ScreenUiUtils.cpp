#include <optional>

#include "ScreenUiUtils.h"

#include "Game/Game.h"

int ScreenUiUtils::createFullScreenImage(Game &game, const char *name, int textureID, int contextID)
{
	UiElementInitInfo initInfo;
	initInfo.name = name;
	if (textureID < 0)
	{
		// Nothing to be sized by; a size of its own keeps the missing texture from being reported twice.
		initInfo.sizeType = UiTransformSizeType::Manual;
		initInfo.size = Int2(0, 0);
	}

	return game.uiManager.createImage(initInfo, textureID, contextID, game.renderer);
}

void ScreenUiUtils::freeTextures(Game &game, Buffer<int> &textureIDs)
{
	for (const int textureID : textureIDs)
	{
		if (textureID >= 0)
		{
			game.renderer.freeUiTexture(textureID);
		}
	}

	textureIDs.clear();
}

void ScreenUiUtils::hideCursor(Game &game)
{
	game.setCursorOverride(std::nullopt);
	game.uiManager.setElementActive(game.cursorImageElementID, false);
}

void ScreenUiUtils::showCursor(Game &game)
{
	game.uiManager.setElementActive(game.cursorImageElementID, true);
}
