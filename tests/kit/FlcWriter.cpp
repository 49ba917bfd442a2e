#include <algorithm>
#include <stdexcept>

#include "FlcWriter.h"

namespace TestKit
{
	namespace
	{
		void putU16(std::vector<uint8_t> &bytes, int value)
		{
			bytes.push_back(static_cast<uint8_t>(value & 0xFF));
			bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
		}

		void putU32(std::vector<uint8_t> &bytes, uint32_t value)
		{
			putU16(bytes, static_cast<int>(value & 0xFFFF));
			putU16(bytes, static_cast<int>(value >> 16));
		}

		void setU16(std::vector<uint8_t> &bytes, size_t offset, int value)
		{
			bytes[offset] = static_cast<uint8_t>(value & 0xFF);
			bytes[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
		}

		void setU32(std::vector<uint8_t> &bytes, size_t offset, uint32_t value)
		{
			setU16(bytes, offset, static_cast<int>(value & 0xFFFF));
			setU16(bytes, offset + 2, static_cast<int>(value >> 16));
		}

		// Packets of one line of pixel pairs starting at `start`, covering [start, end).
		void encodeDeltaLine(const std::vector<uint8_t> &previous, const std::vector<uint8_t> &current, int width, int y,
		                     std::vector<uint8_t> &out)
		{
			const uint8_t *prevRow = previous.data() + (static_cast<size_t>(y) * width);
			const uint8_t *row = current.data() + (static_cast<size_t>(y) * width);
			const int pairCount = (width + 1) / 2;
			auto pairAt = [row, width](int pair, int half)
			{
				const int x = (pair * 2) + half;
				return (x < width) ? row[x] : static_cast<uint8_t>(0);
			};

			auto pairChanged = [&](int pair)
			{
				const int x = pair * 2;
				return (row[x] != prevRow[x]) || (((x + 1) < width) && (row[x + 1] != prevRow[x + 1]));
			};

			std::vector<uint8_t> packets;
			int packetCount = 0;
			int pair = 0;
			int cursor = 0; // Pair index the decoder's x stands at.
			while (pair < pairCount)
			{
				if (!pairChanged(pair))
				{
					pair++;
					continue;
				}

				int end = pair;
				while ((end < pairCount) && pairChanged(end) && ((end - pair) < 127))
				{
					end++;
				}

				// The skip byte moves at most 255 pixels; longer gaps take empty-looking single-pair packets.
				int skip = (pair - cursor) * 2;
				while (skip > 255)
				{
					const int step = 254 / 2;
					const int target = cursor + step;
					packets.push_back(static_cast<uint8_t>(step * 2));
					packets.push_back(1);
					packets.push_back(pairAt(target, 0));
					packets.push_back(pairAt(target, 1));
					packetCount++;
					cursor = target + 1;
					skip = (pair - cursor) * 2;
				}

				// A run of one repeated pair becomes a repeat packet.
				bool isRepeat = (end - pair) >= 2;
				for (int p = pair + 1; isRepeat && (p < end); p++)
				{
					isRepeat = (pairAt(p, 0) == pairAt(pair, 0)) && (pairAt(p, 1) == pairAt(pair, 1));
				}

				packets.push_back(static_cast<uint8_t>(skip));
				if (isRepeat)
				{
					packets.push_back(static_cast<uint8_t>(-(end - pair)));
					packets.push_back(pairAt(pair, 0));
					packets.push_back(pairAt(pair, 1));
				}
				else
				{
					packets.push_back(static_cast<uint8_t>(end - pair));
					for (int p = pair; p < end; p++)
					{
						packets.push_back(pairAt(p, 0));
						packets.push_back(pairAt(p, 1));
					}
				}

				packetCount++;
				cursor = end;
				pair = end;
			}

			putU16(out, packetCount);
			out.insert(out.end(), packets.begin(), packets.end());
		}
	} // namespace

	FlcWriter::FlcWriter(int width, int height, int speedMilliseconds, int depth)
	{
		this->width = width;
		this->height = height;
		this->speed = speedMilliseconds;
		this->depth = depth;
		this->frameSubChunkCount = 0;
		this->frameCount = 0;
		this->isFrameOpen = false;
	}

	void FlcWriter::addPrefixChunk(const std::vector<uint8_t> &payload)
	{
		this->addRawChunk(static_cast<uint32_t>(payload.size() + 6), 0xF100, payload);
	}

	void FlcWriter::addRawChunk(uint32_t size, uint16_t type, const std::vector<uint8_t> &payload)
	{
		putU32(this->chunks, size);
		putU16(this->chunks, type);
		this->chunks.insert(this->chunks.end(), payload.begin(), payload.end());
	}

	void FlcWriter::beginFrame()
	{
		if (this->isFrameOpen)
		{
			throw std::logic_error("FLC frame already open.");
		}

		this->frameSubChunks.clear();
		this->frameSubChunkCount = 0;
		this->isFrameOpen = true;
	}

	void FlcWriter::addColor256(const std::vector<uint8_t> &rgb)
	{
		if (rgb.size() != 768)
		{
			throw std::invalid_argument("FLC palette must be 768 bytes.");
		}

		std::vector<uint8_t> data;
		putU16(data, 1);
		data.push_back(0); // Skip.
		data.push_back(0); // Count: 0 means 256.
		data.insert(data.end(), rgb.begin(), rgb.end());
		this->addSubChunk(4, data);
	}

