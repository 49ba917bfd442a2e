#ifndef SCREEN_UI_UTILS_H
#define SCREEN_UI_UTILS_H

class Game;

// Pieces the picture and animation screens share.
namespace ScreenUiUtils
{
	// An image element with the default settings (top-left at (0, 0) of the classic screen, sized by its
	// texture) showing a texture the caller owns or the UI manager caches; its element ID. A texture of -1
	// (one that couldn't be made) shows nothing.
	int createFullScreenImage(Game &game, const char *name, int textureID, int contextID);

	// The default cursor, hidden: the screens that show pictures take the whole screen.
	void hideCursor(Game &game);
	void showCursor(Game &game);
}

#endif
