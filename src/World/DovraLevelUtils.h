#ifndef DOVRA_LEVEL_UTILS_H
#define DOVRA_LEVEL_UTILS_H

class Renderer;
class TextureManager;

namespace DovraLevelUtils
{
	// An object texture holding the first image of a light-table file, or -1 (logged) when the file gives no
	// image or the texture can't be created or filled; a texture that can't be filled is freed.
	int allocLightTableTexture(const char *filename, TextureManager &textureManager, Renderer &renderer);
} // namespace DovraLevelUtils

#endif
