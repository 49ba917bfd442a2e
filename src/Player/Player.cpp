#include <algorithm>
#include <cmath>

#include "Player.h"
#include "WeaponAnimationLibrary.h"
#include "WeaponAnimationUtils.h"

#include "Collision/PhysicsLayers.h"
#include "Items/ItemLibrary.h"
#include "Math/Constants.h"
#include "Math/MathUtils.h"
#include "Physics/CapsuleShapeSettings.h"
#include "Physics/PhysicsSystem.h"
#include "Stats/CharacterRaceLibrary.h"
#include "World/Chunk.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	constexpr double PLAYER_INITIAL_YAW = 270.0;
	constexpr float PLAYER_MAX_SLOPE_ANGLE = 0.7853982f; // pi / 4.
	constexpr float PLAYER_MASS = 1.0f;
	constexpr float PLAYER_FRICTION = 0.3f;

	// The horizontal speed the player's own acceleration may reach, as a share of the top speed.
	constexpr double PLAYER_MAX_ACCELERATED_SPEED_SHARE = 0.3;
	constexpr double PLAYER_MIN_SPEED = 0.00001;

	// Carried weight against Strength: how much of the Speed-derived part of the top speed is lost, out of 256.
	int getWeightPenalty(double weight, int strength)
	{
		if (strength <= 0)
		{
			// Anything at all is too heavy for no Strength; nothing is still nothing.
			return (weight > 0.0) ? 256 : 0;
		}

		const double penalty = std::round((weight / (2.0 * static_cast<double>(strength))) * 256.0);
		return static_cast<int>(std::clamp(penalty, 0.0, 256.0));
	}
} // namespace

Player::Player() : forward(Double3::UnitZ), right(-Double3::UnitX), up(Double3::UnitY)
{
	this->yaw = 0.0;
	this->pitch = 0.0;
	this->movementMode = MOVEMENT_MODE_WALKING;
	this->wantsToClimb = false;
	this->climbTimer = 0.0;
	this->footstepCycle = 0.0;
	this->male = false;
	this->raceID = -1;
	this->classID = -1;
	this->portraitID = -1;
	this->maxHealth = 0.0;
	this->currentHealth = 0.0;
	this->maxStamina = 0.0;
	this->currentStamina = 0.0;
	this->maxSpellPoints = 0.0;
	this->currentSpellPoints = 0.0;
	this->diseaseID = -1;
	this->diseaseSeconds = 0.0;
	this->paralysisSeconds = 0.0;
	this->drunkenness = 0.0;
	this->queuedMeleeSwingDirection = -1;
	this->level = 1;
	this->experience = 0;
	this->gold = 0;
	this->keyInventory.fill(-1);
	this->updateCameraFrame();
}

Player::~Player()
{
	DebugAssert(this->physicsCharacter == nullptr);
	DebugAssert(this->physicsCharacterVirtual == nullptr);
}

