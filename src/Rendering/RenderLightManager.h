#ifndef RENDER_LIGHT_MANAGER_H
#define RENDER_LIGHT_MANAGER_H

#include <optional>
#include <unordered_map>
#include <vector>

#include "RenderEntityLightEntry.h"
#include "RenderLight.h"

#include "Entities/EntityInstance.h"

class EntityChunkManager;
class Renderer;

struct EntityDefinition;
struct RenderCamera;

// The point lights of per-pixel lit surfaces: the player's and those of light-emitting entities. Each frame
// the lights the camera may see are sorted nearest first and the nearest MAX_VISIBLE_LIGHTS uploaded into one
// uniform buffer that the frame settings hand to the backend.
class RenderLightManager
{
public:
	static constexpr int MAX_VISIBLE_LIGHTS = 256;
	static constexpr int LIGHT_VALUE_COUNT = 5; // Position x, y, z, start radius, end radius.

	static constexpr double STREETLIGHT_RADIUS = 3.84375;
	static constexpr double DECORATION_RADIUS_PER_INTENSITY = 1.28;
	static constexpr double SPELL_RADIUS = 2.34375;
	static constexpr double QUEST_ITEM_RADIUS = 2.56;
	static constexpr double PLAYER_START_RADIUS = 1.171875;
	static constexpr double PLAYER_END_RADIUS = 2.5;
	static constexpr double PLAYER_FOG_START_RADIUS = 1.953125;
	static constexpr double PLAYER_FOG_END_RADIUS = 4.4921875;

private:
	RenderLight playerLight;
	std::unordered_map<EntityInstanceID, RenderEntityLightEntry> entityLights;
	int visibleLightsBufferID;
	int visibleLightCount;
	std::vector<RenderLight> visibleLights; // Scratch of the frame, kept for its capacity.
public:
	RenderLightManager();

	// The end radius of the definition's light; none for a definition that doesn't shine.
	static std::optional<double> getEntityLightRadius(const EntityDefinition &entityDef);

	// Makes the visible-lights buffer; false after an error line when it can't be made.
	bool init(Renderer &renderer);

	// Finds the lights of newly met entities, forgets destroyed ones and uploads the visible lights. A failed
	// upload leaves no light valid for the frame.
	void update(const RenderCamera &camera, bool nightLightsAreActive, bool isFogActive, bool playerHasLight,
	            const EntityChunkManager &entityChunkManager, Renderer &renderer);

	int getVisibleLightsBufferID() const;
	int getVisibleLightCount() const;

	// Null when the entity has no light.
	const RenderEntityLightEntry *tryGetEntityLight(EntityInstanceID id) const;

	void unloadScene();
	void shutdown(Renderer &renderer);
};

#endif
