#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Player/DovraWeaponUtils.h"
#include "Player/WeaponAnimationInstance.h"
#include "Player/WeaponAnimationLibrary.h"
#include "debug/Debug.h"
#include "kit/DfaWriter.h"
#include "kit/EntitySprites.h"
#include "kit/GameFolder.h"
#include "kit/TestPatterns.h"

// The kit's weapon files: entry n is "WPNn.CIF" ("HANDS.CIF" for bare hands), image i of (40 + i) by (30 + i)
// texels at (100 + i, 120 - i).
namespace
{
	struct WeaponFixture
	{
		TestKit::GameFolder folder;
		std::unique_ptr<ExeData> exeData = TestKit::makeEntitySpriteExeData();
		TextureManager textureManager;
		WeaponAnimationLibrary library;

		WeaponFixture() { TestKit::writeEntitySpriteFiles(this->folder); }

		std::string init()
		{
			return TestKit::captureStderr([this]() { this->library.init(*this->exeData, this->textureManager); });
		}
	};

	std::vector<std::string> getStateNames(const WeaponAnimationDefinition &animDef)
	{
		std::vector<std::string> names;
		for (int i = 0; i < animDef.stateCount; i++)
		{
			names.push_back(animDef.states[i].name);
		}

		return names;
	}

	const WeaponAnimationDefinitionState &getState(const WeaponAnimationDefinition &animDef, const char *name)
	{
		int index = -1;
		EXPECT_TRUE(animDef.tryGetStateIndex(name, &index)) << name;
		return animDef.states[index];
	}

	// "<file>:<image>" of each frame of a state.
	std::vector<std::string> describeFrames(const WeaponAnimationDefinition &animDef, const char *stateName)
	{
		const WeaponAnimationDefinitionState &state = getState(animDef, stateName);
		std::vector<std::string> frames;
		for (int i = 0; i < state.frameCount; i++)
		{
			const TextureAsset &asset = animDef.frames[state.framesIndex + i].textureAsset;
			frames.push_back(asset.filename + ":" + std::to_string(asset.index));
		}

		return frames;
	}

	WeaponAnimationInstance makeInstance(const WeaponAnimationDefinition &animDef)
	{
		WeaponAnimationInstance instance;
		for (int i = 0; i < animDef.stateCount; i++)
		{
			instance.addState(animDef.states[i].seconds);
		}

		return instance;
	}
} // namespace

TEST(WeaponAnimationLibraryTest, StatesFramesAndFilesOfEveryWeapon)
{
	WeaponFixture fixture;
	fixture.init();

	const std::vector<std::string> tenStates = { "Sheathed", "Unsheathing", "Sheathing", "Idle",      "Forward",
		                                         "Down",     "Right",       "Left",      "DownRight", "DownLeft" };
	const WeaponAnimationDefinition &fists = fixture.library.getDefinition(-1);
	EXPECT_EQ(tenStates, getStateNames(fists));
	EXPECT_EQ(0, getState(fists, "sheathed").frameCount);
	EXPECT_EQ(0.0, getState(fists, "Sheathed").seconds);
	EXPECT_DOUBLE_EQ(3.0 / 16.0, getState(fists, "Unsheathing").seconds);
	EXPECT_EQ((std::vector<std::string> { "HANDS.CIF:10", "HANDS.CIF:11", "HANDS.CIF:12" }), describeFrames(fists, "Unsheathing"));

	// Each frame has its image's size and screen offset.
	const WeaponAnimationDefinitionFrame &frame = fists.frames[getState(fists, "Unsheathing").framesIndex + 1];
	EXPECT_EQ(51, frame.width);
	EXPECT_EQ(41, frame.height);
	EXPECT_EQ(111, frame.xOffset);
	EXPECT_EQ(109, frame.yOffset);

	for (int weaponID = 0; weaponID < 16; weaponID++)
	{
		const WeaponAnimationDefinition &melee = fixture.library.getDefinition(weaponID);
		EXPECT_EQ(tenStates, getStateNames(melee)) << weaponID;
		EXPECT_DOUBLE_EQ(5.0 / 16.0, getState(melee, "Forward").seconds);
		const int entry = DovraWeaponUtils::FilenameIndices[weaponID];
		const std::string file = "WPN" + std::to_string(entry) + ".CIF";
		EXPECT_EQ((std::vector<std::string> { file + ":25", file + ":26", file + ":27", file + ":28", file + ":29" }),
		          describeFrames(melee, "Forward"))
		    << weaponID;
	}

	// Weapons 1 to 10 share a file but not a definition.
	EXPECT_NE(&fixture.library.getDefinition(1), &fixture.library.getDefinition(10));

	for (const int weaponID : { 16, 17 })
	{
		const WeaponAnimationDefinition &bow = fixture.library.getDefinition(weaponID);
		EXPECT_EQ((std::vector<std::string> { "Sheathed", "Unsheathing", "Sheathing", "Idle", "Firing" }), getStateNames(bow));
		EXPECT_DOUBLE_EQ(7.0 / 16.0, getState(bow, "Firing").seconds);
		EXPECT_DOUBLE_EQ(1.0 / 16.0, getState(bow, "Idle").seconds);
		EXPECT_EQ((std::vector<std::string> { "WPN6.CIF:1" }), describeFrames(bow, "FIRING"));
	}

	int index = -1;
	EXPECT_FALSE(fists.tryGetStateIndex("Firing", &index));
	EXPECT_FALSE(fists.tryGetStateIndex("", &index));
	EXPECT_EQ(-1, index);

	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(fixture.library.getDefinition(18), testing::ExitedWithCode(1), TestKit::escapeRegex("iter != this->animDefs.end()"));
}

