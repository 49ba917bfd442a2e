#include <string>

#include "gtest/gtest.h"

#include "Assets/DovraPortraitUtils.h"
#include "Assets/DovraTextureName.h"
#include "Interface/CharacterSheetUiMVC.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/TestPatterns.h"
#include "utilities/String.h"

#include "CharacterSheetTestUtils.h"

namespace
{
	using TestKit::CharacterSheetKit::getEquipmentOffset;
	using TestKit::CharacterSheetKit::makeArmorDefinition;
	using TestKit::CharacterSheetKit::makeShieldDefinition;
	using TestKit::CharacterSheetKit::makeWeaponDefinition;

	constexpr const char *DollPrefix = "Test";
	constexpr const char *PieceFormats[] = { CharacterSheetUiView::LegsArmorImageNameFormat,
		                                     CharacterSheetUiView::ChestArmorImageNameFormat,
		                                     CharacterSheetUiView::HandsArmorImageNameFormat,
		                                     CharacterSheetUiView::RightShoulderArmorImageNameFormat,
		                                     CharacterSheetUiView::LeftShoulderArmorImageNameFormat,
		                                     CharacterSheetUiView::FeetArmorImageNameFormat,
		                                     CharacterSheetUiView::WeaponImageNameFormat,
		                                     CharacterSheetUiView::ShieldImageNameFormat };

	std::string dollName(const char *format)
	{
		return String::format(format, DollPrefix);
	}

	// A doll of its own in an empty context.
	class PaperDollTest : public CharacterSheetFixture
	{
	protected:
		int contextID = -1;

		void SetUp() override
		{
			CharacterSheetFixture::SetUp();
			this->contextID = this->ui().createContext(UiContextInitInfo("PaperDollTest", 0));
		}

		std::string refresh()
		{
			return TestKit::captureStderr(
			    [this]() { CharacterSheetUiView::createOrUpdateEquipmentUiElements(DollPrefix, this->contextID, this->game()); });
		}

		int dollElement(const char *format) { return this->element(dollName(format)); }

		Int2 positionOf(const char *format) { return this->ui().getElementTransform(this->dollElement(format)).position; }
		int drawOrderOf(const char *format) { return this->ui().getElement(this->dollElement(format)).drawOrder; }
		int textureOfElement(const char *format) { return this->ui().getImageTextureID(this->dollElement(format)); }

		const char *equipmentFile() const
		{
			return this->booted.game->player.male ? DovraTextureName::MaleEquipment : DovraTextureName::FemaleEquipment;
		}
	};
} // namespace

TEST(CharacterSheetUiModel, StatusValuesRoundHalvesAwayFromZeroAndDerivedValuesCarryTheirSign)
{
	EXPECT_EQ(CharacterSheetUiModel::getStatusValueCurrentAndMaxString(10.5, 20.0), "11/20");
	EXPECT_EQ(CharacterSheetUiModel::getStatusValueCurrentAndMaxString(-10.5, 10.4), "-11/10");
	EXPECT_EQ(CharacterSheetUiModel::getStatusValueCurrentAndMaxString(12.5, 40.49), "13/40");
	EXPECT_EQ(CharacterSheetUiModel::getDerivedAttributeDisplayString(3), "+3");
	EXPECT_EQ(CharacterSheetUiModel::getDerivedAttributeDisplayString(0), "+0");
	EXPECT_EQ(CharacterSheetUiModel::getDerivedAttributeDisplayString(-2), "-2");
}

// Weapons by ID; pieces past 6 from 18 whatever the material; body pieces from 18, 29 or 36 by material.
TEST(CharacterSheetUiView, EquipmentImagesFollowTheTypePieceAndMaterial)
{
	struct Case
	{
		const char *what;
		ItemDefinition item;
		int expected;
	};

	const Case cases[] = {
		{ "plate chest", makeArmorDefinition(0, 0), 18 },   { "chain chest", makeArmorDefinition(0, 1), 29 },
		{ "leather chest", makeArmorDefinition(0, 2), 36 }, { "leather helmet", makeArmorDefinition(5, 2), 41 },
		{ "odd material", makeArmorDefinition(6, 9), 24 },  { "chain piece 8", makeArmorDefinition(8, 1), 26 },
		{ "shield 9", makeShieldDefinition(9), 27 },        { "weapon 17", makeWeaponDefinition(17, 0), 17 },
	};

	for (const Case &c : cases)
	{
		EXPECT_EQ(CharacterSheetUiView::getEquipmentImageIndex(c.item), c.expected) << c.what;
	}
}

