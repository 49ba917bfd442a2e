#include <string>

#include "CollisionChunk.h"
#include "Physics/BodyInterface.h"

#include "debug/Debug.h"

CollisionChunk::CollisionChunk()
{
	this->wallCompoundBodyID = Physics::INVALID_BODY_ID;
	this->doorCompoundBodyID = Physics::INVALID_BODY_ID;
	this->sensorCompoundBodyID = Physics::INVALID_BODY_ID;
}

void CollisionChunk::init(const Int2 &position, int height)
{
	Chunk::init(position, height);

	this->shapeDefs.clear();
	this->shapeDefs.emplace_back(CollisionShapeDefinition());
	this->shapeMappings.clear();
	this->shapeMappings.emplace(0, 0);

	this->shapeDefIDs.init(Chunk::WIDTH, height, Chunk::DEPTH);
	this->shapeDefIDs.fill(0);
	this->enabledColliders.init(Chunk::WIDTH, height, Chunk::DEPTH);
	this->enabledColliders.fill(false);

	this->wallCompoundBodyID = Physics::INVALID_BODY_ID;
	this->doorCompoundBodyID = Physics::INVALID_BODY_ID;
	this->sensorCompoundBodyID = Physics::INVALID_BODY_ID;
}

void CollisionChunk::clear()
{
	Chunk::clear();
	this->shapeDefs.clear();
	this->shapeMappings.clear();
	this->shapeDefIDs.clear();
	this->enabledColliders.clear();

	DebugAssert(this->wallCompoundBodyID == Physics::INVALID_BODY_ID);
	DebugAssert(this->doorCompoundBodyID == Physics::INVALID_BODY_ID);
	DebugAssert(this->sensorCompoundBodyID == Physics::INVALID_BODY_ID);
}

int CollisionChunk::getCollisionShapeDefCount() const
{
	return static_cast<int>(this->shapeDefs.size());
}

const CollisionShapeDefinition &CollisionChunk::getCollisionShapeDef(CollisionShapeDefID id) const
{
	DebugAssertIndex(id, static_cast<int>(this->shapeDefs.size()));
	return this->shapeDefs[id];
}

CollisionChunk::CollisionShapeDefID CollisionChunk::addCollisionShapeDef(const CollisionShapeDefinition &def)
{
	this->shapeDefs.emplace_back(def);
	return static_cast<CollisionShapeDefID>(this->shapeDefs.size()) - 1;
}

bool CollisionChunk::tryGetCollisionShapeMapping(VoxelShapeDefID voxelShapeDefID, CollisionShapeDefID *outID) const
{
	const auto iter = this->shapeMappings.find(voxelShapeDefID);
	if (iter == this->shapeMappings.end())
	{
		return false;
	}

	*outID = iter->second;
	return true;
}

void CollisionChunk::addCollisionShapeMapping(VoxelShapeDefID voxelShapeDefID, CollisionShapeDefID collisionShapeDefID)
{
	DebugAssertIndex(collisionShapeDefID, static_cast<int>(this->shapeDefs.size()));
	const bool inserted = this->shapeMappings.emplace(voxelShapeDefID, collisionShapeDefID).second;
	DebugAssert(inserted);
}

CollisionChunk::CollisionShapeDefID CollisionChunk::getCollisionShapeDefID(int x, int y, int z) const
{
	return this->shapeDefIDs.get(x, y, z);
}

void CollisionChunk::setCollisionShapeDefID(int x, int y, int z, CollisionShapeDefID id)
{
	this->shapeDefIDs.set(x, y, z, id);
}

bool CollisionChunk::isColliderEnabled(int x, int y, int z) const
{
	return this->enabledColliders.get(x, y, z);
}

void CollisionChunk::setColliderEnabled(int x, int y, int z, bool enabled)
{
	this->enabledColliders.set(x, y, z, enabled);
}

Physics::BodyID &CollisionChunk::getCompoundBodyIDRef(CompoundShapeCategory category)
{
	switch (category)
	{
	case CompoundShapeCategory::Wall:
		return this->wallCompoundBodyID;
	case CompoundShapeCategory::Door:
		return this->doorCompoundBodyID;
	case CompoundShapeCategory::Sensor:
		return this->sensorCompoundBodyID;
	default:
		DebugCrash("Unhandled return: " + std::to_string(static_cast<int>(category)));
	}
}

Physics::BodyID CollisionChunk::getCompoundBodyID(CompoundShapeCategory category) const
{
	return const_cast<CollisionChunk*>(this)->getCompoundBodyIDRef(category);
}

void CollisionChunk::setCompoundBodyID(CompoundShapeCategory category, Physics::BodyID bodyID)
{
	this->getCompoundBodyIDRef(category) = bodyID;
}

void CollisionChunk::freePhysicsCompoundBody(CompoundShapeCategory category, Physics::BodyInterface &bodyInterface)
{
	Physics::BodyID &bodyID = this->getCompoundBodyIDRef(category);
	if (bodyID != Physics::INVALID_BODY_ID)
	{
		bodyInterface.RemoveBody(bodyID);
		bodyInterface.DestroyBody(bodyID);
		bodyID = Physics::INVALID_BODY_ID;
	}
}

void CollisionChunk::freePhysicsCompoundBodies(Physics::BodyInterface &bodyInterface)
{
	this->freePhysicsCompoundBody(CompoundShapeCategory::Wall, bodyInterface);
	this->freePhysicsCompoundBody(CompoundShapeCategory::Door, bodyInterface);
	this->freePhysicsCompoundBody(CompoundShapeCategory::Sensor, bodyInterface);
}
