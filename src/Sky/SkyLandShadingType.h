#ifndef SKY_LAND_SHADING_TYPE_H
#define SKY_LAND_SHADING_TYPE_H

enum class SkyLandShadingType
{
	Ambient = 0, // Darkens with the time of day like the rest of the scene.
	Bright = 1   // Lit regardless of the time of day.
};

#endif
