#ifndef ENTITY_RAY_CAST_VIEW_H
#define ENTITY_RAY_CAST_VIEW_H

#include "Math/Vector2f.h"
#include "Math/Vector2i.h"
#include "Math/Vector3f.h"

#include "utilities/Span.h"

// An entity instance, named by the entity chunk manager.
using EntityInstanceID = int;

// What the ray cast reads of the entities: the active entity chunks' lists and, per entity, where it stands,
// how far it reaches and the sprite a viewer sees of it.
class EntityRayCastView
{
public:
	// Around the entity's position: half the width (x), the height above it (y) and half the depth (z).
	struct Bounds
	{
		double halfWidth;
		double height;
		double halfDepth;
	};

	virtual ~EntityRayCastView() = default;

	// The entities of the active entity chunk at the position in the chunk's order; empty when no entity
	// chunk is active there.
	virtual Span<const EntityInstanceID> getChunkEntities(const Int2 &chunkPosition) const = 0;

	// The world point the entity stands on: the bottom centre of its sprite.
	virtual Double3 getEntityPosition(EntityInstanceID id) const = 0;

	virtual Bounds getEntityBounds(EntityInstanceID id) const = 0;

	// The linearised keyframe index (0 to 127) of the entity as a viewer at the eye (a world point) sees it; -1
	// when the viewer sees no keyframe of it.
	virtual int getObservedKeyframeIndex(EntityInstanceID id, const Double3 &eyePosition) const = 0;

	// Width and height in world units of the keyframe at the linearised index in the entity's animation.
	virtual Double2 getKeyframeSize(EntityInstanceID id, int keyframeIndex) const = 0;
};

#endif
