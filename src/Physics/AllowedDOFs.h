#ifndef PHYSICS_ALLOWED_DOFS_H
#define PHYSICS_ALLOWED_DOFS_H

#include <cstdint>

namespace Physics
{
	// The degrees of freedom a dynamic body keeps; the others are locked. A bit set.
	enum class AllowedDOFs : uint8_t
	{
		None = 0,
		TranslationX = 1 << 0,
		TranslationY = 1 << 1,
		TranslationZ = 1 << 2,
		RotationX = 1 << 3,
		RotationY = 1 << 4,
		RotationZ = 1 << 5,
		All = 0x3F
	};

	constexpr AllowedDOFs operator|(AllowedDOFs a, AllowedDOFs b)
	{
		return static_cast<AllowedDOFs>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
	}

	constexpr bool hasDOF(AllowedDOFs dofs, AllowedDOFs dof)
	{
		return (static_cast<uint8_t>(dofs) & static_cast<uint8_t>(dof)) != 0;
	}
}

#endif
