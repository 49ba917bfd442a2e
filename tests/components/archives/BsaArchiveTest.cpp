#include <filesystem>
#include <istream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "archives/BsaArchive.h"
#include "kit/BsaWriter.h"
#include "kit/TempDirectory.h"

namespace
{
	std::string readRest(std::istream &stream)
	{
		return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
	}

	std::string loadError(const std::string &path)
	{
		Archives::BsaArchive archive;
		try
		{
			archive.load(path);
		}
		catch (const std::runtime_error &error)
		{
			return error.what();
		}

		return "(loaded)";
	}

	std::string pattern(int size, char first)
	{
		std::string text(size, '\0');
		for (int i = 0; i < size; i++)
		{
			text[i] = static_cast<char>(first + (i % 23));
		}

		return text;
	}
}

TEST(BsaArchive, DamagedArchivesThrow)
{
	TestKit::TempDirectory temp;
	const std::string sound = TestKit::BsaWriter().add("A.TXT", "hello").add("B.TXT", "world").build();

	TestKit::BsaWriter::Record compressed;
	compressed.name = "C.TXT";
	compressed.data = "abc";
	compressed.compressedFlag = 1;

	struct Case
	{
		const char *what;
		std::string bytes;
		std::string message;
	};

	const Case cases[] =
	{
		{ "empty file", "", "Failed to seek to archive footer (0 entries)" },
		{ "one byte", "\x01", "Failed to seek to archive footer (0 entries)" },
		{ "count larger than the file", TestKit::BsaWriter().add("A.TXT", "hi").setDeclaredCount(3).build(),
			"Failed to seek to archive footer (3 entries)" },
		// A directory cut short leaves too little room before the end of the file for the count's records.
		{ "directory cut short", sound.substr(0, 2 + 10 + 18 + 4), "Failed to seek to archive footer (2 entries)" },
		{ "compressed entry", TestKit::BsaWriter().add("A.TXT", "hi").add(compressed).build(), "Compressed entries not supported" },
	};

	// Each message names the archive's file.
	for (const Case &test : cases)
	{
		SCOPED_TRACE(test.what);
		const std::string path = temp.writeFile("case.bsa", test.bytes);
		EXPECT_EQ(loadError(path), test.message + " in \"" + path + "\"");
	}

	EXPECT_EQ(loadError(temp.file("missing.bsa")), "Failed to open " + temp.file("missing.bsa"));
	EXPECT_EQ(loadError(temp.writeFile("sound.bsa", sound)), "(loaded)");

	// A failed load leaves an already loaded archive as it was.
	Archives::BsaArchive archive;
	archive.load(temp.file("sound.bsa"));
	EXPECT_THROW(archive.load(temp.file("case.bsa")), std::runtime_error);
	EXPECT_EQ(archive.list(), (std::vector<std::string> { "A.TXT", "B.TXT" }));
}

TEST(BsaArchive, EmptyArchive)
{
	TestKit::TempDirectory temp;
	Archives::BsaArchive archive;
	EXPECT_EQ(archive.open("A.TXT"), nullptr); // Never loaded.

	archive.load(temp.writeFile("empty.bsa", std::string("\0\0", 2)));
	EXPECT_TRUE(archive.list().empty());
	EXPECT_FALSE(archive.exists(""));
	EXPECT_EQ(archive.open("A.TXT"), nullptr);
}

TEST(BsaArchive, OpenFailsWhenTheArchiveFileIsGone)
{
	TestKit::TempDirectory temp;
	const std::string path = temp.writeFile("gone.bsa", TestKit::BsaWriter().add("A.TXT", "a").build());
	Archives::BsaArchive archive;
	archive.load(path);
	ASSERT_NE(archive.open("A.TXT"), nullptr);

	std::filesystem::remove(path);
	EXPECT_TRUE(archive.exists("A.TXT"));
	EXPECT_EQ(archive.open("A.TXT"), nullptr);
}

TEST(BsaArchive, NamesAreStoredSortedAndComparedExactly)
{
	TestKit::TempDirectory temp;
	const std::string path = temp.writeFile("names.bsa", TestKit::BsaWriter()
		.add("ZED.IMG", "z")
		.add("DIR\\FILE.INF", "inside")
		.add("TWELVECHARS1", "12")
		.add("DUP.DAT", "first")
		.add("ABC", "prefix")
		.add("DUP.DAT", "second")
		.add("AB", "shorter")
		.build());

	Archives::BsaArchive archive;
	archive.load(path);
	const std::vector<std::string> expected = { "AB", "ABC", "DIR/FILE.INF", "DUP.DAT", "TWELVECHARS1", "ZED.IMG" };
	EXPECT_EQ(archive.list(), expected);

	struct Lookup
	{
		const char *name;
		const char *contents; // Null when not found.
	};

	const Lookup lookups[] =
	{
		{ "DIR/FILE.INF", "inside" },
		{ "DIR\\FILE.INF", nullptr },
		{ "TWELVECHARS1", "12" },
		{ "TWELVECHARS", nullptr },
		{ "DUP.DAT", "second" }, // The later record wins.
		{ "AB", "shorter" },
		{ "ABC", "prefix" },
		{ "zed.img", nullptr },
		{ "Zed.img", nullptr },
		{ "ZED.IMG", "z" },
	};

	for (const Lookup &lookup : lookups)
	{
		SCOPED_TRACE(lookup.name);
		EXPECT_EQ(archive.exists(lookup.name), lookup.contents != nullptr);
		const std::shared_ptr<std::istream> stream = archive.open(lookup.name);
		if (lookup.contents == nullptr)
		{
			EXPECT_EQ(stream, nullptr);
		}
		else
		{
			ASSERT_NE(stream, nullptr);
			EXPECT_EQ(readRest(*stream), lookup.contents);
		}
	}
}

