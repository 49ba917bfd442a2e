#ifndef TESTKIT_VIEW_RAY_H
#define TESTKIT_VIEW_RAY_H

#include "Math/Vector2i.h"

class Game;
struct RayCastHit;

namespace TestKit
{
	// What the game world's view shows at a window point, as the game's own clicks find it: the ray from the eye
	// through the point, cast against the voxels and the entities.
	namespace ViewRay
	{
		// False when the ray meets nothing, or no scene is up (before a game, or while a scene change waits).
		bool cast(Game &game, const Int2 &windowPoint, RayCastHit *outHit);
	} // namespace ViewRay
} // namespace TestKit

#endif
