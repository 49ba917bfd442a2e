#include <optional>
#include <string>

#include "gtest/gtest.h"

#include "Entities/EntityAnimationLibrary.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "kit/GameTables.h"
#include "kit/TestPatterns.h"

#include "AnimTestUtils.h"

namespace
{
	std::optional<int> findID(const EntityDefinitionLibrary &library, const EntityDefinitionKey &key)
	{
		int id = -1;
		if (!library.tryGetDefinitionID(key, &id))
		{
			return std::nullopt;
		}

		return id;
	}

	EntityDefinitionKey makeHumanEnemyKey(bool male, int charClassID)
	{
		EntityDefinitionKey key;
		key.initHumanEnemy(male, charClassID);
		return key;
	}

	EntityDefinitionKey makeCitizenKey(bool male, int climateType)
	{
		EntityDefinitionKey key;
		key.initCitizen(male, climateType);
		return key;
	}

	EntityDefinitionKey makeContainerKey(bool isPlayerItemDrop)
	{
		EntityDefinitionKey key;
		key.initContainer(isPlayerItemDrop);
		return key;
	}

	EntityDefinitionKey makeVfxKey(VfxEntityAnimationType type, int index)
	{
		EntityDefinitionKey key;
		key.initVfx(type, index);
		return key;
	}
} // namespace

TEST(EntityDefinitionLibraryInitTest, DefinitionsInOrderUnderTheirKeys)
{
	AnimTest::SpriteFixture fixture;
	EntityAnimationLibrary animLibrary;
	animLibrary.init(*fixture.exeData, TestKit::getCharacterClassLibrary(), fixture.textureManager);
	EntityDefinitionLibrary library;
	library.init(TestKit::getCharacterClassLibrary(), animLibrary);
	ASSERT_EQ(95, library.getDefinitionCount());

	using VT = VfxEntityAnimationType;
	const std::pair<EntityDefinitionKey, std::optional<int>> cases[] = {
		{ EntityDefinitionKey::makeCreature(0), 0 },
		{ EntityDefinitionKey::makeCreature(23), 23 },
		{ makeHumanEnemyKey(true, 0), 24 },
		{ makeHumanEnemyKey(false, 0), 25 },
		{ makeHumanEnemyKey(false, 17), 59 },
		{ makeCitizenKey(true, 0), 60 },
		{ makeCitizenKey(false, 2), 65 },
		{ makeContainerKey(true), 66 },
		{ makeContainerKey(false), std::nullopt },
		{ makeVfxKey(VT::SpellProjectile, 0), 67 },
		{ makeVfxKey(VT::SpellExplosion, 3), 82 },
		{ makeVfxKey(VT::MeleeStrike, 0), 91 },
		{ makeVfxKey(VT::BowProjectile, 0), 94 },
		{ makeVfxKey(VT::BowProjectile, 1), std::nullopt },
	};

	for (const auto &[key, expectedID] : cases)
	{
		const std::optional<int> id = findID(library, key);
		EXPECT_EQ(expectedID, id) << static_cast<int>(key.type) << " expected " << expectedID.value_or(-1);
		if (id.has_value())
		{
			// Each definition carries a copy of the animation library's entry at the same position.
			EXPECT_TRUE(library.getDefinition(*id).animDef == animLibrary.getDefinition(*id)) << *id;
		}
	}

	const EntityDefinition &creature = library.getDefinition(23);
	EXPECT_EQ(EntityDefinitionType::Enemy, creature.type);
	EXPECT_EQ(EnemyEntityDefinitionType::Creature, creature.enemy.type);
	EXPECT_EQ(23, creature.enemy.creatureIndex);

	const EntityDefinition &woman = library.getDefinition(59);
	EXPECT_EQ(EnemyEntityDefinitionType::Human, woman.enemy.type);
	EXPECT_FALSE(woman.enemy.male);
	EXPECT_EQ(17, woman.enemy.charClassDefID);

	const EntityDefinition &citizen = library.getDefinition(65);
	EXPECT_EQ(EntityDefinitionType::Citizen, citizen.type);
	EXPECT_FALSE(citizen.citizen.male);
	EXPECT_EQ(2, citizen.citizen.climateType);

	const EntityDefinition &drop = library.getDefinition(66);
	EXPECT_EQ(EntityDefinitionType::Container, drop.type);
	EXPECT_EQ(ContainerEntityDefinitionType::Pile, drop.container.type);
	EXPECT_FALSE(drop.container.isLevelPile);

	const EntityDefinition &explosion = library.getDefinition(82);
	EXPECT_EQ(EntityDefinitionType::Vfx, explosion.type);
	EXPECT_EQ(VT::SpellExplosion, explosion.vfx.type);
	EXPECT_EQ(3, explosion.vfx.index);
	EXPECT_EQ("FX03.CFA", explosion.animDef.keyframes[0].textureAsset.filename);
}

TEST(EntityDefinitionLibraryInitTest, EntitiesWithoutAnAnimationGetNoDefinition)
{
	AnimTest::SpriteFixture fixture;
	fixture.breakFile("CRT036.CFA");
	fixture.breakFile("1MAGA1.CFA");
	fixture.breakFile("ARROW02.CFA");
	EntityAnimationLibrary animLibrary;
	EntityDefinitionLibrary library;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    animLibrary.init(*fixture.exeData, TestKit::getCharacterClassLibrary(), fixture.textureManager);
		    library.init(TestKit::getCharacterClassLibrary(), animLibrary);
	    });

	for (const char *message : { "Error: No animation for creature 3; it gets no entity definition.",
	                             "Error: No animation for male human enemy 3; it gets no entity definition.",
	                             "Error: No animation for female human enemy 3; it gets no entity definition.",
	                             "Error: No animation for visual effect 3 0; it gets no entity definition." })
	{
		EXPECT_NE(std::string::npos, log.find(message)) << message << "\n" << log;
	}

	EXPECT_EQ(91, library.getDefinitionCount());
	EXPECT_FALSE(findID(library, EntityDefinitionKey::makeCreature(2)).has_value());
	EXPECT_EQ(2, findID(library, EntityDefinitionKey::makeCreature(3)));
	EXPECT_FALSE(findID(library, makeHumanEnemyKey(false, 3)).has_value());
	EXPECT_EQ(23 + 6, findID(library, makeHumanEnemyKey(true, 4)));
	EXPECT_FALSE(findID(library, makeVfxKey(VfxEntityAnimationType::BowProjectile, 0)).has_value());
}