void Player::init(const std::string &displayName, bool male, int raceID, int classID, int portraitID, const PrimaryAttributes &attributes,
                  double maxHealth, double maxStamina, double maxSpellPoints, int gold, bool isGhostModeEnabled,
                  Physics::PhysicsSystem &physicsSystem)
{
	this->displayName = displayName;
	this->firstName = String::split(displayName, ' ')[0];
	this->male = male;
	this->raceID = raceID;
	this->classID = classID;
	this->portraitID = portraitID;
	this->maxHealth = maxHealth;
	this->currentHealth = maxHealth;
	this->maxStamina = maxStamina;
	this->currentStamina = maxStamina;
	this->maxSpellPoints = maxSpellPoints;
	this->currentSpellPoints = maxSpellPoints;
	this->diseaseID = -1;
	this->diseaseSeconds = 0.0;
	this->paralysisSeconds = 0.0;
	this->drunkenness = 0.0;
	this->setWeaponAnimationFromItem(-1);
	this->queuedMeleeSwingDirection = -1;
	this->level = 1;
	this->experience = 0;
	this->attributes = attributes;
	this->inventory.clear();
	this->gold = gold;
	this->keyInventory.fill(-1);

	this->freePhysics();

	Physics::CapsuleShapeSettings capsuleSettings(COLLIDER_CYLINDER_HALF_HEIGHT, COLLIDER_RADIUS);
	const Physics::ShapeResult shapeResult = capsuleSettings.Create();
	if (shapeResult.HasError())
	{
		DebugLogError("Couldn't create physics capsule collider settings: " + shapeResult.GetError());
		DebugCrash("Couldn't create player physics collider.");
	}

	const Physics::ShapeRef &shape = shapeResult.Get();
	const Physics::Vec3 up(0.0, 1.0, 0.0);
	const Physics::Plane supportingVolume(up, -1.0e10);

	Physics::CharacterSettings characterSettings;
	characterSettings.shape = shape;
	characterSettings.up = up;
	characterSettings.supportingVolume = supportingVolume;
	characterSettings.maxSlopeAngle = PLAYER_MAX_SLOPE_ANGLE;
	characterSettings.layer = isGhostModeEnabled ? PhysicsLayers::GHOST : PhysicsLayers::MOVING;
	characterSettings.mass = PLAYER_MASS;
	characterSettings.friction = PLAYER_FRICTION;
	characterSettings.gravityFactor = 0.0f; // The game applies gravity itself.

	Physics::CharacterVirtualSettings virtualSettings;
	virtualSettings.shape = shape;
	virtualSettings.up = up;
	virtualSettings.supportingVolume = supportingVolume;
	virtualSettings.maxSlopeAngle = PLAYER_MAX_SLOPE_ANGLE;
	virtualSettings.mass = PLAYER_MASS;
	virtualSettings.maxStrength = 1.0f;
	virtualSettings.predictiveContactDistance = 0.035f;
	virtualSettings.characterPadding = 0.025f;
	virtualSettings.collisionTolerance = 0.001f;
	virtualSettings.minTimeRemaining = 0.0001f;
	virtualSettings.maxCollisionIterations = 5;
	virtualSettings.maxConstraintIterations = 15;
	virtualSettings.collideWithBackFaces = true;
	virtualSettings.maxNumHits = 256;
	virtualSettings.hitReductionCosMaxAngle = 0.999f;
	virtualSettings.penetrationRecoverySpeed = 1.0f;

	const Physics::Vec3 position(0.0, shape->GetLocalBounds().GetSize().y / 2.0, 0.0);
	auto character = std::make_unique<Physics::Character>(characterSettings, position, Physics::Quat::sIdentity(), 0, &physicsSystem);
	if (character->GetBodyID() == Physics::INVALID_BODY_ID)
	{
		DebugLogErrorFormat("No room for the player's body (total: %d).", physicsSystem.GetNumBodies());
		DebugCrash("Couldn't create player physics collider.");
	}

	character->AddToPhysicsSystem(Physics::Activation::Activate);
	this->physicsCharacter = std::move(character);
	this->physicsCharacterVirtual = std::make_unique<Physics::CharacterVirtual>(virtualSettings, position);

	this->yaw = PLAYER_INITIAL_YAW;
	this->pitch = 0.0;
	this->updateCameraFrame();
	this->movementMode = MOVEMENT_MODE_WALKING;
	this->groundState = PlayerGroundState();
	this->prevGroundState = PlayerGroundState();
	this->wantsToClimb = false;
	this->climbTimer = 0.0;
	this->footstepCycle = 0.0;
}

bool Player::isPhysicsInited() const
{
	return (this->physicsCharacter != nullptr) && (this->physicsCharacterVirtual != nullptr);
}

void Player::freePhysics()
{
	if (this->physicsCharacter != nullptr)
	{
		// The character's body leaves the world with it.
		this->physicsCharacter->RemoveFromPhysicsSystem();
		this->physicsCharacter = nullptr;
	}

	this->physicsCharacterVirtual = nullptr;
}

Double3 Player::getPhysicsPosition() const
{
	return (this->physicsCharacter != nullptr) ? this->physicsCharacter->GetPosition() : Double3::Zero;
}

Double3 Player::getFeetPosition() const
{
	const Double3 position = this->getPhysicsPosition();
	return Double3(position.x, position.y - FEET_OFFSET, position.z);
}

Double3 Player::getEyePosition() const
{
	const Double3 position = this->getPhysicsPosition();
	return Double3(position.x, position.y + EYE_OFFSET, position.z);
}

CoordDouble3 Player::getEyeCoord() const
{
	const Double3 eye = this->getEyePosition();
	const Int2 chunk(static_cast<int>(std::floor(eye.x / Chunk::WIDTH)), static_cast<int>(std::floor(eye.z / Chunk::DEPTH)));
	return CoordDouble3(chunk, Double3(eye.x - (static_cast<double>(chunk.x) * Chunk::WIDTH), eye.y,
	                                   eye.z - (static_cast<double>(chunk.y) * Chunk::DEPTH)));
}

