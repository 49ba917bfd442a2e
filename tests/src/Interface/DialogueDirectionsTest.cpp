#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Game/Game.h"
#include "Interface/DialogueDirections.h"
#include "Interface/DialogueManager.h"
#include "Voxels/VoxelChunkManager.h"
#include "World/CardinalDirectionName.h"
#include "World/Chunk.h"
#include "World/TransitionDefinition.h"
#include "kit/BootedGame.h"
#include "kit/CityGenerationNames.h"
#include "kit/SyntheticVoxels.h"
#include "kit/TestPatterns.h"
#include "kit/WhereIsCity.h"

namespace
{
	using testing::HasSubstr;
	using TestKit::captureStderr;
	using TestKit::WhereIsCity;

	TransitionDefinition makeEntrance(DovraInteriorType interiorType)
	{
		TransitionDefinition def;
		def.type = TransitionType::EnterInterior;
		def.prefab.interiorType = static_cast<int>(interiorType);
		return def;
	}

	TransitionDefinition makeTransition(TransitionType type)
	{
		TransitionDefinition def;
		def.type = type;
		return def;
	}

	std::vector<std::string> getNames(const std::vector<DialogueDirectionsDetailEntry> &entries)
	{
		std::vector<std::string> names;
		for (const DialogueDirectionsDetailEntry &entry : entries)
		{
			names.push_back(entry.name);
		}

		return names;
	}

	std::vector<Int3> getPositions(const std::vector<DialogueDirectionsDetailEntry> &entries)
	{
		std::vector<Int3> positions;
		for (const DialogueDirectionsDetailEntry &entry : entries)
		{
			positions.push_back(entry.position);
		}

		return positions;
	}

	// Air chunks whose transitions are placed one by one, with or without a building name.
	class DirectionsChunks
	{
	public:
		VoxelChunkManager chunks;

		VoxelChunk &addChunk(const Int2 &position)
		{
			VoxelChunk &chunk = this->chunks.getChunkAtIndex(this->chunks.spawnChunk());
			TestKit::initAirVoxelChunk(chunk, position, 3);
			return chunk;
		}

		static void place(VoxelChunk &chunk, const Int3 &voxel, const TransitionDefinition &def, const std::optional<std::string> &name)
		{
			chunk.addTransitionDefPosition(chunk.addTransitionDef(TransitionDefinition(def)), voxel);
			if (name.has_value())
			{
				chunk.addBuildingNamePosition(chunk.addBuildingName(std::string(*name)), voxel);
			}
		}
	};
} // namespace

TEST(DialogueDirectionsTest, MenuTypesTwoToElevenAskForTheInteriorTypeTwoBelow)
{
	EXPECT_EQ(DialogueDirections::getInteriorType(DovraMenuType::None), std::nullopt);
	EXPECT_EQ(DialogueDirections::getInteriorType(DovraMenuType::CityGates), std::nullopt);
	for (int menuType = 2; menuType <= 11; menuType++)
	{
		EXPECT_EQ(DialogueDirections::getInteriorType(static_cast<DovraMenuType>(menuType)), static_cast<DovraInteriorType>(menuType - 2));
	}

	EXPECT_EQ(DialogueDirections::getInteriorType(DovraMenuType::Tavern), DovraInteriorType::Tavern);
	EXPECT_EQ(DialogueDirections::getInteriorType(DovraMenuType::Palace), DovraInteriorType::Palace);
	EXPECT_DEATH(DialogueDirections::getInteriorType(static_cast<DovraMenuType>(12)), "Unhandled return: 12");
}

TEST(DialogueDirectionsTest, TheBandsOfTheSquaredDistance)
{
	const struct
	{
		std::optional<double> distanceSqr;
		int key;
	} cases[] = {
		{ std::nullopt, 259 }, { 0.0, 261 },     { 1.0, 261 },     { 256.0, 261 },  { 257.0, 260 },
		{ 289.0, 260 },        { 16383.0, 260 }, { 16384.0, 259 }, { 1.0e12, 259 },
	};

	for (const auto &c : cases)
	{
		EXPECT_EQ(DialogueDirections::getTemplateKey(c.distanceSqr), c.key) << c.distanceSqr.value_or(-1.0);
	}
}

