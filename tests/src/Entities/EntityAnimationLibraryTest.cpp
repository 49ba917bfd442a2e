#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Entities/EntityAnimationLibrary.h"
#include "debug/Debug.h"
#include "kit/GameTables.h"
#include "kit/TestPatterns.h"

#include "AnimTestUtils.h"

using AnimTest::describe;
using AnimTest::describeList;
using AnimTest::getList;

namespace
{
	std::string getFirstFile(const EntityAnimationDefinition &animDef)
	{
		return animDef.keyframes[0].textureAsset.filename;
	}
} // namespace

TEST(EntityAnimationLibraryTest, BuildsEveryLevelIndependentEntityInOrder)
{
	AnimTest::SpriteFixture fixture;
	EntityAnimationLibrary library;
	library.init(*fixture.exeData, TestKit::getCharacterClassLibrary(), fixture.textureManager);

	// 24 creatures, two per class, six citizens, the drop container and 28 effects.
	ASSERT_EQ(24 + 36 + 6 + 1 + 28, library.getDefinitionCount());
	for (int i = 0; i < 24; i++)
	{
		EXPECT_EQ(i, library.getCreatureAnimDefID(i));
	}

	EXPECT_EQ("CRT241.CFA", getFirstFile(library.getDefinition(23)));
	for (int charClassID = 0; charClassID < 18; charClassID++)
	{
		EXPECT_EQ(24 + (2 * charClassID), library.getHumanEnemyAnimDefID(true, charClassID));
		EXPECT_EQ(25 + (2 * charClassID), library.getHumanEnemyAnimDefID(false, charClassID));
	}

	// Men of climate c read the citizen files of 2 - c, women those of c.
	const char *citizenFiles[] = { "MCZ2", "FCZ0", "MCZ1", "FCZ1", "MCZ0", "FCZ2" };
	for (int climateType = 0; climateType < 3; climateType++)
	{
		for (const bool male : { true, false })
		{
			const int defID = library.getCitizenAnimDefID(male, climateType);
			EXPECT_EQ(60 + (2 * climateType) + (male ? 0 : 1), defID);
			const EntityAnimationDefinition &animDef = library.getDefinition(defID);
			const std::string file = std::string(citizenFiles[defID - 60]) + "1.CFA";
			ASSERT_EQ(2, animDef.stateCount);
			EXPECT_STREQ("Idle", animDef.initialStateName);
			EXPECT_EQ(describe(file, { 6, 7, 8 }), describeList(animDef, getList(animDef, "Idle", 0)));
			EXPECT_EQ(describe(file, { 0, 1, 2, 3, 4, 5 }), describeList(animDef, getList(animDef, "Walk", 0)));
			EXPECT_DOUBLE_EQ(1.0, animDef.states[0].seconds);
			EXPECT_DOUBLE_EQ(0.5, animDef.states[1].seconds);
		}
	}

	// The dropped items show all of "EQUIPMEN.IMG" for no time at all.
	EXPECT_EQ(66, library.getPlayerItemDropContainerAnimDefID());
	const EntityAnimationDefinition &drop = library.getDefinition(66);
	ASSERT_EQ(1, drop.stateCount);
	EXPECT_EQ(0.0, drop.states[0].seconds);
	EXPECT_FALSE(drop.states[0].isLooping);
	EXPECT_EQ(TextureAsset("EQUIPMEN.IMG"), drop.keyframes[0].textureAsset);
	EXPECT_EQ(16.0 / 128.0, drop.keyframes[0].width);
	EXPECT_EQ(12.0 / 128.0, drop.keyframes[0].height);

	struct VfxCase
	{
		VfxEntityAnimationType type;
		int index;
		int defID;
		const char *file;
		bool isLooping;
	};

	const VfxCase vfxCases[] = {
		{ VfxEntityAnimationType::SpellProjectile, 0, 67, "FX12.CFA", true },
		{ VfxEntityAnimationType::SpellProjectile, 11, 78, "FX23.CFA", true },
		{ VfxEntityAnimationType::SpellExplosion, 3, 82, "FX03.CFA", false },
		{ VfxEntityAnimationType::MeleeStrike, 2, 93, "FX26.CFA", false },
		{ VfxEntityAnimationType::BowProjectile, 0, 94, "ARROW02.CFA", true },
		{ VfxEntityAnimationType::BowProjectile, 7, 94, "ARROW02.CFA", true },
	};

	for (const VfxCase &c : vfxCases)
	{
		const int defID = library.getVfxAnimDefID(c.type, c.index);
		EXPECT_EQ(c.defID, defID) << c.file;
		EXPECT_EQ(c.file, getFirstFile(library.getDefinition(defID)));
		EXPECT_EQ(c.isLooping, library.getDefinition(defID).states[0].isLooping) << c.file;
	}

	// Melee strikes aren't made taller: 24 texels give 18 after the 200 / 256 step.
	EXPECT_EQ(18.0 / 128.0, library.getDefinition(93).keyframes[0].height);
	EXPECT_GT(library.getDefinition(82).keyframes[0].height, 18.0 / 128.0);
}

