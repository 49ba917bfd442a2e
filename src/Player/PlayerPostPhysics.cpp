#include <algorithm>
#include <cmath>

#include "Player.h"

#include "Audio/AudioManager.h"
#include "Audio/MusicLibrary.h"
#include "Audio/MusicUtils.h"
#include "Collision/CollisionChunkManager.h"
#include "Physics/Body.h"
#include "Physics/PhysicsSystem.h"
#include "Stats/CharacterClassLibrary.h"
#include "Stats/CharacterRaceLibrary.h"
#include "Voxels/VoxelChunkManager.h"
#include "Voxels/VoxelUtils.h"
#include "World/MeshUtils.h"

#include "debug/Debug.h"

// The player's frame after the physics step: what it stands on, the water, footsteps and climbing.
namespace
{
	constexpr double PLAYER_GROUND_MIN_NORMAL_Y = 0.95;
	constexpr double PLAYER_RECENTLY_GROUNDED_SECONDS = 0.1;
	constexpr double PLAYER_FOOTSTEP_MIN_SPEED_SQUARED = 0.00001;
	constexpr double PLAYER_CLIMB_MAX_SPEED = 0.01;          // Pushing against the chasm wall without moving.
	constexpr double PLAYER_CLIMB_TIMER_RATE = 20.0;         // Climbing starts after 1/20 s.
	constexpr double PLAYER_CLIMB_PLATFORM_HALF_SIZE = 0.23; // Raised platforms this near the feet raise the climb.
	constexpr double PLAYER_CLIMB_CLEARANCE = 0.05;          // Above the target the climb ends.
	constexpr double PLAYER_CLIMB_SPEED = 0.78125;           // Times the better jump multiplier.
	constexpr double PLAYER_CLIMB_EXIT_SPEED = 2.0;
	constexpr double PLAYER_CLIMB_HEAD_CHECK = (1.0 / 128.0) + 0.00001;

	constexpr char SPLASH_SOUND[] = "SPLASH.VOC";
	constexpr char SWIMMING_FOOTSTEP_SOUND[] = "SWIMMING.VOC";
	constexpr char INTERIOR_FOOTSTEP_SOUND[] = "DIRTL.VOC";

	int playerFloorToInt(double value)
	{
		return static_cast<int>(std::floor(value));
	}

	// The world voxel column of a point, split into its chunk and the voxel inside it at the level.
	CoordInt3 getPlayerPointVoxel(double x, int y, double z)
	{
		return VoxelUtils::worldVoxelToCoord(Int3(playerFloorToInt(x), y, playerFloorToInt(z)));
	}

	const VoxelChunk *tryGetPlayerVoxelChunk(const VoxelChunkManager &voxelChunkManager, const Int2 &chunkPosition)
	{
		const int index = voxelChunkManager.tryGetChunkIndex(chunkPosition);
		return (index >= 0) ? &voxelChunkManager.getChunkAtIndex(index) : nullptr;
	}

	bool isPlayerVoxelInChunk(const VoxelChunk &chunk, const Int3 &voxel)
	{
		return (voxel.y >= 0) && (voxel.y < chunk.getHeight());
	}
} // namespace

void Player::updatePostPhysics(double dt, double ceilingScale, bool isInterior, const VoxelChunkManager &voxelChunkManager,
                               const CollisionChunkManager &collisionChunkManager, const WeatherDefinition &weatherDef, const Clock &clock,
                               Random &random, AudioManager &audioManager)
{
	DebugAssert(this->isPhysicsInited());
	this->physicsCharacter->PostSimulation(GROUND_MAX_SEPARATION);

	// The virtual character stays where the step (and the ground search) left the rigid one.
	this->physicsCharacterVirtual->SetPosition(this->physicsCharacter->GetPosition());
	this->physicsCharacterVirtual->SetLinearVelocity(this->physicsCharacter->GetLinearVelocity());
	this->physicsCharacterVirtual->UpdateInnerBodyTransform();

	this->updateGroundState(dt, ceilingScale, voxelChunkManager);
	this->updateSwimmingAudio(isInterior, weatherDef, clock, random, audioManager);
	this->updateFootsteps(dt, isInterior, audioManager);
	this->updateClimbing(dt, ceilingScale, voxelChunkManager, collisionChunkManager);
}