// Entrances of the menu type's interior type and gates for menu type 1; exits, level changes and other interiors never.
// Names come from the chunk's map at the voxel, positions in world voxels.
TEST(DialogueDirectionsTest, TheEntriesAreTheMatchingTransitionsOfEveryActiveChunk)
{
	DirectionsChunks world;
	VoxelChunk &home = world.addChunk(Int2(0, 0));
	VoxelChunk &away = world.addChunk(Int2(1, -2));
	DirectionsChunks::place(home, Int3(5, 1, 9), makeEntrance(DovraInteriorType::Tavern), "Silver Eel");
	DirectionsChunks::place(home, Int3(6, 1, 9), makeEntrance(DovraInteriorType::Temple), "Temple of Dawn");
	DirectionsChunks::place(home, Int3(7, 1, 9), makeTransition(TransitionType::CityGate), std::nullopt);
	DirectionsChunks::place(home, Int3(8, 1, 9), makeTransition(TransitionType::ExitInterior), "Way Out");
	DirectionsChunks::place(home, Int3(9, 1, 9), makeTransition(TransitionType::InteriorLevelChange), "Stairs");
	DirectionsChunks::place(away, Int3(63, 1, 2), makeEntrance(DovraInteriorType::Tavern), std::nullopt);
	DirectionsChunks::place(away, Int3(0, 1, 0), makeTransition(TransitionType::CityGate), "North Gate");

	const auto find = [&world](DovraMenuType menuType) { return DialogueDirections::GetDirectionsDetailEntries(menuType, world.chunks); };

	const std::vector<DialogueDirectionsDetailEntry> taverns = find(DovraMenuType::Tavern);
	EXPECT_EQ(getNames(taverns), (std::vector<std::string> { "<missing building name>", "Silver Eel" }));
	EXPECT_EQ(getPositions(taverns), (std::vector<Int3> { Int3(64 + 63, 1, -128 + 2), Int3(5, 1, 9) }));

	const std::vector<DialogueDirectionsDetailEntry> gates = find(DovraMenuType::CityGates);
	EXPECT_EQ(getNames(gates), (std::vector<std::string> { "<missing building name>", "North Gate" }));
	EXPECT_EQ(getPositions(gates), (std::vector<Int3> { Int3(7, 1, 9), Int3(64, 1, -128) }));

	EXPECT_EQ(getNames(find(DovraMenuType::Temple)), std::vector<std::string> { "Temple of Dawn" });
	for (const DovraMenuType menuType : { DovraMenuType::None, DovraMenuType::WildDen, DovraMenuType::Equipment, DovraMenuType::Palace })
	{
		EXPECT_TRUE(find(menuType).empty()) << static_cast<int>(menuType);
	}

	// A recycled chunk is no longer searched.
	world.chunks.recycleChunk(1);
	EXPECT_EQ(getNames(find(DovraMenuType::Tavern)), std::vector<std::string> { "Silver Eel" });
	EXPECT_EQ(getNames(find(DovraMenuType::CityGates)), std::vector<std::string> { "<missing building name>" });
}

// Ascending byte order: upper case before lower case, bytes above 127 last, a prefix before the longer name; equal
// names by position.
TEST(DialogueDirectionsTest, TheEntriesAreSortedByTheBytesOfTheirNames)
{
	DirectionsChunks world;
	VoxelChunk &chunk = world.addChunk(Int2(0, 0));
	const std::vector<std::string> names = { "b", "\xE9glise", "ab", "Zeal", "a", "B", "ab", "a b" };
	for (int i = 0; i < static_cast<int>(names.size()); i++)
	{
		DirectionsChunks::place(chunk, Int3(i * 7, 1, 40 - i), makeEntrance(DovraInteriorType::Equipment), names[i]);
	}

	const std::vector<DialogueDirectionsDetailEntry> entries =
	    DialogueDirections::GetDirectionsDetailEntries(DovraMenuType::Equipment, world.chunks);
	EXPECT_EQ(getNames(entries), (std::vector<std::string> { "B", "Zeal", "a", "a b", "ab", "ab", "b", "\xE9glise" }));
	EXPECT_EQ(entries[4].position, Int3(14, 1, 38));
	EXPECT_EQ(entries[5].position, Int3(42, 1, 34));
}

TEST(DialogueDirectionsTest, TheNearestIsTheFirstOfTheLeastDistance)
{
	const std::vector<DialogueDirectionsDetailEntry> entries = {
		{ "Alpha", Int3(10, 1, 0) },
		{ "Beta", Int3(-10, 1, 0) },
		{ "Gamma", Int3(0, 1, 9) },
		{ "Delta", Int3(0, 1, -9) },
	};
	const VoxelChunkManager noChunks;
	const auto nearest = [&](int count, const Int3 &player)
	{
		return DialogueDirections::GetNearestDirectionsDetailEntryIndex(Span<const DialogueDirectionsDetailEntry>(entries.data(), count),
		                                                                player, noChunks);
	};

	EXPECT_EQ(nearest(0, Int3(0, 1, 0)), -1);
	EXPECT_EQ(nearest(1, Int3(500, 1, 500)), 0);
	EXPECT_EQ(nearest(2, Int3(0, 1, 0)), 0);  // A tie keeps the first.
	EXPECT_EQ(nearest(2, Int3(-1, 7, 0)), 1); // Strictly nearer replaces it; the height plays no part.
	EXPECT_EQ(nearest(4, Int3(0, 1, 0)), 2);  // Gamma is strictly nearer, Delta only as near.
	EXPECT_EQ(nearest(4, Int3(0, 1, -1)), 3);
}

