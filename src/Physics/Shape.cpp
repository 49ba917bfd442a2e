#include <algorithm>
#include <cmath>
#include <numbers>

#include "btBulletCollisionCommon.h"

#include "BulletConversions.h"
#include "Shape.h"

#include "debug/Debug.h"

namespace
{
	using Physics::BulletConversions::toBullet;

	// The bounds of a box (centre, half size) placed at the position and rotation.
	Physics::AABox transformBounds(const Physics::AABox &bounds, const Physics::Vec3 &position, const Physics::Quat &rotation)
	{
		const Physics::Vec3 center = position + rotation.Rotate(bounds.GetCenter());
		const Physics::Vec3 half = bounds.GetSize() * 0.5f;
		const Physics::Vec3 axisX = rotation.Rotate(Physics::Vec3(1.0f, 0.0f, 0.0f));
		const Physics::Vec3 axisY = rotation.Rotate(Physics::Vec3(0.0f, 1.0f, 0.0f));
		const Physics::Vec3 axisZ = rotation.Rotate(Physics::Vec3(0.0f, 0.0f, 1.0f));
		const Physics::Vec3 extent(
			(std::abs(axisX.x) * half.x) + (std::abs(axisY.x) * half.y) + (std::abs(axisZ.x) * half.z),
			(std::abs(axisX.y) * half.x) + (std::abs(axisY.y) * half.y) + (std::abs(axisZ.y) * half.z),
			(std::abs(axisX.z) * half.x) + (std::abs(axisY.z) * half.y) + (std::abs(axisZ.z) * half.z));
		return Physics::AABox { center - extent, center + extent };
	}
}

namespace Physics
{
	Shape::Shape(ShapeType type)
		: type(type), volume(0.0f), mass(0.0f), convexRadius(0.0f) { }

	Shape::~Shape() = default;

	ShapeRef Shape::makeBox(const Vec3 &halfExtent, float convexRadius, float density)
	{
		std::shared_ptr<Shape> shape(new Shape(ShapeType::Box));
		const float smallestHalf = std::min(halfExtent.x, std::min(halfExtent.y, halfExtent.z));
		shape->halfExtent = halfExtent;
		shape->convexRadius = std::min(convexRadius, smallestHalf);
		shape->localBounds = AABox { -halfExtent, halfExtent };
		shape->volume = 8.0f * halfExtent.x * halfExtent.y * halfExtent.z;
		shape->mass = shape->volume * density;

		// The box keeps its outer extent; the margin rounds it from inside.
		auto box = std::make_unique<btBoxShape>(toBullet(halfExtent));
		box->setMargin(shape->convexRadius);
		shape->bulletShape = std::move(box);
		return shape;
	}

	ShapeRef Shape::makeCapsule(float halfHeightOfCylinder, float radius, float density)
	{
		std::shared_ptr<Shape> shape(new Shape(ShapeType::Capsule));
		shape->halfExtent = Vec3(radius, halfHeightOfCylinder, radius);
		shape->convexRadius = radius;
		const Vec3 extent(radius, halfHeightOfCylinder + radius, radius);
		shape->localBounds = AABox { -extent, extent };
		const float pi = std::numbers::pi_v<float>;
		shape->volume = ((4.0f / 3.0f) * pi * radius * radius * radius) + (2.0f * halfHeightOfCylinder * pi * radius * radius);
		shape->mass = shape->volume * density;
		shape->bulletShape = std::make_unique<btCapsuleShape>(radius, 2.0f * halfHeightOfCylinder);
		return shape;
	}

	ShapeRef Shape::makeStaticCompound(std::vector<SubShape> &&subShapes)
	{
		DebugAssert(!subShapes.empty());
		std::shared_ptr<Shape> shape(new Shape(ShapeType::StaticCompound));
		auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(subShapes.size()));
		for (size_t i = 0; i < subShapes.size(); i++)
		{
			const SubShape &subShape = subShapes[i];
			const Quat &q = subShape.rotation;
			const btTransform transform(btQuaternion(q.x, q.y, q.z, q.w), toBullet(subShape.position));
			compound->addChildShape(transform, subShape.shape->getBulletShape());

			const AABox childBounds = transformBounds(subShape.shape->GetLocalBounds(), subShape.position, subShape.rotation);
			if (i == 0)
			{
				shape->localBounds = childBounds;
			}
			else
			{
				AABox &bounds = shape->localBounds;
				bounds.min = Vec3(std::min(bounds.min.x, childBounds.min.x), std::min(bounds.min.y, childBounds.min.y),
					std::min(bounds.min.z, childBounds.min.z));
				bounds.max = Vec3(std::max(bounds.max.x, childBounds.max.x), std::max(bounds.max.y, childBounds.max.y),
					std::max(bounds.max.z, childBounds.max.z));
			}

			shape->volume += subShape.shape->GetVolume();
			shape->mass += subShape.shape->GetMass();
		}

		shape->bulletShape = std::move(compound);
		shape->subShapes = std::move(subShapes);
		return shape;
	}

	ShapeType Shape::GetType() const
	{
		return this->type;
	}

	AABox Shape::GetLocalBounds() const
	{
		return this->localBounds;
	}

	float Shape::GetVolume() const
	{
		return this->volume;
	}

	float Shape::GetMass() const
	{
		return this->mass;
	}

	Vec3 Shape::GetHalfExtent() const
	{
		DebugAssert(this->type == ShapeType::Box);
		return this->halfExtent;
	}

	float Shape::GetConvexRadius() const
	{
		DebugAssert(this->type == ShapeType::Box);
		return this->convexRadius;
	}

	float Shape::GetRadius() const
	{
		DebugAssert(this->type == ShapeType::Capsule);
		return this->halfExtent.x;
	}

	float Shape::GetHalfHeightOfCylinder() const
	{
		DebugAssert(this->type == ShapeType::Capsule);
		return this->halfExtent.y;
	}

	int Shape::GetNumSubShapes() const
	{
		return static_cast<int>(this->subShapes.size());
	}

	const Shape::SubShape &Shape::GetSubShape(SubShapeID subShapeID) const
	{
		DebugAssertIndex(subShapeID, static_cast<int>(this->subShapes.size()));
		return this->subShapes[subShapeID];
	}

	Vec3 Shape::GetSubShapeCenter(SubShapeID subShapeID) const
	{
		if (subShapeID == EMPTY_SUB_SHAPE_ID)
		{
			return Vec3();
		}

		const SubShape &subShape = this->GetSubShape(subShapeID);
		return subShape.position + subShape.rotation.Rotate(subShape.shape->GetLocalBounds().GetCenter());
	}

	btCollisionShape *Shape::getBulletShape() const
	{
		return this->bulletShape.get();
	}
}
