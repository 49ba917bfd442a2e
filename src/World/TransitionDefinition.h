#ifndef TRANSITION_DEFINITION_H
#define TRANSITION_DEFINITION_H

#include <cstdint>
#include <optional>
#include <string>

#include "TransitionType.h"

// Where a transition voxel leads. The level readers fill the interior fields; map logic acts on them.
struct TransitionDefinition
{
	enum class InteriorGenType
	{
		Prefab = 0, // From a level file.
		Dungeon = 1 // Generated.
	};

	struct Prefab
	{
		std::string mifName;
		int interiorType; // Classic interior kind.
		std::optional<bool> rulerIsMale; // Palaces.
		std::optional<uint16_t> entranceVoxelCode; // X * 256 + Z * 2 of the entrance voxel.
	};

	struct Dungeon
	{
		unsigned int seed;
		int widthChunkCount, heightChunkCount;
		bool isArtifactDungeon;
	};

	TransitionType type;
	InteriorGenType interiorGenType; // EnterInterior only.
	Prefab prefab;
	Dungeon dungeon;
	std::string displayName;
	bool isLevelUp; // InteriorLevelChange only.

	TransitionDefinition()
	{
		this->type = TransitionType::None;
		this->interiorGenType = InteriorGenType::Prefab;
		this->prefab.interiorType = -1;
		this->dungeon = { 0, 0, 0, false };
		this->isLevelUp = false;
	}
};

#endif
