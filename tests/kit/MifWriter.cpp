#include <algorithm>
#include <stdexcept>

#include "CompressionEncoder.h"
#include "MifWriter.h"

namespace TestKit
{
	namespace
	{
		constexpr int HEADER_FIELDS_SIZE = 25; // Header data from offset 6 to the end of the depth at 31.

		void putU16(std::vector<uint8_t> &bytes, int value)
		{
			bytes.push_back(static_cast<uint8_t>(value & 0xFF));
			bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
		}

		void putTag(std::vector<uint8_t> &bytes, const std::string &tag)
		{
			if (tag.size() != 4)
			{
				throw std::invalid_argument("A .MIF tag has four characters.");
			}

			bytes.insert(bytes.end(), tag.begin(), tag.end());
		}
	}

	MifWriter::Level &MifWriter::Level::add(const std::string &tag, const std::vector<uint8_t> &bytes)
	{
		if (bytes.size() > UINT16_MAX)
		{
			throw std::invalid_argument("Sub-chunk data over 65535 bytes.");
		}

		putTag(this->data, tag);
		putU16(this->data, static_cast<int>(bytes.size()));
		this->data.insert(this->data.end(), bytes.begin(), bytes.end());
		return *this;
	}

	MifWriter::Level &MifWriter::Level::addText(const std::string &tag, const std::string &text, int size)
	{
		std::vector<uint8_t> bytes(text.begin(), text.end());
		bytes.resize(std::max(static_cast<size_t>(size), text.size() + 1), 0);
		return this->add(tag, bytes);
	}

	MifWriter::Level &MifWriter::Level::addNumf(uint8_t floorCount)
	{
		return this->add("NUMF", { floorCount });
	}

	MifWriter::Level &MifWriter::Level::addLayer(const std::string &tag, const std::vector<uint16_t> &values, std::optional<uint16_t> decodedSize)
	{
		std::vector<uint8_t> raw;
		for (const uint16_t value : values)
		{
			putU16(raw, value);
		}

		std::vector<uint8_t> bytes;
		putU16(bytes, decodedSize.value_or(static_cast<uint16_t>(raw.size())));
		const std::vector<uint8_t> stream = CompressionEncoder::encodeType08(raw);
		bytes.insert(bytes.end(), stream.begin(), stream.end());
		return this->add(tag, bytes);
	}

	MifWriter::Level &MifWriter::Level::setDeclaredSize(uint16_t size)
	{
		this->declaredSize = size;
		return *this;
	}

	std::vector<uint8_t> MifWriter::Level::build() const
	{
		std::vector<uint8_t> bytes;
		putTag(bytes, "LEVL");
		putU16(bytes, this->declaredSize.value_or(static_cast<uint16_t>(this->data.size())));
		bytes.insert(bytes.end(), this->data.begin(), this->data.end());
		return bytes;
	}

	MifWriter::MifWriter(uint16_t width, uint16_t depth)
		: width(width), depth(depth), entryLevel(0), startX {}, startY {}, headerPadding(0) { }

	MifWriter &MifWriter::setEntryLevel(uint8_t level)
	{
		this->entryLevel = level;
		return *this;
	}

	MifWriter &MifWriter::setStartPoint(int index, uint16_t x, uint16_t y)
	{
		this->startX.at(index) = x;
		this->startY.at(index) = y;
		return *this;
	}

	MifWriter &MifWriter::setHeaderPadding(int count)
	{
		this->headerPadding = count;
		return *this;
	}

	MifWriter &MifWriter::addLevel(const Level &level)
	{
		const std::vector<uint8_t> bytes = level.build();
		this->levelBytes.insert(this->levelBytes.end(), bytes.begin(), bytes.end());
		return *this;
	}

	MifWriter &MifWriter::addRaw(const std::vector<uint8_t> &bytes)
	{
		this->levelBytes.insert(this->levelBytes.end(), bytes.begin(), bytes.end());
		return *this;
	}

	std::vector<uint8_t> MifWriter::build() const
	{
		std::vector<uint8_t> bytes;
		putTag(bytes, "MHDR");
		putU16(bytes, HEADER_FIELDS_SIZE + this->headerPadding);
		putU16(bytes, 0);
		for (const uint16_t x : this->startX)
		{
			putU16(bytes, x);
		}

		for (const uint16_t y : this->startY)
		{
			putU16(bytes, y);
		}

		bytes.push_back(this->entryLevel);
		putU16(bytes, 0);
		putU16(bytes, this->width);
		putU16(bytes, this->depth);
		bytes.insert(bytes.end(), static_cast<size_t>(this->headerPadding), 0xEE);
		bytes.insert(bytes.end(), this->levelBytes.begin(), this->levelBytes.end());
		return bytes;
	}
}
