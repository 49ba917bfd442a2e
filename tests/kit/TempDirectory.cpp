#include "TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char **environ;

namespace
{
	// The folders a process makes lie in one of its own. A normal exit removes it; any other end (a crash, a fuzz
	// target's exit on a finding, a death test's or a killed test's end) leaves it to a watcher: a shell, started
	// with the folder, that reads a pipe only this process writes and removes the folder when the pipe closes
	// without the word that the exit removed it already.
	class ProcessFolder
	{
	private:
		std::string path;
		pid_t ownerId;
		int watcherPipe; // Written and closed at a normal exit; -1 without a watcher.

		void startWatcher()
		{
			int fds[2];
			if (pipe2(fds, O_CLOEXEC) != 0)
			{
				return;
			}

			// The watcher leaves the test's session, so that a kill of the test's process group leaves it be, and
			// holds nothing of the test's but the pipe.
			posix_spawn_file_actions_t actions;
			posix_spawn_file_actions_init(&actions);
			posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
			posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
			posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
			posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
			posix_spawnattr_t attributes;
			posix_spawnattr_init(&attributes);
			posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
			const char *const arguments[] = { "sh", "-c", "read -r removed; [ -n \"$removed\" ] || exec rm -rf -- \"$0\"",
				                              this->path.c_str(), nullptr };
			pid_t watcherId;
			const int result = posix_spawn(&watcherId, "/bin/sh", &actions, &attributes, const_cast<char *const *>(arguments), environ);
			posix_spawnattr_destroy(&attributes);
			posix_spawn_file_actions_destroy(&actions);
			close(fds[0]);
			if (result != 0)
			{
				close(fds[1]);
				return;
			}

			this->watcherPipe = fds[1];
		}

	public:
		ProcessFolder()
		{
			std::string pattern = (std::filesystem::temp_directory_path() / "greyvault-test-XXXXXX").string();
			if (mkdtemp(pattern.data()) == nullptr)
			{
				throw std::runtime_error("Couldn't create a temporary folder.");
			}

			// Others may pass through, as they may through the system's temporary folder: a test's child that gives up
			// root reaches the folders of its test that it was let into.
			chmod(pattern.c_str(), 0711);
			this->path = pattern;
			this->ownerId = getpid();
			this->watcherPipe = -1;
			this->startWatcher();
		}

		ProcessFolder(const ProcessFolder &) = delete;

		// A forked child that exits (a death test's) leaves the folder to the process that made it.
		~ProcessFolder()
		{
			if (getpid() != this->ownerId)
			{
				return;
			}

			std::error_code code;
			std::filesystem::remove_all(this->path, code);
			if (this->watcherPipe >= 0)
			{
				static_cast<void>(write(this->watcherPipe, "removed\n", 8));
				close(this->watcherPipe);
			}
		}

		ProcessFolder &operator=(const ProcessFolder &) = delete;

		const std::string &getPath() const { return this->path; }
	};

	const std::string &getProcessFolderPath()
	{
		static const ProcessFolder folder;
		return folder.getPath();
	}
} // namespace

namespace TestKit
{
	TempDirectory::TempDirectory()
	{
		std::string pattern = getProcessFolderPath() + "/XXXXXX";
		if (mkdtemp(pattern.data()) == nullptr)
		{
			throw std::runtime_error("Couldn't create a temporary folder.");
		}

		this->path = pattern + "/";
	}

	TempDirectory::~TempDirectory()
	{
		std::error_code code;
		std::filesystem::permissions(this->path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, code);
		std::filesystem::remove_all(this->path, code);
	}

	const std::string &TempDirectory::getPath() const
	{
		return this->path;
	}

	std::string TempDirectory::file(const std::string &name) const
	{
		return this->path + name;
	}

	std::string TempDirectory::writeFile(const std::string &name, const std::string &bytes) const
	{
		const std::string filePath = this->file(name);
		std::filesystem::create_directories(std::filesystem::path(filePath).parent_path());

		std::ofstream ofs(filePath, std::ios::binary | std::ios::trunc);
		ofs.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
		if (!ofs)
		{
			throw std::runtime_error("Couldn't write " + filePath + ".");
		}

		return filePath;
	}
}
