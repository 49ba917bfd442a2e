#include <cstring>
#include <string>
#include <utility>

#include "WeaponAnimationDefinition.h"

#include "Entities/AnimationStateChecks.h"

#include "debug/Debug.h"
#include "utilities/String.h"

WeaponAnimationDefinitionState::WeaponAnimationDefinitionState()
{
	std::memset(this->name, 0, sizeof(this->name));
	this->seconds = 0.0;
	this->framesIndex = 0;
	this->frameCount = 0;
}

WeaponAnimationDefinitionFrame::WeaponAnimationDefinitionFrame()
{
	this->width = 0;
	this->height = 0;
	this->xOffset = 0;
	this->yOffset = 0;
}

WeaponAnimationDefinition::WeaponAnimationDefinition()
{
	this->stateCount = 0;
	this->frameCount = 0;
}

int WeaponAnimationDefinition::addState(const char *name, double seconds)
{
	if (!AnimationStateChecks::canAddState(name, seconds, this->stateCount, MAX_STATES))
	{
		return -1;
	}

	const int stateIndex = this->stateCount;
	WeaponAnimationDefinitionState &state = this->states[stateIndex];
	std::strncpy(state.name, name, WeaponAnimationDefinitionState::MAX_NAME_LENGTH - 1);
	state.name[WeaponAnimationDefinitionState::MAX_NAME_LENGTH - 1] = '\0';
	state.seconds = seconds;
	state.framesIndex = this->frameCount;
	state.frameCount = 0;
	this->stateCount++;
	return stateIndex;
}

void WeaponAnimationDefinition::addFrame(int stateIndex, TextureAsset &&textureAsset, int width, int height, int xOffset, int yOffset)
{
	if ((stateIndex < 0) || (stateIndex >= this->stateCount))
	{
		DebugLogError("Invalid state index " + std::to_string(stateIndex) + ".");
		return;
	}

	if (this->frameCount >= MAX_FRAMES)
	{
		DebugLogError("Can't add any more animation frames.");
		return;
	}

	WeaponAnimationDefinitionFrame &frame = this->frames[this->frameCount];
	frame.textureAsset = std::move(textureAsset);
	frame.width = width;
	frame.height = height;
	frame.xOffset = xOffset;
	frame.yOffset = yOffset;
	this->states[stateIndex].frameCount++;
	this->frameCount++;
}

bool WeaponAnimationDefinition::tryGetStateIndex(const char *name, int *outStateIndex) const
{
	if (String::isNullOrEmpty(name))
	{
		return false;
	}

	for (int i = 0; i < this->stateCount; i++)
	{
		if (String::caseInsensitiveEquals(this->states[i].name, name))
		{
			*outStateIndex = i;
			return true;
		}
	}

	return false;
}
