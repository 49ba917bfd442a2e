#include <utility>

#include "SkyInfoDefinition.h"

#include "debug/Debug.h"

namespace
{
	template <typename T> int addDefinition(std::vector<T> &defs, T &&def)
	{
		defs.emplace_back(std::move(def));
		return static_cast<int>(defs.size()) - 1;
	}

	template <typename T> const T &getDefinition(const std::vector<T> &defs, int id)
	{
		DebugAssertIndex(id, static_cast<int>(defs.size()));
		return defs[id];
	}
} // namespace

int SkyInfoDefinition::addLand(SkyLandDefinition &&def)
{
	return addDefinition(this->lands, std::move(def));
}

int SkyInfoDefinition::addAir(SkyAirDefinition &&def)
{
	return addDefinition(this->airs, std::move(def));
}

int SkyInfoDefinition::addStar(SkyStarDefinition &&def)
{
	return addDefinition(this->stars, std::move(def));
}

int SkyInfoDefinition::addSun(SkySunDefinition &&def)
{
	return addDefinition(this->suns, std::move(def));
}

int SkyInfoDefinition::addMoon(SkyMoonDefinition &&def)
{
	return addDefinition(this->moons, std::move(def));
}

int SkyInfoDefinition::addLightning(SkyLightningDefinition &&def)
{
	return addDefinition(this->lightnings, std::move(def));
}

int SkyInfoDefinition::getLandCount() const
{
	return static_cast<int>(this->lands.size());
}

int SkyInfoDefinition::getAirCount() const
{
	return static_cast<int>(this->airs.size());
}

int SkyInfoDefinition::getStarCount() const
{
	return static_cast<int>(this->stars.size());
}

int SkyInfoDefinition::getSunCount() const
{
	return static_cast<int>(this->suns.size());
}

int SkyInfoDefinition::getMoonCount() const
{
	return static_cast<int>(this->moons.size());
}

int SkyInfoDefinition::getLightningCount() const
{
	return static_cast<int>(this->lightnings.size());
}

const SkyLandDefinition &SkyInfoDefinition::getLand(int id) const
{
	return getDefinition(this->lands, id);
}

const SkyAirDefinition &SkyInfoDefinition::getAir(int id) const
{
	return getDefinition(this->airs, id);
}

const SkyStarDefinition &SkyInfoDefinition::getStar(int id) const
{
	return getDefinition(this->stars, id);
}

const SkySunDefinition &SkyInfoDefinition::getSun(int id) const
{
	return getDefinition(this->suns, id);
}

const SkyMoonDefinition &SkyInfoDefinition::getMoon(int id) const
{
	return getDefinition(this->moons, id);
}

const SkyLightningDefinition &SkyInfoDefinition::getLightning(int id) const
{
	return getDefinition(this->lightnings, id);
}

bool SkyInfoDefinition::hasInteriorFog() const
{
	return this->interiorFog;
}

void SkyInfoDefinition::setInteriorFog(bool interiorFog)
{
	this->interiorFog = interiorFog;
}
