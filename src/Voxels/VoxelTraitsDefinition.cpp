#include "VoxelTraitsDefinition.h"

#include "debug/Debug.h"

VoxelTraitsDefinition::VoxelTraitsDefinition()
{
	this->type = DovraVoxelType::None;
	this->floor = { false };
	this->transparentWall = { false };
	this->edge = { VoxelFacing2D::PositiveX, false };
	this->chasm = { DovraChasmType::Dry };
}

void VoxelTraitsDefinition::initGeneral(DovraVoxelType type)
{
	DebugAssert(type != DovraVoxelType::Floor);
	DebugAssert(type != DovraVoxelType::TransparentWall);
	DebugAssert(type != DovraVoxelType::Edge);
	DebugAssert(type != DovraVoxelType::Chasm);
	*this = VoxelTraitsDefinition();
	this->type = type;
}

void VoxelTraitsDefinition::initFloor(bool isWildWallColored)
{
	*this = VoxelTraitsDefinition();
	this->type = DovraVoxelType::Floor;
	this->floor.isWildWallColored = isWildWallColored;
}

void VoxelTraitsDefinition::initTransparentWall(bool collides)
{
	*this = VoxelTraitsDefinition();
	this->type = DovraVoxelType::TransparentWall;
	this->transparentWall.collides = collides;
}

void VoxelTraitsDefinition::initEdge(VoxelFacing2D facing, bool collides)
{
	*this = VoxelTraitsDefinition();
	this->type = DovraVoxelType::Edge;
	this->edge.facing = facing;
	this->edge.collides = collides;
}

void VoxelTraitsDefinition::initChasm(DovraChasmType chasmType)
{
	*this = VoxelTraitsDefinition();
	this->type = DovraVoxelType::Chasm;
	this->chasm.type = chasmType;
}

bool VoxelTraitsDefinition::hasType(DovraVoxelType type) const
{
	return this->type == type;
}
