#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "gtest/gtest.h"

#include "debug/Debug.h"
#include "kit/BsaWriter.h"
#include "kit/Privileges.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "vfs/Manager.h"

namespace
{
	namespace fs = std::filesystem;

	std::string toString(const Buffer<std::byte> &buffer)
	{
		return std::string(reinterpret_cast<const char*>(buffer.begin()), static_cast<size_t>(buffer.getCount()));
	}

	Buffer<std::byte> makeBuffer(const std::string &text)
	{
		Buffer<std::byte> buffer(static_cast<int>(text.size()));
		for (int i = 0; i < buffer.getCount(); i++)
		{
			buffer[i] = static_cast<std::byte>(text[i]);
		}

		return buffer;
	}

	class VfsManagerTest : public testing::Test
	{
	protected:
		TestKit::TempDirectory temp;
		VFS::Manager &vfs = VFS::Manager::get();

		void SetUp() override
		{
			this->vfs.clear();
		}

		void TearDown() override
		{
			this->vfs.clear();
		}

		// Reads a name and reports "where:contents", or "missing".
		std::string lookUp(const char *name)
		{
			bool inGlobalBSA = true;
			Buffer<std::byte> buffer;
			bool found = false;
			bool read = false;
			TestKit::captureStderr([&]()
			{
				found = this->vfs.open(name, &inGlobalBSA) != nullptr;
				read = found && this->vfs.read(name, &buffer);
			});

			if (!found)
			{
				return inGlobalBSA ? "missing but flagged" : "missing";
			}

			return std::string(inGlobalBSA ? "archive:" : "loose:") + (read ? toString(buffer) : "(unreadable)");
		}
	};
}

TEST_F(VfsManagerTest, LooseFilesComeBeforeTheArchive)
{
	EXPECT_EQ(this->lookUp("A.TXT"), "missing"); // Nothing before initialisation.

	temp.writeFile("game/GLOBAL.BSA", TestKit::BsaWriter()
		.add("A.TXT", "archive a")
		.add("B.TXT", "archive b")
		.add("SUB", "archive sub")
		.add("DIR\\C.TXT", "archive c")
		.build());
	temp.writeFile("game/A.TXT", "loose a");
	fs::create_directories(temp.file("game/SUB"));
	this->vfs.initialize(temp.file("game"));

	EXPECT_EQ(this->lookUp("A.TXT"), "loose:loose a");
	EXPECT_EQ(this->lookUp("B.TXT"), "archive:archive b");
	EXPECT_EQ(this->lookUp("SUB"), "archive:archive sub"); // A folder is no file.
	EXPECT_EQ(this->lookUp("DIR/C.TXT"), "archive:archive c");
	EXPECT_EQ(this->lookUp("a.txt"), "missing");
	EXPECT_EQ(this->lookUp("GLOBAL.BSA").substr(0, 6), "loose:");
}

TEST_F(VfsManagerTest, LaterRootsComeFirst)
{
	temp.writeFile("first/GLOBAL.BSA", TestKit::BsaWriter().build());
	temp.writeFile("first/SHARED.TXT", "first");
	temp.writeFile("first/OWN.TXT", "first only");
	temp.writeFile("second/GLOBAL.BSA", TestKit::BsaWriter().build());
	temp.writeFile("second/SHARED.TXT", "second");
	this->vfs.initialize(temp.file("first/"));
	this->vfs.initialize(temp.file("second/"));

	EXPECT_EQ(this->lookUp("SHARED.TXT"), "loose:second");
	EXPECT_EQ(this->lookUp("OWN.TXT"), "loose:first only");
}

