#include "VoxelRenderScene.h"

#include "World/CoordDouble3.h"
#include "World/MapDefinition.h"

namespace TestKit
{
	VoxelRenderScene::VoxelRenderScene(int chunkDistance) : chunkDistance(chunkDistance), fovY(90.0), aspectRatio(1.0) {}

	void VoxelRenderScene::init(Renderer &renderer)
	{
		this->sceneManager.renderVoxelChunkManager.init(renderer);
	}

	void VoxelRenderScene::frame(const MapDefinition &map, int levelIndex, const Double3 &eye, double yaw, double pitch,
	                             TextureManager &textureManager, Renderer &renderer, double dt, bool forceRebuildTransforms)
	{
		this->tick(map, levelIndex, eye, yaw, pitch, dt);
		this->render(map, levelIndex, textureManager, renderer, forceRebuildTransforms);
		this->endFrame();
	}

	void VoxelRenderScene::tick(const MapDefinition &map, int levelIndex, const Double3 &eye, double yaw, double pitch, double dt)
	{
		SceneManager &scene = this->sceneManager;
		const double ceilingScale = map.getLevelInfoForLevel(levelIndex).getCeilingScale();
		this->camera.init(eye, yaw, pitch, this->fovY, this->aspectRatio, 1.0);
		const CoordDouble3 eyeCoord(this->camera.chunk, this->camera.floatingWorldPoint);

		scene.chunkManager.update(this->camera.chunk, this->chunkDistance);
		const Span<const Int2> activePositions = scene.chunkManager.getActiveChunkPositions();
		const Span<const Int2> newPositions = scene.chunkManager.getNewChunkPositions();
		const Span<const Int2> freedPositions = scene.chunkManager.getFreedChunkPositions();

		scene.voxelChunkManager.update(dt, newPositions, freedPositions, eyeCoord, ceilingScale, levelIndex, map, nullptr);
		scene.voxelFaceEnableChunkManager.update(newPositions, freedPositions, activePositions, scene.voxelChunkManager);
		scene.voxelFaceCombineChunkManager.update(newPositions, freedPositions, activePositions, scene.voxelChunkManager,
		                                          scene.voxelFaceEnableChunkManager);
		scene.voxelFrustumCullingChunkManager.update(newPositions, freedPositions, this->camera, ceilingScale, scene.voxelChunkManager);
	}

	void VoxelRenderScene::render(const MapDefinition &map, int levelIndex, TextureManager &textureManager, Renderer &renderer,
	                              bool forceRebuildTransforms)
	{
		SceneManager &scene = this->sceneManager;
		const bool rebuildTransforms = forceRebuildTransforms || (this->previousCameraChunk != this->camera.chunk);
		this->previousCameraChunk = this->camera.chunk;

		RenderVoxelChunkManager &renderManager = scene.renderVoxelChunkManager;
		renderManager.updateActiveChunks(scene.chunkManager.getNewChunkPositions(), scene.chunkManager.getFreedChunkPositions(),
		                                 scene.voxelChunkManager, renderer);
		renderManager.update(scene.chunkManager.getActiveChunkPositions(), scene.chunkManager.getNewChunkPositions(),
		                     map.getLevelInfoForLevel(levelIndex).getCeilingScale(), this->camera.floatingOriginPoint, rebuildTransforms,
		                     scene.voxelChunkManager, scene.voxelFaceCombineChunkManager, scene.voxelFrustumCullingChunkManager,
		                     textureManager, renderer);
	}

	void VoxelRenderScene::endFrame()
	{
		SceneManager &scene = this->sceneManager;
		scene.chunkManager.cleanUp();
		scene.voxelChunkManager.cleanUp();
		scene.voxelFaceCombineChunkManager.endFrame();
	}

	void VoxelRenderScene::unloadScene(Renderer &renderer)
	{
		SceneManager &scene = this->sceneManager;
		scene.chunkManager.clear();
		scene.voxelChunkManager.recycleAllChunks();
		scene.voxelFaceEnableChunkManager.recycleAllChunks();
		scene.voxelFaceCombineChunkManager.recycleAllChunks();
		scene.voxelFrustumCullingChunkManager.recycleAllChunks();
		scene.renderVoxelChunkManager.unloadScene(renderer);
		this->previousCameraChunk.reset();
	}

	void VoxelRenderScene::shutdown(Renderer &renderer)
	{
		this->sceneManager.renderVoxelChunkManager.shutdown(renderer);
	}
} // namespace TestKit
