#ifndef VOXEL_CHASM_WALL_INSTANCE_H
#define VOXEL_CHASM_WALL_INSTANCE_H

// Which of its four sides a chasm voxel shows a wall on. The sides follow the neighbour order of the
// chunk managers: north (x - 1), east (z - 1), south (x + 1), west (z + 1).
struct VoxelChasmWallInstance
{
	int x, y, z;
	bool north, east, south, west;

	VoxelChasmWallInstance()
	{
		this->x = 0;
		this->y = 0;
		this->z = 0;
		this->north = false;
		this->east = false;
		this->south = false;
		this->west = false;
	}

	void init(int x, int y, int z, bool north, bool east, bool south, bool west)
	{
		this->x = x;
		this->y = y;
		this->z = z;
		this->north = north;
		this->east = east;
		this->south = south;
		this->west = west;
	}

	int getFaceCount() const
	{
		return (this->north ? 1 : 0) + (this->east ? 1 : 0) + (this->south ? 1 : 0) + (this->west ? 1 : 0);
	}
};

#endif
