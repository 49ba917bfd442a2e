#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/Compression.h"
#include "kit/CompressionEncoder.h"
#include "kit/TestPatterns.h"
#include "kit/Type04Writer.h"
#include "kit/Type08Writer.h"

namespace
{
	using Bytes = std::vector<uint8_t>;

	// What a stream of literals and back-references means, written from the definition: the output is
	// preceded by 4096 spaces and a reference copies byte by byte, so it may overlap what it produces.
	class ReferenceModel
	{
	private:
		Bytes text = Bytes(4096, 0x20);
	public:
		void literal(uint8_t value)
		{
			this->text.push_back(value);
		}

		void copy(int distance, int length)
		{
			for (int i = 0; i < length; i++)
			{
				this->text.push_back(this->text[this->text.size() - static_cast<size_t>(distance)]);
			}
		}

		Bytes output() const
		{
			return Bytes(this->text.begin() + 4096, this->text.end());
		}
	};

	Bytes randomBytes(std::mt19937 &rng, int count, int alphabet)
	{
		std::uniform_int_distribution<int> dist(0, alphabet - 1);
		Bytes bytes(static_cast<size_t>(count));
		for (uint8_t &b : bytes)
		{
			b = static_cast<uint8_t>(dist(rng));
		}

		return bytes;
	}

	// Random text with many repeats at random distances and lengths: exercises every match length.
	Bytes repetitiveBytes(std::mt19937 &rng, int count)
	{
		Bytes bytes = randomBytes(rng, 64, 256);
		std::uniform_int_distribution<int> choice(0, 3), len(1, 80), value(0, 255);
		while (static_cast<int>(bytes.size()) < count)
		{
			if (choice(rng) == 0)
			{
				bytes.push_back(static_cast<uint8_t>(value(rng)));
				continue;
			}

			const int distance = std::uniform_int_distribution<int>(1, std::min<int>(static_cast<int>(bytes.size()), 5000))(rng);
			const int length = len(rng);
			for (int i = 0; i < length; i++)
			{
				bytes.push_back(bytes[bytes.size() - static_cast<size_t>(distance)]);
			}
		}

		bytes.resize(static_cast<size_t>(count));
		return bytes;
	}

	struct NamedData
	{
		std::string name;
		Bytes data;
	};

	std::vector<NamedData> makeRoundTripData()
	{
		std::mt19937 rng(1234);
		std::vector<NamedData> sets;
		sets.push_back({ "empty", {} });
		sets.push_back({ "one byte", { 0x41 } });
		sets.push_back({ "spaces", Bytes(5000, 0x20) });
		sets.push_back({ "zeros", Bytes(9000, 0x00) });
		sets.push_back({ "random", randomBytes(rng, 20000, 256) });
		sets.push_back({ "small alphabet", randomBytes(rng, 20000, 3) });
		sets.push_back({ "repeats", repetitiveBytes(rng, 60000) });
		return sets;
	}

	// Each decoder as the readers call it, filling the whole output; RLE stops once the output is full.
	using Decoder = bool (*)(const Bytes &stream, Span<uint8_t> out);

	bool decode04(const Bytes &stream, Span<uint8_t> out)
	{
		return Compression::decodeType04(stream.data(), stream.data() + stream.size(), out);
	}

	bool decode08(const Bytes &stream, Span<uint8_t> out)
	{
		return Compression::decodeType08(stream.data(), stream.data() + stream.size(), out);
	}

	bool decodeRLE(const Bytes &stream, Span<uint8_t> out)
	{
		return Compression::decodeRLE(stream.data(), static_cast<int>(stream.size()), out.getCount(), out);
	}

	Span<uint8_t> spanOf(Bytes &bytes)
	{
		return Span<uint8_t>(bytes.data(), static_cast<int>(bytes.size()));
	}

	using TestKit::captureStderr;
}

