#include <array>
#include <optional>
#include <string>

#include "gtest/gtest.h"

#include "Interface/CinematicLibrary.h"

namespace
{
	CinematicLibrary makeLibrary()
	{
		CinematicLibrary library;
		library.init();
		return library;
	}
} // namespace

TEST(CinematicLibraryTest, HoldsTheVisionAndTheTwoDeathScenesInOrder)
{
	struct Expected
	{
		TextCinematicKind kind;
		int variant;
		int templateDatKey;
		const char *animationFilename;
		Color textColor;
	};

	const Expected expected[] = { { TextCinematicKind::MainQuest, 0, 1400, "VISION.FLC", Color(105, 174, 207, 255) },
		                          { TextCinematicKind::Death, 0, 1402, "VISION.FLC", Color(105, 174, 207, 255) },
		                          { TextCinematicKind::Death, 1, 1403, "HESKO.FLC", Color(251, 207, 8, 255) } };

	const CinematicLibrary library = makeLibrary();
	ASSERT_EQ(library.getTextCinematicCount(), 3);
	for (int i = 0; i < 3; i++)
	{
		SCOPED_TRACE(i);
		const TextCinematicDefinition &definition = library.getTextCinematic(i);
		EXPECT_EQ(definition.kind, expected[i].kind);
		EXPECT_EQ(definition.variant, expected[i].variant);
		EXPECT_EQ(definition.templateDatKey, expected[i].templateDatKey);
		EXPECT_EQ(definition.animationFilename, expected[i].animationFilename);
		const Color &color = definition.textColor;
		EXPECT_EQ(
		    (std::array<int, 4> { color.r, color.g, color.b, color.a }),
		    (std::array<int, 4> { expected[i].textColor.r, expected[i].textColor.g, expected[i].textColor.b, expected[i].textColor.a }));
	}
}

TEST(CinematicLibraryTest, LookUpsFindTheFirstMatchingScene)
{
	const CinematicLibrary library = makeLibrary();
	auto isKind = [](TextCinematicKind kind, int variant)
	{
		return [kind, variant](const TextCinematicDefinition &definition)
		{ return (definition.kind == kind) && (definition.variant == variant); };
	};

	EXPECT_EQ(library.tryFindTextCinematic(isKind(TextCinematicKind::MainQuest, 0)), std::optional<int>(0));
	EXPECT_EQ(library.tryFindTextCinematic(isKind(TextCinematicKind::Death, 0)), std::optional<int>(1)); // Never the variant-1 scene.
	EXPECT_EQ(
	    library.tryFindTextCinematic([](const TextCinematicDefinition &definition) { return definition.kind == TextCinematicKind::Death; }),
	    std::optional<int>(1));
	EXPECT_EQ(library.tryFindTextCinematic(isKind(TextCinematicKind::MainQuest, 1)), std::nullopt);
}

TEST(CinematicLibraryDeathTest, AnIndexOutsideTheListIsFatal)
{
	const CinematicLibrary library = makeLibrary();
	EXPECT_DEATH(library.getTextCinematic(3), "Index '3' out of bounds\\.");
	EXPECT_DEATH(library.getTextCinematic(-1), "Index '-1' out of bounds\\.");
}
