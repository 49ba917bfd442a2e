#ifndef MAP_LOGIC_H
#define MAP_LOGIC_H

class ClockLibrary;
class EntityChunkManager;

struct Clock;

// The map's reactions to the player and to the passing of time. It changes nothing of the world directly but
// the state of what the map holds.
namespace MapLogic
{
	constexpr char STREETLIGHT_ON_STATE_NAME[] = "Activated";
	constexpr char STREETLIGHT_OFF_STATE_NAME[] = "Idle";

	// Street lights switch on when the step from the old to the new clock reaches the "LamppostActivate" time
	// and off when it reaches the "LamppostDeactivate" time; otherwise nothing happens.
	void setStreetlightsActive(EntityChunkManager &entityChunkManager, const Clock &oldClock, const Clock &newClock,
	                           const ClockLibrary &clockLibrary);

	// Every street light of the active entity chunks starts the named animation state from its beginning. One
	// without that state keeps its animation, with an error line.
	void switchStreetlights(EntityChunkManager &entityChunkManager, const char *stateName);
} // namespace MapLogic

#endif
