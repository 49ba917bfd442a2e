#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "Assets/DovraTemplateDat.h"
#include "Audio/AudioManager.h"
#include "Collision/Physics.h"
#include "Entities/EntityUtils.h"
#include "Game/GameState.h"
#include "Interface/GameWorldUiModel.h"
#include "Math/Constants.h"
#include "Math/DovraRandom.h"
#include "Math/Random.h"
#include "Physics/RayCast.h"
#include "Physics/RayCastResult.h"
#include "Player/CombatReactionsRecorder.h"
#include "Player/DovraPlayerUtils.h"
#include "Player/Player.h"
#include "Player/PlayerLogic.h"
#include "PlayerTestUtils.h"
#include "Stats/CharacterClassLibrary.h"
#include "Time/ClockLibrary.h"
#include "World/LevelInfoDefinition.h"
#include "kit/EntityRig.h"
#include "kit/PlayerLibraries.h"
#include "kit/RandomSearch.h"
#include "kit/TestPatterns.h"
#include "kit/VoxelCollisionWorld.h"
#include "utilities/String.h"

namespace
{
	using TestKit::VoxelCollisionWorld;

	// Odd sizes put the middle pixel's centre on the screen's centre: a click there looks straight ahead.
	constexpr int WINDOW_WIDTH = 641;
	constexpr int SCENE_VIEW_HEIGHT = 401;
	const Int2 MIDDLE(320, 200);
	const Double3 PLAYER_CENTER(10.5, 0.5, 10.5); // The eye at y 0.73046875, looking along +z.
	const Int3 FRONT_VOXEL(10, 0, 12);            // Its near face 1.5 ahead.
	const Int3 FAR_VOXEL(10, 0, 13);
	constexpr int KEY_ID = 3;
	constexpr double RAY_LENGTH = 100.0;

	class PlayerInteractionTest : public testing::Test
	{
	protected:
		TestKit::EntityRig rig;
		VoxelCollisionWorld voxels;
		Player player;
		GameState gameState;
		Random random { 3 };
		DovraRandom dovraRandom { 1 };
		AudioManager audioManager;
		std::optional<CombatReactionsRecorder> reactions; // Made anew for each scenario.
		ClockLibrary clocks;
		DovraTemplateDat templateDat;
		LevelInfoDefinition levelInfoDef;
		GameWorldInteractionType interactionType = GameWorldInteractionType::Normal;
		MapType mapType = MapType::City;
		std::optional<DovraCityType> cityType = DovraCityType::Town;
		VoxelCollisionWorld::VoxelKind wall, door, air;

		void SetUp() override
		{
			TestKit::fillPlayerLibraries();
			ASSERT_TRUE(this->rig.init());
			this->clearRecords();
			PlayerTestUtils::initPlayer(this->player, this->rig.physics.system);

			// A class and level at which thieving in a town (difficulty 3) is a fair gamble.
			this->player.attributes.get(PrimaryAttributes::INTELLIGENCE).maxValue = 60;
			this->player.attributes.get(PrimaryAttributes::AGILITY).maxValue = 60;
			const CharacterClassLibrary &classes = CharacterClassLibrary::getInstance();
			for (this->player.classID = 0; this->player.classID < classes.getDefinitionCount(); this->player.classID++)
			{
				if (classes.getDefinition(this->player.classID).thievingDivisor < 1)
				{
					continue;
				}

				for (this->player.level = 1; (this->player.level < 100) && (this->getThievingChance(3) < 20); this->player.level++)
				{
				}

				if ((this->getThievingChance(3) >= 20) && (this->getThievingChance(3) <= 80))
				{
					break;
				}
			}

			ASSERT_LT(this->player.classID, classes.getDefinitionCount());
			this->face(0.0);
			this->rig.addChunk(Int2(0, 0));

			VoxelChunk &chunk = this->voxels.addChunk(Int2(0, 0), 3);
			this->air = { 0, 0 };
			this->wall = VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Wall);
			this->door = VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Door);
			this->voxels.update();

			std::ifstream stream(std::string(GREYVAULT_SOURCE_DIR) + "/data/Clocks.txt");
			std::stringstream text;
			text << stream.rdbuf();
			ASSERT_TRUE(this->clocks.initFromText(text.str(), "Clocks.txt"));
			this->setTime(12);
			this->levelInfoDef.init(1.0);