void Player::updateGroundState(double dt, double ceilingScale, const VoxelChunkManager &voxelChunkManager)
{
	this->prevGroundState = this->groundState;
	PlayerGroundState &state = this->groundState;

	// Sensors only report touches, and steep or tilted floors don't hold the player.
	const Physics::Character &character = *this->physicsCharacter;
	const Physics::Body *groundBody = character.GetPhysicsSystem().TryGetBody(character.GetGroundBodyID());
	state.onGround = character.IsSupported() && (groundBody != nullptr) && !groundBody->IsSensor() &&
	                 (character.GetGroundNormal().y >= PLAYER_GROUND_MIN_NORMAL_Y);
	state.airTime = state.onGround ? 0.0 : (state.airTime + dt);
	state.isRecentlyGrounded = state.airTime <= PLAYER_RECENTLY_GROUNDED_SECONDS;
	state.onRaisedPlatform = false;
	state.isInChasm = false;
	state.isSwimming = false;

	const Double3 feet = this->getFeetPosition();
	const CoordInt3 feetCoord = getPlayerPointVoxel(feet.x, playerFloorToInt(feet.y / ceilingScale), feet.z);
	const VoxelChunk *chunk = tryGetPlayerVoxelChunk(voxelChunkManager, feetCoord.chunk);
	if (chunk != nullptr)
	{
		const Int3 &voxel = feetCoord.voxel;
		if (state.onGround && isPlayerVoxelInChunk(*chunk, voxel))
		{
			const VoxelShapeDefinition &shapeDef = chunk->getShapeDef(chunk->getShapeDefID(voxel.x, voxel.y, voxel.z));
			state.onRaisedPlatform = shapeDef.isElevatedPlatform;
		}

		// Below the floor counts as the chasm's own level.
		const Int3 chasmVoxel(voxel.x, std::max(voxel.y, 0), voxel.z);
		VoxelChunk::VoxelChasmDefID chasmDefID;
		if (isPlayerVoxelInChunk(*chunk, chasmVoxel) && chunk->tryGetChasmDefID(chasmVoxel.x, chasmVoxel.y, chasmVoxel.z, &chasmDefID))
		{
			const VoxelChasmDefinition &chasmDef = voxelChunkManager.getChasmDef(chasmDefID);
			const VoxelShapeDefinition &chasmFloorShapeDef =
			    chunk->getShapeDef(chunk->getShapeDefID(chasmVoxel.x, chasmVoxel.y, chasmVoxel.z));
			DebugAssert(chasmFloorShapeDef.type == VoxelShapeType::Box);

			const VoxelBoxShapeDefinition &box = chasmFloorShapeDef.box;
			const double floorTop = (chasmVoxel.y * ceilingScale) +
			                        MeshUtils::getScaledVertexY(box.yOffset + box.height, chasmFloorShapeDef.scaleType, ceilingScale);
			const double voxelTop = ceilingScale * (chasmVoxel.y + 1);
			const double middle = floorTop + ((voxelTop - floorTop) / 2.0);
			state.isInChasm = feet.y <= middle;
			state.isSwimming = state.isRecentlyGrounded && (feet.y <= (floorTop + ((middle - floorTop) / 2.0))) && chasmDef.allowsSwimming;
		}
	}

	state.canJump = state.onGround && !state.isSwimming;
}

void Player::updateSwimmingAudio(bool isInterior, const WeatherDefinition &weatherDef, const Clock &clock, Random &random,
                                 AudioManager &audioManager)
{
	PlayerGroundState &state = this->groundState;
	if (state.isSwimming && !state.isSwimSoundPlayed)
	{
		state.isSwimSoundPlayed = true;
		audioManager.playSoundOneShot(SPLASH_SOUND);
		if (!isInterior)
		{
			// Without a swimming song the music stops.
			audioManager.setMusic(MusicLibrary::getInstance().getRandomMusicDefinition(MusicType::Swimming, random), nullptr);
		}
	}
	else if (!state.isSwimming && !state.isInChasm)
	{
		state.isSwimSoundPlayed = false;
		if (!isInterior && this->prevGroundState.isInChasm)
		{
			audioManager.setMusic(MusicUtils::getExteriorMusicDefinition(weatherDef, clock, random), nullptr);
		}
	}
}

void Player::updateFootsteps(double dt, bool isInterior, AudioManager &audioManager)
{
	const Double3 velocity = this->getPhysicsVelocity();
	const bool isWalking = (this->movementMode == MOVEMENT_MODE_WALKING) && this->groundState.isRecentlyGrounded &&
	                       (velocity.lengthSquared() >= PLAYER_FOOTSTEP_MIN_SPEED_SQUARED);
	if (!isWalking)
	{
		this->footstepCycle = 0.0;
		return;
	}

	const double horizontalSpeed = std::sqrt((velocity.x * velocity.x) + (velocity.z * velocity.z));
	const double prevCycle = this->footstepCycle;
	this->footstepCycle = std::min(1.0, this->footstepCycle + ((dt * horizontalSpeed) / (0.3 * this->getMaxMoveSpeed())));

	const bool isStep = ((prevCycle < 0.5) && (this->footstepCycle >= 0.5)) || ((prevCycle < 1.0) && (this->footstepCycle >= 1.0));
	if (isStep)
	{
		// Outdoors the ground is silent.
		if (this->groundState.isSwimming)
		{
			audioManager.playSoundOneShot(SWIMMING_FOOTSTEP_SOUND);
		}
		else if (isInterior)
		{
			audioManager.playSoundOneShot(INTERIOR_FOOTSTEP_SOUND);
		}
	}

	if (this->footstepCycle >= 1.0)
	{
		this->footstepCycle = std::fmod(this->footstepCycle, 1.0);
	}
}

