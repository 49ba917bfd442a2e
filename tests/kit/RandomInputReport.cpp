#include "RandomInputReport.h"

#include <algorithm>
#include <iterator>

namespace
{
	// Log lines that are findings, wherever they stand in a line.
	constexpr const char *FINDING_MARKS[] = { "Error: ", "Assertion failed", "Sanitizer", "runtime error:" };

	// Error lines the program writes by design at a player's action: the equipment screen's Spellbook button, which does
	// nothing else.
	constexpr const char *INTENDED_ERROR_LINES[] = { "] Error: Not implemented: spellbook" };

	// How many of the findings that followed the first a report names.
	constexpr size_t LATER_FINDINGS_NAMED = 2;

	bool contains(const std::string &line, const char *part)
	{
		return line.find(part) != std::string::npos;
	}

	bool isFindingLine(const std::string &line)
	{
		const auto isIntended = [&line](const char *intendedLine) { return contains(line, intendedLine); };
		const auto isMarked = [&line](const char *mark) { return contains(line, mark); };
		return !TestKit::RandomInputReport::isAccountLine(line) && std::none_of(std::begin(INTENDED_ERROR_LINES), std::end(INTENDED_ERROR_LINES), isIntended) &&
		       std::any_of(std::begin(FINDING_MARKS), std::end(FINDING_MARKS), isMarked);
	}

	// How the run ended, when that is a finding; empty otherwise.
	std::string findEndFinding(const TestKit::CommandRun &commandRun, int secondsLimit)
	{
		if (commandRun.status == (128 + 9))
		{
			return "No end within " + std::to_string(secondsLimit) + " seconds: killed.";
		}
		else if (commandRun.status != 0)
		{
			return "Exit status " + std::to_string(commandRun.status) + ".";
		}
		else if (!contains(commandRun.errors, TestKit::RandomInputReport::LOOP_ENDED_LINE))
		{
			return "The frame loop didn't end.";
		}

		return std::string();
	}
} // namespace

namespace TestKit
{
	bool RandomInputReport::isAccountLine(const std::string &line)
	{
		return (line.rfind("frame ", 0) == 0) || (line.rfind("Seed ", 0) == 0);
	}

	RandomInputReport::RandomInputReport(const CommandRun &commandRun, int secondsLimit)
	    : lines(CommandRun::splitLines(commandRun.errors)), output(commandRun.output), firstFindingLineIndex(NO_LINE)
	{
		for (size_t i = 0; i < this->lines.size(); i++)
		{
			if (isFindingLine(this->lines[i]))
			{
				this->firstFindingLineIndex = this->findings.empty() ? i : this->firstFindingLineIndex;
				this->findings.push_back(this->lines[i]);
			}
		}

		const std::string endFinding = findEndFinding(commandRun, secondsLimit);
		if (!endFinding.empty())
		{
			this->findings.push_back(endFinding);
		}
	}

	bool RandomInputReport::hasFinding() const
	{
		return !this->findings.empty();
	}

	const std::string &RandomInputReport::getFirstFinding() const
	{
		static const std::string none;
		return this->findings.empty() ? none : this->findings.front();
	}

	size_t RandomInputReport::getFirstFindingLineIndex() const
	{
		return this->firstFindingLineIndex;
	}

	int RandomInputReport::getLaterFindingCount() const
	{
		return this->findings.empty() ? 0 : static_cast<int>(this->findings.size() - 1);
	}

	const std::vector<std::string> &RandomInputReport::getLines() const
	{
		return this->lines;
	}

	std::string RandomInputReport::makeText(uint32_t seed, const std::string &replayCommand) const
	{
		if (!this->hasFinding())
		{
			return std::string();
		}

		const bool atLine = this->firstFindingLineIndex != NO_LINE;
		const size_t end = atLine ? (this->firstFindingLineIndex + 1) : this->lines.size();
		const size_t begin = (end > LINES_SHOWN) ? (end - LINES_SHOWN) : 0;
		std::string text = "Seed " + std::to_string(seed) + " found: " + this->getFirstFinding() + "\nReplay: " + replayCommand + "\n";
		text += atLine ? ("The frames that led there (lines " + std::to_string(begin + 1) + " to " + std::to_string(end) + " of " +
		                  std::to_string(this->lines.size()) + ")")
		               : std::string("The run's end");
		text += ": the account of the frames with events and of each change of screen, among the log's lines:\n";
		for (size_t i = begin; i < end; i++)
		{
			text += this->lines[i] + "\n";
		}

		const int laterCount = this->getLaterFindingCount();
		if (laterCount > 0)
		{
			const size_t namedEnd = std::min(this->findings.size(), 1 + LATER_FINDINGS_NAMED);
			const std::string named = (namedEnd == this->findings.size()) ? std::string() : ("; the next " + std::to_string(namedEnd - 1));
			text += std::to_string(laterCount) + " more finding" + ((laterCount == 1) ? "" : "s") + " followed" + named + ":\n";
			for (size_t i = 1; i < namedEnd; i++)
			{
				text += this->findings[i] + "\n";
			}
		}
		else if (atLine)
		{
			text += "No more findings followed.\n";
		}

		return text + this->output;
	}
} // namespace TestKit
