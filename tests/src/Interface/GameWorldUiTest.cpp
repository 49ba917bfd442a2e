#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraPaletteName.h"
#include "Game/GameCombatContext.h"
#include "Interface/GameWorldUiReactions.h"
#include "Interface/GameWorldUiView.h"
#include "Player/PlayerLogic.h"
#include "Player/WeaponAnimationLibrary.h"
#include "Player/WeaponAnimationUtils.h"
#include "kit/ByteFile.h"
#include "kit/CifWriter.h"
#include "kit/DfaWriter.h"
#include "kit/EntitySprites.h"
#include "kit/ExeImageBuilder.h"
#include "kit/GameWorldPictures.h"

#include "GameWorldUiTestFixture.h"

#include "utilities/String.h"

namespace
{
	using TestKit::captureStderr;
	namespace Pictures = TestKit::GameWorldPictures;

	// The elements of the classic bar that the modern interface hides.
	const char *const ClassicBarElementNames[] = { GameWorldUI::InterfaceImageName, GameWorldUI::StatusGradientImageName,
		                                           GameWorldUI::PlayerPortraitImageName, GameWorldUI::PlayerNameTextBoxName };

	class GameWorldModernUiTest : public GameWorldUiTest
	{
	protected:
		std::string startModern()
		{
			this->game().options.setGraphics_ModernInterface(true);
			this->game().window.fullGameWindow = true;
			return this->start();
		}

		void TearDown() override
		{
			GameWorldUiTest::TearDown();
			if (this->booted.game != nullptr)
			{
				this->game().options.setGraphics_ModernInterface(false);
			}
		}
	};

	// A key file of its own size: more images than key slots, or fewer than key IDs.
	class GameWorldKeyFileTest : public GameWorldUiTest, public testing::WithParamInterface<int>
	{
	protected:
		void beforeBoot() override
		{
			std::vector<TestKit::CifWriter::Image> keys;
			for (int i = 0; i < GetParam(); i++)
			{
				TestKit::CifWriter::Image key;
				key.width = 4;
				key.height = 4;
				key.pixels.assign(16, static_cast<uint8_t>(Pictures::KEY_INDEX + i));
				keys.push_back(key);
			}

			const std::vector<uint8_t> bytes = TestKit::CifWriter::write(keys, 0);
			this->booted.folders.installation.files["KEYS.CIF"] = std::string(bytes.begin(), bytes.end());
		}
	};

	// Bare hands drawn from an animation file whose images carry no screen offsets, so their states have no frames.
	class GameWorldFramelessHandsTest : public GameWorldUiTest
	{
	protected:
		static constexpr int HANDS_ENTRY = 7;

		void beforeBoot() override
		{
			const auto &kitNames = TestKit::getEntitySpriteNames().weapons;
			std::vector<std::string> names(kitNames.begin(), kitNames.end());
			names[HANDS_ENTRY] = "HANDS.DFA";
			TestKit::SyntheticInstallation &installation = this->booted.folders.installation;
			installation.exePlants[{ "Equipment", "WeaponAnimationFilenames" }] = TestKit::makeExeTextsPlant(names);
			const std::vector<std::vector<uint8_t>> frames(33, std::vector<uint8_t>(16, 5));
			installation.files["HANDS.DFA"] = TestKit::asString(TestKit::DfaWriter::writeFrames(4, 4, frames));
		}

		void setWeaponState(const char *name)
		{
			Player &player = this->game().player;
			const WeaponAnimationDefinition &def =
			    WeaponAnimationLibrary::getInstance().getDefinition(player.getEquippedWeaponAnimationDefID());
			int index = -1;
			ASSERT_TRUE(def.tryGetStateIndex(name, &index)) << name;
			player.weaponAnimInst.setStateIndex(index);
			player.weaponAnimInst.setNextStateIndex(-1);
		}
	};
} // namespace

