#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "../Game/GameSceneTestUtils.h"
#include "Assets/BinaryAssetLibrary.h"
#include "Assets/TextAssetLibrary.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Interface/DialogueFunctions.h"
#include "Interface/DialogueManager.h"
#include "Math/DovraRandom.h"
#include "Stats/CharacterRaceLibrary.h"
#include "World/Chunk.h"
#include "WorldMap/DovraLocationUtils.h"
#include "WorldMap/ProvinceLibrary.h"
#include "kit/DialogueTemplates.h"
#include "kit/EntityRig.h"
#include "kit/TestPatterns.h"

namespace
{
	using GameSceneTest::CITY;
	using testing::HasSubstr;
	using TestKit::captureStderr;
	namespace DialogueTemplates = TestKit::DialogueTemplates;

	// Substitution with fixed values for a few codes; every other code gives its own text, as the codes
	// without a meaning do.
	std::string substitute(const std::string &text, const std::map<std::string, std::string> &values, int *outEvaluations = nullptr)
	{
		return DialogueManager::substituteCodes(text,
		                                        [&](int mappingIndex)
		                                        {
			                                        if (outEvaluations != nullptr)
			                                        {
				                                        (*outEvaluations)++;
			                                        }

			                                        const std::string code = DialogueFunctions::FunctionMappings[mappingIndex].code;
			                                        const auto iter = values.find(code);
			                                        return (iter != values.end()) ? iter->second : code;
		                                        });
	}

	int peek(uint32_t state)
	{
		return DovraRandom(state).next();
	}
} // namespace

TEST(DialogueCodesTest, TheLongestCodeWinsAndTheScanGoesOnPastTheReplacedLength)
{
	const std::map<std::string, std::string> values = {
		{ "%n", "Ria Venn" }, { "%cn", "Vaskar" }, { "%cn2", "Oldport" },  { "%g", "she" },
		{ "%g2", "her" },     { "%ct", "" },       { "%jok", "about %n" }, { "%lp", "%n!" }
	};
	struct Case
	{
		const char *text, *expected;
	};

	const Case cases[] = {
		{ "I am %n.", "I am Ria Venn." },
		{ "%cn2, not %cn", "Oldport, not Vaskar" },
		{ "%g2%g", "hershe" },                // The next code starts right where the value ends.
		{ "%nap", "%nap" },                   // A code of its own, which stands for itself.
		{ "%nax", "Ria Vennax" },             // Only "%n" matches.
		{ "100% sure, 5%", "100% sure, 5%" }, // No code: left alone, a trailing '%' too.
		{ "%5 and %", "%5 and %" },
		{ "%ct%n", "%n" },                          // The empty value moves the scan past the following code.
		{ "Heard %jok?", "Heard about Ria Venn?" }, // A code further inside a value is replaced in turn,
		{ "%lp", "%n!" },                           // one among the value's first characters is not.
		{ "%", "%" },
		{ "", "" },
	};

	for (const Case &c : cases)
	{
		EXPECT_EQ(substitute(c.text, values), c.expected) << c.text;
	}
}

TEST(DialogueCodesTest, AValueThatNamesItsOwnCodeStopsAfterTheSubstitutionLimit)
{
	int evaluations = 0;
	std::string result;
	const std::string log = captureStderr([&]() { result = substitute("%jok", { { "%jok", "and then %jok" } }, &evaluations); });
	EXPECT_EQ(evaluations, DialogueManager::MAX_SUBSTITUTIONS);
	EXPECT_THAT(log, HasSubstr("Stopped after 64 dialogue code substitutions in \"%jok\"."));

	// Each value's code is replaced by the next value; the last one keeps its code.
	std::replace(result.begin(), result.end(), '\n', ' ');
	std::string expected;
	for (int i = 0; i < DialogueManager::MAX_SUBSTITUTIONS; i++)
	{
		expected += "and then ";
	}

	EXPECT_EQ(result, expected + "%jok");
}

TEST(DialogueCodesTest, TheResultIsBrokenIntoLinesOf65Characters)
{
	const std::string result =
	    substitute("%n " + std::string(40, 'b') + " " + std::string(30, 'c') + " d", { { "%n", std::string(20, 'a') } });
	std::vector<std::string> lines;
	std::istringstream stream(result);
	for (std::string line; std::getline(stream, line);)
	{
		lines.push_back(line);
	}

	EXPECT_EQ(lines, (std::vector<std::string> { std::string(20, 'a') + " " + std::string(40, 'b'), std::string(30, 'c') + " d" }));
}

