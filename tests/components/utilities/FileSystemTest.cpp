#include <filesystem>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "utilities/Directory.h"
#include "utilities/File.h"
#include "utilities/Path.h"

namespace fs = std::filesystem;

TEST(File, ExistsFollowsLinksAndKinds)
{
	TestKit::TempDirectory temp;
	const std::string file = temp.writeFile("a.txt", "x");
	fs::create_directories(temp.file("folder"));
	fs::create_symlink(file, temp.file("link"));
	fs::create_symlink(temp.file("missing"), temp.file("dangling"));

	const std::string written = TestKit::captureStderr([&]()
	{
		EXPECT_TRUE(File::exists(file.c_str()));
		EXPECT_TRUE(File::exists(temp.file("link").c_str()));
		EXPECT_FALSE(File::exists(temp.file("dangling").c_str()));
		EXPECT_FALSE(File::exists(temp.file("folder").c_str()));
		EXPECT_FALSE(File::exists(temp.file("missing").c_str()));
		EXPECT_TRUE(Directory::exists(temp.file("folder").c_str()));
		EXPECT_FALSE(Directory::exists(file.c_str()));
		EXPECT_FALSE(Directory::exists(temp.file("missing").c_str()));
	});

	EXPECT_EQ(written, ""); // Absence is no error.
}

TEST(File, ReadAllTextIsByteExact)
{
	TestKit::TempDirectory temp;
	const std::string bytes("a\0b\r\nc\xFF", 7);
	const std::string file = temp.writeFile("bytes.bin", bytes);
	EXPECT_EQ(File::readAllText(file.c_str()), bytes);
	EXPECT_EQ(File::readAllText(temp.writeFile("empty", "").c_str()), "");

	const std::string written = TestKit::captureStderr([&]() { EXPECT_EQ(File::readAllText(temp.file("missing").c_str()), ""); });
	EXPECT_NE(written.find("Error: Couldn't open file \"" + temp.file("missing") + "\"."), std::string::npos) << written;
}

TEST(Directory, CreateRecursivelyAndWarnWhenPresent)
{
	TestKit::TempDirectory temp;
	const std::string path = temp.file("a/b/c");
	EXPECT_EQ(TestKit::captureStderr([&]() { Directory::createRecursively(path.c_str()); }), "");
	EXPECT_TRUE(Directory::exists(path.c_str()));

	const std::string written = TestKit::captureStderr([&]() { Directory::createRecursively(path.c_str()); });
	EXPECT_NE(written.find("Warning: Couldn't create directories for \"" + path + "\"."), std::string::npos) << written;

	// A file in the way is an error, not a warning.
	const std::string blocker = temp.writeFile("blocker", "x");
	const std::string failure = TestKit::captureStderr([&]() { Directory::createRecursively((blocker + "/sub").c_str()); });
	EXPECT_NE(failure.find("] Error creating directories for \"" + blocker + "/sub\": "), std::string::npos) << failure;
}

TEST(Directory, FilesWithExtension)
{
	TestKit::TempDirectory temp;
	temp.writeFile("y.txt", "");
	temp.writeFile("x.TXT", "");
	temp.writeFile("a.txt.bak", "");
	temp.writeFile("txt", "");
	temp.writeFile(".txt", "");
	temp.writeFile("sub/z.txt", "");
	fs::create_directories(temp.file("dir.txt"));

	const std::vector<std::string> expected = { temp.file("x.TXT"), temp.file("y.txt") };
	EXPECT_EQ(Directory::getFilesWithExtension(temp.getPath().c_str(), ".txt"), expected);

	// Without the trailing slash the paths are joined with one.
	std::string noSlash = temp.getPath();
	noSlash.pop_back();
	EXPECT_EQ(Directory::getFilesWithExtension(noSlash.c_str(), ".TXT"), expected);

	const std::string written = TestKit::captureStderr([&]()
	{
		EXPECT_TRUE(Directory::getFilesWithExtension(temp.file("missing").c_str(), ".txt").empty());
	});

	EXPECT_EQ(written, ""); // A missing folder is no error.
}

TEST(Path, IsRelative)
{
	EXPECT_TRUE(Path::isRelative("data/"));
	EXPECT_TRUE(Path::isRelative("./x"));
	EXPECT_TRUE(Path::isRelative(""));
	EXPECT_FALSE(Path::isRelative("/usr"));
}
