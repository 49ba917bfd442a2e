#include "InfWriter.h"

namespace TestKit
{
	std::string InfWriter::writePlain(const std::vector<std::string> &lines)
	{
		std::string text;
		for (const std::string &line : lines)
		{
			text += line;
			text += "\r\n";
		}

		return text;
	}

	std::string InfWriter::scramble(const std::string &bytes, const std::array<uint8_t, 8> &key)
	{
		std::string scrambled(bytes);
		for (size_t i = 0; i < scrambled.size(); i++)
		{
			const unsigned int mask = (key[i % 8] + i) & 0xFF;
			scrambled[i] = static_cast<char>(static_cast<unsigned char>(scrambled[i]) ^ mask);
		}

		return scrambled;
	}
}
