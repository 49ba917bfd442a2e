#ifndef RAY_CAST_HIT_H
#define RAY_CAST_HIT_H

#include <limits>

#include "EntityRayCastView.h"
#include "RayCastHitType.h"
#include "Math/Vector3f.h"
#include "Voxels/VoxelFacing3D.h"
#include "World/CoordInt3.h"

// The first thing a ray cast meets: a voxel's collision box or an entity's sprite.
struct RayCastHit
{
	struct VoxelHit
	{
		CoordInt3 voxel;
		VoxelFacing3D facing; // The face the ray entered the voxel through.
	};

	struct EntityHit
	{
		EntityInstanceID id;
	};

	static constexpr VoxelFacing3D NO_FACING = static_cast<VoxelFacing3D>(-1);

	double t; // Distance from the ray start along the unit direction; +infinity when nothing was hit.
	Double3 point; // World point.
	RayCastHitType type;
	VoxelHit voxelHit; // All zero and NO_FACING for an entity hit.
	EntityHit entityHit; // Untouched by a voxel hit.

	RayCastHit()
	{
		this->t = 0.0;
		this->type = RayCastHitType::None;
		this->voxelHit.facing = NO_FACING;
		this->entityHit.id = -1;
	}

	bool isHit() const
	{
		return this->t < std::numeric_limits<double>::infinity();
	}
};

#endif
