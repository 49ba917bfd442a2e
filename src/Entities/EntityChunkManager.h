#ifndef ENTITY_CHUNK_MANAGER_H
#define ENTITY_CHUNK_MANAGER_H

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "CitizenDirection.h"
#include "CitizenGenInfo.h"
#include "EntityAnimationInstance.h"
#include "EntityBehaviorState.h"
#include "EntityChunk.h"
#include "EntityCombatState.h"
#include "EntityDefinition.h"
#include "EntityDialogueState.h"
#include "EntityFrameListener.h"
#include "EntityFramePlayer.h"
#include "EntityGenInfo.h"
#include "EntityInitInfo.h"
#include "EntityInstance.h"
#include "EntityLockState.h"
#include "EntityNpcName.h"
#include "EntityObservedResult.h"
#include "EntitySpellState.h"
#include "PaletteIndices.h"

#include "Collision/EntityRayCastView.h"
#include "Items/ItemInventory.h"
#include "Math/BoundingBox3D.h"
#include "Math/Vector2i.h"
#include "Math/Vector3f.h"
#include "Rendering/RenderTransformHeap.h"
#include "World/SpecializedChunkManager.h"

#include "utilities/KeyValuePool.h"
#include "utilities/Span.h"

class CharacterClassLibrary;
class DovraRandom;
class CreatureDefinitionLibrary;
class EntityDefinitionLibrary;
class ExeData;
class LevelDefinition;
class LevelInfoDefinition;
class Random;
class Renderer;
class TextAssetLibrary;
class TextureManager;
class VoxelChunk;

struct MapSubDefinition;

namespace Physics
{
	class PhysicsSystem;
}

// Owns every entity of the active scene: one pool per component kind, each entity a record of handles into
// them, and per active chunk the entities standing in it. Entities are created one at a time or a chunk at a
// time, destroyed at the end of the frame they were queued in, and carry a render transform slot and, where
// the physics world accepts one, a capsule body.
class EntityChunkManager final : public SpecializedChunkManager<EntityChunk>, public EntityRayCastView
{
public:
	// What creation reads besides its arguments; the process-wide libraries unless a test gives its own.
	struct Libraries
	{
		const EntityDefinitionLibrary *entityDefLibrary;
		const CreatureDefinitionLibrary *creatureLibrary;
		const CharacterClassLibrary *charClassLibrary;
		const ExeData *exeData;
		const TextAssetLibrary *textAssetLibrary;
	};

	static constexpr int MAX_CITIZENS = 30;
	static constexpr int CITIZEN_SPOT_ATTEMPTS = 30;

private:
	KeyValuePool<EntityInstanceID, EntityInstance> entities;
	KeyValuePool<EntityPositionID, Double3> positions;
	KeyValuePool<EntityBoundingBoxID, BoundingBox3D> boundingBoxes;
	KeyValuePool<EntityDirectionID, Double3> directions;
	KeyValuePool<EntityAnimationInstanceID, EntityAnimationInstance> animInsts;
	KeyValuePool<EntityBehaviorInstanceID, EntityBehaviorState> behaviorStates;
	KeyValuePool<EntityCombatStateID, EntityCombatState> combatStates;
	KeyValuePool<EntitySpellStateID, EntitySpellState> spellStates;
	KeyValuePool<EntityNpcNameID, EntityNpcName> npcNames;
	KeyValuePool<EntityDialogueStateID, EntityDialogueState> dialogueStates;
	KeyValuePool<EntityPaletteIndicesInstanceID, PaletteIndices> paletteIndices;
	KeyValuePool<EntityItemInventoryInstanceID, ItemInventory> itemInventories;
	KeyValuePool<EntityLockStateID, EntityLockState> lockStates;

	std::vector<EntityInstanceID> enemyIDs, citizenIDs, vfxIDs;

	// Heaps never move once appended, so they are held by pointer.
	std::vector<std::unique_ptr<RenderTransformHeap>> transformHeaps;

	std::vector<EntityInstanceID> destroyIDs;

	// Voxel column to the first non-effect entity standing in it, rebuilt each frame; clearing keeps its buckets.
	std::unordered_map<Int2, EntityInstanceID> occupancy;

	std::unordered_map<int, EntityDefinition> levelEntityDefs; // Level-local, keyed after the library's IDs.

