#ifndef TESTKIT_REACH_GUIDE_H
#define TESTKIT_REACH_GUIDE_H

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "RandomPlayer.h"
#include "ReachWalker.h"

#include "Entities/EntityInstance.h"
#include "Math/Vector2i.h"
#include "Math/Vector3f.h"
#include "Math/Vector3i.h"

class Game;

namespace TestKit
{
	// The random-input driver's aims: given entries of RandomInputReach that a seed is to reach, it reads the game as
	// the player meets it (the screen shown, where the player stands, who and what is about) and tells the player its
	// next step towards the first entry the run hasn't reached yet: which button to click or key to press, which way to
	// turn or walk to a person, an entrance or a chest, when to swing. It chooses the places to start in by the main
	// menu's launcher, as a player would, and gives up an entry when many frames bring nothing new. The player takes
	// the steps by its events; the guide never changes the game.
	class ReachGuide
	{
	public:
		ReachGuide(Game &game, const std::vector<std::string> &aims, uint32_t seed);

		// The next step; none once every aim is reached or given up.
		RandomPlayer::Guide plan(const RandomPlayer::Screen &screen, const std::set<std::string> &reached);

		// The aims given up, in order.
		const std::vector<std::string> &getGivenUp() const;

	private:
		// The ways to the entries, each from wherever the player is.
		enum class Mission
		{
			None,
			Creation,     // A new character, through every screen of the creation, to the vision.
			WorldScreens, // The game world's screens and pop-ups, and camping.
			Map,          // The maps, their search, a journey and the main quest's splash.
			Tavern,       // Talking to the keeper, a room and a rest, drinks to the death.
			Store,        // Buying and selling.
			Buildings,    // Entering each kind of building from a city's streets.
			Crime,        // Thefts in a city until caught, a killing, the guards.
			Crypt,        // The launcher's den: a chest's lock, loot; a wilderness den: a disease the province map warns of.
			LevelUp,      // Creatures killed in the launcher's den for a new level.
			WildTheft     // A theft in the wilderness.
		};

		Game &game;
		std::vector<std::string> aims;
		std::mt19937 random;
		ReachWalker walker;
		std::vector<std::string> givenUp;
		Mission mission = Mission::None;
		size_t reachedCount = 0;
		int idleFrames = 0; // Since the mission last reached something.
		int frame = 0;
		const std::set<std::string> *reachedNow = nullptr; // Given to plan.

		// A mission's memory: a choice it made, how long a step has gone on.
		int launcherChoice = -1;
		int stepFrames = 0;
		std::string lastStep;
		int dismissedPopUps = 0;
		std::optional<ReachWalker::Target> wildDoor; // Seen in the wilderness; walking on reloads what lies around it.

		static Mission getMission(const std::string &entry);
		static const char *getMissionName(Mission mission);

		// The nearest wilderness door the filter accepts, or the one seen last, which the chunks loaded about the player
		// may have left out since.
		std::optional<ReachWalker::Target> findWildDoor(const ReachWalker::TransitionFilter &accepts);
		void beginMission(Mission mission);

		RandomPlayer::Guide planMission(const RandomPlayer::Screen &screen, const std::set<std::string> &reached);
		RandomPlayer::Guide giveAttributePoint(const RandomPlayer::Screen &screen);
		RandomPlayer::Guide planCreation(const RandomPlayer::Screen &screen, const std::set<std::string> &reached);
		RandomPlayer::Guide planWorldScreens(const RandomPlayer::Screen &screen, const std::set<std::string> &reached);
		RandomPlayer::Guide planMap(const RandomPlayer::Screen &screen, const std::set<std::string> &reached);
		RandomPlayer::Guide planTavern(const RandomPlayer::Screen &screen, const std::set<std::string> &reached);
		RandomPlayer::Guide planStore(const RandomPlayer::Screen &screen, const std::set<std::string> &reached);
		RandomPlayer::Guide planBuildings(const RandomPlayer::Screen &screen, const std::set<std::string> &reached);
		RandomPlayer::Guide planCrime(const RandomPlayer::Screen &screen, const std::set<std::string> &reached);
		RandomPlayer::Guide planWildTheft(const RandomPlayer::Screen &screen, const std::set<std::string> &reached);
		RandomPlayer::Guide planCrypt(const RandomPlayer::Screen &screen, const std::set<std::string> &reached);
		RandomPlayer::Guide planLevelUp(const RandomPlayer::Screen &screen, const std::set<std::string> &reached);

		// The world map, a province, a place (the main quest's dungeon when sought) and the journey; the search first when
		// asked for.
		RandomPlayer::Guide planJourney(const RandomPlayer::Screen &screen, bool searches, bool seeksSplash);

		// An aim not reached and not given up.
		bool isOpen(const std::string &aim, const std::set<std::string> &reached) const;

		// An open aim of the seed's.
		bool wants(const std::string &entry) const;

		// From any screen to the main menu, then by the launcher into the place (type, index, variant); none once the
		// game world shows a place the predicate accepts.
		std::optional<RandomPlayer::Guide> startIn(const RandomPlayer::Screen &screen, int testType, int testIndex, int testIndex2,
		                                           bool (*accepts)(const Game &game));
		std::optional<RandomPlayer::Guide> leaveForMainMenu(const RandomPlayer::Screen &screen);

		// Closes what stands over the game world; none when it shows.
		std::optional<RandomPlayer::Guide> backToTheWorld(const RandomPlayer::Screen &screen);

		// The walker's steps while the game world shows; otherwise back to it.
		RandomPlayer::Guide goAndUse(const RandomPlayer::Screen &screen, const ReachWalker::Target &target, bool swings,
		                             const std::string &what);
		RandomPlayer::Guide explore(const RandomPlayer::Screen &screen, const std::string &what);

		RandomPlayer::Guide makeClick(const RandomPlayer::Screen &screen, const std::string &name, const std::string &why) const;
		std::optional<RandomPlayer::Guide> tryClick(const RandomPlayer::Screen &screen, const std::string &namePart,
		                                            const std::string &why) const;
		static RandomPlayer::Guide makeKey(SDL_Keycode keycode, const std::string &why);
		static RandomPlayer::Guide makeWait(const std::string &why);
		int roll(int count);

		// The launcher's place (1 to count) the mission starts in, chosen once a mission.
		void chooseLauncherPlace(int count);
	};
} // namespace TestKit

#endif
