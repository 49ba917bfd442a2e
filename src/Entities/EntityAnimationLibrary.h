#ifndef ENTITY_ANIMATION_LIBRARY_H
#define ENTITY_ANIMATION_LIBRARY_H

#include <optional>
#include <vector>

#include "EntityAnimationDefinition.h"
#include "EntityDefinitionType.h"

#include "utilities/Singleton.h"

class CharacterClassLibrary;
class ExeData;
class TextureManager;

// The animations of every entity that doesn't depend on a level, built once at start-up: creatures, human
// enemies of every class in both sexes, citizens of every climate, the player's item-drop container and the
// visual effects. An animation definition ID is a position in the definitions and never changes.
class EntityAnimationLibrary : public Singleton<EntityAnimationLibrary>
{
public:
	static constexpr int CLIMATE_COUNT = 3;
	static constexpr int SPELL_VFX_COUNT = 12; // Projectiles, and explosions.
	static constexpr int MELEE_STRIKE_VFX_COUNT = 3;

	struct CreatureEntry
	{
		int creatureIndex; // 0 to 23.
		int defID;
	};

	struct HumanEnemyEntry
	{
		bool male;
		int charClassID;
		int defID;
	};

	struct CitizenEntry
	{
		bool male;
		int climateType;
		int defID;
	};

	struct ContainerEntry
	{
		bool isPlayerItemDrop;
		int defID;
	};

	struct VfxEntry
	{
		VfxEntityAnimationType type;
		int index;
		int defID;
	};

private:
	std::vector<EntityAnimationDefinition> definitions;
	std::vector<CreatureEntry> creatureDefIDs;
	std::vector<HumanEnemyEntry> humanEnemyDefIDs;
	std::vector<CitizenEntry> citizenDefIDs;
	std::vector<ContainerEntry> containerDefIDs;
	std::vector<VfxEntry> vfxDefIDs;

public:
	virtual ~EntityAnimationLibrary() = default;

	// Replaces everything with the animations built from the executable's file names and the installation's
	// sprites. An animation that can't be built is an error line and has no entry: a creature, a class in
	// either sex, or a visual effect. Citizens and the drop container always get one.
	void init(const ExeData &exeData, const CharacterClassLibrary &charClassLibrary, TextureManager &textureManager);

	// The definition ID of an entry; none when its animation couldn't be built.
	std::optional<int> tryGetCreatureAnimDefID(int creatureIndex) const;
	std::optional<int> tryGetHumanEnemyAnimDefID(bool male, int charClassID) const;
	std::optional<int> tryGetCitizenAnimDefID(bool male, int climateType) const;
	std::optional<int> tryGetPlayerItemDropContainerAnimDefID() const;
	std::optional<int> tryGetVfxAnimDefID(VfxEntityAnimationType type, int index) const; // The one arrow whatever the index.

	// The same for entries that must exist: a missing one is fatal.
	int getCreatureAnimDefID(int creatureIndex) const;
	int getHumanEnemyAnimDefID(bool male, int charClassID) const;
	int getCitizenAnimDefID(bool male, int climateType) const;
	int getPlayerItemDropContainerAnimDefID() const;
	int getVfxAnimDefID(VfxEntityAnimationType type, int index) const;

	int getDefinitionCount() const;
	const EntityAnimationDefinition &getDefinition(int id) const; // A bad ID is fatal.
};

#endif