// A memory file hides a loose or archived file of its exact name, in every way of reading, until removed; a
// cleared manager has none.
TEST_F(VfsManagerTest, MemoryFilesComeFirst)
{
	temp.writeFile("GLOBAL.BSA", TestKit::BsaWriter().add("ARCH.DAT", "archive").build());
	temp.writeFile("LOOSE.DAT", "loose");
	this->vfs.initialize(std::string(temp.getPath()));
	this->vfs.setMemoryFile("ARCH.DAT", "memory arch");
	this->vfs.setMemoryFile("LOOSE.DAT", "first");
	this->vfs.setMemoryFile("LOOSE.DAT", std::string("mem\0ory", 7));
	this->vfs.setMemoryFile("Only.dat", "");

	EXPECT_EQ(this->lookUp("ARCH.DAT"), "loose:memory arch");
	EXPECT_EQ(this->lookUp("LOOSE.DAT"), std::string("loose:mem\0ory", 13));
	EXPECT_EQ(this->lookUp("Only.dat"), "loose:");
	EXPECT_EQ(this->lookUp("ONLY.DAT"), "missing");

	Buffer<std::byte> buffer = makeBuffer("kept");
	bool inGlobalBSA = true;
	ASSERT_TRUE(this->vfs.readCaseInsensitive("arch.dat", &buffer, &inGlobalBSA));
	EXPECT_EQ(toString(buffer), "memory arch");
	EXPECT_FALSE(inGlobalBSA);
	ASSERT_TRUE(this->vfs.readCaseInsensitive("ONLY.DAT", &buffer, &inGlobalBSA));
	EXPECT_EQ(toString(buffer), "");
	EXPECT_EQ(this->vfs.listFilesWithExtension("dat"), (std::vector<std::string> { "ARCH.DAT", "LOOSE.DAT", "Only.dat", "LOOSE.DAT", "ARCH.DAT" }));

	this->vfs.removeMemoryFile("ARCH.DAT");
	EXPECT_EQ(this->lookUp("ARCH.DAT"), "archive:archive");
	this->vfs.clear();
	EXPECT_EQ(this->lookUp("LOOSE.DAT"), "missing");
}

TEST_F(VfsManagerTest, InitializeNormalisesTheFolder)
{
	const std::string emptyArchive = TestKit::BsaWriter().build();

	// A trailing backslash is kept as the separator: on this system it is part of the file names.
	temp.writeFile("game\\GLOBAL.BSA", emptyArchive);
	temp.writeFile("game\\X.TXT", "backslash");
	this->vfs.initialize(temp.file("game\\"));
	EXPECT_EQ(this->lookUp("X.TXT"), "loose:backslash");
	this->vfs.clear();

	temp.writeFile("plain/GLOBAL.BSA", emptyArchive);
	temp.writeFile("plain/X.TXT", "plain");
	this->vfs.initialize(temp.file("plain"));
	EXPECT_EQ(this->lookUp("X.TXT"), "loose:plain");
	this->vfs.clear();

	// The empty folder is the current one.
	const fs::path previous = fs::current_path();
	fs::current_path(temp.file("plain"));
	this->vfs.initialize(std::string());
	EXPECT_EQ(this->lookUp("X.TXT"), "loose:plain");
	fs::current_path(previous);
}

TEST_F(VfsManagerTest, FailedInitializeAddsNoRoot)
{
	temp.writeFile("game/A.TXT", "loose");
	try
	{
		this->vfs.initialize(temp.file("game"));
		FAIL() << "No archive, yet no exception.";
	}
	catch (const std::runtime_error &error)
	{
		EXPECT_EQ(std::string(error.what()), "Failed to open " + temp.file("game/GLOBAL.BSA"));
	}

	EXPECT_EQ(this->lookUp("A.TXT"), "missing");

	temp.writeFile("bad/GLOBAL.BSA", "\x05");
	temp.writeFile("bad/A.TXT", "loose");
	EXPECT_THROW(this->vfs.initialize(temp.file("bad")), std::runtime_error);
	EXPECT_EQ(this->lookUp("A.TXT"), "missing");
}