// Body, pants, head and shirt only; the body at the right edge, shirt and pants where the gender and magic put
// them, the face at its file's offset.
TEST_F(PaperDollTest, NothingEquippedGivesTheFourBodyElements)
{
	Player &player = this->player();
	player.male = true;
	player.raceID = 2;
	player.portraitID = 3;
	EXPECT_EQ(this->refresh(), "");

	EXPECT_EQ(this->positionOf(CharacterSheetUiView::BodyImageNameFormat), Int2(320 - TestKit::CharacterSheetKit::BODY_WIDTH, 0));
	EXPECT_EQ(this->drawOrderOf(CharacterSheetUiView::BodyImageNameFormat), 1);
	EXPECT_EQ(this->positionOf(CharacterSheetUiView::PantsImageNameFormat), Int2(229, 82));
	EXPECT_EQ(this->drawOrderOf(CharacterSheetUiView::PantsImageNameFormat), 2);
	const bool magic = CharacterClassLibrary::getInstance().getDefinition(player.classID).castsMagic;
	EXPECT_EQ(this->positionOf(CharacterSheetUiView::ShirtImageNameFormat), magic ? Int2(215, 35) : Int2(186, 12));
	EXPECT_EQ(this->textureOfElement(CharacterSheetUiView::ShirtImageNameFormat),
	          this->textureOf(TextureAsset(magic ? "MRSHIRT.IMG" : "MSSHIRT.IMG")));
	EXPECT_EQ(this->positionOf(CharacterSheetUiView::HeadImageNameFormat), TestKit::CharacterSheetKit::getHeadOffset(3));
	EXPECT_EQ(this->drawOrderOf(CharacterSheetUiView::HeadImageNameFormat), 4);
	EXPECT_EQ(this->textureOfElement(CharacterSheetUiView::HeadImageNameFormat), this->textureOf(TextureAsset("FACES12.CIF", 3)));
	for (const char *format : PieceFormats)
	{
		EXPECT_LT(this->dollElement(format), 0) << format;
	}
}

TEST_F(PaperDollTest, AWideBodyStartsFurtherLeftAndAWomansPantsSitElsewhere)
{
	this->player().male = true;
	this->player().raceID = TestKit::CharacterSheetKit::WIDE_BODY_RACE;
	EXPECT_EQ(CharacterSheetUiView::tryGetBodyX(CharacterSheetUiView::getBodyTextureAsset(this->game()), this->game()), 40);

	this->player().male = false;
	this->refresh();
	EXPECT_EQ(this->positionOf(CharacterSheetUiView::PantsImageNameFormat), Int2(212, 74));
	EXPECT_EQ(this->textureOfElement(CharacterSheetUiView::PantsImageNameFormat), this->textureOf(TextureAsset("FPANTS.IMG")));
}

// A helmet takes the face's place above the shirt and chest; taken off, the face of the portrait comes back.
TEST_F(PaperDollTest, AHelmetReplacesTheFaceUntilItComesOff)
{
	Player &player = this->player();
	player.male = false;
	player.raceID = 3;
	player.portraitID = 5;
	const int helmet = this->addItem(isArmorPiece(5, 2), true);
	this->refresh();

	EXPECT_EQ(this->textureOfElement(CharacterSheetUiView::HeadImageNameFormat), this->textureOf(TextureAsset("1EQUIP.CIF", 41)));
	EXPECT_EQ(this->positionOf(CharacterSheetUiView::HeadImageNameFormat), getEquipmentOffset(41));
	EXPECT_EQ(this->drawOrderOf(CharacterSheetUiView::HeadImageNameFormat), 7);

	player.inventory.getSlot(helmet).isEquipped = false;
	this->refresh();
	EXPECT_EQ(this->textureOfElement(CharacterSheetUiView::HeadImageNameFormat), this->textureOf(TextureAsset("FACESF13.CIF", 5)));
	EXPECT_EQ(this->positionOf(CharacterSheetUiView::HeadImageNameFormat), TestKit::CharacterSheetKit::getHeadOffset(5));
	EXPECT_EQ(this->drawOrderOf(CharacterSheetUiView::HeadImageNameFormat), 4);
}

