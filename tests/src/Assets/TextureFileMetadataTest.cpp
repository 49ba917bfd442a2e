#include "gtest/gtest.h"

#include "Assets/TextureAsset.h"
#include "Assets/TextureFileMetadata.h"
#include "Assets/TextureIdSequence.h"

namespace
{
	Buffer<Int2> makeInts(std::initializer_list<Int2> values)
	{
		return Buffer<Int2>(values);
	}
}

TEST(TextureFileMetadataTest, InitVariantsAndReads)
{
	TextureFileMetadata metadata;
	metadata.init("A.CFA", makeInts({ Int2(10, 20), Int2(30, 40) }), makeInts({ Int2(1, 2), Int2(3, 4) }));
	EXPECT_EQ("A.CFA", metadata.getFilename());
	EXPECT_EQ(2, metadata.getTextureCount());
	EXPECT_EQ(30, metadata.getWidth(1));
	EXPECT_EQ(40, metadata.getHeight(1));
	ASSERT_TRUE(metadata.hasOffsets());
	EXPECT_EQ(Int2(3, 4), metadata.getOffset(1));
	EXPECT_FALSE(metadata.isMovie());

	// The two-argument form leaves earlier offsets in place.
	metadata.init("B.CFA", makeInts({ Int2(5, 6) }));
	EXPECT_EQ(1, metadata.getTextureCount());
	EXPECT_TRUE(metadata.hasOffsets());
	EXPECT_EQ(Int2(1, 2), metadata.getOffset(0));

	TextureFileMetadata movie;
	movie.init("INTRO.FLC", makeInts({ Int2(320, 200) }), 0.07);
	EXPECT_TRUE(movie.isMovie());
	EXPECT_DOUBLE_EQ(0.07, movie.getSecondsPerFrame());
	EXPECT_FALSE(movie.hasOffsets());
}

TEST(TextureFileMetadataTest, MissingPartsAreFatal)
{
	Debug::setMessageBoxEnabled(false);
	TextureFileMetadata metadata;
	metadata.init("WALL.SET", makeInts({ Int2(64, 64) }));
	EXPECT_EXIT(metadata.getOffset(0), testing::ExitedWithCode(1), "Assertion failed: this->hasOffsets\\(\\)");
	EXPECT_EXIT(metadata.getSecondsPerFrame(), testing::ExitedWithCode(1), "Assertion failed: this->isMovie\\(\\)");
	EXPECT_EXIT(metadata.getWidth(1), testing::ExitedWithCode(1), "Assertion failed: index < this->count");
	EXPECT_EXIT(metadata.getHeight(-1), testing::ExitedWithCode(1), "Assertion failed: index >= 0");
}

TEST(TextureFileMetadataTest, AssetsAndIdSequences)
{
	EXPECT_EQ(TextureAsset("A.IMG", 0), TextureAsset("A.IMG", 0));
	EXPECT_NE(TextureAsset("A.IMG"), TextureAsset("A.IMG", 0)); // -1 and 0 are different assets.
	EXPECT_NE(TextureAsset("a.img", 0), TextureAsset("A.IMG", 0));
	EXPECT_EQ(-1, TextureAsset().index);
	EXPECT_TRUE(TextureAsset().filename.empty());

	const TextureIdSequence<int> ids(40, 3);
	EXPECT_EQ(40, ids.getID(0));
	EXPECT_EQ(42, ids.getID(2));
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(ids.getID(3), testing::ExitedWithCode(1), "Assertion failed: index < count");
}
