#include "SkyDefinition.h"

namespace
{
	// Groups are few (a handful per kind), so a linear search keeps their order of first use cheaply.
	template <typename PlacementDef, typename Position> void addPosition(std::vector<PlacementDef> &defs, int id, const Position &position)
	{
		for (PlacementDef &def : defs)
		{
			if (def.id == id)
			{
				def.positions.emplace_back(position);
				return;
			}
		}

		PlacementDef &def = defs.emplace_back();
		def.id = id;
		def.positions.emplace_back(position);
	}
} // namespace

void SkyDefinition::addLand(int id, double angle)
{
	addPosition(this->landPlacementDefs, id, angle);
}

void SkyDefinition::addAir(int id, double angleX, double angleY)
{
	addPosition(this->airPlacementDefs, id, AirPlacementDef::Position { angleX, angleY });
}

void SkyDefinition::addStar(int id, const Double3 &direction)
{
	addPosition(this->starPlacementDefs, id, direction);
}

void SkyDefinition::addSun(int id, double bonusLatitude)
{
	addPosition(this->sunPlacementDefs, id, bonusLatitude);
}

void SkyDefinition::addMoon(int id, const MoonPlacementDef::Position &position)
{
	addPosition(this->moonPlacementDefs, id, position);
}

const std::vector<SkyDefinition::LandPlacementDef> &SkyDefinition::getLandPlacementDefs() const
{
	return this->landPlacementDefs;
}

const std::vector<SkyDefinition::AirPlacementDef> &SkyDefinition::getAirPlacementDefs() const
{
	return this->airPlacementDefs;
}

const std::vector<SkyDefinition::StarPlacementDef> &SkyDefinition::getStarPlacementDefs() const
{
	return this->starPlacementDefs;
}

const std::vector<SkyDefinition::SunPlacementDef> &SkyDefinition::getSunPlacementDefs() const
{
	return this->sunPlacementDefs;
}

const std::vector<SkyDefinition::MoonPlacementDef> &SkyDefinition::getMoonPlacementDefs() const
{
	return this->moonPlacementDefs;
}
