#ifndef WEAPON_ANIMATION_DEFINITION_H
#define WEAPON_ANIMATION_DEFINITION_H

#include <array>

#include "Assets/TextureAsset.h"

struct WeaponAnimationDefinitionState
{
	static constexpr int MAX_NAME_LENGTH = 32; // With the terminating zero.

	char name[MAX_NAME_LENGTH];
	double seconds; // One pass through the state's frames.
	int framesIndex;
	int frameCount;

	WeaponAnimationDefinitionState();
};

struct WeaponAnimationDefinitionFrame
{
	TextureAsset textureAsset;
	int width, height;    // Texels.
	int xOffset, yOffset; // Screen position of the image's top left corner.

	WeaponAnimationDefinitionFrame();
};

// The first-person animation of one weapon (or bare hands): named states, each a run of frames in the
// order they were added. Fixed capacity, like the entity animations.
struct WeaponAnimationDefinition
{
	static constexpr int MAX_STATES = 12;
	static constexpr int MAX_FRAMES = 64;

	std::array<WeaponAnimationDefinitionState, MAX_STATES> states;
	int stateCount;
	std::array<WeaponAnimationDefinitionFrame, MAX_FRAMES> frames;
	int frameCount;

	WeaponAnimationDefinition();

	// Logs an error and returns -1 for an empty name, negative seconds or a full definition.
	int addState(const char *name, double seconds);

	// Appends a frame to the state, which must be the last one added. Logs an error and adds nothing for a bad
	// state index or a full definition.
	void addFrame(int stateIndex, TextureAsset &&textureAsset, int width, int height, int xOffset, int yOffset);

	// The first state whose name matches ignoring letter case.
	bool tryGetStateIndex(const char *name, int *outStateIndex) const;
};

#endif
