#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "Entities/DovraAnimUtils.h"
#include "Entities/EntityAnimationDefinition.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/GameTables.h"
#include "kit/TestPatterns.h"

#include "AnimTestUtils.h"

// The builders over a game folder holding the kit's sprites, with files replaced where a test needs chosen
// image counts and sizes.
namespace
{
	using AnimFixture = AnimTest::SpriteFixture;

	using AnimTest::describe;
	using AnimTest::describeList;
	using AnimTest::getList;
} // namespace

TEST(DovraAnimUtilsTest, CreatureStatesDirectionsAndFrames)
{
	AnimFixture fixture;
	fixture.writeCfa("CRT011.CFA", 14, 64, 100); // More than the attack's images.
	fixture.writeCfa("CRT013.CFA", 7, 64, 100);  // One short of the look's image 7.
	fixture.writeCfa("CRT016.CFA", 3, 64, 100);

	EntityAnimationDefinition animDef;
	ASSERT_TRUE(DovraAnimUtils::tryMakeDynamicEntityCreatureAnims(1, *fixture.exeData, fixture.textureManager, &animDef));
	EXPECT_STREQ("Idle", animDef.initialStateName);
	ASSERT_EQ(5, animDef.stateCount);

	struct StateCase
	{
		const char *name;
		int listCount, keyframesPerList;
		double seconds;
		bool isLooping;
	};

	const StateCase stateCases[] = {
		{ "Idle", 8, 1, 1.0 / 12.0, true },    { "Look", 8, 4, 4.0 / 8.0, false },   { "Walk", 8, 6, 6.0 / 12.0, true },
		{ "Attack", 1, 4, 4.0 / 14.0, false }, { "Death", 1, 3, 3.0 / 12.0, false },
	};

	for (int i = 0; i < animDef.stateCount; i++)
	{
		const StateCase &c = stateCases[i];
		const EntityAnimationDefinitionState &state = animDef.states[i];
		EXPECT_STREQ(c.name, state.name);
		EXPECT_EQ(c.listCount, state.keyframeListCount) << c.name;
		EXPECT_DOUBLE_EQ(c.seconds, state.seconds) << c.name;
		EXPECT_EQ(c.isLooping, state.isLooping) << c.name;
		for (int j = 0; j < state.keyframeListCount; j++)
		{
			const EntityAnimationDefinitionKeyframeList &list = animDef.keyframeLists[state.keyframeListsIndex + j];
			EXPECT_EQ(c.keyframesPerList, list.keyframeCount) << c.name << " list " << j;
			EXPECT_EQ((c.listCount == 8) && (j >= 5), list.isMirrored) << c.name << " list " << j;
		}
	}

	// Directions 1 to 5 use their own files, 6 to 8 the files of 4 to 2 mirrored.
	const char *directionFiles[] = { "CRT011.CFA", "CRT012.CFA", "CRT013.CFA", "CRT014.CFA",
		                             "CRT015.CFA", "CRT014.CFA", "CRT013.CFA", "CRT012.CFA" };
	for (int j = 0; j < 8; j++)
	{
		EXPECT_EQ(describe(directionFiles[j], { 0, 1, 2, 3, 4, 5 }), describeList(animDef, getList(animDef, "Walk", j))) << j;
	}

	// Image 7 of a file of seven is image 0; the attack shows images 8 to 11 of direction 1, the death every image of
	// direction 6.
	EXPECT_EQ(describe("CRT013.CFA", { 6, 0, 0, 0 }), describeList(animDef, getList(animDef, "Look", 6)));
	EXPECT_EQ(describe("CRT011.CFA", { 6, 0, 7, 0 }), describeList(animDef, getList(animDef, "Look", 0)));
	EXPECT_EQ(describe("CRT011.CFA", { 8, 9, 10, 11 }), describeList(animDef, getList(animDef, "Attack", 0)));
	EXPECT_EQ(describe("CRT016.CFA", { 0, 1, 2 }), describeList(animDef, getList(animDef, "Death", 0)));

	for (int i = 0; i < animDef.keyframeCount; i++)
	{
		EXPECT_EQ(i, animDef.keyframes[i].linearizedIndex);
	}
}

