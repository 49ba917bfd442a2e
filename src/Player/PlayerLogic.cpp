#include <algorithm>
#include <cmath>
#include <optional>

#include "SDL_scancode.h"

#include "Player.h"
#include "PlayerLogic.h"

#include "Game/GameState.h"
#include "Game/Options.h"
#include "Input/InputManager.h"
#include "Input/MouseButtonType.h"

#include "debug/Debug.h"

namespace
{
	constexpr double PLAYER_CLASSIC_TURN_SPEED = 1.0;
	constexpr double PLAYER_CLASSIC_SWIMMING_TURN_SPEED = 2.0 / 3.0;
	constexpr double PLAYER_GHOST_SPEED = 15.0;
	constexpr double PLAYER_JUMP_SPEED = 3.0;

	// Cursor regions, in index order: the top row, the middle row and the bottom row, each left to right.
	constexpr int CURSOR_REGION_TOP_LEFT = 0;
	constexpr int CURSOR_REGION_TOP_RIGHT = 2;
	constexpr int CURSOR_REGION_MIDDLE_LEFT = 3;
	constexpr int CURSOR_REGION_MIDDLE_RIGHT = 5;
	constexpr int CURSOR_REGION_BOTTOM_LEFT = 6;
	constexpr int CURSOR_REGION_BOTTOM_MIDDLE = 7;
	constexpr int CURSOR_REGION_BOTTOM_RIGHT = 8;

	// What one frame's input asks of the player.
	struct PlayerMovement
	{
		Double3 direction; // Zero for no move.
		double magnitude = 0.0;
		bool isJump = false;
		bool isGhostMove = false;
		bool isStop = false;
	};

	// The first region holding the point, or -1.
	int findCursorRegion(Span<const Rect> regions, const Int2 &point)
	{
		for (int i = 0; i < regions.getCount(); i++)
		{
			if (regions[i].contains(point))
			{
				return i;
			}
		}

		return -1;
	}

	// A share of the size of a region that holds the cursor, so never of no size.
	double getRegionShare(int offset, int size)
	{
		return static_cast<double>(offset) / static_cast<double>(size);
	}

	// Turning speed out of the side regions: full at the window's edges, none at their inner edges.
	double getClassicMouseTurn(Span<const Rect> regions, const Int2 &mousePosition)
	{
		const int regionIndex = findCursorRegion(regions, mousePosition);
		if ((regionIndex == CURSOR_REGION_TOP_LEFT) || (regionIndex == CURSOR_REGION_MIDDLE_LEFT))
		{
			const Rect &region = regions[regionIndex];
			return getRegionShare(mousePosition.x, region.width) - 1.0;
		}
		else if ((regionIndex == CURSOR_REGION_TOP_RIGHT) || (regionIndex == CURSOR_REGION_MIDDLE_RIGHT))
		{
			const Rect &region = regions[regionIndex];
			return getRegionShare(mousePosition.x - region.x, region.width);
		}

		return 0.0;
	}

	// The sum of the held keys' directions, normalised; none when they cancel out or none is held.
	std::optional<Double3> makeUnitDirection(const Double3 &sum)
	{
		const double length = sum.length();
		if (length <= 0.0)
		{
			return std::nullopt;
		}

		return sum / length;
	}

	PlayerMovement makeModernGhostMovement(const Player &player, const InputManager &inputManager)
	{
		const Double3 cameraUp = player.right.cross(player.forward).normalized();
		Double3 sum;
		sum = sum + (inputManager.keyIsDown(SDL_SCANCODE_W) ? player.forward : Double3::Zero);
		sum = sum - (inputManager.keyIsDown(SDL_SCANCODE_S) ? player.forward : Double3::Zero);
		sum = sum + (inputManager.keyIsDown(SDL_SCANCODE_D) ? player.right : Double3::Zero);
		sum = sum - (inputManager.keyIsDown(SDL_SCANCODE_A) ? player.right : Double3::Zero);
		sum = sum + (inputManager.keyIsDown(SDL_SCANCODE_SPACE) ? cameraUp : Double3::Zero);
		sum = sum - (inputManager.keyIsDown(SDL_SCANCODE_LCTRL) ? cameraUp : Double3::Zero);

		PlayerMovement movement;
		const std::optional<Double3> direction = makeUnitDirection(sum);
		if (direction.has_value())
		{
			movement.direction = *direction;
			movement.magnitude = PLAYER_GHOST_SPEED;
			movement.isGhostMove = true;
		}

		return movement;
	}

