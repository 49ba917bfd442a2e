#include "CollisionShapeDefinition.h"

#include "debug/Debug.h"

CollisionShapeDefinition::CollisionShapeDefinition()
{
	this->type = CollisionShapeType::None;
	this->box = { 0.0, 0.0, 0.0, 0.0, 0.0 };
}

void CollisionShapeDefinition::initBox(double width, double height, double depth, double yOffset, double yRotation)
{
	DebugAssert(width > 0.0);
	DebugAssert(height > 0.0);
	DebugAssert(depth > 0.0);
	this->type = CollisionShapeType::Box;
	this->box = { width, height, depth, yOffset, yRotation };
}
