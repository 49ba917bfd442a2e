#ifndef CLOCK_H
#define CLOCK_H

// A time of day. The fraction of the current second keeps frame-sized steps from being lost.
struct Clock
{
	static constexpr double SECONDS_PER_DAY = 86400.0;

	int hours; // 0 to 23.
	int minutes; // 0 to 59.
	int seconds; // 0 to 59.
	double currentSecond; // Elapsed part of the current second.

	Clock();

	// Values outside the ranges above are fatal.
	void init(int hours, int minutes, int seconds);

	// Whether the three values would be accepted by init().
	static bool isValid(int hours, int minutes, int seconds);

	// Seconds since midnight, fraction included; every comparison of clocks uses this.
	double getTotalSeconds() const;
};

#endif
