#ifndef RENDER_SKY_MANAGER_H
#define RENDER_SKY_MANAGER_H

#include <cstdint>
#include <vector>

#include "Assets/TextureAsset.h"
#include "Math/Matrix4.h"
#include "Math/Vector3f.h"
#include "RenderDrawCall.h"
#include "RenderMaterial.h"
#include "RenderMeshBuffers.h"
#include "ScopedObjectTextureRef.h"

#include "utilities/Buffer.h"
#include "utilities/Span.h"

class ExeData;
class Renderer;
class SkyInfoDefinition;
class SkyInstance;
class SkyVisibilityManager;
class TextureManager;
class WeatherInstance;

struct RenderCamera;

// Draws the sky: a background dome around the camera (the time of day's gradient image, fog, the interior's
// black or a lightning flash) and one camera-facing quad per visible sky object in front of it. Resources
// that can't be made are logged and their draws left out.
class RenderSkyManager
{
public:
	struct LoadedGeneralSkyObjectTextureEntry
	{
		TextureAsset textureAsset;
		ScopedObjectTextureRef objectTextureRef;
	};

	struct LoadedSmallStarTextureEntry
	{
		uint8_t paletteIndex = 0;
		ScopedObjectTextureRef objectTextureRef;
	};

	// A background texture and the material drawing it.
	struct BackgroundEntry
	{
		ScopedObjectTextureRef textureRef;
		int materialID = -1;
	};

	static constexpr double FLASH_SECONDS = 0.35;
	static constexpr int BACKGROUND_SIDE_SEGMENTS = 30;

private:
	int brightMaterialInstanceID;
	int ambientMaterialInstanceID;
	BackgroundEntry morning, afternoon, fog, interior;
	std::vector<BackgroundEntry> flashes; // One per thunderstorm flash colour.
	RenderMeshBuffers backgroundMesh;
	int backgroundTransformBufferID;
	RenderDrawCall backgroundDrawCall;
	int backgroundTextureID; // This frame's; -1 when the chosen background couldn't be made.
	RenderMeshBuffers objectMesh;
	int objectTransformBufferID;
	Buffer<Matrix4d> objectMatrices; // One per sky object; rewritten only for the drawn ones.
	std::vector<LoadedGeneralSkyObjectTextureEntry> generalTextures;
	std::vector<LoadedSmallStarTextureEntry> smallStarTextures;
	std::vector<RenderMaterial> materials;
	std::vector<RenderDrawCall> objectDrawCalls;

	void loadGeneralTexture(const TextureAsset &textureAsset, TextureManager &textureManager, Renderer &renderer);
	void loadSmallStarTexture(uint8_t paletteIndex, Renderer &renderer);
	int getSmallStarTextureID(uint8_t paletteIndex) const;
	int getOrCreateMaterial(int textureID, bool isStar, Renderer &renderer);
	void freeBackground(Renderer &renderer);

public:
	RenderSkyManager();

	// The model matrix of a sky object's quad: it stands on its bottom edge at the direction point around the
	// eye, its face turned toward the eye.
	static Matrix4d makeObjectMatrix(const Double3 &eye, const Double3 &direction, double width, double height);

	void init(const ExeData &exeData, TextureManager &textureManager, Renderer &renderer);

	// Loads every image the sky names and makes the object transform buffer.
	void loadScene(const SkyInstance &skyInst, const SkyInfoDefinition &skyInfoDef, TextureManager &textureManager, Renderer &renderer);
	void unloadScene(Renderer &renderer);

	// dayPercent: the clock's seconds of the day over 86400. ambientPercent: the exterior ambient light
	// without fog.
	void update(const SkyInstance &skyInst, const SkyVisibilityManager &skyVisibilityManager, const WeatherInstance &weatherInst,
	            const RenderCamera &camera, bool isExterior, double dayPercent, bool isFoggy, double ambientPercent, Renderer &renderer);

	// Empty when this frame's background couldn't be made.
	Span<const RenderDrawCall> getBackgroundDrawCalls() const;
	Span<const RenderDrawCall> getObjectDrawCalls() const;
	int getBackgroundTextureID() const;
	int getObjectTransformBufferID() const;

	// -1 after an error line when the asset isn't loaded.
	int getGeneralSkyObjectTextureID(const TextureAsset &textureAsset) const;

	void freeObjectBuffers(Renderer &renderer);
	void shutdown(Renderer &renderer);
};

#endif
