#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/TextAssetLibrary.h"
#include "Assets/TextureManager.h"
#include "Collision/PhysicsLayers.h"
#include "Entities/EntityChunkManager.h"
#include "Math/DovraRandom.h"
#include "Physics/PhysicsSystem.h"
#include "Voxels/VoxelChunk.h"
#include "World/LevelDefinition.h"
#include "World/LevelInfoDefinition.h"
#include "World/MeshUtils.h"
#include "kit/EntityRig.h"
#include "kit/LevelLayerKit.h"
#include "kit/SyntheticVoxels.h"
#include "kit/TestPatterns.h"

namespace
{
	using TestKit::makeEntityAnimation;

	constexpr double CEILING_SCALE = 1.25;

	EntityAnimationDefinition makeIdle(double width = 0.5, double height = 1.0)
	{
		return makeEntityAnimation({ { "Idle", 1, 1, width, height } });
	}

	EntityDefinition makeDecoration(int yOffset, bool flatFlagBit0 = false, bool isStreetlight = false)
	{
		EntityDefinition def;
		EntityAnimationDefinition animDef = isStreetlight ? makeEntityAnimation({ { "Idle" }, { "Activated" } }) : makeIdle();
		def.initDecoration(yOffset, 1.0, flatFlagBit0, false, false, isStreetlight, false, 0, std::move(animDef));
		return def;
	}

	class EntityChunkManagerPopulationTest : public testing::Test
	{
	protected:
		TestKit::EntityRig rig;
		TextureManager textureManager;
		LevelDefinition levelDef;
		LevelInfoDefinition levelInfoDef;
		std::vector<std::unique_ptr<VoxelChunk>> voxelChunks;
		EntityGenInfo genInfo;
		int maleCitizenDefID = -1;
		int femaleCitizenDefID = -1;

		void SetUp() override
		{
			ASSERT_TRUE(this->rig.init());
			TestKit::initShippedMeshLibrary();
			this->levelInfoDef.init(CEILING_SCALE);
			this->genInfo.playerLevel = 6;
			this->genInfo.cityType = 1;
			this->genInfo.interiorType = 3;
			this->genInfo.levelIndex = 2;
			this->genInfo.provinceID = 4;

			EntityDefinition male, female;
			male.initCitizen(true, 1, makeIdle());
			female.initCitizen(false, 1, makeIdle());
			this->maleCitizenDefID = this->rig.addDefinition(std::move(male));
			this->femaleCitizenDefID = this->rig.addDefinition(std::move(female));
		}

		EntityChunkManager &entities() { return *this->rig.entities; }

		// A voxel chunk whose floor level is floor everywhere (or air) with air above it.
		VoxelChunk &makeVoxelChunk(const Int2 &position, bool hasFloor = true)
		{
			VoxelChunk &chunk = *this->voxelChunks.emplace_back(std::make_unique<VoxelChunk>());
			chunk.init(position, 3);
			chunk.addShapeDef(VoxelShapeDefinition());
			chunk.addTraitsDef(VoxelTraitsDefinition());
			if (hasFloor)
			{
				const VoxelChunk::VoxelTraitsDefID floorID = chunk.addTraitsDef(TestKit::makeTraits(DovraVoxelType::Floor));
				for (int z = 0; z < Chunk::DEPTH; z++)
				{
					for (int x = 0; x < Chunk::WIDTH; x++)
					{
						chunk.setTraitsDefID(x, 0, z, floorID);
					}
				}
			}

			return chunk;
		}

		std::optional<CitizenGenInfo> makeCitizenGenInfo() const
		{
			return CitizenGenInfo { this->maleCitizenDefID, this->femaleCitizenDefID,
				                    &this->rig.entityDefLibrary.getDefinition(this->maleCitizenDefID),
				                    &this->rig.entityDefLibrary.getDefinition(this->femaleCitizenDefID), 6 };
		}

