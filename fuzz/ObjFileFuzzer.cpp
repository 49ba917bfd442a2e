#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "World/MeshLibrary.h"
#include "World/ObjFile.h"

// The reader logs a line for every bad token; the log goes to a null stream so the fuzzer runs at
// speed. libFuzzer and the sanitizers keep their own handles to the real error stream.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	FILE *nullStream = std::fopen("/dev/null", "w");
	if (nullStream != nullptr)
	{
		stderr = nullStream;
	}

	return 0;
}

// Any text either becomes a mesh part whose indices all name vertices, or is rejected.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const std::string text(reinterpret_cast<const char*>(data), size);
	ObjFile obj;
	if (obj.initFromText(text, "fuzz.obj"))
	{
		const int vertexCount = static_cast<int>(obj.vertices.size());
		if ((obj.indices.size() % 3) != 0)
		{
			__builtin_trap();
		}

		for (const int index : obj.indices)
		{
			if ((index < 0) || (index >= vertexCount))
			{
				__builtin_trap();
			}
		}

		MeshLibrary library;
		library.tryAddEntry(std::move(obj), "WallSideNorth.obj");
		library.sortEntries();
	}

	return 0;
}
