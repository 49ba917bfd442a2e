#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/FuzzSupport.h"
#include "Rendering/VulkanRenderBackend/VulkanShaderUtils.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

// Any bytes are checked without a crash, and only the bytes of SPIR-V words reach a driver: taken exactly when
// there are some, they make whole 32-bit words and the first is the magic number, and then the words are the
// bytes unchanged. A refused input leaves the output alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size > static_cast<size_t>(INT32_MAX))
	{
		return 0;
	}

	const Span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), static_cast<int>(size));
	const std::vector<uint32_t> untouched = { 0xDEADBEEF };
	std::vector<uint32_t> words = untouched;
	const bool success = VulkanShaderUtils::TryGetSpirvWords(bytes, "fuzz.spv", &words);

	uint32_t firstWord = 0;
	if (size >= sizeof(firstWord))
	{
		std::memcpy(&firstWord, data, sizeof(firstWord));
	}

	const bool isSpirv = (size > 0) && ((size % sizeof(uint32_t)) == 0) && (firstWord == VulkanShaderUtils::SPIRV_MAGIC_NUMBER);
	if (success != isSpirv)
	{
		std::abort();
	}

	if (success)
	{
		if (((words.size() * sizeof(uint32_t)) != size) || (std::memcmp(words.data(), data, size) != 0))
		{
			std::abort();
		}
	}
	else if (words != untouched)
	{
		std::abort();
	}

	return 0;
}
