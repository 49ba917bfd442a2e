#include <cstdint>
#include <cstring>
#include <string>

#include "VulkanShaderUtils.h"

#include "debug/Debug.h"
#include "utilities/File.h"

bool VulkanShaderUtils::TryGetSpirvWords(Span<const std::byte> bytes, const char *path, std::vector<uint32_t> *outWords)
{
	const int byteCount = bytes.getCount();
	if (byteCount == 0)
	{
		DebugLogErrorFormat("Expected SPIR-V shader bytes in \"%s\".", path);
		return false;
	}

	constexpr int bytesPerWord = static_cast<int>(sizeof(uint32_t));
	if ((byteCount % bytesPerWord) != 0)
	{
		DebugLogErrorFormat("SPIR-V shader \"%s\" has %d bytes, not whole 32-bit words.", path, byteCount);
		return false;
	}

	// Copied into words: the driver reads the code as 32-bit words, which the file's bytes needn't be aligned for.
	std::vector<uint32_t> words(static_cast<size_t>(byteCount / bytesPerWord));
	std::memcpy(words.data(), bytes.begin(), static_cast<size_t>(byteCount));
	if (words[0] != SPIRV_MAGIC_NUMBER)
	{
		DebugLogErrorFormat("SPIR-V shader \"%s\" doesn't start with the SPIR-V magic number (0x%08X).", path, words[0]);
		return false;
	}

	*outWords = std::move(words);
	return true;
}

bool VulkanShaderUtils::TryCreateShaderModule(vk::Device device, const char *path, vk::ShaderModule *outModule)
{
	std::vector<uint32_t> words;
	{
		// A file that can't be opened has been logged and reads as no bytes.
		const std::string bytes = File::readAllText(path);
		if (bytes.size() > static_cast<size_t>(INT32_MAX))
		{
			DebugLogErrorFormat("SPIR-V shader \"%s\" is too large (%zu bytes).", path, bytes.size());
			return false;
		}

		const Span<const std::byte> byteSpan(reinterpret_cast<const std::byte*>(bytes.data()), static_cast<int>(bytes.size()));
		if (!VulkanShaderUtils::TryGetSpirvWords(byteSpan, path, &words))
		{
			return false;
		}
	}

	vk::ShaderModuleCreateInfo createInfo;
	createInfo.codeSize = words.size() * sizeof(uint32_t);
	createInfo.pCode = words.data();

	vk::ShaderModule module;
	const vk::Result result = device.createShaderModule(&createInfo, nullptr, &module);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create shader module from \"%s\" (%d).", path, static_cast<int>(result));
		return false;
	}

	*outModule = module;
	return true;
}
