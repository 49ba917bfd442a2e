#include "EntityInstance.h"

EntityInstance::EntityInstance()
{
	this->clear();
}

void EntityInstance::clear()
{
	this->instanceID = -1;
	this->defID = -1;
	this->positionID = -1;
	this->bboxID = -1;
	this->directionID = -1;
	this->animInstID = -1;
	this->behaviorInstID = -1;
	this->combatStateID = -1;
	this->spellStateID = -1;
	this->npcNameID = -1;
	this->dialogueStateID = -1;
	this->paletteIndicesInstID = -1;
	this->itemInventoryInstID = -1;
	this->lockStateID = -1;
	this->physicsBodyID = Physics::INVALID_BODY_ID;
	this->renderTransformHeapIndex = -1;
	this->renderTransformIndex = -1;
	this->isQueuedForDestroy = false;
}
