#ifndef WORLD_TICK_FIXTURE_H
#define WORLD_TICK_FIXTURE_H

#include <optional>
#include <string>

#include "GameSceneTestUtils.h"

#include "Audio/AudioManager.h"
#include "Game/FramePacer.h"
#include "Game/PhysicsContactListener.h"
#include "Player/CombatReactionsRecorder.h"
#include "Voxels/VoxelChunk.h"

// The started game of the scene tests with the frame loop's contact listener installed and the game world
// simulated, as the game-world screen leaves it, for whole tick stages; a recorder stands where the screen's
// reactions would be.
namespace GameSceneTest
{
	// The sound instances the manager holds for the file.
	inline int countSounds(const AudioManager &audioManager, const std::string &filename)
	{
		int found = 0;
		for (int id = 0, seen = 0; seen < audioManager.getSoundInstanceCount(); id++)
		{
			const SoundInstance *instance = audioManager.tryGetSoundInstance(id);
			seen += (instance != nullptr) ? 1 : 0;
			found += ((instance != nullptr) && (instance->filename == filename)) ? 1 : 0;
		}

		return found;
	}

	class WorldTickFixture : public SceneFixture
	{
	protected:
		std::optional<PhysicsContactListener> contactListener;
		std::optional<CombatReactionsRecorder> recorder;

		void SetUp() override
		{
			SceneFixture::SetUp();
			this->contactListener.emplace(this->game());
			this->game().physicsSystem.SetContactListener(&*this->contactListener);
			this->recorder.emplace(this->game().audioManager);
			this->game().setGameWorldReactions(&*this->recorder);
			this->game().shouldSimulateScene = true;
		}

		void TearDown() override
		{
			this->game().physicsSystem.SetContactListener(nullptr);
			this->game().setGameWorldReactions(nullptr);
			SceneFixture::TearDown();
		}

		// One tick stage of dt seconds with the frame loop's sub-steps, then the frame's clean-up; the log it wrote.
		std::string tick(double dt = 1.0 / 60.0)
		{
			const std::string log = captureStderr([&]() { this->game().tick(dt, FramePacer::makePhysicsStepCount(dt)); });
			this->endFrame();
			return log;
		}

		// The scene as the late tick enters it, and that frame's clean-up.
		void enter(const Place &place)
		{
			SceneFixture::enter(place);
			this->endFrame();
		}

		// The frame's clean-up of the chunk lists and of destroyed entities, as the frame loop ends a frame.
		void endFrame()
		{
			SceneManager &scene = this->scene();
			scene.chunkManager.cleanUp();
			scene.voxelChunkManager.cleanUp();
			scene.entityChunkManager.endFrame(this->game().physicsSystem, this->game().renderer);
			scene.voxelFaceCombineChunkManager.endFrame();
		}

		// What reached the game world's reactions.
		CombatReactionsRecorder &reactions() { return *this->recorder; }

		VoxelChunk &chunkAt(const Int2 &position) { return this->scene().voxelChunkManager.getChunkAtPosition(position); }

		// The voxel's collision is rebuilt by the next tick, with whatever trigger or transition it now has.
		static void markForCollision(VoxelChunk &chunk, const Int3 &voxel)
		{
			chunk.setShapeDefID(voxel.x, voxel.y, voxel.z, chunk.getShapeDefID(voxel.x, voxel.y, voxel.z));
		}

		void addTrigger(VoxelChunk &chunk, const Int3 &voxel, const std::string &sound, const std::string &text, bool isSingleShot)
		{
			VoxelTriggerDefinition triggerDef;
			triggerDef.x = voxel.x;
			triggerDef.y = voxel.y;
			triggerDef.z = voxel.z;
			triggerDef.soundFilename = sound;
			triggerDef.text = text;
			triggerDef.isSingleShot = isSingleShot;
			chunk.addTriggerDefPosition(chunk.addTriggerDef(std::move(triggerDef)), voxel);
			markForCollision(chunk, voxel);
		}

		void addLevelChange(VoxelChunk &chunk, const Int3 &voxel, bool isLevelUp)
		{
			TransitionDefinition transitionDef;
			transitionDef.type = TransitionType::InteriorLevelChange;
			transitionDef.isLevelUp = isLevelUp;
			chunk.addTransitionDefPosition(chunk.addTransitionDef(std::move(transitionDef)), voxel);
			markForCollision(chunk, voxel);
		}

		// The player standing still with its feet at (x, floor, z) of the active level.
		void placePlayer(double x, double z)
		{
			Player &player = this->game().player;
			player.setFeetPosition(Double3(x, this->gameState().getActiveCeilingScale(), z));
			player.setPhysicsVelocity(Double3::Zero);
		}
	};
} // namespace GameSceneTest

#endif
