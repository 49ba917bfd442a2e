#ifndef PHYSICS_CONTACT_LISTENER_H
#define PHYSICS_CONTACT_LISTENER_H

#include "ContactManifold.h"
#include "SubShapeIDPair.h"

namespace Physics
{
	class Body;

	// The game's answer to contacts. After each sub-step of the physics step, on the calling (main) thread,
	// every pair of touching sub-shapes that did not touch after the previous sub-step is reported once as
	// added, every one that still touches as persisted, and every one that stopped touching (or whose body
	// was removed) as removed. body1 has the lower body ID. Sensors report contacts like any body. A listener
	// may remove or destroy bodies; contacts of a body taken out are reported removed at once.
	class ContactListener
	{
	public:
		virtual ~ContactListener() = default;

		virtual void OnContactAdded(const Body &body1, const Body &body2, const ContactManifold &manifold) = 0;
		virtual void OnContactPersisted(const Body &body1, const Body &body2, const ContactManifold &manifold) = 0;
		virtual void OnContactRemoved(const SubShapeIDPair &subShapePair) = 0;
	};
}

#endif
