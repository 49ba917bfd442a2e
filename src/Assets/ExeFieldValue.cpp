#include <cstdio>

#include "ExeFieldValue.h"

std::string ExeFieldValue::toString() const
{
	std::string text;
	for (const std::string &str : this->strings)
	{
		if (!text.empty())
		{
			text += ' ';
		}

		text += '"';
		for (const char c : str)
		{
			const unsigned char byte = static_cast<unsigned char>(c);
			if ((byte < 0x20) || (byte >= 0x7F) || (c == '"') || (c == '\\'))
			{
				char escaped[5];
				std::snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
				text += escaped;
			}
			else
			{
				text += c;
			}
		}

		text += '"';
	}

	for (const std::vector<int64_t> &row : this->rows)
	{
		if (!text.empty())
		{
			text += ' ';
		}

		text += '(';
		for (size_t i = 0; i < row.size(); i++)
		{
			if (i > 0)
			{
				text += ',';
			}

			text += std::to_string(row[i]);
		}

		text += ')';
	}

	return text;
}
