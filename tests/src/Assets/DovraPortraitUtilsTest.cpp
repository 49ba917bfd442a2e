#include <gtest/gtest.h>

#include "Assets/DovraPortraitUtils.h"

TEST(DovraPortraitUtils, FileNames)
{
	struct Case
	{
		bool isMale;
		bool trimmed;
		int raceID;
		const char *heads;
		const char *body;
	};

	// The female letter comes before the digits; the body's "0" is fixed, so race 12 gets one more digit.
	const Case cases[] = {
		{ true, true, 0, "FACES00.CIF", "CHARBK00.IMG" },    { true, false, 3, "FACES13.CIF", "CHARBK03.IMG" },
		{ false, true, 7, "FACESF07.CIF", "CHRBKF07.IMG" },  { false, false, 7, "FACESF17.CIF", "CHRBKF07.IMG" },
		{ true, true, 12, "FACES012.CIF", "CHARBK012.IMG" }, { false, false, 12, "FACESF112.CIF", "CHRBKF012.IMG" },
	};

	for (const Case &c : cases)
	{
		EXPECT_EQ(DovraPortraitUtils::getHeads(c.isMale, c.raceID, c.trimmed), c.heads);
		EXPECT_EQ(DovraPortraitUtils::getBody(c.isMale, c.raceID), c.body);
	}
}