			ExeData &exeData = this->rig.exeData;
			exeData.thieving.thievingFailure = "You fail.";
			exeData.thieving.thievingFailureChest = "The lock holds.";
			exeData.thieving.thievingSuccessChest = "The chest opens.";
			exeData.thieving.thievingMagicallyHeldLockDifficultyThreshold = 100;
			exeData.thieving.thievingChestMaxLockLevel = 20;
			exeData.thieving.thievingPickpocketJunkThreshold = 40000;
			exeData.thieving.thievingPickpocketMaxGold = 5;
			exeData.ui.inspectedEntityName = "You see %s.";
			exeData.services.palaceClosedAtNight = "The palace is closed.";
			for (int i = 0; i < static_cast<int>(exeData.status.lockDifficultyMessages.size()); i++)
			{
				exeData.status.lockDifficultyMessages[i] = "Lock text " + std::to_string(i);
			}
		}

		void TearDown() override { this->player.freePhysics(); }

		void face(double yaw)
		{
			this->player.setPhysicsPosition(PLAYER_CENTER);
			this->player.yaw = yaw;
			this->player.pitch = 0.0;
			this->player.updateCameraFrame();
		}

		void setTime(int hours) { this->gameState.getClock().init(hours, 0, 0); }

		const CharacterClassDefinition &getClassDef() const
		{
			return CharacterClassLibrary::getInstance().getDefinition(this->player.classID);
		}

		int getThievingChance(int difficulty) const
		{
			return DovraPlayerUtils::calculateThievingChance(difficulty, this->getClassDef().thievingDivisor, this->player.level,
			                                                 this->player.attributes);
		}

		// A generator state whose one thieving draw succeeds or fails against the difficulty.
		uint32_t findThievingState(int difficulty, bool succeeds) const
		{
			const int chance = this->getThievingChance(difficulty);
			return TestKit::findDovraState([chance, succeeds](DovraRandom &r) { return ((r.next() % 100) <= chance) == succeeds; });
		}

		// The lock's text when the click draws from state 1.
		std::string getLockText(int lockLevel) const
		{
			DovraRandom copy(1);
			const int index = DovraPlayerUtils::getLockDifficultyMessageIndex(
			    lockLevel, this->getClassDef().thievingDivisor, this->player.level, this->player.attributes, this->rig.exeData, copy);
			return this->rig.exeData.status.lockDifficultyMessages[index];
		}

		void click(bool primary = true, bool isGKeyHeld = false, const Int2 &windowPoint = MIDDLE)
		{
			CombatLogic::Context combat { this->player,
				                          *this->rig.entities,
				                          this->gameState,
				                          this->random,
				                          this->dovraRandom,
				                          this->rig.exeData,
				                          this->rig.entityDefLibrary,
				                          this->rig.creatureLibrary,
				                          CharacterClassLibrary::getInstance(),
				                          false,
				                          *this->reactions };
			GameWorldUiModel::ScreenView screenView;
			screenView.windowWidth = WINDOW_WIDTH;
			screenView.sceneViewHeight = SCENE_VIEW_HEIGHT;
			screenView.verticalFov = 60.0;
			screenView.isTallPixelCorrected = true;
			PlayerLogic::InteractionContext context { combat,
				                                      this->voxels.voxelChunks,
				                                      this->voxels.collisionChunks,
				                                      this->templateDat,
				                                      this->clocks,
				                                      this->levelInfoDef,
				                                      screenView,
				                                      this->interactionType,
				                                      this->mapType,
				                                      this->cityType,
				                                      1.0 };
			PlayerLogic::handleScreenToWorldInteraction(windowPoint, primary, isGKeyHeld, context);
			this->interactionType = context.interactionType;
		}

		// Steal mode ended through the reactions exactly once since the last clear.
		bool stealEnded() const
		{
			return this->reactions->interactionTypes == std::vector<GameWorldInteractionType> { GameWorldInteractionType::Normal };
		}

		void clearRecords() { this->reactions.emplace(this->audioManager); }

		EntityInstanceID create(EntityDefinition &&def, double distance, const std::optional<bool> &isLocked = std::nullopt)
		{
			EntityInitInfo initInfo;
			initInfo.defID = this->rig.addDefinition(std::move(def));
			initInfo.position = PLAYER_CENTER + (this->player.getHorizontalForward() * distance);
			initInfo.position.y = 0.0;
			initInfo.initialAnimStateIndex = 0;
			const EntityDefinition &entityDef = this->rig.entities->getEntityDef(initInfo.defID);
			initInfo.canBeKilled = (entityDef.type == EntityDefinitionType::Enemy) || (entityDef.type == EntityDefinitionType::Citizen);
			initInfo.level = 1;
			initInfo.isLocked = isLocked;
			initInfo.hasInventory = entityDef.type == EntityDefinitionType::Container;
			const EntityInstanceID id = this->rig.create(initInfo);
			EXPECT_GE(id, 0);
			return id;
		}

		void destroy(EntityInstanceID id)
		{
			this->rig.entities->queueEntityDestroy(id);
			this->rig.endFrame();
		}

		void setVoxel(const Int3 &voxel, const VoxelCollisionWorld::VoxelKind &kind)
		{
			VoxelCollisionWorld::setVoxel(this->voxels.getChunk(Int2(0, 0)), voxel, kind);
			this->voxels.update();
		}

		// The game's ray meets the voxel ahead where the physics world's ray test does.
		void expectPhysicsWorldAgrees(const Int3 &voxel)
		{
			RayCastHit hit;
			const Double3 direction = this->player.forward;
			ASSERT_TRUE(Physics::rayCast(this->player.getEyeCoord(), direction, 1.0, direction, false, this->voxels.voxelChunks,
			                             *this->rig.entities, this->voxels.collisionChunks, hit));
			EXPECT_EQ(hit.voxelHit.voxel, CoordInt3(Int2(0, 0), voxel));
			Physics::RayCastResult result;
			ASSERT_TRUE(
			    this->voxels.physics.system.CastRay(Physics::RayCast { this->player.getEyePosition(), direction * RAY_LENGTH }, result));
			EXPECT_NEAR(hit.t, result.fraction * RAY_LENGTH, 1e-6);
		}
	};

	std::vector<EntityInstanceID> getQueuedDestroyIDs(const EntityChunkManager &entities)
	{
		const Span<const EntityInstanceID> ids = entities.getQueuedDestroyIDs();
		return std::vector<EntityInstanceID>(ids.begin(), ids.end());
	}

	EntityAnimationDefinition makeAnimation()
	{
		return TestKit::makeEntityAnimation({ { "Idle" } });
	}

	EntityDefinition makeCitizen()
	{
		EntityDefinition def;
		def.initCitizen(true, 0, makeAnimation());
		return def;
	}

	EntityDefinition makeHolder(bool isLocked)
	{
		EntityDefinition def;
		def.initContainerHolder(isLocked, TestKit::makeEntityAnimation({ { "Locked" }, { "Unlocked" } }));
		return def;
	}

	// The pop-ups' texts; every interaction pop-up is in the conversation font.
	std::vector<std::string> getPopUpTexts(const CombatReactionsRecorder &reactions)
	{
		std::vector<std::string> texts;
		for (const CombatReactionsRecorder::TextPopUp &popUp : reactions.textPopUps)
		{
			EXPECT_EQ(popUp.fontName, "DOVRAFNT.DAT");
			texts.push_back(popUp.text);
		}

		return texts;
	}
} // namespace