// A piece put on gets its element at the next refresh; of two chest pieces the earlier slot's shows; taken off,
// the element stays, inactive.
TEST_F(PaperDollTest, PiecesComeAndGoWithTheInventory)
{
	this->player().male = true;
	this->refresh();
	const int plate = this->addItem(isArmorPiece(0, 0), true);
	this->addItem(isArmorPiece(0, 1), true);
	const int shield =
	    this->addItem([](const ItemDefinition &def) { return (def.type == ItemType::Shield) && (def.shield.index == 9); }, true);
	const int weapon = this->addItem(isItemType(ItemType::Weapon), true);
	EXPECT_EQ(this->refresh(), "");

	EXPECT_EQ(this->textureOfElement(CharacterSheetUiView::ChestArmorImageNameFormat), this->textureOf(TextureAsset("0EQUIP.CIF", 18)));
	EXPECT_EQ(this->positionOf(CharacterSheetUiView::ChestArmorImageNameFormat), getEquipmentOffset(18));
	EXPECT_EQ(this->drawOrderOf(CharacterSheetUiView::ChestArmorImageNameFormat), 6);
	EXPECT_EQ(this->textureOfElement(CharacterSheetUiView::ShieldImageNameFormat), this->textureOf(TextureAsset("0EQUIP.CIF", 27)));
	EXPECT_EQ(this->drawOrderOf(CharacterSheetUiView::ShieldImageNameFormat), 13);
	const int weaponID = ItemLibrary::getInstance().getDefinition(this->player().inventory.getSlot(weapon).defID).weapon.index;
	EXPECT_EQ(this->textureOfElement(CharacterSheetUiView::WeaponImageNameFormat), this->textureOf(TextureAsset("0EQUIP.CIF", weaponID)));
	EXPECT_EQ(this->positionOf(CharacterSheetUiView::WeaponImageNameFormat), getEquipmentOffset(weaponID));

	this->player().inventory.getSlot(plate).isEquipped = false;
	this->player().inventory.getSlot(shield).isEquipped = false;
	this->refresh();
	EXPECT_EQ(this->textureOfElement(CharacterSheetUiView::ChestArmorImageNameFormat), this->textureOf(TextureAsset("0EQUIP.CIF", 29)));
	EXPECT_EQ(this->positionOf(CharacterSheetUiView::ChestArmorImageNameFormat), getEquipmentOffset(29));
	EXPECT_FALSE(this->ui().getElement(this->dollElement(CharacterSheetUiView::ShieldImageNameFormat)).active);
	EXPECT_TRUE(this->ui().getElement(this->dollElement(CharacterSheetUiView::ChestArmorImageNameFormat)).active);
}

// Broken files no longer end the program: a head without offsets or file sits at (0, 0) with an error line, a
// body file without its picture shows no body.
TEST_F(PaperDollTest, MissingPicturesAndOffsetsAreErrorLinesNotFatal)
{
	Player &player = this->player();
	player.male = false;
	player.raceID = TestKit::CharacterSheetKit::UNPLACED_HEADS_RACE;
	player.portraitID = 2;
	this->refresh();
	EXPECT_EQ(this->positionOf(CharacterSheetUiView::HeadImageNameFormat), Int2::Zero);

	// A portrait past the heads: no head, one error line, no stop.
	player.raceID = 3;
	player.portraitID = TestKit::CharacterSheetKit::HEAD_COUNT;
	const int contextID = this->ui().createContext(UiContextInitInfo("PaperDollPastHeads", 0));
	const std::string pastHeadsLog =
	    TestKit::captureStderr([&]() { CharacterSheetUiView::createOrUpdateEquipmentUiElements("PastHeads", contextID, this->game()); });
	EXPECT_LT(this->element("PastHeadsHeadImage"), 0);
	EXPECT_GE(this->element("PastHeadsBodyImage"), 0);
	EXPECT_EQ(TestKit::countOccurrences(pastHeadsLog, "Error"), 1) << pastHeadsLog;

	const TextureAsset face("FACESF13.CIF", 4);
	EXPECT_EQ(CharacterSheetUiView::getMetadataOffset(face, this->game()), TestKit::CharacterSheetKit::getHeadOffset(4));
	const std::string missingLog = TestKit::captureStderr(
	    [&]() { EXPECT_EQ(CharacterSheetUiView::getMetadataOffset(TextureAsset("NOFACES.CIF", 1), this->game()), Int2::Zero); });
	EXPECT_NE(missingLog.find("Couldn't get texture file metadata for \"NOFACES.CIF\""), std::string::npos) << missingLog;
	const std::string pastLog = TestKit::captureStderr(
	    [&]() { EXPECT_EQ(CharacterSheetUiView::getMetadataOffset(TextureAsset("FACESF13.CIF", 10), this->game()), Int2::Zero); });
	EXPECT_EQ(TestKit::countOccurrences(pastLog, "Error"), 1) << pastLog;

	const std::string bodyLog =
	    TestKit::captureStderr([&]() { EXPECT_FALSE(CharacterSheetUiView::tryGetBodyX(TextureAsset("NOBODY.IMG"), this->game())); });
	EXPECT_NE(bodyLog.find("Couldn't get texture builder ID for body \"NOBODY.IMG\""), std::string::npos) << bodyLog;
}
