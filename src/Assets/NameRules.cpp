#include <iterator>

#include "NameRules.h"

#include "debug/Debug.h"

namespace
{
	constexpr NameRule chunk(int chunkIndex)
	{
		return NameRule { NameRuleType::RandomChunk, chunkIndex, nullptr, -1 };
	}

	constexpr NameRule literal(const char *text)
	{
		return NameRule { NameRuleType::Literal, -1, text, -1 };
	}

	constexpr NameRule chanceChunk(int chunkIndex, int chance)
	{
		return NameRule { NameRuleType::ChanceChunk, chunkIndex, nullptr, chance };
	}

	constexpr NameRule chanceChunkText(int chunkIndex, int chance, const char *text)
	{
		return NameRule { NameRuleType::ChanceChunkText, chunkIndex, text, chance };
	}

	constexpr NameRule NameRules_Race0_Male[] = { chunk(0), chunk(1), literal(" "), chunk(4), chunk(5) };
	constexpr NameRule NameRules_Race0_Female[] = { chunk(2), chunk(3), literal(" "), chunk(4), chunk(5) };
	constexpr NameRule NameRules_Race1_Male[] = { chunk(6), chunk(7), chunk(8), chanceChunk(9, 75) };
	constexpr NameRule NameRules_Race1_Female[] = { chunk(6), chunk(7), chunk(8), chanceChunk(9, 75), chunk(10) };
	constexpr NameRule NameRules_Race2_Male[] = { chunk(11), chunk(12), literal(" "), chunk(15), chunk(16), literal("sen") };
	constexpr NameRule NameRules_Race2_Female[] = { chunk(13), chunk(14), literal(" "), chunk(15), chunk(16), literal("sen") };
	constexpr NameRule NameRules_Race3_Male[] = { chunk(17), chunk(18), literal(" "), chunk(21), chunk(22) };
	constexpr NameRule NameRules_Race3_Female[] = { chunk(19), chunk(20), literal(" "), chunk(21), chunk(22) };
	constexpr NameRule NameRules_Race4_Male[] = { chunk(23), chunk(24), literal(" "), chunk(27), chunk(28) };
	constexpr NameRule NameRules_Race4_Female[] = { chunk(25), chunk(26), literal(" "), chunk(27), chunk(28) };
	constexpr NameRule NameRules_Race5_Male[] = { chunk(29), chunk(30), literal(" "), chunk(33), chunk(34) };
	constexpr NameRule NameRules_Race5_Female[] = { chunk(31), chunk(32), literal(" "), chunk(33), chunk(34) };
	constexpr NameRule NameRules_Race6_Male[] = { chunk(35), chunk(36), literal(" "), chunk(39), chunk(40) };
	constexpr NameRule NameRules_Race6_Female[] = { chunk(37), chunk(38), literal(" "), chunk(39), chunk(40) };
	constexpr NameRule NameRules_Race7_Male[] = { chunk(41), chunk(42), literal(" "), chunk(45), chunk(46) };
	constexpr NameRule NameRules_Race7_Female[] = { chunk(43), chunk(44), literal(" "), chunk(45), chunk(46) };

	// Races 8 and above use one recipe for both sexes.
	constexpr NameRule NameRules_Race8To16[] = { chunk(47), chanceChunk(48, 75), chunk(49) };
	constexpr NameRule NameRules_Race17To20[] = { chunk(50), chanceChunk(51, 75), chunk(52) };
	constexpr NameRule NameRules_Race21[] = { chunk(50), chunk(52), chunk(53) };
	constexpr NameRule NameRules_Race22[] = { chanceChunkText(54, 25, " "), chunk(55), chunk(56), chunk(57) };
	constexpr NameRule NameRules_Race23[] = { chunk(55), chunk(56), chunk(57) };

	struct Recipes
	{
		Span<const NameRule> male, female;
	};

	template<size_t MaleCount, size_t FemaleCount>
	Recipes makeRecipes(const NameRule (&male)[MaleCount], const NameRule (&female)[FemaleCount])
	{
		return Recipes { Span<const NameRule>(male, static_cast<int>(MaleCount)), Span<const NameRule>(female, static_cast<int>(FemaleCount)) };
	}

	const Recipes NameRulesByRace[NameRules::RACE_COUNT] = {
		makeRecipes(NameRules_Race0_Male, NameRules_Race0_Female),
		makeRecipes(NameRules_Race1_Male, NameRules_Race1_Female),
		makeRecipes(NameRules_Race2_Male, NameRules_Race2_Female),
		makeRecipes(NameRules_Race3_Male, NameRules_Race3_Female),
		makeRecipes(NameRules_Race4_Male, NameRules_Race4_Female),
		makeRecipes(NameRules_Race5_Male, NameRules_Race5_Female),
		makeRecipes(NameRules_Race6_Male, NameRules_Race6_Female),
		makeRecipes(NameRules_Race7_Male, NameRules_Race7_Female),
		makeRecipes(NameRules_Race8To16, NameRules_Race8To16),
		makeRecipes(NameRules_Race8To16, NameRules_Race8To16),
		makeRecipes(NameRules_Race8To16, NameRules_Race8To16),
		makeRecipes(NameRules_Race8To16, NameRules_Race8To16),
		makeRecipes(NameRules_Race8To16, NameRules_Race8To16),
		makeRecipes(NameRules_Race8To16, NameRules_Race8To16),
		makeRecipes(NameRules_Race8To16, NameRules_Race8To16),
		makeRecipes(NameRules_Race8To16, NameRules_Race8To16),
		makeRecipes(NameRules_Race8To16, NameRules_Race8To16),
		makeRecipes(NameRules_Race17To20, NameRules_Race17To20),
		makeRecipes(NameRules_Race17To20, NameRules_Race17To20),
		makeRecipes(NameRules_Race17To20, NameRules_Race17To20),
		makeRecipes(NameRules_Race17To20, NameRules_Race17To20),
		makeRecipes(NameRules_Race21, NameRules_Race21),
		makeRecipes(NameRules_Race22, NameRules_Race22),
		makeRecipes(NameRules_Race23, NameRules_Race23)
	};
} // namespace

Span<const NameRule> NameRules::get(int raceID, bool isMale)
{
	DebugAssertIndex(raceID, NameRules::RACE_COUNT);
	const Recipes &recipes = NameRulesByRace[raceID];
	return isMale ? recipes.male : recipes.female;
}
