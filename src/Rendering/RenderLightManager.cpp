#include <algorithm>

#include "Entities/EntityChunkManager.h"
#include "Entities/EntityDefinition.h"
#include "Math/BoundingBox3D.h"
#include "RenderCamera.h"
#include "RenderLightManager.h"
#include "Renderer.h"
#include "RendererUtils.h"

#include "debug/Debug.h"

namespace
{
	bool isRenderLightStreetlight(const EntityDefinition &entityDef)
	{
		return (entityDef.type == EntityDefinitionType::Decoration) && entityDef.decoration.isStreetlight;
	}
} // namespace

RenderLightManager::RenderLightManager()
{
	this->visibleLightsBufferID = -1;
	this->visibleLightCount = 0;
}

std::optional<double> RenderLightManager::getEntityLightRadius(const EntityDefinition &entityDef)
{
	switch (entityDef.type)
	{
	case EntityDefinitionType::Decoration:
		if (entityDef.decoration.isStreetlight)
		{
			return STREETLIGHT_RADIUS;
		}
		else if (entityDef.decoration.flatModifierS >= 1)
		{
			return entityDef.decoration.flatModifierS * DECORATION_RADIUS_PER_INTENSITY;
		}

		return std::nullopt;
	case EntityDefinitionType::Vfx:
		if ((entityDef.vfx.type == VfxEntityAnimationType::SpellProjectile) ||
		    (entityDef.vfx.type == VfxEntityAnimationType::SpellExplosion))
		{
			return SPELL_RADIUS;
		}

		return std::nullopt;
	case EntityDefinitionType::Item:
		// A quest item keeps its quest item ID in yOffset.
		if ((entityDef.item.type == ItemEntityDefinitionType::QuestItem) && (entityDef.item.yOffset != 0))
		{
			return QUEST_ITEM_RADIUS;
		}

		return std::nullopt;
	default:
		return std::nullopt;
	}
}

bool RenderLightManager::init(Renderer &renderer)
{
	const int bytesPerFloat = renderer.getBytesPerFloat();
	this->visibleLightsBufferID = renderer.createUniformBuffer(MAX_VISIBLE_LIGHTS, LIGHT_VALUE_COUNT * bytesPerFloat, bytesPerFloat);
	if (this->visibleLightsBufferID < 0)
	{
		DebugLogError("Couldn't create visible lights uniform buffer.");
		return false;
	}

	return true;
}

void RenderLightManager::update(const RenderCamera &camera, bool nightLightsAreActive, bool isFogActive, bool playerHasLight,
                                const EntityChunkManager &entityChunkManager, Renderer &renderer)
{
	for (const EntityInstanceID id : entityChunkManager.getQueuedDestroyIDs())
	{
		this->entityLights.erase(id);
	}

	for (int i = 0; i < entityChunkManager.getChunkCount(); i++)
	{
		for (const EntityInstanceID id : entityChunkManager.getChunkAtIndex(i).entityIDs)
		{
			if (this->entityLights.contains(id))
			{
				continue;
			}

			const std::optional<double> radius =
			    getEntityLightRadius(entityChunkManager.getEntityDef(entityChunkManager.getEntity(id).defID));
			if (!radius.has_value())
			{
				continue;
			}

			RenderEntityLightEntry entry;
			entry.light.startRadius = *radius * 0.5;
			entry.light.endRadius = *radius;
			this->entityLights.emplace(id, entry);
		}
	}

	this->visibleLights.clear();
	this->visibleLights.reserve(this->entityLights.size() + 1);

	if (playerHasLight)
	{
		this->playerLight.position = camera.floatingWorldPoint;
		this->playerLight.startRadius = isFogActive ? PLAYER_FOG_START_RADIUS : PLAYER_START_RADIUS;
		this->playerLight.endRadius = isFogActive ? PLAYER_FOG_END_RADIUS : PLAYER_END_RADIUS;
		this->visibleLights.emplace_back(this->playerLight);
	}

	for (auto &[id, entry] : this->entityLights)
	{
		const EntityInstance &entityInst = entityChunkManager.getEntity(id);
		const BoundingBox3D &bbox = entityChunkManager.getBoundingBox(entityInst.bboxID);
		Double3 worldPosition = entityChunkManager.getPosition(entityInst.positionID);
		worldPosition.y += bbox.halfHeight;
		entry.light.position = worldPosition - camera.floatingOriginPoint;

		const EntityDefinition &entityDef = entityChunkManager.getEntityDef(entityInst.defID);
		entry.enabled = !isRenderLightStreetlight(entityDef) || nightLightsAreActive;
		if (!entry.enabled)
		{
			continue;
		}

		const double endRadius = entry.light.endRadius;
		BoundingBox3D lightBox;
		lightBox.initFromCenter(worldPosition, endRadius * 2.0, endRadius * 2.0, endRadius * 2.0);
		bool isCompletelyVisible, isCompletelyInvisible;
		RendererUtils::getBBoxVisibilityInFrustum(lightBox, camera.worldPoint, camera.forward, camera.leftFrustumNormal,
		                                          camera.rightFrustumNormal, camera.bottomFrustumNormal, camera.topFrustumNormal,
		                                          &isCompletelyVisible, &isCompletelyInvisible);
		if (!isCompletelyInvisible)
		{
			this->visibleLights.emplace_back(entry.light);
		}
	}

	const Double3 &eye = camera.floatingWorldPoint;
	std::sort(this->visibleLights.begin(), this->visibleLights.end(),
	          [&eye](const RenderLight &a, const RenderLight &b)
	          { return (a.position - eye).lengthSquared() < (b.position - eye).lengthSquared(); });

	this->visibleLightCount = std::min(static_cast<int>(this->visibleLights.size()), MAX_VISIBLE_LIGHTS);
	const Span<const RenderLight> uploadedLights(this->visibleLights.data(), this->visibleLightCount);
	if (!renderer.populateUniformBufferLights(this->visibleLightsBufferID, uploadedLights))
	{
		// Stale lights under a new count would be worse than none.
		this->visibleLightCount = 0;
	}
}

int RenderLightManager::getVisibleLightsBufferID() const
{
	return this->visibleLightsBufferID;
}

int RenderLightManager::getVisibleLightCount() const
{
	return this->visibleLightCount;
}

const RenderEntityLightEntry *RenderLightManager::tryGetEntityLight(EntityInstanceID id) const
{
	const auto iter = this->entityLights.find(id);
	return (iter != this->entityLights.end()) ? &iter->second : nullptr;
}

void RenderLightManager::unloadScene()
{
	this->entityLights.clear();
}

void RenderLightManager::shutdown(Renderer &renderer)
{
	if (this->visibleLightsBufferID >= 0)
	{
		renderer.freeUniformBuffer(this->visibleLightsBufferID);
		this->visibleLightsBufferID = -1;
	}

	this->visibleLightCount = 0;
}