TEST_F(GameWorldUiTest, TheQuickStartLandsInAPlayableClassicWorld)
{
	const std::string log = this->start();
	Game &game = this->game();
	const GameWorldUiState &state = GameWorldUI::state;
	ASSERT_GE(state.contextID, 0) << log;
	EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
	EXPECT_TRUE(game.shouldSimulateScene);
	EXPECT_TRUE(game.shouldRenderScene);
	EXPECT_TRUE(this->isInputMapActive("GameWorld"));
	EXPECT_EQ(&game.getGameWorldReactions(), state.reactions.get());

	EXPECT_EQ(state.keyTextureIDs.size(), 12u);
	EXPECT_EQ(state.arrowCursorTextureIDs.size(), 9u);
	EXPECT_EQ(state.nativeCursorRegions[4].x, static_cast<int>(std::ceil(90.0 * game.window.getPixelDimensions().x / 320.0)));
	EXPECT_EQ(state.interactionType, GameWorldInteractionType::Normal);

	// Classic: the bar, the portrait of the player's race and sex, the name; no reticle.
	for (const char *name : ClassicBarElementNames)
	{
		EXPECT_TRUE(this->isActive(name)) << name;
	}

	for (const char *name : GameWorldUI::ButtonNames)
	{
		EXPECT_TRUE(this->isActive(name)) << name;
	}

	EXPECT_FALSE(this->isActive(GameWorldUI::ModernModeReticleImageName));
	EXPECT_FALSE(this->isActive(GameWorldUI::PlayerHurtImageName));
	const Player &player = game.player;
	const TextureAsset portrait(String::format("FACES%s0%d.CIF", player.male ? "" : "F", player.raceID), player.portraitID);
	EXPECT_EQ(this->getImageTexture(GameWorldUI::PlayerPortraitImageName),
	          game.uiManager.getOrAddTexture(portrait, TextureAsset(DovraPaletteName::Default), game.textureManager, game.renderer));
	EXPECT_EQ(this->getText(GameWorldUI::PlayerNameTextBoxName), player.displayName);
	EXPECT_TRUE(this->isElementActive(game.cursorImageElementID));

	// The lower texts sit above the bar, the action text at the top.
	EXPECT_EQ(this->getPosition(GameWorldUI::TriggerTextBoxName), Int2(160, 144));
	EXPECT_EQ(this->getPosition(GameWorldUI::EffectTextBoxName), Int2(160, 144));
	EXPECT_EQ(this->getPosition(GameWorldUI::ActionTextBoxName), Int2(160, 20));
	EXPECT_EQ(this->getPosition(GameWorldUI::PlayerStatusBarsImageName), Int2(57, 194));
	EXPECT_EQ(this->getPosition(GameWorldUI::ModernModeReticleImageName), Int2(160, 73));

	// Leaving frees every texture it made and takes its reactions away from the world.
	std::vector<int> ownTextureIDs = state.keyTextureIDs;
	ownTextureIDs.insert(ownTextureIDs.end(), state.arrowCursorTextureIDs.begin(), state.arrowCursorTextureIDs.end());
	ownTextureIDs.insert(ownTextureIDs.end(), { state.statusBarsTextureID, state.playerHurtTextureID, state.modernModeCursorTextureID });
	captureStderr([]() { GameWorldUI::destroy(); });
	EXPECT_EQ(state.contextID, -1);
	EXPECT_FALSE(game.shouldSimulateScene);
	EXPECT_FALSE(game.shouldRenderScene);
	EXPECT_FALSE(this->isInputMapActive("GameWorld"));
	EXPECT_FALSE(game.hasGameWorldReactions());
	EXPECT_TRUE(state.keyTextureIDs.empty());
	EXPECT_EQ(state.playerHurtTextureID, -1);
	for (const int textureID : ownTextureIDs)
	{
		EXPECT_EQ(this->booted.backend->tryGetUiTexture(textureID), nullptr) << textureID;
	}

	EXPECT_EQ(game.uiManager.getContextByName("GameWorldTextPopUp"), -1);
}

