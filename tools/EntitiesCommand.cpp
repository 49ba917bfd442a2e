#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "DevCommand.h"
#include "MemoryUiRenderBackend.h"
#include "ToolEntityLibraries.h"
#include "ToolGameFolder.h"
#include "ToolPhysicsWorld.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/TextureManager.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Math/Random.h"
#include "Physics/PhysicsSystem.h"
#include "Rendering/DitheringMode.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"
#include "Utilities/Platform.h"
#include "Voxels/VoxelChunkManager.h"
#include "World/MapDefinition.h"
#include "World/MapGenerationInteriorInfo.h"
#include "World/MeshLibrary.h"

#include "utilities/Singleton.h"

namespace
{
	constexpr char USAGE[] = "<game folder> <interior .MIF> <chunk x> <chunk z>";
	constexpr uint32_t RANDOM_SEED = 1; // Every run of a chunk shows the same entities.

	const char *getKindName(EntityDefinitionType type)
	{
		switch (type)
		{
		case EntityDefinitionType::Enemy:
			return "enemy";
		case EntityDefinitionType::Citizen:
			return "citizen";
		case EntityDefinitionType::StaticNPC:
			return "npc";
		case EntityDefinitionType::Item:
			return "item";
		case EntityDefinitionType::Container:
			return "container";
		case EntityDefinitionType::Vfx:
			return "effect";
		case EntityDefinitionType::Transition:
			return "transition";
		case EntityDefinitionType::Decoration:
			return "decoration";
		}

		return "?";
	}

	std::optional<int> parseChunkCoordinate(const std::string &text)
	{
		char *end = nullptr;
		const long value = std::strtol(text.c_str(), &end, 10);
		if (text.empty() || (*end != '\0') || (value < -100000) || (value > 100000))
		{
			return std::nullopt;
		}

		return static_cast<int>(value);
	}

	// The voxel meshes and the start-up libraries that creating entities reads.
	bool initLibraries(bool floppyVersion, TextureManager &textureManager)
	{
		const std::string meshesPath = Platform::getBasePath() + "data/meshes/";
		if (!Singleton<MeshLibrary>::getInstance().init(meshesPath.c_str()))
		{
			std::fprintf(stderr, "Couldn't read the voxel meshes in \"%s\".\n", meshesPath.c_str());
			return false;
		}

		BinaryAssetLibrary::getInstance().init(floppyVersion);
		return ToolEntityLibraries::init(textureManager);
	}

	void printEntity(const EntityChunkManager &entities, EntityInstanceID id, const Physics::PhysicsSystem &physicsSystem)
	{
		const EntityInstance &entity = entities.getEntity(id);
		const EntityDefinition &def = entities.getEntityDef(entity.defID);
		const Double3 &position = entities.getPosition(entity.positionID);
		const BoundingBox3D &bbox = entities.getBoundingBox(entity.bboxID);
		const EntityAnimationInstance &animInst = entities.getAnimationInstance(entity.animInstID);
		std::printf("%d %s def %d at (%.3f, %.3f, %.3f) size %.3f x %.3f state \"%s\"", id, getKindName(def.type), entity.defID, position.x,
		            position.y, position.z, bbox.width, bbox.height, def.animDef.states[animInst.currentStateIndex].name);
		if (entity.physicsBodyID != Physics::INVALID_BODY_ID)
		{
			const Physics::BodyInterface &bodies = physicsSystem.GetBodyInterface();
			std::printf(" body%s", bodies.IsSensor(entity.physicsBodyID) ? " (sensor)" : "");
		}
		else
		{
			std::printf(" no body");
		}

		if (entity.combatStateID >= 0)
		{
			const EntityCombatState &combatState = entities.getCombatState(entity.combatStateID);
			std::printf(" level %d health %.0f", combatState.level, combatState.currentHealth);
		}

		if (entity.npcNameID >= 0)
		{
			std::printf(" name \"%s\"", entities.getNpcName(entity.npcNameID).name);
		}

		if (entity.dialogueStateID >= 0)
		{
			std::printf(" %s", entities.getDialogueState(entity.dialogueStateID).isMale ? "male" : "female");
		}

		if (entity.lockStateID >= 0)
		{
			std::printf(" %s", entities.getLockState(entity.lockStateID).isLocked ? "locked" : "unlocked");
		}

		if (entity.itemInventoryInstID >= 0)
		{
			const ItemInventory &inventory = entities.getItemInventory(entity.itemInventoryInstID);
			int itemCount = 0;
			for (int i = 0; i < inventory.getTotalSlotCount(); i++)
			{
				itemCount += inventory.getSlot(i).isValid() ? 1 : 0;
			}

			std::printf(" %d item(s)", itemCount);
		}

		std::printf("\n");
	}

