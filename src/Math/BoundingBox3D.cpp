#include <algorithm>

#include "BoundingBox3D.h"

#include "debug/Debug.h"

BoundingBox3D::BoundingBox3D()
{
	this->width = 0.0;
	this->height = 0.0;
	this->depth = 0.0;
	this->halfWidth = 0.0;
	this->halfHeight = 0.0;
	this->halfDepth = 0.0;
}

void BoundingBox3D::init(const Double3 &min, const Double3 &max)
{
	DebugAssert(min.x <= max.x);
	DebugAssert(min.y <= max.y);
	DebugAssert(min.z <= max.z);
	this->min = min;
	this->max = max;
	this->width = max.x - min.x;
	this->height = max.y - min.y;
	this->depth = max.z - min.z;
	this->halfWidth = this->width / 2.0;
	this->halfHeight = this->height / 2.0;
	this->halfDepth = this->depth / 2.0;
}

void BoundingBox3D::initFromCenter(const Double3 &center, double width, double height, double depth)
{
	DebugAssert(width >= 0.0);
	DebugAssert(height >= 0.0);
	DebugAssert(depth >= 0.0);
	const Double3 halfSize(width / 2.0, height / 2.0, depth / 2.0);
	this->init(center - halfSize, center + halfSize);
}

Double3 BoundingBox3D::getCenter() const
{
	return Double3(this->min.x + this->halfWidth, this->min.y + this->halfHeight, this->min.z + this->halfDepth);
}

bool BoundingBox3D::contains(const Double3 &point) const
{
	return (point.x >= this->min.x) && (point.x <= this->max.x) && (point.y >= this->min.y) && (point.y <= this->max.y) &&
		(point.z >= this->min.z) && (point.z <= this->max.z);
}

BoundingBox3D BoundingBox3D::merge(const BoundingBox3D &a, const BoundingBox3D &b)
{
	const Double3 min(std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z));
	const Double3 max(std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z));
	BoundingBox3D box;
	box.init(min, max);
	return box;
}
