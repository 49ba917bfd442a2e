#include <cstddef>

#include "VfsFileReads.h"

#include "utilities/Buffer.h"
#include "vfs/Manager.h"

void VfsFileReads::run(benchmark::State &state, const std::string &folder, const std::vector<std::string> &names, int64_t totalBytes,
                       const char *readError)
{
	VFS::Manager &vfs = VFS::Manager::get();
	vfs.clear();
	vfs.initialize(std::string(folder));

	Buffer<std::byte> buffer;
	for (auto _ : state)
	{
		for (const std::string &name : names)
		{
			if (!vfs.read(name.c_str(), &buffer))
			{
				state.SkipWithError(readError);
				break;
			}

			benchmark::DoNotOptimize(buffer.get());
		}
	}

	vfs.clear();
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
	state.SetBytesProcessed(state.iterations() * totalBytes);
}
