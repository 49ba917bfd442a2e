#ifndef SCREENSHOT_UTILS_H
#define SCREENSHOT_UTILS_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Surface;

// Screenshots are numbered BMP files, "screenshot0000.bmp" upwards, in one folder; a new one takes the
// number after the highest one there, so none is ever written over.
namespace ScreenshotUtils
{
	constexpr char FILENAME_PREFIX[] = "screenshot";
	constexpr char FILENAME_EXTENSION[] = ".bmp";
	constexpr int MIN_NUMBER_DIGITS = 4;
	constexpr int MAX_NUMBER_DIGITS = 18; // Every such number and the one after it fit in 64 bits.
	constexpr int64_t MAX_NUMBER = 999999999999999999; // The largest number a written name can carry.

	// The number a file name carries: the text between its first ten characters (whatever they are) and the
	// first ".bmp" after them, when that is 4 to 18 decimal digits.
	std::optional<int64_t> tryGetNumber(std::string_view filename);

	// The prefix, the number with at least four digits (zeros in front) and ".bmp".
	std::string makeFilename(int64_t number);

	// The highest number among the folder's regular files, -1 when none has one; nothing after a warning
	// when the folder can't be listed.
	std::optional<int64_t> findHighestNumber(const std::string &folderPath);

	// Writes the surface as the next numbered file of the folder (ending with '/'), which is created when
	// missing. The file's path, or nothing after a log line.
	std::optional<std::string> save(const Surface &surface, const std::string &folderPath);
}

#endif