TEST(WeaponAnimationLibraryTest, FilesWithoutOffsetsImagesOrMetadata)
{
	WeaponFixture fixture;
	fixture.exeData->equipment.weaponAnimationFilenames[0] = "wpn0.dfa";
	std::vector<std::vector<uint8_t>> frames(33, std::vector<uint8_t>(16, 5));
	fixture.folder.writeFile("WPN0.DFA", TestKit::DfaWriter::writeFrames(4, 4, frames));

	std::vector<TestKit::SpriteImage> images(20, TestKit::SpriteImage { 8, 8 });
	fixture.folder.writeFile("WPN2.CIF", TestKit::writeSpriteCif(images));
	fixture.exeData->equipment.weaponAnimationFilenames[3] = "GONE.CIF";

	const std::string log = fixture.init();
	const char *messages[] = {
		"Error: No screen offsets in \"WPN0.DFA\"; its weapon states have no frames.",
		"Error: Weapon image 25 isn't in \"WPN2.CIF\" (20 images); it is left out of \"Forward\".",
		"Error: No texture metadata available for \"GONE.CIF\".",
	};

	for (const char *message : messages)
	{
		EXPECT_NE(std::string::npos, log.find(message)) << message << "\n" << log;
	}

	// Weapon 0's file has no offsets, weapon 11's lacks images 20 to 32 and weapon 12's can't be read.
	const WeaponAnimationDefinition &noOffsets = fixture.library.getDefinition(0);
	EXPECT_EQ(10, noOffsets.stateCount);
	EXPECT_EQ(0, noOffsets.frameCount);
	EXPECT_DOUBLE_EQ(5.0 / 16.0, getState(noOffsets, "Forward").seconds);

	const WeaponAnimationDefinition &short20 = fixture.library.getDefinition(11);
	EXPECT_EQ(0, getState(short20, "Forward").frameCount);
	EXPECT_EQ(0, getState(short20, "Idle").frameCount);
	EXPECT_EQ(5, getState(short20, "Right").frameCount);
	EXPECT_EQ(0, getState(short20, "DownRight").frameCount);
	EXPECT_EQ(5, getState(short20, "DownLeft").frameCount);
	EXPECT_EQ(20, short20.frameCount);

	EXPECT_EQ(0, fixture.library.getDefinition(12).stateCount);
	EXPECT_EQ(10, fixture.library.getDefinition(1).stateCount);
}

