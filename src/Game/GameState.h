#ifndef GAME_STATE_H
#define GAME_STATE_H

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EntityEncounterSpawnInfo.h"
#include "GuardSpawnState.h"
#include "LevelTransitionCalculation.h"
#include "TravelData.h"

#include "Entities/CitizenGenInfo.h"
#include "Entities/CombatEntityResult.h"
#include "Entities/EntityGenInfo.h"
#include "Entities/EntityInitInfo.h"
#include "Interface/DialogueDirectionsDetailEntry.h"
#include "Math/Vector2i.h"
#include "Math/Vector3f.h"
#include "Math/Vector3i.h"
#include "Time/Clock.h"
#include "Time/Date.h"
#include "Weather/WeatherDefinition.h"
#include "Weather/WeatherInstance.h"
#include "World/CoordInt2.h"
#include "World/CoordInt3.h"
#include "World/MapDefinition.h"
#include "WorldMap/DovraLocationUtils.h"
#include "WorldMap/WorldMapInstance.h"

class CityDataFile;
class CombatReactions;
class DovraRandom;
class EntityDefinitionLibrary;
class ExeData;
class Game;
class LocationDefinition;
class LocationInstance;
struct MusicDefinition;
class ProvinceDefinition;
class ProvinceLibrary;
class Random;
class VoxelChunkManager;

struct RenderCamera;

namespace Physics
{
	class PhysicsSystem;
}

// The game being played: the active map and level, the exterior kept while inside an interior, the one
// queued scene change, the world map with the weather of its 36 quarters, the date and time, the current
// weather, resting and tavern state, the small per-frame queues and the automap's direction markers.
// Game owns one for the whole run. Map definitions only ever move between the next, active and previous
// slots, so a game state can't be copied.
class GameState
{
public:
	struct WorldMapLocationIDs
	{
		int provinceID;
		int locationID;
	};

	// The active map as encounters see it: what placing enemies needs, the kind of place for the chances and,
	// in a city's maps, the city's type.
	struct EncounterPlace
	{
		MapType mapType;
		double ceilingScale;
		int zone;
		int interiorKind; // 0 outside interiors.
		std::optional<int> cityType;
	};

	// A world voxel reached by the player's attack; the flag is 0 when queued.
	struct VoxelHit
	{
		int x, y, z;
		int flag;
	};

	// Picks the music (or jingle) to start once a queued scene change has been applied; may give null.
	using SceneChangeMusicFunc = std::function<const MusicDefinition *(Game &)>;

	static constexpr int START_YEAR = 389;

private:
	MapDefinition activeMapDef; // Map type None when no map is active.
	int activeLevelIndex;
	MapDefinition prevMapDef; // The exterior an interior was entered from, held for the return.
	std::optional<CoordInt3> prevMapReturnCoord;
	MapDefinition nextMapDef; // Map type None when no map change is queued.
	std::optional<CoordInt2> nextMapStartCoord;
	Int2 nextMapPlayerStartOffset; // Added to the start position by the next change of either kind.
	CoordInt2 nextLevelVoxel;      // The stair a queued level change starts from, as chunk and voxel.
	std::optional<WorldMapLocationIDs> nextMapDefLocationIDs;
	std::optional<WeatherDefinition> nextMapDefWeatherDef;
	bool nextMapDiscardsActive;                              // The active map is dropped instead of becoming the previous one.
	int nextLevelIndex;                                      // -1 when no level change is queued.
	SceneChangeMusicFunc nextMusicFunc, nextJingleMusicFunc; // Empty when none.
	std::optional<LevelTransitionCalculation> levelTransitionCalculation;
	WorldMapInstance worldMapInstance;
	int provinceIndex, locationIndex; // -1 when none.
	std::optional<TravelData> travelData;
	std::array<int, DovraLocationUtils::QUARTER_COUNT> weathers; // Classic weather code per world quarter.
	Date date;
	Clock clock;
	double chasmAnimSeconds;
	WeatherDefinition weatherDef;
	WeatherInstance weatherInst;
	int restHours; // Still to rest when resting a chosen number of hours.
	bool isRestingUntilHealed;
	int restHoursDone;
	double restTickSeconds; // Countdown to the next rest healing tick.
	int tavernRoomType;     // -1 when no room is rented.
	double tavernRoomSecondsLeft;
	std::vector<VoxelHit> voxelHits;
	std::vector<CombatEntityResult> combatEntityResults; // Emptied once processed each frame.
	std::vector<EntityInitInfo> entityInitInfoQueue; // Created in the tick after the combat results.
	GuardSpawnState guardSpawnState;
	std::vector<DialogueDirectionsDetailEntry> automapDirectionsEntries;

