#ifndef TYPE04_WRITER_H
#define TYPE04_WRITER_H

#include <cstdint>
#include <vector>

namespace TestKit
{
	// Writes a type 04 (LZSS) stream item by item, grouping items under their flag bytes.
	class Type04Writer
	{
	private:
		std::vector<uint8_t> bytes;
		int flagIndex; // Position of the open group's flag byte, -1 when none is open.
		int itemsInGroup;
		int outputCount; // Bytes the stream decodes to so far.

		void beginItem(bool isLiteral);
	public:
		Type04Writer();

		void literal(uint8_t value);

		// A reference by its raw window index (0..4095) and length (3..18).
		void reference(int windowIndex, int length);

		// A reference to the bytes `distance` (1..4096) before the current output position.
		void copy(int distance, int length);

		int getOutputCount() const;
		const std::vector<uint8_t> &getBytes() const;
	};
}

#endif