		EntityChunk &populate(const VoxelChunk &voxelChunk, const Int2 &levelOffset,
		                      const std::optional<CitizenGenInfo> &citizenGenInfo = std::nullopt)
		{
			EntityChunk &chunk = this->rig.addChunk(voxelChunk.getPosition(), voxelChunk.getHeight());
			this->entities().populateChunkEntities(chunk, voxelChunk, this->levelDef, this->levelInfoDef, levelOffset, this->genInfo,
			                                       citizenGenInfo, this->rig.random, this->rig.entityDefLibrary, this->rig.physics.system,
			                                       this->textureManager, *this->rig.renderer);
			return chunk;
		}

		const EntityInstance &getEntity(EntityInstanceID id) { return this->entities().getEntity(id); }

		const Double3 &getPosition(EntityInstanceID id) { return this->entities().getPosition(this->getEntity(id).positionID); }
	};

	// An interior of two chunks' width: a placement at x = 63.9 is the first chunk's, one at 64.0 the second's.
	// One definition in both chunks, or an equal one placed by another record, registers once; its entities
	// stand at the ceiling less the definition's offset.
	TEST_F(EntityChunkManagerPopulationTest, PlacementsBelongToTheChunkTheirVoxelLiesIn)
	{
		this->levelDef.init(128, 3, 64);
		const int decorationIndex = this->levelInfoDef.addEntityDef(makeDecoration(32));
		const int equalIndex = this->levelInfoDef.addEntityDef(makeDecoration(32));
		const int otherIndex = this->levelInfoDef.addEntityDef(makeDecoration(-64));
		this->levelDef.addEntity(decorationIndex, Double2(63.9, 10.5));
		this->levelDef.addEntity(decorationIndex, Double2(64.0, 10.5));
		this->levelDef.addEntity(equalIndex, Double2(70.5, 20.5));
		this->levelDef.addEntity(otherIndex, Double2(1.5, 63.5));

		const EntityChunk &first = this->populate(this->makeVoxelChunk(Int2(0, 0)), Int2(0, 0));
		const EntityChunk &second = this->populate(this->makeVoxelChunk(Int2(1, 0)), Int2(64, 0));
		ASSERT_EQ(first.entityIDs.size(), 2u);
		ASSERT_EQ(second.entityIDs.size(), 2u);

		const int libraryCount = this->rig.entityDefLibrary.getDefinitionCount();
		EXPECT_EQ(this->getPosition(first.entityIDs[0]), Double3(63.9, CEILING_SCALE - 0.25, 10.5));
		EXPECT_EQ(this->getPosition(first.entityIDs[1]), Double3(1.5, CEILING_SCALE + 0.5, 63.5));
		EXPECT_EQ(this->getPosition(second.entityIDs[0]), Double3(64.0, CEILING_SCALE - 0.25, 10.5));
		EXPECT_EQ(this->getPosition(second.entityIDs[1]), Double3(70.5, CEILING_SCALE - 0.25, 20.5));
		EXPECT_EQ(this->getEntity(first.entityIDs[0]).defID, libraryCount);
		EXPECT_EQ(this->getEntity(first.entityIDs[1]).defID, libraryCount + 1);
		EXPECT_EQ(this->getEntity(second.entityIDs[0]).defID, libraryCount);
		EXPECT_EQ(this->getEntity(second.entityIDs[1]).defID, libraryCount);
		EXPECT_EQ(this->entities().getLevelEntityDefCount(), 2);
		EXPECT_EQ(this->entities().getEntityDef(libraryCount + 1).decoration.yOffset, -64);

		// A scene change forgets the level's definitions.
		this->entities().recycleAllChunks(this->rig.physics.system, *this->rig.renderer);
		EXPECT_EQ(this->entities().getLevelEntityDefCount(), 0);
	}

