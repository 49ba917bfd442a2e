#ifndef ENTITY_ANIMATION_DEFINITION_H
#define ENTITY_ANIMATION_DEFINITION_H

#include <array>
#include <optional>

#include "Assets/TextureAsset.h"

struct EntityAnimationDefinitionState
{
	static constexpr int MAX_NAME_LENGTH = 32; // With the terminating zero.

	char name[MAX_NAME_LENGTH];
	double seconds; // One pass through the state, not per frame.
	int keyframeListsIndex;
	int keyframeListCount; // One per distinct view angle.
	bool isLooping;

	EntityAnimationDefinitionState();
};

struct EntityAnimationDefinitionKeyframeList
{
	int keyframesIndex;
	int keyframeCount;
	bool isMirrored;

	EntityAnimationDefinitionKeyframeList();
};

struct EntityAnimationDefinitionKeyframe
{
	TextureAsset textureAsset;
	double width, height; // World units; 128 texels make one.
	int linearizedIndex; // Position of the keyframe's texture in the entity's list; -1 until numbered.

	EntityAnimationDefinitionKeyframe();
};

// Named states, each with one keyframe list per view angle. Fixed capacity so that definitions copy into
// entity definitions without allocating beyond the texture names. A state's lists follow it and a list's
// keyframes follow the list, because builders add them in that order.
struct EntityAnimationDefinition
{
	static constexpr int MAX_STATES = 8;
	static constexpr int MAX_KEYFRAME_LISTS = 64;
	static constexpr int MAX_KEYFRAMES = 128;

	std::array<EntityAnimationDefinitionState, MAX_STATES> states;
	int stateCount;
	std::array<EntityAnimationDefinitionKeyframeList, MAX_KEYFRAME_LISTS> keyframeLists;
	int keyframeListCount;
	std::array<EntityAnimationDefinitionKeyframe, MAX_KEYFRAMES> keyframes;
	int keyframeCount;
	char initialStateName[EntityAnimationDefinitionState::MAX_NAME_LENGTH];

	EntityAnimationDefinition();

	// Each logs an error and returns -1 (or adds nothing) when the input is bad or the definition is full.
	int addState(const char *name, double seconds, bool isLooping);
	int addKeyframeList(int stateIndex, bool isMirrored);
	void addKeyframe(int keyframeListIndex, TextureAsset &&textureAsset, double width, double height);

	void setInitialStateName(const char *name);

	// First state whose name matches ignoring letter case.
	std::optional<int> findStateIndex(const char *name) const;

	// Numbers the keyframes state by state, list by list.
	void populateLinearizedIndices();

	// Linearised indices are derived and not compared.
	bool operator==(const EntityAnimationDefinition &other) const;
};

#endif
