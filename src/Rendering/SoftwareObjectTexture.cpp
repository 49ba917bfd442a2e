#include "SoftwareObjectTexture.h"

#include "debug/Debug.h"

SoftwareObjectTexture::SoftwareObjectTexture()
{
	this->texels8Bit = nullptr;
	this->texels32Bit = nullptr;
	this->width = 0;
	this->height = 0;
	this->texelCount = 0;
	this->widthReal = 0.0;
	this->heightReal = 0.0;
	this->bytesPerTexel = 0;
}

void SoftwareObjectTexture::init(int width, int height, int bytesPerTexel)
{
	DebugAssert((bytesPerTexel == 1) || (bytesPerTexel == 4));
	this->texelCount = width * height;
	this->texels.init(this->texelCount * bytesPerTexel);
	this->texels.fill(std::byte(0));
	this->texels8Bit = (bytesPerTexel == 1) ? reinterpret_cast<uint8_t*>(this->texels.get()) : nullptr;
	this->texels32Bit = (bytesPerTexel == 4) ? reinterpret_cast<uint32_t*>(this->texels.get()) : nullptr;
	this->width = width;
	this->height = height;
	this->widthReal = static_cast<double>(width);
	this->heightReal = static_cast<double>(height);
	this->bytesPerTexel = bytesPerTexel;
}
