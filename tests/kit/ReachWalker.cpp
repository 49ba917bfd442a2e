#include <algorithm>
#include <cmath>
#include <limits>

#include "ReachWalker.h"
#include "ViewRay.h"

#include "Collision/RayCastHit.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityDefinition.h"
#include "Game/Game.h"
#include "Player/PlayerLogic.h"
#include "Voxels/VoxelChunkManager.h"
#include "Voxels/VoxelUtils.h"
#include "World/MapDefinition.h"
#include "World/TransitionDefinition.h"

namespace TestKit
{
	namespace
	{
		using Guide = RandomPlayer::Guide;
		using Screen = RandomPlayer::Screen;

		// How far a way is planned around the player, in voxels each way, and how often afresh.
		constexpr int PATH_RADIUS = 96;
		constexpr int PATH_REPLAN_FRAMES = 12;

		// The player faces what it clicks within this angle.
		constexpr double FACING_DEGREES = 10.0;

		// Near enough to swing at.
		constexpr double SWING_REACH = 1.1;

		constexpr double DEGREES_PER_RADIAN = 180.0 / 3.14159265358979323846;

		bool hasScene(const Game &game)
		{
			return (game.gameState.getActiveMapDef().getMapType() != MapType::None) && !game.gameState.hasPendingSceneChange();
		}
	} // namespace

	ReachWalker::ReachWalker(Game &game, uint32_t seed) : game(game), random(seed) {}

	void ReachWalker::reset()
	{
		this->path.clear();
		this->pathAge = 0;
		this->exploreFrames = 0;
	}

	double ReachWalker::getDegreesAcross(const Double3 &point) const
	{
		const Player &player = this->game.player;
		const Double3 eye = player.getEyePosition();
		const double dx = point.x - eye.x;
		const double dz = point.z - eye.z;
		const double ahead = (dx * player.forward.x) + (dz * player.forward.z);
		const double across = (dx * player.right.x) + (dz * player.right.z);
		return std::atan2(across, ahead) * DEGREES_PER_RADIAN;
	}

	bool ReachWalker::isPassable(const Int2 &voxel) const
	{
		const CoordInt2 coord = VoxelUtils::worldVoxelToCoord(voxel);
		const VoxelChunkManager &voxelChunkManager = this->game.sceneManager.voxelChunkManager;
		const int chunkIndex = voxelChunkManager.tryGetChunkIndex(coord.chunk);
		if (chunkIndex < 0)
		{
			return false;
		}

		const VoxelChunk &chunk = voxelChunkManager.getChunkAtIndex(chunkIndex);
		if (chunk.getHeight() < 2)
		{
			return false;
		}

		const Int2 &local = coord.voxel;
		const DovraVoxelType ground = chunk.getTraitsDef(chunk.getTraitsDefID(local.x, 0, local.y)).type;
		const DovraVoxelType body = chunk.getTraitsDef(chunk.getTraitsDefID(local.x, 1, local.y)).type;
		return (ground == DovraVoxelType::Floor) && (body == DovraVoxelType::None);
	}

	std::vector<Int2> ReachWalker::findStandingThings() const
	{
		// Solid decorations (trees, rocks, pillars) and people who stand still, with the voxels their bodies reach into.
		constexpr double BODY_RADIUS = 0.4;
		std::vector<Int2> voxels;
		const EntityChunkManager &entityChunkManager = this->game.sceneManager.entityChunkManager;
		for (int i = 0; i < entityChunkManager.getChunkCount(); i++)
		{
			for (const EntityInstanceID id : entityChunkManager.getChunkAtIndex(i).entityIDs)
			{
				const EntityInstance &entityInst = entityChunkManager.getEntity(id);
				const EntityDefinition &entityDef = entityChunkManager.getEntityDef(entityInst.defID);
				const bool stands = (entityDef.type == EntityDefinitionType::StaticNPC) ||
				                    ((entityDef.type == EntityDefinitionType::Decoration) && entityDef.decoration.flatFlagBit0);
				if (entityInst.isQueuedForDestroy || !stands)
				{
					continue;
				}

				const Double3 &position = entityChunkManager.getPosition(entityInst.positionID);
				for (const double dx : { -BODY_RADIUS, BODY_RADIUS })
				{
					for (const double dz : { -BODY_RADIUS, BODY_RADIUS })
					{
						voxels.emplace_back(static_cast<int>(std::floor(position.x + dx)), static_cast<int>(std::floor(position.z + dz)));
					}
				}
			}
		}

		return voxels;
	}

