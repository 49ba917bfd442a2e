#ifndef SKY_INSTANCE_H
#define SKY_INSTANCE_H

#include <vector>

#include "SkyObjectAnimationInstance.h"
#include "SkyObjectInstance.h"
#include "SkyObjectPaletteIndexEntry.h"
#include "SkyObjectTextureAssetEntry.h"

#include "Assets/TextureAsset.h"
#include "Math/Vector3f.h"
#include "utilities/Buffer.h"
#include "utilities/Span.h"

class Random;
class SkyDefinition;
class SkyInfoDefinition;
class TextureManager;
class WeatherInstance;

struct Clock;

// The active map's sky as runtime objects: land, air, moons, sun, stars and lightning, each kind a
// contiguous range of the object list. Moons, sun and stars turn with the time of day and the latitude;
// during a thunderstorm one lightning bolt at a time is shown.
class SkyInstance
{
private:
	std::vector<SkyObjectTextureAssetEntry> textureAssetEntries;
	std::vector<SkyObjectPaletteIndexEntry> paletteIndexEntries;
	std::vector<SkyObjectInstance> objectInsts;
	std::vector<SkyObjectAnimationInstance> animInsts;
	Buffer<int> lightningAnimIndices; // Per lightning definition: its object's animation, -1 when it has none.
	int currentLightningBoltObjectIndex;
	bool lightningBoltVisible;

	// [start, end) of each kind in the object list; -1 after clear().
	int landStart, landEnd, airStart, airEnd, moonStart, moonEnd, sunStart, sunEnd, starStart, starEnd, lightningStart, lightningEnd;

	// Appends one object; adds nothing when there is no image, and logs an error and adds nothing when the first
	// image's file has no metadata. Returns the new object's index or -1.
	int tryAddObject(const Double3 &direction, Span<const TextureAsset> textureAssets, bool emissive, double animSeconds,
	                 TextureManager &textureManager);
	void addSmallStar(const Double3 &direction, uint8_t paletteIndex);
	void updateLightning(const WeatherInstance &weatherInst, Random &random);

public:
	SkyInstance();

	// Builds the objects of a sky; moons only on days 0 and up. A land, moon or lightning bolt without its image (its
	// file couldn't be read) is left out with an error line. Call on a cleared instance.
	void init(const SkyDefinition &skyDef, const SkyInfoDefinition &skyInfoDef, int currentDay, TextureManager &textureManager);

	// Empties every list and sets every range to -1.
	void clear();

	// Once per frame after the clock: the lightning bolt, the animations, then the turning of moons, sun and
	// stars for the time of day and the latitude (-1 to 1 across the world map).
	void update(double dt, double latitude, const Clock &clock, const WeatherInstance &weatherInst, Random &random);

	int getObjectCount() const;
	const SkyObjectInstance &getObject(int index) const;
	int getTextureAssetEntryCount() const;
	const SkyObjectTextureAssetEntry &getTextureAssetEntry(int id) const;
	int getPaletteIndexEntryCount() const;
	const SkyObjectPaletteIndexEntry &getPaletteIndexEntry(int id) const;
	int getAnimationCount() const;
	const SkyObjectAnimationInstance &getAnimation(int index) const;
	Span<const int> getLightningAnimIndices() const;

	int getLandStart() const;
	int getLandEnd() const;
	int getAirStart() const;
	int getAirEnd() const;
	int getMoonStart() const;
	int getMoonEnd() const;
	int getSunStart() const;
	int getSunEnd() const;
	int getStarStart() const;
	int getStarEnd() const;
	int getLightningStart() const;
	int getLightningEnd() const;

	// The bolt being shown; meaningful while isLightningBoltVisible().
	int getCurrentLightningBoltObjectIndex() const;
	bool isLightningBoltVisible() const;
};

#endif
