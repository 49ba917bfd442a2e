#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "World/MapGenerationLayers.h"
#include "kit/EntitySprites.h"
#include "kit/GameFolder.h"
#include "kit/GameTables.h"
#include "kit/ImgWriter.h"
#include "kit/LevelLayerKit.h"

#include "WorldTestUtils.h"

using WorldTest::captureStderr;

namespace
{
	// Flat lines of the test .INF; flats 29 and 30 are a city's streetlights.
	std::vector<std::string> makeFlatLines()
	{
		std::vector<std::string> lines =
		{
			"@FLATS",
			"RULERM.IMG", // 0
			"RULERF.IMG", // 1
			"*ITEM 15", "KEEPER.IMG", // 2
			"*ITEM 16", "NPC.IMG", // 3
			"*ITEM 85", "PATRON.IMG", // 4
			"*ITEM 3", "PILE.IMG", // 5
			"*ITEM 7", "LOCKED.IMG", // 6
			"*ITEM 8", "OPEN.IMG", // 7
			"*ITEM 1", "KEY.IMG", // 8
			"*ITEM 13", "QUEST.IMG Y:12", // 9
			"DECO.IMG F:69 Y:-3 S:7", // 10: flag bits 0, 2 and 6
			"*ITEM 73", "BOSS.IMG", // 11
			"*ITEM 60", "HUMAN.IMG", // 12
			"*ITEM 32", "RAT.IMG", // 13
			"NOFILE.IMG", // 14
			"*ITEM 31", "NPC.IMG F:64", // 15: flag bit 6
		};

		for (int i = 16; i < 29; i++)
		{
			lines.push_back("PAD.IMG");
		}

		lines.push_back("LIGHTON.IMG"); // 29
		lines.push_back("LIGHTOFF.IMG"); // 30
		return lines;
	}

	struct FlatFixture
	{
		TestKit::GameFolder folder;
		INFFile inf;
		TextureManager textureManager;
		EntityDefinitionLibrary entityDefLibrary;
		ExeData exeData;

		FlatFixture()
		{
			// The sprites of the creatures and human enemies the flats name.
			TestKit::plantEntitySprites(this->exeData);
			TestKit::writeEntitySpriteFiles(this->folder);

			for (const char *name : { "RULERM.IMG", "RULERF.IMG", "KEEPER.IMG", "NPC.IMG", "PATRON.IMG", "PILE.IMG", "LOCKED.IMG", "OPEN.IMG",
				"KEY.IMG", "QUEST.IMG", "DECO.IMG", "BOSS.IMG", "HUMAN.IMG", "RAT.IMG", "PAD.IMG", "LIGHTON.IMG", "LIGHTOFF.IMG" })
			{
				TestKit::ImgWriter::Image image;
				image.width = 64;
				image.height = 32;
				image.pixels.assign(64 * 32, 1);
				this->folder.writeFile(name, TestKit::ImgWriter::write(image));
			}

			this->inf = TestKit::makeInf(makeFlatLines());

			EntityAnimationDefinition bossAnim;
			bossAnim.setInitialStateName("Idle");
			bossAnim.addKeyframe(bossAnim.addKeyframeList(bossAnim.addState("Idle", 1.0, true), false), TextureAsset("LIBBOSS.CFA", 0), 2.0, 2.0);
			EntityDefinition boss;
			boss.initEnemyCreature(23, std::move(bossAnim));
			this->entityDefLibrary.addDefinition(EntityDefinitionKey::makeCreature(23), std::move(boss));
		}

		bool make(int flatIndex, MapType mapType, std::optional<DovraInteriorType> interiorType, EntityDefinition *outDef,
			std::optional<int> transitionDefID = std::nullopt, std::optional<bool> rulerIsMale = std::nullopt, std::string *log = nullptr)
		{
			bool success = false;
			const std::string captured = captureStderr([&]()
			{
				success = MapGeneration::tryMakeEntityDefFromDovraFlat(flatIndex, mapType, interiorType, transitionDefID, rulerIsMale, this->inf,
					TestKit::getCharacterClassLibrary(), this->entityDefLibrary, BinaryAssetLibrary::getInstance(), this->exeData,
					this->textureManager, outDef);
			});

			if (log != nullptr)
			{
				*log = captured;
			}

			return success;
		}
	};

