#include <stdexcept>

#include "CompressionEncoder.h"
#include "DfaWriter.h"

namespace TestKit
{
	namespace
	{
		void putU16(std::vector<uint8_t> &bytes, int value)
		{
			if ((value < 0) || (value > 0xFFFF))
			{
				throw std::invalid_argument("DFA field outside 16 bits.");
			}

			bytes.push_back(static_cast<uint8_t>(value & 0xFF));
			bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
		}
	}

	std::vector<uint8_t> DfaWriter::write(int width, int height, const std::vector<uint8_t> &base,
		const std::vector<std::vector<Chunk>> &deltas)
	{
		if (base.size() != static_cast<size_t>(width * height))
		{
			throw std::invalid_argument("DFA base image pixel count does not match its size.");
		}

		const std::vector<uint8_t> baseData = CompressionEncoder::encodeRLE(base);
		std::vector<uint8_t> bytes;
		putU16(bytes, static_cast<int>(deltas.size()) + 1);
		bytes.insert(bytes.end(), 4, 0);
		putU16(bytes, width);
		putU16(bytes, height);
		putU16(bytes, static_cast<int>(baseData.size()));
		bytes.insert(bytes.end(), baseData.begin(), baseData.end());
		for (const std::vector<Chunk> &chunks : deltas)
		{
			putU16(bytes, 0);
			putU16(bytes, static_cast<int>(chunks.size()));
			for (const Chunk &chunk : chunks)
			{
				putU16(bytes, chunk.offset);
				putU16(bytes, static_cast<int>(chunk.pixels.size()));
				bytes.insert(bytes.end(), chunk.pixels.begin(), chunk.pixels.end());
			}
		}

		return bytes;
	}

	std::vector<DfaWriter::Chunk> DfaWriter::diff(const std::vector<uint8_t> &base, const std::vector<uint8_t> &frame)
	{
		if (base.size() != frame.size())
		{
			throw std::invalid_argument("DFA frames differ in size.");
		}

		std::vector<Chunk> chunks;
		size_t i = 0;
		while (i < frame.size())
		{
			if (frame[i] == base[i])
			{
				i++;
				continue;
			}

			Chunk chunk;
			chunk.offset = static_cast<int>(i);
			while ((i < frame.size()) && (frame[i] != base[i]))
			{
				chunk.pixels.push_back(frame[i]);
				i++;
			}

			chunks.push_back(std::move(chunk));
		}

		return chunks;
	}

	std::vector<uint8_t> DfaWriter::writeFrames(int width, int height, const std::vector<std::vector<uint8_t>> &frames)
	{
		if (frames.empty())
		{
			throw std::invalid_argument("A DFA file needs its base image.");
		}

		std::vector<std::vector<Chunk>> deltas;
		for (size_t k = 1; k < frames.size(); k++)
		{
			deltas.push_back(DfaWriter::diff(frames[0], frames[k]));
		}

		return DfaWriter::write(width, height, frames[0], deltas);
	}
}
