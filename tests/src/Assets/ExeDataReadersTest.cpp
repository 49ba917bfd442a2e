#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Assets/DovraTypes.h"
#include "Assets/ExeDataReaders.h"
#include "debug/Debug.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "utilities/KeyValueFile.h"

namespace
{
	class ExeDataReadersTest : public testing::Test
	{
	protected:
		TestKit::TempDirectory folder;
		std::deque<KeyValueFile> keyValueFiles; // One per section made; a file is initialised once.

		void SetUp() override { Debug::setMessageBoxEnabled(false); }

		// A section "S" holding the one pair key "K" = value.
		const KeyValueFileSection &makeSection(const std::string &value)
		{
			const std::string path = this->folder.writeFile("exe.txt", "[S]\nK = " + value + "\n");
			KeyValueFile &keyValueFile = this->keyValueFiles.emplace_back();
			EXPECT_TRUE(keyValueFile.init(path.c_str()));
			const KeyValueFileSection *section = keyValueFile.findSection("S");
			EXPECT_NE(section, nullptr);
			return *section;
		}
	};

	std::vector<std::byte> toBytes(std::initializer_list<int> values)
	{
		std::vector<std::byte> bytes;
		for (const int value : values)
		{
			bytes.push_back(static_cast<std::byte>(value));
		}

		return bytes;
	}

	Span<const std::byte> view(const std::vector<std::byte> &bytes)
	{
		return Span<const std::byte>(bytes.data(), static_cast<int>(bytes.size()));
	}
} // namespace

TEST_F(ExeDataReadersTest, OffsetValuesParseAsStreamExtractionDoes)
{
	const std::pair<const char *, int> cases[] = { { "1A2B", 6699 }, { "0x1A2B", 6699 },         { "0X1a2b", 6699 },
		                                           { "-10", -16 },   { "12g4", 0x12 },           { "zz", 0 },
		                                           { "", 0 },        { "7FFFFFFF", 0x7FFFFFFF }, { "FFFFFFFFF", 0x7FFFFFFF } };
	for (const auto &[value, offset] : cases)
	{
		EXPECT_EQ(ExeDataReaders::GetExeAddress(this->makeSection(value), "K"), offset) << value;
	}

	EXPECT_EQ(ExeDataReaders::parseHex("  \t0x10"), 16);
	EXPECT_EQ(ExeDataReaders::parseDecimal("0x10"), 0);
	EXPECT_EQ(ExeDataReaders::parseDecimal("+16 bytes"), 16);
}

TEST_F(ExeDataReadersTest, OffsetAndLengthPairs)
{
	const std::pair<const char *, std::pair<int, int>> cases[] = {
		{ "100,16", { 256, 16 } }, { "0x100, 16", { 256, 16 } }, { "100,0x10", { 256, 0 } }, { ",", { 0, 0 } }
	};
	for (const auto &[value, pair] : cases)
	{
		EXPECT_EQ(ExeDataReaders::GetExeAddressAndLength(this->makeSection(value), "K"), pair) << value;
	}
}

TEST_F(ExeDataReadersTest, MissingKeyLogsAndGivesZero)
{
	const KeyValueFileSection &section = this->makeSection("100");
	const std::string log = TestKit::captureStderr([&]()
	{
		EXPECT_EQ(ExeDataReaders::GetExeAddress(section, "Other"), 0);
		EXPECT_EQ(ExeDataReaders::GetExeAddressAndLength(section, "Other"), std::make_pair(0, 0));
	});
	EXPECT_NE(log.find("Error: Couldn't get \"Other\" (section \"S\")."), std::string::npos) << log;
}

TEST_F(ExeDataReadersTest, ValuesOfTheWrongFormAreFatal)
{
	EXPECT_EXIT(ExeDataReaders::GetExeAddress(this->makeSection("100,16"), "K"), testing::ExitedWithCode(1),
	            "Assertion failed: \"K\" \\(section \"S\"\\) should only have an offset\\.");
	for (const char *value : { "100,16,2", "100", "" })
	{
		EXPECT_EXIT(ExeDataReaders::GetExeAddressAndLength(this->makeSection(value), "K"), testing::ExitedWithCode(1),
		            "Error: Invalid offset \\+ length pair \"K\" \\(section \"S\"\\)\\.")
		    << value;
	}
}