	// A wilderness chunk reads its own 64 x 64 level from offset (0, 0); a level lower than two voxels places
	// nothing.
	TEST_F(EntityChunkManagerPopulationTest, WildernessChunksAndFlatLevels)
	{
		this->levelDef.init(64, 3, 64);
		this->levelDef.addEntity(this->levelInfoDef.addEntityDef(makeDecoration(0)), Double2(10.5, 20.5));
		const EntityChunk &wild = this->populate(this->makeVoxelChunk(Int2(2, -1)), Int2(0, 0));
		ASSERT_EQ(wild.entityIDs.size(), 1u);
		EXPECT_EQ(this->getPosition(wild.entityIDs[0]), Double3(138.5, CEILING_SCALE, -43.5));

		this->levelDef.init(64, 1, 64);
		EXPECT_TRUE(this->populate(this->makeVoxelChunk(Int2(3, -1)), Int2(0, 0)).entityIDs.empty());
	}

	// On a raised platform the entity stands on the platform's scaled top.
	TEST_F(EntityChunkManagerPopulationTest, RaisedFloorsLiftTheirEntities)
	{
		this->levelDef.init(64, 3, 64);
		const int index = this->levelInfoDef.addEntityDef(makeDecoration(0));
		this->levelDef.addEntity(index, Double2(10.5, 10.5));
		this->levelDef.addEntity(index, Double2(12.5, 10.5));
		this->levelDef.addEntity(index, Double2(14.5, 10.5));

		VoxelChunk &voxelChunk = this->makeVoxelChunk(Int2(0, 0));
		const auto addPlatform = [&voxelChunk](VoxelShapeScaleType scaleType)
		{
			VoxelShapeDefinition shapeDef;
			shapeDef.type = VoxelShapeType::Box;
			shapeDef.box = { 1.0, 0.5, 1.0, 0.25, 0.0 };
			shapeDef.scaleType = scaleType;
			shapeDef.isElevatedPlatform = true;
			return voxelChunk.addShapeDef(std::move(shapeDef));
		};

		voxelChunk.setShapeDefID(10, 1, 10, addPlatform(VoxelShapeScaleType::ScaledFromMin));
		voxelChunk.setShapeDefID(12, 1, 10, addPlatform(VoxelShapeScaleType::UnscaledFromMin));
		const EntityChunk &chunk = this->populate(voxelChunk, Int2(0, 0));
		ASSERT_EQ(chunk.entityIDs.size(), 3u);
		EXPECT_DOUBLE_EQ(this->getPosition(chunk.entityIDs[0]).y, CEILING_SCALE + (0.75 * CEILING_SCALE));
		EXPECT_DOUBLE_EQ(this->getPosition(chunk.entityIDs[1]).y, CEILING_SCALE + 0.75);
		EXPECT_DOUBLE_EQ(this->getPosition(chunk.entityIDs[2]).y, CEILING_SCALE);
	}

