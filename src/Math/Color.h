#ifndef COLOR_H
#define COLOR_H

#include <cstdint>

// An 8-bit RGBA colour in this memory order. Read as one little-endian 32-bit word it has alpha in the top
// byte and red in the low byte; textures that take colours copy that word unchanged.
struct Color
{
	uint8_t r, g, b, a;

	constexpr Color()
		: r(0), g(0), b(0), a(0) { }

	constexpr Color(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
		: r(r), g(g), b(b), a(a) { }

	constexpr Color(uint8_t r, uint8_t g, uint8_t b)
		: Color(r, g, b, 255) { }

	constexpr bool operator==(const Color &other) const = default;

	// The word a little-endian read of the four bytes gives: 0xAABBGGRR.
	constexpr uint32_t toBits() const
	{
		return static_cast<uint32_t>(this->r) | (static_cast<uint32_t>(this->g) << 8) | (static_cast<uint32_t>(this->b) << 16) |
			(static_cast<uint32_t>(this->a) << 24);
	}

	static constexpr Color fromBits(uint32_t bits)
	{
		return Color(static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
			static_cast<uint8_t>(bits >> 24));
	}
};

static_assert(sizeof(Color) == 4);

#endif
