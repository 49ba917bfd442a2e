#include "PauseMenuUiMVC.h"

#include "Game/Game.h"

void PauseMenuUiController::onNewGameButtonSelected(Game &game)
{
	game.gameState.clearPlayState();
	game.setNextContext("MainMenu");
	game.startMainMenuMusic();
}
