#include <functional>
#include <string>

#include "gtest/gtest.h"

#include "Entities/EntityAnimationDefinition.h"
#include "Entities/EntityDefinition.h"
#include "Entities/EntityDefinitionKey.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "debug/Debug.h"
#include "kit/TestPatterns.h"

namespace
{
	// One state of `listCount` lists of `keyframesPerList` keyframes.
	void addState(EntityAnimationDefinition &animDef, const char *name, int listCount, int keyframesPerList)
	{
		const int stateIndex = animDef.addState(name, 0.5, true);
		ASSERT_GE(stateIndex, 0);
		for (int i = 0; i < listCount; i++)
		{
			const int listIndex = animDef.addKeyframeList(stateIndex, i >= 5);
			for (int j = 0; j < keyframesPerList; j++)
			{
				animDef.addKeyframe(listIndex, TextureAsset(std::string(name) + ".CFA", j), 0.5, 0.75);
			}
		}
	}

	EntityAnimationDefinition makeIdleAnim(const char *filename)
	{
		EntityAnimationDefinition animDef;
		animDef.setInitialStateName("Idle");
		const int listIndex = animDef.addKeyframeList(animDef.addState("Idle", 0.0, true), false);
		animDef.addKeyframe(listIndex, TextureAsset(filename, 0), 1.0, 1.0);
		return animDef;
	}
}

TEST(EntityAnimationDefinitionTest, StatesListsAndLinearizedIndices)
{
	EntityAnimationDefinition animDef;
	addState(animDef, "Idle", 8, 1);
	addState(animDef, "Walk", 8, 6);
	ASSERT_EQ(2, animDef.stateCount);
	EXPECT_EQ(16, animDef.keyframeListCount);
	EXPECT_EQ(56, animDef.keyframeCount);
	EXPECT_EQ(8, animDef.states[1].keyframeListsIndex);
	EXPECT_EQ(14, animDef.keyframeLists[9].keyframesIndex); // After 8 single keyframes and one list of 6.
	EXPECT_EQ(-1, animDef.keyframes[0].linearizedIndex);

	animDef.populateLinearizedIndices();
	for (int i = 0; i < animDef.keyframeCount; i++)
	{
		EXPECT_EQ(i, animDef.keyframes[i].linearizedIndex);
	}

	EXPECT_EQ(1, animDef.findStateIndex("walk"));
	EXPECT_EQ(0, animDef.findStateIndex("IDLE"));
	EXPECT_FALSE(animDef.findStateIndex("").has_value());
	EXPECT_FALSE(animDef.findStateIndex("Idl").has_value());
}

TEST(EntityAnimationDefinitionTest, BadAddsAreLoggedAndChangeNothing)
{
	EntityAnimationDefinition animDef;
	for (int i = 0; i < EntityAnimationDefinition::MAX_STATES; i++)
	{
		ASSERT_EQ(i, animDef.addState(("S" + std::to_string(i)).c_str(), 0.0, false));
	}

	struct Case
	{
		const char *name;
		std::function<void()> call;
		const char *message;
	};

	const Case cases[] =
	{
		{ "ninth state", [&]() { EXPECT_EQ(-1, animDef.addState("Extra", 0.0, false)); }, "Error: Can't add any more animation states." },
		{ "empty name", [&]() { EXPECT_EQ(-1, animDef.addState("", 0.0, false)); }, "Error: Can't add animation state with no name." },
		{ "negative period", [&]() { EXPECT_EQ(-1, animDef.addState("N", -1.0, false)); }, "Error: Can't add animation state with negative period." },
		{ "bad state", [&]() { EXPECT_EQ(-1, animDef.addKeyframeList(8, false)); }, "Error: Invalid state index 8." },
		{ "bad list", [&]() { animDef.addKeyframe(0, TextureAsset("A.IMG"), 1.0, 1.0); }, "Error: Invalid keyframe list index 0." },
	};

	for (const Case &c : cases)
	{
		const std::string log = TestKit::captureStderr(c.call);
		EXPECT_NE(std::string::npos, log.find(c.message)) << c.name << ": " << log;
	}

	EXPECT_EQ(8, animDef.stateCount);
	EXPECT_EQ(0, animDef.keyframeListCount);
	EXPECT_EQ(0, animDef.keyframeCount);
}

TEST(EntityAnimationDefinitionTest, EqualityIgnoresLinearizedIndicesOnly)
{
	EntityAnimationDefinition a = makeIdleAnim("A.IMG");
	EntityAnimationDefinition b = makeIdleAnim("A.IMG");
	b.populateLinearizedIndices();
	EXPECT_TRUE(a == b);

	EntityAnimationDefinition wider = makeIdleAnim("A.IMG");
	wider.keyframes[0].width = 1.5;
	EXPECT_FALSE(a == wider);

	EntityAnimationDefinition otherStart = makeIdleAnim("A.IMG");
	otherStart.setInitialStateName("Walk");
	EXPECT_FALSE(a == otherStart);
	EXPECT_FALSE(a == makeIdleAnim("B.IMG"));
}

