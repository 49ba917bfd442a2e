#include <memory>
#include <string>

#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "Entities/CreatureDefinitionLibrary.h"
#include "Entities/EntityDefinition.h"
#include "Entities/EntityUtils.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/GameTables.h"
#include "kit/TestPatterns.h"

namespace
{
	std::unique_ptr<ExeData> makeCreatureExeData()
	{
		auto exeData = std::make_unique<ExeData>();
		TestKit::readImageExeData(*exeData);
		return exeData;
	}

	EntityAnimationDefinition makeIdleAnim()
	{
		EntityAnimationDefinition animDef;
		animDef.setInitialStateName("Idle");
		animDef.addKeyframe(animDef.addKeyframeList(animDef.addState("Idle", 1.0, true), false), TextureAsset("A.CFA", 0), 1.0, 1.0);
		return animDef;
	}
} // namespace

TEST(CreatureDefinitionLibraryTest, RecordsFromTheExecutablesTables)
{
	std::unique_ptr<ExeData> exeData = makeCreatureExeData();
	ExeDataEntities &entities = exeData->entities;
	entities.creatureNames[4] = "Creature Five";
	entities.finalBossName = "The Last One";
	entities.creatureLevels[4] = static_cast<int8_t>(-56); // Unsigned bytes: 200.
	entities.creatureSounds[4] = 3;
	entities.creatureHasNoCorpse[4] = 1;
	entities.creatureYOffsets[4] = -7;
	entities.creatureLootChances[4] = 0x01020304;
	entities.creatureLootChances[23] = 0x7F7F7F7F;

	CreatureDefinitionLibrary library;
	library.init(*exeData);
	ASSERT_EQ(24, library.getDefinitionCount());

	const CreatureDefinition &five = library.getDefinition(4);
	EXPECT_STREQ("Creature Five", five.name);
	EXPECT_EQ(200, five.level);
	EXPECT_EQ(entities.creatureHitPoints[4].first, five.hitPoints[0]);
	EXPECT_EQ(entities.creatureHitPoints[4].second, five.hitPoints[1]);
	EXPECT_EQ(3, five.sound);
	EXPECT_EQ(entities.creatureSoundNames[3], five.soundName);
	EXPECT_EQ(entities.creatureDamages[4].second, five.damage[1]);
	EXPECT_EQ(entities.creatureScales[4], five.scale);
	EXPECT_EQ(-7, five.yOffset);
	EXPECT_FALSE(five.hasCorpse);
	EXPECT_EQ(entities.creatureAttributes[4][7], five.attributes[7]);
	EXPECT_EQ(0x01020304, five.lootChance);
	EXPECT_TRUE(library.getDefinition(5).hasCorpse == (entities.creatureHasNoCorpse[5] == 0));

	// The final boss is named by its own text and carries no loot.
	const CreatureDefinition &boss = library.getDefinition(23);
	EXPECT_STREQ("The Last One", boss.name);
	EXPECT_EQ(0, boss.lootChance);

	for (int i = 0; i < 24; i++)
	{
		EXPECT_EQ((i == 11) || (i == 14), library.getDefinition(i).ghost) << i;
	}
}

TEST(CreatureDefinitionLibraryTest, ASoundPastTheSoundNamesHasNoName)
{
	std::unique_ptr<ExeData> exeData = makeCreatureExeData();
	exeData->entities.creatureSounds[2] = 26;
	CreatureDefinitionLibrary library;
	const std::string log = TestKit::captureStderr([&]() { library.init(*exeData); });
	EXPECT_NE(std::string::npos, log.find("Error: Creature 2 has sound 26, past the 26 sound names; it has no sound name.")) << log;
	EXPECT_STREQ("", library.getDefinition(2).soundName);
	EXPECT_EQ(24, library.getDefinitionCount());
}

TEST(EntityUtilsTest, GhostsAndDisplayNames)
{
	std::unique_ptr<ExeData> exeData = makeCreatureExeData();
	exeData->entities.finalBossName = "The Last One";
	CreatureDefinitionLibrary::getInstance().init(*exeData);
	const CharacterClassLibrary &classes = TestKit::getCharacterClassLibrary();

	for (int i = 0; i < 24; i++)
	{
		EntityDefinition creature;
		creature.initEnemyCreature(i, makeIdleAnim());
		EXPECT_EQ((i == 11) || (i == 14), EntityUtils::isGhost(creature)) << i;
	}

	EntityDefinition boss, human, citizen, decoration;
	boss.initEnemyCreature(23, makeIdleAnim());
	human.initEnemyHuman(false, 11, makeIdleAnim());
	citizen.initCitizen(true, 1, makeIdleAnim());
	decoration.initDecoration(0, 1.0, false, false, false, false, false, 0, makeIdleAnim());
	EXPECT_FALSE(EntityUtils::isGhost(human));
	EXPECT_FALSE(EntityUtils::isGhost(citizen));
	EXPECT_FALSE(EntityUtils::isGhost(decoration));

	std::string name = "unchanged";
	EXPECT_TRUE(EntityUtils::tryGetDisplayName(boss, classes, &name));
	EXPECT_EQ("The Last One", name);
	EXPECT_TRUE(EntityUtils::tryGetDisplayName(human, classes, &name));
	EXPECT_EQ(classes.getDefinition(11).name, name);
	name = "unchanged";
	EXPECT_FALSE(EntityUtils::tryGetDisplayName(citizen, classes, &name));
	EXPECT_EQ("unchanged", name);
}