TEST(CompressionTest, EveryDecoderRoundTripsThroughTheEncoder)
{
	// Type 04 zero-fills the output its input leaves over.
	struct Case
	{
		const char *name;
		Bytes (*encode)(const Bytes &data);
		Decoder decode;
		int zeroFillCount;
	};

	const Case cases[] = {
		{ "type 04", TestKit::CompressionEncoder::encodeType04, decode04, 7 },
		{ "type 08", TestKit::CompressionEncoder::encodeType08, decode08, 0 },
		{ "RLE", TestKit::CompressionEncoder::encodeRLE, decodeRLE, 0 },
	};

	for (const Case &c : cases)
	{
		for (const NamedData &set : makeRoundTripData())
		{
			const std::string label = std::string(c.name) + ", " + set.name;
			Bytes out(set.data.size() + static_cast<size_t>(c.zeroFillCount), 0xCC);
			ASSERT_TRUE(c.decode(c.encode(set.data), spanOf(out))) << label;
			EXPECT_EQ(set.data, Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(set.data.size()))) << label;
			EXPECT_EQ(Bytes(static_cast<size_t>(c.zeroFillCount), 0), Bytes(out.end() - c.zeroFillCount, out.end())) << label;
		}
	}
}

TEST(CompressionTest, Type04ReferencesMatchTheModel)
{
	std::mt19937 rng(7);
	TestKit::Type04Writer writer;
	ReferenceModel model;

	// Spaces from the initial window, then an overlapping run, then references across a window wrap.
	writer.copy(4096, 18);
	model.copy(4096, 18);
	writer.literal('a');
	model.literal('a');
	writer.copy(1, 17);
	model.copy(1, 17);
	for (int i = 0; i < 5000; i++)
	{
		const uint8_t value = static_cast<uint8_t>(rng());
		writer.literal(value);
		model.literal(value);
	}

	for (int length = 3; length <= 18; length++)
	{
		for (const int distance : { 1, 2, 17, 18, 19, 255, 256, 4095, 4096 })
		{
			writer.copy(distance, length);
			model.copy(distance, length);
		}
	}

	const Bytes expected = model.output();
	Bytes out(expected.size(), 0xCC);
	ASSERT_TRUE(decode04(writer.getBytes(), spanOf(out)));
	EXPECT_EQ(expected, out);
}

TEST(CompressionTest, Type04RawReferenceFields)
{
	struct Case
	{
		const char *name;
		Bytes stream;
		Bytes expected;
	};

	const Bytes eight = { 1, 2, 3, 4, 5, 6, 7, 8 };
	Bytes eightThenZeros = eight;
	eightThenZeros.resize(12, 0);

	// An 0xEE 0x0F reference reads 18 bytes from index 0xEE + 18 = 0x100, past the two literals: spaces.
	Bytes twoLiteralsThenRef = { 0x03, 'x', 'y', 0xEE, 0x0F };
	Bytes expectedRef = { 'x', 'y' };
	expectedRef.resize(20, 0x20);

	const Case cases[] = {
		{ "empty input zero-fills", {}, Bytes(12, 0) },
		{ "eight literals then zero fill", { 0xFF, 1, 2, 3, 4, 5, 6, 7, 8 }, eightThenZeros },
		{ "reference before any literal copies spaces", { 0x00, 0x00, 0xF0 }, Bytes(3, 0x20) },
		{ "0xEE 0x0F is index 0x100 length 18", twoLiteralsThenRef, expectedRef },
	};

	for (const Case &c : cases)
	{
		Bytes out(c.expected.size(), 0xCC);
		ASSERT_TRUE(decode04(c.stream, spanOf(out))) << c.name;
		EXPECT_EQ(c.expected, out) << c.name;
	}

	// Bytes 0x00 0xF0 name index 0xF00 + 18 = 0xF12, the slot of the last of 0xF13 literals; the copy
	// then overlaps itself, reading each byte it just wrote.
	TestKit::Type04Writer writer;
	for (int i = 0; i < 0xF13; i++)
	{
		writer.literal(static_cast<uint8_t>(i == 0xF12 ? 0x5A : 0x11));
	}

	writer.reference(0xF12, 3);
	const Bytes &stream = writer.getBytes();
	EXPECT_EQ(Bytes({ 0x00, 0xF0 }), Bytes(stream.end() - 2, stream.end()));

	Bytes out(0xF13 + 3, 0);
	ASSERT_TRUE(decode04(stream, spanOf(out)));
	EXPECT_EQ(Bytes({ 0x11, 0x5A, 0x5A, 0x5A, 0x5A }), Bytes(out.end() - 5, out.end()));
}