TEST(EntityDefinitionTest, EqualityByKind)
{
	struct Case
	{
		const char *name;
		std::function<void(EntityDefinition&)> initA, initB;
		bool equal;
	};

	const Case cases[] =
	{
		{ "piles whatever their level flag", [](EntityDefinition &d) { d.initContainerPile(true, makeIdleAnim("P.IMG")); },
			[](EntityDefinition &d) { d.initContainerPile(false, makeIdleAnim("P.IMG")); }, true },
		{ "holders by lock", [](EntityDefinition &d) { d.initContainerHolder(true, makeIdleAnim("H.IMG")); },
			[](EntityDefinition &d) { d.initContainerHolder(false, makeIdleAnim("H.IMG")); }, false },
		{ "quest items by y offset", [](EntityDefinition &d) { d.initItemQuestItem(3, makeIdleAnim("Q.IMG")); },
			[](EntityDefinition &d) { d.initItemQuestItem(4, makeIdleAnim("Q.IMG")); }, false },
		{ "keys", [](EntityDefinition &d) { d.initItemKey(makeIdleAnim("K.IMG")); },
			[](EntityDefinition &d) { d.initItemKey(makeIdleAnim("K.IMG")); }, true },
		{ "key against quest item", [](EntityDefinition &d) { d.initItemKey(makeIdleAnim("K.IMG")); },
			[](EntityDefinition &d) { d.initItemQuestItem(0, makeIdleAnim("K.IMG")); }, false },
		{ "rulers", [](EntityDefinition &d) { d.initStaticNpcRuler(makeIdleAnim("R.IMG")); },
			[](EntityDefinition &d) { d.initStaticNpcRuler(makeIdleAnim("R.IMG")); }, true },
		{ "shopkeepers by shop", [](EntityDefinition &d) { d.initStaticNpcShopkeeper(1, makeIdleAnim("S.IMG")); },
			[](EntityDefinition &d) { d.initStaticNpcShopkeeper(2, makeIdleAnim("S.IMG")); }, false },
		{ "decorations by scale", [](EntityDefinition &d) { d.initDecoration(1, 1.92, true, false, true, false, true, 5, makeIdleAnim("D.IMG")); },
			[](EntityDefinition &d) { d.initDecoration(1, 3.84, true, false, true, false, true, 5, makeIdleAnim("D.IMG")); }, false },
		{ "decorations by light", [](EntityDefinition &d) { d.initDecoration(1, 1.0, true, false, true, false, true, 5, makeIdleAnim("D.IMG")); },
			[](EntityDefinition &d) { d.initDecoration(1, 1.0, true, false, true, false, true, 0, makeIdleAnim("D.IMG")); }, false },
		{ "same decoration, other image", [](EntityDefinition &d) { d.initDecoration(0, 1.0, false, false, false, false, false, 0, makeIdleAnim("D.IMG")); },
			[](EntityDefinition &d) { d.initDecoration(0, 1.0, false, false, false, false, false, 0, makeIdleAnim("E.IMG")); }, false },
		{ "human enemies by sex", [](EntityDefinition &d) { d.initEnemyHuman(true, 3, makeIdleAnim("M.CFA")); },
			[](EntityDefinition &d) { d.initEnemyHuman(false, 3, makeIdleAnim("M.CFA")); }, false },
		{ "transitions by definition", [](EntityDefinition &d) { d.initTransition(2, makeIdleAnim("T.IMG")); },
			[](EntityDefinition &d) { d.initTransition(2, makeIdleAnim("T.IMG")); }, true },
	};

	for (const Case &c : cases)
	{
		EntityDefinition a, b;
		c.initA(a);
		c.initB(b);
		EXPECT_EQ(c.equal, a == b) << c.name;
	}
}

TEST(EntityDefinitionTest, CitizenPersonalityIsRefused)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(
		{
			EntityDefinition def;
			def.initStaticNpcGeneral(EntityDefinition::PERSONALITY_CITIZEN, EntityAnimationDefinition());
		},
		testing::ExitedWithCode(1), TestKit::escapeRegex("type != DovraNpcPersonalityType::Citizen"));
}

TEST(EntityDefinitionLibraryTest, KeysFindTheirDefinitionsAndRepeatsAreRefused)
{
	EntityDefinitionLibrary library;
	EntityDefinitionKey creature, male, female, citizen;
	creature.initCreature(23);
	male.initHumanEnemy(true, 1);
	female.initHumanEnemy(false, 1);
	citizen.initCitizen(true, 1);

	EntityDefinition boss;
	boss.initEnemyCreature(23, makeIdleAnim("BOSS.CFA"));
	library.addDefinition(EntityDefinitionKey(creature), EntityDefinition(boss));
	EntityDefinition maleDef;
	maleDef.initEnemyHuman(true, 1, makeIdleAnim("M.CFA"));
	library.addDefinition(EntityDefinitionKey(male), std::move(maleDef));

	EntityDefinition other;
	other.initEnemyCreature(5, makeIdleAnim("OTHER.CFA"));
	const std::string log = TestKit::captureStderr([&]() { library.addDefinition(EntityDefinitionKey(creature), std::move(other)); });
	EXPECT_NE(std::string::npos, log.find("Warning: Already added entity definition (0).")) << log;

	ASSERT_EQ(2, library.getDefinitionCount());
	EXPECT_TRUE(library.getDefinition(0) == boss);

	int id = -5;
	EXPECT_TRUE(library.tryGetDefinitionID(EntityDefinitionKey::makeCreature(23), &id));
	EXPECT_EQ(0, id);
	EXPECT_TRUE(library.tryGetDefinitionID(male, &id));
	EXPECT_EQ(1, id);
	id = -5;
	EXPECT_FALSE(library.tryGetDefinitionID(female, &id));
	EXPECT_FALSE(library.tryGetDefinitionID(citizen, &id));
	EXPECT_FALSE(library.tryGetDefinitionID(EntityDefinitionKey::makeCreature(22), &id));
	EXPECT_EQ(-5, id);
}
