#ifndef SKY_DEFINITION_H
#define SKY_DEFINITION_H

#include <vector>

#include "Math/Vector3f.h"

// Where a sky's objects stand. Each list holds groups of positions, one group per definition ID of the sky
// info, in order of the IDs' first use.
class SkyDefinition
{
public:
	struct LandPlacementDef
	{
		int id;
		std::vector<double> positions; // Horizontal angles in radians.
	};

	struct AirPlacementDef
	{
		struct Position
		{
			double angleX; // Horizontal, radians.
			double angleY; // Vertical, radians.
		};

		int id;
		std::vector<Position> positions;
	};

	struct StarPlacementDef
	{
		int id;
		std::vector<Double3> positions; // Unit directions.
	};

	struct SunPlacementDef
	{
		int id;
		std::vector<double> positions; // Bonus latitudes in units of pi/8.
	};

	struct MoonPlacementDef
	{
		struct Position
		{
			double orbitPercent;  // 0 to 1.
			double bonusLatitude; // Units of pi/8.
			int imageIndex;       // The phase image.
		};

		int id;
		std::vector<Position> positions;
	};

private:
	std::vector<LandPlacementDef> landPlacementDefs;
	std::vector<AirPlacementDef> airPlacementDefs;
	std::vector<StarPlacementDef> starPlacementDefs;
	std::vector<SunPlacementDef> sunPlacementDefs;
	std::vector<MoonPlacementDef> moonPlacementDefs;

public:
	// Each appends the position to the group of the ID, making the group on first use.
	void addLand(int id, double angle);
	void addAir(int id, double angleX, double angleY);
	void addStar(int id, const Double3 &direction);
	void addSun(int id, double bonusLatitude);
	void addMoon(int id, const MoonPlacementDef::Position &position);

	const std::vector<LandPlacementDef> &getLandPlacementDefs() const;
	const std::vector<AirPlacementDef> &getAirPlacementDefs() const;
	const std::vector<StarPlacementDef> &getStarPlacementDefs() const;
	const std::vector<SunPlacementDef> &getSunPlacementDefs() const;
	const std::vector<MoonPlacementDef> &getMoonPlacementDefs() const;
};

#endif