	bool hasLoggedMissingCitizenDefs; // Once per scene: a city whose climate has no citizens says so once.

	// The libraries the world-map rules read: the process-wide ones unless a test gives its own.
	const ProvinceLibrary *provinceLibrary;
	const ExeData *exeData;
	const CityDataFile *cityData;

	int getPendingMapType() const;

	// Logs the refusal and returns true while a change of either kind is pending.
	bool refuseMapChangeWhilePending() const;

	// Ends the rest, then says why in a text pop-up: the screen beneath it shows no more of the rest.
	void endRest(const std::string &text, CombatReactions &reactions);

	// The day and night music at their switch times, outside interiors and out of the water.
	void tickDayNightMusic(const Clock &oldClock, Game &game) const;

public:
	// With the process-wide province and binary asset libraries; they may be filled after construction.
	GameState();
	GameState(const ProvinceLibrary &provinceLibrary, const ExeData &exeData, const CityDataFile &cityData);
	GameState(const GameState &) = delete;
	~GameState();

	GameState &operator=(const GameState &) = delete;

	// Back to no game: maps, queues, location, travel, rest and tavern state. The world map, the quarter
	// weathers, the date, the clock and the weather particles keep their values until the next new game.
	void clearPlayState();

	// Drops the active, previous and queued maps, a queued change and its music, and the per-frame queues.
	// The queued start coordinate, the level-change stair and the automap markers stay.
	void clearMaps();

	// Starts a new game: a fresh world map with the named main-quest dungeons (except the start dungeon)
	// shown, the quarter weathers rolled for the season of the current date, then the date reset and the
	// weather particles emptied. The caller queues the first map.
	void init(DovraRandom &random);

	// Rolls the classic weather of every world quarter for the season of the current date: exactly one
	// generator step per quarter, in quarter order.
	void rollQuarterWeathers(DovraRandom &random);

	// Whether the active map was entered from an exterior that is held for the return.
	bool isActiveMapNested() const;

	// Classic weather code of a location; a desert city sees rain where its quarter has snow.
	int getWeatherForLocation(int provinceIndex, int locationIndex) const;

	// World quarter 0..35 of a location.
	int getLocationGlobalQuarter(int provinceIndex, int locationIndex) const;

	// Of the active level; without one an error line and -1 or 0.
	int getActiveSkyIndex() const;
	double getActiveCeilingScale() const;

	// The current province and location; fatal when there is none.
	const ProvinceDefinition &getProvinceDefinition() const;
	const LocationDefinition &getLocationDefinition() const;
	LocationInstance &getLocationInstance();

	const MapDefinition &getActiveMapDef() const;
	int getActiveLevelIndex() const;

	// Only while the active map is nested; fatal otherwise.
	const MapDefinition &getPrevMapDef() const;

	int getProvinceIndex() const;
	int getLocationIndex() const;

	// Where the player is: indices into the province library and the province's locations.
	void setCurrentLocation(int provinceIndex, int locationIndex);
	WorldMapInstance &getWorldMapInstance();
	const WorldMapInstance &getWorldMapInstance() const;
	const std::array<int, DovraLocationUtils::QUARTER_COUNT> &getWeathers() const;
	Date &getDate();
	const Date &getDate() const;
	Clock &getClock();
	const Clock &getClock() const;
	double getChasmAnimSeconds() const;
	void setChasmAnimSeconds(double seconds);
	const WeatherDefinition &getWeatherDefinition() const;
	WeatherInstance &getWeatherInstance();
	const WeatherInstance &getWeatherInstance() const;
	const std::optional<TravelData> &getTravelData() const;
	void setTravelData(const std::optional<TravelData> &travelData);

	// Resting: until healed, or a chosen number of hours; stopping clears both kinds.
	void startRestingUntilHealed();
	void startRestingHours(int hours);
	void stopResting();
	bool isResting() const;
	int getRestHours() const;
	bool getIsRestingUntilHealed() const;
	int getRestHoursDone() const;
	void setRestHoursDone(int hours);
	double getRestTickSeconds() const;
	void setRestTickSeconds(double seconds);

