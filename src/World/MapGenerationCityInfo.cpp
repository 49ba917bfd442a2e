#include <algorithm>

#include "MapGenerationCityInfo.h"

#include "WorldMap/LocationCityDefinition.h"

void MapGenerationCityInfo::init(const LocationCityDefinition &cityDef, int provinceID)
{
	this->mifName = cityDef.mifName;
	this->typeName = cityDef.typeName;
	this->cityType = cityDef.cityType;
	this->citySeed = cityDef.citySeed;
	this->rulerSeed = cityDef.rulerSeed;
	this->provinceID = provinceID;
	this->premade = cityDef.premade;
	this->coastal = cityDef.coastal;
	this->rulerIsMale = cityDef.rulerIsMale;
	this->palaceIsMainQuestDungeon = cityDef.palaceIsMainQuestDungeon;

	const int reservedCount = (cityDef.reservedBlocks != nullptr) ? static_cast<int>(cityDef.reservedBlocks->size()) : 0;
	this->reservedBlocks.init(reservedCount);
	if (reservedCount > 0)
	{
		std::copy(cityDef.reservedBlocks->begin(), cityDef.reservedBlocks->end(), this->reservedBlocks.begin());
	}

	this->mainQuestTempleOverride = cityDef.mainQuestTempleOverride;
	this->blockOrigin = Int2(cityDef.blockOriginX, cityDef.blockOriginY);
	this->blocksPerSide = cityDef.blocksPerSide;
}
