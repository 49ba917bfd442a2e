#ifndef ENTITY_SPELL_STATE_H
#define ENTITY_SPELL_STATE_H

// The spell a spell effect carries.
struct EntitySpellState
{
	int spellIndex = -1;
};

#endif