	// A walk at the top speed along the keys' sum, or a stop (walking mode) when they ask for nothing.
	PlayerMovement makeWalkOrStop(const Player &player, const Double3 &sum)
	{
		PlayerMovement movement;
		const std::optional<Double3> direction = makeUnitDirection(sum);
		if (direction.has_value())
		{
			movement.direction = *direction;
			movement.magnitude = player.getMaxMoveSpeed();
		}
		else
		{
			movement.isStop = player.movementMode == Player::MOVEMENT_MODE_WALKING;
		}

		return movement;
	}

	PlayerMovement makeJump()
	{
		PlayerMovement movement;
		movement.direction = Double3::UnitY;
		movement.magnitude = PLAYER_JUMP_SPEED;
		movement.isJump = true;
		return movement;
	}

	PlayerMovement makeModernMovement(const Player &player, const InputManager &inputManager)
	{
		if (inputManager.keyIsDown(SDL_SCANCODE_SPACE) && player.groundState.canJump)
		{
			return makeJump();
		}

		const Double3 horizontalForward = player.getHorizontalForward();
		Double3 sum;
		sum = sum + (inputManager.keyIsDown(SDL_SCANCODE_W) ? horizontalForward : Double3::Zero);
		sum = sum - (inputManager.keyIsDown(SDL_SCANCODE_S) ? horizontalForward : Double3::Zero);
		sum = sum + (inputManager.keyIsDown(SDL_SCANCODE_D) ? player.right : Double3::Zero);
		sum = sum - (inputManager.keyIsDown(SDL_SCANCODE_A) ? player.right : Double3::Zero);
		return makeWalkOrStop(player, sum);
	}

	PlayerMovement makeClassicMouseMovement(const Player &player, const InputManager &inputManager, Span<const Rect> regions)
	{
		const Int2 mousePosition = inputManager.getMousePosition();
		const int regionIndex = findCursorRegion(regions, mousePosition);
		const Double3 horizontalForward = player.getHorizontalForward();
		Double3 direction;
		double share = 0.0;
		if ((regionIndex >= CURSOR_REGION_TOP_LEFT) && (regionIndex <= CURSOR_REGION_TOP_RIGHT))
		{
			const Rect &region = regions[regionIndex];
			direction = horizontalForward;
			share = 1.0 - getRegionShare(mousePosition.y, region.height);
		}
		else if (regionIndex == CURSOR_REGION_BOTTOM_LEFT)
		{
			const Rect &region = regions[regionIndex];
			direction = -player.right;
			share = 1.0 - getRegionShare(mousePosition.x, region.width);
		}
		else if (regionIndex == CURSOR_REGION_BOTTOM_MIDDLE)
		{
			const Rect &region = regions[regionIndex];
			direction = -horizontalForward;
			share = getRegionShare(mousePosition.y - region.y, region.height);
		}
		else if (regionIndex == CURSOR_REGION_BOTTOM_RIGHT)
		{
			const Rect &region = regions[regionIndex];
			direction = player.right;
			share = getRegionShare(mousePosition.x - region.x, region.width);
		}

		if (direction == Double3::Zero)
		{
			// The turning and middle regions don't walk.
			return makeWalkOrStop(player, Double3::Zero);
		}

		if (inputManager.mouseButtonIsDown(MouseButtonType::Right) && player.groundState.canJump)
		{
			return makeJump();
		}

		PlayerMovement movement;
		movement.direction = direction;
		movement.magnitude = share * player.getMaxMoveSpeed();
		return movement;
	}

	PlayerMovement makeClassicKeyboardMovement(const Player &player, const InputManager &inputManager)
	{
		const bool isForwardHeld = inputManager.keyIsDown(SDL_SCANCODE_W);
		const bool isBackwardHeld = inputManager.keyIsDown(SDL_SCANCODE_S);
		const bool isLeftHeld = inputManager.keyIsDown(SDL_SCANCODE_A);
		const bool isRightHeld = inputManager.keyIsDown(SDL_SCANCODE_D);
		const bool isSpaceHeld = inputManager.keyIsDown(SDL_SCANCODE_SPACE);
		const bool isCtrlHeld = inputManager.keyIsDown(SDL_SCANCODE_LCTRL);
		if (isSpaceHeld && player.groundState.canJump)
		{
			return makeJump();
		}

		const Double3 horizontalForward = player.getHorizontalForward();
		Double3 sum;
		sum = sum + (isForwardHeld ? horizontalForward : Double3::Zero);
		sum = sum - (isBackwardHeld ? horizontalForward : Double3::Zero);

		// A and D turn unless another key makes them strafe.
		const bool isStrafing = isForwardHeld || isBackwardHeld || (isCtrlHeld && (isLeftHeld || isRightHeld)) || isSpaceHeld;
		if (isStrafing)
		{
			sum = sum + (isRightHeld ? player.right : Double3::Zero);
			sum = sum - (isLeftHeld ? player.right : Double3::Zero);
		}

		return makeWalkOrStop(player, sum);
	}
} // namespace

