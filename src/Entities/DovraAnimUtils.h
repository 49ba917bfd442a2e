#ifndef DOVRA_ANIM_UTILS_H
#define DOVRA_ANIM_UTILS_H

#include <string>

#include "utilities/Span.h"

class CharacterClassLibrary;
class ExeData;
class INFFile;
class TextureManager;

struct EntityAnimationDefinition;

// Animation definitions made from the original game's image files and the executable's file name tables.
// Missing or malformed files never end the program: a direction, a state or the whole animation is left out
// with a warning or error line, and the try-functions report whether the animation is usable.
namespace DovraAnimUtils
{
	// View directions of the dynamic entities; directions 6 to 8 mirror the files of 4 to 2.
	constexpr int Directions = 8;

	// Image indices inside a direction's file.
	constexpr int CreatureIdleIndices[] = { 0 };
	constexpr int CreatureLookIndices[] = { 6, 0, 7, 0 };
	constexpr int CreatureWalkIndices[] = { 0, 1, 2, 3, 4, 5 };
	constexpr int HumanIdleIndices[] = { 0 };
	constexpr int HumanWalkIndices[] = { 0, 1, 2, 3, 4, 5 };
	constexpr int CitizenIdleIndices[] = { 6, 7, 8 };
	constexpr int CitizenWalkIndices[] = { 0, 1, 2, 3, 4, 5 };

	constexpr char HumanDeathFilename[] = "DEADBODY.IMG";
	constexpr char PlayerItemDropContainerFilename[] = "EQUIPMEN.IMG";
	constexpr char BowProjectileFilename[] = "ARROW02.CFA";

	// A table of image indices as the state builders take it.
	template <int N> Span<const int> makeIndices(const int (&indices)[N])
	{
		return Span<const int>(indices, N);
	}

	// Sprite scale of a level flat from its "F" flags: bit 2 wins over bit 6.
	double getStaticFlatScale(int flatIndex, const INFFile &inf);

	// Adds one state showing every image of a .INF flat's file. A flat without a usable file name adds
	// nothing and succeeds; a file without metadata is warned about and fails.
	bool tryAddStaticEntityAnimState(int flatIndex, const char *stateName, double secondsPerFrame, bool isLooping, const INFFile &inf,
	                                 TextureManager &textureManager, EntityAnimationDefinition *outAnimDef);

	// "Idle", "Look", "Walk", "Attack" (images 8 to 11 of direction 1) and "Death" (every image of direction 6)
	// of creature ID 1 to 24. False when the attack or death can't be built.
	bool tryMakeDynamicEntityCreatureAnims(int creatureID, const ExeData &exeData, TextureManager &textureManager,
	                                       EntityAnimationDefinition *outAnimDef);

	// "Idle", "Walk", "Attack" and "Death" of a human enemy of the character class (its position in the class
	// library). False when the class is unknown or the attack or death can't be built.
	bool tryMakeDynamicEntityHumanAnims(int charClassID, bool isMale, const CharacterClassLibrary &charClassLibrary, const ExeData &exeData,
	                                    TextureManager &textureManager, EntityAnimationDefinition *outAnimDef);

	// One "Idle" state showing every image of the file at 12 images per second.
	bool tryMakeVfxAnim(const std::string &filename, bool isLooping, bool isTall, TextureManager &textureManager,
	                    EntityAnimationDefinition *outAnimDef);

	// One state of eight direction lists; a direction whose file fails is left out with a warning. The state
	// lasts its first list's keyframes times the seconds per frame.
	void tryAddDynamicEntityCreatureBasicAnimState(int creatureID, const char *stateName, double secondsPerFrame, bool isLooping,
	                                               Span<const int> frameIndices, const ExeData &exeData, TextureManager &textureManager,
	                                               EntityAnimationDefinition *outAnimDef);
	void tryAddDynamicEntityHumanBasicAnimState(int charClassID, bool isMale, const char *stateName, double secondsPerFrame, bool isLooping,
	                                            Span<const int> frameIndices, const CharacterClassLibrary &charClassLibrary,
	                                            const ExeData &exeData, TextureManager &textureManager,
	                                            EntityAnimationDefinition *outAnimDef);
	void tryAddDynamicEntityCitizenBasicAnimState(const char *stateName, double secondsPerFrame, bool isLooping, int fileClimateIndex,
	                                              bool isMale, Span<const int> frameIndices, const ExeData &exeData,
	                                              TextureManager &textureManager, EntityAnimationDefinition *outAnimDef);

	// File name substitutions; each logs an error and leaves the name as it was when it can't apply.
	// The direction (1 to 8) replaces the first '@'.
	bool trySetDynamicEntityFilenameDirection(std::string &filename, int animDirectionID);
	// The three-letter type code replaces the first "XXX".
	bool trySetHumanFilenameType(std::string &filename, const std::string &type);
	// The first character becomes '0' for male and '1' for female.
	bool trySetHumanFilenameGender(std::string &filename, bool isMale);

	// The sprite type index (0 to 6) of a human enemy by the class's armour and magic: the first class whose
	// class number equals charClassID. An unknown class is warned about and gives false.
	bool getHumanEnemyProperties(int charClassID, const CharacterClassLibrary &charClassLibrary, int *outTypeIndex);
} // namespace DovraAnimUtils

#endif