TEST_F(PlayerInteractionTest, TalkAndActivationRangesAndTheClickedPoint)
{
	struct Case
	{
		const char *name;
		bool isContainer;
		double distance;
		bool acts;
	};

	const Case cases[] = {
		{ "citizen at 1.64", false, 1.64, true },
		{ "citizen at 1.65", false, 1.65, false },
		{ "container at 1.328125", true, 1.328125, true },
		{ "container at 1.33", true, 1.33, false },
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		this->clearRecords();
		const EntityInstanceID id = testCase.isContainer ? this->create(makeHolder(false), testCase.distance, false)
		                                                 : this->create(makeCitizen(), testCase.distance);
		this->click();
		const std::vector<CombatReactionsRecorder::EntityCall> &calls = this->reactions->entityCalls;
		if (testCase.acts)
		{
			ASSERT_EQ(calls.size(), 1u);
			EXPECT_EQ(calls[0].name, testCase.isContainer ? "onContainerInventoryOpened" : "showConversationMessageBox");
			EXPECT_EQ(calls[0].id, id);
		}
		else
		{
			// Out of range even steal mode stays on.
			EXPECT_TRUE(calls.empty());
			this->interactionType = GameWorldInteractionType::Steal;
			this->click();
			EXPECT_EQ(this->interactionType, GameWorldInteractionType::Steal);
			EXPECT_TRUE(this->reactions->interactionTypes.empty());
			this->interactionType = GameWorldInteractionType::Normal;
		}

		this->destroy(id);
	}

	// A point left of the middle finds what stands to the left, and the middle misses it.
	const double forwardDistance = 2.0;
	const double leftOffset = 0.6;
	EntityDefinition npc;
	npc.initStaticNpcGeneral(1, makeAnimation());
	EntityInitInfo initInfo;
	initInfo.defID = this->rig.addDefinition(std::move(npc));
	const Double3 forward = this->player.getHorizontalForward();
	initInfo.position = PLAYER_CENTER + (forward * (forwardDistance - 0.5)) - (this->player.right * leftOffset);
	initInfo.position.y = 0.0;
	initInfo.initialAnimStateIndex = 0;
	const EntityInstanceID npcID = this->rig.create(initInfo);
	this->clearRecords();
	this->click();
	EXPECT_TRUE(this->reactions->entityCalls.empty());

	const double zoom = 1.0 / std::tan(30.0 * Constants::DEG_TO_RAD);
	const double aspect = static_cast<double>(WINDOW_WIDTH) / SCENE_VIEW_HEIGHT;
	const double u = -(leftOffset / (forwardDistance - 0.5)) * zoom / aspect;
	const int x = static_cast<int>(std::lround((((u + 1.0) * 0.5) * WINDOW_WIDTH) - 0.5));
	this->click(true, false, Int2(x, MIDDLE.y));
	ASSERT_EQ(this->reactions->entityCalls.size(), 1u);
	EXPECT_EQ(this->reactions->entityCalls[0].name, "onStaticNpcInteracted");
	EXPECT_EQ(this->reactions->entityCalls[0].id, npcID);
}

