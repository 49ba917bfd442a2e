#ifndef COMPRESSION_ENCODER_H
#define COMPRESSION_ENCODER_H

#include <cstdint>
#include <vector>

namespace TestKit
{
	// Greedy encoders of the three compression schemes: each output decodes back to its input exactly.
	// Matches may reach back into the decoder's initial window of spaces.
	namespace CompressionEncoder
	{
		std::vector<uint8_t> encodeType04(const std::vector<uint8_t> &data);
		std::vector<uint8_t> encodeType08(const std::vector<uint8_t> &data);

		// Runs of two or more equal bytes become repeat chunks, the rest copy chunks, each at most 128 bytes.
		std::vector<uint8_t> encodeRLE(const std::vector<uint8_t> &data);
	}
}

#endif