	// Each kind of placement gets its kind's creation: enemies killable, facing -x, with loot; human enemies at
	// the player's level; holders locked as defined; sensors for items, containers and transitions, and for
	// decorations without flag bit 0; streetlights lit at night; a definition without its start state is
	// left out with a warning.
	TEST_F(EntityChunkManagerPopulationTest, PlacementsGetTheirKindsCreation)
	{
		this->levelDef.init(64, 3, 64);
		EntityDefinition creature, human, holder, key, transition, streetlight, broken;
		creature.initEnemyCreature(4, makeIdle());
		human.initEnemyHuman(true, 3, makeIdle());
		holder.initContainerHolder(true, makeEntityAnimation({ { "Unlocked" }, { "Locked" } }));
		key.initItemKey(makeIdle());
		transition.initTransition(0, makeIdle());
		EntityAnimationDefinition brokenAnim = makeIdle();
		brokenAnim.setInitialStateName("Missing");
		broken.initItemKey(std::move(brokenAnim));

		const std::vector<std::pair<EntityDefinition, Double2>> placements = {
			{ creature, Double2(2.5, 2.5) },
			{ human, Double2(4.5, 2.5) },
			{ holder, Double2(6.5, 2.5) },
			{ key, Double2(8.5, 2.5) },
			{ transition, Double2(10.5, 2.5) },
			{ makeDecoration(0, true), Double2(12.5, 2.5) },
			{ makeDecoration(0, false, true), Double2(14.5, 2.5) },
			{ broken, Double2(16.5, 2.5) },
		};

		for (const auto &[def, position] : placements)
		{
			EntityDefinition copy = def;
			this->levelDef.addEntity(this->levelInfoDef.addEntityDef(std::move(copy)), position);
		}

		this->rig.exeData.entities.creatureYOffsets[4] = 16;
		this->rig.creatureLibrary.init(this->rig.exeData);
		this->genInfo.nightLightsAreActive = true;
		const VoxelChunk &voxelChunk = this->makeVoxelChunk(Int2(0, 0));
		const EntityChunk *chunk = nullptr;
		const std::string log = TestKit::captureStderr([&]() { chunk = &this->populate(voxelChunk, Int2(0, 0)); });
		EXPECT_NE(log.find("Warning: Level entity definition 7 has no animation state \"Missing\"."), std::string::npos) << log;
		ASSERT_EQ(chunk->entityIDs.size(), 7u);

		const Physics::BodyInterface &bodies = this->rig.physics.system.GetBodyInterface();
		const auto isSensor = [&](int i) { return bodies.IsSensor(this->getEntity(chunk->entityIDs[i]).physicsBodyID); };
		const EntityInstance &creatureInst = this->getEntity(chunk->entityIDs[0]);
		EXPECT_EQ(this->getPosition(chunk->entityIDs[0]).y, CEILING_SCALE - 0.125);
		EXPECT_EQ(this->entities().getDirection(creatureInst.directionID), Double3(-1.0, 0.0, 0.0));
		EXPECT_EQ(this->entities().getCombatState(creatureInst.combatStateID).level, this->rig.creatureLibrary.getDefinition(4).level);
		EXPECT_GE(creatureInst.itemInventoryInstID, 0);
		EXPECT_FALSE(isSensor(0));
		EXPECT_EQ(bodies.GetMotionType(creatureInst.physicsBodyID), Physics::MotionType::Dynamic);

		const EntityInstance &humanInst = this->getEntity(chunk->entityIDs[1]);
		EXPECT_EQ(this->entities().getCombatState(humanInst.combatStateID).level, 6);
		EXPECT_GE(humanInst.itemInventoryInstID, 0);
		EXPECT_EQ(this->entities().getEnemyIDs().getCount(), 2);

		const EntityInstance &holderInst = this->getEntity(chunk->entityIDs[2]);
		EXPECT_TRUE(this->entities().getLockState(holderInst.lockStateID).isLocked);
		EXPECT_EQ(this->entities().getAnimationInstance(holderInst.animInstID).currentStateIndex, 1);
		EXPECT_GE(holderInst.itemInventoryInstID, 0);
		EXPECT_TRUE(isSensor(2));
		EXPECT_TRUE(isSensor(3));
		EXPECT_EQ(this->getEntity(chunk->entityIDs[3]).itemInventoryInstID, -1);
		EXPECT_TRUE(isSensor(4));
		EXPECT_FALSE(isSensor(5));

		const EntityInstance &streetlightInst = this->getEntity(chunk->entityIDs[6]);
		EXPECT_TRUE(isSensor(6));
		EXPECT_EQ(this->entities().getAnimationInstance(streetlightInst.animInstID).currentStateIndex, 1);

		// By day the streetlight starts in its initial state.
		this->genInfo.nightLightsAreActive = false;
		TestKit::captureStderr([&]() { chunk = &this->populate(this->makeVoxelChunk(Int2(1, 0)), Int2(0, 0)); });
		ASSERT_EQ(chunk->entityIDs.size(), 7u);
		EXPECT_EQ(this->entities().getAnimationInstance(this->getEntity(chunk->entityIDs[6]).animInstID).currentStateIndex, 0);
	}