Double3 Player::getPhysicsVelocity() const
{
	return (this->physicsCharacter != nullptr) ? this->physicsCharacter->GetLinearVelocity() : Double3::Zero;
}

double Player::getColliderHeight() const
{
	DebugAssert(this->isPhysicsInited());
	return this->physicsCharacter->GetShape()->GetLocalBounds().GetSize().y;
}

void Player::setPhysicsPosition(const Double3 &position)
{
	DebugAssert(this->isPhysicsInited());

	// The physics world keeps single-precision places for the player, as the original engine did.
	const Double3 singlePosition(static_cast<float>(position.x), static_cast<float>(position.y), static_cast<float>(position.z));
	this->physicsCharacter->SetPosition(singlePosition, Physics::Activation::Activate);
	this->physicsCharacterVirtual->SetPosition(singlePosition);
	this->physicsCharacterVirtual->UpdateInnerBodyTransform();
}

void Player::setFeetPosition(const Double3 &feetPosition)
{
	DebugAssert(this->isPhysicsInited());
	const double height = this->getColliderHeight();
	this->setPhysicsPosition(Double3(feetPosition.x, feetPosition.y + (height / 2.0), feetPosition.z));
}

void Player::setPhysicsVelocity(const Double3 &velocity)
{
	DebugAssert(this->isPhysicsInited());
	const Double3 singleVelocity(static_cast<float>(velocity.x), static_cast<float>(velocity.y), static_cast<float>(velocity.z));
	this->physicsCharacter->SetLinearVelocity(singleVelocity);
	this->physicsCharacterVirtual->SetLinearVelocity(singleVelocity);
}

void Player::setGhostModeActive(bool active)
{
	DebugAssert(this->isPhysicsInited());
	this->physicsCharacter->SetLayer(active ? PhysicsLayers::GHOST : PhysicsLayers::MOVING);
	this->setPhysicsVelocity(Double3::Zero);
}

void Player::lookAt(const Double3 &point)
{
	const Double3 forward = (point - this->getEyePosition()).normalized();
	DebugAssert(forward.isNormalized());

	this->yaw = std::atan2(forward.x, forward.z) * Constants::RAD_TO_DEG;
	if (this->yaw < 0.0)
	{
		this->yaw += 360.0;
	}

	this->pitch = std::asin(forward.y) * Constants::RAD_TO_DEG;
	this->updateCameraFrame();
}

void Player::updateCameraFrame()
{
	MathUtils::populateCoordinateFrameFromAngles(this->yaw, this->pitch, &this->forward, &this->right, &this->up);
}

Double3 Player::getHorizontalForward() const
{
	const double yawRadians = this->yaw * Constants::DEG_TO_RAD;
	return Double3(std::sin(yawRadians), 0.0, std::cos(yawRadians));
}

double Player::getMaxMoveSpeed() const
{
	if (this->groundState.isSwimming)
	{
		return CharacterRaceLibrary::getInstance().getDefinition(this->raceID).swimmingMoveSpeed;
	}

	const int speed = this->attributes.get(PrimaryAttributes::SPEED).maxValue;
	const int strength = this->attributes.get(PrimaryAttributes::STRENGTH).maxValue;
	const int weightPenalty = getWeightPenalty(this->inventory.getWeight(), strength);
	const int a = (speed * 256) / 100;
	const int b = (a * 20) / 256;
	const int c = (b * (256 - weightPenalty)) / 256;
	return static_cast<double>((c * 25) + 500) / 64.0;
}

