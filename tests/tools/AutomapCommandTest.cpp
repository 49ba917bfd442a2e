#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

#include "kit/CommandRun.h"
#include "kit/PngImage.h"
#include "kit/QuickStartPlaces.h"
#include "kit/StartUpFolders.h"
#include "kit/TempDirectory.h"

// The automap command's pictures of the kit's start dungeon (a walled room in its first chunk), a city and the
// wilderness of plain ground match the checked-in pictures texel for texel, as ImageMagick counts them. A mismatch leaves the
// picture made beside the system's temporary files for a look.
TEST(AutomapCommand, WritesTheKitsInteriorAndWildernessAsTheGoldenPictures)
{
	if (std::system("command -v compare > /dev/null 2>&1") != 0)
	{
		FAIL() << "ImageMagick's compare is not installed (scripts/install-deps.sh --tests installs it).";
	}

	TestKit::StartUpFolders folders;
	TestKit::QuickStartPlaces::add(folders.installation);
	std::string error;
	ASSERT_TRUE(folders.write(false, &error)) << error;

	TestKit::TempDirectory temp;
	const std::vector<std::string> environment = { "SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null" };
	const std::string goldenFolder = std::string(GREYVAULT_SOURCE_DIR) + "/tests/tools/golden/";
	const std::pair<const char *, const char *> maps[] = { { TestKit::QuickStartPlaces::START_DUNGEON_MIF, "AutomapStart.png" },
		                                                   { "city", "AutomapCity.png" },
		                                                   { "wild", "AutomapWild.png" } };
	for (const auto &[map, golden] : maps)
	{
		SCOPED_TRACE(map);
		const std::string path = temp.file(golden);
		const TestKit::CommandRun run =
		    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "automap", folders.getGamePath(), map, path }, temp, environment);
		ASSERT_EQ(run.status, 0) << run.errors;
		EXPECT_EQ(run.output, path + ": 576x576\n");
		EXPECT_EQ(run.errors.find("Assertion failed"), std::string::npos) << run.errors;

		const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
		ASSERT_TRUE(image.has_value());
		EXPECT_EQ(image->width, 576);

		const TestKit::CommandRun compare =
		    TestKit::CommandRun::run("compare", { "-metric", "AE", goldenFolder + golden, path, "null:" }, temp);
		if ((compare.status != 0) || (compare.errors != "0"))
		{
			const std::filesystem::path kept = std::filesystem::temp_directory_path() / (std::string("actual-") + golden);
			std::filesystem::copy_file(path, kept, std::filesystem::copy_options::overwrite_existing);
			ADD_FAILURE() << "ImageMagick counts " << compare.errors << " differing texels; the picture made is " << kept;
		}
	}

	const TestKit::CommandRun refused =
	    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "automap", folders.getGamePath(), "moon", temp.file("m.png") }, temp, environment);
	EXPECT_EQ(refused.status, 2);
	EXPECT_NE(refused.errors.find("<map> is city, wild, dungeon or a premade dungeon's .MIF file."), std::string::npos) << refused.errors;
}
