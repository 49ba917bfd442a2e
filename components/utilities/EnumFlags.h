#ifndef ENUM_FLAGS_H
#define ENUM_FLAGS_H

#include <cstdint>
#include <type_traits>

// A 32-bit set of the bit values of an enumeration whose values are single bits.
template<typename EnumT>
class EnumFlags
{
	static_assert(std::is_enum_v<EnumT>);
private:
	uint32_t bits;
public:
	constexpr EnumFlags()
		: bits(0) { }

	constexpr EnumFlags(EnumT value)
		: bits(static_cast<uint32_t>(value)) { }

	static constexpr EnumFlags fromBits(uint32_t bits)
	{
		EnumFlags flags;
		flags.bits = bits;
		return flags;
	}

	constexpr uint32_t getBits() const { return this->bits; }

	// True when any bit of the value is in the set.
	constexpr bool any(EnumT value) const { return (this->bits & static_cast<uint32_t>(value)) != 0; }

	constexpr EnumFlags operator|(EnumFlags other) const { return EnumFlags::fromBits(this->bits | other.bits); }
	constexpr EnumFlags &operator|=(EnumFlags other) { this->bits |= other.bits; return *this; }
	constexpr bool operator==(const EnumFlags &other) const = default;
};

#endif
