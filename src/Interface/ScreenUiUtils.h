#ifndef SCREEN_UI_UTILS_H
#define SCREEN_UI_UTILS_H

#include "utilities/Buffer.h"

class Game;

// Pieces the picture and animation screens share.
namespace ScreenUiUtils
{
	// An image element with the default settings (top-left at (0, 0) of the classic screen, sized by its
	// texture) showing a texture the caller owns or the UI manager caches; its element ID. A texture of -1
	// (one that couldn't be made) shows nothing.
	int createFullScreenImage(Game &game, const char *name, int textureID, int contextID);

	// Frees the UI textures a screen made (-1 entries are skipped) and empties the list.
	void freeTextures(Game &game, Buffer<int> &textureIDs);

	// The default cursor, hidden: the screens that show pictures take the whole screen.
	void hideCursor(Game &game);
	void showCursor(Game &game);
}

#endif
