#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Audio/AudioManager.h"
#include "Entities/DovraCombatUtils.h"
#include "Entities/EntityDefinitionKey.h"
#include "Game/GameState.h"
#include "Math/DovraRandom.h"
#include "Math/Random.h"
#include "Player/CombatLogic.h"
#include "Player/CombatReactionsRecorder.h"
#include "Player/Player.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/EntityRig.h"
#include "kit/RandomSearch.h"
#include "kit/VoxelCollisionWorld.h"

namespace
{
	constexpr int HUMAN_CLASS = 0; // Kit class 0: a mage of class number 0.
	constexpr int WARRIOR_CLASS = 6;
	constexpr int PARALYZING_CREATURE_INDEX = 8; // Creature 9.
	constexpr int SPELL_INDEX = 5;
	constexpr double EXPLOSION_HEIGHT = 0.75;

	std::vector<std::string> getSoundNames(const CombatReactionsRecorder &reactions)
	{
		std::vector<std::string> names;
		for (const CombatReactionsRecorder::Sound &sound : reactions.sounds)
		{
			names.push_back(sound.filename);
		}

		return names;
	}

	std::vector<std::string> getActionTexts(const CombatReactionsRecorder &reactions)
	{
		std::vector<std::string> texts;
		for (const CombatReactionsRecorder::ActionText &actionText : reactions.actionTexts)
		{
			texts.push_back(actionText.text);
		}

		return texts;
	}

	class CombatLogicTest : public testing::Test
	{
	protected:
		TestKit::EntityRig rig;
		Player player;
		GameState gameState;
		Random random { 11 };
		DovraRandom dovraRandom { 1 };
		AudioManager audioManager;
		CombatReactionsRecorder reactions { audioManager };
		bool isImmuneToDamage = false;
		int humanDefID = -1, creatureDefID = -1, citizenDefID = -1, projectileDefID = -1;
		int strikeDefID = -1, explosionDefID = -1;

		void SetUp() override
		{
			ASSERT_TRUE(this->rig.init());
			const auto animation = []() { return TestKit::makeEntityAnimation({ { "Idle" } }); };
			const auto addVfx = [this](VfxEntityAnimationType type, int index, EntityAnimationDefinition &&animDef)
			{
				EntityDefinition def;
				def.initVfx(type, index, std::move(animDef));
				EntityDefinitionKey key;
				key.initVfx(type, index);
				this->rig.entityDefLibrary.addDefinition(std::move(key), std::move(def));
				return this->rig.entityDefLibrary.getDefinitionCount() - 1;
			};

			this->strikeDefID = addVfx(VfxEntityAnimationType::MeleeStrike, 0, animation());
			this->explosionDefID = addVfx(VfxEntityAnimationType::SpellExplosion, SPELL_INDEX,
			                              TestKit::makeEntityAnimation({ { "Idle", 1, 2, 0.5, EXPLOSION_HEIGHT } }));

			EntityDefinition human, creature, citizen;
			human.initEnemyHuman(true, HUMAN_CLASS, animation());
			creature.initEnemyCreature(PARALYZING_CREATURE_INDEX, animation());
			citizen.initCitizen(false, 0, animation());
			this->humanDefID = this->rig.addDefinition(std::move(human));
			this->creatureDefID = this->rig.addDefinition(std::move(creature));
			this->citizenDefID = this->rig.addDefinition(std::move(citizen));
			EntityDefinition projectile;
			projectile.initVfx(VfxEntityAnimationType::SpellProjectile, SPELL_INDEX, animation());
			this->projectileDefID = this->rig.addDefinition(std::move(projectile));

			this->player.classID = WARRIOR_CLASS;
			this->player.raceID = 0;
			this->player.level = 1;
			for (int i = 0; i < PrimaryAttributes::COUNT; i++)
			{
				this->player.attributes.get(i).maxValue = 50; // No bonuses.
			}

			this->player.maxHealth = 50.0;
			this->player.currentHealth = 50.0;
		}

		CombatLogic::Context makeContext()
		{
			return CombatLogic::Context { this->player,
				                          *this->rig.entities,
				                          this->gameState,
				                          this->random,
				                          this->dovraRandom,
				                          this->rig.exeData,
				                          this->rig.entityDefLibrary,
				                          this->rig.creatureLibrary,
				                          CharacterClassLibrary::getInstance(),
				                          this->isImmuneToDamage,
				                          this->reactions };
		}

