#include "StderrCapture.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace TestKit
{
	StderrCapture::StderrCapture()
	{
		this->capturedFd = memfd_create("captured stderr", MFD_CLOEXEC);
		if (this->capturedFd < 0)
		{
			throw std::runtime_error("Couldn't create a file for captured stderr.");
		}

		this->uncapturedFd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
		if (this->uncapturedFd < 0)
		{
			close(this->capturedFd);
			throw std::runtime_error("Couldn't keep stderr for after the capture.");
		}

		// What stdio still holds belongs to before the capture.
		std::fflush(nullptr);
		dup2(this->capturedFd, STDERR_FILENO);
	}

	StderrCapture::~StderrCapture()
	{
		this->end();
		close(this->capturedFd);
	}

	std::string StderrCapture::end()
	{
		if (this->uncapturedFd < 0)
		{
			return std::string();
		}

		std::fflush(nullptr);
		dup2(this->uncapturedFd, STDERR_FILENO);
		close(this->uncapturedFd);
		this->uncapturedFd = -1;

		std::string text;
		char buffer[4096];
		for (;;)
		{
			const ssize_t count = pread(this->capturedFd, buffer, sizeof(buffer), static_cast<off_t>(text.size()));
			if ((count < 0) && (errno == EINTR))
			{
				continue;
			}

			if (count <= 0)
			{
				return text;
			}

			text.append(buffer, static_cast<size_t>(count));
		}
	}
} // namespace TestKit
