#ifndef COMMON_UI_VIEW_H
#define COMMON_UI_VIEW_H

class Renderer;
class TextureManager;

// What every screen shares: the default mouse cursor and the font of the debug text.
namespace CommonUiView
{
	constexpr const char *DebugInfoFontName = "DOVRAFNT.DAT";

	// The arrow cursor from "DOVRARW.IMG" in the palette "PAL.COL", as a UI texture the caller owns.
	// Without it no screen could be used, so a failure ends the program.
	int allocDefaultCursorTexture(TextureManager &textureManager, Renderer &renderer);
}

#endif
