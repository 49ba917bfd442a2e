#ifndef RENDER_VOXEL_CHUNK_MANAGER_H
#define RENDER_VOXEL_CHUNK_MANAGER_H

#include <vector>

#include "Math/Matrix4.h"
#include "Math/Vector2i.h"
#include "Math/Vector3f.h"
#include "Math/Vector3i.h"
#include "RenderDrawCall.h"
#include "RenderMaterial.h"
#include "RenderVoxelChunk.h"
#include "RenderVoxelCombinedFaceVertexBuffer.h"
#include "RenderVoxelLoadedChasmFloorTexture.h"
#include "RenderVoxelLoadedChasmTextureKey.h"
#include "RenderVoxelLoadedTexture.h"
#include "Voxels/DovraDoorType.h"
#include "World/SpecializedChunkManager.h"

#include "utilities/Span.h"

class Renderer;
class TextureManager;
class VoxelChunk;
class VoxelChunkManager;
class VoxelFaceCombineChunk;
class VoxelFaceCombineChunkManager;
class VoxelFrustumCullingChunkManager;

struct TextureAsset;

// Turns the voxel chunks around the player into render resources and the frame's voxel draw calls. Shapes that
// combine faces are drawn as one stretched quad per combined face; the others (diagonals and doors) from a mesh
// of their own in each chunk. Textures, materials and quads are shared by every chunk of the scene. Every model
// matrix is relative to the camera's floating origin, so all of them are rewritten when the camera changes chunk.
//
// Resources that can't be made are logged and left out: nothing is uploaded to or drawn with a missing one.
class RenderVoxelChunkManager final : public SpecializedChunkManager<RenderVoxelChunk>
{
private:
	int defaultQuadIndexBufferID;                   // 0, 1, 2, 2, 3, 0: the two triangles of every combined-face quad.
	int lavaChasmMaterialInstanceID;                // Full mesh light, for every emissive chasm face.
	std::vector<RenderVoxelLoadedTexture> textures; // At most one per texture asset.
	std::vector<RenderVoxelLoadedChasmFloorTexture> chasmFloorTextures;
	std::vector<RenderVoxelLoadedChasmTextureKey> chasmTextureKeys; // At most one per chasm definition.
	std::vector<RenderVoxelCombinedFaceVertexBuffer> combinedFaceVertexBuffers;
	std::vector<RenderMaterial> materials;
	std::vector<RenderDrawCall> drawCallsCache; // The visible draws of the frame.

	// -1 when the asset can't be loaded (warned).
	int loadTexture(const TextureAsset &textureAsset, TextureManager &textureManager, Renderer &renderer);
	void loadChunkTextures(const VoxelChunk &voxelChunk, TextureManager &textureManager, Renderer &renderer);
	int findOrLoadChasmFloorTexture(int chasmDefID, const VoxelChunkManager &voxelChunkManager, TextureManager &textureManager,
	                                Renderer &renderer);
	void loadChasmTextureKeys(const VoxelChunkManager &voxelChunkManager, TextureManager &textureManager, Renderer &renderer);
	void loadChunkMeshInsts(RenderVoxelChunk &renderChunk, const VoxelChunk &voxelChunk, Renderer &renderer);
	const RenderVoxelLoadedChasmTextureKey *tryGetChasmTextureKey(int chasmDefID) const;

	// A uniform buffer of model matrices in the backend's float width; -1 when it can't be made.
	static int createTransformBuffer(int matrixCount, Renderer &renderer);

	// -1 when the material can't be made (logged by the backend); retried next time.
	int getOrCreateMaterial(const RenderMaterialKey &key, Renderer &renderer);

	// The voxel's fade material instance at the mesh light of its fade, made on first use; -1 when it isn't
	// fading (or fully faded).
	int updateFadeMaterialInst(RenderVoxelChunk &renderChunk, const VoxelChunk &voxelChunk, const Int3 &voxel, Renderer &renderer);

	// -1 after its log line when the quad's buffers can't be made; nothing is cached then.
	int findOrAddCombinedFaceVertexBuffer(int width, int height, int shapeDefID, VoxelFacing3D facing, double texCoordScaleU,
	                                      double texCoordScaleV, const RenderVoxelChunk &renderChunk, const VoxelChunk &voxelChunk,
	                                      const Int3 &min, const Int3 &max, Renderer &renderer);

