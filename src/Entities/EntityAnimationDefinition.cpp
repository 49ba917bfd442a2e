#include <cctype>
#include <cstring>
#include <string>
#include <utility>

#include "AnimationStateChecks.h"
#include "EntityAnimationDefinition.h"

#include "debug/Debug.h"

namespace
{
	void copyName(const char *name, char *outName)
	{
		std::strncpy(outName, name, EntityAnimationDefinitionState::MAX_NAME_LENGTH - 1);
		outName[EntityAnimationDefinitionState::MAX_NAME_LENGTH - 1] = '\0';
	}

	bool namesEqualIgnoringCase(const char *a, const char *b)
	{
		const size_t length = std::strlen(a);
		if (length != std::strlen(b))
		{
			return false;
		}

		for (size_t i = 0; i < length; i++)
		{
			if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
			{
				return false;
			}
		}

		return true;
	}
}

EntityAnimationDefinitionState::EntityAnimationDefinitionState()
{
	std::memset(this->name, 0, sizeof(this->name));
	this->seconds = 0.0;
	this->keyframeListsIndex = 0;
	this->keyframeListCount = 0;
	this->isLooping = false;
}

EntityAnimationDefinitionKeyframeList::EntityAnimationDefinitionKeyframeList()
{
	this->keyframesIndex = 0;
	this->keyframeCount = 0;
	this->isMirrored = false;
}

EntityAnimationDefinitionKeyframe::EntityAnimationDefinitionKeyframe()
{
	this->width = 0.0;
	this->height = 0.0;
	this->linearizedIndex = -1;
}

EntityAnimationDefinition::EntityAnimationDefinition()
{
	this->stateCount = 0;
	this->keyframeListCount = 0;
	this->keyframeCount = 0;
	std::memset(this->initialStateName, 0, sizeof(this->initialStateName));
}

int EntityAnimationDefinition::addState(const char *name, double seconds, bool isLooping)
{
	if (!AnimationStateChecks::canAddState(name, seconds, this->stateCount, MAX_STATES))
	{
		return -1;
	}

	const int stateIndex = this->stateCount;
	EntityAnimationDefinitionState &state = this->states[stateIndex];
	copyName(name, state.name);
	state.seconds = seconds;
	state.keyframeListsIndex = this->keyframeListCount;
	state.keyframeListCount = 0;
	state.isLooping = isLooping;
	this->stateCount++;
	return stateIndex;
}

int EntityAnimationDefinition::addKeyframeList(int stateIndex, bool isMirrored)
{
	if ((stateIndex < 0) || (stateIndex >= this->stateCount))
	{
		DebugLogError("Invalid state index " + std::to_string(stateIndex) + ".");
		return -1;
	}

	if (this->keyframeListCount >= MAX_KEYFRAME_LISTS)
	{
		DebugLogError("Can't add any more animation keyframe lists.");
		return -1;
	}

	const int listIndex = this->keyframeListCount;
	EntityAnimationDefinitionKeyframeList &keyframeList = this->keyframeLists[listIndex];
	keyframeList.keyframesIndex = this->keyframeCount;
	keyframeList.keyframeCount = 0;
	keyframeList.isMirrored = isMirrored;
	this->states[stateIndex].keyframeListCount++;
	this->keyframeListCount++;
	return listIndex;
}

void EntityAnimationDefinition::addKeyframe(int keyframeListIndex, TextureAsset &&textureAsset, double width, double height)
{
	if ((keyframeListIndex < 0) || (keyframeListIndex >= this->keyframeListCount))
	{
		DebugLogError("Invalid keyframe list index " + std::to_string(keyframeListIndex) + ".");
		return;
	}

	if (this->keyframeCount >= MAX_KEYFRAMES)
	{
		DebugLogError("Can't add any more animation keyframes.");
		return;
	}

	EntityAnimationDefinitionKeyframe &keyframe = this->keyframes[this->keyframeCount];
	keyframe.textureAsset = std::move(textureAsset);
	keyframe.width = width;
	keyframe.height = height;
	keyframe.linearizedIndex = -1;
	this->keyframeLists[keyframeListIndex].keyframeCount++;
	this->keyframeCount++;
}

void EntityAnimationDefinition::setInitialStateName(const char *name)
{
	copyName(name, this->initialStateName);
}

std::optional<int> EntityAnimationDefinition::findStateIndex(const char *name) const
{
	if ((name == nullptr) || (name[0] == '\0'))
	{
		return std::nullopt;
	}

	for (int i = 0; i < this->stateCount; i++)
	{
		if (namesEqualIgnoringCase(this->states[i].name, name))
		{
			return i;
		}
	}

	return std::nullopt;
}

void EntityAnimationDefinition::populateLinearizedIndices()
{
	int linearizedIndex = 0;
	for (int stateIndex = 0; stateIndex < this->stateCount; stateIndex++)
	{
		const EntityAnimationDefinitionState &state = this->states[stateIndex];
		for (int i = 0; i < state.keyframeListCount; i++)
		{
			const EntityAnimationDefinitionKeyframeList &keyframeList = this->keyframeLists[state.keyframeListsIndex + i];
			for (int j = 0; j < keyframeList.keyframeCount; j++)
			{
				this->keyframes[keyframeList.keyframesIndex + j].linearizedIndex = linearizedIndex;
				linearizedIndex++;
			}
		}
	}
}

bool EntityAnimationDefinition::operator==(const EntityAnimationDefinition &other) const
{
	if (this == &other)
	{
		return true;
	}

	if ((this->stateCount != other.stateCount) || (this->keyframeListCount != other.keyframeListCount) ||
		(this->keyframeCount != other.keyframeCount))
	{
		return false;
	}

	for (int i = 0; i < this->stateCount; i++)
	{
		const EntityAnimationDefinitionState &a = this->states[i];
		const EntityAnimationDefinitionState &b = other.states[i];
		if ((std::strncmp(a.name, b.name, EntityAnimationDefinitionState::MAX_NAME_LENGTH) != 0) || (a.seconds != b.seconds) ||
			(a.keyframeListsIndex != b.keyframeListsIndex) || (a.keyframeListCount != b.keyframeListCount) ||
			(a.isLooping != b.isLooping))
		{
			return false;
		}
	}

	for (int i = 0; i < this->keyframeListCount; i++)
	{
		const EntityAnimationDefinitionKeyframeList &a = this->keyframeLists[i];
		const EntityAnimationDefinitionKeyframeList &b = other.keyframeLists[i];
		if ((a.keyframesIndex != b.keyframesIndex) || (a.keyframeCount != b.keyframeCount) || (a.isMirrored != b.isMirrored))
		{
			return false;
		}
	}

	for (int i = 0; i < this->keyframeCount; i++)
	{
		const EntityAnimationDefinitionKeyframe &a = this->keyframes[i];
		const EntityAnimationDefinitionKeyframe &b = other.keyframes[i];
		if ((a.textureAsset != b.textureAsset) || (a.width != b.width) || (a.height != b.height))
		{
			return false;
		}
	}

	return std::strncmp(this->initialStateName, other.initialStateName, EntityAnimationDefinitionState::MAX_NAME_LENGTH) == 0;
}
