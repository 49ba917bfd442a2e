#include <string>

#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "Stats/CharacterRaceLibrary.h"
#include "Stats/PrimaryAttributes.h"
#include "debug/Debug.h"
#include "kit/GameTables.h"
#include "kit/TestPatterns.h"

namespace
{
	class CharacterRaceTest : public testing::Test
	{
	protected:
		ExeData exeData;

		void SetUp() override
		{
			Debug::setMessageBoxEnabled(false);
			TestKit::readImageExeData(this->exeData);
		}
	};
} // namespace

TEST_F(CharacterRaceTest, RacesHaveTheirNamesFactorsAndPortraits)
{
	CharacterRaceLibrary library;
	library.init(this->exeData);
	ASSERT_EQ(library.getDefinitionCount(), 8);
	for (int race = 0; race < 8; race++)
	{
		SCOPED_TRACE(race);
		const CharacterRaceDefinition &def = library.getDefinition(race);
		EXPECT_EQ(def.raceID, race);
		EXPECT_EQ(std::string(def.singularName), this->exeData.races.singularNames[race]);
		EXPECT_EQ(std::string(def.pluralName), this->exeData.races.pluralNames[race]);
		EXPECT_EQ(def.swimmingMoveSpeed, (race == 7) ? 12.0 : 6.0);
		EXPECT_EQ(def.swimmingStaminaMultiplier, (race == 7) ? 12.0 : 30.0);
		EXPECT_EQ(def.jumpMultiplier, (race == 6) ? 4.0 : 1.0);
	}

	const CharacterRaceDefinition &def = library.getDefinition(3);
	EXPECT_EQ(def.maleCharSheetBodyTextureAsset, TextureAsset("CHARBK03.IMG", -1));
	EXPECT_EQ(def.maleCharSheetHeadsFilename, "FACES13.CIF");
	EXPECT_EQ(def.maleGameUiHeadsFilename, "FACES03.CIF");
	EXPECT_EQ(def.femaleCharSheetBodyTextureAsset, TextureAsset("CHRBKF03.IMG", -1));
	EXPECT_EQ(def.femaleCharSheetHeadsFilename, "FACESF13.CIF");
	EXPECT_EQ(def.femaleGameUiHeadsFilename, "FACESF03.CIF");
	EXPECT_EXIT(library.getDefinition(8), testing::ExitedWithCode(1), TestKit::escapeRegex("Index '8' out of bounds."));
}

TEST_F(CharacterRaceTest, AttributesScaleTheRaceAndGenderRowToOneHundred)
{
	auto &rows = this->exeData.entities.raceAttributes;
	rows[14] = { 10, 20, 30, 40, 50, 60, 70, 80 };
	rows[15] = { 255, 128, 0, 1, 2, 127, 254, 100 };
	this->exeData.entities.attributeNames[3] = std::string(40, 'A');

	PrimaryAttributes female;
	female.init(7, false, this->exeData);
	const int expected[] = { 100, 50, 0, 0, 1, 50, 100, 39 };
	for (int i = 0; i < PrimaryAttributes::COUNT; i++)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(female.get(i).maxValue, expected[i]);
		const std::string &name = this->exeData.entities.attributeNames[i];
		EXPECT_EQ(std::string(female.get(i).name), name.substr(0, 31));
	}

	PrimaryAttributes male;
	male.init(7, true, this->exeData);
	EXPECT_EQ(male.get(PrimaryAttributes::STRENGTH).maxValue, 4); // 10 / 2.55 = 3.92
	EXPECT_EQ(male.get(PrimaryAttributes::LUCK).maxValue, 31);    // 80 / 2.55 = 31.37

	EXPECT_EXIT(male.init(8, true, this->exeData), testing::ExitedWithCode(1), TestKit::escapeRegex("Index '16' out of bounds."));
	EXPECT_EXIT(male.init(-1, false, this->exeData), testing::ExitedWithCode(1), TestKit::escapeRegex("Index '-1' out of bounds."));
	EXPECT_EXIT(male.get(8), testing::ExitedWithCode(1), TestKit::escapeRegex("Index '8' out of bounds."));
}
