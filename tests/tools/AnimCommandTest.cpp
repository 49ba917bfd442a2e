#include <cstdint>
#include <optional>
#include <string>

#include "gtest/gtest.h"

#include "kit/CommandRun.h"
#include "kit/EntitySprites.h"
#include "kit/PngImage.h"
#include "kit/SyntheticInstallation.h"
#include "kit/TempDirectory.h"

// The developer tool's anim command over a synthetic installation whose executable names the kit's sprites.
namespace
{
	constexpr uint32_t BACKGROUND = 0xFF303030;
	constexpr uint32_t BAR = 0xFF05FE01; // Entry 1 of the kit's PAL.COL, red in the lowest byte: the bar down each image's left quarter.

	class AnimCommandTest : public testing::Test
	{
	protected:
		TestKit::TempDirectory game, temp;

		void SetUp() override
		{
			TestKit::SyntheticInstallation installation;
			installation.exePlants = TestKit::makeEntitySpriteExePlants();
			for (const auto &[name, bytes] : TestKit::getEntitySpriteFiles())
			{
				installation.files[name] = std::string(bytes.begin(), bytes.end());
			}

			std::string error;
			ASSERT_TRUE(installation.write(this->game.getPath(), true, &error)) << error;
		}

		TestKit::CommandRun run(const std::vector<std::string> &arguments) const
		{
			std::vector<std::string> all = { "anim", this->game.getPath() };
			all.insert(all.end(), arguments.begin(), arguments.end());
			return TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, all, this->temp);
		}
	};
} // namespace

TEST_F(AnimCommandTest, CreatureRowsPerStateAndDirectionWithMirroredListsFlipped)
{
	// Creature 2 has scale 128: its 36 x 48 frames are 18 texels wide and ((24 x 200) / 256) = 18 high.
	const std::string path = this->temp.file("creature.png");
	const TestKit::CommandRun run = this->run({ "creature", "2", path });
	ASSERT_EQ(0, run.status) << run.errors;

	// Idle, look and walk in eight directions, then attack and death; each row's keyframes side by side.
	const int rowHeight = 18 + 4;
	EXPECT_NE(std::string::npos, run.output.find(path + ": 136 x " + std::to_string(4 + (26 * rowHeight)) + ", 26 row(s)\n")) << run.output;
	EXPECT_NE(std::string::npos, run.output.find("  y 4: Idle, list 1, CRT021.CFA, 1 keyframe(s), 0.083333 s\n")) << run.output;
	EXPECT_NE(std::string::npos, run.output.find("Look, list 8 (mirrored), CRT022.CFA, 4 keyframe(s), 0.500000 s")) << run.output;
	EXPECT_NE(std::string::npos, run.output.find("Death, list 1, CRT026.CFA, 5 keyframe(s), 0.416667 s")) << run.output;

	const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
	ASSERT_TRUE(image.has_value());
	ASSERT_EQ(136, image->width);
	EXPECT_EQ(BACKGROUND, image->getPixel(0, 0));

	// Direction 2's keyframe has its bar on the left, direction 8 (the same file mirrored) on the right.
	const int direction2Top = 4 + rowHeight;
	const int direction8Top = 4 + (7 * rowHeight);
	EXPECT_EQ(BAR, image->getPixel(4, direction2Top + 5));
	EXPECT_NE(BAR, image->getPixel(4 + 17, direction2Top + 5));
	EXPECT_NE(BAR, image->getPixel(4, direction8Top + 5));
	EXPECT_EQ(BAR, image->getPixel(4 + 17, direction8Top + 5));
	EXPECT_EQ(BACKGROUND, image->getPixel(4 + 18, direction8Top + 5));
}

TEST_F(AnimCommandTest, WeaponsHumansAndRefusals)
{
	// Bare hands: ten states, frames at their own sizes (image i is (40 + i) x (30 + i)); "Sheathed" is empty.
	const std::string weaponPath = this->temp.file("hands.png");
	const TestKit::CommandRun weapon = this->run({ "weapon", "-1", weaponPath });
	ASSERT_EQ(0, weapon.status) << weapon.errors;
	EXPECT_NE(std::string::npos, weapon.output.find(weaponPath + ": " + std::to_string(4 + 5 * 4 + (45 + 46 + 47 + 48 + 49)) + " x "))
	    << weapon.output;
	EXPECT_NE(std::string::npos,
	          weapon.output.find("  y 4: Sheathed, 0 frame(s), 0.000000 s\n  y 8: Unsheathing, 3 frame(s), 0.187500 s\n"))
	    << weapon.output;

	const std::optional<TestKit::PngImage> weaponImage = TestKit::PngImage::read(weaponPath);
	ASSERT_TRUE(weaponImage.has_value());
	EXPECT_EQ(BAR, weaponImage->getPixel(4, 8)); // Image 10, 50 x 40, at the start of the second row.
	EXPECT_NE(BAR, weaponImage->getPixel(4 + 49, 8));
	EXPECT_EQ(BACKGROUND, weaponImage->getPixel(4 + 50, 8));

	const TestKit::CommandRun human = this->run({ "human", "3", "female", this->temp.file("mage.png") });
	ASSERT_EQ(0, human.status) << human.errors;
	// The installation's own class tables pick the type; the women's files start with 1.
	EXPECT_NE(std::string::npos, human.output.find("  y 4: Idle, list 1, 1")) << human.output;
	EXPECT_NE(std::string::npos, human.output.find("A1.CFA, 5 keyframe(s), 0.357143 s")) << human.output;

	const std::string png = this->temp.file("x.png");
	EXPECT_EQ(2, this->run({ "creature", "2" }).status);
	EXPECT_EQ(2, this->run({ "creature", "2", "female", png }).status);
	EXPECT_EQ(2, this->run({ "dragon", "2", png }).status);
	EXPECT_EQ(2, this->run({ "human", "two", png }).status);
	EXPECT_EQ(1, this->run({ "creature", "25", png }).status);
	EXPECT_EQ(1, this->run({ "vfx", "28", png }).status);
	EXPECT_EQ(1, this->run({ "weapon", "18", png }).status);
}
