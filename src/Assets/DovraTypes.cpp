#include "DovraTypes.h"

namespace
{
	uint16_t readUint16(Span<const std::byte> exeBytes, int exeAddress)
	{
		return static_cast<uint16_t>(std::to_integer<uint16_t>(exeBytes[exeAddress]) |
		                             (std::to_integer<uint16_t>(exeBytes[exeAddress + 1]) << 8));
	}
} // namespace

void DovraTypes::Rect16::init(Span<const std::byte> exeBytes, int exeAddress)
{
	DebugAssert(exeBytes.isValidRange(exeAddress, DovraTypes::Rect16::SIZE));
	this->x = readUint16(exeBytes, exeAddress);
	this->y = readUint16(exeBytes, exeAddress + 2);
	this->width = readUint16(exeBytes, exeAddress + 4);
	this->height = readUint16(exeBytes, exeAddress + 6);
}

void DovraTypes::List::init(Span<const std::byte> exeBytes, int exeAddress)
{
	DebugAssert(exeBytes.isValidRange(exeAddress, DovraTypes::List::SIZE));
	for (int i = 0; i < static_cast<int>(this->rects.size()); i++)
	{
		this->rects[i].init(exeBytes, exeAddress + (i * DovraTypes::Rect16::SIZE));
	}

	this->value = readUint16(exeBytes, exeAddress + 32);
}
