#ifndef VULKAN_API_H
#define VULKAN_API_H

// The one way the Vulkan backend includes vulkan.hpp: failures come back as results, never as exceptions
// or assertions, so that a driver's refusal is an error line and not the end of the program. Every file
// that includes vulkan.hpp does so through this header, so that its inline functions agree everywhere.
#define VULKAN_HPP_NO_EXCEPTIONS
#define VULKAN_HPP_ASSERT_ON_RESULT(condition) static_cast<void>(0)
#define VULKAN_HPP_NO_SMART_HANDLE
#define VULKAN_HPP_NO_TO_STRING

#include <vulkan/vulkan.hpp>
#include <vulkan/vulkan_format_traits.hpp>

#endif
