#ifndef PHYSICS_SHAPE_RESULT_H
#define PHYSICS_SHAPE_RESULT_H

#include <string>

#include "Shape.h"

namespace Physics
{
	// The outcome of making a shape from its settings: the shape or the reason it was refused.
	class ShapeResult
	{
	private:
		ShapeRef shape;
		std::string error;
	public:
		static ShapeResult makeShape(ShapeRef shape);
		static ShapeResult makeError(const std::string &error);

		bool IsValid() const;
		bool HasError() const;
		const ShapeRef &Get() const;
		const std::string &GetError() const;
	};
}

#endif
