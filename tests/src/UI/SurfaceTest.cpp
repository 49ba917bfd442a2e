#include <string>

#include "gtest/gtest.h"

#include "Math/Color.h"
#include "Math/Rect.h"
#include "UI/Surface.h"
#include "kit/TestPatterns.h"

TEST(SurfaceTest, LoadBmpWithoutANameIsSilent)
{
	for (const char *name : { static_cast<const char*>(nullptr), "" })
	{
		Surface surface;
		EXPECT_EQ("", TestKit::captureStderr([&]() { surface = Surface::loadBMP(name); }));
		EXPECT_FALSE(surface.isValid());
	}
}

TEST(SurfaceTest, FillsClipAndBlitsBlendOverTransparentTexels)
{
	Surface target = Surface::createWithFormat(3, 2);
	ASSERT_TRUE(target.isValid());
	target.fillRect(Rect(3, 2), Color(9, 8, 7, 255));
	target.fillRect(Rect(-1, -1, 2, 2), Color(1, 2, 3, 4)); // Only (0, 0) lies inside.

	Surface source = Surface::createWithFormat(2, 1);
	source.fillRect(Rect(0, 0, 1, 1), Color(50, 60, 70, 255));
	source.fillRect(Rect(1, 0, 1, 1), Color(90, 90, 90, 0));
	target.blit(source, 1, 1); // (1, 1) takes the opaque texel; (2, 1) keeps its colour.
	target.blit(source, 2, 0); // Clipped to its first column.

	const auto *pixels = static_cast<const Color*>(target.getPixels());
	const Color expected[] =
	{
		Color(1, 2, 3, 4), Color(9, 8, 7, 255), Color(50, 60, 70, 255),
		Color(9, 8, 7, 255), Color(50, 60, 70, 255), Color(9, 8, 7, 255)
	};

	for (int i = 0; i < 6; i++)
	{
		EXPECT_EQ(expected[i], pixels[i]) << i;
	}
}