TEST_F(GameWorldModernUiTest, TheModernInterfaceHidesTheBarAndHoldsTheMouse)
{
	this->input.mousePosition = Int2(3, 4);
	const std::string log = this->startModern();
	Game &game = this->game();
	ASSERT_GE(GameWorldUI::state.contextID, 0) << log;
	for (const char *name : ClassicBarElementNames)
	{
		EXPECT_FALSE(this->isActive(name)) << name;
	}

	for (const char *name : GameWorldUI::ButtonNames)
	{
		EXPECT_FALSE(this->isActive(name)) << name;
	}

	EXPECT_FALSE(this->isActive(GameWorldUI::NoMagicImageName));
	EXPECT_TRUE(this->isActive(GameWorldUI::ModernModeReticleImageName));
	EXPECT_EQ(this->getPosition(GameWorldUI::ModernModeReticleImageName), Int2(160, 100));
	EXPECT_EQ(this->getPosition(GameWorldUI::TriggerTextBoxName), Int2(160, 171));
	EXPECT_FALSE(this->isElementActive(game.cursorImageElementID));
	EXPECT_TRUE(this->input.relativeMouseMode);
	int width = 0;
	int height = 0;
	SDL_GetWindowSize(game.window.window, &width, &height);
	const Int2 center(width / 2, height / 2);
	ASSERT_EQ(this->input.warps.size(), 1u);
	EXPECT_EQ(this->input.warps[0], center);

	// A pop-up frees the mouse and shows the cursor; closing it takes them back.
	captureStderr([]() { GameWorldUI::showTextPopUp("Hello", GameWorldUiView::StatusPopUpFontName, TextAlignment::MiddleCenter); });
	EXPECT_TRUE(this->isElementActive(game.cursorImageElementID));
	EXPECT_FALSE(this->input.relativeMouseMode);
	EXPECT_FALSE(this->isActive(GameWorldUI::ModernModeReticleImageName));
	this->press(GameWorldUI::TextPopUpBackButtonName);
	EXPECT_FALSE(this->isElementActive(game.cursorImageElementID));
	EXPECT_TRUE(this->input.relativeMouseMode);
	EXPECT_TRUE(this->isActive(GameWorldUI::ModernModeReticleImageName));
	EXPECT_EQ(this->input.warps.size(), 3u);
	EXPECT_EQ(this->input.warps.back(), center);

	// The bars keep to the window's bottom-left corner.
	this->update();
	EXPECT_EQ(this->getPosition(GameWorldUI::PlayerStatusBarsImageName),
	          game.window.nativeToOriginal(Int2(48, game.window.getPixelDimensions().y - 32)));

	// Leaving gives the cursor back.
	captureStderr([]() { GameWorldUI::destroy(); });
	EXPECT_TRUE(this->isElementActive(game.cursorImageElementID));
	EXPECT_FALSE(this->input.relativeMouseMode);
	EXPECT_EQ(this->input.warps.size(), 4u);
}

TEST_F(GameWorldModernUiTest, ARightPressSwingsAnIdleMeleeWeaponInARandomDirection)
{
	this->startModern();
	Game &game = this->game();
	Player &player = game.player;
	const WeaponAnimationDefinition &animDef =
	    WeaponAnimationLibrary::getInstance().getDefinition(player.getEquippedWeaponAnimationDefID());
	int idleIndex = -1;
	ASSERT_TRUE(animDef.tryGetStateIndex(WeaponAnimationUtils::STATE_IDLE, &idleIndex));
	player.weaponAnimInst.setStateIndex(idleIndex);
	player.queuedMeleeSwingDirection = -1;
	GameWorldUI::onMouseButtonChanged(game, MouseButtonType::Left, Int2(5, 5), true);
	EXPECT_EQ(player.queuedMeleeSwingDirection, -1);
	GameWorldUI::onMouseButtonChanged(game, MouseButtonType::Right, Int2(5, 5), false);
	EXPECT_EQ(player.queuedMeleeSwingDirection, -1);
	GameWorldUI::onMouseButtonChanged(game, MouseButtonType::Right, Int2(5, 5), true);
	EXPECT_GE(player.queuedMeleeSwingDirection, 0);
	EXPECT_LT(player.queuedMeleeSwingDirection, 8);
}