	std::vector<Int2> ReachWalker::findPath(const Int2 &from, const std::vector<Int2> &goals) const
	{
		constexpr int SIDE = (PATH_RADIUS * 2) + 1;
		const auto toIndex = [&from](const Int2 &voxel) -> int
		{
			const int x = voxel.x - from.x + PATH_RADIUS;
			const int y = voxel.y - from.y + PATH_RADIUS;
			return ((x < 0) || (y < 0) || (x >= SIDE) || (y >= SIDE)) ? -1 : ((y * SIDE) + x);
		};

		std::vector<int> parents(SIDE * SIDE, -2); // -2 unseen, -1 the start, -3 where a solid thing stands.
		for (const Int2 &voxel : this->findStandingThings())
		{
			const int index = toIndex(voxel);
			if (index >= 0)
			{
				parents[index] = -3;
			}
		}

		std::vector<Int2> queue = { from };
		parents[toIndex(from)] = -1;
		const auto isGoal = [&goals](const Int2 &voxel) { return std::find(goals.begin(), goals.end(), voxel) != goals.end(); };
		const auto getGoalDistanceSqr = [&goals](const Int2 &voxel)
		{
			int nearest = std::numeric_limits<int>::max();
			for (const Int2 &goal : goals)
			{
				const Int2 diff = goal - voxel;
				nearest = std::min(nearest, (diff.x * diff.x) + (diff.y * diff.y));
			}

			return nearest;
		};

		const auto makePath = [&](const Int2 &end)
		{
			std::vector<Int2> path;
			for (int index = toIndex(end); index >= 0; index = parents[index])
			{
				path.emplace_back((index % SIDE) + from.x - PATH_RADIUS, (index / SIDE) + from.y - PATH_RADIUS);
			}

			std::reverse(path.begin(), path.end());
			return path;
		};

		// A goal beyond the radius: the way to the voxel nearest it that can be reached, from which a later plan goes on.
		Int2 nearestToGoal = from;
		int nearestDistanceSqr = getGoalDistanceSqr(from);
		for (size_t head = 0; head < queue.size(); head++)
		{
			const Int2 voxel = queue[head];
			if (isGoal(voxel))
			{
				return makePath(voxel);
			}

			const int distanceSqr = getGoalDistanceSqr(voxel);
			if (distanceSqr < nearestDistanceSqr)
			{
				nearestToGoal = voxel;
				nearestDistanceSqr = distanceSqr;
			}

			for (const Int2 &step : { Int2(1, 0), Int2(-1, 0), Int2(0, 1), Int2(0, -1) })
			{
				const Int2 next = voxel + step;
				const int index = toIndex(next);
				if ((index >= 0) && (parents[index] == -2) && (isGoal(next) || this->isPassable(next)))
				{
					parents[index] = toIndex(voxel);
					queue.push_back(next);
				}
			}
		}

		return (nearestToGoal == from) ? std::vector<Int2>() : makePath(nearestToGoal);
	}

	std::optional<ReachWalker::Target> ReachWalker::findNearestEntity(EntityFilter accepts) const
	{
		if (!hasScene(this->game))
		{
			return std::nullopt;
		}

		const EntityChunkManager &entityChunkManager = this->game.sceneManager.entityChunkManager;
		const Double3 feet = this->game.player.getFeetPosition();
		std::optional<Target> nearest;
		double nearestDistance = 0.0;
		for (int i = 0; i < entityChunkManager.getChunkCount(); i++)
		{
			for (const EntityInstanceID id : entityChunkManager.getChunkAtIndex(i).entityIDs)
			{
				const EntityInstance &entityInst = entityChunkManager.getEntity(id);
				if (entityInst.isQueuedForDestroy || !accepts(this->game, id))
				{
					continue;
				}

				const Double3 &position = entityChunkManager.getPosition(entityInst.positionID);
				const double distance = std::hypot(position.x - feet.x, position.z - feet.z);
				if (!nearest.has_value() || (distance < nearestDistance))
				{
					const EntityDefinitionType type = entityChunkManager.getEntityDef(entityInst.defID).type;
					const bool talks = (type == EntityDefinitionType::Citizen) || (type == EntityDefinitionType::StaticNPC);
					nearest = Target { id, Int3(static_cast<int>(std::floor(position.x)), 1, static_cast<int>(std::floor(position.z))),
						               position, talks ? PlayerLogic::TALK_DISTANCE : PlayerLogic::ACTIVATION_DISTANCE };
					nearestDistance = distance;
				}
			}
		}

		return nearest;
	}