TEST(DialogueCodesTest, TheMappingsHoldEightyDistinctCodes)
{
	for (int i = 0; i < DialogueFunctions::MAPPING_COUNT; i++)
	{
		const char *code = DialogueFunctions::FunctionMappings[i].code;
		EXPECT_EQ(code[0], '%') << i;
		EXPECT_LE(std::string(code).size(), static_cast<size_t>(DialogueFunctions::MAX_CODE_LENGTH)) << code;
		for (int j = 0; j < i; j++)
		{
			EXPECT_STRNE(code, DialogueFunctions::FunctionMappings[j].code);
		}
	}
}

namespace
{
	// The kit's quick-start city with the dialogue's TEMPLATE.DAT entries and a named NPC beside the player.
	class DialogueManagerTest : public GameSceneTest::SceneFixture
	{
	protected:
		int npcDefID = -1;
		EntityInstanceID npcID = -1;

		void SetUp() override
		{
			DialogueTemplates::add(this->booted.folders.installation);
			GameSceneTest::SceneFixture::SetUp();
			this->enter(CITY);

			EntityDefinitionLibrary &library = EntityDefinitionLibrary::getInstance();
			EntityDefinition def;
			def.initStaticNpcGeneral(1, TestKit::makeEntityAnimation({ { "Idle" } }));
			EntityDefinitionKey key;
			key.initVfx(VfxEntityAnimationType::MeleeStrike, 5000 + library.getDefinitionCount());
			library.addDefinition(std::move(key), std::move(def));
			this->npcDefID = library.getDefinitionCount() - 1;
			this->npcID = this->createNpc("Orla Thane", false);
			this->dialogue().entityInstID = this->npcID;
		}

		void TearDown() override
		{
			this->dialogue().resetConversation();
			GameSceneTest::SceneFixture::TearDown();
		}

		DialogueManager &dialogue() { return this->game().dialogueManager; }
		EntityChunkManager &entities() { return this->scene().entityChunkManager; }

		EntityInstanceID createNpc(const std::optional<std::string> &name, bool isMale)
		{
			EntityInitInfo initInfo;
			initInfo.defID = this->npcDefID;
			initInfo.position = this->game().player.getFeetPosition();
			initInfo.initialAnimStateIndex = 0;
			if (name.has_value())
			{
				initInfo.npcName = EntityNpcName(*name);
				initInfo.isMale = isMale;
			}

			const EntityInstanceID id =
			    this->entities().createEntity(initInfo, this->game().random, this->game().physicsSystem, this->game().renderer);
			EXPECT_GE(id, 0);
			return id;
		}

		std::string say(const char *text) { return this->dialogue().getSubstitutedText(text); }

		const ExeData &exeData() { return BinaryAssetLibrary::getInstance().getExeData(); }
		const LocationDefinition &city() { return this->gameState().getLocationDefinition(); }
		const LocationCityDefinition &cityDef() { return this->city().getCityDef(); }
		int npcSeedIndex() { return peek(static_cast<uint32_t>(this->entities().getEntity(this->npcID).instanceID)) % 100; }
	};
} // namespace

