#ifndef BSA_ARCHIVE_H
#define BSA_ARCHIVE_H

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace Archives
{
	// The uncompressed archive GLOBAL.BSA. Only its directory is read when loading; each opened entry gets a
	// stream with its own file handle that sees exactly the entry's bytes.
	class BsaArchive
	{
	public:
		// Absolute offsets into the archive file.
		struct Entry
		{
			int64_t begin; // First byte.
			int64_t end; // One past the last byte.
		};
	private:
		std::vector<std::string> names; // Unique, sorted byte-wise.
		std::vector<Entry> entries; // Parallel to names.
		std::string filename; // Reopened for every stream.

		// Index of the exactly equal name, or -1.
		int findIndex(const char *name) const;
	public:
		virtual ~BsaArchive() = default;

		// Reads the directory of the archive at the path. Throws std::runtime_error for a missing or damaged
		// file, in which case the archive keeps what it held before.
		void load(const std::string &filename);

		// Forgets every entry (an empty archive has nothing to open).
		void clear();

		// A new stream positioned at the entry's first byte, or null when the name is not an entry or the
		// archive file can't be positioned. Names are compared byte for byte.
		virtual std::shared_ptr<std::istream> open(const char *name);

		virtual bool exists(const char *name) const;

		// Entry names, sorted byte-wise, each once.
		virtual const std::vector<std::string> &list() const;
	};
}

#endif
