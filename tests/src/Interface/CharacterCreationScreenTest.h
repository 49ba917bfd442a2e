#ifndef CHARACTER_CREATION_SCREEN_TEST_H
#define CHARACTER_CREATION_SCREEN_TEST_H

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SDL_events.h"

#include "ScreenTestUtils.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Interface/CharacterCreationState.h"
#include "Interface/ChooseClassCreationUiState.h"
#include "Interface/ChooseClassUiState.h"
#include "Interface/ChooseGenderUiState.h"
#include "Interface/ChooseNameUiState.h"
#include "Interface/ChooseRaceUiState.h"
#include "Interface/MainMenuUiMVC.h"
#include "Interface/MainMenuUiState.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/FakeInputState.h"
#include "kit/GameRig.h"
#include "kit/WindowPoint.h"

namespace CharacterCreationTestUtils
{
	// The first point of the classic screen, in reading order, that exactly the masks the predicate names mark
	// among the world map's masks 0 to 8.
	inline std::optional<Int2> findMaskPoint(const std::function<bool(int mask)> &isMarkedBy)
	{
		const auto &masks = BinaryAssetLibrary::getInstance().getWorldMapMasks();
		for (int y = 0; y < 200; y++)
		{
			for (int x = 0; x < 320; x++)
			{
				bool matches = true;
				for (int m = 0; (m < 9) && matches; m++)
				{
					const bool marked = masks[m].getRect().contains(Int2(x, y)) && masks[m].get(x, y);
					matches = marked == isMarkedBy(m);
				}

				if (matches)
				{
					return Int2(x, y);
				}
			}
		}

		return std::nullopt;
	}

	// A started game whose input manager reads a fake mouse; its creation chain is entered as the end of New Game
	// enters it.
	class CharacterCreationScreenTest : public ScreenTestUtils::ScreenTest
	{
	protected:
		TestKit::FakeInputState input;

		void SetUp() override
		{
			ScreenTestUtils::ScreenTest::SetUp();
			this->game().inputManager.setStateSource(this->input.makeSource());
		}

		void TearDown() override
		{
			// The screens' states outlive the game: whatever is still open is ended, as a switch away would end it.
			TestKit::captureStderr(
			    []()
			    {
				    for (const auto &[contextID, destroy] :
				         { std::make_pair(ChooseClassCreationUI::state.contextInstID, ChooseClassCreationUI::destroy),
				           std::make_pair(ChooseClassUI::state.contextInstID, ChooseClassUI::destroy),
				           std::make_pair(ChooseNameUI::state.contextInstID, ChooseNameUI::destroy),
				           std::make_pair(ChooseGenderUI::state.contextInstID, ChooseGenderUI::destroy),
				           std::make_pair(ChooseRaceUI::state.contextInstID, ChooseRaceUI::destroy) })
				    {
					    if (contextID >= 0)
					    {
						    destroy();
					    }
				    }
			    });
		}

		InputActionCallbackValues performed() { return InputActionCallbackValues(&this->game(), true, false, false); }

		std::string applySwitch()
		{
			return TestKit::captureStderr([&]() { this->game().handleContextChanges(); });
		}

		// From the main menu into ChooseClassCreation with a fresh record; the log of it.
		std::string startCreation()
		{
			this->openContext(MainMenuUI::ContextName);
			return TestKit::captureStderr(
			    [&]()
			    {
				    MainMenuUiController::onNewGamePagesFinished(this->game());
				    this->game().handleContextChanges();
			    });
		}

		CharacterCreationState &record() { return this->game().getCharacterCreationState(); }

		std::string getText(const char *elementName)
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getTextBoxText(uiManager.getElementByName(elementName));
		}

		bool isMapActive(const char *mapName)
		{
			for (const InputActionMap &map : this->game().inputManager.getInputActionMaps())
			{
				if (map.name == mapName)
				{
					return map.active;
				}
			}

			return false;
		}

		// One input stage with the mouse at the classic point and the events pushed before; the log of it.
		std::string updateInputAt(const Int2 &classic)
		{
			this->input.mousePosition = TestKit::getWindowPoint(this->game().window, classic);
			return TestKit::captureStderr(
			    [&]()
			    {
				    Game &game = this->game();
				    game.inputManager.update(game, 1.0 / 60.0, game.uiManager, [&game]() { game.handleContextChanges(); });
				    game.handleContextChanges();
			    });
		}

		std::string clickAt(const Int2 &classic, uint8_t button = SDL_BUTTON_LEFT)
		{
			const Int2 point = TestKit::getWindowPoint(this->game().window, classic);
			TestKit::pushMouseButtonEvent(button, true, point);
			TestKit::pushMouseButtonEvent(button, false, point);
			return this->updateInputAt(classic);
		}

		static void pushTextInput(const char *text)
		{
			SDL_Event event = {};
			event.type = SDL_TEXTINPUT;
			std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
			TestKit::pushEvent(event);
		}

		// From New Game to the screen, through the chain's own callbacks.
		void walkToChooseName(int classDefID)
		{
			this->startCreation();
			ChooseClassCreationUI::onSelectButtonSelected(MouseButtonType::Left);
			this->applySwitch();
			ChooseClassUI::onClassSelected(this->getItemIndexOfClass(classDefID));
			this->applySwitch();
		}

		void walkToChooseRace(int classDefID, const char *name, bool male)
		{
			this->walkToChooseName(classDefID);
			ChooseNameUI::onTextInput(name);
			ChooseNameUI::onAcceptInputAction(this->performed());
			this->applySwitch();
			if (male)
			{
				ChooseGenderUI::onMaleButtonSelected(MouseButtonType::Left);
			}
			else
			{
				ChooseGenderUI::onFemaleButtonSelected(MouseButtonType::Left);
			}

			this->applySwitch();
		}

		// The library index of the n-th class (from 0) whose name is its own; the kit leaves some names empty.
		static int getNamedClass(int n)
		{
			const CharacterClassLibrary &library = CharacterClassLibrary::getInstance();
			for (int i = 0; i < library.getDefinitionCount(); i++)
			{
				const char *name = library.getDefinition(i).name;
				int sameNames = 0;
				for (int j = 0; j < library.getDefinitionCount(); j++)
				{
					sameNames += (std::strcmp(library.getDefinition(j).name, name) == 0) ? 1 : 0;
				}

				if ((name[0] != '\0') && (sameNames == 1) && (n-- == 0))
				{
					return i;
				}
			}

			return -1;
		}

		// The class list's item of the library class, whose name the test knows to be unique.
		int getItemIndexOfClass(int classDefID)
		{
			const std::vector<CharacterClassDefinition> &classes = ChooseClassUI::state.charClasses;
			const char *name = CharacterClassLibrary::getInstance().getDefinition(classDefID).name;
			for (int i = 0; i < static_cast<int>(classes.size()); i++)
			{
				if (std::strcmp(classes[i].name, name) == 0)
				{
					return i;
				}
			}

			return -1;
		}
	};
} // namespace CharacterCreationTestUtils

#endif
