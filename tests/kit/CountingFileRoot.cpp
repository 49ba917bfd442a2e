#include <cstdio>

#include "CountingFileRoot.h"

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace TestKit
{
	CountingFileRoot::CountingFileRoot()
	{
		this->watchFD = -1;
#if defined(__linux__)
		const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
		if (fd >= 0)
		{
			// Closes are watched too, only so that two opens in a row don't merge into one queued event.
			if (inotify_add_watch(fd, this->folder.getPath().c_str(), IN_OPEN | IN_CLOSE) >= 0)
			{
				this->watchFD = fd;
			}
			else
			{
				close(fd);
			}
		}
#endif
	}

	CountingFileRoot::~CountingFileRoot()
	{
#if defined(__linux__)
		if (this->watchFD >= 0)
		{
			close(this->watchFD);
		}
#endif
	}

	void CountingFileRoot::drainEvents()
	{
#if defined(__linux__)
		if (this->watchFD < 0)
		{
			return;
		}

		alignas(inotify_event) char buffer[4096];
		while (true)
		{
			const ssize_t length = read(this->watchFD, buffer, sizeof(buffer));
			if (length <= 0)
			{
				break;
			}

			for (ssize_t offset = 0; offset < length; )
			{
				const auto *event = reinterpret_cast<const inotify_event*>(buffer + offset);
				if (((event->mask & IN_OPEN) != 0) && ((event->mask & IN_ISDIR) == 0) && (event->len > 0))
				{
					this->openCounts[std::string(event->name)]++;
				}

				offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
			}
		}
#endif
	}

	bool CountingFileRoot::isCounting() const
	{
		return this->watchFD >= 0;
	}

	const std::string &CountingFileRoot::getPath() const
	{
		return this->folder.getPath();
	}

	void CountingFileRoot::writeFile(const std::string &name, const std::vector<uint8_t> &bytes)
	{
		this->drainEvents();
		const int countBefore = this->openCounts[name];
		this->folder.writeFile(name, bytes);
		this->drainEvents();
		this->openCounts[name] = countBefore;
	}

	void CountingFileRoot::removeFile(const std::string &name)
	{
		std::remove((this->folder.getPath() + name).c_str());
	}

	int CountingFileRoot::getOpenCount(const std::string &name)
	{
		this->drainEvents();
		const auto iter = this->openCounts.find(name);
		return (iter != this->openCounts.end()) ? iter->second : 0;
	}

	void CountingFileRoot::resetCounts()
	{
		this->drainEvents();
		this->openCounts.clear();
	}
}
