#ifndef DFA_WRITER_H
#define DFA_WRITER_H

#include <cstdint>
#include <vector>

namespace TestKit
{
	// Writes .DFA animations: a header, the RLE base image and one record of changed byte runs per further
	// frame.
	class DfaWriter
	{
	public:
		struct Chunk
		{
			int offset = 0; // Row-major pixel index.
			std::vector<uint8_t> pixels;
		};

		// Frame k of the file is the base image with deltas[k - 1] applied.
		static std::vector<uint8_t> write(int width, int height, const std::vector<uint8_t> &base,
			const std::vector<std::vector<Chunk>> &deltas);

		// Frame 0 is the base image; every other frame is written as its differences from it.
		static std::vector<uint8_t> writeFrames(int width, int height, const std::vector<std::vector<uint8_t>> &frames);

		// Runs of pixels where `frame` differs from `base`, in order.
		static std::vector<Chunk> diff(const std::vector<uint8_t> &base, const std::vector<uint8_t> &frame);
	};
}

#endif
