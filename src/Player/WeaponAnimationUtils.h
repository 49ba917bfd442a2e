#ifndef WEAPON_ANIMATION_UTILS_H
#define WEAPON_ANIMATION_UTILS_H

// Names of the weapon animation states the player's rules and the game-world view agree on.
namespace WeaponAnimationUtils
{
	constexpr char STATE_SHEATHED[] = "Sheathed";
	constexpr char STATE_UNSHEATHING[] = "Unsheathing";
	constexpr char STATE_SHEATHING[] = "Sheathing";
	constexpr char STATE_IDLE[] = "Idle";
	constexpr char STATE_FORWARD[] = "Forward";
	constexpr char STATE_DOWN[] = "Down";
	constexpr char STATE_RIGHT[] = "Right";
	constexpr char STATE_LEFT[] = "Left";
	constexpr char STATE_DOWN_RIGHT[] = "DownRight";
	constexpr char STATE_DOWN_LEFT[] = "DownLeft";
	constexpr char STATE_FIRING[] = "Firing";
} // namespace WeaponAnimationUtils

#endif