TEST_F(PlayerInteractionTest, PickpocketingACitizen)
{
	std::string templateText;
	for (int k = 0; k < 5; k++)
	{
		templateText += "#" + std::to_string(DovraPlayerUtils::PICKPOCKET_GOLD_FIRST_ENTRY_ID + k) + "\nYou lift " + std::to_string(k + 1) +
		                " gold from a purse that is heavier than it looks and lighter than you hoped for.&Coins, " + std::to_string(k + 1) +
		                ".&\n;\n";
	}

	templateText += "#1384\nA button.&\n;\n";
	this->templateDat.initFromText(templateText);
	const EntityInstanceID citizen = this->create(makeCitizen(), 1.0);

	// Town: difficulty 3. The draws: the pick (at most the chance), the purse (below 40000 gold), the amount.
	const int chance = this->getThievingChance(3);
	ASSERT_LT(chance, 90);
	struct Case
	{
		const char *name;
		uint32_t state;
		int gold;
		std::optional<std::string> popUp;
		bool isCaught;
	};

	const auto pick = [chance](DovraRandom &r) { return (r.next() % 100) <= chance; };
	const uint32_t goldState =
	    TestKit::findDovraState([&](DovraRandom &r) { return pick(r) && (r.next() < 40000) && ((r.next() % 5) == 2); });
	const uint32_t junkState = TestKit::findDovraState([&](DovraRandom &r) { return pick(r) && (r.next() >= 40000); });
	const uint32_t caughtState = TestKit::findDovraState([&](DovraRandom &r) { return !pick(r) && ((r.next() % 100) < (100 - chance)); });
	const uint32_t unseenState = TestKit::findDovraState([&](DovraRandom &r) { return !pick(r) && ((r.next() % 100) >= (100 - chance)); });

	// The general generator picks the entry's text.
	Random replay(3);
	const int textIndex = replay.next(2);
	const std::string goldText = String::distributeNewlines(
	    (textIndex == 0) ? "You lift 3 gold from a purse that is heavier than it looks and lighter than you hoped for." : "Coins, 3.", 60);
	const Case cases[] = {
		{ "gold", goldState, 3, goldText, false },
		{ "junk", junkState, 0, std::string("A button."), false },
		{ "caught", caughtState, 0, std::nullopt, true },
		{ "unseen", unseenState, 0, std::nullopt, false },
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		this->clearRecords();
		this->random = Random(3);
		this->dovraRandom.setState(testCase.state);
		this->player.gold = 10;
		this->interactionType = GameWorldInteractionType::Steal;
		this->click();
		EXPECT_TRUE(this->stealEnded());
		EXPECT_EQ(this->player.gold, 10 + testCase.gold);
		EXPECT_TRUE(this->reactions->entityCalls.empty()); // No conversation.
		if (testCase.popUp.has_value())
		{
			EXPECT_EQ(getPopUpTexts(*this->reactions), std::vector<std::string> { *testCase.popUp });
			EXPECT_TRUE(this->reactions->actionTexts.empty());
		}
		else
		{
			EXPECT_TRUE(this->reactions->textPopUps.empty());
			ASSERT_EQ(this->reactions->actionTexts.size(), 1u);
			EXPECT_EQ(this->reactions->actionTexts[0].text, "You fail.");
		}

		EXPECT_EQ(this->reactions->guardEncounters, testCase.isCaught ? std::vector<bool> { false } : std::vector<bool>());
	}

	// A purse whose text the file lacks still pays, with an error line instead of the pop-up.
	this->templateDat.initFromText("#1384\nA button.&\n;\n");
	this->clearRecords();
	this->dovraRandom.setState(goldState);
	this->player.gold = 10;
	this->interactionType = GameWorldInteractionType::Steal;
	const std::string log = TestKit::captureStderr([this]() { this->click(); });
	EXPECT_THAT(log, testing::HasSubstr("TEMPLATE.DAT has no text for entry 1381."));
	EXPECT_EQ(this->player.gold, 13);
	EXPECT_TRUE(this->reactions->textPopUps.empty());

	// Outside a city's location there is no purse to take and no guard to call: the attempt ends steal mode and does
	// nothing else, without a draw or an error line.
	this->cityType.reset();
	this->clearRecords();
	this->dovraRandom.setState(caughtState);
	this->interactionType = GameWorldInteractionType::Steal;
	const std::string noCityLog = TestKit::captureStderr([this]() { this->click(); });
	EXPECT_TRUE(this->stealEnded());
	EXPECT_EQ(this->player.gold, 13);
	EXPECT_EQ(this->dovraRandom.getState(), caughtState);
	EXPECT_TRUE(this->reactions->actionTexts.empty());
	EXPECT_TRUE(this->reactions->textPopUps.empty());
	EXPECT_TRUE(this->reactions->guardEncounters.empty());
	EXPECT_TRUE(this->reactions->entityCalls.empty());
	EXPECT_EQ(noCityLog.find("Error"), std::string::npos) << noCityLog;
	this->cityType = DovraCityType::Town;

	// Normal mode talks.
	this->clearRecords();
	this->click();
	ASSERT_EQ(this->reactions->entityCalls.size(), 1u);
	EXPECT_EQ(this->reactions->entityCalls[0].id, citizen);
}

TEST_F(PlayerInteractionTest, EnemiesAreNamedAtAnyDistanceAndTheirCorpsesSearchedUpClose)
{
	EntityDefinition enemyDef;
	enemyDef.initEnemyHuman(true, 0, makeAnimation());
	std::string name;
	ASSERT_TRUE(EntityUtils::tryGetDisplayName(enemyDef, CharacterClassLibrary::getInstance(), &name));
	const std::string seen = "You see " + name + ".";

	const EntityInstanceID far = this->create(EntityDefinition(enemyDef), 6.0);
	this->interactionType = GameWorldInteractionType::Steal;
	this->click();
	ASSERT_EQ(this->reactions->actionTexts.size(), 1u);
	EXPECT_EQ(this->reactions->actionTexts[0].text, seen);
	EXPECT_EQ(this->reactions->actionTexts[0].seconds, 2.25);
	EXPECT_TRUE(this->stealEnded());

	// Dead but far: the name only.
	EntityCombatState &farState = this->rig.entities->getCombatState(this->rig.entities->getEntity(far).combatStateID);
	farState.isDead = true;
	this->clearRecords();
	this->click();
	EXPECT_EQ(this->reactions->actionTexts.size(), 1u);
	EXPECT_TRUE(this->reactions->entityCalls.empty());
	this->destroy(far);

	// A dying one shows nothing; a dead one up close is searched, the first time apart from later ones.
	const EntityInstanceID near = this->create(EntityDefinition(enemyDef), 1.0);
	EntityCombatState &state = this->rig.entities->getCombatState(this->rig.entities->getEntity(near).combatStateID);
	state.isDying = true;
	this->clearRecords();
	this->click();
	EXPECT_TRUE(this->reactions->actionTexts.empty());
	EXPECT_TRUE(this->reactions->entityCalls.empty());

	state.isDying = false;
	state.isDead = true;
	this->clearRecords();
	this->click();
	this->click();
	EXPECT_EQ(this->reactions->actionTexts.size(), 2u);
	ASSERT_EQ(this->reactions->entityCalls.size(), 2u);
	EXPECT_EQ(this->reactions->entityCalls[0].name, "onEnemyCorpseInteractedFirstTime");
	EXPECT_EQ(this->reactions->entityCalls[1].name, "onEnemyCorpseInteracted");
	EXPECT_TRUE(state.hasBeenLootedBefore);

	// Stealing from a corpse does nothing more; a busy player still learns the name.
	this->clearRecords();
	this->interactionType = GameWorldInteractionType::Steal;
	this->click();
	EXPECT_TRUE(this->reactions->entityCalls.empty());
	EXPECT_TRUE(this->stealEnded());
	this->player.paralysisSeconds = 1.0;
	this->clearRecords();
	this->click();
	EXPECT_EQ(this->reactions->actionTexts.size(), 1u);
	EXPECT_TRUE(this->reactions->entityCalls.empty());
}