	// Shopkeepers are men, general NPCs women for personalities 1 and 2 and men above; tavern patrons stay
	// nameless. Names come in placement order from the generator seeded by the population's first draw.
	TEST_F(EntityChunkManagerPopulationTest, StaticNpcNamesAndSexes)
	{
		this->levelDef.init(64, 3, 64);
		EntityDefinition shopkeeper, woman, man, patron;
		shopkeeper.initStaticNpcShopkeeper(1, makeIdle());
		woman.initStaticNpcGeneral(2, makeIdle());
		man.initStaticNpcGeneral(5, makeIdle());
		patron.initStaticNpcTavernPatron(makeIdle());
		this->levelDef.addEntity(this->levelInfoDef.addEntityDef(std::move(shopkeeper)), Double2(2.5, 2.5));
		this->levelDef.addEntity(this->levelInfoDef.addEntityDef(std::move(woman)), Double2(4.5, 2.5));
		this->levelDef.addEntity(this->levelInfoDef.addEntityDef(std::move(man)), Double2(6.5, 2.5));
		this->levelDef.addEntity(this->levelInfoDef.addEntityDef(std::move(patron)), Double2(8.5, 2.5));

		Random expected = this->rig.random;
		DovraRandom nameRandom(static_cast<uint32_t>(expected.next()));
		const TextAssetLibrary &textAssets = TestKit::getSyntheticTextAssetLibrary();
		const std::string names[3] = {
			textAssets.generateNpcName(this->genInfo.provinceID, true, nameRandom),
			textAssets.generateNpcName(this->genInfo.provinceID, false, nameRandom),
			textAssets.generateNpcName(this->genInfo.provinceID, true, nameRandom),
		};

		const EntityChunk &chunk = this->populate(this->makeVoxelChunk(Int2(0, 0)), Int2(0, 0));
		ASSERT_EQ(chunk.entityIDs.size(), 4u);
		const bool sexes[3] = { true, false, true };
		for (int i = 0; i < 3; i++)
		{
			SCOPED_TRACE(i);
			const EntityInstance &entity = this->getEntity(chunk.entityIDs[i]);
			EXPECT_FALSE(names[i].empty());
			EXPECT_EQ(std::string(this->entities().getNpcName(entity.npcNameID).name), names[i]);
			EXPECT_EQ(this->entities().getDialogueState(entity.dialogueStateID).isMale, sexes[i]);
			EXPECT_EQ(entity.directionID, -1);
			EXPECT_FALSE(this->rig.physics.system.GetBodyInterface().IsSensor(entity.physicsBodyID));
		}

		EXPECT_EQ(this->getEntity(chunk.entityIDs[3]).npcNameID, -1);
		EXPECT_EQ(this->getEntity(chunk.entityIDs[3]).dialogueStateID, -1);
	}

