#include <cstddef>
#include <cstdint>
#include <vector>

#include "Assets/RMDFile.h"
#include "kit/ByteFile.h"
#include "kit/FuzzSupport.h"
#include "kit/RmdWriter.h"

namespace
{
	// A whole block's word count and runs chosen by the input, so that most inputs reach the run decoder's
	// bounds instead of failing on the word count.
	std::vector<uint8_t> makeStructuredRmd(TestKit::FuzzInput &input)
	{
		std::vector<TestKit::RmdWriter::Run> runs;
		while ((input.getRemaining() > 0) && (runs.size() < 256))
		{
			const int16_t count = static_cast<int16_t>(input.readU16());
			TestKit::RmdWriter::Run run { count, {} };
			const int wordCount = (count > 0) ? (count % 64) : 1; // Literal runs may be cut short.
			for (int i = 0; i < wordCount; i++)
			{
				run.words.push_back(input.readU16());
			}

			runs.push_back(run);
		}

		return TestKit::RmdWriter::writeRuns(RMDFile::ELEMENTS_PER_LAYER * RMDFile::LAYER_COUNT, runs);
	}
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

// The first byte chooses a raw file (the rest as it is) or runs assembled by the writer from the rest.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TestKit::FuzzInput input(data, size);
	const bool isRaw = (input.readU8() & 1) != 0;
	const std::vector<uint8_t> bytes = isRaw ? std::vector<uint8_t>(input.getCurrent(), input.getCurrent() + input.getRemaining()) :
		makeStructuredRmd(input);

	RMDFile rmd;
	if (rmd.initFromBytes("FUZZ.RMD", TestKit::asByteSpan(bytes)))
	{
		unsigned int sum = 0;
		for (const Span2D<const uint16_t> layer : { rmd.getFLOR(), rmd.getMAP1(), rmd.getMAP2() })
		{
			sum += layer.get(0, 0) + layer.get(RMDFile::WIDTH - 1, RMDFile::DEPTH - 1);
		}

		static_cast<void>(sum);
	}

	return 0;
}