TEST_F(PlayerInteractionTest, QuestItemsAndKeysArePickedUp)
{
	EntityDefinition questDef;
	questDef.initItemQuestItem(0, makeAnimation());
	const EntityInstanceID quest = this->create(std::move(questDef), 1.0);
	const std::string log = TestKit::captureStderr([this]() { this->click(); });
	EXPECT_THAT(log, testing::HasSubstr("Picked up quest item (entity " + std::to_string(quest) + ")."));
	ASSERT_EQ(this->reactions->sounds.size(), 1u);
	EXPECT_EQ(this->reactions->sounds[0].filename, "FANFARE2.VOC");
	EXPECT_EQ(getQueuedDestroyIDs(*this->rig.entities), std::vector<EntityInstanceID> { quest });
	this->rig.endFrame();

	// The key's trigger at its voxel names the key; closing the pop-up takes the entity away.
	VoxelChunk &chunk = this->voxels.getChunk(Int2(0, 0));
	VoxelTriggerDefinition trigger;
	trigger.keyID = KEY_ID;
	chunk.addTriggerDefPosition(chunk.addTriggerDef(std::move(trigger)), Int3(10, 0, 11));
	EntityDefinition keyDef;
	keyDef.initItemKey(makeAnimation());
	const EntityInstanceID key = this->create(std::move(keyDef), 1.0);

	this->clearRecords();
	this->player.paralysisSeconds = 1.0; // Busy: nothing.
	this->click();
	EXPECT_TRUE(this->reactions->keyPickUps.empty());
	this->player.paralysisSeconds = 0.0;
	this->click();
	EXPECT_TRUE(this->player.isIdInKeyInventory(KEY_ID));
	ASSERT_EQ(this->reactions->keyPickUps.size(), 1u);
	EXPECT_EQ(this->reactions->keyPickUps[0].keyID, KEY_ID);
	EXPECT_TRUE(getQueuedDestroyIDs(*this->rig.entities).empty());
	this->reactions->keyPickUps[0].onClosed();
	EXPECT_EQ(getQueuedDestroyIDs(*this->rig.entities), std::vector<EntityInstanceID> { key });
}

TEST_F(PlayerInteractionTest, TransitionEntitiesAreEnteredThroughTheFaceTowardsThePlayer)
{
	TransitionDefinition gate;
	gate.type = TransitionType::CityGate;
	const int transitionDefID = this->levelInfoDef.addTransitionDef(std::move(gate));

	// Looking along +z the player stands on the entity's -z side, and so on round.
	struct Case
	{
		double yaw;
		VoxelFacing3D facing;
	};

	const Case cases[] = { { 0.0, VoxelFacing3D::NegativeZ },
		                   { 90.0, VoxelFacing3D::NegativeX },
		                   { 180.0, VoxelFacing3D::PositiveZ },
		                   { 270.0, VoxelFacing3D::PositiveX } };
	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.yaw);
		this->face(testCase.yaw);
		EntityDefinition def;
		def.initTransition(transitionDefID, makeAnimation());
		const EntityInstanceID id = this->create(std::move(def), 1.25);
		this->clearRecords();
		this->click();
		ASSERT_EQ(this->reactions->mapTransitions.size(), 1u);
		const RayCastHit &hit = this->reactions->mapTransitions[0].hit;
		EXPECT_EQ(hit.type, RayCastHitType::Voxel);
		EXPECT_NEAR(hit.t, 1.25, 1e-9);
		EXPECT_EQ(hit.voxelHit.facing, testCase.facing);
		const Double3 position = this->rig.entities->getEntityPosition(id);
		EXPECT_EQ(hit.voxelHit.voxel,
		          CoordInt3(Int2(0, 0), Int3(static_cast<int>(std::floor(position.x)), 0, static_cast<int>(std::floor(position.z)))));
		EXPECT_EQ(this->reactions->mapTransitions[0].transitionDef.type, TransitionType::CityGate);
		this->destroy(id);
	}
}

