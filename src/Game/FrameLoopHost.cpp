#include <chrono>
#include <thread>

#include "FrameLoopHost.h"

FrameLoopHost FrameLoopHost::makeSystem()
{
	FrameLoopHost host;
	host.getNanoseconds = []()
	{
		return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
			std::chrono::steady_clock::now().time_since_epoch()).count());
	};

	host.sleepFor = [](int64_t nanoseconds)
	{
		if (nanoseconds > 0)
		{
			std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
		}
	};

	host.yield = []()
	{
		std::this_thread::yield();
	};

	return host;
}