TEST(DovraAnimUtilsTest, CreatureFrameSizesFollowTheScale)
{
	struct Case
	{
		const char *name;
		int creatureID;
		uint16_t scale;
		double width, height;
	};

	// 65 by 101 texels: integer steps truncate, (w s / 256) / 128 wide and (((h s / 256) 200) / 256) / 128 high.
	const Case cases[] = {
		{ "scale 0 reads as 256", 1, 0, 65.0 / 128.0, 78.0 / 128.0 },
		{ "scale 256", 3, 256, 65.0 / 128.0, 78.0 / 128.0 },
		{ "scale 128 halves", 2, 128, 32.0 / 128.0, 39.0 / 128.0 },
		{ "scale 384", 4, 384, 97.0 / 128.0, 117.0 / 128.0 },
	};

	for (const Case &c : cases)
	{
		AnimFixture fixture;
		fixture.exeData->entities.creatureScales[c.creatureID - 1] = c.scale;
		const std::string base = "CRT0" + std::to_string(c.creatureID);
		for (int directionID = 1; directionID <= 6; directionID++)
		{
			fixture.writeCfa(base + std::to_string(directionID) + ".CFA", 12, 65, 101);
		}

		EntityAnimationDefinition animDef;
		ASSERT_TRUE(DovraAnimUtils::tryMakeDynamicEntityCreatureAnims(c.creatureID, *fixture.exeData, fixture.textureManager, &animDef))
		    << c.name;
		for (int i = 0; i < animDef.keyframeCount; i++)
		{
			EXPECT_EQ(c.width, animDef.keyframes[i].width) << c.name;
			EXPECT_EQ(c.height, animDef.keyframes[i].height) << c.name;
		}
	}
}

TEST(DovraAnimUtilsTest, CreatureFilesThatFailLeaveOutADirectionOrTheCreature)
{
	struct Case
	{
		const char *name;
		std::string file; // Replaced by one of `frameCount` frames, or by bytes no reader takes for 0.
		int frameCount;
		bool succeeds;
		std::vector<std::string> messages;
	};

	const Case cases[] = {
		{ "a broken direction 2 file",
		  "CRT052.CFA",
		  0,
		  true,
		  { "Warning: Couldn't get creature anim texture file metadata for \"CRT052.CFA\".",
		    "Warning: Couldn't add creature anim keyframe list for creature ID \"5\" direction \"2\".",
		    "Warning: Couldn't add creature anim keyframe list for creature ID \"5\" direction \"8\"." } },
		{ "an attack file of 11 images",
		  "CRT051.CFA",
		  11,
		  false,
		  { "Warning: Creature attack file \"CRT051.CFA\" has 11 images", "Warning: Couldn't add attack anim for creature ID \"5\"." } },
		{ "a broken death file",
		  "CRT056.CFA",
		  0,
		  false,
		  { "Warning: Couldn't get creature death texture file metadata for \"CRT056.CFA\".",
		    "Warning: Couldn't add death anim for creature ID \"5\"." } },
		{ "an empty name",
		  "",
		  0,
		  false,
		  { "Error: Couldn't replace direction in \"\".",
		    "Warning: Missing keyframe list for creature ID \"5\" to determine total seconds from.",
		    "Error: Couldn't set creature filename direction \"\" (1).", "Warning: Couldn't add attack anim for creature ID \"5\"." } },
	};

	for (const Case &c : cases)
	{
		AnimFixture fixture;
		if (c.file.empty())
		{
			fixture.exeData->entities.creatureAnimationFilenames[4] = "";
		}
		else if (c.frameCount > 0)
		{
			fixture.writeCfa(c.file, c.frameCount, 20, 20);
		}
		else
		{
			fixture.breakFile(c.file);
		}

		EntityAnimationDefinition animDef;
		bool success = false;
		const std::string log = TestKit::captureStderr(
		    [&]() { success = DovraAnimUtils::tryMakeDynamicEntityCreatureAnims(5, *fixture.exeData, fixture.textureManager, &animDef); });
		EXPECT_EQ(c.succeeds, success) << c.name;
		for (const std::string &message : c.messages)
		{
			EXPECT_NE(std::string::npos, log.find(message)) << c.name << ": " << log;
		}

		if (success)
		{
			EXPECT_EQ(6, animDef.states[0].keyframeListCount) << c.name;
			EXPECT_EQ(1.0 / 12.0, animDef.states[0].seconds) << c.name;
		}
	}
}

