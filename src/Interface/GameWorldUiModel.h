#ifndef GAME_WORLD_UI_MODEL_H
#define GAME_WORLD_UI_MODEL_H

#include <string>

#include "Math/Vector2i.h"
#include "Math/Vector3f.h"
#include "World/MapType.h"

class ClockLibrary;
class ExeData;
class Game;
class Player;

struct Clock;
struct ExeDataStatus;

// The game-world screen's rules that need no screen: the world direction under a window point and the texts of
// locks, of the status pop-up and of the player's position.
namespace GameWorldUiModel
{
	// The part of the window the scene fills, for the ray under a window point.
	struct ScreenView
	{
		int windowWidth = 0;
		int sceneViewHeight = 0;  // Above the classic interface bar, or the whole window.
		double verticalFov = 0.0; // Degrees.
		bool isTallPixelCorrected = false;
	};

	// A named clock and the index of its name among the executable's times of day. The status text takes the
	// last entry whose clock has already struck.
	struct TimeOfDayIndex
	{
		const char *clockName;
		int index;
	};

	constexpr TimeOfDayIndex TimeOfDayIndices[] = { { "Midnight", 6 }, { "Night1", 5 },    { "EarlyMorning", 0 }, { "Morning", 1 },
		                                            { "Noon", 2 },     { "Afternoon", 3 }, { "Evening", 4 },      { "Night2", 5 } };

	// Indices into the executable's effects list.
	constexpr int EFFECTS_NONE = 0;
	constexpr int EFFECTS_DISEASED = 1;
	constexpr int EFFECTS_BADLY_HURT = 3;
	constexpr int EFFECTS_DRUNK = 4;

	constexpr double BADLY_HURT_HEALTH_RATIO = 0.15;
	constexpr double DRUNK_THRESHOLD = 0.5;
	constexpr int FIRST_DISEASE_ID = 10; // Disease IDs name the executable's disease names from here.

	ScreenView makeScreenView(const Game &game);

	// The unit direction from the player's eye through the window point's pixel centre.
	Double3 screenToWorldRayDirection(const Player &player, const ScreenView &screenView, const Int2 &windowPoint);
	Double3 screenToWorldRayDirection(Game &game, const Int2 &windowPoint);

	// One of the 14 lock texts; another index is fatal.
	std::string getLockDifficultyMessage(int index, const ExeData &exeData);

	// "h:mm" on a twelve-hour clock (hour 0 shows as 12), a space and the time of day's name.
	std::string makeTimeText(const Clock &clock, const ClockLibrary &clockLibrary, const ExeData &exeData);

	// Diseased, else badly hurt, else drunk, else none.
	int getEffectsListIndex(const Player &player);

	// The player's condition: the effects line, the disease and paralysis lines, without the last character.
	std::string makeEffectsText(const Player &player, const ExeDataStatus &status);

	// The status pop-up: the location, the time, the date, the carried weight and what can be carried, then
	// the effects text.
	std::string makeStatusText(Game &game);

	// A world coordinate as the position text shows it: in a wilderness floored, shifted by 32 and wrapped by 64 (the
	// remainder keeping its sign) and shifted by 32 again; elsewhere floored.
	int getPlayerPositionValue(double coordinate, MapType mapType);

	// The executable's position text for the world position (z first, then x).
	std::string makePlayerPositionText(const Double3 &position, MapType mapType, const ExeData &exeData);
} // namespace GameWorldUiModel

#endif
