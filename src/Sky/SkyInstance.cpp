#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "SkyDefinition.h"
#include "SkyInfoDefinition.h"
#include "SkyInstance.h"

#include "Assets/TextureManager.h"
#include "Math/Constants.h"
#include "Math/Random.h"
#include "Time/Clock.h"
#include "Weather/WeatherInstance.h"

#include "debug/Debug.h"

namespace
{
	// Image pixels per sky unit.
	constexpr double IDENTITY_DIM = 160.0;

	// Animations that give no length run at this rate.
	constexpr double DEFAULT_ANIM_FRAMES_PER_SECOND = 18.0;

	constexpr double SMALL_STAR_SIZE = 0.00625; // One pixel.

	bool textureAssetsEqual(const Buffer<TextureAsset> &a, Span<const TextureAsset> b)
	{
		if (a.getCount() != b.getCount())
		{
			return false;
		}

		for (int i = 0; i < a.getCount(); i++)
		{
			if (!(a[i] == b[i]))
			{
				return false;
			}
		}

		return true;
	}

	Double3 makeHorizonDirection(double angle)
	{
		return Double3(-std::sin(angle), 0.0, -std::cos(angle));
	}

	void advanceAnimation(SkyObjectAnimationInstance &anim, double dt)
	{
		anim.currentSeconds += dt;
		if (anim.targetSeconds <= 0.0)
		{
			anim.currentSeconds = 0.0;
			anim.percentDone = 0.0;
			return;
		}

		if (anim.targetSeconds <= anim.currentSeconds)
		{
			anim.currentSeconds = std::fmod(anim.currentSeconds, anim.targetSeconds);
		}

		anim.percentDone = std::clamp(anim.currentSeconds / anim.targetSeconds, 0.0, 1.0);
	}
} // namespace

SkyInstance::SkyInstance()
{
	this->clear();
}

int SkyInstance::tryAddObject(const Double3 &direction, Span<const TextureAsset> textureAssets, bool emissive, double animSeconds,
                              TextureManager &textureManager)
{
	if (textureAssets.getCount() == 0)
	{
		return -1;
	}

	const TextureAsset &firstAsset = textureAssets[0];
	const std::optional<int> metadataID = textureManager.tryGetMetadataID(firstAsset.filename.c_str());
	if (!metadataID.has_value())
	{
		DebugLogErrorFormat("Couldn't load first texture metadata \"%s\" for sky object.", firstAsset.filename.c_str());
		return -1;
	}

	// An image index of -1 means the file's first image.
	const TextureFileMetadata &metadata = textureManager.getMetadata(*metadataID);
	const int imageIndex = std::max(firstAsset.index, 0);
	const double width = static_cast<double>(metadata.getWidth(imageIndex)) / IDENTITY_DIM;
	const double height = static_cast<double>(metadata.getHeight(imageIndex)) / IDENTITY_DIM;

	int entryID = -1;
	for (int i = 0; i < static_cast<int>(this->textureAssetEntries.size()); i++)
	{
		if (textureAssetsEqual(this->textureAssetEntries[i].textureAssets, textureAssets))
		{
			entryID = i;
			break;
		}
	}

	if (entryID < 0)
	{
		SkyObjectTextureAssetEntry &entry = this->textureAssetEntries.emplace_back();
		entry.textureAssets.init(textureAssets.getCount());
		for (int i = 0; i < textureAssets.getCount(); i++)
		{
			entry.textureAssets[i] = textureAssets[i];
		}

		entryID = static_cast<int>(this->textureAssetEntries.size()) - 1;
	}

	const int objectIndex = static_cast<int>(this->objectInsts.size());
	int animIndex = -1;
	if (textureAssets.getCount() > 1)
	{
		SkyObjectAnimationInstance &anim = this->animInsts.emplace_back();
		anim.targetSeconds = (animSeconds != 0.0) ? animSeconds : (textureAssets.getCount() / DEFAULT_ANIM_FRAMES_PER_SECOND);
		anim.currentSeconds = 0.0;
		anim.percentDone = 0.0;
		anim.objectIndex = objectIndex;
		animIndex = static_cast<int>(this->animInsts.size()) - 1;
	}

	SkyObjectInstance &objectInst = this->objectInsts.emplace_back();
	objectInst.baseDirection = direction;
	objectInst.transformedDirection = Double3(0.0, 0.0, 0.0);
	objectInst.width = width;
	objectInst.height = height;
	objectInst.textureType = SkyObjectTextureType::TextureAsset;
	objectInst.textureAssetEntryID = entryID;
	objectInst.paletteIndexEntryID = -1;
	objectInst.emissive = emissive;
	objectInst.animIndex = animIndex;
	return objectIndex;
}