TEST_F(DialogueManagerTest, TheCodesOnTheKitCity)
{
	Game &game = this->game();
	const ExeData &exeData = this->exeData();
	const ProvinceLibrary &provinces = ProvinceLibrary::getInstance();
	const int provinceID = this->gameState().getProvinceIndex();
	ASSERT_NE(provinceID, 8) << "the kit's quick-start city lies outside the centre province";
	game.dovraRandom.setState(12345);
	const int peeked = peek(12345);

	const std::string rulerFirstName = [&]()
	{
		DovraRandom rulerRandom(this->cityDef().rulerSeed);
		const std::string name = TextAssetLibrary::getInstance().generateNpcName(provinceID, this->cityDef().rulerIsMale, rulerRandom);
		return name.substr(0, name.find(' '));
	}();

	const std::string siblingName = [&]()
	{
		DovraRandom npcRandom(static_cast<uint32_t>(this->entities().getEntity(this->npcID).instanceID));
		const std::string name = TextAssetLibrary::getInstance().generateNpcName(provinceID, false, npcRandom);
		return name.substr(0, name.find(' '));
	}();

	const int titleIndex = [&]()
	{
		switch (this->cityDef().cityType)
		{
		case DovraCityType::Village:
			return 0;
		case DovraCityType::CityState:
			return 5;
		default:
			return 1 + (peeked % 4);
		}
	}();

	const std::string warPeace = [&]()
	{
		const int quarter = this->gameState().getLocationGlobalQuarter(provinceID, this->gameState().getLocationIndex());
		const uint32_t w = static_cast<uint32_t>(this->gameState().getWeathers()[quarter]) % 8;
		const uint32_t seed = (this->cityDef().citySeed & 0xFFFFFF00u) | ((this->cityDef().citySeed + w) & 0xFFu);
		return exeData.dialogue.neighborWarPeace[peek(seed) % 2];
	}();

	const struct
	{
		const char *code;
		std::string expected;
	} cases[] = {
		{ "%cn", this->city().getName() },
		{ "%ct", exeData.locations.locationTypesLowercase[static_cast<int>(this->cityDef().cityType)] },
		{ "%hc", provinces.getDefinition(game.player.raceID).getName() },
		{ "%lp", provinces.getDefinition(provinceID).getName() },
		{ "%n", "Orla Thane" },
		{ "%fn", "Orla" },
		{ "%oc", DialogueTemplates::makeValue("occupation", this->npcSeedIndex()) },
		{ "%doc", DialogueTemplates::makeValue("doctrine", DialogueTemplates::DOCTRINE_KEY + this->npcSeedIndex()) },
		{ "%oth", DialogueTemplates::makeValue("rumour", DialogueTemplates::RUMOUR_KEY + provinceID) },
		{ "%pcn", game.player.displayName },
		{ "%pcf", game.player.firstName },
		{ "%ra", CharacterRaceLibrary::getInstance().getDefinition(game.player.raceID).singularName },
		{ "%rcn", provinces.getDefinition(provinceID).getLocationDef(peeked % 8).getName() },
		{ "%rpn", provinces.getDefinition(peeked % provinces.getDefinitionCount()).getName() },
		{ "%rf", rulerFirstName },
		{ "%sn", siblingName },
		{ "%st", warPeace },
		{ "%t", exeData.locations.rulerTitles[this->cityDef().rulerIsMale ? titleIndex : (7 + titleIndex)] },
	};

	for (const auto &c : cases)
	{
		EXPECT_EQ(this->say(c.code), c.expected) << c.code;
	}

	// "%oc" stays the NPC's; "%jok" is one of the jokes.
	EXPECT_EQ(this->say("%oc"), this->say("%oc"));
	EXPECT_THAT(this->say("%jok"), testing::AnyOf("a joke", "another joke"));
	EXPECT_EQ(game.dovraRandom.getState(), 12345u) << "peeking doesn't move the classic generator";
}

TEST_F(DialogueManagerTest, TheCodesWithoutAMeaningStandForThemselves)
{
	const std::vector<std::string> implemented = { "%cn",  "%cn2", "%ct",  "%di", "%doc", "%en", "%fn", "%g",   "%g2",
		                                           "%g3",  "%hc",  "%jok", "%lp", "%n",   "%nt", "%oc", "%oth", "%pcf",
		                                           "%pcn", "%ra",  "%rcn", "%rf", "%rpn", "%sn", "%st", "%t",   "%tem" };
	int selfCount = 0;
	for (const DialogueFunctions::Mapping &mapping : DialogueFunctions::FunctionMappings)
	{
		if (std::find(implemented.begin(), implemented.end(), mapping.code) == implemented.end())
		{
			EXPECT_EQ(mapping.function(this->game()), mapping.code);
			selfCount++;
		}
	}

	EXPECT_EQ(selfCount, 53);
}

TEST_F(DialogueManagerTest, TheNearestCityIsTheClosestOtherCityOfTheSameType)
{
	const ProvinceLibrary &provinces = ProvinceLibrary::getInstance();
	const auto globalPoint = [&](int provinceIndex, const LocationDefinition &def)
	{
		return DovraLocationUtils::makeGlobalPoint(Int2(def.getScreenX(), def.getScreenY()),
		                                           provinces.getDefinition(provinceIndex).getGlobalRect());
	};
	const auto distance = [](const Int2 &a, const Int2 &b)
	{
		const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
		return std::max(dx, dy) + (std::min(dx, dy) / 4);
	};

	const Int2 here = globalPoint(this->gameState().getProvinceIndex(), this->city());
	const std::string nearest = this->say("%cn2");
	std::optional<int> nearestDistance;
	int bestDistance = std::numeric_limits<int>::max();
	for (int p = 0; p < provinces.getDefinitionCount(); p++)
	{
		for (int l = 0; l < provinces.getDefinition(p).getLocationCount(); l++)
		{
			const LocationDefinition &def = provinces.getDefinition(p).getLocationDef(l);
			const bool isHere = (p == this->gameState().getProvinceIndex()) && (l == this->gameState().getLocationIndex());
			if (isHere || (def.getType() != LocationDefinitionType::City) || (def.getCityDef().cityType != this->cityDef().cityType))
			{
				continue;
			}

			const int d = distance(here, globalPoint(p, def));
			bestDistance = std::min(bestDistance, d);
			if ((def.getName() == nearest) && !nearestDistance.has_value())
			{
				nearestDistance = d;
			}
		}
	}

	ASSERT_TRUE(nearestDistance.has_value()) << nearest;
	EXPECT_EQ(*nearestDistance, bestDistance);
	EXPECT_NE(nearest, this->city().getName());
}