// A weapon whose states have no frames is drawn as nothing, idle or swinging, and its swing still plays through
// back to idle; a weapon with frames shows.
TEST_F(GameWorldFramelessHandsTest, AWeaponWithoutFramesDrawsNothingAndStillSwings)
{
	this->start();
	Game &game = this->game();
	Player &player = game.player;
	ASSERT_GE(player.getEquippedWeaponItemDefID(), 0);
	this->setWeaponState(WeaponAnimationUtils::STATE_IDLE);
	std::string log = this->update();
	EXPECT_TRUE(this->isActive(GameWorldUI::WeaponImageName)) << log;

	player.inventory.clear();
	player.setWeaponAnimationFromItem(-1);
	ASSERT_EQ(WeaponAnimationLibrary::getInstance().getDefinition(-1).frameCount, 0);
	this->setWeaponState(WeaponAnimationUtils::STATE_IDLE);
	log = this->update();
	EXPECT_FALSE(this->isActive(GameWorldUI::WeaponImageName)) << log;

	PlayerLogic::AttackInput input;
	input.isModernInterface = true;
	input.isRightButtonHeld = true;
	input.windowDims = game.window.getPixelDimensions();
	player.queuedMeleeSwingDirection = 0;
	CombatLogic::Context context = GameCombatContext::make(game);
	log = captureStderr(
	    [&]()
	    {
		    PlayerLogic::tickWeaponAttack(input, true, game.sceneManager.voxelChunkManager, game.gameState.getActiveCeilingScale(),
		                                  context);
	    });

	const WeaponAnimationDefinition &hands = WeaponAnimationLibrary::getInstance().getDefinition(-1);
	ASSERT_GE(player.weaponAnimInst.currentStateIndex, 0) << log;
	EXPECT_STREQ(hands.states[player.weaponAnimInst.currentStateIndex].name, WeaponAnimationUtils::STATE_FORWARD);
	log = this->update(0.01);
	EXPECT_FALSE(this->isActive(GameWorldUI::WeaponImageName)) << log;

	player.weaponAnimInst.update(hands.states[player.weaponAnimInst.currentStateIndex].seconds);
	EXPECT_STREQ(hands.states[player.weaponAnimInst.currentStateIndex].name, WeaponAnimationUtils::STATE_IDLE);
	log = this->update();
	EXPECT_FALSE(this->isActive(GameWorldUI::WeaponImageName)) << log;
}

TEST_F(GameWorldUiTest, UpdateFollowsTheCompassBarsTimersHurtAndCursor)
{
	this->start();
	Game &game = this->game();
	GameWorldUiState &state = GameWorldUI::state;
	Player &player = game.player;
	game.options.setMisc_ShowCompass(true);

	player.yaw = 270.0;
	this->update();
	EXPECT_EQ(this->getPosition(GameWorldUI::CompassSliderName), Int2(-96, 7));
	EXPECT_TRUE(this->isActive(GameWorldUI::CompassSliderName));
	EXPECT_TRUE(this->isActive(GameWorldUI::CompassFrameName));
	game.options.setMisc_ShowCompass(false);
	this->update();
	EXPECT_FALSE(this->isActive(GameWorldUI::CompassFrameName));
	game.options.setMisc_ShowCompass(true);

	// Bars are redrawn only when a height changes.
	player.currentHealth = player.maxHealth / 2.0;
	this->update();
	EXPECT_EQ(state.shownHealth.first, player.maxHealth / 2.0);
	const double shownHealth = state.shownHealth.first;
	player.currentHealth += player.maxHealth / 1000.0;
	this->update();
	EXPECT_EQ(state.shownHealth.first, shownHealth);

	// Texts show while their timers run; the hurt overlay counts its own time down.
	state.effectTextRemainingSeconds = 1.0;
	state.playerHurtRemainingSeconds = 0.04;
	this->update(0.03);
	EXPECT_TRUE(this->isActive(GameWorldUI::EffectTextBoxName));
	EXPECT_FALSE(this->isActive(GameWorldUI::TriggerTextBoxName));
	EXPECT_TRUE(this->isActive(GameWorldUI::PlayerHurtImageName));
	EXPECT_NEAR(state.playerHurtRemainingSeconds, 0.01, 1e-12);
	this->update(0.03);
	EXPECT_EQ(state.playerHurtRemainingSeconds, 0.0);
	this->update(0.03);
	EXPECT_FALSE(this->isActive(GameWorldUI::PlayerHurtImageName));

	// The status gradient: badly hurt.
	player.currentHealth = player.maxHealth * 0.1;
	this->update();
	EXPECT_EQ(this->getImageTexture(GameWorldUI::StatusGradientImageName),
	          game.uiManager.getOrAddTexture(TextureAsset("STATUS.CIF", 3), TextureAsset(DovraPaletteName::Default), game.textureManager,
	                                         game.renderer));

	// The classic cursor is the arrow of the region under the mouse, and the default arrow below the scene.
	const int cursorID = game.cursorImageElementID;
	for (int i = 0; i < 9; i++)
	{
		const Rect &region = state.nativeCursorRegions[i];
		this->input.mousePosition = Int2(region.x + (region.width / 2), region.y + (region.height / 2));
		this->update();
		EXPECT_EQ(game.uiManager.getImageTextureID(cursorID), state.arrowCursorTextureIDs[i]) << i;
	}

	this->input.mousePosition = Int2(2, game.window.getPixelDimensions().y - 2);
	this->update();
	EXPECT_EQ(game.uiManager.getImageTextureID(cursorID), game.defaultCursorTextureID);
}

