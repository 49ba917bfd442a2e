#ifndef TESTKIT_REACH_WALKER_H
#define TESTKIT_REACH_WALKER_H

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "RandomPlayer.h"

#include "Entities/EntityInstance.h"
#include "Math/Vector2i.h"
#include "Math/Vector3f.h"
#include "Math/Vector3i.h"

class Game;

struct TransitionDefinition;

namespace TestKit
{
	// The random-input guide's legs (tests/kit/ReachGuide.h): it finds a person, a thing or a door in the loaded world and
	// tells the player the next step to it, along a way through the voxels it plans now and then, then to face it and click
	// it (E at it in the modern interface) or swing at it. It only reads the game.
	class ReachWalker
	{
	public:
		// Where a walk leads: an entity, or a voxel (a door's wall), with how near the player must come.
		struct Target
		{
			std::optional<EntityInstanceID> entityID;
			Int3 voxel;    // World voxel; the entity's for an entity.
			Double3 point; // The middle of what is clicked.
			double reach;  // Within which the game acts on a click.
		};

		using EntityFilter = bool (*)(const Game &game, EntityInstanceID id);
		using TransitionFilter = std::function<bool(const TransitionDefinition &transitionDef)>;

		ReachWalker(Game &game, uint32_t seed);

		// The nearest of what the filter accepts, in the loaded chunks; none while no scene is up.
		std::optional<Target> findNearestEntity(EntityFilter accepts) const;
		std::optional<Target> findNearestTransition(const TransitionFilter &accepts) const;

		// The step to the target while the game world shows: walk, turn to it, then click it or swing at it.
		RandomPlayer::Guide approach(const RandomPlayer::Screen &screen, const Target &target, bool swings, const std::string &what);

		// A walk on a heading of its own, kept for a while: far enough, the world loads what lies beyond.
		RandomPlayer::Guide explore(const std::string &what);

		// Forgets the way and the heading.
		void reset();

	private:
		Game &game;
		std::mt19937 random;
		std::vector<Int2> path; // World voxels (X, Z) from the player's.
		int pathAge = 0;        // Frames since it was planned.
		int exploreFrames = 0;  // Left on the heading.
		double exploreDegrees = 0.0;

		bool isPassable(const Int2 &voxel) const;

		// The way to the nearest goal, or towards it to the voxel nearest it in reach; empty when no step leads nearer.
		std::vector<Int2> findPath(const Int2 &from, const std::vector<Int2> &goals) const;

		// The voxels that solid things standing in the loaded world take up, which a way passes around.
		std::vector<Int2> findStandingThings() const;

		// Right of the player's facing when positive.
		double getDegreesAcross(const Double3 &point) const;

		// Where a click (the view's middle in the modern interface) meets the target within its reach.
		std::optional<Int2> findClickPoint(const RandomPlayer::Screen &screen, const Target &target) const;
	};
} // namespace TestKit

#endif
