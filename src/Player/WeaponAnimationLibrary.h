#ifndef WEAPON_ANIMATION_LIBRARY_H
#define WEAPON_ANIMATION_LIBRARY_H

#include <unordered_map>

#include "WeaponAnimationDefinition.h"

#include "utilities/Singleton.h"

class ExeData;
class TextureManager;

// The first-person animation of bare hands (ID -1), of every melee weapon (its weapon ID, 0 to 15) and of the
// two bows (16 and 17). Filled once at start-up and only read afterwards.
class WeaponAnimationLibrary : public Singleton<WeaponAnimationLibrary>
{
private:
	std::unordered_map<int, WeaponAnimationDefinition> animDefs;

public:
	virtual ~WeaponAnimationLibrary() = default;

	// Replaces the definitions with those built from the executable's weapon files. A file without metadata
	// gives a definition without states; images the file lacks, or that have no screen offset, are error lines
	// and left out of their states.
	void init(const ExeData &exeData, TextureManager &textureManager);

	const WeaponAnimationDefinition &getDefinition(int weaponAnimDefID) const; // A missing ID is fatal.
};

#endif
