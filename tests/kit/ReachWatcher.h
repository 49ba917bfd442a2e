#ifndef TESTKIT_REACH_WATCHER_H
#define TESTKIT_REACH_WATCHER_H

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Entities/EntityInstance.h"
#include "Math/Vector2i.h"
#include "World/MapType.h"

class Game;

namespace TestKit
{
	// Recognises, from the game's state, the screens a run shows and the acts its player does (RandomInputReach's
	// entries): it looks at the state when a frame's input begins, once the frame's events are handled and once the
	// frame's world step and scene change are done, and compares each look with the one before. It only reads the game.
	class ReachWatcher
	{
	public:
		// Where a frame's primary clicks act on the world: window points (the view's middle for the modern E).
		struct Clicks
		{
			std::vector<Int2> points;
		};

		explicit ReachWatcher(Game &game);

		// Before the frame's events are handled, with the points where they act on the world.
		void lookBeforeInput(const Clicks &clicks);

		// Once the events are handled.
		void lookAfterInput();

		// Once the world step, the scene change and the drawing are done.
		void lookAfterFrame();

		// A screen the frame showed for a moment, between two of its events.
		void noteScreen(const std::string &contextName);

		// The entries reached since the last call, in order, each once a run.
		std::vector<std::string> takeNewlyReached();

		const std::set<std::string> &getReached() const;

	private:
		// What the watcher compares between looks.
		struct Look
		{
			std::string topContext;
			MapType mapType = MapType::None;
			int interiorType = -1;
			int provinceIndex = -1;
			int locationIndex = -1;
			int gold = 0;
			int itemCount = 0;
			int level = 0;
			double health = 0.0;
			bool stealMode = false;
			bool guardsArmed = false;
			bool resting = false;
			bool hasTavernRoom = false;
			bool shopOpen = false;
			bool deathScene = false;
			std::map<EntityInstanceID, double> guardHealths;
			std::map<EntityInstanceID, bool> containerLocks;
			bool guardNear = false;
		};

		Game &game;
		Look last;
		bool hasLast = false;
		bool citizenUnderClick = false; // This frame's.
		std::set<std::string> reached;
		std::vector<std::string> newlyReached;

		Look look() const;
		void reach(const std::string &entry);
		void compare(const Look &before, const Look &after, bool isInput);
		void noteScreens(const Look &now);
	};
} // namespace TestKit

#endif