	// Voxel column to the item-drop container the player's drops went into there; entries leave with their entity.
	std::unordered_map<Int2, EntityInstanceID> playerDropContainers;

	Libraries libraries;

	// The definition's kind list (enemies, citizens, effects), or null.
	std::vector<EntityInstanceID> *getKindList(const EntityDefinition &entityDef);

	// A slot of the first heap with room, appending a heap (and its uniform buffer) when none has.
	bool tryAllocTransform(Renderer &renderer, int *outHeapIndex, int *outTransformIndex);

	// Every component, the body and the transform slot of the entity go back to their pools; the instance
	// itself stays.
	void freeEntityComponents(EntityInstance &entityInst, Physics::PhysicsSystem &physicsSystem);

	// The entity's capsule body, or INVALID_BODY_ID after lines saying why.
	Physics::BodyID makeBody(const Double3 &position, double height, const EntityInitInfo &initInfo,
	                         Physics::PhysicsSystem &physicsSystem) const;

	// Allocates an instance, initialises it and files it in the chunk when given; -1 (nothing left behind)
	// when it couldn't be made.
	EntityInstanceID tryCreateEntity(const EntityInitInfo &initInfo, const EntityDefinition &entityDef, const char *allocErrorText,
	                                 Random &random, Physics::PhysicsSystem &physicsSystem, Renderer &renderer, EntityChunk *entityChunk);

	// The ID of a level-local definition equal to the given one, registering a copy when there is none.
	int findOrAddLevelEntityDef(const EntityDefinition &entityDef);

	// The behaviour steps of a frame, in order.
	void updateAnimations(double dt);
	void rebuildOccupancy();
	void updateCitizens(const EntityFramePlayer &player, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager, Random &random,
	                    Physics::PhysicsSystem &physicsSystem);
	void updateEnemies(double dt, const EntityFramePlayer &player, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager,
	                   Random &random, Physics::PhysicsSystem &physicsSystem, EntityFrameListener &listener);
	void updateCreatureSounds(double dt, const EntityFramePlayer &player, Random &random, EntityFrameListener &listener);
	void updateDeaths(Physics::PhysicsSystem &physicsSystem, EntityFrameListener &listener);
	void updateVfx(const EntityFramePlayer &player);

	// An entity without a combat state never dies.
	bool isDyingOrDead(const EntityInstance &entityInst) const;

	// A citizen may step into the column: loaded, open above a floor, and no other entity there.
	bool isColumnWalkable(const Int2 &column, EntityInstanceID selfID, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager) const;

	void populateLevelEntities(EntityChunk &entityChunk, const VoxelChunk &voxelChunk, const LevelDefinition &levelDef,
	                           const LevelInfoDefinition &levelInfoDef, const Int2 &levelOffset, const EntityGenInfo &entityGenInfo,
	                           Random &random, DovraRandom &nameRandom, Physics::PhysicsSystem &physicsSystem, Renderer &renderer);
	void populateCitizens(EntityChunk &entityChunk, const VoxelChunk &voxelChunk, double ceilingScale, const EntityGenInfo &entityGenInfo,
	                      const CitizenGenInfo &citizenGenInfo, Random &random, DovraRandom &nameRandom,
	                      Physics::PhysicsSystem &physicsSystem, Renderer &renderer);

	// The frame step's first parts: chunks that left, chunks that came, and entities over finished fades.
	void recycleFreedChunks(Span<const Int2> freedChunkPositions);
	void populateNewChunks(Span<const Int2> newChunkPositions, const LevelDefinition *activeLevelDef,
	                       const LevelInfoDefinition *activeLevelInfoDef, const MapSubDefinition &mapSubDef,
	                       Span<const LevelDefinition> levelDefs, Span<const int> levelInfoMappings,
	                       Span<const LevelInfoDefinition> levelInfoDefs, const EntityGenInfo &entityGenInfo,
	                       const std::optional<CitizenGenInfo> &citizenGenInfo,
	                       const SpecializedChunkManager<VoxelChunk> &voxelChunkManager, Random &random,
	                       Physics::PhysicsSystem &physicsSystem, TextureManager &textureManager, Renderer &renderer);
	void dropEntitiesOverFinishedFades(Span<const Int2> activeChunkPositions, double ceilingScale,
	                                   const SpecializedChunkManager<VoxelChunk> &voxelChunkManager, Physics::PhysicsSystem &physicsSystem);

public:
	EntityChunkManager();
	explicit EntityChunkManager(const Libraries &libraries);
	~EntityChunkManager() override = default;

