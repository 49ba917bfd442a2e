#ifndef SOFTWARE_MATERIAL_INSTANCE_H
#define SOFTWARE_MATERIAL_INSTANCE_H

// The per-draw values of a material.
struct SoftwareMaterialInstance
{
	double meshLightPercent;
	double texCoordAnimPercent;

	SoftwareMaterialInstance()
	{
		this->meshLightPercent = 0.0;
		this->texCoordAnimPercent = 0.0;
	}
};

#endif