TEST_F(VfsManagerTest, ReadWholeFiles)
{
	TestKit::BsaWriter::Record cut;
	cut.name = "CUT.DAT";
	cut.data = "abc";
	cut.declaredSize = 100000; // Runs past the end of the archive file.
	temp.writeFile("GLOBAL.BSA", TestKit::BsaWriter().add("ARCH.DAT", "archived").add(cut).build());
	temp.writeFile("EMPTY.DAT", "");
	temp.writeFile("LOOSE.DAT", std::string("lo\0se", 5));
	this->vfs.initialize(std::string(temp.getPath()));

	Buffer<std::byte> buffer = makeBuffer("previous");
	ASSERT_TRUE(this->vfs.read("LOOSE.DAT", &buffer));
	EXPECT_EQ(toString(buffer), std::string("lo\0se", 5));
	ASSERT_TRUE(this->vfs.read("ARCH.DAT", &buffer));
	EXPECT_EQ(toString(buffer), "archived");
	ASSERT_TRUE(this->vfs.read("EMPTY.DAT", &buffer));
	EXPECT_EQ(buffer.getCount(), 0);

	struct Failure
	{
		const char *name;
		const char *message;
	};

	const Failure failures[] =
	{
		{ "MISSING.DAT", "Error: Could not open \"MISSING.DAT\"." },
		{ "CUT.DAT", "Error: Could not read all 100000 bytes of \"CUT.DAT\"." },
	};

	for (const Failure &failure : failures)
	{
		SCOPED_TRACE(failure.name);
		buffer = makeBuffer("kept");
		const std::string log = TestKit::captureStderr([&]() { EXPECT_FALSE(this->vfs.read(failure.name, &buffer)); });
		EXPECT_NE(log.find(failure.message), std::string::npos) << log;
		EXPECT_EQ(toString(buffer), "kept");
	}
}

TEST_F(VfsManagerTest, ReadCaseInsensitiveTriesTwoForms)
{
	temp.writeFile("GLOBAL.BSA", TestKit::BsaWriter().add("ARCH.DAT", "upper in archive").add("Both.dat", "archive").build());
	temp.writeFile("Loose.txt", "capitalised loose");
	temp.writeFile("BOTH.DAT", "loose upper");
	temp.writeFile("exact.txt", "lower loose");
	temp.writeFile("MiXeD.txt", "mixed loose");
	this->vfs.initialize(std::string(temp.getPath()));

	struct Case
	{
		const char *name;
		const char *contents; // Null when it must fail.
		bool inGlobalBSA;
	};

	const Case cases[] =
	{
		{ "arch.dat", "upper in archive", true }, // Second form.
		{ "lOOSE.TXT", "capitalised loose", false }, // First form.
		{ "both.dat", "archive", true }, // The first form wins even from the archive.
		{ "exact.txt", nullptr, false }, // The name as given is never tried.
		{ "MiXeD.txt", nullptr, false },
	};

	for (const Case &test : cases)
	{
		SCOPED_TRACE(test.name);
		Buffer<std::byte> buffer = makeBuffer("kept");
		bool inGlobalBSA = !test.inGlobalBSA;
		bool success = false;
		const std::string log = TestKit::captureStderr([&]()
		{
			success = this->vfs.readCaseInsensitive(test.name, &buffer, &inGlobalBSA);
		});
		if (test.contents != nullptr)
		{
			ASSERT_TRUE(success) << log;
			EXPECT_EQ(toString(buffer), test.contents);
			EXPECT_EQ(inGlobalBSA, test.inGlobalBSA);
		}
		else
		{
			EXPECT_FALSE(success);
			EXPECT_EQ(toString(buffer), "kept");
			EXPECT_NE(log.find("Error: Could not open \"" + std::string(test.name) + "\"."), std::string::npos) << log;
		}
	}
}

