#ifndef ENTITY_NPC_NAME_H
#define ENTITY_NPC_NAME_H

#include <string>

// A display name of at most 63 characters and its terminating zero.
struct EntityNpcName
{
	static constexpr int MAX_LENGTH = 63;

	char name[MAX_LENGTH + 1] = {};

	EntityNpcName() = default;

	// Longer names are cut at MAX_LENGTH characters.
	explicit EntityNpcName(const std::string &text);
};

#endif
