#ifndef RENDER_ENTITY_MANAGER_H
#define RENDER_ENTITY_MANAGER_H

#include <vector>

#include "Math/Matrix4.h"
#include "Math/Vector2i.h"
#include "Math/Vector3f.h"
#include "RenderDrawCall.h"
#include "RenderEntityLoadedAnimation.h"
#include "RenderEntityPaletteIndicesEntry.h"
#include "RenderMaterial.h"
#include "RenderMeshBuffers.h"
#include "RenderShaderUtils.h"

#include "utilities/Buffer.h"
#include "utilities/Span.h"

class EntityChunkManager;
class EntityDefinitionLibrary;
class EntityVisibilityChunkManager;
class Renderer;
class TextureManager;

struct EntityAnimationDefinition;
struct EntityDefinition;
struct RenderCamera;

// Draws every entity as a camera-facing sprite on one shared unit quad. Keyframes become object textures once
// per definition; their materials are shared by key, except citizens', which carry the citizen's own palette
// texture. Each frame writes one model matrix and one draw call per visible entity.
class RenderEntityManager
{
private:
	std::vector<RenderEntityLoadedAnimation> loadedAnimations;          // At most one per definition ID.
	RenderMeshBuffers mesh;                                             // The shared quad.
	std::vector<RenderEntityPaletteIndicesEntry> paletteIndicesEntries; // One per citizen of the scene.
	std::vector<RenderMaterial> materials;                              // Non-citizen materials, searched by key.
	std::vector<RenderDrawCall> drawCalls;
	std::vector<RenderDrawCall> ghostDrawCalls;
	std::vector<RenderDrawCall> puddleSecondPassDrawCalls;

	const RenderEntityLoadedAnimation *findLoadedAnimation(int defID) const;
	const RenderEntityLoadedAnimation &loadAnimation(int defID, const EntityDefinition &entityDef, TextureManager &textureManager,
	                                                 Renderer &renderer);
	RenderEntityPaletteIndicesEntry *findPaletteIndicesEntry(int paletteIndicesInstID);

	// -1 when not cached.
	int findMaterial(const RenderMaterialKey &key) const;

	// Every keyframe's entity material (and second pass for reflecting decorations) made unless cached.
	void loadSharedMaterials(const RenderEntityLoadedAnimation &loadedAnim, FragmentShaderType fragmentShaderType, Renderer &renderer);

	void freePaletteIndicesEntry(RenderEntityPaletteIndicesEntry &entry, Renderer &renderer);

public:
	static constexpr int PALETTE_TEXTURE_WIDTH = 256;

	// The fragment shader every material of the definition is made with.
	static FragmentShaderType getEntityFragmentShaderType(const EntityDefinition &entityDef);

	static RenderMaterialKey makeEntityMaterialKey(FragmentShaderType fragmentShaderType, int textureID);
	static RenderMaterialKey makePuddleSecondPassMaterialKey(int textureID);
	static RenderMaterialKey makeCitizenMaterialKey(int textureID, int paletteTextureID);

	// The sprite's model matrix: it stands on the position and faces back along the horizontal look direction.
	static Matrix4d makeBillboardMatrix(const Double3 &position, const Double3 &floatingOrigin, double width, double height,
	                                    double yawDegrees);

	// One texture per keyframe at its linearized index, mirrored lists flipped. A keyframe whose image can't be
	// loaded or made is warned about and gets a 1 x 1 texture of palette index 0 so that the indices stay aligned.
	static Buffer<ScopedObjectTextureRef> makeAnimationTextures(const EntityAnimationDefinition &animDef, TextureManager &textureManager,
	                                                            Renderer &renderer);

	// Makes the shared quad's buffers; a failure is logged and leaves the manager without a mesh.
	void init(Renderer &renderer);

	// The definition's keyframe textures and shared materials, loaded once. Citizens are refused.
	void loadMaterialsForEntity(int entityDefID, const EntityDefinitionLibrary &entityDefLibrary, TextureManager &textureManager,
	                            Renderer &renderer);
	void loadMaterialsForEntity(int entityDefID, TextureManager &textureManager, Renderer &renderer);

	// Frees what destroyed entities held, loads what entities of new chunks need, then writes the matrices and
	// draw calls of the visible entities and uploads the transform heaps in use.
	void update(Span<const Int2> activeChunkPositions, Span<const Int2> newChunkPositions, const RenderCamera &camera,
	            double playerYawDegrees, EntityChunkManager &entityChunkManager,
	            const EntityVisibilityChunkManager &entityVisibilityChunkManager, TextureManager &textureManager, Renderer &renderer);

	// This frame's draw calls, valid until the next update.
	Span<const RenderDrawCall> getDrawCalls() const;
	Span<const RenderDrawCall> getGhostDrawCalls() const;
	Span<const RenderDrawCall> getPuddleSecondPassDrawCalls() const;

	int getLoadedAnimationCount() const;

	// Scene change: every texture and material of the scene freed; the quad stays.
	void unloadScene(Renderer &renderer);

	// Program end: the scene and the quad freed.
	void shutdown(Renderer &renderer);
};

#endif
