#ifndef PLAYER_LOGIC_H
#define PLAYER_LOGIC_H

#include "Math/Rect.h"
#include "Math/Vector2i.h"

#include "utilities/Span.h"

class GameState;
class InputManager;
class Options;
class Player;

// The player's look and movement from the keyboard and mouse, as the world tick runs them before the physics
// step. Classic controls read the game-world screen's nine cursor regions in window pixels: the top row walks
// forward, the middle row's sides turn, the bottom row strafes and walks back.
namespace PlayerLogic
{
	constexpr int CURSOR_REGION_COUNT = 9;

	// Not paralysed and not resting.
	bool canAct(const Player &player, const GameState &gameState);

	// Turns the camera by the mouse (modern interface) or by the side cursor regions and the A and D keys
	// (classic interface); without canAct the angles are only wrapped and clamped. In climbing mode the wish to
	// climb is dropped first: only this frame's movement renews it.
	void turnFromInput(Player &player, const InputManager &inputManager, const Options &options, bool canAct,
	                   Span<const Rect> nativeCursorRegions, const Int2 &windowDims, double dt);

	// Walks, jumps, stops or, in the modern interface's ghost mode, flies the player by its feet position.
	// Walking and jumping need canAct and ground underfoot, or climbing.
	void moveFromInput(Player &player, const InputManager &inputManager, const Options &options, bool canAct,
	                   Span<const Rect> nativeCursorRegions, double dt);
} // namespace PlayerLogic

#endif
