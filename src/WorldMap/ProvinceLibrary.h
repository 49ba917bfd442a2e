#ifndef PROVINCE_LIBRARY_H
#define PROVINCE_LIBRARY_H

#include "ProvinceDefinition.h"

#include "utilities/Buffer.h"
#include "utilities/Singleton.h"

class BinaryAssetLibrary;
class CityDataFile;
class ExeData;
class WorldMapTerrain;

// The nine provinces, built once at start-up from the binary assets and read-only afterwards.
class ProvinceLibrary : public Singleton<ProvinceLibrary>
{
private:
	Buffer<ProvinceDefinition> definitions;
public:
	virtual ~ProvinceLibrary() = default;

	void init(const ExeData &exeData, const CityDataFile &cityData, const WorldMapTerrain &terrain);
	void init(const BinaryAssetLibrary &binaryAssetLibrary);

	int getDefinitionCount() const;

	// An index outside 0 to 8 is fatal.
	const ProvinceDefinition &getDefinition(int index) const;
};

#endif