TEST_F(DialogueManagerTest, PronounsFollowThePersonLastNamed)
{
	const ExeDataDialogue &words = this->exeData().dialogue;
	std::vector<std::string> texts;
	const std::string log = captureStderr([&]() { texts = { this->say("%g"), this->say("%g2"), this->say("%g3") }; });
	EXPECT_EQ(texts, (std::vector<std::string> { "<missing subject gender>", "<missing object gender>", "<missing possessive gender>" }));
	EXPECT_THAT(log, HasSubstr("Dialogue gender is not set for %g."));
	EXPECT_THAT(log, HasSubstr("Dialogue gender is not set for %g2."));
	EXPECT_THAT(log, HasSubstr("Dialogue gender is not set for %g3."));

	// The NPC is female; the player's gender takes over once the player is named.
	EXPECT_EQ(this->say("%n: %g"), "Orla Thane: " + words.subjectPronouns[1]);
	EXPECT_EQ(this->say("%g2"), words.objectPronouns[1]) << "the gender lasts for the conversation";
	const int playerGender = this->game().player.male ? 0 : 1;
	EXPECT_EQ(this->say("%pcf %g3"), this->game().player.firstName + " " + words.possessivePronouns[playerGender]);

	this->dialogue().resetConversation();
	this->dialogue().entityInstID = this->npcID;
	captureStderr([&]() { EXPECT_EQ(this->say("%g"), "<missing subject gender>"); });
}

TEST_F(DialogueManagerTest, AnNpcWithoutANameComponentGivesAnEmptyNameAndNoGender)
{
	this->dialogue().entityInstID = this->createNpc(std::nullopt, false);
	std::vector<std::string> texts;
	const std::string log = captureStderr([&]() { texts = { this->say("[%n]"), this->say("[%fn]"), this->say("%g") }; });
	EXPECT_EQ(texts, (std::vector<std::string> { "[]", "[]", "<missing subject gender>" }));
	EXPECT_THAT(log, HasSubstr("has no name"));
}

TEST_F(DialogueManagerTest, SubstitutingOutsideAConversationIsFatal)
{
	this->dialogue().resetConversation();
	EXPECT_DEATH(this->say("%n"), "this->entityInstID >= 0");
}

TEST_F(DialogueManagerTest, TheDirectionIsSpokenOnlyOnceSet)
{
	std::string text;
	const std::string log = captureStderr([&]() { text = this->say("Go %di."); });
	EXPECT_EQ(text, "Go <missing direction>.");
	EXPECT_THAT(log, HasSubstr("Dialogue direction is not set for %di."));

	this->dialogue().directionName = 5;
	EXPECT_EQ(this->say("Go %di."), "Go " + this->exeData().dialogue.cardinalDirections[5] + ".");
}