	// Rewrites every model matrix of the chunk for a new floating origin.
	void rebuildChunkTransforms(RenderVoxelChunk &renderChunk, const VoxelChunk &voxelChunk, const Double3 &floatingOrigin,
	                            double ceilingScale, Renderer &renderer);

	void uploadDoorTransforms(const RenderVoxelDoorDrawCallsEntry &entry, const Int2 &chunkPosition, const VoxelChunk &voxelChunk,
	                          const Double3 &floatingOrigin, double ceilingScale, Renderer &renderer);

	void gatherDrawCalls(const VoxelFrustumCullingChunkManager &voxelFrustumCullingChunkManager);

public:
	RenderVoxelChunkManager();

	// The translation of a chunk-local voxel's corner relative to the floating origin.
	static Matrix4d makeVoxelTranslation(const Int2 &chunkPosition, const Int3 &voxel, double ceilingScale, const Double3 &floatingOrigin);

	// The model matrix of door face 0 to 3 opened by percentOpen (0..1).
	static Matrix4d makeDoorFaceModelMatrix(DovraDoorType doorType, int faceIndex, const Int2 &chunkPosition, const Int3 &voxel,
	                                        const Double3 &floatingOrigin, double ceilingScale, double percentOpen);

	// Makes the shared quad index buffer and the emissive chasm material instance; failures are logged.
	void init(Renderer &renderer);

	// Frees the chunks of the freed positions and makes chunks for the new ones.
	void updateActiveChunks(Span<const Int2> newChunkPositions, Span<const Int2> freedChunkPositions,
	                        const VoxelChunkManager &voxelChunkManager, Renderer &renderer);

	// Brings the new and active chunks up to date with this frame's voxel changes, then gathers the visible draw
	// calls. rebuildTransforms: the camera changed chunk (or must be treated as if it had).
	void update(Span<const Int2> activeChunkPositions, Span<const Int2> newChunkPositions, double ceilingScale,
	            const Double3 &floatingOrigin, bool rebuildTransforms, const VoxelChunkManager &voxelChunkManager,
	            const VoxelFaceCombineChunkManager &voxelFaceCombineChunkManager,
	            const VoxelFrustumCullingChunkManager &voxelFrustumCullingChunkManager, TextureManager &textureManager, Renderer &renderer);

	// The loaded texture of an asset; -1 when it isn't loaded (its file couldn't be read).
	int getTextureID(const TextureAsset &textureAsset) const;

	// The frame's visible voxel draw calls, valid until the next update.
	Span<const RenderDrawCall> getDrawCalls() const;

	// Makes combined-face draw calls for the face-combine chunk's combined faces that have none.
	void updateChunkCombinedVoxelDrawCalls(RenderVoxelChunk &renderChunk, const Double3 &floatingOrigin, const VoxelChunk &voxelChunk,
	                                       const VoxelFaceCombineChunk &faceCombineChunk, const VoxelChunkManager &voxelChunkManager,
	                                       double ceilingScale, Renderer &renderer);

	// Make or refresh the draw calls of the diagonal or door voxels at the positions; other voxels are ignored.
	void updateChunkDiagonalVoxelDrawCalls(RenderVoxelChunk &renderChunk, Span<const Int3> voxels, const Double3 &floatingOrigin,
	                                       const VoxelChunk &voxelChunk, double ceilingScale, Renderer &renderer);
	void updateChunkDoorVoxelDrawCalls(RenderVoxelChunk &renderChunk, Span<const Int3> voxels, const Double3 &floatingOrigin,
	                                   const VoxelChunk &voxelChunk, double ceilingScale, Renderer &renderer);

	// Removes the diagonal and door entries at the positions, freeing their transform buffers. Material instances
	// stay; they are found again by voxel.
	void clearChunkNonCombinedVoxelDrawCalls(RenderVoxelChunk &renderChunk, Span<const Int3> voxels, Renderer &renderer);

	// Scene change: every texture, chunk, quad and material of the scene freed; the manager is as after init.
	void unloadScene(Renderer &renderer);

	// Program end: the scene and the init resources freed.
	void shutdown(Renderer &renderer);
};

#endif