void SkyInstance::addSmallStar(const Double3 &direction, uint8_t paletteIndex)
{
	int entryID = -1;
	for (int i = 0; i < static_cast<int>(this->paletteIndexEntries.size()); i++)
	{
		if (this->paletteIndexEntries[i].paletteIndex == paletteIndex)
		{
			entryID = i;
			break;
		}
	}

	if (entryID < 0)
	{
		this->paletteIndexEntries.push_back(SkyObjectPaletteIndexEntry { paletteIndex });
		entryID = static_cast<int>(this->paletteIndexEntries.size()) - 1;
	}

	SkyObjectInstance &objectInst = this->objectInsts.emplace_back();
	objectInst.baseDirection = direction;
	objectInst.transformedDirection = Double3(0.0, 0.0, 0.0);
	objectInst.width = SMALL_STAR_SIZE;
	objectInst.height = SMALL_STAR_SIZE;
	objectInst.textureType = SkyObjectTextureType::PaletteIndex;
	objectInst.textureAssetEntryID = -1;
	objectInst.paletteIndexEntryID = entryID;
	objectInst.emissive = true;
	objectInst.animIndex = -1;
}

void SkyInstance::init(const SkyDefinition &skyDef, const SkyInfoDefinition &skyInfoDef, int currentDay, TextureManager &textureManager)
{
	const auto objectCount = [this]() { return static_cast<int>(this->objectInsts.size()); };

	this->landStart = objectCount();
	for (const SkyDefinition::LandPlacementDef &placementDef : skyDef.getLandPlacementDefs())
	{
		const SkyLandDefinition &landDef = skyInfoDef.getLand(placementDef.id);
		// Land whose file couldn't be read has no images; the sky goes on without it.
		if (landDef.textureAssets.getCount() == 0)
		{
			DebugLogErrorFormat("Land %d has no image; it is left out of the sky.", placementDef.id);
			continue;
		}

		const bool emissive = landDef.shadingType == SkyLandShadingType::Bright;
		for (const double angle : placementDef.positions)
		{
			const int index = this->tryAddObject(makeHorizonDirection(angle), landDef.textureAssets, emissive, 0.0, textureManager);
			if (index >= 0)
			{
				this->objectInsts[index].transformedDirection = this->objectInsts[index].baseDirection;
			}
		}
	}

	this->landEnd = objectCount();
	this->airStart = this->landEnd;
	for (const SkyDefinition::AirPlacementDef &placementDef : skyDef.getAirPlacementDefs())
	{
		const SkyAirDefinition &airDef = skyInfoDef.getAir(placementDef.id);
		for (const SkyDefinition::AirPlacementDef::Position &position : placementDef.positions)
		{
			const Double3 direction =
			    Double3(-std::sin(position.angleX), std::sin(position.angleY), -std::cos(position.angleX)).normalized();
			const int index = this->tryAddObject(direction, Span<const TextureAsset>(&airDef.textureAsset, 1), false, 0.0, textureManager);
			if (index >= 0)
			{
				this->objectInsts[index].transformedDirection = this->objectInsts[index].baseDirection;
			}
		}
	}

	this->airEnd = objectCount();
	this->moonStart = this->airEnd;
	if (currentDay >= 0)
	{
		for (const SkyDefinition::MoonPlacementDef &placementDef : skyDef.getMoonPlacementDefs())
		{
			const SkyMoonDefinition &skyMoonDef = skyInfoDef.getMoon(placementDef.id);
			for (const SkyDefinition::MoonPlacementDef::Position &position : placementDef.positions)
			{
				// A moon whose file couldn't be read has no phase images; the sky goes on without it.
				if ((position.imageIndex < 0) || (position.imageIndex >= skyMoonDef.textureAssets.getCount()))
				{
					DebugLogErrorFormat("Moon %d has no image %d; it is left out of the sky.", placementDef.id, position.imageIndex);
					continue;
				}

				const double latitude = position.bonusLatitude * (Constants::PI / 8.0);
				const double orbit = position.orbitPercent * Constants::TWO_PI;
				const Double3 direction(std::sin(latitude), -std::cos(latitude) * std::cos(orbit), -std::cos(latitude) * std::sin(orbit));
				const TextureAsset &textureAsset = skyMoonDef.textureAssets.get(position.imageIndex);
				this->tryAddObject(direction, Span<const TextureAsset>(&textureAsset, 1), true, 0.0, textureManager);
			}
		}
	}

	this->moonEnd = objectCount();
	this->sunStart = this->moonEnd;
	for (const SkyDefinition::SunPlacementDef &placementDef : skyDef.getSunPlacementDefs())
	{
		const SkySunDefinition &sunDef = skyInfoDef.getSun(placementDef.id);
		for (const double bonusLatitude : placementDef.positions)
		{
			const double latitude = bonusLatitude * (Constants::PI / 8.0);
			const Double3 direction(std::sin(latitude), -std::cos(latitude), 0.0);
			this->tryAddObject(direction, Span<const TextureAsset>(&sunDef.textureAsset, 1), true, 0.0, textureManager);
		}
	}

	this->sunEnd = objectCount();
	this->starStart = this->sunEnd;
	for (const SkyDefinition::StarPlacementDef &placementDef : skyDef.getStarPlacementDefs())
	{
		const SkyStarDefinition &starDef = skyInfoDef.getStar(placementDef.id);
		for (const Double3 &direction : placementDef.positions)
		{
			switch (starDef.type)
			{
			case SkyStarType::Small:
				this->addSmallStar(direction, starDef.paletteIndex);
				break;
			case SkyStarType::Large:
				this->tryAddObject(direction, Span<const TextureAsset>(&starDef.textureAsset, 1), true, 0.0, textureManager);
				break;
			default:
				DebugCrash("Not implemented: " + std::to_string(static_cast<int>(starDef.type)));
			}
		}
	}

	this->starEnd = objectCount();
	this->lightningStart = this->starEnd;
	const int lightningCount = skyInfoDef.getLightningCount();
	if (lightningCount > 0)
	{
		this->lightningAnimIndices.init(lightningCount);
		for (int i = 0; i < lightningCount; i++)
		{
			const SkyLightningDefinition &lightningDef = skyInfoDef.getLightning(i);
			if (lightningDef.textureAssets.getCount() == 0)
			{
				DebugLogErrorFormat("Lightning bolt %d has no image; it is left out of the sky.", i);
				this->lightningAnimIndices[i] = -1;
				continue;
			}

			const int index =
			    this->tryAddObject(Double3(0.0, 0.0, 0.0), lightningDef.textureAssets, true, lightningDef.animSeconds, textureManager);
			this->lightningAnimIndices[i] = (index >= 0) ? this->objectInsts[index].animIndex : -1;
		}
	}

	this->lightningEnd = objectCount();
}