TEST_F(VfsManagerTest, ListFilesWithExtension)
{
	temp.writeFile("GLOBAL.BSA", TestKit::BsaWriter()
		.add("X.VOC", "")
		.add("a.voc", "")
		.add("NODOT", "")
		.add("M.WAV", "")
		.add("DIR\\Y.VOC", "")
		.build());
	for (const char *name : { "a.voc", "B.VOC", "c.VOC.BAK", ".voc", "noext", "sub/d.Voc", "sub/deeper/e.voc", "x.wav" })
	{
		temp.writeFile(name, "");
	}

	fs::create_directories(temp.file("dir.voc"));
	fs::create_directory_symlink(temp.file("sub"), temp.file("linked"));
	this->vfs.initialize(std::string(temp.getPath()));

	const std::vector<std::string> voc = { "B.VOC", "a.voc", "sub/d.Voc", "sub/deeper/e.voc", "DIR/Y.VOC", "X.VOC", "a.voc" };
	EXPECT_EQ(this->vfs.listFilesWithExtension("voc"), voc);
	EXPECT_EQ(this->vfs.listFilesWithExtension("VOC"), voc);
	EXPECT_EQ(this->vfs.listFilesWithExtension("wav"), (std::vector<std::string> { "x.wav", "M.WAV" }));
	EXPECT_EQ(this->vfs.listFilesWithExtension(""), (std::vector<std::string> { ".voc", "noext", "NODOT" }));
	EXPECT_EQ(this->vfs.listFilesWithExtension("vo"), std::vector<std::string>());
}

TEST_F(VfsManagerTest, UnreadableFilesAndFoldersAreReportedNotFatal)
{
	temp.writeFile("GLOBAL.BSA", TestKit::BsaWriter().add("ARCH.VOC", "").build());
	temp.writeFile("open/y.voc", "");
	temp.writeFile("locked/x.voc", "");
	temp.writeFile("SECRET.DAT", "secret");
	fs::permissions(temp.getPath(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
		fs::perms::others_read | fs::perms::others_exec);
	fs::permissions(temp.file("locked"), fs::perms::none);
	fs::permissions(temp.file("SECRET.DAT"), fs::perms::none);
	this->vfs.initialize(std::string(temp.getPath()));

	// Root reads everything, so the checks run in a child process that has given up root.
	const auto check = [this]()
	{
		if (!TestKit::dropRootPrivileges())
		{
			std::exit(2);
		}

		const std::vector<std::string> expected = { "open/y.voc", "ARCH.VOC" };
		const bool listed = this->vfs.listFilesWithExtension("voc") == expected;

		Buffer<std::byte> buffer;
		bool inGlobalBSA = true;
		const bool opened = this->vfs.open("SECRET.DAT", &inGlobalBSA) != nullptr;
		const bool notRead = !this->vfs.read("SECRET.DAT", &buffer) && !this->vfs.readCaseInsensitive("secret.dat", &buffer, &inGlobalBSA);
		std::exit((listed && opened && !inGlobalBSA && notRead) ? 0 : 1);
	};

	EXPECT_EXIT(check(), testing::ExitedWithCode(0),
		"Warning: Couldn't list folder \".*locked\": .*Error: Could not open \"SECRET\\.DAT\"\\..*Error: Could not open \"secret\\.dat\"\\.");

	// Without root the temporary folder could not be removed otherwise.
	fs::permissions(temp.file("locked"), fs::perms::owner_all);
}

TEST_F(VfsManagerTest, NullArgumentsAreFatal)
{
	Debug::setMessageBoxEnabled(false);
	Buffer<std::byte> buffer;
	bool inGlobalBSA;
	EXPECT_EXIT(this->vfs.open(nullptr, &inGlobalBSA), testing::ExitedWithCode(1), "Error: Assertion failed: name != nullptr");
	EXPECT_EXIT(this->vfs.open("A", nullptr), testing::ExitedWithCode(1), "Error: Assertion failed: inGlobalBSA != nullptr");
	EXPECT_EXIT(this->vfs.read("A", nullptr), testing::ExitedWithCode(1), "Error: Assertion failed: dst != nullptr");
	EXPECT_EXIT(this->vfs.readCaseInsensitive(nullptr, &buffer, &inGlobalBSA), testing::ExitedWithCode(1),
		"Error: Assertion failed: name != nullptr");
}