TEST(EntityAnimationLibraryTest, AnimationsThatCantBeBuiltHaveNoEntry)
{
	AnimTest::SpriteFixture fixture;
	fixture.breakFile("CRT036.CFA"); // Creature 3's death.
	fixture.breakFile("1MAGA1.CFA"); // The attack of women of type 4: class 3 alone.
	fixture.breakFile("FX05.CFA");
	fixture.breakFile("EQUIPMEN.IMG");

	EntityAnimationLibrary library;
	const std::string log =
	    TestKit::captureStderr([&]() { library.init(*fixture.exeData, TestKit::getCharacterClassLibrary(), fixture.textureManager); });

	const char *messages[] = {
		"Error: Couldn't create animation definition for creature 3.",
		"Error: Couldn't create animation definition for female human enemy 3.",
		"Error: Couldn't create VFX animation definition for spell explosion \"FX05.CFA\".",
		"Warning: Couldn't get player item drop container anim texture file metadata for \"EQUIPMEN.IMG\".",
		"Error: Couldn't create animation definition for player item drop container \"EQUIPMEN.IMG\".",
	};

	for (const char *message : messages)
	{
		EXPECT_NE(std::string::npos, log.find(message)) << message << "\n" << log;
	}

	EXPECT_FALSE(library.tryGetCreatureAnimDefID(2).has_value());
	EXPECT_EQ(2, library.getCreatureAnimDefID(3));
	EXPECT_FALSE(library.tryGetHumanEnemyAnimDefID(true, 3).has_value()); // Both sexes or neither.
	EXPECT_FALSE(library.tryGetHumanEnemyAnimDefID(false, 3).has_value());
	EXPECT_EQ(library.getHumanEnemyAnimDefID(false, 2) + 1, library.getHumanEnemyAnimDefID(true, 4));
	EXPECT_FALSE(library.tryGetVfxAnimDefID(VfxEntityAnimationType::SpellExplosion, 5).has_value());
	EXPECT_EQ("FX06.CFA", getFirstFile(library.getDefinition(library.getVfxAnimDefID(VfxEntityAnimationType::SpellExplosion, 6))));

	// The drop container keeps its entry, with no state.
	EXPECT_EQ(0, library.getDefinition(library.getPlayerItemDropContainerAnimDefID()).stateCount);
	EXPECT_EQ(23 + 34 + 6 + 1 + 27, library.getDefinitionCount());

	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(library.getCreatureAnimDefID(2), testing::ExitedWithCode(1), TestKit::escapeRegex("iter != this->creatureDefIDs.end()"));
	EXPECT_EXIT(library.getHumanEnemyAnimDefID(true, 3), testing::ExitedWithCode(1),
	            TestKit::escapeRegex("iter != this->humanEnemyDefIDs.end()"));
	EXPECT_EXIT(library.getDefinition(91), testing::ExitedWithCode(1), TestKit::escapeRegex("Index '91' out of bounds."));
}
