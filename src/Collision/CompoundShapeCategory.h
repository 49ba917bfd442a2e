#ifndef COMPOUND_SHAPE_CATEGORY_H
#define COMPOUND_SHAPE_CATEGORY_H

// The static bodies of a collision chunk: what blocks, what opens, and what only reports contacts.
enum class CompoundShapeCategory
{
	Wall = 0,
	Door = 1,
	Sensor = 2
};

#endif
