#include "String.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <stdexcept>

#include "StringView.h"

bool String::isNullOrEmpty(const char *text)
{
	return (text == nullptr) || (text[0] == '\0');
}

Buffer<std::string> String::split(const std::string &text, char separator)
{
	const int partCount = static_cast<int>(std::count(text.begin(), text.end(), separator)) + 1;
	Buffer<std::string> parts(partCount);

	int partIndex = 0;
	for (const char c : text)
	{
		if (c == separator)
		{
			partIndex++;
		}
		else
		{
			parts.get(partIndex) += c;
		}
	}

	return parts;
}

std::string String::format(const char *formatText, ...)
{
	va_list args;
	va_start(args, formatText);
	va_list argsForWriting;
	va_copy(argsForWriting, args);
	const int length = std::vsnprintf(nullptr, 0, formatText, args);
	va_end(args);
	if (length < 0)
	{
		va_end(argsForWriting);
		throw std::length_error("String::format() failed.");
	}

	// The terminating zero goes to the string's own closing character.
	std::string text(static_cast<size_t>(length), '\0');
	std::vsnprintf(text.data(), text.size() + 1, formatText, argsForWriting);
	va_end(argsForWriting);
	return text;
}

std::string String::replace(const std::string &text, char oldChar, char newChar)
{
	std::string result = text;
	std::replace(result.begin(), result.end(), oldChar, newChar);
	return result;
}

std::string String::replace(const std::string &text, const std::string &searchText, const std::string &replacementText)
{
	std::string result = text;
	if (searchText.empty())
	{
		// Would match at every position without end.
		return result;
	}

	size_t position = result.find(searchText);
	while (position != std::string::npos)
	{
		result.replace(position, searchText.size(), replacementText);
		position = result.find(searchText, position + replacementText.size());
	}

	return result;
}

void String::replaceFirst(std::string &text, const std::string &searchText, const std::string &replacementText)
{
	// An empty marker would match before the first character.
	const size_t position = searchText.empty() ? std::string::npos : text.find(searchText);
	if (position != std::string::npos)
	{
		text.replace(position, searchText.size(), replacementText);
	}
}

std::string String::distributeNewlines(const std::string &text, int lineLength)
{
	std::string result = text;
	if (lineLength < 1)
	{
		// A length of 0 would receive a line feed at every position without end.
		return result;
	}

	constexpr size_t NO_SPACE = std::string::npos;
	int lineCharCount = 0;
	size_t lastSpace = NO_SPACE;

	for (size_t i = 0; i < result.size(); i++)
	{
		if (result[i] == ' ')
		{
			lastSpace = i;
		}

		if (lineCharCount == lineLength)
		{
			if (lastSpace != NO_SPACE)
			{
				result[lastSpace] = '\n';
				lineCharCount = static_cast<int>(i - lastSpace - 1);
			}
			else
			{
				result.insert(result.begin() + i, '\n');

				// The line feed itself doesn't count; the byte it pushed along is visited next.
				lineCharCount = -1;
			}

			lastSpace = NO_SPACE;
		}

		lineCharCount++;
	}

	return result;
}

std::string String::trim(const std::string &text)
{
	return std::string(StringView::trim(text));
}

bool String::caseInsensitiveEquals(const std::string &a, const std::string &b)
{
	if (a.size() != b.size())
	{
		return false;
	}

	for (size_t i = 0; i < a.size(); i++)
	{
		const int aLower = std::tolower(static_cast<unsigned char>(a[i]));
		const int bLower = std::tolower(static_cast<unsigned char>(b[i]));
		if (aLower != bLower)
		{
			return false;
		}
	}

	return true;
}

std::string String::toUppercase(const std::string &text)
{
	std::string result = text;
	for (char &c : result)
	{
		c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
	}

	return result;
}

std::string String::toLowercase(const std::string &text)
{
	std::string result = text;
	for (char &c : result)
	{
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	}

	return result;
}

bool String::tryParseDouble(const std::string &text, double &number)
{
	std::istringstream stream(text);
	double value = 0.0;
	stream >> value;

	// Only a parse that consumed every byte counts: "1.5 " and "1.5x" are not numbers.
	if (stream.fail() || !stream.eof())
	{
		return false;
	}

	number = value;
	return true;
}
