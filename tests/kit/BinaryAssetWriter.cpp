#include <stdexcept>

#include "BinaryAssetWriter.h"
#include "ByteFile.h"

namespace TestKit
{
	namespace
	{
		void putU16(std::string &bytes, int value)
		{
			bytes += static_cast<char>(value & 0xFF);
			bytes += static_cast<char>((value >> 8) & 0xFF);
		}

		void putName(std::string &bytes, const std::string &name, int fieldSize)
		{
			if (static_cast<int>(name.size()) > fieldSize)
			{
				throw std::invalid_argument("Name \"" + name + "\" is longer than its field.");
			}

			bytes += name;
			bytes.append(fieldSize - name.size(), '\0');
		}
	} // namespace

	int BinaryAssetWriter::getMaskSize(int maskIndex)
	{
		const MaskRect &rect = MASK_RECTS.at(maskIndex);
		return ((rect.width + 7) / 8) * rect.height;
	}

	std::string BinaryAssetWriter::writeClassesDat(const std::array<uint8_t, 18> &classBytes,
		const std::array<std::array<uint8_t, 3>, 66> &triples)
	{
		std::string bytes(classBytes.begin(), classBytes.end());
		for (const std::array<uint8_t, 3> &triple : triples)
		{
			bytes.append(triple.begin(), triple.end());
		}

		return bytes;
	}

	std::string BinaryAssetWriter::writeSpellsG(const std::array<SpellsGEntry, 128> &entries)
	{
		std::string bytes;
		for (const SpellsGEntry &entry : entries)
		{
			for (const uint16_t word : entry.words0)
			{
				putU16(bytes, word);
			}

			bytes.append(entry.bytes36.begin(), entry.bytes36.end());
			putU16(bytes, entry.word39);
			for (const std::array<uint8_t, 3> &triple : entry.bytes41)
			{
				bytes.append(triple.begin(), triple.end());
			}

			putU16(bytes, entry.word50);
			putName(bytes, entry.name, 32);
			bytes += static_cast<char>(entry.byte84);
		}

		return bytes;
	}

	std::string BinaryAssetWriter::writeCityData(const std::array<DovraProvinceData, 9> &provinces)
	{
		std::string bytes;
		for (const DovraProvinceData &province : provinces)
		{
			putName(bytes, province.name, 20);
			putU16(bytes, province.globalX);
			putU16(bytes, province.globalY);
			putU16(bytes, province.globalW);
			putU16(bytes, province.globalH);

			// Records in location-ID order.
			auto putLocations = [&bytes](const auto &group)
			{
				for (const DovraLocationData &location : group)
				{
					putName(bytes, location.name, 20);
					putU16(bytes, location.x);
					putU16(bytes, location.y);
					bytes += static_cast<char>(location.visibility);
				}
			};

			putLocations(province.cityStates);
			putLocations(province.towns);
			putLocations(province.villages);
			putLocations(province.mainQuestDungeons);
			putLocations(province.dungeons);
		}

		return bytes;
	}

	std::string BinaryAssetWriter::writeKorvaneMnu(const ImgWriter::Image &picture, const std::array<std::vector<uint8_t>, 10> &masks)
	{
		std::string bytes = asString(ImgWriter::write(picture));
		if (static_cast<int>(bytes.size()) > MASKS_OFFSET)
		{
			throw std::invalid_argument("World map picture reaches into the masks of KORVANE.MNU.");
		}

		bytes.resize(MASKS_OFFSET, '\0');
		for (int i = 0; i < static_cast<int>(masks.size()); i++)
		{
			if (static_cast<int>(masks[i].size()) != getMaskSize(i))
			{
				throw std::invalid_argument("World map mask " + std::to_string(i) + " has the wrong size.");
			}

			bytes.append(masks[i].begin(), masks[i].end());
		}

		return bytes;
	}

	std::string BinaryAssetWriter::writeTerrainImg(const std::vector<uint8_t> &pixels)
	{
		ImgWriter::Image image;
		image.width = 320;
		image.height = 200;
		image.pixels = pixels;
		return asString(ImgWriter::write(image));
	}
} // namespace TestKit
