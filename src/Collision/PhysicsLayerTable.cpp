#include "PhysicsLayerTable.h"
#include "PhysicsLayers.h"

#include "debug/Debug.h"

bool PhysicsLayerTable::shouldCollide(int layer1, int layer2)
{
	switch (layer1)
	{
	case PhysicsLayers::STATIC:
		return layer2 == PhysicsLayers::MOVING;
	case PhysicsLayers::MOVING:
	case PhysicsLayers::SENSOR:
		return (layer2 == PhysicsLayers::STATIC) || (layer2 == PhysicsLayers::MOVING) || (layer2 == PhysicsLayers::SENSOR);
	case PhysicsLayers::GHOST:
		return layer2 == PhysicsLayers::SENSOR;
	default:
		Debug::failMessageAssertion(__FILE__, __LINE__, Debug::stringFormat("Unhandled return: %d", layer1));
	}
}
