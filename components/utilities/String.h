#ifndef STRING_H
#define STRING_H

#include <iomanip>
#include <sstream>
#include <string>
#include <type_traits>

#include "Buffer.h"
#include "Span.h"

// Operations on standard strings. Text is 8-bit bytes; character classes are those of the C locale.
namespace String
{
	bool isNullOrEmpty(const char *text);

	// The parts between separators. Nothing is trimmed and empty parts are kept: "a,,b," gives "a", "", "b", "".
	Buffer<std::string> split(const std::string &text, char separator);

	// True when the text holds exactly N parts (empty parts count). The parts are appended to the outputs,
	// which should be empty strings; after false they may hold partial parts.
	template<int N>
	bool splitExpected(const std::string &text, char separator, Span<std::string> outputs)
	{
		static_assert(N > 0);
		if ((outputs.getCount() != N) || text.empty())
		{
			return false;
		}

		int partIndex = 0;
		for (const char c : text)
		{
			if (c == separator)
			{
				partIndex++;
				if (partIndex == N)
				{
					return false;
				}
			}
			else
			{
				outputs.get(partIndex) += c;
			}
		}

		return partIndex == (N - 1);
	}

	std::string replace(const std::string &text, char oldChar, char newChar);

	// Replaces every occurrence, left to right; inserted text is never searched again. An empty search text
	// leaves the text unchanged.
	std::string replace(const std::string &text, const std::string &searchText, const std::string &replacementText);

	// Replaces the first occurrence in place, if any: the original game's texts fill their markers in order.
	// The text is never formatted, so its other '%' stay as they are; an empty search text changes nothing.
	void replaceFirst(std::string &text, const std::string &searchText, const std::string &replacementText);

	// Wraps the text so that no line is longer than the line length: a line breaks at its last space (which
	// becomes the line feed) or, without one, is cut hard. Line feeds already in the text count as ordinary
	// characters. A line length below 1 leaves the text unchanged.
	std::string distributeNewlines(const std::string &text, int lineLength);

	// Whitespace removed from both ends.
	std::string trim(const std::string &text);

	// Byte-wise with the C library's tolower.
	bool caseInsensitiveEquals(const std::string &a, const std::string &b);
	std::string toUppercase(const std::string &text);
	std::string toLowercase(const std::string &text);

	// Like printf, with no length limit; the format is always interpreted, also with no arguments ("100%%"
	// gives "100%"). A format error throws std::length_error. Out of line, like Debug::stringFormat.
	std::string format(const char *formatText, ...);

	// Upper-case hexadecimal digits without prefix or padding. Negative values show their two's complement
	// in the width of the type (-1 as int gives "FFFFFFFF").
	template<typename T>
	std::string toHexString(T value)
	{
		static_assert(std::is_integral_v<T>);
		using UnsignedType = std::make_unsigned_t<T>;

		// Widened so that one-byte types print as numbers, not characters.
		const unsigned long long bits = static_cast<UnsignedType>(value);
		std::stringstream ss;
		ss << std::uppercase << std::hex << bits;
		return ss.str();
	}

	// Fixed notation with exactly that many decimals; no decimal point for a precision of 0.
	template<typename T>
	std::string fixedPrecision(T value, int precision)
	{
		static_assert(std::is_floating_point_v<T>);
		std::stringstream ss;
		ss << std::fixed << std::setprecision(precision) << value;
		return ss.str();
	}

	// The whole text read as a decimal number (leading whitespace allowed, nothing after the number).
	// False, with the number untouched, when it isn't one.
	bool tryParseDouble(const std::string &text, double &number);
}

#endif