TEST_F(DialogueManagerTest, NearestBuildingsComeFromTheTransitionsAroundTheNpc)
{
	// An equipment store entrance one voxel north of the NPC, named, and a temple entrance without a name.
	const Double2 npc = this->dialogue().getEntityPosition();
	const Int3 npcVoxel(static_cast<int>(std::floor(npc.x)), 1, static_cast<int>(std::floor(npc.y)));
	const auto addEntrance = [&](const Int3 &worldVoxel, DovraInteriorType type, const char *name)
	{
		const Int2 chunkPosition(worldVoxel.x / Chunk::WIDTH, worldVoxel.z / Chunk::DEPTH);
		VoxelChunk &chunk = this->scene().voxelChunkManager.getChunkAtPosition(chunkPosition);
		const Int3 voxel(worldVoxel.x % Chunk::WIDTH, 1, worldVoxel.z % Chunk::DEPTH);
		chunk.removeVoxelMappings(voxel);
		TransitionDefinition def;
		def.type = TransitionType::EnterInterior;
		def.prefab.interiorType = static_cast<int>(type);
		chunk.addTransitionDefPosition(chunk.addTransitionDef(std::move(def)), voxel);
		if (name != nullptr)
		{
			chunk.addBuildingNamePosition(chunk.addBuildingName(name), voxel);
		}
	};

	ASSERT_GE(npcVoxel.x, 1);
	ASSERT_GE(npcVoxel.z, 1);
	addEntrance(Int3(npcVoxel.x, 1, npcVoxel.z - 1), DovraInteriorType::Equipment, "The Iron Nail");
	addEntrance(Int3(npcVoxel.x - 1, 1, npcVoxel.z), DovraInteriorType::Temple, nullptr);
	EXPECT_EQ(this->say("%en"), "The Iron Nail");
	std::string text;
	const std::string log = captureStderr([&]() { text = this->say("[%tem]"); });
	EXPECT_EQ(text, "[]");
	EXPECT_THAT(log, HasSubstr("Couldn't get building name at voxel (" + std::to_string(npcVoxel.x - 1) + ", 1, " +
	                           std::to_string(npcVoxel.z) + ")."));

	// Far from every loaded chunk there is nothing near.
	Double3 &position = this->entities().getPosition(this->entities().getEntity(this->npcID).positionID);
	position = Double3(100000.0, position.y, 100000.0);
	EXPECT_EQ(this->say("%en %tem %nt"), "<no nearby equipment store> <no nearby temple> <no nearby tavern>");
}

TEST_F(DialogueManagerTest, TheRandomTemplateValueComesFromTheGeneralGeneratorAndAnEmptyEntryGivesNothing)
{
	this->game().random.init(7);
	Random expected(7);
	const std::vector<std::string> &patronLines =
	    TextAssetLibrary::getInstance().getTemplateDat().getEntry(DialogueTemplates::PATRON_KEY).values;
	ASSERT_EQ(patronLines.size(), 2u);
	for (int i = 0; i < 4; i++)
	{
		EXPECT_EQ(this->dialogue().getRandomTemplateDatEntryValue(DialogueTemplates::PATRON_KEY), patronLines[expected.next() % 2]) << i;
	}

	std::string value = "unset";
	const std::string log = captureStderr([&]() { value = this->dialogue().getRandomTemplateDatEntryValue(DialogueTemplates::EMPTY_KEY); });
	EXPECT_EQ(value, "");
	EXPECT_THAT(log, HasSubstr("TEMPLATE.DAT entry 1431 has no values."));
}

TEST_F(DialogueManagerTest, TheWhereIsListsTakeTheExecutableTexts)
{
	const ExeDataServices &services = this->exeData().services;
	const int cityMenus[] = { 9, 10, 4, 6, 8, 1, 9, 10, 4 };
	const int wildMenus[] = { 9, 10, 4, 6, 8, 0, 9, 10, 3 };
	for (int i = 0; i < DialogueManager::WHERE_IS_ENTRY_COUNT; i++)
	{
		const DialogueDirectionsEntry &city = this->dialogue().getCityWhereIsEntries()[i];
		const DialogueDirectionsEntry &wild = this->dialogue().getWildWhereIsEntries()[i];
		EXPECT_EQ(city.name, services.citizenWhereIsOptionsCity[i]);
		EXPECT_EQ(wild.name, services.citizenWhereIsOptionsWilderness[i]);
		EXPECT_EQ(static_cast<int>(city.menuType), cityMenus[i]);
		EXPECT_EQ(static_cast<int>(wild.menuType), wildMenus[i]);
		EXPECT_EQ(city.hasSubList, i < 3);
		EXPECT_EQ(wild.hasSubList, i < 3);
	}
}

TEST_F(DialogueManagerTest, TheCentreProvinceHasItsOwnRulerAndNoSiblingNames)
{
	this->gameState().setCurrentLocation(8, 0);
	ASSERT_EQ(this->city().getType(), LocationDefinitionType::City);
	const ExeDataLocations &locations = this->exeData().locations;
	const bool rulerIsMale = this->cityDef().rulerIsMale;
	EXPECT_EQ(this->say("%rf"), locations.centerProvinceRulerName);
	EXPECT_EQ(this->dialogue().subjectGender, rulerIsMale ? 0 : 1);
	EXPECT_EQ(this->say("%t"), locations.rulerTitles[rulerIsMale ? 6 : 13]);

	std::string text;
	const std::string log = captureStderr([&]() { text = this->say("[%sn]"); });
	EXPECT_EQ(text, "[]");
	EXPECT_THAT(log, HasSubstr("(%sn)"));
}
