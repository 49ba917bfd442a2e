#include <stdexcept>

#include "ColWriter.h"

namespace TestKit
{
	std::vector<uint8_t> ColWriter::write(const std::vector<uint8_t> &colors, uint32_t length, uint32_t version)
	{
		if (colors.size() != 768)
		{
			throw std::invalid_argument("A COL palette has 768 colour bytes.");
		}

		std::vector<uint8_t> bytes;
		for (const uint32_t word : { length, version })
		{
			for (int i = 0; i < 4; i++)
			{
				bytes.push_back(static_cast<uint8_t>((word >> (i * 8)) & 0xFF));
			}
		}

		bytes.insert(bytes.end(), colors.begin(), colors.end());
		return bytes;
	}
}
