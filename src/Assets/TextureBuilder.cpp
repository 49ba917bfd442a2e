#include <cstring>

#include "TextureBuilder.h"

TextureBuilder::TextureBuilder()
{
	this->width = 0;
	this->height = 0;
	this->bytesPerTexel = 0;
}

void TextureBuilder::initTexels(int width, int height, int bytesPerTexel, const void *src)
{
	this->texels.init(width * height * bytesPerTexel);
	this->width = width;
	this->height = height;
	this->bytesPerTexel = bytesPerTexel;
	if (this->texels.getCount() > 0)
	{
		std::memcpy(this->texels.get(), src, static_cast<size_t>(this->texels.getCount()));
	}
}

void TextureBuilder::initPaletted(int width, int height, const uint8_t *texels)
{
	this->initTexels(width, height, 1, texels);
}

void TextureBuilder::initHighColor(int width, int height, const uint16_t *texels)
{
	this->initTexels(width, height, 2, texels);
}

void TextureBuilder::initTrueColor(int width, int height, const uint32_t *texels)
{
	this->initTexels(width, height, 4, texels);
}

int TextureBuilder::getWidth() const
{
	return this->width;
}

int TextureBuilder::getHeight() const
{
	return this->height;
}

int TextureBuilder::getBytesPerTexel() const
{
	return this->bytesPerTexel;
}

const Buffer<uint8_t> &TextureBuilder::getTexels() const
{
	return this->texels;
}

Span2D<const uint8_t> TextureBuilder::getTexels8() const
{
	DebugAssert(this->bytesPerTexel == 1);
	return Span2D<const uint8_t>(this->texels.get(), this->width, this->height);
}

Span2D<const uint16_t> TextureBuilder::getTexels16() const
{
	DebugAssert(this->bytesPerTexel == 2);

	// The byte array's storage holds the 16-bit texels; new[] aligns it for any fundamental type.
	return Span2D<const uint16_t>(reinterpret_cast<const uint16_t*>(this->texels.get()), this->width, this->height);
}
