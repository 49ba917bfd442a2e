#include <algorithm>

#include "SyntheticVoxels.h"
#include "VoxelCollisionWorld.h"

#include "debug/Debug.h"

namespace TestKit
{
	VoxelCollisionWorld::VoxelCollisionWorld(double ceilingScale, int maxBodies)
		: physics(maxBodies), ceilingScale(ceilingScale), makeBoxesFromVoxels(true), joinRunsAlongX(false) { }

	VoxelCollisionWorld::~VoxelCollisionWorld()
	{
		this->collisionChunks.recycleAllChunks(this->physics.bodies());
	}

	VoxelChunk &VoxelCollisionWorld::addChunk(const Int2 &position, int height)
	{
		VoxelChunk &chunk = this->voxelChunks.getChunkAtIndex(this->voxelChunks.spawnChunk());
		chunk.init(position, height);
		chunk.addShapeDef(VoxelShapeDefinition());
		chunk.addTraitsDef(VoxelTraitsDefinition());
		this->newPositions.push_back(position);
		this->activePositions.push_back(position);
		if (!this->makeBoxesFromVoxels)
		{
			this->combinedBoxes.setBoxes(position, {});
		}

		return chunk;
	}

	void VoxelCollisionWorld::removeChunk(const Int2 &position)
	{
		this->voxelChunks.recycleChunk(this->voxelChunks.getChunkIndex(position));
		this->activePositions.erase(std::find(this->activePositions.begin(), this->activePositions.end(), position));
		this->freedPositions.push_back(position);
	}

	VoxelChunk &VoxelCollisionWorld::getChunk(const Int2 &position)
	{
		return this->voxelChunks.getChunkAtPosition(position);
	}

	VoxelCollisionWorld::VoxelKind VoxelCollisionWorld::addKind(VoxelChunk &chunk, DovraVoxelType type,
		const VoxelBoxShapeDefinition &box, VoxelShapeScaleType scaleType)
	{
		VoxelShapeDefinition shapeDef;
		shapeDef.type = VoxelShapeType::Box;
		shapeDef.box = box;
		shapeDef.scaleType = scaleType;

		return VoxelKind { chunk.addShapeDef(std::move(shapeDef)), chunk.addTraitsDef(makeTraits(type)) };
	}

	VoxelCollisionWorld::VoxelKind VoxelCollisionWorld::addKindWithCollider(VoxelChunk &chunk, DovraVoxelType type, bool collides)
	{
		VoxelKind kind = VoxelCollisionWorld::addKind(chunk, type);
		VoxelTraitsDefinition traitsDef;
		if (type == DovraVoxelType::TransparentWall)
		{
			traitsDef.initTransparentWall(collides);
		}
		else
		{
			DebugAssert(type == DovraVoxelType::Edge);
			traitsDef.initEdge(VoxelFacing2D::PositiveX, collides);
		}

		kind.traitsDefID = chunk.addTraitsDef(std::move(traitsDef));
		return kind;
	}

	void VoxelCollisionWorld::setVoxel(VoxelChunk &chunk, const Int3 &voxel, const VoxelKind &kind)
	{
		chunk.setShapeDefID(voxel.x, voxel.y, voxel.z, kind.shapeDefID);
		chunk.setTraitsDefID(voxel.x, voxel.y, voxel.z, kind.traitsDefID);
	}

	void VoxelCollisionWorld::update()
	{
		if (this->makeBoxesFromVoxels)
		{
			for (const Int2 &position : this->freedPositions)
			{
				this->combinedBoxes.removeChunk(position);
			}

			for (const Int2 &position : this->activePositions)
			{
				this->combinedBoxes.setBoxesFromVoxels(this->getChunk(position), this->joinRunsAlongX);
			}
		}

		this->collisionChunks.update(1.0 / 60.0, this->getActivePositions(),
			Span<const Int2>(this->newPositions.data(), static_cast<int>(this->newPositions.size())),
			Span<const Int2>(this->freedPositions.data(), static_cast<int>(this->freedPositions.size())), this->ceilingScale,
			this->voxelChunks, this->combinedBoxes, this->physics.system);

		for (const Int2 &position : this->activePositions)
		{
			this->getChunk(position).cleanUp();
		}

		this->newPositions.clear();
		this->freedPositions.clear();
	}

	Span<const Int2> VoxelCollisionWorld::getActivePositions() const
	{
		return Span<const Int2>(this->activePositions.data(), static_cast<int>(this->activePositions.size()));
	}
}
