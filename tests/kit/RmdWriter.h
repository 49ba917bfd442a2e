#ifndef TESTKIT_RMD_WRITER_H
#define TESTKIT_RMD_WRITER_H

#include <cstdint>
#include <vector>

namespace TestKit
{
	// Writes .RMD wilderness blocks: stored (three 4096-value layers back to back) or run-coded (u16 word
	// count, then runs of an s16 count c: c > 0 literals, c < 0 one word repeated -c times, 0 one word skipped).
	class RmdWriter
	{
	public:
		struct Run
		{
			int16_t count;
			std::vector<uint16_t> words; // c words for c > 0, else one.
		};

		// The layers must hold 4096 values each; FLOR's first value must be 0 for the file to read as stored.
		static std::vector<uint8_t> writeStored(const std::vector<uint16_t> &flor, const std::vector<uint16_t> &map1,
			const std::vector<uint16_t> &map2);

		// The three layers' values run-coded: equal neighbours of three or more become repeat runs.
		static std::vector<uint8_t> writeRunCoded(const std::vector<uint16_t> &flor, const std::vector<uint16_t> &map1,
			const std::vector<uint16_t> &map2);

		// A word count and hand-made runs, as given.
		static std::vector<uint8_t> writeRuns(uint16_t wordCount, const std::vector<Run> &runs);
	};
}

#endif
