#ifndef VULKAN_SHADER_UTILS_H
#define VULKAN_SHADER_UTILS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "VulkanApi.h"

#include "utilities/Span.h"

// The Vulkan backend's SPIR-V shader files: read, checked and made into shader modules.
namespace VulkanShaderUtils
{
	constexpr uint32_t SPIRV_MAGIC_NUMBER = 0x07230203;

	// The 32-bit words of a shader file's bytes. False after an error line, naming the path, when there are no
	// bytes, when they don't make whole words or when the first word isn't the SPIR-V magic number in this
	// machine's byte order; a driver is never handed such bytes.
	bool TryGetSpirvWords(Span<const std::byte> bytes, const char *path, std::vector<uint32_t> *outWords);

	// A module from the file at the path; false after error lines when the file can't be read, isn't SPIR-V or
	// the driver refuses it.
	bool TryCreateShaderModule(vk::Device device, const char *path, vk::ShaderModule *outModule);
}

#endif
