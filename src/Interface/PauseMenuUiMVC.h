#ifndef PAUSE_MENU_UI_MVC_H
#define PAUSE_MENU_UI_MVC_H

class Game;

namespace PauseMenuUiController
{
	// Ends the running game and returns to the main menu with its music. The game world's death vision ends here too.
	void onNewGameButtonSelected(Game &game);
} // namespace PauseMenuUiController

#endif
