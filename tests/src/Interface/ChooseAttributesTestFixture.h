#ifndef CHOOSE_ATTRIBUTES_TEST_FIXTURE_H
#define CHOOSE_ATTRIBUTES_TEST_FIXTURE_H

#include <string>
#include <vector>

#include "CharacterCreationScreenTest.h"

#include "Collision/PhysicsBroadPhaseLayerInterface.h"
#include "Collision/PhysicsObjectLayerPairFilter.h"
#include "Collision/PhysicsObjectVsBroadPhaseLayerFilter.h"
#include "Interface/ChooseAttributesUiState.h"
#include "kit/QuickStartPlaces.h"

namespace ChooseAttributesTestUtils
{
	// The creation chain walked to the attribute screen of a character of a named class, with the physics world the
	// frame loop would make and the start dungeon of a new game in the installation.
	class ChooseAttributesTest : public CharacterCreationTestUtils::CharacterCreationScreenTest
	{
	private:
		PhysicsBroadPhaseLayerInterface broadPhaseLayerInterface;
		PhysicsObjectVsBroadPhaseLayerFilter objectVsBroadPhaseLayerFilter;
		PhysicsObjectLayerPairFilter objectLayerPairFilter;

	protected:
		void beforeBoot() override { TestKit::QuickStartPlaces::add(this->booted.folders.installation); }

		void SetUp() override
		{
			CharacterCreationScreenTest::SetUp();
			this->game().physicsSystem.Init(Game::MAX_PHYSICS_BODIES, this->broadPhaseLayerInterface, this->objectVsBroadPhaseLayerFilter,
			                                this->objectLayerPairFilter);
		}

		void TearDown() override
		{
			TestKit::captureStderr(
			    []()
			    {
				    if (ChooseAttributesUI::state.contextInstID >= 0)
				    {
					    ChooseAttributesUI::destroy();
				    }
			    });

			this->game().player.freePhysics();
			CharacterCreationScreenTest::TearDown();
		}

		// Through the class, name and gender screens with the first named class, then the class and the race as their
		// screens set them; the log of the switch.
		std::string walkToChooseAttributes(int classDefID, bool male, int raceID)
		{
			this->walkToChooseRace(getNamedClass(0), "Ayla", male);
			this->record().classDefID = classDefID;
			this->record().raceID = raceID;
			ChooseRaceUI::onInitialPopUpBackButtonSelected(MouseButtonType::Left); // A switch ends the top-most screen.
			return this->openContext(ChooseAttributesUI::ContextName);
		}

		std::string press(SDL_Keycode key)
		{
			TestKit::pushKeyPress(key);
			return this->updateInputAt(Int2(0, 0));
		}

		std::vector<std::string> getActiveContexts()
		{
			const UiManager &uiManager = this->game().uiManager;
			std::vector<std::string> names;
			for (const char *name : { ChooseAttributesUI::ContextName, ChooseAttributesUI::ContextName_InitialPopUp,
			                          ChooseAttributesUI::ContextName_SaveReroll, ChooseAttributesUI::ContextName_RemainingPointsPopUp,
			                          ChooseAttributesUI::ContextName_PortraitPopUp })
			{
				const int contextID = uiManager.getContextByName(name);
				if ((contextID >= 0) && uiManager.getContext(contextID).active)
				{
					names.push_back(name);
				}
			}

			return names;
		}

		// Every bonus point into the selected attribute, then Save: the attributes are locked, and the head pop-up is
		// closed unless asked to stay.
		void spendAndSave(bool keepPortraitPopUp = false)
		{
			const int index = ChooseAttributesUI::state.selectedAttributeIndex;
			while (this->record().bonusPoints > 0)
			{
				ChooseAttributesUI::onPrimaryAttributeButtonUpDownSelected(index, true);
			}

			ChooseAttributesUI::onDoneButtonSelected(MouseButtonType::Left);
			ChooseAttributesUI::onSaveRerollSaveButtonSelected(MouseButtonType::Left);
			if (!keepPortraitPopUp)
			{
				ChooseAttributesUI::onPortraitPopUpBackInputAction(this->performed());
			}
		}
	};
} // namespace ChooseAttributesTestUtils

#endif
