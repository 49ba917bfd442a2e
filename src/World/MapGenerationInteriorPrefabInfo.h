#ifndef MAP_GENERATION_INTERIOR_PREFAB_INFO_H
#define MAP_GENERATION_INTERIOR_PREFAB_INFO_H

#include <cstdint>
#include <optional>
#include <string>

#include "DovraInteriorType.h"

// A request for an interior made from a level file.
struct MapGenerationInteriorPrefabInfo
{
	std::string mifName;
	DovraInteriorType interiorType = DovraInteriorType::None;
	std::optional<bool> rulerIsMale; // Palaces need it.
	std::string displayName;
	std::optional<uint16_t> entranceVoxelCode;

	void init(const std::string &mifName, DovraInteriorType interiorType, const std::optional<bool> &rulerIsMale,
		const std::string &displayName, const std::optional<uint16_t> &entranceVoxelCode)
	{
		this->mifName = mifName;
		this->interiorType = interiorType;
		this->rulerIsMale = rulerIsMale;
		this->displayName = displayName;
		this->entranceVoxelCode = entranceVoxelCode;
	}
};

#endif