void SkyInstance::clear()
{
	this->textureAssetEntries.clear();
	this->paletteIndexEntries.clear();
	this->objectInsts.clear();
	this->animInsts.clear();
	this->lightningAnimIndices.clear();
	this->currentLightningBoltObjectIndex = -1;
	this->lightningBoltVisible = false;
	this->landStart = -1;
	this->landEnd = -1;
	this->airStart = -1;
	this->airEnd = -1;
	this->moonStart = -1;
	this->moonEnd = -1;
	this->sunStart = -1;
	this->sunEnd = -1;
	this->starStart = -1;
	this->starEnd = -1;
	this->lightningStart = -1;
	this->lightningEnd = -1;
}

void SkyInstance::updateLightning(const WeatherInstance &weatherInst, Random &random)
{
	const WeatherInstance::Thunderstorm *thunderstorm = weatherInst.getThunderstorm();
	const int lightningCount = this->lightningEnd - this->lightningStart;

	// A storm over a sky without bolts (an interior, or bolt files that failed to load) shows nothing.
	if ((thunderstorm == nullptr) || !thunderstorm->active || (lightningCount <= 0))
	{
		this->lightningBoltVisible = false;
		return;
	}

	const std::optional<double> boltPercent = thunderstorm->getLightningBoltPercent();
	if (!boltPercent.has_value())
	{
		this->lightningBoltVisible = false;
		return;
	}

	if (!this->lightningBoltVisible)
	{
		this->currentLightningBoltObjectIndex = this->lightningStart + (random.next() % lightningCount);
		const double angle = thunderstorm->boltAngle;
		SkyObjectInstance &boltInst = this->objectInsts[this->currentLightningBoltObjectIndex];
		boltInst.transformedDirection = makeHorizonDirection(angle).normalized();
		this->lightningBoltVisible = true;
	}

	const int animIndex = this->objectInsts[this->currentLightningBoltObjectIndex].animIndex;
	if (animIndex >= 0)
	{
		SkyObjectAnimationInstance &anim = this->animInsts[animIndex];
		anim.currentSeconds = anim.targetSeconds * (*boltPercent);
		anim.percentDone = (anim.targetSeconds > 0.0) ? std::clamp(anim.currentSeconds / anim.targetSeconds, 0.0, 1.0) : 0.0;
	}
}

