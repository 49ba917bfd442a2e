#ifndef PLAYER_H
#define PLAYER_H

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "Items/ItemInventory.h"
#include "Math/Vector3f.h"
#include "Physics/Character.h"
#include "Physics/CharacterVirtual.h"
#include "PlayerGroundState.h"
#include "Stats/PrimaryAttributes.h"
#include "WeaponAnimationInstance.h"
#include "World/CoordDouble3.h"

class AudioManager;
class CollisionChunkManager;
class ExeData;
class Random;
class VoxelChunkManager;

struct Clock;
struct WeatherDefinition;

namespace Physics
{
	class PhysicsSystem;
}

// The one player character of a running game: identity and statistics, inventories, the weapon in hand, the
// camera angles and its body in the physics world, a rigid character with a virtual one kept beside it. Game
// owns it for the whole run; it has no body until init.
class Player
{
public:
	static constexpr int MOVEMENT_MODE_WALKING = 0;
	static constexpr int MOVEMENT_MODE_CLIMBING = 1;
	static constexpr int KEY_INVENTORY_SIZE = 12;

	// Below the capsule centre to the feet and above it to the eye.
	static constexpr double FEET_OFFSET = 0.23828125;
	static constexpr double EYE_OFFSET = 0.23046875;

	static constexpr float COLLIDER_RADIUS = 0.2f;
	static constexpr float COLLIDER_CYLINDER_HALF_HEIGHT = 0.038281247f; // The capsule is 0.4765625 tall.

	// After the physics step the character looks this far for ground.
	static constexpr float GROUND_MAX_SEPARATION = 0.00001f;

	std::unique_ptr<Physics::Character> physicsCharacter;               // Null until init.
	std::unique_ptr<Physics::CharacterVirtual> physicsCharacterVirtual; // At the same position as the character.
	Double3 forward, right, up;                                         // Camera frame from the angles.
	double yaw;                                                         // Degrees, 0 to 360.
	double pitch;                                                       // Degrees.
	int movementMode;
	PlayerGroundState groundState;
	PlayerGroundState prevGroundState; // As it was before this frame's update.
	bool wantsToClimb;
	double climbTimer;    // Seconds times 20: climbing starts at 1.
	double footstepCycle; // 0 to 1; a step sounds at the half and at the end.
	std::string displayName;
	std::string firstName;
	bool male;
	int raceID;
	int classID;
	int portraitID;
	double maxHealth, currentHealth;
	double maxStamina, currentStamina;
	double maxSpellPoints, currentSpellPoints;
	int diseaseID; // -1 for none.
	double diseaseSeconds;
	double paralysisSeconds;
	double drunkenness; // 0 sober; 1 or more is fatal after a rest.
	WeaponAnimationInstance weaponAnimInst;
	int queuedMeleeSwingDirection; // -1 for none, else a cardinal direction 0 to 7.
	int level;
	int experience;
	PrimaryAttributes attributes; // An attribute's value is its maxValue.
	ItemInventory inventory;
	int gold;
	std::array<int, KEY_INVENTORY_SIZE> keyInventory; // -1 for an empty slot.

	Player();
	Player(const Player &) = delete;

	// The physics objects must have been released.
	~Player();

	Player &operator=(const Player &) = delete;

	// A new character: the identity and statistics, full health, stamina and spell points, level 1, no
	// disease, bare hands, empty inventories, and a new body standing at the origin (replacing any old one) in
	// object layer 1, or 3 in ghost mode. The system must outlive the body.
	void init(const std::string &displayName, bool male, int raceID, int classID, int portraitID, const PrimaryAttributes &attributes,
	          double maxHealth, double maxStamina, double maxSpellPoints, int gold, bool isGhostModeEnabled,
	          Physics::PhysicsSystem &physicsSystem);

	bool isPhysicsInited() const;

	// Takes the body out of the world and frees both characters; nothing happens without them.
	void freePhysics();

	// The capsule centre, or the origin without a body.
	Double3 getPhysicsPosition() const;
	Double3 getFeetPosition() const;
	Double3 getEyePosition() const;
	CoordDouble3 getEyeCoord() const;
	Double3 getPhysicsVelocity() const; // Zero without a body.

	// The height of the capsule's bounds.
	double getColliderHeight() const;

	// Moves both characters, the capsule centre to the position.
	void setPhysicsPosition(const Double3 &position);
	void setFeetPosition(const Double3 &feetPosition);
	void setPhysicsVelocity(const Double3 &velocity);

	// Object layer 3 (colliding only with sensors) while on, 1 while off; either way the player stops.
	void setGhostModeActive(bool active);

	// Turns the camera to face the point from the eye; a point at the eye is fatal.
	void lookAt(const Double3 &point);

	// The forward, right and up vectors for the current yaw and pitch.
	void updateCameraFrame();

	// The camera's facing along the ground (sin yaw, 0, cos yaw).
	Double3 getHorizontalForward() const;

	// Top speed: the race's in water, else from Speed, lowered by the carried weight against Strength.
	double getMaxMoveSpeed() const;

	// Adds magnitude * dt along the unit direction to the velocity, the horizontal part capped at 0.3 times the
	// top speed; in climbing mode only decides whether the player still wants to climb.
	void accelerate(const Double3 &direction, double magnitude, double dt);

	// -1 for bare hands, else an item definition that must be a weapon.
	void setWeaponAnimationFromItem(int itemDefID);

	// Makes the first-person weapon the equipped one (bare hands for none) when the hand holds another; the
	// same weapon keeps its state. Whatever changes the inventory calls this, so the hand never plays the
	// states of a weapon that is gone.
	void refreshWeaponAnimation();

	// The first equipped weapon's slot, its item definition and that item's weapon animation; -1 for none.
	int getEquippedWeaponInventorySlotIndex() const;
	int getEquippedWeaponItemDefID() const;
	int getEquippedWeaponAnimationDefID() const;

	// Whether resting until healed has anything to heal: health, stamina short of its last point, or the spell
	// points of a class that regains them by resting.
	bool canRestUntilHealed() const;

	// One rest step in a room kind 0 to 6 (another is fatal): health gains at least 1, stamina and, for classes
	// that regain them, an eighth of the spell points; drunkenness wears off by 0.05.
	void applyRestHealing(int roomKind, const ExeData &exeData);

	void addToKeyInventory(int keyID);
	// The later slots move down one and the last becomes empty.
	void removeFromKeyInventory(int keyID);
	bool isIdInKeyInventory(int keyID) const;

	// After the physics step: the ground state, swimming with its splash and music (outside interiors), the
	// footsteps and climbing out of chasms. The voxel and collision chunks are the scene's; the weather and
	// clock choose the exterior music when the player leaves the water.
	void updatePostPhysics(double dt, double ceilingScale, bool isInterior, const VoxelChunkManager &voxelChunkManager,
	                       const CollisionChunkManager &collisionChunkManager, const WeatherDefinition &weatherDef, const Clock &clock,
	                       Random &random, AudioManager &audioManager);

private:
	void updateGroundState(double dt, double ceilingScale, const VoxelChunkManager &voxelChunkManager);
	void updateSwimmingAudio(bool isInterior, const WeatherDefinition &weatherDef, const Clock &clock, Random &random,
	                         AudioManager &audioManager);
	void updateFootsteps(double dt, bool isInterior, AudioManager &audioManager);
	void updateClimbing(double dt, double ceilingScale, const VoxelChunkManager &voxelChunkManager,
	                    const CollisionChunkManager &collisionChunkManager);

	std::optional<int> weaponAnimItemDefID; // The item the hand's animation was made from, -1 for bare hands.
};

#endif