TEST_F(ExeDataReadersTest, StringsAndNumbersAsStored)
{
	const std::vector<std::byte> bytes = toBytes({ 'a', 'b', 0, 0, 'c', 'd', 0, 0xFF, 0x34, 0x12 });
	std::vector<std::string> strings(3);
	ExeDataReaders::initStringArrayNullTerminated(Span<std::string>(strings.data(), 3), view(bytes), 0);
	EXPECT_EQ(strings, (std::vector<std::string> { "ab", "", "cd" }));

	std::string fixed;
	ExeDataReaders::initStringFixedLength(fixed, view(bytes), 1, 4);
	EXPECT_EQ(fixed, std::string("b\0\0c", 4));

	int8_t signedByte = 0;
	uint8_t unsignedByte = 0;
	ExeDataReaders::initInt8Array(Span<int8_t>(&signedByte, 1), view(bytes), 7);
	ExeDataReaders::initInt8Array(Span<uint8_t>(&unsignedByte, 1), view(bytes), 7);
	EXPECT_EQ(signedByte, -1);
	EXPECT_EQ(unsignedByte, 255);
	EXPECT_EQ(ExeDataReaders::readUint16(view(bytes), 8), 0x1234);

	// Strided strings start at their slot whatever the length of the one before.
	const std::vector<std::byte> slots = toBytes({ 'l', 'o', 'n', 'g', 'e', 'r', 0, 'x', 0 });
	std::vector<std::string> strided(3);
	ExeDataReaders::initStringArrayStrided(Span<std::string>(strided.data(), 3), view(slots), 0, 3);
	EXPECT_EQ(strided, (std::vector<std::string> { "longer", "ger", "" }));
}

TEST_F(ExeDataReadersTest, ByteListsEndAtTheirTerminator)
{
	const std::vector<std::byte> ff = toBytes({ 0xFF, 1, 2, 0xFF, 3, 0xFF, 0xFF, 4, 0xFF });
	std::vector<std::vector<uint8_t>> lists(5);
	ExeDataReaders::initByteLists(Span<std::vector<uint8_t>>(lists.data(), 5), view(ff), 0, 0xFF);
	EXPECT_EQ(lists, (std::vector<std::vector<uint8_t>> { {}, { 1, 2 }, { 3 }, {}, { 4 } }));

	const std::vector<std::byte> zero = toBytes({ 0, 5, 6, 0, 0, 7, 0, 0, 0, 0, 0 });
	std::vector<std::vector<uint8_t>> zeroLists(8);
	ExeDataReaders::initByteLists(Span<std::vector<uint8_t>>(zeroLists.data(), 8), view(zero), 0, 0);
	EXPECT_EQ(zeroLists, (std::vector<std::vector<uint8_t>> { {}, { 5, 6 }, {}, { 7 }, {}, {}, {}, {} }));

	const std::vector<std::byte> counted = toBytes({ 9, 3, 7, 8, 9, 0 });
	Buffer<uint8_t> list;
	ExeDataReaders::initCountedByteList(list, view(counted), 1);
	ASSERT_EQ(list.getCount(), 3);
	EXPECT_EQ(list[0], 7);
	EXPECT_EQ(list[2], 9);
	ExeDataReaders::initCountedByteList(list, view(counted), 5);
	EXPECT_EQ(list.getCount(), 0);
}

TEST_F(ExeDataReadersTest, IndexArraysNumberDistinctReferences)
{
	const uint16_t values[] = { 0, 0x40, 0x20, 0x40 };
	int indices[4] = {};
	EXPECT_EQ(ExeDataReaders::initIndexArray(Span<int>(indices, 4), Span<const uint16_t>(values, 4)), 2);
	EXPECT_EQ(std::vector<int>(indices, indices + 4), (std::vector<int> { -1, 1, 0, 1 }));

	const uint16_t zeros[] = { 0, 0, 0 };
	EXPECT_EQ(ExeDataReaders::initIndexArray(Span<int>(indices, 3), Span<const uint16_t>(zeros, 3)), 0);
	EXPECT_EQ(std::vector<int>(indices, indices + 3), (std::vector<int> { -1, -1, -1 }));
}

