#ifndef VFS_MANAGER_H
#define VFS_MANAGER_H

#include <cstddef>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "../utilities/Buffer.h"

namespace VFS
{
	// The one read-only view of the original game's files: files held in memory, the root folders (last
	// added first), then the archive GLOBAL.BSA, as one flat name space.
	class Manager
	{
	public:
		static Manager &get();

		// Loads "GLOBAL.BSA" from the game folder and adds the folder as a root. Throws std::runtime_error
		// for a missing or damaged archive (no root is added then).
		void initialize(std::string &&dataPath);

		// A binary stream on the file, or null when no root and not the archive has it.
		std::shared_ptr<std::istream> open(const char *name, bool *inGlobalBSA);

		// The whole file; false with an error line when it is found nowhere or can't be read.
		bool read(const char *name, Buffer<std::byte> *dst);

		// Tries "Name.ext" (first letter upper, rest lower), then "NAME.EXT"; never the name as given.
		bool readCaseInsensitive(const char *name, Buffer<std::byte> *dst, bool *inGlobalBSA);

		// Names of the files whose extension (without the dot, any case) matches: memory files, then roots, then
		// the archive.
		std::vector<std::string> listFilesWithExtension(const char *extension) const;

		// Holds the bytes as a file of exactly that name, found before every root and the archive, until it is
		// removed or the manager cleared. For tests and tools that make files as they go, with no folder to write
		// them to and read them back from; the program adds none.
		void setMemoryFile(const std::string &name, std::string &&bytes);
		void removeMemoryFile(const std::string &name);

		// Forgets every memory file and root and empties the archive, as before start-up (for tests and tools).
		void clear();
	};
}

#endif
