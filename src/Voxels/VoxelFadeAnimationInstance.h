#ifndef VOXEL_FADE_ANIMATION_INSTANCE_H
#define VOXEL_FADE_ANIMATION_INSTANCE_H

// A voxel fading away.
struct VoxelFadeAnimationInstance
{
	int x, y, z;
	double speed; // Per second.
	double percentFaded; // 0..1

	VoxelFadeAnimationInstance()
	{
		this->x = 0;
		this->y = 0;
		this->z = 0;
		this->speed = 0.0;
		this->percentFaded = 0.0;
	}

	void init(int x, int y, int z, double speed, double percentFaded = 0.0)
	{
		this->x = x;
		this->y = y;
		this->z = z;
		this->speed = speed;
		this->percentFaded = percentFaded;
	}

	bool isDoneFading() const
	{
		return this->percentFaded >= 1.0;
	}
};

#endif
