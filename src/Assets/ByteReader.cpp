#include "ByteReader.h"

ByteReader::ByteReader(const uint8_t *data, int count)
{
	this->data = data;
	this->count = (data != nullptr) ? count : 0;
	this->offset = 0;
	this->failed = false;
}

ByteReader::ByteReader(Span<const std::byte> bytes)
	: ByteReader(reinterpret_cast<const uint8_t*>(bytes.begin()), bytes.getCount()) { }

int ByteReader::getOffset() const
{
	return this->offset;
}

int ByteReader::getCount() const
{
	return this->count;
}

int ByteReader::getRemaining() const
{
	return this->count - this->offset;
}

bool ByteReader::hasFailed() const
{
	return this->failed;
}

void ByteReader::seek(int offset)
{
	if ((offset < 0) || (offset > this->count))
	{
		this->failed = true;
		this->offset = this->count;
		return;
	}

	this->offset = offset;
}

void ByteReader::skip(int count)
{
	if ((count < 0) || (count > this->getRemaining()))
	{
		this->failed = true;
		this->offset = this->count;
		return;
	}

	this->offset += count;
}

uint8_t ByteReader::readU8()
{
	const uint8_t *bytes = this->readBytes(1);
	return (bytes != nullptr) ? bytes[0] : 0;
}

uint16_t ByteReader::readU16()
{
	const uint8_t *bytes = this->readBytes(2);
	return (bytes != nullptr) ? static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)) : 0;
}

uint32_t ByteReader::readU32()
{
	const uint8_t *bytes = this->readBytes(4);
	if (bytes == nullptr)
	{
		return 0;
	}

	return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) | (static_cast<uint32_t>(bytes[2]) << 16) |
		(static_cast<uint32_t>(bytes[3]) << 24);
}

const uint8_t *ByteReader::readBytes(int count)
{
	if ((count < 0) || (count > this->getRemaining()))
	{
		this->failed = true;
		this->offset = this->count;
		return nullptr;
	}

	const uint8_t *bytes = this->data + this->offset;
	this->offset += count;
	return bytes;
}

std::string ByteReader::readFixedString(int size)
{
	const uint8_t *bytes = this->readBytes(size);
	if (bytes == nullptr)
	{
		return std::string();
	}

	int length = 0;
	while ((length < size) && (bytes[length] != 0))
	{
		length++;
	}

	return std::string(reinterpret_cast<const char*>(bytes), length);
}