TEST_F(GameWorldUiTest, APauseHidesTheWorldsHudUntilItEnds)
{
	this->start();
	Game &game = this->game();
	GameWorldUiState &state = GameWorldUI::state;
	Player &player = game.player;
	game.options.setMisc_ShowCompass(true);
	player.keyInventory[0] = 3;
	player.keyInventory[1] = 11;
	state.reactions->setTriggerText("Beware the stairs");
	captureStderr([]() { GameWorldUI::setInteractionType(GameWorldInteractionType::Steal); });
	captureStderr([]() { GameWorldUI::updateDoorKeys(); });
	this->update();

	// Keys at (8, 16 + 10 x slot), each the size of its own picture.
	const UiManager &uiManager = game.uiManager;
	for (const auto &[slot, keyID] : { std::pair<int, int>(0, 3), std::pair<int, int>(1, 11) })
	{
		const int elementID = state.keyImageIDs[slot];
		EXPECT_TRUE(this->isElementActive(elementID)) << slot;
		EXPECT_EQ(uiManager.getElementTransform(elementID).position, Int2(8, 16 + (10 * slot)));
		EXPECT_EQ(uiManager.getImageTextureID(elementID), state.keyTextureIDs[keyID]);
		EXPECT_EQ(uiManager.getElementTransform(elementID).size, Int2(Pictures::getKeyWidth(keyID), Pictures::KEY_HEIGHT));
	}

	EXPECT_FALSE(this->isElementActive(state.keyImageIDs[2]));
	EXPECT_TRUE(this->isActive(GameWorldUI::TriggerTextBoxName));
	EXPECT_TRUE(this->isActive(GameWorldUI::ActionTextBoxName));
	EXPECT_TRUE(this->isActive(GameWorldUI::CompassSliderName));

	captureStderr([]() { GameWorldUI::onPauseChanged(true); });
	EXPECT_FALSE(game.shouldSimulateScene);
	for (const char *name : { GameWorldUI::WeaponImageName, GameWorldUI::CompassSliderName, GameWorldUI::CompassFrameName,
	                          GameWorldUI::TriggerTextBoxName, GameWorldUI::ActionTextBoxName, GameWorldUI::EffectTextBoxName })
	{
		EXPECT_FALSE(this->isActive(name)) << name;
	}

	EXPECT_FALSE(this->isElementActive(state.keyImageIDs[0]));
	EXPECT_EQ(uiManager.getImageTextureID(game.cursorImageElementID), game.defaultCursorTextureID);

	// The steal text outlasts the pause: its timer never ran out.
	captureStderr([]() { GameWorldUI::onPauseChanged(false); });
	state.reactions->tickTextBoxes(1000.0);
	this->update();
	EXPECT_TRUE(game.shouldSimulateScene);
	EXPECT_TRUE(this->isElementActive(state.keyImageIDs[0]));
	EXPECT_TRUE(this->isActive(GameWorldUI::CompassSliderName));
	EXPECT_TRUE(this->isActive(GameWorldUI::ActionTextBoxName));
	EXPECT_EQ(this->getText(GameWorldUI::ActionTextBoxName),
	          BinaryAssetLibrary::getInstance().getExeData().thieving.thievingInteractionType);
	EXPECT_FALSE(this->isActive(GameWorldUI::TriggerTextBoxName));

	captureStderr([]() { GameWorldUI::setInteractionType(GameWorldInteractionType::Normal); });
	this->update();
	EXPECT_FALSE(this->isActive(GameWorldUI::ActionTextBoxName));
	EXPECT_EQ(this->getText(GameWorldUI::ActionTextBoxName), "");
}

