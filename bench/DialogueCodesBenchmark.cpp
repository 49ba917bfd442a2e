#include <string>

#include "benchmark/benchmark.h"

#include "Interface/DialogueFunctions.h"
#include "Interface/DialogueManager.h"

namespace
{
	// Ten lines of about 60 characters with eight codes among them, as a long NPC answer reads.
	const std::string TEMPLATE_TEXT = "Greetings, traveller. I am %n, and I have kept this corner of %cn "
	                                  "for longer than most remember. If you seek a blade, go to %en; "
	                                  "the smith there is honest, which is more than I can say of the "
	                                  "priests at %tem. They say %g once walked all the way to %cn2 "
	                                  "and back again in a single season, though I never believed it. "
	                                  "The %t has been generous this year, or so the criers tell us, "
	                                  "and the roads of %lp are safer than they were when I was young. "
	                                  "Still, mind your purse in the markets and your tongue in the inns, "
	                                  "for not every face that smiles at you means you well, stranger. "
	                                  "Now off with you; I have work to do before the bells ring noon.";

	std::string evaluateForBenchmark(int mappingIndex)
	{
		const std::string code = DialogueFunctions::FunctionMappings[mappingIndex].code;
		return (code == "%n") ? std::string("Orla Thane") : std::string("Vaskar Hollow");
	}
} // namespace

static void DialogueCodes_Substitute(benchmark::State &state)
{
	for (auto _ : state)
	{
		std::string text = DialogueManager::substituteCodes(TEMPLATE_TEXT, evaluateForBenchmark);
		benchmark::DoNotOptimize(text);
	}
}
BENCHMARK(DialogueCodes_Substitute);

// The same text copied unchanged: the cost of the string alone.
static void DialogueCodes_PlainCopy(benchmark::State &state)
{
	for (auto _ : state)
	{
		std::string text = TEMPLATE_TEXT;
		benchmark::DoNotOptimize(text);
	}
}
BENCHMARK(DialogueCodes_PlainCopy);
