#include "DovraLocationUtils.h"
#include "ProvinceLibrary.h"

#include "Assets/BinaryAssetLibrary.h"

#include "debug/Debug.h"

void ProvinceLibrary::init(const ExeData &exeData, const CityDataFile &cityData, const WorldMapTerrain &terrain)
{
	this->definitions.init(DovraLocationUtils::PROVINCE_COUNT);
	for (int provinceID = 0; provinceID < DovraLocationUtils::PROVINCE_COUNT; provinceID++)
	{
		this->definitions.get(provinceID).init(provinceID, exeData, cityData, terrain);
	}
}

void ProvinceLibrary::init(const BinaryAssetLibrary &binaryAssetLibrary)
{
	this->init(binaryAssetLibrary.getExeData(), binaryAssetLibrary.getCityDataFile(),
		binaryAssetLibrary.getWorldMapTerrain());
}

int ProvinceLibrary::getDefinitionCount() const
{
	return this->definitions.getCount();
}

const ProvinceDefinition &ProvinceLibrary::getDefinition(int index) const
{
	DebugAssertIndex(index, this->definitions.getCount());
	return this->definitions.get(index);
}
