#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "Audio/AudioManager.h"
#include "Player/CombatReactionsStandIn.h"
#include "kit/TestPatterns.h"

TEST(CombatReactionsStandInTest, UnbuiltReactionsAreLoggedAndRemembered)
{
	AudioManager audioManager;
	CombatReactionsStandIn reactions(audioManager);
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    reactions.showActionText("You find 3 gold.", 2.25);
		    reactions.flashPlayerHurt(0.04);
		    reactions.queueCityGuardEncounter();
	    });

	EXPECT_THAT(log, testing::HasSubstr("GameWorldUI action text isn't built yet; nothing happens."));
	EXPECT_THAT(log, testing::HasSubstr("GameWorldUI hurt flash isn't built yet; nothing happens."));
	EXPECT_THAT(log, testing::HasSubstr("GameState::queueCityGuardEncounter isn't built yet; nothing happens."));
	ASSERT_EQ(reactions.actionTexts.size(), 1u);
	EXPECT_EQ(reactions.actionTexts[0].text, "You find 3 gold.");
	EXPECT_EQ(reactions.actionTexts[0].seconds, 2.25);
	EXPECT_EQ(reactions.hurtFlashSeconds, (std::vector<double> { 0.04 }));
	EXPECT_EQ(reactions.guardEncounterCount, 1);
}
