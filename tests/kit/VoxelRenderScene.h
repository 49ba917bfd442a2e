#ifndef TEST_KIT_VOXEL_RENDER_SCENE_H
#define TEST_KIT_VOXEL_RENDER_SCENE_H

#include <optional>

#include "Math/Vector2i.h"
#include "Math/Vector3f.h"
#include "Rendering/RenderCamera.h"
#include "World/SceneManager.h"

class MapDefinition;
class Renderer;
class TextureManager;

namespace TestKit
{
	// The voxel half of game frames without the game: each frame moves the chunk window to the eye, brings every
	// voxel chunk manager up to date, culls, updates the voxel render manager and ends the frame, in the order of
	// the game's stages. The scene manager's other parts are left alone.
	class VoxelRenderScene
	{
	private:
		std::optional<Int2> previousCameraChunk;

	public:
		SceneManager sceneManager;
		RenderCamera camera;
		int chunkDistance;
		double fovY, aspectRatio;

		explicit VoxelRenderScene(int chunkDistance = 1);

		// Makes the voxel render manager's shared resources.
		void init(Renderer &renderer);

		// One frame for an eye in world voxels looking at yaw and pitch (degrees): tick, render and endFrame.
		void frame(const MapDefinition &map, int levelIndex, const Double3 &eye, double yaw, double pitch, TextureManager &textureManager,
		           Renderer &renderer, double dt = 0.0, bool forceRebuildTransforms = false);

		// The tick stages: the chunk window follows the eye, the voxel chunk managers update, the camera is made and
		// the chunks are culled.
		void tick(const MapDefinition &map, int levelIndex, const Double3 &eye, double yaw, double pitch, double dt = 0.0);

		// The render tick: the voxel render manager follows this frame's chunks and changes. Matrices are rebuilt on
		// the first frame and whenever the eye changes chunk, or always with forceRebuildTransforms.
		void render(const MapDefinition &map, int levelIndex, TextureManager &textureManager, Renderer &renderer,
		            bool forceRebuildTransforms = false);

		// The clean-up stage: this frame's changes are forgotten.
		void endFrame();

		// The scene change: every chunk of every manager recycled and the render manager's scene unloaded.
		void unloadScene(Renderer &renderer);

		void shutdown(Renderer &renderer);
	};
} // namespace TestKit

#endif