TEST_F(PlayerInteractionTest, ContainerLocksArePickedOrDescribed)
{
	// x 10.5 and z 11.5: ((1472 >> 7 & 255) << 8 | 1344 / 64 & 254) = 2836; 2836 x 7143469 mod 2^32 = 3079008900,
	// whose high half 46981 mod 20 gives level 2.
	EXPECT_EQ(PlayerLogic::getContainerLockLevel(Double3(10.5, 0.0, 11.5), 20), 2);
	EXPECT_EQ(PlayerLogic::getContainerLockLevel(Double3(37.9, 0.0, 3.25), 7), 7);
	EXPECT_EQ(PlayerLogic::getContainerLockLevel(Double3(10.5, 0.0, 11.5), 0), 1); // No modulo by zero.

	const EntityInstanceID chest = this->create(makeHolder(true), 1.0, true);
	const EntityInstance &chestInst = this->rig.entities->getEntity(chest);
	EntityLockState &lockState = this->rig.entities->getLockState(chestInst.lockStateID);
	const std::string lockText = this->getLockText(2);
	this->dovraRandom.setState(1);
	this->click();
	ASSERT_EQ(this->reactions->actionTexts.size(), 1u);
	EXPECT_EQ(this->reactions->actionTexts[0].text, lockText);
	EXPECT_TRUE(this->reactions->entityCalls.empty());

	this->clearRecords();
	this->interactionType = GameWorldInteractionType::Steal;
	this->dovraRandom.setState(this->findThievingState(2, false));
	this->click();
	EXPECT_TRUE(this->stealEnded());
	EXPECT_TRUE(lockState.isLocked);
	ASSERT_EQ(this->reactions->actionTexts.size(), 1u);
	EXPECT_EQ(this->reactions->actionTexts[0].text, "The lock holds.");

	this->clearRecords();
	this->interactionType = GameWorldInteractionType::Steal;
	this->dovraRandom.setState(this->findThievingState(2, true));
	this->click();
	EXPECT_TRUE(this->stealEnded());
	EXPECT_FALSE(lockState.isLocked);
	EXPECT_EQ(this->rig.entities->getAnimationInstance(chestInst.animInstID).currentStateIndex, 1); // "Unlocked"
	ASSERT_EQ(this->reactions->sounds.size(), 1u);
	EXPECT_EQ(this->reactions->sounds[0].filename, "LOCK.VOC");
	EXPECT_EQ(this->reactions->sounds[0].position, this->rig.entities->getEntityPosition(chest));
	ASSERT_EQ(this->reactions->actionTexts.size(), 1u);
	EXPECT_EQ(this->reactions->actionTexts[0].text, "The chest opens.");

	// Picking an open lock only ends steal mode; a normal click opens the chest.
	this->clearRecords();
	this->interactionType = GameWorldInteractionType::Steal;
	this->click();
	EXPECT_TRUE(this->stealEnded());
	EXPECT_TRUE(this->reactions->actionTexts.empty() && this->reactions->entityCalls.empty() && this->reactions->sounds.empty());
	this->click();
	ASSERT_EQ(this->reactions->entityCalls.size(), 1u);
	EXPECT_EQ(this->reactions->entityCalls[0].name, "onContainerInventoryOpened");
}

TEST_F(PlayerInteractionTest, DoorsOpenByKeyPickOrGKey)
{
	VoxelChunk &chunk = this->voxels.getChunk(Int2(0, 0));
	this->setVoxel(FRONT_VOXEL, this->door);
	chunk.addDoorDefPosition(chunk.addDoorDef(VoxelDoorDefinition()), FRONT_VOXEL);
	this->expectPhysicsWorldAgrees(FRONT_VOXEL);

	// Without a lock it opens, and the G key doesn't fade doors.
	this->click(true, true);
	ASSERT_EQ(this->reactions->doorOpens.size(), 1u);
	EXPECT_EQ(this->reactions->doorOpens[0].voxel, FRONT_VOXEL);
	EXPECT_FALSE(this->reactions->doorOpens[0].isKeyApplied || this->reactions->doorOpens[0].isLockpickingSuccessful ||
	             this->reactions->doorOpens[0].isBashed);
	EXPECT_EQ(chunk.getFadeAnimInsts().getCount(), 0);

	LockDefinition lockDef;
	lockDef.x = FRONT_VOXEL.x;
	lockDef.z = FRONT_VOXEL.z;
	lockDef.lockLevel = 4;
	lockDef.keyID = KEY_ID;
	chunk.addLockDefPosition(chunk.addLockDef(std::move(lockDef)), FRONT_VOXEL);
	const uint32_t pickState = this->findThievingState(4, true);
	const uint32_t failState = this->findThievingState(4, false);
	struct Case
	{
		const char *name;
		GameWorldInteractionType mode;
		bool hasKey;
		bool isGKeyHeld;
		uint32_t state;
		std::optional<CombatReactionsRecorder::DoorOpen> open; // Chunk and voxel aside.
		std::string actionText;
	};

	const Case cases[] = {
		{ "the key", GameWorldInteractionType::Normal, true, false, 1,
		  CombatReactionsRecorder::DoorOpen { {}, {}, true, KEY_ID, false, false }, "" },
		{ "the key while stealing", GameWorldInteractionType::Steal, true, false, 1,
		  CombatReactionsRecorder::DoorOpen { {}, {}, true, KEY_ID, false, false }, "" },
		{ "no key", GameWorldInteractionType::Normal, false, false, 1, std::nullopt, this->getLockText(4) },
		{ "no key with the G key", GameWorldInteractionType::Normal, false, true, 1,
		  CombatReactionsRecorder::DoorOpen { {}, {}, false, KEY_ID, false, false }, "" },
		{ "a picked lock", GameWorldInteractionType::Steal, false, false, pickState,
		  CombatReactionsRecorder::DoorOpen { {}, {}, false, KEY_ID, true, false }, "" },
		{ "a lock that holds", GameWorldInteractionType::Steal, false, false, failState, std::nullopt, "You fail." },
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		this->clearRecords();
		this->player.keyInventory.fill(-1);
		if (testCase.hasKey)
		{
			this->player.addToKeyInventory(KEY_ID);
		}

		this->interactionType = testCase.mode;
		this->dovraRandom.setState(testCase.state);
		this->click(true, testCase.isGKeyHeld);
		EXPECT_EQ(this->reactions->interactionTypes.size(), (testCase.mode == GameWorldInteractionType::Steal) ? 1u : 0u);
		EXPECT_EQ(this->interactionType, GameWorldInteractionType::Normal);
		if (testCase.open.has_value())
		{
			ASSERT_EQ(this->reactions->doorOpens.size(), 1u);
			const CombatReactionsRecorder::DoorOpen &open = this->reactions->doorOpens[0];
			EXPECT_EQ(open.isKeyApplied, testCase.open->isKeyApplied);
			EXPECT_EQ(open.keyID, testCase.open->keyID);
			EXPECT_EQ(open.isLockpickingSuccessful, testCase.open->isLockpickingSuccessful);
			EXPECT_FALSE(open.isBashed);
			EXPECT_TRUE(this->reactions->actionTexts.empty());
		}
		else
		{
			EXPECT_TRUE(this->reactions->doorOpens.empty());
			ASSERT_EQ(this->reactions->actionTexts.size(), 1u);
			EXPECT_EQ(this->reactions->actionTexts[0].text, testCase.actionText);
		}
	}

	// A lock opened this frame needs no key; a door already moving, one out of reach or a busy player does nothing.
	VoxelTriggerInstance unlocked;
	unlocked.x = FRONT_VOXEL.x;
	unlocked.y = FRONT_VOXEL.y;
	unlocked.z = FRONT_VOXEL.z;
	chunk.addTriggerInst(std::move(unlocked));
	this->player.keyInventory.fill(-1);
	this->clearRecords();
	this->click();
	EXPECT_EQ(this->reactions->doorOpens.size(), 1u);

	this->clearRecords();
	this->player.paralysisSeconds = 1.0;
	this->click();
	this->player.paralysisSeconds = 0.0;
	VoxelDoorAnimationInstance opening;
	opening.initOpening(FRONT_VOXEL.x, FRONT_VOXEL.y, FRONT_VOXEL.z, 1.3);
	chunk.addDoorAnimInst(std::move(opening));
	this->click();
	EXPECT_TRUE(this->reactions->doorOpens.empty());

	this->setVoxel(FRONT_VOXEL, this->air);
	this->setVoxel(FAR_VOXEL, this->door);
	chunk.addDoorDefPosition(chunk.addDoorDef(VoxelDoorDefinition()), FAR_VOXEL);
	this->click();
	EXPECT_TRUE(this->reactions->doorOpens.empty());
}

