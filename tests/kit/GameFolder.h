#ifndef TESTKIT_GAME_FOLDER_H
#define TESTKIT_GAME_FOLDER_H

#include <cstdint>
#include <string>
#include <vector>

#include "TempDirectory.h"

namespace TestKit
{
	// A temporary game folder with an empty GLOBAL.BSA, opened as the virtual file system's one root for
	// the object's lifetime. Loose files written into it are found by name.
	class GameFolder
	{
	private:
		TempDirectory temp;
	public:
		GameFolder();
		GameFolder(const GameFolder&) = delete;
		~GameFolder();

		GameFolder &operator=(const GameFolder&) = delete;

		// The folder's path, ending with '/'.
		const std::string &getPath() const;

		void writeFile(const std::string &name, const std::vector<uint8_t> &bytes) const;
	};
}

#endif
