#ifndef PHYSICS_OBJECT_LAYER_PAIR_FILTER_H
#define PHYSICS_OBJECT_LAYER_PAIR_FILTER_H

#include "ObjectLayer.h"

namespace Physics
{
	// Whether a body of layer1, looking for contacts, accepts a body of layer2. The first argument is always
	// the searching body, which is never a static one; the table need not be symmetric.
	class ObjectLayerPairFilter
	{
	public:
		virtual ~ObjectLayerPairFilter() = default;

		virtual bool ShouldCollide(ObjectLayer layer1, ObjectLayer layer2) const = 0;
	};
}

#endif
