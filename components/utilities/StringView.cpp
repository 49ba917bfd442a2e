#include "StringView.h"

#include <algorithm>

Buffer<std::string_view> StringView::split(std::string_view text, char separator)
{
	const int partCount = static_cast<int>(std::count(text.begin(), text.end(), separator)) + 1;
	Buffer<std::string_view> parts(partCount);

	size_t partStart = 0;
	int partIndex = 0;
	for (size_t i = 0; i < text.size(); i++)
	{
		if (text[i] == separator)
		{
			parts.set(partIndex, text.substr(partStart, i - partStart));
			partIndex++;
			partStart = i + 1;
		}
	}

	parts.set(partIndex, text.substr(partStart));
	return parts;
}

bool StringView::isWhitespace(char c)
{
	return (c == ' ') || (c == '\t') || (c == '\n') || (c == '\v') || (c == '\f') || (c == '\r');
}

std::string_view StringView::trimFront(std::string_view text)
{
	size_t start = 0;
	while ((start < text.size()) && StringView::isWhitespace(text[start]))
	{
		start++;
	}

	return text.substr(start);
}

std::string_view StringView::trimBack(std::string_view text)
{
	size_t end = text.size();
	while ((end > 0) && StringView::isWhitespace(text[end - 1]))
	{
		end--;
	}

	return text.substr(0, end);
}

std::string_view StringView::trim(std::string_view text)
{
	return StringView::trimBack(StringView::trimFront(text));
}
