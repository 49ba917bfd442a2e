#ifndef VFS_FILE_READS_H
#define VFS_FILE_READS_H

#include <cstdint>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"

// Reading files whole through the virtual file system, as the loaders of a benchmark's files read them.
namespace VfsFileReads
{
	// Each iteration reads every named file from the folder (its archive included); the files count as items
	// and totalBytes as bytes. A failed read ends the benchmark with the error given. The file system is cleared
	// before and after.
	void run(benchmark::State &state, const std::string &folder, const std::vector<std::string> &names, int64_t totalBytes,
	         const char *readError);
} // namespace VfsFileReads

#endif