TEST(DovraAnimUtilsTest, HumanEnemiesByArmourMagicAndSex)
{
	struct Case
	{
		const char *name;
		int charClassID;
		bool isMale;
		const char *idleFile, *attackFile;
	};

	// The kit's classes: class p wears armour code p % 4 and the first six cast magic.
	const Case cases[] = {
		{ "leather only: type 2", 2, true, "0LTH1.CFA", "0LTHA1.CFA" },
		{ "no armour, magic: type 4", 3, false, "1MAG1.CFA", "1MAGA1.CFA" },
		{ "class 15 without armour or magic: type 6", 15, true, "0BRB1.CFA", "0BRBA1.CFA" },
		{ "plate: type 0 draws women from the male files", 0, false, "0PLT1.CFA", "0PLTA1.CFA" },
	};

	for (const Case &c : cases)
	{
		AnimFixture fixture;
		EntityAnimationDefinition animDef;
		ASSERT_TRUE(DovraAnimUtils::tryMakeDynamicEntityHumanAnims(c.charClassID, c.isMale, TestKit::getCharacterClassLibrary(),
		                                                           *fixture.exeData, fixture.textureManager, &animDef))
		    << c.name;
		ASSERT_EQ(4, animDef.stateCount) << c.name;
		EXPECT_STREQ("Idle", animDef.initialStateName);
		EXPECT_EQ(describe(c.idleFile, { 0 }), describeList(animDef, getList(animDef, "Idle", 0))) << c.name;
		EXPECT_EQ(describe(c.attackFile, { 0, 1, 2, 3, 4 }), describeList(animDef, getList(animDef, "Attack", 0))) << c.name;
		EXPECT_EQ(8, animDef.states[1].keyframeListCount) << c.name;
		EXPECT_EQ(6, getList(animDef, "Walk", 7).keyframeCount) << c.name;

		// 32 by 48 texels: w / 128 wide, ((h 200) / 256) / 128 high; the death shows all of "DEADBODY.IMG" as it is.
		const EntityAnimationDefinitionKeyframe &idle = animDef.keyframes[getList(animDef, "Idle", 0).keyframesIndex];
		EXPECT_EQ(0.25, idle.width);
		EXPECT_EQ(37.0 / 128.0, idle.height);
		const EntityAnimationDefinitionState &death = animDef.states[3];
		const EntityAnimationDefinitionKeyframe &body = animDef.keyframes[animDef.keyframeLists[death.keyframeListsIndex].keyframesIndex];
		EXPECT_EQ(TextureAsset("DEADBODY.IMG"), body.textureAsset);
		EXPECT_EQ(0.5, body.width);
		EXPECT_EQ(20.0 / 128.0, body.height);
		EXPECT_DOUBLE_EQ(1.0 / 12.0, death.seconds);
		EXPECT_DOUBLE_EQ(5.0 / 14.0, animDef.states[2].seconds);
		EXPECT_DOUBLE_EQ(6.0 / 12.0, animDef.states[1].seconds);
	}
}

TEST(DovraAnimUtilsTest, HumanFramesPastTheFileShowImageZero)
{
	AnimFixture fixture;
	fixture.writeCfa("0LTH2.CFA", 3, 32, 48);
	EntityAnimationDefinition animDef;
	ASSERT_TRUE(DovraAnimUtils::tryMakeDynamicEntityHumanAnims(2, true, TestKit::getCharacterClassLibrary(), *fixture.exeData,
	                                                           fixture.textureManager, &animDef));
	EXPECT_EQ(describe("0LTH2.CFA", { 0, 1, 2, 0, 0, 0 }), describeList(animDef, getList(animDef, "Walk", 1)));
	EXPECT_EQ(describe("0LTH2.CFA", { 0, 1, 2, 0, 0, 0 }), describeList(animDef, getList(animDef, "Walk", 7)));
	EXPECT_TRUE(getList(animDef, "Walk", 7).isMirrored);
}

