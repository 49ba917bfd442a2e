#include "Clock.h"

#include "debug/Debug.h"

Clock::Clock()
{
	this->hours = 0;
	this->minutes = 0;
	this->seconds = 0;
	this->currentSecond = 0.0;
}

void Clock::init(int hours, int minutes, int seconds)
{
	DebugAssert(hours >= 0);
	DebugAssert(hours < 24);
	DebugAssert(minutes >= 0);
	DebugAssert(minutes < 60);
	DebugAssert(seconds >= 0);
	DebugAssert(seconds < 60);
	this->hours = hours;
	this->minutes = minutes;
	this->seconds = seconds;
	this->currentSecond = 0.0;
}

bool Clock::isValid(int hours, int minutes, int seconds)
{
	return (hours >= 0) && (hours < 24) && (minutes >= 0) && (minutes < 60) && (seconds >= 0) && (seconds < 60);
}

double Clock::getTotalSeconds() const
{
	return static_cast<double>((this->hours * 3600) + (this->minutes * 60) + this->seconds) + this->currentSecond;
}
