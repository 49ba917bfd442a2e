#ifndef SCENE_MANAGER_H
#define SCENE_MANAGER_H

#include <array>

#include "ChunkManager.h"

#include "Collision/CollisionChunkManager.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityVisibilityChunkManager.h"
#include "Rendering/RenderEntityManager.h"
#include "Rendering/RenderLightManager.h"
#include "Rendering/RenderSkyManager.h"
#include "Rendering/RenderVoxelChunkManager.h"
#include "Rendering/RenderWeatherManager.h"
#include "Rendering/ScopedObjectTextureRef.h"
#include "Sky/SkyInstance.h"
#include "Sky/SkyVisibilityManager.h"
#include "Voxels/VoxelBoxCombineChunkManager.h"
#include "Voxels/VoxelChunkManager.h"
#include "Voxels/VoxelFaceCombineChunkManager.h"
#include "Voxels/VoxelFaceEnableChunkManager.h"
#include "Voxels/VoxelFrustumCullingChunkManager.h"
#include "Weather/WeatherType.h"

class ClockLibrary;
class ExeData;
class Renderer;
class TextureManager;

// Owns everything that makes up the scene around the player: the chunk window and the chunk managers of
// every chunk kind, the sky, and the textures every scene shares (the game-world palette, the light tables
// and the dither textures). Members are destroyed in reverse order, so the shared textures go first.
class SceneManager
{
public:
	static constexpr int PALETTE_TEXTURE_WIDTH = 256;
	static constexpr int PALETTE_TEXTURE_HEIGHT = 1;
	static constexpr int SKY_GRADIENT_TEXEL_COUNT = 8; // Texels 1 to 8 of the palette texture.
	static constexpr int TWILIGHT_TEXEL_INDEX = 113;   // The window colour: dark at night, lit during twilight.
	static constexpr int FOG_TEXEL_INDEX = 100;
	static constexpr int NIGHT_LIGHT_TABLE_INDEX = 112; // The last light-table row at night and in fog.
	static constexpr int FOG_LIGHT_TABLE_INDEX = 100;
	static constexpr int DITHER_TEXTURE_COUNT = 3; // One per dithering mode.

	ChunkManager chunkManager;
	VoxelChunkManager voxelChunkManager;
	VoxelBoxCombineChunkManager voxelBoxCombineChunkManager;
	VoxelFaceEnableChunkManager voxelFaceEnableChunkManager;
	VoxelFaceCombineChunkManager voxelFaceCombineChunkManager;
	CollisionChunkManager collisionChunkManager;
	VoxelFrustumCullingChunkManager voxelFrustumCullingChunkManager;
	EntityChunkManager entityChunkManager;
	EntityVisibilityChunkManager entityVisibilityChunkManager;
	SkyInstance skyInstance;
	SkyVisibilityManager skyVisibilityManager;
	// The render managers' init and shutdown belong to the game's start and end.
	RenderVoxelChunkManager renderVoxelChunkManager;
	RenderEntityManager renderEntityManager;
	RenderLightManager renderLightManager;
	RenderSkyManager renderSkyManager;
	RenderWeatherManager renderWeatherManager;

	int gameWorldPaletteID;                            // Of the texture manager: the default palette.
	ScopedObjectTextureRef gameWorldPaletteTextureRef; // 256 x 1, 32-bit: the palette the scene is drawn with.
	ScopedObjectTextureRef normalLightTableDaytimeTextureRef;
	ScopedObjectTextureRef normalLightTableNightTextureRef;
	ScopedObjectTextureRef fogLightTableTextureRef;
	std::array<ScopedObjectTextureRef, DITHER_TEXTURE_COUNT> ditherTextureRefs; // By DitheringMode.
private:
	Renderer *renderer; // Set by init; outlives the scene manager.
public:
	SceneManager();

	// Creates the shared textures. Every failure ends the program.
	void init(TextureManager &textureManager, Renderer &renderer);

	// Rewrites the palette texture for this frame: the default palette with the sky gradient in texels 1 to 8
	// (picked by the time of day outside) and the window colour in texel 113. daytimePercent is the clock's
	// seconds of the day over 86400. A failed lock or a missing gradient palette costs only this frame's
	// update.
	void updateGameWorldPalette(bool isInterior, WeatherType weatherType, bool isFoggy, double daytimePercent,
	                            TextureManager &textureManager, const ExeData &exeData, const ClockLibrary &clockLibrary);

	// The same with the process-wide executable data and clock library.
	void updateGameWorldPalette(bool isInterior, WeatherType weatherType, bool isFoggy, double daytimePercent,
	                            TextureManager &textureManager);
};

#endif