TEST(DovraAnimUtilsTest, HumanFailures)
{
	struct Case
	{
		const char *name;
		int charClassID;
		std::string basicTemplate, attackTemplate;
		bool withDeadBody;
		bool succeeds;
		std::vector<std::string> messages;
	};

	const Case cases[] = {
		{ "a class no class number names",
		  31,
		  "#XXX@.CFA",
		  "#XXXA@.CFA",
		  true,
		  false,
		  { "Warning: Couldn't get character class definition for index \"31\"." } },
		{ "a template without a type run",
		  2,
		  "#YYY@.CFA",
		  "#XXXA@.CFA",
		  true,
		  true,
		  { "Error: Couldn't replace type in \"#YYY1.CFA\".", "Warning: Couldn't set human filename type \"#YYY1.CFA\" (1).",
		    "Warning: Couldn't add human anim keyframe list for character class \"2\" direction \"1\".",
		    "Warning: Missing keyframe list for character class \"2\" to determine total seconds from." } },
		{ "an attack template without a direction",
		  2,
		  "#XXX@.CFA",
		  "#XXXA.CFA",
		  true,
		  false,
		  { "Error: Couldn't set human attack filename direction \"#XXXA.CFA\" (1).",
		    "Warning: Couldn't add attack anim for character class \"2\"." } },
		{ "an empty attack template", 2, "#XXX@.CFA", "", true, false, { "Warning: Couldn't add attack anim for character class \"2\"." } },
		{ "no dead body",
		  2,
		  "#XXX@.CFA",
		  "#XXXA@.CFA",
		  false,
		  false,
		  { "Warning: Couldn't get human death texture file metadata for \"DEADBODY.IMG\".",
		    "Warning: Couldn't add death anim for character class \"2\"." } },
	};

	for (const Case &c : cases)
	{
		AnimFixture fixture;
		fixture.exeData->entities.humanFilenameTemplates[0] = c.basicTemplate;
		fixture.exeData->entities.humanFilenameTemplates[1] = c.attackTemplate;
		if (!c.withDeadBody)
		{
			fixture.breakFile("DEADBODY.IMG");
		}

		EntityAnimationDefinition animDef;
		bool success = false;
		const std::string log = TestKit::captureStderr(
		    [&]()
		    {
			    success = DovraAnimUtils::tryMakeDynamicEntityHumanAnims(c.charClassID, true, TestKit::getCharacterClassLibrary(),
			                                                             *fixture.exeData, fixture.textureManager, &animDef);
		    });

		EXPECT_EQ(c.succeeds, success) << c.name;
		for (const std::string &message : c.messages)
		{
			EXPECT_NE(std::string::npos, log.find(message)) << c.name << ": " << log;
		}
	}
}

TEST(DovraAnimUtilsTest, HumanTypeIndexByArmourMagicAndClassNumber)
{
	std::unique_ptr<ExeData> exeData = TestKit::makeEntitySpriteExeData();
	exeData->characterClasses.allowedArmors[12] = 3; // No armour, no magic, class number 12.
	CharacterClassLibrary library;
	library.init(*exeData);

	const std::pair<int, int> cases[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 7, 3 }, { 3, 4 }, { 12, 5 }, { 15, 6 } };
	for (const auto &[charClassID, typeIndex] : cases)
	{
		int result = -1;
		EXPECT_TRUE(DovraAnimUtils::getHumanEnemyProperties(charClassID, library, &result));
		EXPECT_EQ(typeIndex, result) << charClassID;
	}
}