// Two buildings of a kind at the same distance: the one first in name order is the answer.
TEST(DialogueDirectionsTest, ATieGoesToTheNameThatSortsFirst)
{
	DirectionsChunks world;
	VoxelChunk &chunk = world.addChunk(Int2(0, 0));
	DirectionsChunks::place(chunk, Int3(20, 1, 10), makeEntrance(DovraInteriorType::Temple), "Temple of Stars");
	DirectionsChunks::place(chunk, Int3(0, 1, 10), makeEntrance(DovraInteriorType::Temple), "Temple of Dawn");
	const std::vector<DialogueDirectionsDetailEntry> entries =
	    DialogueDirections::GetDirectionsDetailEntries(DovraMenuType::Temple, world.chunks);
	const int index = DialogueDirections::GetNearestDirectionsDetailEntryIndex(
	    Span<const DialogueDirectionsDetailEntry>(entries.data(), static_cast<int>(entries.size())), Int3(10, 1, 10), world.chunks);
	ASSERT_EQ(index, 0);
	EXPECT_EQ(entries[index].name, "Temple of Dawn");
}

namespace
{
	// A started game whose TEMPLATE.DAT holds the kit's where-is answers, with a conversation open.
	class DialogueDirectionsAnswerTest : public testing::Test
	{
	protected:
		TestKit::BootedGame booted;

		void SetUp() override
		{
			WhereIsCity::addAnswerTemplates(this->booted.folders.installation);
			bool started = false;
			std::string error;
			const std::string log = captureStderr([&]() { started = this->booted.boot(false, &error); });
			ASSERT_TRUE(started) << error << log;
			this->dialogue().entityInstID = 0;
		}

		void TearDown() override
		{
			if (this->booted.game != nullptr)
			{
				this->dialogue().resetConversation();
			}
		}

		DialogueManager &dialogue() { return this->booted.game->dialogueManager; }

		const std::string &directionWord(CardinalDirectionName name)
		{
			return BinaryAssetLibrary::getInstance().getExeData().dialogue.cardinalDirections[static_cast<int>(name)];
		}

		// The answer's two possible texts for the key, with the direction word.
		static std::set<std::string> expectedTexts(int key, const std::string &direction)
		{
			std::set<std::string> texts;
			for (int n = 0; n < WhereIsCity::ANSWER_VALUE_COUNT; n++)
			{
				std::string text = WhereIsCity::makeAnswerValue(key, n);
				text.replace(text.find("%di"), 3, direction);
				texts.insert(text);
			}

			return texts;
		}

		std::string answer(const DialogueDirectionsDetailEntry *entry, const Int3 &player, bool *outIsNearby, std::string *outLog = nullptr)
		{
			std::string text;
			const std::string log = captureStderr(
			    [&]() { text = DialogueDirections::GetSubstitutedTextForDirectionsEntry(entry, player, this->dialogue(), outIsNearby); });
			if (outLog != nullptr)
			{
				*outLog = log;
			}

			return text;
		}
	};
} // namespace

// Standing 16 voxels east of the door (east is -Z) is the nearby band, marked on the automap; 17 is the middle band;
// 127 still is, 128 is the far band. Each answer points west, toward the door.
TEST_F(DialogueDirectionsAnswerTest, SixteenSeventeenAndOneHundredTwentyEightVoxels)
{
	const DialogueDirectionsDetailEntry door { "Silver Eel", Int3(300, 1, 300) };
	const struct
	{
		int voxelsEast, key;
		bool isNearby;
	} cases[] = { { 1, 261, true }, { 16, 261, true }, { 17, 260, false }, { 127, 260, false }, { 128, 259, false }, { 400, 259, false } };

	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.voxelsEast);
		bool isNearby = !c.isNearby;
		const std::string text = this->answer(&door, Int3(300, 1, 300 - c.voxelsEast), &isNearby);
		EXPECT_EQ(isNearby, c.isNearby);
		EXPECT_THAT(expectedTexts(c.key, this->directionWord(CardinalDirectionName::West)), testing::Contains(text));
		EXPECT_EQ(this->dialogue().directionName, static_cast<int>(CardinalDirectionName::West));
	}
}

