#ifndef VULKAN_TEST_UTILS_H
#define VULKAN_TEST_UTILS_H

#include <sstream>
#include <string>
#include <vector>

namespace VulkanTest
{
	// The messages of a captured log, without the "[dir/file.cpp(N)] " source positions.
	inline std::vector<std::string> getLogMessages(const std::string &log)
	{
		std::vector<std::string> messages;
		std::istringstream stream(log);
		std::string line;
		while (std::getline(stream, line))
		{
			const size_t positionEnd = line.find("] ");
			const bool hasPosition = !line.empty() && (line[0] == '[') && (positionEnd != std::string::npos);
			messages.emplace_back(hasPosition ? line.substr(positionEnd + 2) : line);
		}

		return messages;
	}
}

#endif