	// Nine active chunks ask for 337 citizens, capped at 30: 15 men, then 15 women. Each draws x and z until a
	// free floor voxel turns up, then its direction and colour seed; its name comes from the name generator.
	TEST_F(EntityChunkManagerPopulationTest, CitizensAreScatteredOverFreeFloor)
	{
		this->levelDef.init(64, 3, 64);
		for (int i = 0; i < 8; i++)
		{
			this->rig.addChunk(Int2(10 + i, 10));
		}

		VoxelChunk &voxelChunk = this->makeVoxelChunk(Int2(0, 0));
		const VoxelChunk::VoxelTraitsDefID wallID = voxelChunk.addTraitsDef(TestKit::makeTraits(DovraVoxelType::Wall));
		for (int x = 0; x < Chunk::WIDTH; x++)
		{
			for (int z = 0; z < 32; z++)
			{
				voxelChunk.setTraitsDefID(x, 1, z, wallID); // Walls over half the floor.
			}
		}

		// The first citizen's draws, worked out beforehand.
		Random expected = this->rig.random;
		DovraRandom nameRandom(static_cast<uint32_t>(expected.next()));
		int x, z;
		do
		{
			x = expected.next() % 64;
			z = expected.next() % 64;
		} while (z < 32);

		const int directionIndex = expected.next() % 4;
		const uint16_t colorSeed = static_cast<uint16_t>(expected.next() % 65535);
		const std::string firstName = TestKit::getSyntheticTextAssetLibrary().generateNpcName(6, true, nameRandom);

		const EntityChunk &chunk = this->populate(voxelChunk, Int2(0, 0), this->makeCitizenGenInfo());
		ASSERT_EQ(chunk.entityIDs.size(), 30u);
		EXPECT_EQ(this->entities().getCitizenIDs().getCount(), 30);
		for (int i = 0; i < 30; i++)
		{
			const EntityInstance &citizen = this->getEntity(chunk.entityIDs[i]);
			EXPECT_EQ(citizen.defID, (i < 15) ? this->maleCitizenDefID : this->femaleCitizenDefID);
			const Double3 &position = this->getPosition(chunk.entityIDs[i]);
			EXPECT_GE(position.z, 32.5);
			EXPECT_EQ(position.y, CEILING_SCALE);
			EXPECT_EQ(this->entities().getDialogueState(citizen.dialogueStateID).isMale, i < 15);
		}

		const EntityInstance &first = this->getEntity(chunk.entityIDs[0]);
		EXPECT_EQ(this->getPosition(chunk.entityIDs[0]), Double3(x + 0.5, CEILING_SCALE, z + 0.5));
		EXPECT_EQ(this->entities().getBehaviorState(first.behaviorInstID).citizenDirectionIndex, directionIndex);
		EXPECT_EQ(this->entities().getDirection(first.directionID), CitizenDirections[directionIndex].direction);
		EXPECT_EQ(this->entities().getPaletteIndices(first.paletteIndicesInstID),
		          EntityChunkManager::makeCitizenPaletteIndices(colorSeed, 6, this->rig.exeData));
		EXPECT_EQ(std::string(this->entities().getNpcName(first.npcNameID).name), firstName);
		EXPECT_EQ(first.itemInventoryInstID, -1);
		EXPECT_TRUE(this->rig.physics.system.GetBodyInterface().IsSensor(first.physicsBodyID));
	}

	// With 40 citizens alive one chunk asks for none; a chunk without floor gives up after 30 tries for each of
	// its citizens.
	TEST_F(EntityChunkManagerPopulationTest, NoCitizensWithoutRoomOrFloor)
	{
		this->levelDef.init(64, 3, 64);
		EntityInitInfo initInfo;
		initInfo.defID = this->maleCitizenDefID;
		initInfo.position = Double3(200.5, 0.0, 200.5);
		initInfo.initialAnimStateIndex = 0;
		for (int i = 0; i < 40; i++)
		{
			this->rig.create(initInfo);
		}

		EXPECT_TRUE(this->populate(this->makeVoxelChunk(Int2(0, 0)), Int2(0, 0), this->makeCitizenGenInfo()).entityIDs.empty());

		TestKit::EntityRig emptyRig;
		ASSERT_TRUE(emptyRig.init());
		EntityDefinition male, female;
		male.initCitizen(true, 1, makeIdle());
		female.initCitizen(false, 1, makeIdle());
		const int maleID = emptyRig.addDefinition(std::move(male));
		const int femaleID = emptyRig.addDefinition(std::move(female));
		const CitizenGenInfo citizenGenInfo { maleID, femaleID, &emptyRig.entityDefLibrary.getDefinition(maleID),
			                                  &emptyRig.entityDefLibrary.getDefinition(femaleID), 0 };

		Random expected = emptyRig.random;
		for (int i = 0; i < 1 + (30 * 30 * 2); i++)
		{
			expected.next();
		}

		EntityChunk &chunk = emptyRig.addChunk(Int2(0, 0), 3);
		const VoxelChunk &floorless = this->makeVoxelChunk(Int2(0, 0), false);
		emptyRig.entities->populateChunkEntities(chunk, floorless, this->levelDef, this->levelInfoDef, Int2(0, 0), this->genInfo,
		                                         citizenGenInfo, emptyRig.random, emptyRig.entityDefLibrary, emptyRig.physics.system,
		                                         this->textureManager, *emptyRig.renderer);
		EXPECT_TRUE(chunk.entityIDs.empty());
		EXPECT_EQ(emptyRig.random.getEngine().getState(), expected.getEngine().getState());
	}
} // namespace
