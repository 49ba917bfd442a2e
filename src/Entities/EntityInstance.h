#ifndef ENTITY_INSTANCE_H
#define ENTITY_INSTANCE_H

#include "Collision/EntityRayCastView.h"
#include "Physics/BodyID.h"

// Handles into the entity chunk manager's component pools; -1 is no component.
using EntityPositionID = int;
using EntityBoundingBoxID = int;
using EntityDirectionID = int;
using EntityAnimationInstanceID = int;
using EntityBehaviorInstanceID = int;
using EntityCombatStateID = int;
using EntitySpellStateID = int;
using EntityNpcNameID = int;
using EntityDialogueStateID = int;
using EntityPaletteIndicesInstanceID = int;
using EntityItemInventoryInstanceID = int;
using EntityLockStateID = int;

// One runtime entity: handles of its components, none shared with another entity.
struct EntityInstance
{
	EntityInstanceID instanceID;
	int defID;
	EntityPositionID positionID; // Always present, like the box and the animation.
	EntityBoundingBoxID bboxID;
	EntityDirectionID directionID;
	EntityAnimationInstanceID animInstID;
	EntityBehaviorInstanceID behaviorInstID;
	EntityCombatStateID combatStateID;
	EntitySpellStateID spellStateID;
	EntityNpcNameID npcNameID;
	EntityDialogueStateID dialogueStateID;
	EntityPaletteIndicesInstanceID paletteIndicesInstID;
	EntityItemInventoryInstanceID itemInventoryInstID;
	EntityLockStateID lockStateID;
	Physics::BodyID physicsBodyID;
	int renderTransformHeapIndex;
	int renderTransformIndex;
	bool isQueuedForDestroy;

	EntityInstance();

	void clear();
};

#endif