TEST(CompressionTest, Type08EveryLiteralAndMatchMatchesTheModel)
{
	std::mt19937 rng(8);
	TestKit::Type08Writer writer;
	ReferenceModel model;

	// The first match copies spaces from the initial window.
	writer.match(1, 10);
	model.copy(1, 10);
	for (int value = 0; value < 256; value++)
	{
		writer.literal(static_cast<uint8_t>(value));
		model.literal(static_cast<uint8_t>(value));
	}

	for (int i = 0; i < 4000; i++)
	{
		const uint8_t value = static_cast<uint8_t>(rng());
		writer.literal(value);
		model.literal(value);
	}

	// Every length with a distance from every position code group, and every distance once.
	const int distances[] = { 1, 64, 65, 1024, 1025, 2048, 2049, 3072, 3073, 4032, 4033, 4096 };
	for (int length = 3; length <= 60; length++)
	{
		for (const int distance : distances)
		{
			writer.match(distance, length);
			model.copy(distance, length);
		}
	}

	for (int distance = 1; distance <= 4096; distance++)
	{
		const int length = 3 + (distance % 58);
		writer.match(distance, length);
		model.copy(distance, length);
	}

	const Bytes expected = model.output();
	Bytes out(expected.size(), 0xCC);
	ASSERT_TRUE(decode08(writer.finish(), spanOf(out)));
	EXPECT_EQ(expected, out);
}

TEST(CompressionTest, Type08EmptyInputIsRepeatable)
{
	// Zero bits follow the leftmost path of the fresh tree, 626-624-620-612-596-564-500-372-116: the
	// literal 't'. Its update swaps leaf 116 with the last leaf of count 1, symbol 313 (a 60-byte match),
	// which zero bits then read with position 0: 60 more 't'.
	Bytes first(61, 0xCC);
	ASSERT_TRUE(decode08({}, spanOf(first)));
	EXPECT_EQ(Bytes(61, 't'), first);

	// Longer outputs come out the same on every run, or are refused the same way.
	for (const int count : { 2, 300, 4096, 30000 })
	{
		Bytes a(static_cast<size_t>(count), 0x11), b(static_cast<size_t>(count), 0x22);
		bool resultA = false, resultB = true;
		captureStderr([&]()
		{
			resultA = decode08({}, spanOf(a));
			resultB = decode08({}, spanOf(b));
		});

		EXPECT_EQ(resultA, resultB) << count;
		if (resultA)
		{
			EXPECT_EQ(a, b) << count;
		}
	}
}

TEST(CompressionTest, Type08LastMatchIsCutAtTheOutputsEnd)
{
	// 'a' and a 10-byte match of it fill an 8-byte output: the match is cut after 7 and nothing passes the end.
	TestKit::Type08Writer writer;
	writer.literal('a');
	writer.match(1, 10);
	const Bytes stream = writer.finish();
	Bytes out(8 + 4, 0xCC);
	ASSERT_TRUE(decode08(stream, Span<uint8_t>(out.data(), 8)));
	EXPECT_EQ(Bytes(8, 'a'), Bytes(out.begin(), out.begin() + 8));
	EXPECT_EQ(Bytes(4, 0xCC), Bytes(out.end() - 4, out.end()));

	// With one byte of room the match gives one byte.
	Bytes two(2, 0xCC);
	ASSERT_TRUE(decode08(stream, spanOf(two)));
	EXPECT_EQ(Bytes(2, 'a'), two);
}

TEST(CompressionTest, RLEControlBytes)
{
	struct Case
	{
		const char *name;
		Bytes stream;
		Bytes expected;
	};

	Bytes copy128(129);
	copy128[0] = 0x7F;
	for (int i = 1; i <= 128; i++)
	{
		copy128[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 3);
	}

	const Case cases[] = {
		{ "0x80 repeats once", { 0x80, 0x07 }, { 0x07 } },
		{ "0xFF repeats 128 times", { 0xFF, 0x07 }, Bytes(128, 0x07) },
		{ "0x00 copies one byte", { 0x00, 0x41 }, { 0x41 } },
		{ "0x7F copies 128 bytes", copy128, Bytes(copy128.begin() + 1, copy128.end()) },
		{ "chunks in sequence", { 0x81, 0x09, 0x01, 0x0A, 0x0B }, { 0x09, 0x09, 0x0A, 0x0B } },
	};

	for (const Case &c : cases)
	{
		Bytes out(c.expected.size(), 0xCC);
		ASSERT_TRUE(decodeRLE(c.stream, spanOf(out))) << c.name;
		EXPECT_EQ(c.expected, out) << c.name;
	}
}