TEST_F(PlayerInteractionTest, TransitionWallsAtNight)
{
	// (10 x 256 + 12 x 2) mod 65536 = 2584; 2584 x 10092589 mod 2^32 = 309446200, whose high half 4721 mod 10
	// gives level 2. Wilderness voxels fold: -40 becomes 32 + (-8) = 24 and 100 becomes 36.
	EXPECT_EQ(PlayerLogic::getNightEntranceLockLevel(10, 12, false), 2);
	EXPECT_EQ(PlayerLogic::getNightEntranceLockLevel(-40, 100, false), 3);
	EXPECT_EQ(PlayerLogic::getNightEntranceLockLevel(-40, 100, true), 5);
	EXPECT_EQ(PlayerLogic::getNightEntranceLockLevel(24, 36, false), 5);

	VoxelChunk &chunk = this->voxels.getChunk(Int2(0, 0));
	this->setVoxel(FRONT_VOXEL, this->wall);
	const auto addEntrance = [&chunk](TransitionType type, DovraInteriorType interiorType)
	{
		TransitionDefinition def;
		def.type = type;
		def.prefab.interiorType = static_cast<int>(interiorType);
		return chunk.addTransitionDef(std::move(def));
	};

	const int gate = addEntrance(TransitionType::CityGate, DovraInteriorType::None);
	const int palace = addEntrance(TransitionType::EnterInterior, DovraInteriorType::Palace);
	const int temple = addEntrance(TransitionType::EnterInterior, DovraInteriorType::Temple);
	const int tavern = addEntrance(TransitionType::EnterInterior, DovraInteriorType::Tavern);
	const int stairs = addEntrance(TransitionType::InteriorLevelChange, DovraInteriorType::None);
	chunk.addTransitionDefPosition(gate, FRONT_VOXEL);
	this->expectPhysicsWorldAgrees(FRONT_VOXEL);

	struct Case
	{
		const char *name;
		int transitionDefID;
		int hours;
		GameWorldInteractionType mode;
		uint32_t state;
		bool enters;
		std::string actionText;
		std::string popUp;
		std::vector<bool> guards;
		bool isLockPicked;
	};

	const std::string templeLock = this->getLockText(2);
	const Case cases[] = {
		{ "a gate at night", gate, 22, GameWorldInteractionType::Normal, 1, true, "", "", {}, false },
		{ "a palace at night", palace, 22, GameWorldInteractionType::Normal, 1, false, "", "The palace is closed.", {}, false },
		{ "a temple by day", temple, 12, GameWorldInteractionType::Normal, 1, true, "", "", {}, false },
		{ "a temple at night", temple, 22, GameWorldInteractionType::Normal, 1, false, templeLock, "", {}, false },
		{ "a temple's lock picked", temple, 22, GameWorldInteractionType::Steal, this->findThievingState(2, true), true, "", "", {}, true },
		{ "a temple's lock holding",
		  temple,
		  3,
		  GameWorldInteractionType::Steal,
		  this->findThievingState(2, false),
		  false,
		  "You fail.",
		  "",
		  { false },
		  false },
		{ "a tavern at night", tavern, 22, GameWorldInteractionType::Normal, 1, true, "", "", {}, false },
		{ "stairs", stairs, 12, GameWorldInteractionType::Normal, 1, false, "", "", {}, false },
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		chunk.removeVoxelMappings(FRONT_VOXEL);
		chunk.addTransitionDefPosition(testCase.transitionDefID, FRONT_VOXEL);
		this->setTime(testCase.hours);
		this->clearRecords();
		this->interactionType = testCase.mode;
		this->dovraRandom.setState(testCase.state);
		this->click();
		EXPECT_EQ(this->interactionType, GameWorldInteractionType::Normal);
		EXPECT_EQ(this->reactions->mapTransitions.size(), testCase.enters ? 1u : 0u);
		if (testCase.enters)
		{
			const RayCastHit &hit = this->reactions->mapTransitions[0].hit;
			EXPECT_EQ(hit.voxelHit.voxel, CoordInt3(Int2(0, 0), FRONT_VOXEL));
			EXPECT_EQ(hit.voxelHit.facing, VoxelFacing3D::NegativeZ);
			EXPECT_DOUBLE_EQ(hit.t, 1.5);
		}

		std::vector<std::string> actionTexts;
		for (const CombatReactionsRecorder::ActionText &actionText : this->reactions->actionTexts)
		{
			actionTexts.push_back(actionText.text);
		}

		EXPECT_EQ(actionTexts, testCase.actionText.empty() ? std::vector<std::string>() : std::vector<std::string> { testCase.actionText });
		EXPECT_EQ(getPopUpTexts(*this->reactions),
		          testCase.popUp.empty() ? std::vector<std::string>() : std::vector<std::string> { testCase.popUp });
		EXPECT_EQ(this->reactions->guardEncounters, testCase.guards);
		ASSERT_EQ(this->reactions->sounds.size(), testCase.isLockPicked ? 1u : 0u);
		if (testCase.isLockPicked)
		{
			EXPECT_EQ(this->reactions->sounds[0].filename, "LOCK.VOC");
			EXPECT_EQ(this->reactions->sounds[0].position, Double3(10.5, 0.5, 12.5));
		}
	}

	// An edge whose collider is on leads like a wall; a transparent wall never does.
	const VoxelCollisionWorld::VoxelKind edge = VoxelCollisionWorld::addKindWithCollider(chunk, DovraVoxelType::Edge, true);
	const VoxelCollisionWorld::VoxelKind glass = VoxelCollisionWorld::addKindWithCollider(chunk, DovraVoxelType::TransparentWall, true);
	chunk.removeVoxelMappings(FRONT_VOXEL);
	chunk.addTransitionDefPosition(gate, FRONT_VOXEL);
	for (const auto &[kind, enters] : { std::pair(edge, true), std::pair(glass, false) })
	{
		this->setVoxel(FRONT_VOXEL, kind);
		this->clearRecords();
		this->click();
		EXPECT_EQ(this->reactions->mapTransitions.size(), enters ? 1u : 0u);
	}

	// A step back puts the wall out of reach.
	this->setVoxel(FRONT_VOXEL, this->air);
	this->setVoxel(FAR_VOXEL, this->wall);
	chunk.removeVoxelMappings(FRONT_VOXEL);
	chunk.addTransitionDefPosition(gate, FAR_VOXEL);
	this->expectPhysicsWorldAgrees(FAR_VOXEL);
	this->clearRecords();
	this->click();
	EXPECT_TRUE(this->reactions->mapTransitions.empty());
}

