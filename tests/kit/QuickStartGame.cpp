#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "QuickStartGame.h"
#include "QuickStartPlaces.h"

#include "Interface/MainMenuUiMVC.h"
#include "Interface/MainMenuUiState.h"

namespace TestKit
{
	QuickStartGame::QuickStartGame()
	{
		QuickStartPlaces::add(this->booted.folders.installation);
	}

	QuickStartGame::~QuickStartGame()
	{
		if (this->booted.game != nullptr)
		{
			this->booted.game->player.freePhysics();
		}
	}

	bool QuickStartGame::boot(std::string *outError)
	{
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		setenv("ALSOFT_DRIVERS", "null", 0);
		std::string error;
		if (!this->booted.boot(false, &error))
		{
			if (outError != nullptr)
			{
				*outError = error;
			}

			return false;
		}

		this->booted.game->physicsSystem.Init(Game::MAX_PHYSICS_BODIES, this->broadPhaseLayerInterface, this->objectVsBroadPhaseLayerFilter,
		                                      this->objectLayerPairFilter);
		return true;
	}

	Game &QuickStartGame::game()
	{
		return *this->booted.game;
	}

	void applyMainMenuQuickStart(Game &game, const std::function<void(Game &game)> &select)
	{
		game.setNextContext(MainMenuUI::ContextName);
		game.handleContextChanges();
		select(game);
		game.gameState.applyPendingSceneChange(game, game.physicsSystem, 0.0);
		game.handleContextChanges();
	}

	void selectStartDungeon(Game &game)
	{
		MainMenuUiController::onQuickStartButtonSelected(game, MainMenuUiModel::TestType_MainQuest, 0, QuickStartPlaces::START_DUNGEON_MIF,
		                                                 DovraInteriorType::Dungeon, DovraWeatherType::Clear, MapType::Interior,
		                                                 []() { return std::optional<uint32_t>(7); });
	}

	void quickStartIntoStartDungeon(Game &game)
	{
		applyMainMenuQuickStart(game, selectStartDungeon);
	}
} // namespace TestKit
