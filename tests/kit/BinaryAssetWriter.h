#ifndef TESTKIT_BINARY_ASSET_WRITER_H
#define TESTKIT_BINARY_ASSET_WRITER_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ImgWriter.h"

#include "Assets/DovraProvinceData.h"
#include "Assets/SpellsGEntry.h"

namespace TestKit
{
	// Writers of the binary files of the binary asset library. Names are NUL-padded to their field; a name
	// that fills its field is written without a NUL, a longer one is refused (std::invalid_argument).
	class BinaryAssetWriter
	{
	public:
		struct MaskRect
		{
			int x, y, width, height;
		};

		// The world map's ten click regions as the game lays them out (the kit's own copy).
		static constexpr std::array<MaskRect, 10> MASK_RECTS = { { { 37, 32, 86, 57 },
			{ 47, 53, 90, 62 },
			{ 113, 29, 88, 53 },
			{ 190, 31, 102, 93 },
			{ 31, 131, 65, 52 },
			{ 100, 118, 61, 55 },
			{ 144, 119, 50, 57 },
			{ 204, 116, 67, 67 },
			{ 103, 72, 131, 84 },
			{ 279, 188, 37, 11 } } };
		static constexpr int MASKS_OFFSET = 34773;

		// Bytes of a mask: ceil(width / 8) per row.
		static int getMaskSize(int maskIndex);

		// CLASSES.DAT: 18 class bytes (bits 0-4 number, 5-7 flags), then 66 rows of three bytes.
		static std::string writeClassesDat(const std::array<uint8_t, 18> &classBytes, const std::array<std::array<uint8_t, 3>, 66> &triples);

		// SPELLSG.65: 128 records of 85 bytes, 16-bit values little-endian, the name in a 32-byte field at 52.
		static std::string writeSpellsG(const std::array<SpellsGEntry, 128> &entries);

		// CITYDATA.65: 9 province blocks of 1228 bytes (20-byte name, u16 x, y, width, height, then 48 location
		// records of a 20-byte name, u16 x, u16 y and a visibility byte).
		static std::string writeCityData(const std::array<DovraProvinceData, 9> &provinces);

		// KORVANE.MNU: the world-map picture as an IMG file, zero bytes up to offset 34773, then the ten masks
		// back to back (each getMaskSize bytes). Refuses a picture that reaches into the masks.
		static std::string writeKorvaneMnu(const ImgWriter::Image &picture, const std::array<std::vector<uint8_t>, 10> &masks);

		// TERRAIN.IMG: a 12-byte IMG header and 320 x 200 raw bytes.
		static std::string writeTerrainImg(const std::vector<uint8_t> &pixels);
	};
} // namespace TestKit

#endif
