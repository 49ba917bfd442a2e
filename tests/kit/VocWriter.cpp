#include <algorithm>

#include "VocWriter.h"

namespace TestKit
{
	uint8_t VocWriter::divisorForRate(int sampleRate)
	{
		return static_cast<uint8_t>(256 - (1000000 / sampleRate));
	}

	VocWriter &VocWriter::addSound(uint8_t divisor, const std::vector<uint8_t> &samples, uint8_t codec)
	{
		std::vector<uint8_t> body = { divisor, codec };
		body.insert(body.end(), samples.begin(), samples.end());
		return this->addBlock(1, body);
	}

	VocWriter &VocWriter::addRepeatStart(uint16_t count)
	{
		return this->addBlock(6, { static_cast<uint8_t>(count & 0xFF), static_cast<uint8_t>(count >> 8) });
	}

	VocWriter &VocWriter::addRepeatEnd()
	{
		return this->addBlock(7, {});
	}

	VocWriter &VocWriter::addTerminator()
	{
		this->blocks.push_back(0);
		return *this;
	}

	VocWriter &VocWriter::addBlock(uint8_t type, const std::vector<uint8_t> &body, std::optional<uint32_t> statedSize)
	{
		const uint32_t size = statedSize.value_or(static_cast<uint32_t>(body.size()));
		this->blocks.push_back(type);
		this->blocks.push_back(static_cast<uint8_t>(size & 0xFF));
		this->blocks.push_back(static_cast<uint8_t>((size >> 8) & 0xFF));
		this->blocks.push_back(static_cast<uint8_t>((size >> 16) & 0xFF));
		this->blocks.insert(this->blocks.end(), body.begin(), body.end());
		return *this;
	}

	std::vector<uint8_t> VocWriter::write() const
	{
		std::vector<uint8_t> bytes(this->signature.begin(), this->signature.end());
		bytes.resize(19, 0);
		bytes.push_back(this->eofByte);

		const uint16_t check = this->checksum.value_or(static_cast<uint16_t>(0x1233 - this->version));
		for (const uint16_t value : { this->headerSize, this->version, check })
		{
			bytes.push_back(static_cast<uint8_t>(value & 0xFF));
			bytes.push_back(static_cast<uint8_t>(value >> 8));
		}

		bytes.resize(std::max<size_t>(bytes.size(), this->headerSize), 0);
		bytes.insert(bytes.end(), this->blocks.begin(), this->blocks.end());
		return bytes;
	}
} // namespace TestKit