	// Builds the interior from the installation as the game does, fills one chunk of its start level with its
	// entities and lists them.
	int runEntities(const std::vector<std::string> &args)
	{
		const std::optional<int> chunkX = (args.size() == 4) ? parseChunkCoordinate(args[2]) : std::nullopt;
		const std::optional<int> chunkZ = (args.size() == 4) ? parseChunkCoordinate(args[3]) : std::nullopt;
		if (!chunkX.has_value() || !chunkZ.has_value())
		{
			std::fprintf(stderr, "Usage: gvtool entities %s\n", USAGE);
			return 2;
		}

		const std::string &gameFolder = args[0];
		const std::string &mifName = args[1];
		if (!ToolGameFolder::mount(gameFolder))
		{
			return 1;
		}

		TextureManager textureManager;
		if (!initLibraries(ToolGameFolder::isFloppyVersion(gameFolder), textureManager))
		{
			return 1;
		}

		MapGenerationInteriorInfo interiorInfo;
		interiorInfo.prefab.init(mifName, DovraInteriorType::Dungeon, std::nullopt, mifName, std::nullopt);
		MapDefinition mapDef;
		if (!mapDef.initInterior(interiorInfo, textureManager))
		{
			std::fprintf(stderr, "Couldn't build the interior \"%s\".\n", mifName.c_str());
			return 1;
		}

		const int levelIndex = mapDef.getStartLevelIndex().value_or(0);
		const LevelDefinition &levelDef = mapDef.getLevel(levelIndex);
		const LevelInfoDefinition &levelInfoDef = mapDef.getLevelInfoForLevel(levelIndex);
		const Int2 chunkPosition(*chunkX, *chunkZ);
		const int chunkCountX = (levelDef.getWidth() + Chunk::WIDTH - 1) / Chunk::WIDTH;
		const int chunkCountZ = (levelDef.getDepth() + Chunk::DEPTH - 1) / Chunk::DEPTH;
		if ((chunkPosition.x < 0) || (chunkPosition.x >= chunkCountX) || (chunkPosition.y < 0) || (chunkPosition.y >= chunkCountZ))
		{
			std::fprintf(stderr, "Level %d of \"%s\" has chunks (0, 0) to (%d, %d).\n", levelIndex, mifName.c_str(), chunkCountX - 1,
			             chunkCountZ - 1);
			return 1;
		}

		VoxelChunkManager voxelChunkManager;
		const int voxelChunkIndex = voxelChunkManager.spawnChunk();
		voxelChunkManager.populateChunk(voxelChunkIndex, chunkPosition, levelDef, levelInfoDef, mapDef.getSubDefinition());
		const VoxelChunk &voxelChunk = voxelChunkManager.getChunkAtIndex(voxelChunkIndex);

		// Creation takes a transform slot's uniform buffer from a renderer; one in memory does, with no window shown.
		setenv("SDL_VIDEODRIVER", "dummy", 1);
		Window window;
		if (!window.init(320, 200, 0, 0, false, RenderBackendType::Sdl2DSoft3D))
		{
			return 1;
		}

		Renderer renderer([](RenderBackendType) { return std::make_unique<MemoryUiRenderBackend>(); });
		if (!renderer.init(
		        &window, RenderBackendType::Sdl2DSoft3D, []() { return 1.0; }, 0, DitheringMode::None, false, "data/"))
		{
			return 1;
		}

		ToolPhysicsWorld physicsWorld;
		Physics::PhysicsSystem &physicsSystem = physicsWorld.system;

		EntityChunkManager entities;
		EntityChunk &entityChunk = entities.getChunkAtIndex(entities.spawnChunk());
		entityChunk.init(chunkPosition, voxelChunk.getHeight());
		EntityGenInfo genInfo;
		genInfo.interiorType = static_cast<int>(DovraInteriorType::Dungeon);
		genInfo.levelIndex = levelIndex;
		Random random(RANDOM_SEED);
		entities.populateChunkEntities(entityChunk, voxelChunk, levelDef, levelInfoDef,
		                               Int2(chunkPosition.x * Chunk::WIDTH, chunkPosition.y * Chunk::DEPTH), genInfo, std::nullopt, random,
		                               EntityDefinitionLibrary::getInstance(), physicsSystem, textureManager, renderer);

		std::printf("Chunk (%d, %d) of \"%s\" level %d: %d entities, %d level definition(s)\n", chunkPosition.x, chunkPosition.y,
		            mifName.c_str(), levelIndex, static_cast<int>(entityChunk.entityIDs.size()), entities.getLevelEntityDefCount());
		for (const EntityInstanceID id : entityChunk.entityIDs)
		{
			printEntity(entities, id, physicsSystem);
		}

		entities.recycleAllChunks(physicsSystem, renderer);
		return 0;
	}

	const DevCommandRegistration registration(
	    { "entities", USAGE,
	      "Builds an interior from the game folder and lists the entities one chunk of its start level is populated with.", runEntities });
} // namespace