	// The rented tavern room (type -1 when none) and the rent left.
	int getTavernRoomType() const;
	double getTavernRoomSecondsLeft() const;
	void setTavernRoom(int roomType, double secondsLeft);

	std::vector<VoxelHit> &getVoxelHits();

	// Entities hit this frame. The physics contact listener adds under its own lock during the step.
	void addCombatEntityResult(const CombatEntityResult &result);
	std::vector<CombatEntityResult> &getCombatEntityResults();

	// Entities to create later in the frame; the frame loop takes them and empties the queue.
	void queueEntityInstantiate(const EntityInitInfo &initInfo);
	std::vector<EntityInitInfo> &getEntityInitInfoQueue();

	GuardSpawnState &getGuardSpawnState();
	const std::vector<DialogueDirectionsDetailEntry> &getAutomapDirectionsEntries() const;

	// Whether the feet stand in a voxel of a damaging chasm of the active chunks; feet outside the voxels of
	// those chunks (no chunk there, below the floor, above the top) stand in none.
	static bool isInDamagingChasm(const Double3 &feetPosition, double ceilingScale, const VoxelChunkManager &voxelChunkManager);

	// Once per frame of the world simulation. The player's condition: chasm damage and stamina (not while
	// resting), the disease, paralysis and drunkenness timers, rest healing, and death from drink.
	void tickPlayerCondition(double dt, Game &game, CombatReactions &reactions);

	// Levels the experience reaches, announced with their rolled gains, while no enemy is near.
	void tickPlayerLevel(Game &game, CombatReactions &reactions);

	// The close of the level-up pop-up: the health gain goes on, the "LevelUp" screen gets its record and opens.
	static void onLevelUpPopUpClosed(Game &game, int attributePoints, int healthGain);

	// Advances the time of day and the date by dt real seconds (13 game seconds each, 7800 while resting) and
	// runs what the passing time brings: quarter weathers and the rest by the hour, random encounters, street
	// lights, day and night music, and the tavern room's rent. A non-finite dt changes nothing (an error line).
	void tickGameClock(double dt, Game &game, CombatReactions &reactions);

	// Places up to the requested number of enemies on open floor tiles around the player; returns how many came.
	// None (an error line) without a map or a fitting enemy definition.
	int spawnEncounterEnemies(Game &game, const EntityEncounterSpawnInfo &spawnInfo) const;

	// Arms the guard spawn to fire 0.6 s later; ignored while one is armed.
	void queueCityGuardEncounter(Game &game, bool isViolence);

	// The active map's place; none without a map. An interior without a location has none either (an error
	// line), and one of an unknown interior type is fatal.
	std::optional<EncounterPlace> getEncounterPlace() const;

	// The pieces of the clock tick and the guard routine in a given place.

	// The random encounter check for the step from the old clock to the current one.
	void checkRandomEncounter(const EncounterPlace &place, const Clock &oldClock, const Double3 &eyePosition, Game &game,
	                          CombatReactions &reactions);

	// The armed guard routine: the chance, then outside a city nothing, else guards around the player, who drive
	// the citizens and shop people away.
	void spawnCityGuards(const std::optional<EncounterPlace> &place, Game &game, bool isViolence) const;

	static int spawnEncounterEnemies(const EncounterPlace &place, Game &game, const EntityEncounterSpawnInfo &spawnInfo);

	// Scene-change queue. At most one change of map or level is pending between two late ticks; a second
	// request of either kind is refused with an error line and the first one stays. Music for the change
	// is one more slot with its own refusal.

	// discardActiveMap is false only when entering an interior from an exterior: the exterior is then kept
	// as the previous map and returnCoord says where to reappear.
	void queueMapDefChange(MapDefinition &&newMapDef, const std::optional<CoordInt2> &startCoord,
	                       const std::optional<CoordInt3> &returnCoord, const Int2 &playerStartOffset,
	                       const std::optional<WorldMapLocationIDs> &worldMapLocationIDs, bool discardActiveMap,
	                       const std::optional<WeatherDefinition> &weatherDef);

	// Back to the previous exterior, with fresh weather of the current location drawn from the generator. The caller
	// queues music.
	void queueMapDefPop(Random &random);

