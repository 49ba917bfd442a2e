#ifndef TESTKIT_MIF_WRITER_H
#define TESTKIT_MIF_WRITER_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TestKit
{
	// Writes .MIF map files: a header chunk, then level chunks of sub-chunks (4-byte tag, u16 size, data).
	class MifWriter
	{
	public:
		// The sub-chunks of one level chunk, in the order added.
		class Level
		{
		private:
			std::vector<uint8_t> data;
			std::optional<uint16_t> declaredSize;
		public:
			// Any tag (4 characters) with the data as given.
			Level &add(const std::string &tag, const std::vector<uint8_t> &bytes);

			// Text padded with zero bytes to `size` (at least the text and one zero).
			Level &addText(const std::string &tag, const std::string &text, int size = 0);

			Level &addNumf(uint8_t floorCount);

			// FLOR, MAP1 or MAP2: the u16 values little-endian, coded with type 08, after the u16 decoded size
			// (the values' byte count unless given).
			Level &addLayer(const std::string &tag, const std::vector<uint16_t> &values, std::optional<uint16_t> decodedSize = std::nullopt);

			// Writes this level data size in place of the sub-chunks' total.
			Level &setDeclaredSize(uint16_t size);

			std::vector<uint8_t> build() const; // Tag "LEVL", size, sub-chunks.
		};
	private:
		uint16_t width, depth;
		uint8_t entryLevel;
		std::array<uint16_t, 4> startX, startY;
		int headerPadding;
		std::vector<uint8_t> levelBytes;
	public:
		MifWriter(uint16_t width, uint16_t depth);

		MifWriter &setEntryLevel(uint8_t level);
		MifWriter &setStartPoint(int index, uint16_t x, uint16_t y);

		// Bytes of header data after the fields the reader uses (the header's size grows by as much).
		MifWriter &setHeaderPadding(int count);

		MifWriter &addLevel(const Level &level);

		// Appends bytes after the levels as they are.
		MifWriter &addRaw(const std::vector<uint8_t> &bytes);

		std::vector<uint8_t> build() const;
	};
}

#endif