TEST(BsaArchive, StreamSeeksStayInsideTheEntry)
{
	TestKit::TempDirectory temp;
	const std::string path = temp.writeFile("seek.bsa", TestKit::BsaWriter()
		.add("BEFORE", "xxxxx")
		.add("TEN", "0123456789")
		.add("EMPTY", "")
		.add("AFTER", "yyyyy")
		.build());

	Archives::BsaArchive archive;
	archive.load(path);
	const std::shared_ptr<std::istream> stream = archive.open("TEN");
	ASSERT_NE(stream, nullptr);

	char bytes[3];
	stream->read(bytes, 3);
	EXPECT_EQ(std::string(bytes, 3), "012");
	EXPECT_EQ(stream->tellg(), 3);
	stream->seekg(-2, std::ios::cur);
	EXPECT_EQ(stream->get(), '1');

	struct Seek
	{
		std::streamoff offset;
		std::ios::seekdir direction;
		std::streamoff position; // -1 when the seek must fail.
	};

	const Seek seeks[] =
	{
		{ 10, std::ios::beg, 10 },
		{ 11, std::ios::beg, -1 },
		{ -1, std::ios::beg, -1 },
		{ 0, std::ios::end, 10 },
		{ 1, std::ios::end, -1 },
		{ -10, std::ios::end, 0 },
		{ -11, std::ios::end, -1 },
		{ 4, std::ios::beg, 4 },
		{ 3, std::ios::cur, 7 },
		{ -8, std::ios::cur, -1 },
		{ INT64_MAX, std::ios::cur, -1 },
		{ INT64_MIN, std::ios::end, -1 },
	};

	std::streamoff expectedPosition = 2;
	for (const Seek &seek : seeks)
	{
		SCOPED_TRACE(std::to_string(seek.offset) + " from " + std::to_string(static_cast<int>(seek.direction)));
		stream->clear();
		stream->seekg(seek.offset, seek.direction);
		if (seek.position < 0)
		{
			EXPECT_TRUE(stream->fail());
			stream->clear();
		}
		else
		{
			EXPECT_FALSE(stream->fail());
			expectedPosition = seek.position;
		}

		// A failed seek leaves the position where it was.
		EXPECT_EQ(stream->tellg(), expectedPosition);
	}

	stream->seekg(10);
	EXPECT_EQ(stream->get(), std::char_traits<char>::eof());
	stream->clear();
	stream->seekg(8);
	EXPECT_EQ(readRest(*stream), "89");

	const std::shared_ptr<std::istream> empty = archive.open("EMPTY");
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(empty->get(), std::char_traits<char>::eof());
	empty->clear();
	empty->seekg(0);
	EXPECT_FALSE(empty->fail());
	EXPECT_EQ(empty->tellg(), 0);
}

TEST(BsaArchive, ReadsNeverLeaveTheEntry)
{
	TestKit::TempDirectory temp;
	const std::string big = pattern(6000, 'a');
	const std::string path = temp.writeFile("big.bsa", TestKit::BsaWriter()
		.add("BIG.DAT", big)
		.add("NEXT.DAT", std::string(5000, '!'))
		.build());

	Archives::BsaArchive archive;
	archive.load(path);

	// Two streams on one entry keep their own positions, across refills of the read buffer.
	const std::shared_ptr<std::istream> first = archive.open("BIG.DAT");
	const std::shared_ptr<std::istream> second = archive.open("BIG.DAT");
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);

	std::string head(5000, '\0');
	first->read(head.data(), 5000);
	EXPECT_EQ(head, big.substr(0, 5000));
	EXPECT_EQ(second->get(), 'a');
	EXPECT_EQ(readRest(*first), big.substr(5000));
	EXPECT_EQ(readRest(*second), big.substr(1));

	// A stream needs nothing of the archive object once opened.
	std::shared_ptr<std::istream> survivor;
	{
		Archives::BsaArchive shortLived;
		shortLived.load(path);
		survivor = shortLived.open("NEXT.DAT");
	}

	ASSERT_NE(survivor, nullptr);
	EXPECT_EQ(readRest(*survivor), std::string(5000, '!'));
}

TEST(BsaArchive, EntryPastTheEndOfTheFile)
{
	// The last entry claims more bytes than the file holds: reads stop at the real end of the file.
	TestKit::BsaWriter::Record record;
	record.name = "CUT.DAT";
	record.data = "abcdef";
	record.declaredSize = 1000000;

	TestKit::TempDirectory temp;
	const std::string path = temp.writeFile("cut.bsa", TestKit::BsaWriter().add("A", "12").add(record).build());

	Archives::BsaArchive archive;
	archive.load(path);
	const std::shared_ptr<std::istream> stream = archive.open("CUT.DAT");
	ASSERT_NE(stream, nullptr);

	// What follows the data is the directory (two 18-byte records).
	const std::string rest = readRest(*stream);
	EXPECT_EQ(rest.size(), 6u + 36u);
	EXPECT_EQ(rest.substr(0, 6), "abcdef");

	stream->clear();
	stream->seekg(0, std::ios::end);
	EXPECT_EQ(stream->tellg(), 1000000);
	stream->seekg(2);
	EXPECT_EQ(stream->get(), 'c');
}