	std::string getStateImage(const EntityDefinition &def, const char *stateName)
	{
		const std::optional<int> stateIndex = def.animDef.findStateIndex(stateName);
		if (!stateIndex.has_value())
		{
			return "<no state>";
		}

		const EntityAnimationDefinitionState &state = def.animDef.states[*stateIndex];
		const EntityAnimationDefinitionKeyframeList &list = def.animDef.keyframeLists[state.keyframeListsIndex];
		return def.animDef.keyframes[list.keyframesIndex].textureAsset.filename;
	}
}

TEST(MapGenerationFlatsTest, FlatsBecomeTheirKinds)
{
	FlatFixture fixture;

	struct Case
	{
		const char *name;
		int flatIndex;
		MapType mapType;
		std::optional<DovraInteriorType> interiorType;
		std::optional<int> transitionDefID;
		std::optional<bool> rulerIsMale;
		std::function<void(const EntityDefinition&)> check;
	};

	using IT = DovraInteriorType;
	const Case cases[] =
	{
		{ "tavern shopkeeper", 2, MapType::Interior, IT::Tavern, std::nullopt, std::nullopt, [](const EntityDefinition &d)
			{
				ASSERT_EQ(EntityDefinitionType::StaticNPC, d.type);
				EXPECT_EQ(StaticNpcEntityDefinitionType::Shopkeeper, d.staticNpc.type);
				EXPECT_EQ(2, d.staticNpc.shopkeeperType);
				EXPECT_EQ("KEEPER.IMG", getStateImage(d, "Idle"));
			} },
		{ "mages guild shopkeeper", 2, MapType::Interior, IT::MagesGuild, std::nullopt, std::nullopt, [](const EntityDefinition &d)
			{
				EXPECT_EQ(1, d.staticNpc.shopkeeperType);
			} },
		{ "item 15 in a house", 2, MapType::Interior, IT::House, std::nullopt, std::nullopt, [](const EntityDefinition &d)
			{
				EXPECT_EQ(EntityDefinitionType::Decoration, d.type);
			} },
		{ "item 15 in a city", 2, MapType::City, std::nullopt, std::nullopt, std::nullopt, [](const EntityDefinition &d)
			{
				EXPECT_EQ(EntityDefinitionType::Decoration, d.type);
			} },
		{ "item 15 in the wilderness", 2, MapType::Wilderness, std::nullopt, 4, std::nullopt, [](const EntityDefinition &d)
			{
				ASSERT_EQ(EntityDefinitionType::Transition, d.type);
				EXPECT_EQ(4, d.transition.transitionDefID);
			} },
		{ "personality", 3, MapType::Interior, IT::House, std::nullopt, std::nullopt, [](const EntityDefinition &d)
			{
				ASSERT_EQ(EntityDefinitionType::StaticNPC, d.type);
				EXPECT_EQ(StaticNpcEntityDefinitionType::General, d.staticNpc.type);
				EXPECT_EQ(6, d.staticNpc.personalityType);
			} },
		{ "last personality", 15, MapType::City, std::nullopt, std::nullopt, std::nullopt, [](const EntityDefinition &d)
			{
				EXPECT_EQ(10, d.staticNpc.personalityType);
				EXPECT_DOUBLE_EQ(64 * 1.92 / 128.0, d.animDef.keyframes[0].width);
			} },
		{ "tavern patron", 4, MapType::Interior, IT::Tavern, std::nullopt, std::nullopt, [](const EntityDefinition &d)
			{
				EXPECT_EQ(StaticNpcEntityDefinitionType::TavernPatron, d.staticNpc.type);
			} },
		{ "male ruler", 1, MapType::Interior, IT::Palace, std::nullopt, true, [](const EntityDefinition &d)
			{
				EXPECT_EQ(StaticNpcEntityDefinitionType::Ruler, d.staticNpc.type);
				EXPECT_EQ("RULERM.IMG", getStateImage(d, "Idle"));
			} },
		{ "female ruler", 0, MapType::Interior, IT::Palace, std::nullopt, false, [](const EntityDefinition &d)
			{
				EXPECT_EQ(StaticNpcEntityDefinitionType::Ruler, d.staticNpc.type);
				EXPECT_EQ("RULERF.IMG", getStateImage(d, "Idle"));
			} },
		{ "level pile", 5, MapType::Interior, IT::Dungeon, std::nullopt, std::nullopt, [](const EntityDefinition &d)
			{
				ASSERT_EQ(EntityDefinitionType::Container, d.type);
				EXPECT_EQ(ContainerEntityDefinitionType::Pile, d.container.type);
				EXPECT_TRUE(d.container.isLevelPile);
			} },
		{ "locked holder", 6, MapType::Interior, IT::Dungeon, std::nullopt, std::nullopt, [](const EntityDefinition &d)
			{
				EXPECT_EQ(ContainerEntityDefinitionType::Holder, d.container.type);
				EXPECT_TRUE(d.container.isLocked);
				EXPECT_STREQ("Unlocked", d.animDef.initialStateName);
				EXPECT_EQ("LOCKED.IMG", getStateImage(d, "Locked"));
				EXPECT_EQ("OPEN.IMG", getStateImage(d, "Unlocked"));
			} },
		{ "unlocked holder", 7, MapType::Interior, IT::Dungeon, std::nullopt, std::nullopt, [](const EntityDefinition &d)
			{
				EXPECT_FALSE(d.container.isLocked);
				EXPECT_STREQ("Unlocked", d.animDef.initialStateName);
				EXPECT_EQ("LOCKED.IMG", getStateImage(d, "Locked"));
			} },
		{ "key", 8, MapType::Interior, IT::Dungeon, std::nullopt, std::nullopt, [](const EntityDefinition &d)
			{
				ASSERT_EQ(EntityDefinitionType::Item, d.type);
				EXPECT_EQ(ItemEntityDefinitionType::Key, d.item.type);
			} },
		{ "quest item", 9, MapType::Interior, IT::Dungeon, std::nullopt, std::nullopt, [](const EntityDefinition &d)
			{
				EXPECT_EQ(ItemEntityDefinitionType::QuestItem, d.item.type);
				EXPECT_EQ(12, d.item.yOffset);
			} },
		{ "decoration", 10, MapType::Interior, IT::Dungeon, std::nullopt, std::nullopt, [](const EntityDefinition &d)
			{
				ASSERT_EQ(EntityDefinitionType::Decoration, d.type);
				EXPECT_EQ(-3, d.decoration.yOffset);
				EXPECT_EQ(3.84, d.decoration.scale); // Bit 2 wins over bit 6.
				EXPECT_TRUE(d.decoration.flatFlagBit0);
				EXPECT_FALSE(d.decoration.flatFlagBit1);
				EXPECT_FALSE(d.decoration.isStreetlight);
				EXPECT_EQ(7, d.decoration.flatModifierS);
				EXPECT_STREQ("Idle", d.animDef.initialStateName);
				EXPECT_DOUBLE_EQ(64 * 3.84 / 128.0, d.animDef.keyframes[0].width);
				EXPECT_DOUBLE_EQ(32 * 3.84 / 128.0, d.animDef.keyframes[0].height);
				EXPECT_EQ(0, d.animDef.keyframes[0].linearizedIndex);
			} },
		{ "streetlight", 29, MapType::City, std::nullopt, std::nullopt, std::nullopt, [](const EntityDefinition &d)
			{
				EXPECT_TRUE(d.decoration.isStreetlight);
				EXPECT_EQ("LIGHTOFF.IMG", getStateImage(d, "Idle"));
				EXPECT_EQ("LIGHTON.IMG", getStateImage(d, "Activated"));
			} },
		{ "flat 29 outside a city", 29, MapType::Interior, IT::Dungeon, std::nullopt, std::nullopt, [](const EntityDefinition &d)
			{
				EXPECT_FALSE(d.decoration.isStreetlight);
				EXPECT_EQ("LIGHTON.IMG", getStateImage(d, "Idle"));
				EXPECT_EQ("<no state>", getStateImage(d, "Activated"));
			} },
		{ "final boss from the library", 11, MapType::Interior, IT::Dungeon, std::nullopt, std::nullopt, [](const EntityDefinition &d)
			{
				ASSERT_EQ(EntityDefinitionType::Enemy, d.type);
				EXPECT_EQ(23, d.enemy.creatureIndex);
				EXPECT_EQ("LIBBOSS.CFA", getStateImage(d, "Idle"));
			} },
		{ "human enemy", 12, MapType::Interior, IT::Dungeon, std::nullopt, std::nullopt, [](const EntityDefinition &d)
			{
				ASSERT_EQ(EntityDefinitionType::Enemy, d.type);
				EXPECT_EQ(EnemyEntityDefinitionType::Human, d.enemy.type);
				EXPECT_TRUE(d.enemy.male);
				EXPECT_EQ(5, d.enemy.charClassDefID);
				// Class 5 wears chain at most: type "CHN", male files, direction 1 first.
				EXPECT_EQ("0CHN1.CFA", getStateImage(d, "Idle"));
				EXPECT_EQ(4, d.animDef.stateCount);
				EXPECT_EQ(0, d.animDef.keyframes[0].linearizedIndex);
			} },
	};

	for (const Case &c : cases)
	{
		EntityDefinition def;
		std::string log;
		ASSERT_TRUE(fixture.make(c.flatIndex, c.mapType, c.interiorType, &def, c.transitionDefID, c.rulerIsMale, &log)) << c.name << ": " << log;
		SCOPED_TRACE(c.name);
		c.check(def);
	}

}

