#include "ViewRay.h"

#include "Collision/Physics.h"
#include "Collision/RayCastHit.h"
#include "Game/Game.h"
#include "Interface/GameWorldUiModel.h"
#include "World/MapDefinition.h"

namespace TestKit
{
	bool ViewRay::cast(Game &game, const Int2 &windowPoint, RayCastHit *outHit)
	{
		const GameState &gameState = game.gameState;
		const MapDefinition &mapDef = gameState.getActiveMapDef();
		if ((mapDef.getMapType() == MapType::None) || gameState.hasPendingSceneChange())
		{
			return false;
		}

		const double ceilingScale = mapDef.getLevelInfoForLevel(gameState.getActiveLevelIndex()).getCeilingScale();
		const SceneManager &sceneManager = game.sceneManager;
		const Double3 direction = GameWorldUiModel::screenToWorldRayDirection(game, windowPoint);
		return Physics::rayCast(game.player.getEyeCoord(), direction, ceilingScale, game.player.forward, true,
		                        sceneManager.voxelChunkManager, sceneManager.entityChunkManager, sceneManager.collisionChunkManager,
		                        *outHit);
	}
} // namespace TestKit
