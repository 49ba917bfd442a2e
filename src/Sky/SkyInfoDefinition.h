#ifndef SKY_INFO_DEFINITION_H
#define SKY_INFO_DEFINITION_H

#include <vector>

#include "SkyAirDefinition.h"
#include "SkyLandDefinition.h"
#include "SkyLightningDefinition.h"
#include "SkyMoonDefinition.h"
#include "SkyStarDefinition.h"
#include "SkySunDefinition.h"

// What a sky's objects look like. A definition's ID is its index in its list; lists only grow.
class SkyInfoDefinition
{
private:
	std::vector<SkyLandDefinition> lands;
	std::vector<SkyAirDefinition> airs;
	std::vector<SkyStarDefinition> stars;
	std::vector<SkySunDefinition> suns;
	std::vector<SkyMoonDefinition> moons;
	std::vector<SkyLightningDefinition> lightnings;
	bool interiorFog = false;

public:
	// Each returns the new definition's ID.
	int addLand(SkyLandDefinition &&def);
	int addAir(SkyAirDefinition &&def);
	int addStar(SkyStarDefinition &&def);
	int addSun(SkySunDefinition &&def);
	int addMoon(SkyMoonDefinition &&def);
	int addLightning(SkyLightningDefinition &&def);

	int getLandCount() const;
	int getAirCount() const;
	int getStarCount() const;
	int getSunCount() const;
	int getMoonCount() const;
	int getLightningCount() const;

	// A bad ID is fatal.
	const SkyLandDefinition &getLand(int id) const;
	const SkyAirDefinition &getAir(int id) const;
	const SkyStarDefinition &getStar(int id) const;
	const SkySunDefinition &getSun(int id) const;
	const SkyMoonDefinition &getMoon(int id) const;
	const SkyLightningDefinition &getLightning(int id) const;

	bool hasInteriorFog() const;
	void setInteriorFog(bool interiorFog);
};

#endif
