#include "PhysicsWorld.h"

#include "Physics/Body.h"
#include "Physics/CapsuleShapeSettings.h"

#include "debug/Debug.h"

namespace TestKit
{
	PhysicsWorld::PhysicsWorld(int maxBodies)
	{
		this->system.Init(maxBodies, this->broadPhaseLayerInterface, this->objectVsBroadPhaseLayerFilter, this->objectLayerPairFilter);
	}

	Physics::BodyInterface &PhysicsWorld::bodies()
	{
		return this->system.GetBodyInterface();
	}

	void PhysicsWorld::runFrames(int frameCount)
	{
		for (int i = 0; i < frameCount; i++)
		{
			this->system.Update(1.0f / 60.0f, 4);
		}
	}

	Physics::ShapeRef PhysicsWorld::makeVoxelFloorShape(int x0, int z0, int x1, int z1, float top)
	{
		Physics::StaticCompoundShapeSettings settings;
		const Physics::BoxShapeSettings box(Physics::Vec3(0.5f, 0.5f, 0.5f), 0.02f);
		for (int z = z0; z <= z1; z++)
		{
			for (int x = x0; x <= x1; x++)
			{
				settings.AddShape(Physics::Vec3(x + 0.5f, top - 0.5f, z + 0.5f), Physics::Quat::sIdentity(), box);
			}
		}

		const Physics::ShapeResult result = settings.Create();
		DebugAssert(result.IsValid());
		return result.Get();
	}

	Physics::ShapeRef PhysicsWorld::makeCapsuleShape()
	{
		const Physics::ShapeResult result = Physics::CapsuleShapeSettings(0.038281247f, 0.2f).Create();
		DebugAssert(result.IsValid());
		return result.Get();
	}

	Physics::BodyID PhysicsWorld::addStatic(const Physics::ShapeRef &shape, Physics::ObjectLayer layer, bool isSensor)
	{
		Physics::BodyCreationSettings settings(shape, Physics::Vec3(), Physics::Quat::sIdentity(), Physics::MotionType::Static, layer);
		settings.isSensor = isSensor;
		return this->bodies().CreateAndAddBody(settings, Physics::Activation::Activate);
	}

	Physics::BodyID PhysicsWorld::addDynamic(const Physics::ShapeRef &shape, const Physics::Vec3 &position, Physics::ObjectLayer layer,
		float gravityFactor)
	{
		Physics::BodyCreationSettings settings(shape, position, Physics::Quat::sIdentity(), Physics::MotionType::Dynamic, layer);
		settings.gravityFactor = gravityFactor;
		settings.linearDamping = 0.0f;
		settings.allowedDOFs = Physics::AllowedDOFs::TranslationX | Physics::AllowedDOFs::TranslationY | Physics::AllowedDOFs::TranslationZ;
		return this->bodies().CreateAndAddBody(settings, Physics::Activation::Activate);
	}

	void RecordingContactListener::OnContactAdded(const Physics::Body &body1, const Physics::Body &body2,
		const Physics::ContactManifold &manifold)
	{
		this->added.push_back(Added { body1.GetID(), body2.GetID(), manifold, body1.GetSubShapeCenter(manifold.subShapeID1),
			body2.GetSubShapeCenter(manifold.subShapeID2) });
	}

	void RecordingContactListener::OnContactPersisted(const Physics::Body&, const Physics::Body&, const Physics::ContactManifold&)
	{
		this->persistedCount++;
	}

	void RecordingContactListener::OnContactRemoved(const Physics::SubShapeIDPair &subShapePair)
	{
		this->removed.push_back(subShapePair);
	}

	int RecordingContactListener::countAdded(Physics::BodyID a, Physics::BodyID b) const
	{
		int count = 0;
		for (const Added &contact : this->added)
		{
			if (((contact.bodyID1 == a) && (contact.bodyID2 == b)) || ((contact.bodyID1 == b) && (contact.bodyID2 == a)))
			{
				count++;
			}
		}

		return count;
	}

	int RecordingContactListener::countRemoved(Physics::BodyID a, Physics::BodyID b) const
	{
		int count = 0;
		for (const Physics::SubShapeIDPair &pair : this->removed)
		{
			if (((pair.bodyID1 == a) && (pair.bodyID2 == b)) || ((pair.bodyID1 == b) && (pair.bodyID2 == a)))
			{
				count++;
			}
		}

		return count;
	}
}
