#ifndef PHYSICS_LAYER_TABLE_H
#define PHYSICS_LAYER_TABLE_H

#include <cstdint>

// Which layers a body of each layer meets when it looks for contacts. The first layer is the searching body's;
// static bodies never search, so only the rows of moving layers take effect. Not symmetric: a sensor finds
// static walls, while walls (searching) would not find sensors.
namespace PhysicsLayerTable
{
	// A first layer outside 0 to 3 ends the program ("Unhandled return: " with the layer).
	bool shouldCollide(int layer1, int layer2);
}

#endif
