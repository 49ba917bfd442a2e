#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "gtest/gtest.h"

#include "MapCommandTest.h"

#include "kit/CommandRun.h"
#include "kit/PngImage.h"
#include "kit/QuickStartPlaces.h"

using AutomapCommand = MapCommandTest;

// The automap command's pictures of the kit's start dungeon (a walled room in its first chunk), a city and the
// wilderness of plain ground match the checked-in pictures texel for texel, as ImageMagick counts them. A mismatch leaves the
// picture made beside the system's temporary files for a look.
TEST_F(AutomapCommand, WritesTheKitsInteriorAndWildernessAsTheGoldenPictures)
{
	if (std::system("command -v compare > /dev/null 2>&1") != 0)
	{
		FAIL() << "ImageMagick's compare is not installed (scripts/install-deps.sh --tests installs it).";
	}

	const std::string goldenFolder = std::string(GREYVAULT_SOURCE_DIR) + "/tests/tools/golden/";
	const std::pair<const char *, const char *> maps[] = { { TestKit::QuickStartPlaces::START_DUNGEON_MIF, "AutomapStart.png" },
		                                                   { "city", "AutomapCity.png" },
		                                                   { "wild", "AutomapWild.png" } };
	for (const auto &[map, golden] : maps)
	{
		SCOPED_TRACE(map);
		const std::string path = this->temp.file(golden);
		const std::optional<TestKit::PngImage> image = this->writePicture("automap", map, path, "576x576");
		ASSERT_TRUE(image.has_value());
		EXPECT_EQ(image->width, 576);

		const TestKit::CommandRun compare =
		    TestKit::CommandRun::run("compare", { "-metric", "AE", goldenFolder + golden, path, "null:" }, this->temp);
		if ((compare.status != 0) || (compare.errors != "0"))
		{
			const std::filesystem::path kept = std::filesystem::temp_directory_path() / (std::string("actual-") + golden);
			std::filesystem::copy_file(path, kept, std::filesystem::copy_options::overwrite_existing);
			ADD_FAILURE() << "ImageMagick counts " << compare.errors << " differing texels; the picture made is " << kept;
		}
	}

	this->expectUnknownMapRefused("automap");
}