TEST_F(PlayerInteractionTest, SecondaryClicksNameBuildingsAndTheGKeyFadesWalls)
{
	VoxelChunk &chunk = this->voxels.getChunk(Int2(0, 0));
	this->setVoxel(FAR_VOXEL, this->wall);
	chunk.addBuildingNamePosition(chunk.addBuildingName("The Gilded Cup"), FAR_VOXEL);

	// Even a paralysed player names buildings; steal mode ends instead.
	this->player.paralysisSeconds = 1.0;
	this->click(false);
	ASSERT_EQ(this->reactions->actionTexts.size(), 1u);
	EXPECT_EQ(this->reactions->actionTexts[0].text, "The Gilded Cup");
	EXPECT_EQ(this->reactions->actionTexts[0].seconds, 2.25);
	this->clearRecords();
	this->interactionType = GameWorldInteractionType::Steal;
	this->click(false);
	EXPECT_TRUE(this->stealEnded());
	EXPECT_TRUE(this->reactions->actionTexts.empty());

	// Busy, the G key does nothing; free, it fades the wall once, at any distance.
	this->click(true, true);
	EXPECT_EQ(chunk.getFadeAnimInsts().getCount(), 0);
	this->player.paralysisSeconds = 0.0;
	this->click(true, true);
	this->click(true, true);
	ASSERT_EQ(chunk.getFadeAnimInsts().getCount(), 1);
	const VoxelFadeAnimationInstance &fade = chunk.getFadeAnimInsts()[0];
	EXPECT_EQ(Int3(fade.x, fade.y, fade.z), FAR_VOXEL);
	EXPECT_EQ(fade.speed, 1.0);
	EXPECT_EQ(fade.percentFaded, 0.0);

	// Stealing with the G key held fades nothing (and a wall without a transition leaves steal mode on).
	this->setVoxel(FAR_VOXEL, this->air);
	this->setVoxel(FRONT_VOXEL, this->wall);
	this->interactionType = GameWorldInteractionType::Steal;
	this->click(true, true);
	EXPECT_EQ(chunk.getFadeAnimInsts().getCount(), 1);
	EXPECT_EQ(this->interactionType, GameWorldInteractionType::Steal);

	// Clicking into nothing ends steal mode too.
	this->setVoxel(FRONT_VOXEL, this->air);
	this->clearRecords();
	this->interactionType = GameWorldInteractionType::Steal;
	this->click();
	EXPECT_TRUE(this->stealEnded());
}
