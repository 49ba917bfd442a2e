#ifndef VISIBLE_ENTITY_ENTRY_H
#define VISIBLE_ENTITY_ENTRY_H

#include "EntityInstance.h"

#include "Math/Vector3f.h"

struct VisibleEntityEntry
{
	EntityInstanceID id = -1;
	Double3 position;
};

#endif