TEST_F(GameWorldUiTest, TheReactionsTimeTheirTextsAndShowTheCampingHours)
{
	this->start();
	Game &game = this->game();
	GameWorldUiState &state = GameWorldUI::state;
	CombatReactions &reactions = game.getGameWorldReactions();

	const std::string longText(80, 'x');
	reactions.setEffectText("Short");
	EXPECT_EQ(state.effectTextRemainingSeconds, 2.5);
	reactions.setTriggerText(longText);
	EXPECT_EQ(state.triggerTextRemainingSeconds, 4.0);
	EXPECT_EQ(this->getText(GameWorldUI::TriggerTextBoxName), longText);
	reactions.showActionText("Locked", 3.25);
	EXPECT_EQ(state.actionTextRemainingSeconds, 3.25);
	captureStderr([]() { GameWorldUI::setActionText("Hi"); });
	EXPECT_EQ(state.actionTextRemainingSeconds, 2.25);

	reactions.tickTextBoxes(2.0);
	EXPECT_EQ(state.effectTextRemainingSeconds, 0.5);
	EXPECT_EQ(state.triggerTextRemainingSeconds, 2.0);
	reactions.tickTextBoxes(1.0);
	reactions.tickTextBoxes(1.0);
	EXPECT_EQ(state.effectTextRemainingSeconds, -0.5); // Lowered only while above 0.
	EXPECT_EQ(state.triggerTextRemainingSeconds, 0.0);

	reactions.flashPlayerHurt(0.04);
	EXPECT_EQ(state.playerHurtRemainingSeconds, 0.04);

	// While resting the camping-hours text follows the rest.
	const ExeDataCamping &camping = BinaryAssetLibrary::getInstance().getExeData().camping;
	auto fill = [](std::string text, int hours)
	{
		String::replaceFirst(text, "%u", std::to_string(hours));
		return text;
	};

	game.gameState.startRestingHours(2);
	reactions.tickTextBoxes(0.0);
	this->update();
	EXPECT_TRUE(this->isActive(GameWorldUI::CampingHoursTextBoxName));
	EXPECT_EQ(this->getText(GameWorldUI::CampingHoursTextBoxName), fill(camping.pluralHoursRemaining, 2));
	game.gameState.startRestingHours(1);
	reactions.tickTextBoxes(0.0);
	EXPECT_EQ(this->getText(GameWorldUI::CampingHoursTextBoxName), fill(camping.singularHourRemaining, 1));
	game.gameState.startRestingUntilHealed();
	game.gameState.setRestHoursDone(1);
	reactions.tickTextBoxes(0.0);
	EXPECT_EQ(this->getText(GameWorldUI::CampingHoursTextBoxName), fill(camping.singularHourPassed, 1));

	// While resting the compass stays hidden.
	game.options.setMisc_ShowCompass(true);
	this->update();
	EXPECT_FALSE(this->isActive(GameWorldUI::CompassSliderName));

	// A press in the world ends the rest before anything else, wherever it lands.
	GameWorldUI::onMouseButtonChanged(game, MouseButtonType::Left, Int2(0, game.window.getPixelDimensions().y - 1), true);
	EXPECT_FALSE(game.gameState.isResting());
	this->update();
	EXPECT_FALSE(this->isActive(GameWorldUI::CampingHoursTextBoxName));
	EXPECT_TRUE(this->isActive(GameWorldUI::CompassSliderName));

	// The reactions' pop-up closes like the default one, then runs the caller's continuation.
	int closedCount = 0;
	captureStderr([&]() { reactions.showTextPopUp("Found a key", "DOVRAFNT.DAT", TextAlignment::MiddleCenter, [&]() { closedCount++; }); });
	EXPECT_EQ(this->getTopMostContextName(), "GameWorldTextPopUp");
	EXPECT_FALSE(game.shouldSimulateScene);
	this->press(GameWorldUI::TextPopUpBackButtonName, MouseButtonType::Right);
	EXPECT_EQ(closedCount, 1);
	EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
	EXPECT_TRUE(game.shouldSimulateScene);
}

