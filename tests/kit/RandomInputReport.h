#ifndef RANDOM_INPUT_REPORT_H
#define RANDOM_INPUT_REPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CommandRun.h"

namespace TestKit
{
	// What a run of the random input driver (tests/drivers/RandomInputDriver.cpp) found, and the report of it. An error
	// line doesn't end the run, so the frames that led to the first finding may lie far from the run's end: the report
	// shows the account and log lines up to that finding and counts the findings after it. A run that ended badly (killed,
	// an exit status other than 0, a frame loop that didn't end) has that as its last finding.
	class RandomInputReport
	{
	private:
		std::vector<std::string> lines; // Standard error's: the driver's account among the log's lines.
		std::string output;
		std::vector<std::string> findings; // In the run's order.
		size_t firstFindingLineIndex;

	public:
		// How many of the run's lines a report shows, up to and including the first finding's.
		static constexpr size_t LINES_SHOWN = 100;

		// The first finding isn't a line of the run but how it ended.
		static constexpr size_t NO_LINE = static_cast<size_t>(-1);

		// The driver's last line when its frame loop ends.
		static constexpr const char *LOOP_ENDED_LINE = "The frame loop ended at frame ";

		// Whether the line is the driver's account (the run's first line and each frame's) rather than the log's. Typed text
		// in it is the player's, not a finding.
		static bool isAccountLine(const std::string &line);

		// The run of the driver under `timeout --signal=KILL` with this many seconds.
		RandomInputReport(const CommandRun &commandRun, int secondsLimit);

		bool hasFinding() const;

		// The first finding's line, or the words for how the run ended; empty when nothing was found.
		const std::string &getFirstFinding() const;

		// Where the first finding stands among the run's lines, or NO_LINE.
		size_t getFirstFindingLineIndex() const;

		int getLaterFindingCount() const;

		const std::vector<std::string> &getLines() const;

		// The seed, the command that replays the run, the first finding with the lines that led there (the run's last
		// lines when the finding is how it ended), the findings that followed and the run's standard output.
		std::string makeText(uint32_t seed, const std::string &replayCommand) const;
	};
} // namespace TestKit

#endif