	std::optional<ReachWalker::Target> ReachWalker::findNearestTransition(const TransitionFilter &accepts) const
	{
		if (!hasScene(this->game))
		{
			return std::nullopt;
		}

		const GameState &gameState = this->game.gameState;
		const MapDefinition &mapDef = gameState.getActiveMapDef();
		const double ceilingScale = mapDef.getLevelInfoForLevel(gameState.getActiveLevelIndex()).getCeilingScale();
		const VoxelChunkManager &voxelChunkManager = this->game.sceneManager.voxelChunkManager;
		const Double3 feet = this->game.player.getFeetPosition();
		std::optional<Target> nearest;
		double nearestDistance = 0.0;
		for (int i = 0; i < voxelChunkManager.getChunkCount(); i++)
		{
			const VoxelChunk &chunk = voxelChunkManager.getChunkAtIndex(i);
			for (const auto &[local, id] : chunk.getTransitionDefPositions())
			{
				if (!accepts(chunk.getTransitionDef(id)))
				{
					continue;
				}

				const Int3 world = VoxelUtils::coordToWorldVoxel(CoordInt3(chunk.getPosition(), local));
				const Double3 middle(world.x + 0.5, (world.y + 0.5) * ceilingScale, world.z + 0.5);
				const double distance = std::hypot(middle.x - feet.x, middle.z - feet.z);
				// Ties go to the lower voxel, so that the choice doesn't follow the hash map's order.
				const bool isNearer = !nearest.has_value() || (distance < nearestDistance) ||
				                      ((distance == nearestDistance) &&
				                       ((world.x < nearest->voxel.x) || ((world.x == nearest->voxel.x) && (world.z < nearest->voxel.z))));
				if (isNearer)
				{
					nearest = Target { std::nullopt, world, middle, PlayerLogic::VOXEL_ACTIVATION_DISTANCE };
					nearestDistance = distance;
				}
			}
		}

		return nearest;
	}

	std::optional<Int2> ReachWalker::findClickPoint(const Screen &screen, const Target &target) const
	{
		const auto meets = [&](const Int2 &point)
		{
			RayCastHit hit;
			if (!ViewRay::cast(this->game, point, &hit) || (hit.t > target.reach))
			{
				return false;
			}

			if (target.entityID.has_value())
			{
				return (hit.type == RayCastHitType::Entity) && (hit.entityHit.id == *target.entityID);
			}

			return (hit.type == RayCastHitType::Voxel) && (VoxelUtils::coordToWorldVoxel(hit.voxelHit.voxel) == target.voxel);
		};

		if (screen.modernInterface)
		{
			return meets(screen.viewCentre) ? std::optional<Int2>(screen.viewCentre) : std::nullopt;
		}

		// Down the view's middle, where clicks act, from the middle outwards.
		const Rect region =
		    screen.worldTargets.empty() ? Rect(0, 0, screen.windowSize.x, screen.windowSize.y) : screen.worldTargets.front();
		constexpr int STEPS = 24;
		for (int i = 0; i < STEPS; i++)
		{
			const int offset = ((i + 1) / 2) * ((i % 2) == 0 ? 1 : -1) * std::max(region.height / STEPS, 1);
			const Int2 point(screen.viewCentre.x, screen.viewCentre.y + offset);
			if (region.contains(point) && meets(point))
			{
				return point;
			}
		}

		return std::nullopt;
	}

