#include <cmath>
#include <type_traits>

#include "StaticCompoundShapeSettings.h"

namespace Physics
{
	void StaticCompoundShapeSettings::AddShape(const Vec3 &position, const Quat &rotation, const BoxShapeSettings &shape, uint32_t userData)
	{
		this->entries.push_back(Entry { position, rotation, shape, userData });
	}

	void StaticCompoundShapeSettings::AddShape(const Vec3 &position, const Quat &rotation, const CapsuleShapeSettings &shape,
		uint32_t userData)
	{
		this->entries.push_back(Entry { position, rotation, shape, userData });
	}

	void StaticCompoundShapeSettings::AddShape(const Vec3 &position, const Quat &rotation, const ShapeRef &shape, uint32_t userData)
	{
		this->entries.push_back(Entry { position, rotation, shape, userData });
	}

	int StaticCompoundShapeSettings::GetNumSubShapes() const
	{
		return static_cast<int>(this->entries.size());
	}

	ShapeResult StaticCompoundShapeSettings::Create() const
	{
		if (this->entries.empty())
		{
			return ShapeResult::makeError("Compound shape needs at least one sub-shape.");
		}

		std::vector<Shape::SubShape> subShapes;
		subShapes.reserve(this->entries.size());
		for (const Entry &entry : this->entries)
		{
			const Vec3 &p = entry.position;
			const Quat &q = entry.rotation;
			const bool isPlacementFinite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.x) &&
				std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
			if (!isPlacementFinite)
			{
				return ShapeResult::makeError("Invalid sub-shape placement.");
			}

			ShapeResult childResult = std::visit(
				[](const auto &shape) -> ShapeResult
				{
					using T = std::decay_t<decltype(shape)>;
					if constexpr (std::is_same_v<T, ShapeRef>)
					{
						return (shape != nullptr) ? ShapeResult::makeShape(shape) : ShapeResult::makeError("Missing sub-shape.");
					}
					else
					{
						return shape.Create();
					}
				},
				entry.shape);

			if (childResult.HasError())
			{
				return childResult;
			}

			subShapes.push_back(Shape::SubShape { childResult.Get(), entry.position, entry.rotation, entry.userData });
		}

		return ShapeResult::makeShape(Shape::makeStaticCompound(std::move(subShapes)));
	}
}
