#ifndef DOVRA_ANIM_UTILS_H
#define DOVRA_ANIM_UTILS_H

#include <functional>

class BinaryAssetLibrary;
class CharacterClassLibrary;
class ExeData;
class INFFile;
class TextureManager;

struct EntityAnimationDefinition;

// Animation definitions made from the original game's image files.
namespace DovraAnimUtils
{
	// Sprite scale of a level flat from its "F" flags: bit 2 wins over bit 6.
	double getStaticFlatScale(int flatIndex, const INFFile &inf);

	// Adds one state showing every image of a .INF flat's file. A flat without a usable file name adds
	// nothing and succeeds; a file without metadata is warned about and fails.
	bool tryAddStaticEntityAnimState(int flatIndex, const char *stateName, double secondsPerFrame, bool isLooping,
		const INFFile &inf, TextureManager &textureManager, EntityAnimationDefinition *outAnimDef);

	// Builders of the creatures' and human enemies' eight-direction animations. They come with the entity
	// animation library, which installs them at start-up; until then these warn and fail, so that a level's
	// creature or human-enemy flat is skipped rather than shown wrong.
	using CreatureAnimsBuilder = std::function<bool(int creatureID, const ExeData &exeData, TextureManager &textureManager,
		EntityAnimationDefinition *outAnimDef)>;
	using HumanAnimsBuilder = std::function<bool(int charClassID, bool isMale, const CharacterClassLibrary &charClassLibrary,
		const BinaryAssetLibrary &binaryAssetLibrary, TextureManager &textureManager, EntityAnimationDefinition *outAnimDef)>;

	void setDynamicAnimsBuilders(CreatureAnimsBuilder creatureBuilder, HumanAnimsBuilder humanBuilder);

	// Creature ID 1 to 24.
	bool tryMakeDynamicEntityCreatureAnims(int creatureID, const ExeData &exeData, TextureManager &textureManager,
		EntityAnimationDefinition *outAnimDef);
	bool tryMakeDynamicEntityHumanAnims(int charClassID, bool isMale, const CharacterClassLibrary &charClassLibrary,
		const BinaryAssetLibrary &binaryAssetLibrary, TextureManager &textureManager, EntityAnimationDefinition *outAnimDef);
}

#endif