		EntityInstanceID create(int defID, const Double3 &position, int level = 1)
		{
			EntityInitInfo initInfo;
			initInfo.defID = defID;
			initInfo.position = position;
			initInfo.initialAnimStateIndex = 0;
			initInfo.canBeKilled = defID != this->projectileDefID;
			initInfo.level = level;
			initInfo.isCreature = defID == this->creatureDefID;
			if (defID == this->projectileDefID)
			{
				initInfo.spellIndex = SPELL_INDEX;
			}

			const EntityInstanceID id = this->rig.create(initInfo);
			EXPECT_GE(id, 0);
			return id;
		}

		EntityCombatState &getCombatState(EntityInstanceID id)
		{
			return this->rig.entities->getCombatState(this->rig.entities->getEntity(id).combatStateID);
		}

		void hitEntity(EntityInstanceID id, CombatResultSourceType sourceType, int value = -1)
		{
			CombatLogic::Context context = this->makeContext();
			this->gameState.addCombatEntityResult({ id, sourceType, value });
			CombatLogic::processCombatResults(context);
			EXPECT_TRUE(this->gameState.getCombatEntityResults().empty());
		}

		void hitPlayer(EntityInstanceID attackerID)
		{
			CombatLogic::Context context = this->makeContext();
			CombatLogic::onPlayerHitByEntity(attackerID, context);
		}

		// A generator state whose first draw's low byte is the given one.
		static uint32_t findToHitState(int lowByte)
		{
			return TestKit::findDovraState([lowByte](DovraRandom &r) { return (r.next() & 0xFF) == lowByte; });
		}
	};
} // namespace

TEST_F(CombatLogicTest, PlayerDamageBySourceWithItsEffect)
{
	// Level 30 against level 1: t = 29 x 1280 / 100 + 128 = 499, every byte hits.
	this->player.level = 30;
	this->player.yaw = 90.0; // Facing +x: the effect sits 0.05 before the target towards the player.
	const Double3 position(4.0, 0.0, 7.0);
	const EntityInstanceID target = this->create(this->humanDefID, position);
	this->getCombatState(target).currentHealth = 1000.0;
	const EntityInstanceID projectile = this->create(this->projectileDefID, Double3(3.5, 0.3, 7.0));

	Random replay(11);
	const int melee = 1 + replay.next(2);
	const int arrow = 3 + replay.next(8);
	const int spell = 10 + replay.next(40);
	this->hitEntity(target, CombatResultSourceType::Melee);
	EXPECT_EQ(this->getCombatState(target).currentHealth, 1000.0 - melee);
	this->hitEntity(target, CombatResultSourceType::Arrow);
	EXPECT_EQ(this->getCombatState(target).currentHealth, 1000.0 - melee - arrow);
	this->hitEntity(target, CombatResultSourceType::Spell, projectile);
	EXPECT_EQ(this->getCombatState(target).currentHealth, 1000.0 - melee - arrow - spell);

	// Swings and arrows strike with a clank; the spell explodes (its definition's height lifts it by half).
	EXPECT_EQ(getSoundNames(this->reactions), (std::vector<std::string> { "CLANK.VOC", "CLANK.VOC" }));
	const std::vector<EntityInitInfo> &queued = this->gameState.getEntityInitInfoQueue();
	ASSERT_EQ(queued.size(), 3u);
	const double halfHeight = this->rig.entities->getBoundingBox(this->rig.entities->getEntity(target).bboxID).halfHeight;
	const Double3 point(4.0 - 0.05, std::min(halfHeight, CombatLogic::HIT_EFFECT_MAX_HEIGHT), 7.0);
	for (int i = 0; i < 2; i++)
	{
		EXPECT_EQ(queued[i].defID, this->strikeDefID);
		EXPECT_NEAR(queued[i].position.x, point.x, 1e-9);
		EXPECT_NEAR(queued[i].position.y, point.y, 1e-9);
		EXPECT_NEAR(queued[i].position.z, point.z, 1e-9);
		EXPECT_EQ(queued[i].soundFilename, "EHIT.VOC");
		EXPECT_TRUE(queued[i].isSensorCollider);
	}

	EXPECT_EQ(queued[2].defID, this->explosionDefID);
	EXPECT_NEAR(queued[2].position.y, point.y - (0.5 * EXPLOSION_HEIGHT), 1e-9);
	EXPECT_EQ(queued[2].soundFilename, "EXPLODE.VOC");
	EXPECT_FALSE(queued[2].canBeKilled);
}

