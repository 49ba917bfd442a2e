#ifndef TESTKIT_ENTITY_RIG_H
#define TESTKIT_ENTITY_RIG_H

#include <memory>
#include <string>
#include <vector>

#include "PhysicsWorld.h"
#include "RecordingRenderBackend.h"

#include "Assets/ExeData.h"
#include "Entities/CreatureDefinitionLibrary.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Math/Random.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"

class TextAssetLibrary;

namespace TestKit
{
	// One state of a made-up sprite animation: listCount view angles of frameCount keyframes each, every
	// keyframe of the given size in world units and named "<state><list>_<frame>.IMG".
	struct EntityAnimStateSpec
	{
		std::string name;
		int listCount = 1;
		int frameCount = 1;
		double width = 0.5;
		double height = 1.0;
		double seconds = 1.0;
		bool isLooping = true;
	};

	// The states in order, numbered; the initial state is the first one's.
	EntityAnimationDefinition makeEntityAnimation(const std::vector<EntityAnimStateSpec> &states);

	// The text assets of the kit's synthetic installation (names "c<n>n<k>"), loaded once.
	const TextAssetLibrary &getSyntheticTextAssetLibrary();

	// An entity chunk manager with everything creation needs: a window and a renderer on the recording
	// backend, a physics world with the game's layers, its own entity and creature libraries (creatures of the
	// kit's game tables), a copy of the game tables, the process-wide libraries they fill (classes, races, items)
	// and the synthetic text assets.
	class EntityRig
	{
	private:
		int nextKeyIndex = 0;

	public:
		Window window;
		std::unique_ptr<Renderer> renderer;
		RecordingRenderBackend *backend = nullptr; // Owned by the renderer.
		PhysicsWorld physics;
		EntityDefinitionLibrary entityDefLibrary;
		CreatureDefinitionLibrary creatureLibrary;
		ExeData exeData;
		Random random;
		std::unique_ptr<EntityChunkManager> entities;

		explicit EntityRig(int maxBodies = 1024);
		EntityRig(const EntityRig &) = delete;
		~EntityRig();

		EntityRig &operator=(const EntityRig &) = delete;

		// Window and renderer; false when either failed.
		bool init();

		EntityChunkManager::Libraries getLibraries() const;

		// Adds the definition to the rig's library under a key of its own and returns its ID.
		int addDefinition(EntityDefinition &&def);

		// An active entity chunk at the position.
		EntityChunk &addChunk(const Int2 &position, int height = 2);

		EntityInstanceID create(const EntityInitInfo &initInfo);

		// The queued entities destroyed, as the frame's clean-up does.
		void endFrame();
	};
} // namespace TestKit

#endif
