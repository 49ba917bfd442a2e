#include <stdexcept>

#include "BsaWriter.h"

namespace TestKit
{
	namespace
	{
		void appendU16(std::string &out, uint16_t value)
		{
			out.push_back(static_cast<char>(value & 0xFF));
			out.push_back(static_cast<char>(value >> 8));
		}

		void appendU32(std::string &out, uint32_t value)
		{
			for (int i = 0; i < 4; i++)
			{
				out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
			}
		}
	}

	BsaWriter &BsaWriter::add(const std::string &name, const std::string &data)
	{
		Record record;
		record.name = name;
		record.data = data;
		return this->add(std::move(record));
	}

	BsaWriter &BsaWriter::add(Record record)
	{
		if (record.name.size() > 12)
		{
			throw std::invalid_argument("Archive names hold at most 12 bytes: \"" + record.name + "\".");
		}

		this->records.emplace_back(std::move(record));
		return *this;
	}

	BsaWriter &BsaWriter::setDeclaredCount(uint16_t count)
	{
		this->declaredCount = count;
		return *this;
	}

	std::string BsaWriter::build() const
	{
		if (!this->declaredCount.has_value() && (this->records.size() > 0xFFFF))
		{
			throw std::invalid_argument("An archive holds at most 65535 entries.");
		}

		std::string out;
		appendU16(out, this->declaredCount.value_or(static_cast<uint16_t>(this->records.size())));
		for (const Record &record : this->records)
		{
			out += record.data;
		}

		for (const Record &record : this->records)
		{
			std::string name = record.name;
			name.resize(12, '\0');
			out += name;
			appendU16(out, record.compressedFlag);
			appendU32(out, record.declaredSize.value_or(static_cast<uint32_t>(record.data.size())));
		}

		return out;
	}
}
