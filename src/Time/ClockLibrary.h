#ifndef CLOCK_LIBRARY_H
#define CLOCK_LIBRARY_H

#include <string>

#include "Clock.h"

#include "utilities/Buffer.h"
#include "utilities/Singleton.h"

// The named clocks of the data folder's "Clocks.txt" (first section, one "Name = h,m,s" line each).
// The process-wide one is ClockLibrary::getInstance(), filled once at start-up.
class ClockLibrary : public Singleton<ClockLibrary>
{
private:
	Buffer<Clock> clocks;
	Buffer<std::string> clockNames; // Empty for an entry that failed to load, so it is never found.
public:
	virtual ~ClockLibrary() = default;

	// False only when the file can't be read; bad entries are logged and left unnamed.
	bool init(const char *filename);

	// The same over text already in memory; the name stands for the file in messages.
	bool initFromText(const std::string &text, const char *filename);

	int getClockCount() const;

	// Case-insensitive lookup. An unknown name is logged and answered with the first clock.
	const Clock &getClock(const std::string &name) const;
};

#endif