bool PlayerLogic::canAct(const Player &player, const GameState &gameState)
{
	return (player.paralysisSeconds == 0.0) && (gameState.getRestHours() < 1) && !gameState.getIsRestingUntilHealed();
}

void PlayerLogic::turnFromInput(Player &player, const InputManager &inputManager, const Options &options, bool canAct,
                                Span<const Rect> nativeCursorRegions, const Int2 &windowDims, double dt)
{
	if (player.movementMode == Player::MOVEMENT_MODE_CLIMBING)
	{
		player.wantsToClimb = false;
	}

	double dx = 0.0;
	double dy = 0.0;
	if (canAct)
	{
		if (options.getGraphics_ModernInterface())
		{
			const Int2 &mouseDelta = inputManager.getMouseDelta();
			const double minDimension = static_cast<double>(std::min(windowDims.x, windowDims.y));
			if (minDimension > 0.0)
			{
				dx = -static_cast<double>(mouseDelta.x) / minDimension;
				dy = -static_cast<double>(mouseDelta.y) / minDimension;
			}
		}
		else
		{
			const double turnSpeed = player.groundState.isSwimming ? PLAYER_CLASSIC_SWIMMING_TURN_SPEED : PLAYER_CLASSIC_TURN_SPEED;
			if (inputManager.mouseButtonIsDown(MouseButtonType::Left))
			{
				dx = -getClassicMouseTurn(nativeCursorRegions, inputManager.getMousePosition()) * turnSpeed * dt;
			}
			else if (!inputManager.keyIsDown(SDL_SCANCODE_LCTRL))
			{
				if (inputManager.keyIsDown(SDL_SCANCODE_A))
				{
					dx = turnSpeed * dt;
				}
				else if (inputManager.keyIsDown(SDL_SCANCODE_D))
				{
					dx = -turnSpeed * dt;
				}
			}
		}
	}

	const double prevYaw = player.yaw;
	const double prevPitch = player.pitch;
	player.yaw = std::fmod(player.yaw + (dx * options.getInput_HorizontalSensitivity() * 100.0), 360.0);
	if (player.yaw < 0.0)
	{
		player.yaw += 360.0;
	}

	double pitchDelta = dy * options.getInput_VerticalSensitivity() * 100.0;
	if (options.getInput_InvertVerticalAxis())
	{
		pitchDelta = -pitchDelta;
	}

	const double pitchLimit = options.getInput_CameraPitchLimit();
	DebugAssert(pitchLimit >= 0.0);
	DebugAssert(pitchLimit <= 90.0);
	player.pitch = std::clamp(player.pitch + pitchDelta, -pitchLimit, pitchLimit);

	if ((player.yaw != prevYaw) || (player.pitch != prevPitch))
	{
		player.updateCameraFrame();
	}
}

void PlayerLogic::moveFromInput(Player &player, const InputManager &inputManager, const Options &options, bool canAct,
                                Span<const Rect> nativeCursorRegions, double dt)
{
	const bool isModern = options.getGraphics_ModernInterface();
	PlayerMovement movement;
	if (isModern && options.getMisc_GhostMode())
	{
		movement = makeModernGhostMovement(player, inputManager);
	}
	else
	{
		const bool canMove = (player.movementMode == Player::MOVEMENT_MODE_CLIMBING) || player.groundState.onGround;
		if (!canAct || !canMove)
		{
			return;
		}

		if (isModern)
		{
			movement = makeModernMovement(player, inputManager);
		}
		else if (inputManager.mouseButtonIsDown(MouseButtonType::Left))
		{
			movement = makeClassicMouseMovement(player, inputManager, nativeCursorRegions);
		}
		else
		{
			movement = makeClassicKeyboardMovement(player, inputManager);
		}
	}

	if (movement.isStop)
	{
		player.setPhysicsVelocity(Double3::Zero);
	}
	else if (movement.isGhostMove)
	{
		player.setFeetPosition(player.getFeetPosition() + (movement.direction * (movement.magnitude * dt)));
	}
	else if (movement.isJump)
	{
		const Double3 velocity = player.getPhysicsVelocity();
		player.setPhysicsVelocity(Double3(velocity.x, movement.magnitude, velocity.z));
	}
	else if (movement.direction.isNormalized())
	{
		player.accelerate(movement.direction, movement.magnitude, dt);
	}
}