// Every reader succeeds on an item whose last byte is the image's last byte, and stops the program with
// its range check when the image is one byte shorter.
TEST_F(ExeDataReadersTest, ReadsEndAtTheImageEnd)
{
	using Read = std::function<void(Span<const std::byte>)>;
	struct Case
	{
		const char *name;
		std::vector<std::byte> item; // Placed at offset 2.
		Read read;
		const char *fatal;
	};

	const Case cases[] = {
		{ "string", toBytes({ 'a', 'b', 0 }),
		  [](Span<const std::byte> b)
		  {
		      std::string s;
		      ExeDataReaders::initStringNullTerminated(s, b, 2);
		  },
		  "exeBytes\\.isValidRange\\(exeAddress, length\\)" },
		{ "fixed string", toBytes({ 'a', 0, 'c' }),
		  [](Span<const std::byte> b)
		  {
		      std::string s;
		      ExeDataReaders::initStringFixedLength(s, b, 2, 3);
		  },
		  "exeBytes\\.isValidRange\\(exeAddress, length\\)" },
		{ "string array", toBytes({ 'a', 0, 'c', 0 }),
		  [](Span<const std::byte> b)
		  {
		      std::string s[2];
		      ExeDataReaders::initStringArrayNullTerminated(Span<std::string>(s, 2), b, 2);
		  },
		  "exeBytes\\.isValidRange\\(exeAddress \\+ currentStrOffset, currentStrLength\\)" },
		{ "strided strings", toBytes({ 'a', 0, 'c', 0 }),
		  [](Span<const std::byte> b)
		  {
		      std::string s[2];
		      ExeDataReaders::initStringArrayStrided(Span<std::string>(s, 2), b, 2, 2);
		  },
		  "exeBytes\\.isValidRange\\(exeAddress, length\\)" },
		{ "8-bit array", toBytes({ 1, 2, 3 }),
		  [](Span<const std::byte> b)
		  {
		      uint8_t v[3];
		      ExeDataReaders::initInt8Array(Span<uint8_t>(v, 3), b, 2);
		  },
		  "index < this->count" },
		{ "8-bit pairs", toBytes({ 1, 2, 3, 4 }),
		  [](Span<const std::byte> b)
		  {
		      std::pair<uint8_t, uint8_t> v[2];
		      ExeDataReaders::initInt8PairArray(Span<std::pair<uint8_t, uint8_t>>(v, 2), b, 2);
		  },
		  "index < this->count" },
		{ "16-bit array", toBytes({ 1, 2, 3, 4 }),
		  [](Span<const std::byte> b)
		  {
		      int16_t v[2];
		      ExeDataReaders::initInt16Array(Span<int16_t>(v, 2), b, 2);
		  },
		  "exeBytes\\.isValidRange\\(exeAddress, byteCount\\)" },
		{ "32-bit array", toBytes({ 1, 2, 3, 4 }),
		  [](Span<const std::byte> b)
		  {
		      uint32_t v[1];
		      ExeDataReaders::initIntArray(Span<uint32_t>(v, 1), b, 2);
		  },
		  "exeBytes\\.isValidRange\\(exeAddress, byteCount\\)" },
		{ "byte lists", toBytes({ 1, 0, 2, 0 }),
		  [](Span<const std::byte> b)
		  {
		      std::vector<uint8_t> v[2];
		      ExeDataReaders::initByteLists(Span<std::vector<uint8_t>>(v, 2), b, 2, 0);
		  },
		  "index < this->count" },
		{ "counted list", toBytes({ 2, 5, 6 }),
		  [](Span<const std::byte> b)
		  {
		      Buffer<uint8_t> v;
		      ExeDataReaders::initCountedByteList(v, b, 2);
		  },
		  "exeBytes\\.isValidRange\\(exeAddress, listSize \\+ 1\\)" },
		{ "list record", std::vector<std::byte>(DovraTypes::List::SIZE, std::byte { 1 }),
		  [](Span<const std::byte> b)
		  {
		      DovraTypes::List list;
		      list.init(b, 2);
		  },
		  "exeBytes\\.isValidRange\\(exeAddress, DovraTypes::List::SIZE\\)" },
	};

	for (const Case &c : cases)
	{
		std::vector<std::byte> image = toBytes({ 9, 9 });
		image.insert(image.end(), c.item.begin(), c.item.end());
		const Span<const std::byte> whole = view(image);
		const Span<const std::byte> short1(image.data(), static_cast<int>(image.size()) - 1);
		c.read(whole);
		EXPECT_EXIT(c.read(short1), testing::ExitedWithCode(1), std::string("Error: Assertion failed: ") + c.fatal) << c.name;
	}

	const std::vector<std::byte> image = toBytes({ 1 });
	EXPECT_EXIT(ExeDataReaders::readByte(view(image), -1), testing::ExitedWithCode(1), "Error: Assertion failed: index >= 0");
	EXPECT_EXIT(ExeDataReaders::readUint16(view(image), -1), testing::ExitedWithCode(1),
	            "Error: Assertion failed: exeBytes\\.isValidRange\\(exeAddress, byteCount\\)");
}

TEST_F(ExeDataReadersTest, ListRecordsAreRangeChecked)
{
	std::vector<std::byte> bytes(DovraTypes::List::SIZE + 1);
	for (size_t i = 0; i < bytes.size(); i++)
	{
		bytes[i] = static_cast<std::byte>(i);
	}

	DovraTypes::List list;
	list.init(view(bytes), 1);
	EXPECT_EQ(list.rects[0].x, 0x0201);
	EXPECT_EQ(list.rects[3].height, 0x201F);
	EXPECT_EQ(list.value, 0x2221);
	EXPECT_EXIT(list.init(view(bytes), 2), testing::ExitedWithCode(1),
	            "Error: Assertion failed: exeBytes\\.isValidRange\\(exeAddress, DovraTypes::List::SIZE\\)");
}

TEST_F(ExeDataReadersTest, CountedListMayStartAtTheLastByteOnlyWhenEmpty)
{
	const std::vector<std::byte> empty = toBytes({ 5, 0 });
	Buffer<uint8_t> list;
	ExeDataReaders::initCountedByteList(list, view(empty), 1);
	EXPECT_EQ(list.getCount(), 0);

	const std::vector<std::byte> nonEmpty = toBytes({ 5, 1 });
	EXPECT_EXIT(ExeDataReaders::initCountedByteList(list, view(nonEmpty), 1), testing::ExitedWithCode(1),
	            "exeBytes\\.isValidRange\\(exeAddress, listSize \\+ 1\\)");
}
