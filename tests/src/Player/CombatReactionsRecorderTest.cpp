#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Audio/AudioManager.h"
#include "Entities/EntityDefinition.h"
#include "Items/ItemInventory.h"
#include "Player/CombatReactionsRecorder.h"
#include "Voxels/VoxelChunk.h"
#include "kit/TestPatterns.h"

// Every outcome is kept, silently; no pop-up is shown or closed and no door opens.
TEST(CombatReactionsRecorderTest, EveryOutcomeIsRememberedWithoutALogLine)
{
	AudioManager audioManager;
	CombatReactionsRecorder reactions(audioManager);
	VoxelChunk chunk;
	chunk.init(Int2(2, -1), 3);
	EntityDefinition corpseDef;
	ItemInventory inventory;
	TransitionDefinition gate;
	gate.type = TransitionType::CityGate;
	RayCastHit hit;
	hit.t = 1.25;
	int closedCount = 0;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    reactions.showActionText("You find 3 gold.", 2.25);
		    reactions.flashPlayerHurt(0.04);
		    reactions.queueCityGuardEncounter(false);
		    reactions.showTextPopUp("Rested.", "FONT_A.DAT", TextAlignment::MiddleCenter, []() { ADD_FAILURE() << "Closed."; });
		    reactions.setInteractionType(GameWorldInteractionType::Normal);
		    reactions.startConversation(4);
		    reactions.onStaticNpcInteracted(5, StaticNpcEntityDefinitionType::Shopkeeper);
		    reactions.onEnemyCorpseInteractedFirstTime(6, corpseDef);
		    reactions.onEnemyCorpseInteracted(6, corpseDef);
		    reactions.onContainerInventoryOpened(7, inventory);
		    reactions.onKeyPickedUp(3, [&closedCount]() { closedCount++; });
		    reactions.handleDoorOpen(chunk, Int3(1, 0, 2), 1.0, true, 3, false, false);
		    reactions.onDoorUnlockedWithKey(3, "OPENDOOR.VOC", Double3(1.5, 0.5, 2.5));
		    reactions.handleMapTransition(hit, gate);
		    reactions.onStaminaExhausted(true, false, true, false);
		    reactions.onShowPlayerDeathCinematic();
	    });

	EXPECT_EQ(log, "");

	ASSERT_EQ(reactions.actionTexts.size(), 1u);
	EXPECT_EQ(reactions.actionTexts[0].text, "You find 3 gold.");
	EXPECT_EQ(reactions.actionTexts[0].seconds, 2.25);
	EXPECT_EQ(reactions.hurtFlashSeconds, (std::vector<double> { 0.04 }));
	EXPECT_EQ(reactions.guardEncounters, (std::vector<bool> { false }));
	// The pop-up is never shown, so it is never closed.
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
	EXPECT_EQ(reactions.interactionTypes, (std::vector<GameWorldInteractionType> { GameWorldInteractionType::Normal }));

	std::vector<std::string> names;
	std::vector<EntityInstanceID> ids;
	for (const CombatReactionsRecorder::EntityCall &call : reactions.entityCalls)
	{
		names.push_back(call.name);
		ids.push_back(call.id);
	}

	EXPECT_EQ(names, (std::vector<std::string> { "showConversationMessageBox", "onStaticNpcInteracted", "onEnemyCorpseInteractedFirstTime",
	                                             "onEnemyCorpseInteracted", "onContainerInventoryOpened" }));
	EXPECT_EQ(ids, (std::vector<EntityInstanceID> { 4, 5, 6, 6, 7 }));

	// The key's continuation is kept for the pop-up's closing.
	ASSERT_EQ(reactions.keyPickUps.size(), 1u);
	EXPECT_EQ(reactions.keyPickUps[0].keyID, 3);
	EXPECT_EQ(closedCount, 0);
	reactions.keyPickUps[0].onClosed();
	EXPECT_EQ(closedCount, 1);

	ASSERT_EQ(reactions.doorOpens.size(), 1u);
	const CombatReactionsRecorder::DoorOpen &door = reactions.doorOpens[0];
	EXPECT_EQ(door.chunk, Int2(2, -1));
	EXPECT_EQ(door.voxel, Int3(1, 0, 2));
	EXPECT_TRUE(door.isKeyApplied);
	EXPECT_EQ(door.keyID, 3);
	EXPECT_FALSE(door.isLockpickingSuccessful || door.isBashed);
	ASSERT_EQ(reactions.doorUnlocks.size(), 1u);
	EXPECT_EQ(reactions.doorUnlocks[0].keyID, 3);
	EXPECT_EQ(reactions.doorUnlocks[0].soundFilename, "OPENDOOR.VOC");
	EXPECT_EQ(reactions.doorUnlocks[0].soundPosition, Double3(1.5, 0.5, 2.5));
	EXPECT_TRUE(reactions.sounds.empty());
	ASSERT_EQ(reactions.mapTransitions.size(), 1u);
	EXPECT_EQ(reactions.mapTransitions[0].hit.t, 1.25);
	EXPECT_EQ(reactions.mapTransitions[0].transitionDef.type, TransitionType::CityGate);
}
