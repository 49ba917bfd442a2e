#ifndef WORLD_MAP_INSTANCE_H
#define WORLD_MAP_INSTANCE_H

#include "ProvinceInstance.h"

#include "utilities/Buffer.h"

class ProvinceLibrary;

// The world map as one game has changed it; rebuilt from the province library for each new game.
class WorldMapInstance
{
private:
	Buffer<ProvinceInstance> provinces;
public:
	void init(const ProvinceLibrary &provinceLibrary);

	int getProvinceCount() const;

	// An index outside the list is fatal.
	ProvinceInstance &getProvinceInstance(int index);
	const ProvinceInstance &getProvinceInstance(int index) const;
};

#endif