TEST_F(CombatLogicTest, AMissHarmsNothingButStillFinishesATargetAtZero)
{
	// Level 1 against level 1: bytes from 128 miss.
	const EntityInstanceID target = this->create(this->humanDefID, Double3(2.0, 0.0, 2.0));
	this->getCombatState(target).currentHealth = 30.0;
	this->dovraRandom.setState(findToHitState(128));
	this->hitEntity(target, CombatResultSourceType::Arrow);
	EXPECT_EQ(this->getCombatState(target).currentHealth, 30.0);
	EXPECT_TRUE(this->gameState.getEntityInitInfoQueue().empty());
	EXPECT_EQ(getSoundNames(this->reactions), (std::vector<std::string> { "CLANK.VOC" }));

	this->getCombatState(target).currentHealth = 0.0;
	this->dovraRandom.setState(findToHitState(200));
	this->hitEntity(target, CombatResultSourceType::Melee);
	EXPECT_TRUE(this->getCombatState(target).isDying);

	// A dying target is skipped.
	const int experience = this->player.experience;
	this->hitEntity(target, CombatResultSourceType::Spell, -1);
	EXPECT_EQ(this->player.experience, experience);
}

TEST_F(CombatLogicTest, KillsGiveExperiencePerKindAndACitizenGoldAndTheGuards)
{
	this->player.level = 30;
	this->rig.exeData.entities.humanEnemyExperienceMultipliers = { 3, 5, 7 };
	this->rig.exeData.status.citizenCorpseGold = "You find %d gold on the body. (%d)";
	const EntityInstanceID human = this->create(this->humanDefID, Double3(1.0, 0.0, 1.0), 4);
	const EntityInstanceID creature = this->create(this->creatureDefID, Double3(2.0, 0.0, 2.0));
	const EntityInstanceID citizen = this->create(this->citizenDefID, Double3(3.0, 0.0, 3.0));
	for (const EntityInstanceID id : { human, creature, citizen })
	{
		this->getCombatState(id).currentHealth = 1.0;
	}

	const int humanCategory = CharacterClassLibrary::getInstance().getDefinition(HUMAN_CLASS).categoryID;
	this->hitEntity(human, CombatResultSourceType::Melee);
	EXPECT_TRUE(this->getCombatState(human).isDying);
	EXPECT_EQ(this->player.experience, 4 * 4 * this->rig.exeData.entities.humanEnemyExperienceMultipliers[humanCategory]);

	const int creatureExperience =
	    DovraCombatUtils::getCreatureExperience(this->rig.creatureLibrary.getDefinition(PARALYZING_CREATURE_INDEX));
	const int before = this->player.experience;
	this->hitEntity(creature, CombatResultSourceType::Spell, -1);
	EXPECT_EQ(this->player.experience, before + creatureExperience);

	// The swing draws its damage, then the gold.
	Random replay(11);
	this->random = Random(11);
	replay.next(2);
	const int gold = 1 + replay.next(4);
	this->player.gold = 10;
	this->hitEntity(citizen, CombatResultSourceType::Melee);
	EXPECT_EQ(this->player.gold, 10 + gold);
	EXPECT_EQ(getActionTexts(this->reactions),
	          (std::vector<std::string> { "You find " + std::to_string(gold) + " gold on the body. (%d)" }));
	EXPECT_EQ(this->reactions.guardEncounters, (std::vector<bool> { true }));
	EXPECT_TRUE(this->reactions.sounds.empty()); // No clank for a kill.
}

