#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "SDL_error.h"
#include "SDL_rwops.h"
#include "SDL_surface.h"

#include "ScreenshotUtils.h"
#include "UI/Surface.h"

#include "debug/Debug.h"
#include "utilities/Directory.h"

std::optional<int64_t> ScreenshotUtils::tryGetNumber(std::string_view filename)
{
	constexpr size_t prefixLength = sizeof(FILENAME_PREFIX) - 1;
	if (filename.size() < prefixLength)
	{
		return std::nullopt;
	}

	const size_t extensionIndex = filename.find(FILENAME_EXTENSION, prefixLength);
	if (extensionIndex == std::string_view::npos)
	{
		return std::nullopt;
	}

	const std::string_view digits = filename.substr(prefixLength, extensionIndex - prefixLength);
	if ((digits.size() < MIN_NUMBER_DIGITS) || (digits.size() > MAX_NUMBER_DIGITS))
	{
		return std::nullopt;
	}

	int64_t number = 0;
	for (const char c : digits)
	{
		if ((c < '0') || (c > '9'))
		{
			return std::nullopt;
		}

		number = (number * 10) + (c - '0');
	}

	return number;
}

std::string ScreenshotUtils::makeFilename(int64_t number)
{
	DebugAssert((number >= 0) && (number <= MAX_NUMBER));
	return Debug::stringFormat("%s%0*lld%s", FILENAME_PREFIX, MIN_NUMBER_DIGITS, static_cast<long long>(number), FILENAME_EXTENSION);
}

std::optional<int64_t> ScreenshotUtils::findHighestNumber(const std::string &folderPath)
{
	std::error_code code;
	std::filesystem::directory_iterator iter(folderPath, code);
	if (code)
	{
		DebugLogWarningFormat("Couldn't create directory iterator for \"%s\": %s", folderPath.c_str(), code.message().c_str());
		return std::nullopt;
	}

	int64_t highest = -1;
	for (; !code && (iter != std::filesystem::directory_iterator()); iter.increment(code))
	{
		std::error_code statusCode;
		if (!iter->is_regular_file(statusCode))
		{
			continue;
		}

		const std::optional<int64_t> number = tryGetNumber(iter->path().filename().string());
		if (number.has_value())
		{
			highest = std::max(highest, *number);
		}
	}

	if (code)
	{
		DebugLogWarningFormat("Couldn't list \"%s\" to the end: %s", folderPath.c_str(), code.message().c_str());
		return std::nullopt;
	}

	return highest;
}

std::optional<std::string> ScreenshotUtils::save(const Surface &surface, const std::string &folderPath)
{
	if (!Directory::exists(folderPath.c_str()))
	{
		Directory::createRecursively(folderPath.c_str());
	}

	const std::optional<int64_t> highestNumber = findHighestNumber(folderPath);
	if (!highestNumber.has_value())
	{
		return std::nullopt;
	}

	if (*highestNumber >= MAX_NUMBER)
	{
		DebugLogErrorFormat("No screenshot number left after \"%s\" in \"%s\".", makeFilename(*highestNumber).c_str(), folderPath.c_str());
		return std::nullopt;
	}

	const std::string path = folderPath + makeFilename(*highestNumber + 1);
	SDL_RWops *file = SDL_RWFromFile(path.c_str(), "wb");
	if ((file == nullptr) || (SDL_SaveBMP_RW(surface.getSurface(), file, 1) != 0))
	{
		DebugLogErrorFormat("Failed to save screenshot to \"%s\": %s", path.c_str(), SDL_GetError());
		return std::nullopt;
	}

	DebugLogFormat("Screenshot saved to \"%s\".", path.c_str());
	return path;
}
