#ifndef VULKAN_PIPELINE_KEY_H
#define VULKAN_PIPELINE_KEY_H

#include <cstdint>

// A graphics pipeline's shaders and state packed for comparison: vertex shader type in bits 0-1, fragment
// shader type in bits 2-5, then one bit each for depth read (6), depth write (7), back-face culling (8) and
// alpha blend (9).
using VulkanPipelineKey = uint16_t;

#endif