void SkyInstance::update(double dt, double latitude, const Clock &clock, const WeatherInstance &weatherInst, Random &random)
{
	this->updateLightning(weatherInst, random);

	for (SkyObjectAnimationInstance &anim : this->animInsts)
	{
		const bool isLightning = (anim.objectIndex >= this->lightningStart) && (anim.objectIndex < this->lightningEnd);
		const bool isVisibleBolt = this->lightningBoltVisible && (anim.objectIndex == this->currentLightningBoltObjectIndex);
		if (isLightning && !isVisibleBolt)
		{
			continue;
		}

		advanceAnimation(anim, dt);
	}

	// Moons, sun and stars turn about the x axis by the time of day, then tilt by the latitude.
	const double timeAngle = Constants::TWO_PI * (clock.getTotalSeconds() / Clock::SECONDS_PER_DAY);
	const double latitudeAngle = latitude * (Constants::PI / 8.0);
	const double cosT = std::cos(timeAngle);
	const double sinT = std::sin(timeAngle);
	const double cosL = std::cos(latitudeAngle);
	const double sinL = std::sin(latitudeAngle);
	if (this->moonStart >= 0)
	{
		for (int i = this->moonStart; i < this->starEnd; i++)
		{
			SkyObjectInstance &objectInst = this->objectInsts[i];
			const Double3 &base = objectInst.baseDirection;
			const double y1 = (base.y * cosT) - (base.z * sinT);
			const double z1 = (base.y * sinT) + (base.z * cosT);
			objectInst.transformedDirection = Double3((sinL * y1) - (cosL * base.x), (sinL * base.x) + (cosL * y1), -z1);
		}
	}
}

int SkyInstance::getObjectCount() const
{
	return static_cast<int>(this->objectInsts.size());
}

const SkyObjectInstance &SkyInstance::getObject(int index) const
{
	DebugAssertIndex(index, static_cast<int>(this->objectInsts.size()));
	return this->objectInsts[index];
}

int SkyInstance::getTextureAssetEntryCount() const
{
	return static_cast<int>(this->textureAssetEntries.size());
}

const SkyObjectTextureAssetEntry &SkyInstance::getTextureAssetEntry(int id) const
{
	DebugAssertIndex(id, static_cast<int>(this->textureAssetEntries.size()));
	return this->textureAssetEntries[id];
}

int SkyInstance::getPaletteIndexEntryCount() const
{
	return static_cast<int>(this->paletteIndexEntries.size());
}

const SkyObjectPaletteIndexEntry &SkyInstance::getPaletteIndexEntry(int id) const
{
	DebugAssertIndex(id, static_cast<int>(this->paletteIndexEntries.size()));
	return this->paletteIndexEntries[id];
}

int SkyInstance::getAnimationCount() const
{
	return static_cast<int>(this->animInsts.size());
}

const SkyObjectAnimationInstance &SkyInstance::getAnimation(int index) const
{
	DebugAssertIndex(index, static_cast<int>(this->animInsts.size()));
	return this->animInsts[index];
}

Span<const int> SkyInstance::getLightningAnimIndices() const
{
	return Span<const int>(this->lightningAnimIndices.get(), this->lightningAnimIndices.getCount());
}

int SkyInstance::getLandStart() const
{
	return this->landStart;
}

int SkyInstance::getLandEnd() const
{
	return this->landEnd;
}

int SkyInstance::getAirStart() const
{
	return this->airStart;
}

int SkyInstance::getAirEnd() const
{
	return this->airEnd;
}

int SkyInstance::getMoonStart() const
{
	return this->moonStart;
}

int SkyInstance::getMoonEnd() const
{
	return this->moonEnd;
}

int SkyInstance::getSunStart() const
{
	return this->sunStart;
}

int SkyInstance::getSunEnd() const
{
	return this->sunEnd;
}

int SkyInstance::getStarStart() const
{
	return this->starStart;
}

int SkyInstance::getStarEnd() const
{
	return this->starEnd;
}

int SkyInstance::getLightningStart() const
{
	return this->lightningStart;
}

int SkyInstance::getLightningEnd() const
{
	return this->lightningEnd;
}

int SkyInstance::getCurrentLightningBoltObjectIndex() const
{
	return this->currentLightningBoltObjectIndex;
}

bool SkyInstance::isLightningBoltVisible() const
{
	return this->lightningBoltVisible;
}