TEST_F(GameWorldUiTest, APendingTextOpensWithTheScreenAndAResizeRemakesTheOverlay)
{
	GameWorldUI::state.pendingPopUpText = "You have arrived.";
	this->start();
	Game &game = this->game();
	GameWorldUiState &state = GameWorldUI::state;
	EXPECT_EQ(this->getTopMostContextName(), "GameWorldTextPopUp");
	EXPECT_EQ(this->getText(GameWorldUI::TextPopUpTextBoxName), "You have arrived.");
	EXPECT_FALSE(game.shouldSimulateScene);

	// Back closes it as a click would.
	this->pressKey(SDLK_ESCAPE);
	EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
	EXPECT_TRUE(game.shouldSimulateScene);
	EXPECT_EQ(state.pendingPopUpText, "You have arrived."); // Kept until the screen goes.

	captureStderr([]() { GameWorldUI::onWindowResized(641, 401); });
	EXPECT_EQ(state.nativeCursorRegions[1].x, 283);
	EXPECT_EQ(game.renderer.tryGetUiTextureDims(state.playerHurtTextureID),
	          Int2(320, GameWorldUiView::getPlayerHurtTextureHeight(
	                        game.window.getSceneViewDimensions().x / static_cast<double>(game.window.getSceneViewDimensions().y), false)));
	EXPECT_EQ(game.uiManager.getImageTextureID(state.hurtImageID), state.playerHurtTextureID);
	EXPECT_EQ(game.uiManager.getElementTransform(state.hurtImageID).size, game.window.getSceneViewDimensions());
}

INSTANTIATE_TEST_SUITE_P(KeyFiles, GameWorldKeyFileTest, testing::Values(3, 14));

TEST_P(GameWorldKeyFileTest, KeyImagesAreCappedAtTheSlotsAndAKeyWithoutAnImageIsHidden)
{
	const int imageCount = GetParam();
	this->start();
	Game &game = this->game();
	const GameWorldUiState &state = GameWorldUI::state;
	ASSERT_EQ(static_cast<int>(state.keyTextureIDs.size()), std::min(imageCount, 12));
	ASSERT_EQ(state.keyImageIDs.size(), state.keyTextureIDs.size());

	game.player.keyInventory[0] = 2;
	game.player.keyInventory[1] = 5;
	const std::string log = captureStderr([]() { GameWorldUI::updateDoorKeys(); });
	EXPECT_TRUE(this->isElementActive(state.keyImageIDs[0]));
	EXPECT_EQ(this->isElementActive(state.keyImageIDs[1]), imageCount > 5);
	const size_t errorCount = (imageCount > 5) ? 0 : 1;
	size_t found = 0;
	for (size_t at = log.find("No key image for key ID 5."); at != std::string::npos; at = log.find("No key image for key ID 5.", at + 1))
	{
		found++;
	}

	EXPECT_EQ(found, errorCount) << log;
}