// The direction is the compass name of the vector from the player to the door (north is -X, east -Z).
TEST_F(DialogueDirectionsAnswerTest, TheDirectionIsTheWayFromThePlayerToTheDoor)
{
	const Int3 player(100, 1, 100);
	const struct
	{
		int dx, dz;
		CardinalDirectionName name;
	} cases[] = {
		{ -5, 0, CardinalDirectionName::North }, { -4, -4, CardinalDirectionName::NorthEast },
		{ 0, -9, CardinalDirectionName::East },  { 3, -3, CardinalDirectionName::SouthEast },
		{ 60, 1, CardinalDirectionName::South }, { 7, 7, CardinalDirectionName::SouthWest },
		{ 0, 2, CardinalDirectionName::West },   { -2, 2, CardinalDirectionName::NorthWest },
	};

	for (const auto &c : cases)
	{
		SCOPED_TRACE(static_cast<int>(c.name));
		const DialogueDirectionsDetailEntry door { "Door", Int3(player.x + c.dx, 1, player.z + c.dz) };
		bool isNearby = false;
		const std::string text = this->answer(&door, player, &isNearby);
		EXPECT_EQ(this->dialogue().directionName, static_cast<int>(c.name));
		EXPECT_THAT(text, HasSubstr(this->directionWord(c.name)));
	}
}

// No building: the far band, no marker, and no direction, not even an earlier answer's. Standing in the door's own
// column: the nearby band and its marker, but no direction to point; "%di" then reads its placeholder.
TEST_F(DialogueDirectionsAnswerTest, NoBuildingAndDistanceZeroSetNoDirection)
{
	const DialogueDirectionsDetailEntry door { "Silver Eel", Int3(40, 1, 40) };
	bool isNearby = false;
	this->answer(&door, Int3(40, 1, 30), &isNearby);
	ASSERT_TRUE(this->dialogue().directionName.has_value());

	isNearby = true;
	std::string log;
	std::string text = this->answer(nullptr, Int3(40, 1, 30), &isNearby, &log);
	EXPECT_FALSE(isNearby);
	EXPECT_FALSE(this->dialogue().directionName.has_value());
	EXPECT_THAT(expectedTexts(259, "<missing direction>"), testing::Contains(text));
	EXPECT_THAT(log, HasSubstr("Dialogue direction is not set for %di."));

	this->answer(&door, Int3(40, 1, 30), &isNearby);
	isNearby = false;
	text = this->answer(&door, Int3(40, 5, 40), &isNearby, &log);
	EXPECT_TRUE(isNearby);
	EXPECT_FALSE(this->dialogue().directionName.has_value());
	EXPECT_THAT(expectedTexts(261, "<missing direction>"), testing::Contains(text));
	EXPECT_THAT(log, HasSubstr("Dialogue direction is not set for %di."));
}

namespace
{
	// The kit's city, generated once for the suite, with its 3 x 3 chunks loaded.
	class DialogueDirectionsCityTest : public testing::Test
	{
	protected:
		static WhereIsCity *city;
		static VoxelChunkManager *chunks;

		static void SetUpTestSuite()
		{
			city = new WhereIsCity();
			chunks = new VoxelChunkManager();
			bool built = false;
			const std::string log = captureStderr([&built]() { built = city->build(); });
			ASSERT_TRUE(built) << log;
			EXPECT_EQ(log.find("Warning"), std::string::npos) << log; // The template is a whole city's, its palace too.
			city->loadChunks(*chunks, Int2(0, 0), Int2(WhereIsCity::CHUNKS_PER_SIDE - 1, WhereIsCity::CHUNKS_PER_SIDE - 1));
		}

		static void TearDownTestSuite()
		{
			delete chunks;
			delete city;
			chunks = nullptr;
			city = nullptr;
		}

		static std::vector<DialogueDirectionsDetailEntry> find(DovraMenuType menuType)
		{
			return DialogueDirections::GetDirectionsDetailEntries(menuType, *chunks);
		}
	};

	WhereIsCity *DialogueDirectionsCityTest::city = nullptr;
	VoxelChunkManager *DialogueDirectionsCityTest::chunks = nullptr;

	std::vector<Int3> sortedVoxels(std::vector<Int3> voxels)
	{
		std::sort(voxels.begin(), voxels.end(), [](const Int3 &a, const Int3 &b) { return std::tie(a.x, a.z) < std::tie(b.x, b.z); });
		return voxels;
	}
} // namespace