	RandomPlayer::Guide ReachWalker::approach(const Screen &screen, const Target &target, bool swings, const std::string &what)
	{
		const Player &player = this->game.player;
		const Double3 feet = player.getFeetPosition();
		const double distance = std::hypot(target.point.x - feet.x, target.point.z - feet.z);
		const double reach = swings ? SWING_REACH : (target.reach * 0.8);
		if (distance <= std::max(reach, 0.6))
		{
			Guide guide;
			const double across = this->getDegreesAcross(target.point);
			if (std::abs(across) > FACING_DEGREES)
			{
				guide.kind = Guide::Kind::Turn;
				guide.degreesAcross = across;
				guide.description = "face " + what;
				return guide;
			}

			if (swings)
			{
				guide.kind = Guide::Kind::Swing;
				guide.description = "swing at " + what;
				return guide;
			}

			const std::optional<Int2> point = this->findClickPoint(screen, target);
			if (point.has_value())
			{
				if (screen.modernInterface)
				{
					guide.kind = Guide::Kind::Key;
					guide.keycode = SDLK_e;
					guide.description = "use " + what;
					return guide;
				}

				guide.kind = Guide::Kind::Click;
				guide.rect = Rect(point->x, point->y, 1, 1);
				guide.description = "click " + what;
				return guide;
			}

			if (screen.modernInterface)
			{
				// Look at it: up or down to where it stands.
				const Double3 eye = player.getEyePosition();
				const double wanted = std::atan2(target.point.y - eye.y, std::max(distance, 0.1)) * DEGREES_PER_RADIAN;
				guide.kind = Guide::Kind::Turn;
				guide.degreesUp = std::clamp(wanted - player.pitch, -20.0, 20.0);
				guide.description = "look at " + what;
				return guide;
			}

			guide.kind = Guide::Kind::Back;
			guide.description = "step back from " + what;
			return guide;
		}

		// The way there, planned afresh now and then.
		const Int2 here(static_cast<int>(std::floor(feet.x)), static_cast<int>(std::floor(feet.z)));
		const bool isOnPath = std::find(this->path.begin(), this->path.end(), here) != this->path.end();
		if (this->path.empty() || !isOnPath || (++this->pathAge > PATH_REPLAN_FRAMES))
		{
			std::vector<Int2> goals;
			for (const Int2 &step : { Int2(1, 0), Int2(-1, 0), Int2(0, 1), Int2(0, -1) })
			{
				const Int2 beside(target.voxel.x + step.x, target.voxel.z + step.y);
				if (this->isPassable(beside))
				{
					goals.push_back(beside);
				}
			}

			if (target.entityID.has_value())
			{
				goals.emplace_back(target.voxel.x, target.voxel.z);
			}

			this->path = this->findPath(here, goals);
			this->pathAge = 0;
		}

		Double3 waypoint = target.point;
		const auto hereIter = std::find(this->path.begin(), this->path.end(), here);
		if (hereIter != this->path.end())
		{
			const size_t hereIndex = static_cast<size_t>(std::distance(this->path.begin(), hereIter));
			const size_t next = std::min(hereIndex + 2, this->path.size() - 1);
			if (next > hereIndex)
			{
				waypoint = Double3(this->path[next].x + 0.5, feet.y, this->path[next].y + 0.5);
			}
		}

		Guide guide;
		guide.kind = Guide::Kind::Walk;
		guide.degreesAcross = this->getDegreesAcross(waypoint);
		guide.description = "walk to " + what + (this->path.empty() ? " (no way found)" : "");
		return guide;
	}

	RandomPlayer::Guide ReachWalker::explore(const std::string &what)
	{
		// A heading kept for a while: far enough, the world loads what lies beyond.
		if (this->exploreFrames <= 0)
		{
			this->exploreFrames = 200 + static_cast<int>(this->random() % 200);
			this->exploreDegrees = static_cast<double>(this->random() % 360);
		}

		this->exploreFrames--;
		const Double3 feet = this->game.player.getFeetPosition();
		const double radians = this->exploreDegrees / DEGREES_PER_RADIAN;
		const Double3 ahead(feet.x + (std::cos(radians) * 10.0), feet.y, feet.z + (std::sin(radians) * 10.0));
		Guide guide;
		guide.kind = Guide::Kind::Walk;
		guide.degreesAcross = this->getDegreesAcross(ahead);
		guide.description = what;
		return guide;
	}

} // namespace TestKit
