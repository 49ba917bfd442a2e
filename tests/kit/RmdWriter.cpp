#include <stdexcept>

#include "RmdWriter.h"

namespace TestKit
{
	namespace
	{
		constexpr size_t LAYER_VALUES = 64 * 64;
		constexpr int MAX_RUN = 32767;

		void putU16(std::vector<uint8_t> &bytes, int value)
		{
			bytes.push_back(static_cast<uint8_t>(value & 0xFF));
			bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
		}

		std::vector<uint16_t> joinLayers(const std::vector<uint16_t> &flor, const std::vector<uint16_t> &map1, const std::vector<uint16_t> &map2)
		{
			if ((flor.size() != LAYER_VALUES) || (map1.size() != LAYER_VALUES) || (map2.size() != LAYER_VALUES))
			{
				throw std::invalid_argument("An .RMD layer has 4096 values.");
			}

			std::vector<uint16_t> words(flor);
			words.insert(words.end(), map1.begin(), map1.end());
			words.insert(words.end(), map2.begin(), map2.end());
			return words;
		}
	}

	std::vector<uint8_t> RmdWriter::writeStored(const std::vector<uint16_t> &flor, const std::vector<uint16_t> &map1,
		const std::vector<uint16_t> &map2)
	{
		std::vector<uint8_t> bytes;
		for (const uint16_t word : joinLayers(flor, map1, map2))
		{
			putU16(bytes, word);
		}

		return bytes;
	}

	std::vector<uint8_t> RmdWriter::writeRunCoded(const std::vector<uint16_t> &flor, const std::vector<uint16_t> &map1,
		const std::vector<uint16_t> &map2)
	{
		const std::vector<uint16_t> words = joinLayers(flor, map1, map2);
		std::vector<Run> runs;
		size_t i = 0;
		while (i < words.size())
		{
			size_t same = 1;
			while (((i + same) < words.size()) && (words[i + same] == words[i]) && (same < MAX_RUN))
			{
				same++;
			}

			if (same >= 3)
			{
				runs.push_back(Run { static_cast<int16_t>(-static_cast<int>(same)), { words[i] } });
				i += same;
				continue;
			}

			if (runs.empty() || (runs.back().count <= 0) || (runs.back().count == MAX_RUN))
			{
				runs.push_back(Run { 0, {} });
			}

			runs.back().count++;
			runs.back().words.push_back(words[i]);
			i++;
		}

		return writeRuns(static_cast<uint16_t>(words.size()), runs);
	}

	std::vector<uint8_t> RmdWriter::writeRuns(uint16_t wordCount, const std::vector<Run> &runs)
	{
		std::vector<uint8_t> bytes;
		putU16(bytes, wordCount);
		for (const Run &run : runs)
		{
			putU16(bytes, static_cast<uint16_t>(run.count));
			for (const uint16_t word : run.words)
			{
				putU16(bytes, word);
			}
		}

		return bytes;
	}
}
