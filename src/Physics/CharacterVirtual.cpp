#include "CharacterVirtual.h"

#include "debug/Debug.h"

namespace Physics
{
	CharacterVirtual::CharacterVirtual(const CharacterVirtualSettings &settings, const Vec3 &position)
	    : settings(settings), position(position)
	{
		DebugAssert(settings.shape != nullptr);

		// An inner body would need a body of its own in the world; no caller asks for one.
		DebugAssert(settings.innerBodyShape == nullptr);
	}

	const ShapeRef &CharacterVirtual::GetShape() const
	{
		return this->settings.shape;
	}

	Vec3 CharacterVirtual::GetPosition() const
	{
		return this->position;
	}

	void CharacterVirtual::SetPosition(const Vec3 &position)
	{
		this->position = position;
	}

	Vec3 CharacterVirtual::GetLinearVelocity() const
	{
		return this->linearVelocity;
	}

	void CharacterVirtual::SetLinearVelocity(const Vec3 &velocity)
	{
		this->linearVelocity = velocity;
	}

	void CharacterVirtual::UpdateInnerBodyTransform() {}
} // namespace Physics
