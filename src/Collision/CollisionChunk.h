#ifndef COLLISION_CHUNK_H
#define COLLISION_CHUNK_H

#include <unordered_map>
#include <vector>

#include "CollisionShapeDefinition.h"
#include "CompoundShapeCategory.h"
#include "Physics/BodyID.h"
#include "World/Chunk.h"

#include "utilities/Buffer3D.h"

namespace Physics
{
	class BodyInterface;
}

// The collision side of one voxel chunk: which collision shape each voxel has and whether its collider is
// enabled, plus up to three static bodies built from the chunk's combined boxes. The bodies belong to the
// physics system; the chunk must free them before it is recycled.
class CollisionChunk final : public Chunk
{
public:
	using CollisionShapeDefID = int;
	using VoxelShapeDefID = int;
private:
	std::vector<CollisionShapeDefinition> shapeDefs;
	std::unordered_map<VoxelShapeDefID, CollisionShapeDefID> shapeMappings; // Kept for the chunk's lifetime.
	Buffer3D<CollisionShapeDefID> shapeDefIDs;
	Buffer3D<bool> enabledColliders;
	Physics::BodyID &getCompoundBodyIDRef(CompoundShapeCategory category);
public:
	Physics::BodyID wallCompoundBodyID;
	Physics::BodyID doorCompoundBodyID;
	Physics::BodyID sensorCompoundBodyID;

	CollisionChunk();

	// Every voxel gets the empty shape (ID 0, which the empty voxel shape maps to) with its collider disabled.
	void init(const Int2 &position, int height);

	// Back to the pooled state. The bodies must already be freed.
	void clear();

	int getCollisionShapeDefCount() const;
	const CollisionShapeDefinition &getCollisionShapeDef(CollisionShapeDefID id) const;
	CollisionShapeDefID addCollisionShapeDef(const CollisionShapeDefinition &def);

	// False, with the output untouched, when the voxel shape has no collision shape yet.
	bool tryGetCollisionShapeMapping(VoxelShapeDefID voxelShapeDefID, CollisionShapeDefID *outID) const;
	void addCollisionShapeMapping(VoxelShapeDefID voxelShapeDefID, CollisionShapeDefID collisionShapeDefID);

	CollisionShapeDefID getCollisionShapeDefID(int x, int y, int z) const;
	void setCollisionShapeDefID(int x, int y, int z, CollisionShapeDefID id);

	bool isColliderEnabled(int x, int y, int z) const;
	void setColliderEnabled(int x, int y, int z, bool enabled);

	Physics::BodyID getCompoundBodyID(CompoundShapeCategory category) const;
	void setCompoundBodyID(CompoundShapeCategory category, Physics::BodyID bodyID);

	// Removes and destroys the category's body, if it exists, and forgets it.
	void freePhysicsCompoundBody(CompoundShapeCategory category, Physics::BodyInterface &bodyInterface);

	// The same for the wall, door and sensor bodies, in this order.
	void freePhysicsCompoundBodies(Physics::BodyInterface &bodyInterface);
};

#endif