	// The chunk holding the world position: floor(x) and floor(z) divided by 64, rounding down.
	static Int2 getChunkOfPosition(const Double3 &position);

	// The citizen colour remap of a colour seed and race (0 to 8; others are fatal). The colour tables are the
	// executable's: a colour run that would reach past the palette keeps the entries it has.
	static PaletteIndices makeCitizenPaletteIndices(uint16_t colorSeed, int raceID, const ExeData &exeData);

	// Level-local definitions first, then the library; an ID in neither is fatal.
	const EntityDefinition &getEntityDef(int defID) const;
	int getLevelEntityDefCount() const;

	// Creates the entity and files it in the active chunk that holds its position, if any. -1 (with an
	// error or warning line) when it couldn't be made: no instance left, or an animation state it needs
	// missing. An entity the physics world refuses a body lives on without one.
	EntityInstanceID createEntity(const EntityInitInfo &initInfo, Random &random, Physics::PhysicsSystem &physicsSystem,
	                              Renderer &renderer);

	// Fills the freshly allocated instance from its definition. False, with the instance's components
	// freed, when an animation state it needs is missing or a component couldn't be allocated.
	bool initializeEntity(EntityInstance &entityInst, EntityInstanceID instID, int defID, const EntityDefinition &entityDef,
	                      const EntityInitInfo &initInfo, Random &random, Physics::PhysicsSystem &physicsSystem, Renderer &renderer);

	// Creates the level's entities that stand in the chunk and, with citizen information, scatters citizens
	// over its free floor. levelOffset is the level voxel the chunk starts at.
	void populateChunkEntities(EntityChunk &entityChunk, const VoxelChunk &voxelChunk, const LevelDefinition &levelDef,
	                           const LevelInfoDefinition &levelInfoDef, const Int2 &levelOffset, const EntityGenInfo &entityGenInfo,
	                           const std::optional<CitizenGenInfo> &citizenGenInfo, Random &random,
	                           const EntityDefinitionLibrary &entityDefLibrary, Physics::PhysicsSystem &physicsSystem,
	                           TextureManager &textureManager, Renderer &renderer);

	// Destruction waits for endFrame; meanwhile the entity is out of its kind's list and out of the chunk's
	// list (the chunk of its position, or the given chunk when not null), and its components stay readable.
	// A second call for the same entity does nothing.
	void queueEntityDestroy(EntityInstanceID id);
	void queueEntityDestroy(EntityInstanceID id, const Int2 *chunk);

	// After the physics step: enemies, citizens and effects take their bodies' positions (an enemy never
	// onto a chasm voxel; an entity without a body stays where it is), then every entity is filed in the
	// active chunk it now stands in.
	void updatePostPhysicsStep(const SpecializedChunkManager<VoxelChunk> &voxelChunkManager, Physics::PhysicsSystem &physicsSystem);

	// The behaviour of a frame before the physics step: animations advance, citizens walk or stand by a calm
	// player, enemies idle, chase and attack (their hits go to the listener), creatures make their idle sounds,
	// the dying play their deaths and finished or stray effects go. An entity without a body stands still.
	void updateBehavior(double dt, const EntityFramePlayer &player, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager,
	                    Random &random, Physics::PhysicsSystem &physicsSystem, EntityFrameListener &listener);

	// The entity half of the frame before the physics step: the entities of freed chunks are destroyed and
	// their chunks recycled; new chunks are filled from their level by the map type (an interior or city only
	// within the level's square of chunks, a wilderness chunk from the level its grid gives it, 0 outside);
	// entities standing in a voxel whose fade finished drop to the floor; then the frame's behaviour. Without
	// citizen information a city or wilderness gets no citizens.
	void updatePrePhysicsStep(double dt, Span<const Int2> activeChunkPositions, Span<const Int2> newChunkPositions,
	                          Span<const Int2> freedChunkPositions, const EntityFramePlayer &player, const LevelDefinition *activeLevelDef,
	                          const LevelInfoDefinition *activeLevelInfoDef, const MapSubDefinition &mapSubDef,
	                          Span<const LevelDefinition> levelDefs, Span<const int> levelInfoMappings,
	                          Span<const LevelInfoDefinition> levelInfoDefs, const EntityGenInfo &entityGenInfo,
	                          const std::optional<CitizenGenInfo> &citizenGenInfo, double ceilingScale,
	                          const SpecializedChunkManager<VoxelChunk> &voxelChunkManager, Random &random,
	                          Physics::PhysicsSystem &physicsSystem, EntityFrameListener &listener, TextureManager &textureManager,
	                          Renderer &renderer);