	void FlcWriter::addByteRun(const std::vector<uint8_t> &image)
	{
		this->addSubChunk(15, FlcWriter::encodeByteRun(image, this->width, this->height));
	}

	void FlcWriter::addDeltaFlc(const std::vector<uint8_t> &previous, const std::vector<uint8_t> &current)
	{
		const size_t count = static_cast<size_t>(this->width * this->height);
		if ((previous.size() != count) || (current.size() != count))
		{
			throw std::invalid_argument("FLC delta images must be width x height.");
		}

		std::vector<uint8_t> data;
		putU16(data, 0); // Line count, set below.
		int lineCount = 0;
		int pendingSkip = 0;
		for (int y = 0; y < this->height; y++)
		{
			const size_t rowStart = static_cast<size_t>(y) * this->width;
			bool changed = false;
			for (int x = 0; (x < this->width) && !changed; x++)
			{
				changed = previous[rowStart + x] != current[rowStart + x];
			}

			if (!changed)
			{
				pendingSkip++;
				continue;
			}

			while (pendingSkip > 0)
			{
				const int skip = std::min(pendingSkip, 0x3FFF);
				putU16(data, (-skip) & 0xFFFF);
				pendingSkip -= skip;
			}

			encodeDeltaLine(previous, current, this->width, y, data);
			lineCount++;
		}

		setU16(data, 0, lineCount);
		this->addSubChunk(7, data);
	}

	void FlcWriter::addSubChunk(uint16_t type, const std::vector<uint8_t> &data)
	{
		if (!this->isFrameOpen)
		{
			throw std::logic_error("FLC sub-chunk outside a frame.");
		}

		std::vector<uint8_t> &out = this->frameSubChunks;
		size_t size = data.size() + 6;
		const size_t padding = size & 1; // Sub-chunks keep even sizes.
		size += padding;
		putU32(out, static_cast<uint32_t>(size));
		putU16(out, type);
		out.insert(out.end(), data.begin(), data.end());
		if (padding != 0)
		{
			out.push_back(0);
		}

		this->frameSubChunkCount++;
	}

	void FlcWriter::endFrame()
	{
		if (!this->isFrameOpen)
		{
			throw std::logic_error("FLC frame not open.");
		}

		this->frameOffsets.push_back(128 + static_cast<int>(this->chunks.size()));
		putU32(this->chunks, static_cast<uint32_t>(this->frameSubChunks.size() + 16));
		putU16(this->chunks, 0xF1FA);
		putU16(this->chunks, this->frameSubChunkCount);
		for (int i = 0; i < 8; i++)
		{
			this->chunks.push_back(0);
		}

		this->chunks.insert(this->chunks.end(), this->frameSubChunks.begin(), this->frameSubChunks.end());
		this->frameCount++;
		this->isFrameOpen = false;
	}

	std::vector<uint8_t> FlcWriter::finish() const
	{
		if (this->isFrameOpen)
		{
			throw std::logic_error("FLC frame still open.");
		}

		// Sized once for the header and the chunks, which are copied in after it.
		std::vector<uint8_t> bytes(128 + this->chunks.size(), 0);
		setU32(bytes, 0, static_cast<uint32_t>(bytes.size()));
		setU16(bytes, 4, MAGIC);
		setU16(bytes, 6, std::max(this->frameCount - 1, 0)); // The last frame loops back to the first.
		setU16(bytes, 8, this->width);
		setU16(bytes, 10, this->height);
		setU16(bytes, 12, this->depth);
		setU16(bytes, 14, 3);
		setU32(bytes, 16, static_cast<uint32_t>(this->speed));
		setU16(bytes, 26, 0x0001); // Aspect 1:1.
		setU16(bytes, 28, 0x0001);
		if (!this->frameOffsets.empty())
		{
			setU32(bytes, 80, static_cast<uint32_t>(this->frameOffsets[0]));
		}

		if (this->frameOffsets.size() > 1)
		{
			setU32(bytes, 84, static_cast<uint32_t>(this->frameOffsets[1]));
		}

		std::copy(this->chunks.begin(), this->chunks.end(), bytes.begin() + 128);
		return bytes;
	}

	std::vector<uint8_t> FlcWriter::encodeByteRun(const std::vector<uint8_t> &image, int width, int height)
	{
		if (image.size() != static_cast<size_t>(width * height))
		{
			throw std::invalid_argument("FLC image must be width x height.");
		}

		std::vector<uint8_t> data;
		for (int y = 0; y < height; y++)
		{
			const uint8_t *row = image.data() + (static_cast<size_t>(y) * width);
			const size_t countIndex = data.size();
			data.push_back(0);
			int packets = 0;
			int x = 0;
			while (x < width)
			{
				int run = 1;
				while (((x + run) < width) && (run < 127) && (row[x + run] == row[x]))
				{
					run++;
				}

				if (run >= 3)
				{
					data.push_back(static_cast<uint8_t>(run));
					data.push_back(row[x]);
					x += run;
				}
				else
				{
					int length = 1;
					while (((x + length) < width) && (length < 128) &&
					       !(((x + length + 2) < width) && (row[x + length] == row[x + length + 1]) &&
					         (row[x + length] == row[x + length + 2])))
					{
						length++;
					}

					data.push_back(static_cast<uint8_t>(-length));
					data.insert(data.end(), row + x, row + x + length);
					x += length;
				}

				packets++;
			}

			data[countIndex] = static_cast<uint8_t>(std::min(packets, 255));
		}

		return data;
	}
} // namespace TestKit
