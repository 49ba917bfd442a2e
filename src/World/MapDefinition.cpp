#include <utility>

#include "MapDefinition.h"

#include "Assets/MIFFile.h"
#include "Assets/MIFUtils.h"

MapDefinition::MapDefinition(MapDefinition &&other) noexcept
{
	*this = std::move(other);
}

MapDefinition &MapDefinition::operator=(MapDefinition &&other) noexcept
{
	if (this == &other)
	{
		return *this;
	}

	this->levels = std::move(other.levels);
	this->levelInfos = std::move(other.levelInfos);
	this->levelInfoMappings = std::move(other.levelInfoMappings);
	this->skyMappings = std::move(other.skyMappings);
	this->startPoints = std::move(other.startPoints);
	this->startLevelIndex = other.startLevelIndex;
	this->skies = std::move(other.skies);
	this->skyInfos = std::move(other.skyInfos);
	this->skyInfoMappings = std::move(other.skyInfoMappings);

	MapSubDefinition &subDef = this->subDefinition;
	MapSubDefinition &otherSubDef = other.subDefinition;
	subDef.type = otherSubDef.type;
	subDef.interior.interiorType = otherSubDef.interior.interiorType;
	subDef.interior.displayName = std::move(otherSubDef.interior.displayName);
	subDef.interior.entranceVoxelCode = otherSubDef.interior.entranceVoxelCode;
	subDef.wild.levelDefIndices = std::move(otherSubDef.wild.levelDefIndices);
	subDef.wild.citySeed = otherSubDef.wild.citySeed;
	subDef.wild.buildingNameInfos = std::move(otherSubDef.wild.buildingNameInfos);
	otherSubDef.wild.buildingNameInfos.clear();
	return *this;
}

void MapDefinition::initLevels(int levelCount, int levelInfoCount)
{
	this->levels.init(levelCount);
	this->levelInfos.init(levelInfoCount);
	this->levelInfoMappings.init(levelCount);
	this->levelInfoMappings.fill(0);
	this->skyMappings.init(levelCount);
	this->skyMappings.fill(0);
}

void MapDefinition::setLevelInfoMapping(int levelIndex, int levelInfoIndex)
{
	this->levelInfoMappings.set(levelIndex, levelInfoIndex);
}

void MapDefinition::setSkyMapping(int levelIndex, int skyIndex)
{
	this->skyMappings.set(levelIndex, skyIndex);
}

void MapDefinition::setStartLevelIndex(const std::optional<int> &levelIndex)
{
	this->startLevelIndex = levelIndex;
}

void MapDefinition::setStartPoints(Buffer<Double2> &&points)
{
	this->startPoints = std::move(points);
}

LevelDefinition &MapDefinition::getLevel(int index)
{
	return this->levels.get(index);
}

LevelInfoDefinition &MapDefinition::getLevelInfo(int index)
{
	return this->levelInfos.get(index);
}

MapSubDefinition &MapDefinition::getSubDefinition()
{
	return this->subDefinition;
}

void MapDefinition::initStartPoints(const MIFFile &mif)
{
	this->startPoints.init(MIFFile::START_POINT_COUNT);
	for (int i = 0; i < MIFFile::START_POINT_COUNT; i++)
	{
		const Int2 &point = mif.getStartPoint(i);
		this->startPoints.set(i, Double2(static_cast<double>(point.y) / MIFUtils::CLASSIC_UNITS_PER_VOXEL,
			static_cast<double>(point.x) / MIFUtils::CLASSIC_UNITS_PER_VOXEL));
	}
}

void MapDefinition::initSkies(int skyCount, int skyInfoCount)
{
	this->skies.init(skyCount);
	this->skyInfos.init(skyInfoCount);
	this->skyInfoMappings.init(skyCount);
	this->skyInfoMappings.fill(0);
}

void MapDefinition::setSkyInfoMapping(int skyIndex, int skyInfoIndex)
{
	this->skyInfoMappings.set(skyIndex, skyInfoIndex);
}

SkyDefinition &MapDefinition::getSky(int index)
{
	return this->skies.get(index);
}

SkyInfoDefinition &MapDefinition::getSkyInfo(int index)
{
	return this->skyInfos.get(index);
}

MapType MapDefinition::getMapType() const
{
	return this->subDefinition.type;
}

int MapDefinition::getLevelCount() const
{
	return this->levels.getCount();
}

int MapDefinition::getLevelInfoCount() const
{
	return this->levelInfos.getCount();
}

const LevelDefinition &MapDefinition::getLevel(int index) const
{
	return this->levels.get(index);
}

const LevelInfoDefinition &MapDefinition::getLevelInfo(int index) const
{
	return this->levelInfos.get(index);
}

const LevelInfoDefinition &MapDefinition::getLevelInfoForLevel(int levelIndex) const
{
	return this->levelInfos.get(this->levelInfoMappings.get(levelIndex));
}

Span<const LevelDefinition> MapDefinition::getLevels() const
{
	return this->levels;
}

Span<const int> MapDefinition::getLevelInfoMappings() const
{
	return this->levelInfoMappings;
}

Span<const LevelInfoDefinition> MapDefinition::getLevelInfos() const
{
	return this->levelInfos;
}

int MapDefinition::getSkyIndexForLevel(int levelIndex) const
{
	return this->skyMappings.get(levelIndex);
}

int MapDefinition::getSkyCount() const
{
	return this->skies.getCount();
}

int MapDefinition::getSkyInfoCount() const
{
	return this->skyInfos.getCount();
}

const SkyDefinition &MapDefinition::getSky(int index) const
{
	return this->skies.get(index);
}

const SkyInfoDefinition &MapDefinition::getSkyInfo(int index) const
{
	return this->skyInfos.get(index);
}

const SkyInfoDefinition &MapDefinition::getSkyInfoForSky(int skyIndex) const
{
	return this->skyInfos.get(this->skyInfoMappings.get(skyIndex));
}

int MapDefinition::getStartPointCount() const
{
	return this->startPoints.getCount();
}

const Double2 &MapDefinition::getStartPoint(int index) const
{
	return this->startPoints.get(index);
}

const std::optional<int> &MapDefinition::getStartLevelIndex() const
{
	return this->startLevelIndex;
}

const MapSubDefinition &MapDefinition::getSubDefinition() const
{
	return this->subDefinition;
}

void MapDefinition::clear()
{
	this->levels.clear();
	this->levelInfos.clear();
	this->levelInfoMappings.clear();
	this->skyMappings.clear();
	this->startPoints.clear();
	this->startLevelIndex = std::nullopt;
	this->skies.clear();
	this->skyInfos.clear();
	this->skyInfoMappings.clear();
	this->subDefinition.type = MapType::None;
	this->subDefinition.interior.interiorType = DovraInteriorType::None;
	this->subDefinition.wild.levelDefIndices.clear();
	this->subDefinition.wild.citySeed = 0;
	this->subDefinition.wild.buildingNameInfos.clear();
}
