#ifndef COUNTING_FILE_ROOT_H
#define COUNTING_FILE_ROOT_H

#include <string>
#include <unordered_map>
#include <vector>

#include "GameFolder.h"

namespace TestKit
{
	// A game folder (the virtual file system's one root) that counts how often each of its files is
	// opened, by anyone: the virtual file system, SDL or the C library. It watches the folder with the
	// kernel's file events, so it counts only where those exist (Linux); elsewhere isCounting() is false.
	class CountingFileRoot
	{
	private:
		GameFolder folder;
		int watchFD; // -1 when not counting.
		std::unordered_map<std::string, int> openCounts;

		void drainEvents();
	public:
		CountingFileRoot();
		CountingFileRoot(const CountingFileRoot&) = delete;
		~CountingFileRoot();
		CountingFileRoot &operator=(const CountingFileRoot&) = delete;

		bool isCounting() const;

		// The folder's path, ending with '/'.
		const std::string &getPath() const;

		void writeFile(const std::string &name, const std::vector<uint8_t> &bytes);
		void removeFile(const std::string &name);

		// Opens of the file since the root was made or the counts were reset; writing a file doesn't count.
		int getOpenCount(const std::string &name);
		void resetCounts();
	};
}

#endif