	// The stair is given with its chunk, so a stair on a chunk border places the player correctly.
	void queueLevelIndexChange(int levelIndex, const CoordInt2 &stairCoord, const Int2 &playerStartOffset);

	// Either selector may be empty; refused while either is already set.
	void queueMusicOnSceneChange(const SceneChangeMusicFunc &musicFunc, const SceneChangeMusicFunc &jingleMusicFunc);

	// Refused while one is waiting for the frame loop.
	void queueLevelTransitionCalculation(const CoordInt3 &playerCoord, const CoordInt3 &transitionCoord);
	const std::optional<LevelTransitionCalculation> &getLevelTransitionCalculation() const;
	void clearLevelTransitionCalculation();

	// Kept unless an entry at the same position is already there.
	void addAutomapDirectionsDetailEntry(const std::string &name, const Int3 &position);
	void clearAutomapDirectionsEntries();

	bool hasPendingMapDefChange() const;
	bool hasPendingLevelIndexChange() const;
	bool hasPendingSceneChange() const;

	// The queued change as it stands.
	const MapDefinition &getNextMapDef() const;
	int getNextLevelIndex() const;
	const CoordInt2 &getNextLevelVoxel() const;
	const std::optional<CoordInt2> &getNextMapStartCoord() const;
	const std::optional<CoordInt3> &getPrevMapReturnCoord() const;
	const Int2 &getNextMapPlayerStartOffset() const;
	const std::optional<WorldMapLocationIDs> &getNextMapDefLocationIDs() const;
	const std::optional<WeatherDefinition> &getNextMapDefWeatherDef() const;
	bool getNextMapDiscardsActive() const;
	const SceneChangeMusicFunc &getNextMusicFunc() const;
	const SceneChangeMusicFunc &getNextJingleMusicFunc() const;

	// What entity population needs to know of the place and the time this frame.
	EntityGenInfo makeEntityGenInfo(int playerLevel) const;

	// The citizens of the location's climate, in a city or a wilderness of a city location; none elsewhere,
	// and none (with *outAreDefsMissing set) when the library has no citizen of that climate.
	std::optional<CitizenGenInfo> makeCitizenGenInfo(const EntityDefinitionLibrary &entityDefLibrary, bool *outAreDefsMissing) const;

	// The scene's per-frame ticks. The frame loop runs them while the game world is simulated and drawn; a
	// scene change runs them once with no time passing so that the new scene's first frame is complete.

	// The voxel chunks follow the chunk window (a wilderness chunk is filled from the level its grid gives
	// it), doors and fades advance, then the box-combine, face-enable and face-combine chunks catch up.
	void tickVoxels(double dt, Game &game);

	// The entities follow the chunk window and behave; an enemy's blow on the player is resolved into the
	// reactions given. Citizens come only in a city or wilderness of a city location. Then an armed guard spawn
	// counts down and fires once it reaches 0.
	void tickEntitiesPrePhysicsStep(double dt, Game &game, CombatReactions &reactions);

	// Lightning, the sky's animations and the turning of moons, sun and stars for the time and latitude.
	void tickSky(double dt, Game &game);

	// The voxel columns, entities and sky objects the camera sees.
	void tickVisibility(const RenderCamera &camera, Game &game);

	// The render managers' data for the frame: voxel chunks, entities, lights, the palette, the sky and the
	// weather. rebuildAllTransforms: every voxel chunk's transforms, not only new or changed ones.
	void tickRendering(double dt, const RenderCamera &camera, bool rebuildAllTransforms, Game &game);

	// The new scene's first frame, with no time passing: voxels, entities, collision, sky, visibility and
	// rendering. It may come before the game-world screen opens (a new or loaded game); the entities' outcomes
	// then only sound.
	void tickNewSceneFrame(Game &game, Physics::PhysicsSystem &physicsSystem);

	// Applies the one pending map or level change: the player is placed, every chunk and the scene's render
	// resources are thrown away, the sky and weather are rebuilt, the old scene's queues emptied, the ticks run
	// once with no time passing, then the queued music starts. Both music selectors are empty afterwards. A
	// change that discards the active map also lets go of a held exterior. Fatal when nothing is pending. dt
	// isn't read.
	void applyPendingSceneChange(Game &game, Physics::PhysicsSystem &physicsSystem, double dt);
};

#endif
