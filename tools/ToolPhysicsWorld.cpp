#include "ToolPhysicsWorld.h"

ToolPhysicsWorld::ToolPhysicsWorld()
{
	this->system.Init(MAX_BODIES, this->broadPhaseLayerInterface, this->objectVsBroadPhaseLayerFilter, this->objectLayerPairFilter);
}