// Every kind a city's where-is options ask for is found, with the names the city gave its buildings.
TEST_F(DialogueDirectionsCityTest, EveryWhereIsKindOfTheCityIsFound)
{
	ASSERT_TRUE(city != nullptr);
	const std::vector<DialogueDirectionsDetailEntry> gates = find(DovraMenuType::CityGates);
	EXPECT_EQ(sortedVoxels(getPositions(gates)), sortedVoxels(WhereIsCity::GATE_VOXELS));
	EXPECT_EQ(getPositions(find(DovraMenuType::Palace)), std::vector<Int3> { WhereIsCity::PALACE_VOXEL });
	EXPECT_EQ(sortedVoxels(getPositions(find(DovraMenuType::Mansion))), sortedVoxels(WhereIsCity::MANSION_VOXELS));

	// Each kind's names start with one of its own prefixes (no prefix starts another kind's), a mages guild's is the one.
	namespace Names = TestKit::CityBuildingNames;
	const struct
	{
		DovraMenuType menuType;
		std::vector<std::string> namePrefixes;
	} namedKinds[] = { { DovraMenuType::Tavern, { Names::TavernPrefixes.begin(), Names::TavernPrefixes.end() } },
		               { DovraMenuType::Equipment, { Names::EquipmentPrefixes.begin(), Names::EquipmentPrefixes.end() } },
		               { DovraMenuType::Temple, { Names::TemplePrefixes.begin(), Names::TemplePrefixes.end() } },
		               { DovraMenuType::MagesGuild, { Names::MagesGuild } } };

	for (const auto &kind : namedKinds)
	{
		SCOPED_TRACE(static_cast<int>(kind.menuType));
		const std::vector<DialogueDirectionsDetailEntry> entries = find(kind.menuType);
		ASSERT_FALSE(entries.empty());
		const std::vector<std::string> names = getNames(entries);
		EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
		for (const DialogueDirectionsDetailEntry &entry : entries)
		{
			EXPECT_TRUE(std::any_of(kind.namePrefixes.begin(), kind.namePrefixes.end(),
			                        [&entry](const std::string &prefix) { return entry.name.starts_with(prefix); }))
			    << entry.name;

			EXPECT_NE(entry.name, "<missing building name>");
			EXPECT_EQ(entry.position.y, 1);
		}
	}

	for (const DovraMenuType menuType : { DovraMenuType::CityGates, DovraMenuType::Palace, DovraMenuType::Mansion, DovraMenuType::House })
	{
		const std::vector<DialogueDirectionsDetailEntry> entries = find(menuType);
		ASSERT_FALSE(entries.empty()) << static_cast<int>(menuType);
		for (const DialogueDirectionsDetailEntry &entry : entries)
		{
			EXPECT_EQ(entry.name, "<missing building name>") << static_cast<int>(menuType);
		}
	}

	// The wilderness kinds are nowhere in a city.
	for (const DovraMenuType menuType : { DovraMenuType::None, DovraMenuType::WildDen, DovraMenuType::Dungeon, DovraMenuType::WildKeep })
	{
		EXPECT_TRUE(find(menuType).empty()) << static_cast<int>(menuType);
	}
}

// With only the chunk at the origin loaded, the same search finds just the buildings inside it.
TEST_F(DialogueDirectionsCityTest, OnlyTheLoadedChunksAreSearched)
{
	ASSERT_TRUE(city != nullptr);
	VoxelChunkManager corner;
	city->loadChunks(corner, Int2(0, 0), Int2(0, 0));
	size_t foundCount = 0, allCount = 0;
	for (const DovraMenuType menuType : { DovraMenuType::Tavern, DovraMenuType::Equipment, DovraMenuType::Temple, DovraMenuType::House,
	                                      DovraMenuType::CityGates, DovraMenuType::Palace })
	{
		SCOPED_TRACE(static_cast<int>(menuType));
		const std::vector<DialogueDirectionsDetailEntry> all = find(menuType);
		std::vector<DialogueDirectionsDetailEntry> expected;
		std::copy_if(all.begin(), all.end(), std::back_inserter(expected),
		             [](const DialogueDirectionsDetailEntry &entry)
		             { return (entry.position.x < Chunk::WIDTH) && (entry.position.z < Chunk::DEPTH); });

		const std::vector<DialogueDirectionsDetailEntry> found = DialogueDirections::GetDirectionsDetailEntries(menuType, corner);
		EXPECT_EQ(getNames(found), getNames(expected));
		EXPECT_EQ(getPositions(found), getPositions(expected));
		foundCount += found.size();
		allCount += all.size();
	}

	EXPECT_GT(foundCount, 0u);
	EXPECT_LT(foundCount, allCount);
}
