#ifndef PHYSICS_CHARACTER_VIRTUAL_H
#define PHYSICS_CHARACTER_VIRTUAL_H

#include "CharacterVirtualSettings.h"
#include "Shape.h"
#include "Vec3.h"

namespace Physics
{
	// A character that is not a body of the physics world: its shape, position and velocity, kept beside a
	// rigid character so that the two agree. It has no inner rigid body, so updating that body's transform
	// has nothing to move.
	class CharacterVirtual
	{
	private:
		CharacterVirtualSettings settings;
		Vec3 position;
		Vec3 linearVelocity;

	public:
		CharacterVirtual(const CharacterVirtualSettings &settings, const Vec3 &position);

		const ShapeRef &GetShape() const;

		Vec3 GetPosition() const;
		void SetPosition(const Vec3 &position);
		Vec3 GetLinearVelocity() const;
		void SetLinearVelocity(const Vec3 &velocity);

		// Moves the inner rigid body to the character; a no-op without one.
		void UpdateInnerBodyTransform();
	};
} // namespace Physics

#endif
