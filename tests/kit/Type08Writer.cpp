#include <stdexcept>

#include "Type08Writer.h"

namespace TestKit
{
	Type08Writer::Type08Writer()
	{
		this->bitBuffer = 0;
		this->bitCount = 0;
		this->outputCount = 0;
		this->symbolCount = 0;
	}

	void Type08Writer::putBits(int count, uint32_t value)
	{
		for (int i = count - 1; i >= 0; i--)
		{
			this->bitBuffer = (this->bitBuffer << 1) | ((value >> i) & 1);
			this->bitCount++;
			if (this->bitCount == 8)
			{
				this->bytes.push_back(static_cast<uint8_t>(this->bitBuffer));
				this->bitBuffer = 0;
				this->bitCount = 0;
			}
		}
	}

	void Type08Writer::putSymbol(int symbol)
	{
		using namespace Compression::Detail;

		// Walk from the leaf up to the root, then send the bits root first.
		std::vector<int> path;
		int position = this->tree.getParent(symbol + TYPE08_NODE_COUNT);
		while (position != TYPE08_ROOT)
		{
			const int parent = this->tree.getParent(position);
			path.push_back(position - this->tree.getChild(parent, 0));
			position = parent;
		}

		for (auto it = path.rbegin(); it != path.rend(); ++it)
		{
			this->putBits(1, static_cast<uint32_t>(*it));
		}

		if (this->tree.canUpdate())
		{
			this->tree.update(symbol);
		}

		this->symbolCount++;
	}

	void Type08Writer::literal(uint8_t value)
	{
		this->putSymbol(value);
		this->outputCount++;
	}

	void Type08Writer::match(int distance, int length)
	{
		using namespace Compression::Detail;
		if ((distance < 1) || (distance > 4096) || (length < 3) || (length > TYPE08_MAX_MATCH))
		{
			throw std::invalid_argument("Type 08 match out of range.");
		}

		this->putSymbol(length + 253);

		const int position = distance - 1;
		const int upper = position >> 6;
		int first = 0;
		while (TYPE08_POSITIONS.code[first] != upper)
		{
			first++;
		}

		const int codeLength = TYPE08_POSITIONS.length[first];
		this->putBits(codeLength, static_cast<uint32_t>(first >> (8 - codeLength)));
		this->putBits(6, static_cast<uint32_t>(position & 0x3F));
		this->outputCount += length;
	}

	std::vector<uint8_t> Type08Writer::finish() const
	{
		std::vector<uint8_t> result = this->bytes;
		if (this->bitCount > 0)
		{
			result.push_back(static_cast<uint8_t>(this->bitBuffer << (8 - this->bitCount)));
		}

		return result;
	}

	int Type08Writer::getOutputCount() const
	{
		return this->outputCount;
	}

	int Type08Writer::getSymbolCount() const
	{
		return this->symbolCount;
	}
}