TEST(MapGenerationFlatsTest, FlatsThatCantBePlacedAreSkippedWithAWarning)
{
	FlatFixture fixture;

	struct Case
	{
		const char *name;
		int flatIndex;
		MapType mapType;
		std::optional<DovraInteriorType> interiorType;
		std::optional<bool> rulerIsMale;
		bool spritesMissing; // The final boss's files and the human enemies' attack files.
		std::vector<std::string> warnings;
	};

	const Case cases[] =
	{
		{ "missing image", 14, MapType::Interior, DovraInteriorType::Dungeon, std::nullopt, false,
			{ "Warning: Couldn't get static anim texture file metadata for \"NOFILE.IMG\".", "Warning: Couldn't add idle anim state for ID \"14\".",
				"Warning: Couldn't make static entity anims for flat 14." } },
		{ "creature missing from the library", 13, MapType::Interior, DovraInteriorType::Dungeon, std::nullopt, false,
			{ "Warning: Couldn't get creature definition 0 from library." } },
		{ "failing creature animation", 11, MapType::Interior, DovraInteriorType::Dungeon, std::nullopt, true,
			{ "Warning: Couldn't add attack anim for creature ID \"24\".", "Warning: Couldn't make dynamic entity anims for flat 11." } },
		{ "failing human animation", 12, MapType::Interior, DovraInteriorType::Dungeon, std::nullopt, true,
			{ "Warning: Couldn't add attack anim for character class \"5\".", "Warning: Couldn't make dynamic entity anims for flat 12." } },
		{ "palace flat without the ruler's sex", 0, MapType::Interior, DovraInteriorType::Palace, std::nullopt, false,
			{ "Warning: Palace FLAT 0 needs the ruler's sex" } },
		{ "wilderness entrance flat without a transition", 2, MapType::Wilderness, std::nullopt, std::nullopt, false,
			{ "Warning: Wilderness FLAT 2 is an entrance without a transition here." } },
		{ "flat the .INF doesn't have", 31, MapType::City, std::nullopt, std::nullopt, false, { "Warning: FLAT 31 isn't in the .INF's 31 flats." } },
		{ "streetlights in a city without flat 30", 29, MapType::City, std::nullopt, std::nullopt, false, {} },
	};

	ExeDataEntities &entities = fixture.exeData.entities;
	const std::string bossFilename = entities.creatureAnimationFilenames[23];
	const std::string attackTemplate = entities.humanFilenameTemplates[1];
	for (const Case &c : cases)
	{
		entities.creatureAnimationFilenames[23] = c.spritesMissing ? "GONE@.CFA" : bossFilename;
		entities.humanFilenameTemplates[1] = c.spritesMissing ? "#XXXGONE@.CFA" : attackTemplate;
		INFFile shortInf;
		const bool withoutFlat30 = c.warnings.empty();
		if (withoutFlat30)
		{
			std::vector<std::string> lines = makeFlatLines();
			lines.pop_back();
			shortInf = TestKit::makeInf(lines);
			std::swap(shortInf, fixture.inf);
		}

		EntityDefinition def;
		std::string log;
		EXPECT_FALSE(fixture.make(c.flatIndex, c.mapType, c.interiorType, &def, std::nullopt, c.rulerIsMale, &log)) << c.name;
		for (const std::string &warning : c.warnings)
		{
			EXPECT_NE(std::string::npos, log.find(warning)) << c.name << ": " << log;
		}

		if (withoutFlat30)
		{
			EXPECT_NE(std::string::npos, log.find("Warning: Couldn't add streetlight idle anim state for ID \"30\".")) << log;
			std::swap(shortInf, fixture.inf);
		}
	}
}
