#include "EntityRig.h"
#include "GameTables.h"
#include "SyntheticInstallation.h"

#include "Assets/TextAssetLibrary.h"
#include "Rendering/DitheringMode.h"
#include "Rendering/RenderBackendType.h"
#include "Stats/CharacterClassLibrary.h"

#include "debug/Debug.h"

namespace TestKit
{
	EntityAnimationDefinition makeEntityAnimation(const std::vector<EntityAnimStateSpec> &states)
	{
		EntityAnimationDefinition animDef;
		for (const EntityAnimStateSpec &spec : states)
		{
			const int stateIndex = animDef.addState(spec.name.c_str(), spec.seconds, spec.isLooping);
			for (int i = 0; i < spec.listCount; i++)
			{
				const int listIndex = animDef.addKeyframeList(stateIndex, false);
				for (int j = 0; j < spec.frameCount; j++)
				{
					const std::string filename = spec.name + std::to_string(i) + "_" + std::to_string(j) + ".IMG";
					animDef.addKeyframe(listIndex, TextureAsset(std::string(filename)), spec.width, spec.height);
				}
			}
		}

		if (!states.empty())
		{
			animDef.setInitialStateName(states.front().name.c_str());
		}

		animDef.populateLinearizedIndices();
		return animDef;
	}

	const TextAssetLibrary &getSyntheticTextAssetLibrary()
	{
		static const std::unique_ptr<TextAssetLibrary> library = []()
		{
			SyntheticInstallation installation;
			MountedInstallation mounted;
			std::string error;
			if (!mounted.mount(installation, false, false, &error))
			{
				DebugCrash("Couldn't mount the synthetic installation: " + error);
			}

			auto textAssetLibrary = std::make_unique<TextAssetLibrary>();
			if (!textAssetLibrary->init())
			{
				DebugCrash("Couldn't load the synthetic text assets.");
			}

			return textAssetLibrary;
		}();

		return *library;
	}

	EntityRig::EntityRig(int maxBodies) : physics(maxBodies), random(1)
	{
		Debug::setMessageBoxEnabled(false);
		readImageExeData(this->exeData);
		plantGameTables(this->exeData);
		fillGameLibraries();
		this->creatureLibrary.init(this->exeData);
		this->entities = std::make_unique<EntityChunkManager>(this->getLibraries());
	}

	EntityRig::~EntityRig()
	{
		// Bodies go before the physics world does.
		if (this->renderer != nullptr)
		{
			this->entities->recycleAllChunks(this->physics.system, *this->renderer);
		}
	}

	bool EntityRig::init()
	{
		return initRecordingRenderer(this->window, this->renderer, this->backend);
	}

	EntityChunkManager::Libraries EntityRig::getLibraries() const
	{
		return EntityChunkManager::Libraries { &this->entityDefLibrary, &this->creatureLibrary, &CharacterClassLibrary::getInstance(),
			                                   &this->exeData, &getSyntheticTextAssetLibrary() };
	}

	int EntityRig::addDefinition(EntityDefinition &&def)
	{
		// Keys only tell the rig's definitions apart; they start far past the effect indices the game looks up.
		EntityDefinitionKey key;
		constexpr int RIG_KEY_FIRST_INDEX = 1000;
		key.initVfx(VfxEntityAnimationType::MeleeStrike, RIG_KEY_FIRST_INDEX + this->nextKeyIndex);
		this->nextKeyIndex++;
		this->entityDefLibrary.addDefinition(std::move(key), std::move(def));
		return this->entityDefLibrary.getDefinitionCount() - 1;
	}

	EntityChunk &EntityRig::addChunk(const Int2 &position, int height)
	{
		EntityChunk &chunk = this->entities->getChunkAtIndex(this->entities->spawnChunk());
		chunk.init(position, height);
		return chunk;
	}

	EntityInstanceID EntityRig::create(const EntityInitInfo &initInfo)
	{
		return this->entities->createEntity(initInfo, this->random, this->physics.system, *this->renderer);
	}

	void EntityRig::endFrame()
	{
		this->entities->endFrame(this->physics.system, *this->renderer);
	}
} // namespace TestKit
