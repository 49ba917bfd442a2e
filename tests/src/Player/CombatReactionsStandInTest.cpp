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
		    reactions.showTextPopUp("Rested.", "FONT_A.DAT", TextAlignment::MiddleCenter, []() { ADD_FAILURE() << "Closed."; });
		    reactions.onStaminaExhausted(true, false, true, false);
		    reactions.onShowPlayerDeathCinematic();
	    });

	EXPECT_THAT(log, testing::HasSubstr("GameWorldUI action text isn't built yet; nothing happens."));
	EXPECT_THAT(log, testing::HasSubstr("GameWorldUI hurt flash isn't built yet; nothing happens."));
	EXPECT_THAT(log, testing::HasSubstr("GameState::queueCityGuardEncounter isn't built yet; nothing happens."));
	ASSERT_EQ(reactions.actionTexts.size(), 1u);
	EXPECT_EQ(reactions.actionTexts[0].text, "You find 3 gold.");
	EXPECT_EQ(reactions.actionTexts[0].seconds, 2.25);
	EXPECT_EQ(reactions.hurtFlashSeconds, (std::vector<double> { 0.04 }));
	EXPECT_EQ(reactions.guardEncounterCount, 1);

	// The pop-up is never shown, so it is never closed.
	EXPECT_THAT(log, testing::HasSubstr("GameWorldUI::showTextPopUp isn't built yet; nothing happens."));
	EXPECT_THAT(log, testing::HasSubstr("GameWorldUiController::onStaminaExhausted isn't built yet; nothing happens."));
	EXPECT_THAT(log, testing::HasSubstr("GameWorldUiController::onShowPlayerDeathCinematic isn't built yet; nothing happens."));
	ASSERT_EQ(reactions.textPopUps.size(), 1u);
	EXPECT_EQ(reactions.textPopUps[0].text, "Rested.");
	EXPECT_EQ(reactions.textPopUps[0].fontName, "FONT_A.DAT");
	EXPECT_EQ(reactions.textPopUps[0].alignment, TextAlignment::MiddleCenter);
	ASSERT_EQ(reactions.staminaExhaustions.size(), 1u);
	EXPECT_TRUE(reactions.staminaExhaustions[0].isSwimming);
	EXPECT_FALSE(reactions.staminaExhaustions[0].isInterior);
	EXPECT_TRUE(reactions.staminaExhaustions[0].nightLightsActive);
	EXPECT_FALSE(reactions.staminaExhaustions[0].isParalyzed);
	EXPECT_EQ(reactions.deathCinematicCount, 1);
}
