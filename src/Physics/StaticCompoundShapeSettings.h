#ifndef PHYSICS_STATIC_COMPOUND_SHAPE_SETTINGS_H
#define PHYSICS_STATIC_COMPOUND_SHAPE_SETTINGS_H

#include <cstdint>
#include <variant>
#include <vector>

#include "BoxShapeSettings.h"
#include "CapsuleShapeSettings.h"
#include "Quat.h"
#include "ShapeResult.h"
#include "Vec3.h"

namespace Physics
{
	// Many shapes joined into one that never changes after it is made. Contacts and ray hits name the part
	// they touched by its index in the order of AddShape.
	class StaticCompoundShapeSettings
	{
	private:
		struct Entry
		{
			Vec3 position;
			Quat rotation;
			std::variant<BoxShapeSettings, CapsuleShapeSettings, ShapeRef> shape;
			uint32_t userData;
		};

		std::vector<Entry> entries;
	public:
		void AddShape(const Vec3 &position, const Quat &rotation, const BoxShapeSettings &shape, uint32_t userData = 0);
		void AddShape(const Vec3 &position, const Quat &rotation, const CapsuleShapeSettings &shape, uint32_t userData = 0);
		void AddShape(const Vec3 &position, const Quat &rotation, const ShapeRef &shape, uint32_t userData = 0);

		int GetNumSubShapes() const;

		// Refuses a compound without parts, or with a part that can't be made.
		ShapeResult Create() const;
	};
}

#endif
