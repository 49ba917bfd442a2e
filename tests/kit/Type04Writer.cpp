#include <stdexcept>

#include "Type04Writer.h"

namespace TestKit
{
	Type04Writer::Type04Writer()
	{
		this->flagIndex = -1;
		this->itemsInGroup = 0;
		this->outputCount = 0;
	}

	void Type04Writer::beginItem(bool isLiteral)
	{
		if ((this->flagIndex < 0) || (this->itemsInGroup == 8))
		{
			this->flagIndex = static_cast<int>(this->bytes.size());
			this->bytes.push_back(0);
			this->itemsInGroup = 0;
		}

		if (isLiteral)
		{
			this->bytes[this->flagIndex] |= static_cast<uint8_t>(1 << this->itemsInGroup);
		}

		this->itemsInGroup++;
	}

	void Type04Writer::literal(uint8_t value)
	{
		this->beginItem(true);
		this->bytes.push_back(value);
		this->outputCount++;
	}

	void Type04Writer::reference(int windowIndex, int length)
	{
		if ((windowIndex < 0) || (windowIndex > 4095) || (length < 3) || (length > 18))
		{
			throw std::invalid_argument("Type 04 reference out of range.");
		}

		const int field = (windowIndex - 18) & 4095;
		this->beginItem(false);
		this->bytes.push_back(static_cast<uint8_t>(field & 0xFF));
		this->bytes.push_back(static_cast<uint8_t>(((field >> 8) << 4) | (length - 3)));
		this->outputCount += length;
	}

	void Type04Writer::copy(int distance, int length)
	{
		if ((distance < 1) || (distance > 4096))
		{
			throw std::invalid_argument("Type 04 distance out of range.");
		}

		this->reference((this->outputCount - distance) & 4095, length);
	}

	int Type04Writer::getOutputCount() const
	{
		return this->outputCount;
	}

	const std::vector<uint8_t> &Type04Writer::getBytes() const
	{
		return this->bytes;
	}
}
