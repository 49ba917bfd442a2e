#ifndef ENTITY_OBSERVED_RESULT_H
#define ENTITY_OBSERVED_RESULT_H

#include "EntityInstance.h"

// The keyframe a viewer sees of an entity, as its linearised index in the entity's animation.
struct EntityObservedResult
{
	EntityInstanceID entityInstID = -1;
	int linearizedKeyframeIndex = -1;
};

#endif