TEST(CompressionTest, RLEStopsAtStopCount)
{
	// The last chunk may run past stopCount, never past the output; stopCount 0 reads nothing.
	const Bytes run = { 0xFF, 0x05, 0x80, 0x06 };
	Bytes partial(200, 0xCC);
	ASSERT_TRUE(Compression::decodeRLE(run.data(), static_cast<int>(run.size()), 10, spanOf(partial)));
	EXPECT_EQ(Bytes(128, 0x05), Bytes(partial.begin(), partial.begin() + 128));
	EXPECT_EQ(0xCC, partial[128]);

	Bytes untouched(4, 0xCC);
	EXPECT_TRUE(Compression::decodeRLE(nullptr, 0, 0, spanOf(untouched)));
	EXPECT_EQ(Bytes(4, 0xCC), untouched);
}

TEST(CompressionTest, MalformedInputIsRefusedWithinTheOutput)
{
	// A type 08 stream of one literal more than its code tree can count.
	TestKit::Type08Writer longWriter;
	std::mt19937 rng(9);
	Bytes literals;
	for (int i = 0; i <= TestKit::Type08Writer::MAX_SYMBOLS; i++)
	{
		literals.push_back(static_cast<uint8_t>(rng()));
		longWriter.literal(literals.back());
	}

	const Bytes longStream = longWriter.finish();

	struct Case
	{
		const char *name;
		Decoder decode;
		Bytes stream;
		int outputCount;
		const char *message;
	};

	const Case cases[] = {
		{ "type 04 flag byte is the last byte", decode04, { 0x01, 'a', 0x01 }, 8, "Error: Unexpected end of image." },
		{ "type 04 reference with one byte", decode04, { 0x00, 0x12 }, 8, "Error: Unexpected end of image." },
		{ "type 04 literal with output full", decode04, { 0x03, 'a', 'b' }, 1, "Error: Decoded image overflow." },
		{ "type 04 reference longer than the room left", decode04, { 0x00, 0x00, 0x0F }, 17, "Error: Decoded image overflow." },
		{ "type 08 stream too long for its code tree", decode08, longStream, TestKit::Type08Writer::MAX_SYMBOLS + 1,
			"Error: Type 08 stream is too long for its code tree." },
		{ "RLE without input", decodeRLE, {}, 4, "Error: RLE input ends" },
		{ "RLE run without its value", decodeRLE, { 0x85 }, 8, "past the end of the input" },
		{ "RLE copy cut short", decodeRLE, { 0x05, 1, 2, 3 }, 8, "past the end of the input" },
		{ "RLE run overflows", decodeRLE, { 0x85, 0x01 }, 5, "overflows the output" },
		{ "RLE copy overflows", decodeRLE, { 0x03, 1, 2, 3, 4 }, 3, "overflows the output" },
	};

	for (const Case &c : cases)
	{
		Bytes out(static_cast<size_t>(c.outputCount + 4), 0xCC);
		bool result = true;
		const std::string errors = captureStderr([&]() { result = c.decode(c.stream, Span<uint8_t>(out.data(), c.outputCount)); });
		EXPECT_FALSE(result) << c.name;
		EXPECT_NE(std::string::npos, errors.find(c.message)) << c.name << ": " << errors;
		EXPECT_EQ(Bytes(4, 0xCC), Bytes(out.end() - 4, out.end())) << c.name << ": nothing written past the output";
	}

	// The too-long stream decodes up to the last symbol its tree can count.
	Bytes accepted(static_cast<size_t>(TestKit::Type08Writer::MAX_SYMBOLS));
	ASSERT_TRUE(decode08(longStream, spanOf(accepted)));
	EXPECT_TRUE(std::equal(accepted.begin(), accepted.end(), literals.begin()));
}