	// Whether an enemy that is neither dying nor dead stands within 8 units of the point.
	bool anyEnemiesNearby(const Double3 &point) const;

	// Frees every queued entity: components, body, transform slot and instance.
	void endFrame(Physics::PhysicsSystem &physicsSystem, Renderer &renderer);

	// Scene change: every entity destroyed, every chunk recycled, the level-local definitions emptied and the
	// transform heaps freed with their uniform buffers.
	void recycleAllChunks(Physics::PhysicsSystem &physicsSystem, Renderer &renderer);

	// The keyframe the eye sees of the entity; false (not drawn, not hit) when its state has no keyframe
	// list or the chosen list no keyframe.
	bool getEntityObservedResult(EntityInstanceID id, const Double3 &eye, EntityObservedResult &result) const;

	// Entities and their components by handle; a handle not in use is fatal.
	int getEntityCount() const;
	int getComponentCount() const; // Live components of every kind together.
	const EntityInstance &getEntity(EntityInstanceID id) const;
	const Double3 &getPosition(EntityPositionID id) const;
	Double3 &getPosition(EntityPositionID id);
	const BoundingBox3D &getBoundingBox(EntityBoundingBoxID id) const;
	const Double3 &getDirection(EntityDirectionID id) const;
	Double3 &getDirection(EntityDirectionID id);
	const EntityAnimationInstance &getAnimationInstance(EntityAnimationInstanceID id) const;
	EntityAnimationInstance &getAnimationInstance(EntityAnimationInstanceID id);
	const EntityBehaviorState &getBehaviorState(EntityBehaviorInstanceID id) const;
	EntityBehaviorState &getBehaviorState(EntityBehaviorInstanceID id);
	const EntityCombatState &getCombatState(EntityCombatStateID id) const;
	EntityCombatState &getCombatState(EntityCombatStateID id);
	const EntitySpellState &getSpellState(EntitySpellStateID id) const;
	const EntityNpcName &getNpcName(EntityNpcNameID id) const;
	const EntityDialogueState &getDialogueState(EntityDialogueStateID id) const;
	EntityDialogueState &getDialogueState(EntityDialogueStateID id);
	const PaletteIndices &getPaletteIndices(EntityPaletteIndicesInstanceID id) const;
	const ItemInventory &getItemInventory(EntityItemInventoryInstanceID id) const;
	ItemInventory &getItemInventory(EntityItemInventoryInstanceID id);
	const EntityLockState &getLockState(EntityLockStateID id) const;
	EntityLockState &getLockState(EntityLockStateID id);

	// The item-drop container of the player's drops on the column, -1 when there is none.
	EntityInstanceID getPlayerDropContainer(const Int2 &column) const;
	void setPlayerDropContainer(const Int2 &column, EntityInstanceID id);

	Span<const EntityInstanceID> getEnemyIDs() const;
	Span<const EntityInstanceID> getCitizenIDs() const;
	Span<const EntityInstanceID> getVfxIDs() const;
	Span<const EntityInstanceID> getQueuedDestroyIDs() const;

	int getTransformHeapCount() const;
	const RenderTransformHeap &getTransformHeap(int index) const;
	RenderTransformHeap &getTransformHeap(int index); // The render manager writes the matrices.

	// The ray cast's view.
	Span<const EntityInstanceID> getChunkEntities(const Int2 &chunkPosition) const override;
	Double3 getEntityPosition(EntityInstanceID id) const override;
	Bounds getEntityBounds(EntityInstanceID id) const override;
	int getObservedKeyframeIndex(EntityInstanceID id, const Double3 &eyePosition) const override; // -1 when none is seen.
	Double2 getKeyframeSize(EntityInstanceID id, int keyframeIndex) const override;
};

#endif