TEST(WeaponAnimationLibraryTest, AnimationFilenames)
{
	std::unique_ptr<ExeData> exeData = TestKit::makeEntitySpriteExeData();
	exeData->equipment.weaponAnimationFilenames[2] = "wpnTwo.cif";
	EXPECT_EQ("HANDS.CIF", DovraWeaponUtils::getAnimationFilename(-1, *exeData));
	EXPECT_EQ("WPN0.CIF", DovraWeaponUtils::getAnimationFilename(0, *exeData));
	EXPECT_EQ("WPNTWO.CIF", DovraWeaponUtils::getAnimationFilename(11, *exeData));
	EXPECT_EQ("WPN6.CIF", DovraWeaponUtils::getAnimationFilename(17, *exeData));

	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(DovraWeaponUtils::getAnimationFilename(18, *exeData), testing::ExitedWithCode(1),
	            TestKit::escapeRegex("Index '18' out of bounds."));
	EXPECT_EXIT(DovraWeaponUtils::getAnimationFilename(-2, *exeData), testing::ExitedWithCode(1),
	            TestKit::escapeRegex("Index '-2' out of bounds."));
}

TEST(WeaponAnimationInstanceTest, SwingsHandOverAndIdleRepeats)
{
	WeaponFixture fixture;
	fixture.init();
	const WeaponAnimationDefinition &sword = fixture.library.getDefinition(4);
	WeaponAnimationInstance instance = makeInstance(sword);
	ASSERT_EQ(10, instance.stateCount);

	// A swing from "Idle" plays once and hands back; the time past its end is dropped.
	constexpr int forward = 4;
	constexpr int idle = 3;
	instance.setStateIndex(forward);
	instance.setNextStateIndex(idle);
	instance.update(0.2);
	EXPECT_EQ(forward, instance.currentStateIndex);
	EXPECT_DOUBLE_EQ(0.2 / (5.0 / 16.0), instance.progressPercent);
	instance.update(0.2);
	EXPECT_EQ(idle, instance.currentStateIndex);
	EXPECT_EQ(-1, instance.nextStateIndex);
	EXPECT_EQ(0.0, instance.currentSeconds);
	EXPECT_EQ(0.0, instance.progressPercent);
	EXPECT_DOUBLE_EQ(1.0 / 16.0, instance.targetSeconds);

	// Without a next state it repeats: the progress shows the end for the frame that passes it.
	instance.currentSeconds = 0.05;
	instance.update(0.03);
	EXPECT_EQ(idle, instance.currentStateIndex);
	EXPECT_NEAR(0.0175, instance.currentSeconds, 1e-12);
	EXPECT_EQ(1.0, instance.progressPercent);
	instance.update(0.01);
	EXPECT_NEAR(0.0275 / 0.0625, instance.progressPercent, 1e-12);
}

TEST(WeaponAnimationInstanceTest, SheathedNeverFinishes)
{
	WeaponAnimationInstance instance;
	instance.addState(0.0);
	instance.addState(3.0 / 16.0);
	instance.setStateIndex(0);
	instance.setNextStateIndex(1);
	for (int i = 0; i < 3; i++)
	{
		instance.update(0.5);
		EXPECT_EQ(0, instance.currentStateIndex);
		EXPECT_EQ(0.0, instance.progressPercent);
		EXPECT_EQ(1, instance.nextStateIndex);
	}
}

TEST(WeaponAnimationInstanceTest, TwelveStatesAtMostAndClearing)
{
	WeaponAnimationInstance instance;
	for (int i = 0; i < WeaponAnimationDefinition::MAX_STATES; i++)
	{
		instance.addState(0.1 * i);
	}

	const std::string log = TestKit::captureStderr([&]() { instance.addState(9.0); });
	EXPECT_NE(std::string::npos, log.find("Error: Can't add any more states.")) << log;
	EXPECT_EQ(12, instance.stateCount);

	instance.setStateIndex(11);
	instance.setNextStateIndex(2);
	instance.clear();
	EXPECT_EQ(0, instance.stateCount);
	EXPECT_EQ(-1, instance.currentStateIndex);
	EXPECT_EQ(-1, instance.nextStateIndex);
	EXPECT_EQ(0.0, instance.targetSeconds);

	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(instance.setStateIndex(0), testing::ExitedWithCode(1), TestKit::escapeRegex("index < this->stateCount"));
}
