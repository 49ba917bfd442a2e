#ifndef ENTITY_DIALOGUE_STATE_H
#define ENTITY_DIALOGUE_STATE_H

struct EntityDialogueState
{
	bool isMale = false;
	bool greeted = false; // Set by the first who-are-you answer.
};

#endif