TEST(DovraAnimUtilsTest, EffectsLastTheirImagesAtTwelvePerSecond)
{
	AnimFixture fixture;
	fixture.writeCfa("SPARK.CFA", 5, 24, 24);

	const double tallFactor = std::bit_cast<double>(uint64_t { 0x3FF3333333333334 });
	for (const bool isTall : { false, true })
	{
		EntityAnimationDefinition animDef;
		ASSERT_TRUE(DovraAnimUtils::tryMakeVfxAnim("SPARK.CFA", !isTall, isTall, fixture.textureManager, &animDef));
		ASSERT_EQ(1, animDef.stateCount);
		EXPECT_STREQ("Idle", animDef.initialStateName);
		EXPECT_DOUBLE_EQ(5.0 / 12.0, animDef.states[0].seconds);
		EXPECT_EQ(!isTall, animDef.states[0].isLooping);
		EXPECT_EQ(describe("SPARK.CFA", { 0, 1, 2, 3, 4 }), describeList(animDef, animDef.keyframeLists[0]));

		// 24 texels make 18 after the 200 / 256 step; tall effects take the factor just above 1.2.
		const double height = 18.0 / 128.0;
		EXPECT_EQ(isTall ? (height * tallFactor) : height, animDef.keyframes[4].height) << isTall;
		EXPECT_EQ(24.0 / 128.0, animDef.keyframes[4].width);
		EXPECT_EQ(4, animDef.keyframes[4].linearizedIndex);
	}

	EntityAnimationDefinition missing;
	const std::string log = TestKit::captureStderr(
	    [&]() { EXPECT_FALSE(DovraAnimUtils::tryMakeVfxAnim("GONE.CFA", true, true, fixture.textureManager, &missing)); });
	EXPECT_NE(std::string::npos, log.find("Warning: Couldn't get VFX anim texture file metadata for \"GONE.CFA\".")) << log;
}

TEST(DovraAnimUtilsTest, FilenameSubstitutions)
{
	struct Case
	{
		const char *name;
		std::string filename;
		std::function<bool(std::string &)> substitute;
		bool succeeds;
		std::string result; // The name afterwards, or the error.
	};

	const Case cases[] = {
		{ "direction", "AB@C@.CFA", [](std::string &f) { return DovraAnimUtils::trySetDynamicEntityFilenameDirection(f, 3); }, true,
		  "AB3C@.CFA" },
		{ "no '@'", "ABC.CFA", [](std::string &f) { return DovraAnimUtils::trySetDynamicEntityFilenameDirection(f, 8); }, false,
		  "Error: Couldn't replace direction in \"ABC.CFA\"." },
		{ "type", "#XXXXX.CFA", [](std::string &f) { return DovraAnimUtils::trySetHumanFilenameType(f, "PLT"); }, true, "#PLTXX.CFA" },
		{ "type of two letters", "#XXX.CFA", [](std::string &f) { return DovraAnimUtils::trySetHumanFilenameType(f, "PL"); }, false,
		  "Error: Invalid human type string \"PL\"." },
		{ "lower-case run", "#xxx.CFA", [](std::string &f) { return DovraAnimUtils::trySetHumanFilenameType(f, "PLT"); }, false,
		  "Error: Couldn't replace type in \"#xxx.CFA\"." },
		{ "type of nothing", "", [](std::string &f) { return DovraAnimUtils::trySetHumanFilenameType(f, "PLT"); }, false,
		  "Error: Need human anim filename." },
		{ "female", "#PLT1.CFA", [](std::string &f) { return DovraAnimUtils::trySetHumanFilenameGender(f, false); }, true, "1PLT1.CFA" },
		{ "male", "#PLT1.CFA", [](std::string &f) { return DovraAnimUtils::trySetHumanFilenameGender(f, true); }, true, "0PLT1.CFA" },
		{ "sex of nothing", "", [](std::string &f) { return DovraAnimUtils::trySetHumanFilenameGender(f, true); }, false,
		  "Error: Need human anim filename." },
	};

	for (const Case &c : cases)
	{
		std::string filename = c.filename;
		bool success = false;
		const std::string log = TestKit::captureStderr([&]() { success = c.substitute(filename); });
		EXPECT_EQ(c.succeeds, success) << c.name;
		if (c.succeeds)
		{
			EXPECT_EQ(c.result, filename) << c.name;
		}
		else
		{
			EXPECT_EQ(c.filename, filename) << c.name;
			EXPECT_NE(std::string::npos, log.find(c.result)) << c.name << ": " << log;
		}
	}
}
