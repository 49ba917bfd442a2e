#ifndef STRING_VIEW_H
#define STRING_VIEW_H

#include <string_view>

#include "Buffer.h"

// Operations on string views that copy no text. Text is 8-bit bytes; whitespace is the C locale's class.
namespace StringView
{
	// The parts between separators, as views into the text (which must outlive the buffer). Nothing is trimmed
	// and empty parts are kept, so the count is always the number of separators plus one.
	Buffer<std::string_view> split(std::string_view text, char separator);

	// Space, tab, line feed, vertical tab, form feed or carriage return.
	bool isWhitespace(char c);

	std::string_view trimFront(std::string_view text);
	std::string_view trimBack(std::string_view text);
	std::string_view trim(std::string_view text);
}

#endif