TEST_F(CombatLogicTest, EnemyHitsLowerHealthFlashAndAlwaysSoundUnlessMissed)
{
	const EntityInstanceID human = this->create(this->humanDefID, Double3(1.0, 0.0, 0.0));

	// t = 128 and f = 53 for level 1 against level 1.
	this->dovraRandom.setState(findToHitState(128));
	this->hitPlayer(human);
	EXPECT_EQ(this->player.currentHealth, 50.0);
	EXPECT_EQ(getSoundNames(this->reactions), (std::vector<std::string> { "CLANK.VOC" }));

	// Without a weapon a human hits for 1 to 5.
	this->reactions.sounds.clear();
	this->reactions.hurtFlashSeconds.clear();
	Random replay(11);
	const int damage = 1 + replay.next(5);
	this->dovraRandom.setState(findToHitState(127));
	this->hitPlayer(human);
	EXPECT_EQ(this->player.currentHealth, 50.0 - damage);
	EXPECT_EQ(this->reactions.hurtFlashSeconds, (std::vector<double> { CombatLogic::PLAYER_HURT_SECONDS }));
	EXPECT_EQ(getSoundNames(this->reactions), (std::vector<std::string> { "UHIT.VOC" }));

	// Immune: no damage and no flash, but the sound still plays.
	this->reactions.sounds.clear();
	this->reactions.hurtFlashSeconds.clear();
	this->isImmuneToDamage = true;
	this->dovraRandom.setState(findToHitState(127));
	this->hitPlayer(human);
	EXPECT_EQ(this->player.currentHealth, 50.0 - damage);
	EXPECT_TRUE(this->reactions.hurtFlashSeconds.empty());
	EXPECT_EQ(getSoundNames(this->reactions), (std::vector<std::string> { "UHIT.VOC" }));

	// Health stops at 0.
	this->isImmuneToDamage = false;
	this->player.currentHealth = 0.5;
	this->dovraRandom.setState(findToHitState(0));
	this->hitPlayer(human);
	EXPECT_EQ(this->player.currentHealth, 0.0);
}

TEST_F(CombatLogicTest, ACreatureHitMayParalyseUnlessTheRaceResists)
{
	this->rig.exeData.entities.creatureDiseaseChances[PARALYZING_CREATURE_INDEX] = 100;
	const EntityInstanceID creature = this->create(this->creatureDefID, Double3(1.0, 0.0, 0.0));
	const uint32_t state = TestKit::findDovraState(
	    [](DovraRandom &r)
	    { return ((r.next() & 0xFF) == 0) && ((r.next() % 100) <= 100) && ((r.next() % 100) < 90) && ((r.next() % 6) == 5); });

	this->player.paralysisSeconds = 1.0;
	this->dovraRandom.setState(state);
	this->hitPlayer(creature);
	EXPECT_DOUBLE_EQ(this->player.paralysisSeconds, 6.0 * DovraCombatUtils::PARALYSIS_SECONDS_PER_STEP);

	this->player.paralysisSeconds = 0.0;
	this->player.raceID = 4;
	this->dovraRandom.setState(state);
	this->hitPlayer(creature);
	EXPECT_EQ(this->player.paralysisSeconds, 0.0);
}

TEST_F(CombatLogicTest, ASwingGathersAtMost16OfWhatItTouches)
{
	// 20 killable entities inside the box and one just touching it, plus a decoration that can't be hit.
	this->rig.addChunk(Int2(0, 0), 2);
	const Double3 center(10.0, 0.5, 10.0);
	std::vector<EntityInstanceID> ids;
	for (int i = 0; i < 20; i++)
	{
		ids.push_back(this->create(this->citizenDefID, center + Double3(0.01 * i, -0.5, 0.0)));
	}

	EntityInitInfo decoration;
	decoration.defID = this->citizenDefID;
	decoration.position = center;
	decoration.initialAnimStateIndex = 0;
	const EntityInstanceID unkillable = this->rig.create(decoration);
	ASSERT_LT(this->rig.entities->getEntity(unkillable).combatStateID, 0);

	TestKit::VoxelCollisionWorld voxels;
	voxels.addChunk(Int2(0, 0), 2);
	std::vector<GameState::VoxelHit> voxelHits;
	std::vector<EntityInstanceID> entityIDs;
	CombatLogic::gatherMeleeHits(center, 1.0, voxels.voxelChunks, *this->rig.entities, voxelHits, entityIDs);
	EXPECT_EQ(entityIDs, std::vector<EntityInstanceID>(ids.begin(), ids.begin() + 16));

	// Columns 9 and 10 on both axes; the box spans y 0.1 to 0.9, level 0 only.
	EXPECT_EQ(voxelHits.size(), 4u);
	for (const GameState::VoxelHit &hit : voxelHits)
	{
		EXPECT_TRUE(((hit.x == 9) || (hit.x == 10)) && ((hit.z == 9) || (hit.z == 10)) && (hit.y == 0) && (hit.flag == 0));
	}
}
