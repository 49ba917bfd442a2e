#ifndef PHYSICS_SHAPE_H
#define PHYSICS_SHAPE_H

#include <memory>
#include <vector>

#include "AABox.h"
#include "Quat.h"
#include "SubShapeID.h"
#include "Vec3.h"

class btCollisionShape;

namespace Physics
{
	class Shape;

	// Shapes are immutable once made and shared by every body that uses them.
	using ShapeRef = std::shared_ptr<const Shape>;

	enum class ShapeType
	{
		Box,
		Capsule,
		StaticCompound
	};

	// A collision shape, made by one of the shape settings (BoxShapeSettings, CapsuleShapeSettings,
	// StaticCompoundShapeSettings). Its origin is its centre of mass.
	class Shape
	{
	public:
		// One part of a compound: a shape placed in the compound's space.
		struct SubShape
		{
			ShapeRef shape;
			Vec3 position;
			Quat rotation;
			uint32_t userData = 0;
		};
	private:
		ShapeType type;
		std::unique_ptr<btCollisionShape> bulletShape;
		AABox localBounds;
		float volume;
		float mass;

		// Box: half extent and convex radius; capsule: radius in x and half height of its cylinder in y.
		Vec3 halfExtent;
		float convexRadius;

		std::vector<SubShape> subShapes;

		Shape(ShapeType type);
	public:
		~Shape();
		Shape(const Shape&) = delete;
		Shape &operator=(const Shape&) = delete;

		static ShapeRef makeBox(const Vec3 &halfExtent, float convexRadius, float density);
		static ShapeRef makeCapsule(float halfHeightOfCylinder, float radius, float density);
		static ShapeRef makeStaticCompound(std::vector<SubShape> &&subShapes);

		ShapeType GetType() const;

		// The box around the shape in its own space.
		AABox GetLocalBounds() const;

		float GetVolume() const;

		// Density times volume, summed over the parts of a compound.
		float GetMass() const;

		Vec3 GetHalfExtent() const; // Box only.
		float GetConvexRadius() const; // Box only.
		float GetRadius() const; // Capsule only.
		float GetHalfHeightOfCylinder() const; // Capsule only.

		// A compound's parts in the order they were added; their index is their sub-shape ID.
		int GetNumSubShapes() const;
		const SubShape &GetSubShape(SubShapeID subShapeID) const;

		// The centre of the given part in the shape's own space (the origin for a shape without parts).
		Vec3 GetSubShapeCenter(SubShapeID subShapeID) const;

		// For the physics system only.
		btCollisionShape *getBulletShape() const;
	};
}

#endif
