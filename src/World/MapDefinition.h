#ifndef MAP_DEFINITION_H
#define MAP_DEFINITION_H

#include <optional>

#include "LevelDefinition.h"
#include "LevelInfoDefinition.h"
#include "MapSubDefinition.h"
#include "MapType.h"

#include "Math/Vector2f.h"
#include "Sky/SkyDefinition.h"
#include "Sky/SkyInfoDefinition.h"
#include "utilities/Buffer.h"
#include "utilities/Span.h"

class MIFFile;
class TextureManager;

struct MapGenerationCityInfo;
struct MapGenerationInteriorInfo;
struct MapGenerationLibraries;
struct MapGenerationWildInfo;
struct SkyGenerationExteriorInfo;

// Everything the game world needs to show one place (an interior, a city or a wilderness): its levels,
// the level infos they point at, the skies and sky infos, which level uses which info and sky, the start points and the
// type-specific part. A builder fills it once; afterwards it is only read, moved and cleared.
class MapDefinition
{
private:
	Buffer<LevelDefinition> levels;
	Buffer<LevelInfoDefinition> levelInfos;
	Buffer<int> levelInfoMappings; // One per level: index into levelInfos.
	Buffer<int> skyMappings; // One per level: index of the level's sky.
	Buffer<Double2> startPoints; // (x, z) in voxel units.
	std::optional<int> startLevelIndex;
	MapSubDefinition subDefinition;

	// Skies: one definition per distinct sky and one info per distinct sky info.
	Buffer<SkyDefinition> skies;
	Buffer<SkyInfoDefinition> skyInfos;
	Buffer<int> skyInfoMappings; // One per sky: index into skyInfos.
public:
	MapDefinition() = default;
	MapDefinition(const MapDefinition&) = delete;
	MapDefinition(MapDefinition &&other) noexcept;

	MapDefinition &operator=(const MapDefinition&) = delete;

	// Takes over the other map's arrays and leaves them empty there; the other map keeps its type.
	MapDefinition &operator=(MapDefinition &&other) noexcept;

	// For builders: sizes the level, level info and mapping arrays. Mappings start at 0, levels
	// uninitialised, level infos fresh.
	void initLevels(int levelCount, int levelInfoCount);
	void setLevelInfoMapping(int levelIndex, int levelInfoIndex);
	void setSkyMapping(int levelIndex, int skyIndex);
	void setStartLevelIndex(const std::optional<int> &levelIndex);
	void setStartPoints(Buffer<Double2> &&points);
	LevelDefinition &getLevel(int index);
	LevelInfoDefinition &getLevelInfo(int index);
	MapSubDefinition &getSubDefinition();

	// The four start points of the level file: (b / 128, a / 128) for each stored pair (a, b), since the
	// file's axes are transposed against the level's.
	void initStartPoints(const MIFFile &mif);

	// For builders: sizes the sky, sky info and sky-to-info mapping arrays with empty skies; mappings
	// start at 0.
	void initSkies(int skyCount, int skyInfoCount);
	void setSkyInfoMapping(int skyIndex, int skyInfoIndex);
	SkyDefinition &getSky(int index);
	SkyInfoDefinition &getSkyInfo(int index);

	// Builders, each called once on an empty map. False (logged) when a level file can't be read or can't
	// give what the request needs; the map has its type set then and must not be used.
	bool initInterior(const MapGenerationInteriorInfo &info, TextureManager &textureManager,
		const MapGenerationLibraries &libraries);
	bool initCity(const MapGenerationCityInfo &info, const SkyGenerationExteriorInfo &skyInfo, TextureManager &textureManager,
		const MapGenerationLibraries &libraries);
	bool initWild(const MapGenerationWildInfo &info, const SkyGenerationExteriorInfo &skyInfo, TextureManager &textureManager,
		const MapGenerationLibraries &libraries);

	// The same with the process-wide libraries.
	bool initInterior(const MapGenerationInteriorInfo &info, TextureManager &textureManager);
	bool initCity(const MapGenerationCityInfo &info, const SkyGenerationExteriorInfo &skyInfo, TextureManager &textureManager);
	bool initWild(const MapGenerationWildInfo &info, const SkyGenerationExteriorInfo &skyInfo, TextureManager &textureManager);

	MapType getMapType() const;
	int getLevelCount() const;
	int getLevelInfoCount() const;
	const LevelDefinition &getLevel(int index) const;
	const LevelInfoDefinition &getLevelInfo(int index) const;
	const LevelInfoDefinition &getLevelInfoForLevel(int levelIndex) const;
	Span<const LevelDefinition> getLevels() const;
	Span<const int> getLevelInfoMappings() const; // One per level: its index among the level infos.
	Span<const LevelInfoDefinition> getLevelInfos() const;
	int getSkyIndexForLevel(int levelIndex) const;
	int getSkyCount() const;
	int getSkyInfoCount() const;
	const SkyDefinition &getSky(int index) const;
	const SkyInfoDefinition &getSkyInfo(int index) const;
	const SkyInfoDefinition &getSkyInfoForSky(int skyIndex) const;
	int getStartPointCount() const;
	const Double2 &getStartPoint(int index) const;
	const std::optional<int> &getStartLevelIndex() const;
	const MapSubDefinition &getSubDefinition() const;

	// Empties the map; the interior's display name and entrance code are left as they are.
	void clear();
};

#endif
