#include <cstdlib>
#include <string>

#include "QuickStartGame.h"
#include "QuickStartPlaces.h"

namespace TestKit
{
	QuickStartGame::~QuickStartGame()
	{
		if (this->booted.game != nullptr)
		{
			this->booted.game->player.freePhysics();
		}
	}

	bool QuickStartGame::boot()
	{
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		setenv("ALSOFT_DRIVERS", "null", 0);
		QuickStartPlaces::add(this->booted.folders.installation);
		std::string error;
		if (!this->booted.boot(false, &error))
		{
			return false;
		}

		this->booted.game->physicsSystem.Init(Game::MAX_PHYSICS_BODIES, this->broadPhaseLayerInterface, this->objectVsBroadPhaseLayerFilter,
		                                      this->objectLayerPairFilter);
		return true;
	}
} // namespace TestKit