void Player::updateClimbing(double dt, double ceilingScale, const VoxelChunkManager &voxelChunkManager,
                            const CollisionChunkManager &collisionChunkManager)
{
	const double speed = this->getPhysicsVelocity().length();
	const Double3 feet = this->getFeetPosition();
	const int feetLevel = playerFloorToInt(feet.y / ceilingScale);
	if (this->movementMode == MOVEMENT_MODE_WALKING)
	{
		// Pushing against a chasm wall from the chasm floor, long enough.
		const bool isPushingOutOfChasm =
		    (speed < PLAYER_CLIMB_MAX_SPEED) && this->wantsToClimb && this->groundState.onGround && (feetLevel == 0);
		if (!isPushingOutOfChasm)
		{
			this->climbTimer = 0.0;
			if (speed >= PLAYER_CLIMB_MAX_SPEED)
			{
				this->wantsToClimb = false;
			}

			return;
		}

		this->climbTimer += PLAYER_CLIMB_TIMER_RATE * dt;
		if (this->climbTimer >= 1.0)
		{
			this->movementMode = MOVEMENT_MODE_CLIMBING;
		}

		return;
	}

	if (!this->wantsToClimb)
	{
		this->movementMode = MOVEMENT_MODE_WALKING;
		this->setPhysicsVelocity(Double3::Zero);
		return;
	}

	// Out of the chasm onto the floor, or onto a raised platform beside it.
	double targetHeight = ceilingScale;
	const int minX = playerFloorToInt(feet.x - PLAYER_CLIMB_PLATFORM_HALF_SIZE);
	const int maxX = playerFloorToInt(feet.x + PLAYER_CLIMB_PLATFORM_HALF_SIZE);
	const int minZ = playerFloorToInt(feet.z - PLAYER_CLIMB_PLATFORM_HALF_SIZE);
	const int maxZ = playerFloorToInt(feet.z + PLAYER_CLIMB_PLATFORM_HALF_SIZE);
	for (int z = minZ; z <= maxZ; z++)
	{
		for (int x = minX; x <= maxX; x++)
		{
			const CoordInt3 coord = VoxelUtils::worldVoxelToCoord(Int3(x, 1, z));
			const VoxelChunk *chunk = tryGetPlayerVoxelChunk(voxelChunkManager, coord.chunk);
			if ((chunk == nullptr) || !isPlayerVoxelInChunk(*chunk, coord.voxel))
			{
				continue;
			}

			const VoxelShapeDefinition &shapeDef = chunk->getShapeDef(chunk->getShapeDefID(coord.voxel.x, coord.voxel.y, coord.voxel.z));
			if (shapeDef.isElevatedPlatform)
			{
				DebugAssert(shapeDef.type == VoxelShapeType::Box);
				targetHeight = std::max(targetHeight, ceilingScale + shapeDef.box.height);
			}
		}
	}

	// A collider right above the head ends the climb where it is.
	const int levelAbove = playerFloorToInt((feet.y + PLAYER_CLIMB_HEAD_CHECK) / ceilingScale);
	bool isBlockedAbove = false;
	if (levelAbove > feetLevel)
	{
		const CoordInt3 aboveCoord = getPlayerPointVoxel(feet.x, levelAbove, feet.z);
		const int collisionChunkIndex = collisionChunkManager.tryGetChunkIndex(aboveCoord.chunk);
		if (collisionChunkIndex >= 0)
		{
			const CollisionChunk &collisionChunk = collisionChunkManager.getChunkAtIndex(collisionChunkIndex);
			const Int3 &voxel = aboveCoord.voxel;
			isBlockedAbove =
			    (voxel.y >= 0) && (voxel.y < collisionChunk.getHeight()) && collisionChunk.isColliderEnabled(voxel.x, voxel.y, voxel.z);
		}
	}

	if (isBlockedAbove)
	{
		this->movementMode = MOVEMENT_MODE_WALKING;
		this->setPhysicsVelocity(Double3::Zero);
	}
	else if (feet.y >= (targetHeight + PLAYER_CLIMB_CLEARANCE))
	{
		this->movementMode = MOVEMENT_MODE_WALKING;
		this->setPhysicsVelocity(this->getHorizontalForward() * PLAYER_CLIMB_EXIT_SPEED);
	}
	else
	{
		const double classJump = CharacterClassLibrary::getInstance().getDefinition(this->classID).jumpMultiplier;
		const double raceJump = CharacterRaceLibrary::getInstance().getDefinition(this->raceID).jumpMultiplier;
		this->setPhysicsVelocity(Double3(0.0, PLAYER_CLIMB_SPEED * std::max(classJump, raceJump), 0.0));
	}
}
