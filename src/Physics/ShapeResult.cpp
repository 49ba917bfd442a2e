#include "ShapeResult.h"

namespace Physics
{
	ShapeResult ShapeResult::makeShape(ShapeRef shape)
	{
		ShapeResult result;
		result.shape = std::move(shape);
		return result;
	}

	ShapeResult ShapeResult::makeError(const std::string &error)
	{
		ShapeResult result;
		result.error = error;
		return result;
	}

	bool ShapeResult::IsValid() const
	{
		return this->shape != nullptr;
	}

	bool ShapeResult::HasError() const
	{
		return this->shape == nullptr;
	}

	const ShapeRef &ShapeResult::Get() const
	{
		return this->shape;
	}

	const std::string &ShapeResult::GetError() const
	{
		return this->error;
	}
}