void Player::accelerate(const Double3 &direction, double magnitude, double dt)
{
	DebugAssert(dt >= 0.0);
	DebugAssert(magnitude >= 0.0);
	DebugAssert(std::isfinite(magnitude));
	DebugAssert(direction.isNormalized());

	// How squarely the move points along the camera's facing on the ground.
	const Double3 horizontalDirection(direction.x, 0.0, direction.z);
	const double horizontalLength = horizontalDirection.length();
	const double facingDot = (horizontalLength > 0.0) ? (horizontalDirection / horizontalLength).dot(this->getHorizontalForward()) : 0.0;
	const bool isPushingForward = (magnitude >= 1.0) && (facingDot >= 0.9);

	if (this->movementMode == MOVEMENT_MODE_CLIMBING)
	{
		this->wantsToClimb = isPushingForward;
		return;
	}
	else if (this->movementMode != MOVEMENT_MODE_WALKING)
	{
		DebugCrash("Not implemented.");
	}

	Double3 velocity = this->getPhysicsVelocity() + (direction * (magnitude * dt));
	if (!std::isfinite(velocity.length()))
	{
		return;
	}

	const double maxHorizontalSpeed = PLAYER_MAX_ACCELERATED_SPEED_SHARE * this->getMaxMoveSpeed();
	const double horizontalSpeed = std::sqrt((velocity.x * velocity.x) + (velocity.z * velocity.z));
	if (horizontalSpeed > maxHorizontalSpeed)
	{
		const double scale = maxHorizontalSpeed / horizontalSpeed;
		velocity.x *= scale;
		velocity.z *= scale;
	}

	if (velocity.length() < PLAYER_MIN_SPEED)
	{
		velocity = Double3::Zero;
	}

	this->wantsToClimb = this->groundState.onGround && isPushingForward;
	this->setPhysicsVelocity(velocity);
}

void Player::setWeaponAnimationFromItem(int itemDefID)
{
	int weaponAnimDefID = -1;
	if (itemDefID >= 0)
	{
		const ItemDefinition &itemDef = ItemLibrary::getInstance().getDefinition(itemDefID);
		DebugAssert(itemDef.type == ItemType::Weapon);
		weaponAnimDefID = itemDef.weapon.weaponAnimDefID;
	}

	const WeaponAnimationDefinition &animDef = WeaponAnimationLibrary::getInstance().getDefinition(weaponAnimDefID);
	this->weaponAnimInst.clear();
	this->weaponAnimItemDefID = itemDefID;
	for (int i = 0; i < animDef.stateCount; i++)
	{
		this->weaponAnimInst.addState(animDef.states[i].seconds);
	}

	int sheathedStateIndex = -1;
	if (!animDef.tryGetStateIndex(WeaponAnimationUtils::STATE_SHEATHED, &sheathedStateIndex))
	{
		DebugLogErrorFormat("Couldn't get sheathed state for weapon anim def ID %d.", weaponAnimDefID);
		return;
	}

	this->weaponAnimInst.setStateIndex(sheathedStateIndex);
}

void Player::refreshWeaponAnimation()
{
	const int itemDefID = this->getEquippedWeaponItemDefID();
	if (this->weaponAnimItemDefID != itemDefID)
	{
		this->setWeaponAnimationFromItem(itemDefID);
	}
}

int Player::getEquippedWeaponInventorySlotIndex() const
{
	const ItemLibrary &itemLibrary = ItemLibrary::getInstance();
	return this->inventory.findFirstSlotIndex(
	    [&itemLibrary](const ItemInstance &item)
	    { return item.isEquipped && (itemLibrary.getDefinition(item.defID).type == ItemType::Weapon); });
}

int Player::getEquippedWeaponItemDefID() const
{
	const int slotIndex = this->getEquippedWeaponInventorySlotIndex();
	return (slotIndex >= 0) ? this->inventory.getSlot(slotIndex).defID : -1;
}

int Player::getEquippedWeaponAnimationDefID() const
{
	const int itemDefID = this->getEquippedWeaponItemDefID();
	return (itemDefID >= 0) ? ItemLibrary::getInstance().getDefinition(itemDefID).weapon.weaponAnimDefID : -1;
}

void Player::addToKeyInventory(int keyID)
{
	DebugAssert(keyID >= 0);
	for (int &slot : this->keyInventory)
	{
		if (slot == keyID)
		{
			DebugLogFormat("Already have key %d in key inventory.", keyID);
			return;
		}

		if (slot == -1)
		{
			slot = keyID;
			return;
		}
	}

	DebugLogWarningFormat("No room in key inventory for key %d.", keyID);
}

void Player::removeFromKeyInventory(int keyID)
{
	const auto iter = (keyID >= 0) ? std::find(this->keyInventory.begin(), this->keyInventory.end(), keyID) : this->keyInventory.end();
	if (iter == this->keyInventory.end())
	{
		DebugLogWarningFormat("Key %d not found for removal.", keyID);
		return;
	}

	std::move(iter + 1, this->keyInventory.end(), iter);
	this->keyInventory.back() = -1;
}

bool Player::isIdInKeyInventory(int keyID) const
{
	// Empty slots hold -1, which is no key.
	return (keyID >= 0) && std::find(this->keyInventory.begin(), this->keyInventory.end(), keyID) != this->keyInventory.end();
}
