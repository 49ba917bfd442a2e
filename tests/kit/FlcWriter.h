#ifndef FLC_WRITER_H
#define FLC_WRITER_H

#include <cstdint>
#include <vector>

namespace TestKit
{
	// Writes FLIC animations of the FLC variant: the 128-byte header, prefix chunks and frame chunks with
	// COLOR_256, BYTE_RUN and DELTA_FLC sub-chunks (or any raw sub-chunk). Images are width x height
	// palette indices, row-major.
	class FlcWriter
	{
	private:
		int width, height, speed, depth;
		std::vector<uint8_t> chunks;
		std::vector<uint8_t> frameSubChunks;
		int frameSubChunkCount;
		int frameCount;
		bool isFrameOpen;
		std::vector<int> frameOffsets; // Offsets of the frame chunks in the file.
	public:
		static constexpr uint16_t MAGIC = 0xAF12;

		FlcWriter(int width, int height, int speedMilliseconds, int depth = 8);

		void addPrefixChunk(const std::vector<uint8_t> &payload = {});

		// A chunk of any type and content, its size field as given (for malformed files).
		void addRawChunk(uint32_t size, uint16_t type, const std::vector<uint8_t> &payload);

		void beginFrame();

		// One packet holding all 256 colours: skip 0, count 0 (256), 8-bit red, green, blue.
		void addColor256(const std::vector<uint8_t> &rgb);
		void addByteRun(const std::vector<uint8_t> &image);

		// The lines that differ, as runs of changed pixel pairs; unchanged lines become skip words.
		// Never writes last-pixel words.
		void addDeltaFlc(const std::vector<uint8_t> &previous, const std::vector<uint8_t> &current);
		void addSubChunk(uint16_t type, const std::vector<uint8_t> &data);
		void endFrame();

		std::vector<uint8_t> finish() const;

		// BYTE_RUN data of one image, as the sub-chunk carries it.
		static std::vector<uint8_t> encodeByteRun(const std::vector<uint8_t> &image, int width, int height);
	};
}

#endif
