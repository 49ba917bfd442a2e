#ifndef VOXEL_DOOR_ANIMATION_INSTANCE_H
#define VOXEL_DOOR_ANIMATION_INSTANCE_H

// A door that is moving or standing open.
struct VoxelDoorAnimationInstance
{
	enum class StateType
	{
		Closed = 0,
		Opening = 1,
		Open = 2,
		Closing = 3
	};

	int x, y, z;
	double speed; // Fraction of the full opening per second.
	double percentOpen; // 0..1
	StateType stateType;

	VoxelDoorAnimationInstance()
	{
		this->x = 0;
		this->y = 0;
		this->z = 0;
		this->speed = 0.0;
		this->percentOpen = 0.0;
		this->stateType = StateType::Closed;
	}

	void init(int x, int y, int z, double speed, double percentOpen, StateType stateType)
	{
		this->x = x;
		this->y = y;
		this->z = z;
		this->speed = speed;
		this->percentOpen = percentOpen;
		this->stateType = stateType;
	}

	// A door that starts opening from closed.
	void initOpening(int x, int y, int z, double speed)
	{
		this->init(x, y, z, speed, 0.0, StateType::Opening);
	}
};

#endif
