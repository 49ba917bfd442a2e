#include "gtest/gtest.h"

#include "Entities/EntityDefinition.h"
#include "World/LevelInfoDefinition.h"
#include "debug/Debug.h"

#include "WorldTestUtils.h"

TEST(LevelInfoDefinitionTest, EntityDefinitionsAreAppendedByID)
{
	LevelInfoDefinition info;
	EXPECT_EQ(0, info.getEntityDefCount());

	EntityDefinition key, holder;
	key.initItemKey(EntityAnimationDefinition());
	holder.initContainerHolder(true, EntityAnimationDefinition());
	EXPECT_EQ(0, info.addEntityDef(EntityDefinition(key)));
	EXPECT_EQ(1, info.addEntityDef(std::move(holder)));
	EXPECT_EQ(2, info.addEntityDef(EntityDefinition(key))); // Equal records aren't merged here.
	EXPECT_EQ(3, info.getEntityDefCount());
	EXPECT_EQ(EntityDefinitionType::Container, info.getEntityDef(1).type);
	EXPECT_TRUE(info.getEntityDef(1).container.isLocked);

	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(info.getEntityDef(3), testing::ExitedWithCode(1), "Index '3' out of bounds\\.");
}
