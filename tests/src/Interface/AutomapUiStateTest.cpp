#include <cstddef>
#include <string>
#include <vector>

#include "SDL_mouse.h"
#include "gtest/gtest.h"

#include "Interface/AutomapUiMVC.h"
#include "Interface/AutomapUiState.h"
#include "WorldMap/LocationDefinition.h"
#include "WorldMap/LocationInstance.h"
#include "kit/AutomapPictures.h"

#include "GameWorldUiTestFixture.h"
#include "ScreenTestUtils.h"

namespace
{
	using TestKit::captureStderr;

	// The automap opened over the game world of a quick start, as its key would open it.
	class AutomapUiStateTest : public GameWorldUiTest
	{
	protected:
		void TearDown() override
		{
			if (AutomapUI::state.contextInstID >= 0)
			{
				captureStderr([]() { AutomapUI::destroy(); });
			}

			GameWorldUiTest::TearDown();
		}

		std::string openAutomap()
		{
			return captureStderr(
			    [this]()
			    {
				    this->game().setNextContext(AutomapUI::ContextName);
				    this->game().handleContextChanges();
			    });
		}

		// A texel of a UI texture as the backend holds it.
		Color getTexel(int textureID, int x, int y)
		{
			const TestKit::RecordingRenderBackend::TextureRecord *record = this->booted.backend->tryGetUiTexture(textureID);
			if (record == nullptr)
			{
				ADD_FAILURE() << "No UI texture " << textureID << ".";
				return Color();
			}

			const std::byte *texel = record->texels.data() + (((y * record->width) + x) * 4);
			return Color(std::to_integer<uint8_t>(texel[0]), std::to_integer<uint8_t>(texel[1]), std::to_integer<uint8_t>(texel[2]),
			             std::to_integer<uint8_t>(texel[3]));
		}

		// Where the arrow's texels of the map texture are on the classic screen.
		std::vector<Int2> findArrowPoints()
		{
			const Int2 texturePosition = this->getPosition(AutomapUI::AutomapTextureElementName);
			std::vector<Int2> points;
			for (int y = 0; y < AutomapUiView::TEXTURE_SIZE; y++)
			{
				for (int x = 0; x < AutomapUiView::TEXTURE_SIZE; x++)
				{
					if (this->getTexel(AutomapUI::state.automapTextureID, x, y) == AutomapUiView::ColorPlayerArrow)
					{
						points.push_back(texturePosition + Int2(x, y));
					}
				}
			}

			return points;
		}

		// The left or right button held at a point of the classic screen for one input update of dt seconds.
		void holdMouseButton(uint32_t buttonMask, const Int2 &classicPoint, double dt)
		{
			Game &game = this->game();
			this->input.mousePosition = ScreenTestUtils::getWindowPoint(game.window, classicPoint);
			this->input.mouseButtons = buttonMask;
			captureStderr([&]() { game.inputManager.update(game, dt, game.uiManager, [&game]() { game.handleContextChanges(); }); });
			this->input.mouseButtons = 0;
		}
	};
} // namespace

// Wherever the player stands and faces, the arrow is at (112, 100) to (114, 102) of the classic screen just after
// opening, within the picture's clip rectangle; facing north it points up. The automap's cursor and key map are on
// while it is open, and all of it goes when it closes.
TEST_F(AutomapUiStateTest, OpensWithThePlayersArrowAt112By100AndClosesCleanly)
{
	this->start();
	Game &game = this->game();
	for (const Double3 &feet : { Double3(5.5, 1.0, 7.5), Double3(20.25, 1.0, 3.75) })
	{
		SCOPED_TRACE(feet.x);
		game.player.setFeetPosition(feet);
		game.player.yaw = 0.0; // Facing +Z: west, to the left of the picture.
		const std::string log = this->openAutomap();
		EXPECT_EQ(log.find("Error"), std::string::npos) << log;
		ASSERT_EQ(this->getTopMostContextName(), "Automap");
		ASSERT_GE(AutomapUI::state.automapTextureID, 0);
		EXPECT_EQ(this->getImageTexture(AutomapUI::AutomapTextureElementName), AutomapUI::state.automapTextureID);
		const UiElement &image = game.uiManager.getElement(this->getElement(AutomapUI::AutomapTextureElementName));
		EXPECT_EQ(image.clipRect, Rect(25, 40, 179, 125));

		const std::vector<Int2> west = { Int2(113, 100), Int2(112, 101), Int2(113, 102) };
		EXPECT_EQ(this->findArrowPoints(), west);
		EXPECT_TRUE(this->isInputMapActive("Automap"));

		// The automap's own cursor, painted with the frame's palette.
		const int cursorTextureID = AutomapUI::state.cursorTextureID;
		ASSERT_GE(cursorTextureID, 0);
		EXPECT_EQ(game.uiManager.getImageTextureID(game.cursorImageElementID), cursorTextureID);
		EXPECT_EQ(this->getTexel(cursorTextureID, 1, 1), TestKit::AutomapPictures::getColor(TestKit::AutomapPictures::CURSOR_INDEX));

		captureStderr([]() { AutomapUI::destroy(); });
		EXPECT_EQ(AutomapUI::state.contextInstID, -1);
		EXPECT_EQ(AutomapUI::state.automapTextureID, -1);
		EXPECT_EQ(AutomapUI::state.cursorTextureID, -1);
		EXPECT_EQ(this->booted.backend->tryGetUiTexture(cursorTextureID), nullptr);
		EXPECT_EQ(game.uiManager.getContextByName("Automap"), -1);
		EXPECT_FALSE(this->isInputMapActive("Automap"));
		EXPECT_EQ(game.uiManager.getImageTextureID(game.cursorImageElementID), game.defaultCursorTextureID);
	}

	// Facing north (-X): up.
	game.player.yaw = 270.0;
	this->openAutomap();
	const std::vector<Int2> north = { Int2(113, 100), Int2(112, 101), Int2(114, 101) };
	EXPECT_EQ(this->findArrowPoints(), north);
}

// The left button held on the right arrow for a second moves the offset X by 100 and the picture 300 pixels right;
// the right button does nothing, nor does the left one off the arrows.
TEST_F(AutomapUiStateTest, TheLeftButtonHeldOnAnArrowScrollsThePicture)
{
	this->start();
	this->openAutomap();
	ASSERT_EQ(this->getTopMostContextName(), "Automap");
	const Double2 offset = AutomapUI::state.offset;
	const Int2 position = this->getPosition(AutomapUI::AutomapTextureElementName);

	this->holdMouseButton(SDL_BUTTON_RMASK, Int2(250, 45), 1.0);
	this->holdMouseButton(SDL_BUTTON_LMASK, Int2(160, 100), 1.0);
	EXPECT_EQ(AutomapUI::state.offset, offset);

	this->holdMouseButton(SDL_BUTTON_LMASK, Int2(250, 45), 1.0);
	EXPECT_EQ(AutomapUI::state.offset, offset + Double2(100.0, 0.0));
	AutomapUI::update(0.0);
	EXPECT_EQ(this->getPosition(AutomapUI::AutomapTextureElementName), position + Int2(300, 0));

	this->holdMouseButton(SDL_BUTTON_LMASK, Int2(270, 65), 0.5);
	EXPECT_EQ(AutomapUI::state.offset, offset + Double2(100.0, -50.0));

	// Opening again starts from the player.
	this->openAutomap();
	EXPECT_EQ(AutomapUI::state.offset, offset);
}

// Each building that directions marked gets a label of its name, named after it and its voxel, just right of its block;
// the labels follow the scroll.
TEST_F(AutomapUiStateTest, MarkedBuildingsAreLabelledBesideTheirBlocks)
{
	this->start();
	Game &game = this->game();
	game.player.setFeetPosition(Double3(5.5, 1.0, 7.5));
	game.gameState.addAutomapDirectionsDetailEntry("Temple", Int3(3, 1, 4));
	game.gameState.addAutomapDirectionsDetailEntry("Mages Guild", Int3(70, 1, -2));
	this->openAutomap();
	ASSERT_EQ(this->getTopMostContextName(), "Automap");

	for (int scroll = 0; scroll < 2; scroll++)
	{
		const Int2 texturePosition = this->getPosition(AutomapUI::AutomapTextureElementName);
		struct Label
		{
			const char *elementName;
			const char *text;
			Int3 voxel;
		};

		for (const Label &label : { Label { "AutomapDirectionsDetailEntry_Temple(3, 1, 4)", "Temple", Int3(3, 1, 4) },
		                            Label { "AutomapDirectionsDetailEntry_Mages Guild(70, 1, -2)", "Mages Guild", Int3(70, 1, -2) } })
		{
			SCOPED_TRACE(label.text);
			ASSERT_GE(this->getElement(label.elementName), 0);
			EXPECT_EQ(this->getText(label.elementName), label.text);
			const int row = (64 + label.voxel.x) * 3;
			const int column = 573 - ((64 + label.voxel.z) * 3);
			EXPECT_EQ(this->getPosition(label.elementName), texturePosition + Int2(column + 3, row));
		}

		this->holdMouseButton(SDL_BUTTON_LMASK, Int2(270, 30), 0.1);
		captureStderr([]() { AutomapUI::update(0.0); });
	}
}

// Cities and main-quest dungeons are named; other dungeons aren't.
TEST_F(AutomapUiStateTest, TheLocationLabelNamesCitiesAndMainQuestDungeonsOnly)
{
	struct Case
	{
		Place place;
		bool named;
	};

	const Case cases[] = { { START_DUNGEON, true },
		                   { { MainMenuUiModel::TestType_City, 0, MainMenuUiModel::RandomCity, std::nullopt, MapType::City }, true },
		                   { { MainMenuUiModel::TestType_Dungeon, 0, MainMenuUiModel::RandomNamedDungeon, DovraInteriorType::Dungeon,
		                       MapType::Interior },
		                     false } };

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.place.name);
		this->start(testCase.place);
		this->openAutomap();
		ASSERT_EQ(this->getTopMostContextName(), "Automap");
		const GameState &gameState = this->game().gameState;
		const std::string name = gameState.getLocationDefinition().getName();
		const std::string text = this->getText(AutomapUI::LocationTextBoxElementName);
		if (testCase.named)
		{
			ASSERT_FALSE(name.empty());
			EXPECT_EQ(text, this->game()
			                    .gameState.getWorldMapInstance()
			                    .getProvinceInstance(gameState.getProvinceIndex())
			                    .getLocationInstance(gameState.getLocationIndex())
			                    .getName(gameState.getLocationDefinition()));
		}
		else
		{
			EXPECT_EQ(text, "");
		}

		captureStderr([]() { AutomapUI::destroy(); });
	}
}

// The exit button with either mouse button, the automap key (only on the frame it is pressed) and Escape return to
// the game world; Escape doesn't go on to open the pause menu there.
TEST_F(AutomapUiStateTest, TheExitButtonAndTheAutomapKeyReturnToTheGameWorld)
{
	this->start();
	Game &game = this->game();
	for (const MouseButtonType button : { MouseButtonType::Left, MouseButtonType::Right })
	{
		this->openAutomap();
		ASSERT_EQ(this->getTopMostContextName(), "Automap");
		this->press("AutomapExitButton", button);
		EXPECT_EQ(game.getNextContextName(), "GameWorld");
		captureStderr([&game]() { game.handleContextChanges(); });
		EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
	}

	this->openAutomap();
	AutomapUI::onExitInputAction(InputActionCallbackValues(&game, false, true, false));
	EXPECT_EQ(game.getNextContextName(), "");
	this->pressKey(SDLK_n);
	EXPECT_EQ(this->getTopMostContextName(), "GameWorld");

	this->openAutomap();
	ASSERT_EQ(this->getTopMostContextName(), "Automap");
	this->pressKey(SDLK_ESCAPE);
	EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
	EXPECT_EQ(game.getNextContextName(), "");
}

namespace
{
	class AutomapWithoutCursorTest : public AutomapUiStateTest
	{
	protected:
		void beforeBoot() override { this->booted.folders.installation.files.erase("POINTER.IMG"); }
	};
} // namespace

// Without its cursor image the automap still opens, with the default cursor, after one error line.
TEST_F(AutomapWithoutCursorTest, KeepsTheDefaultCursorWithoutItsOwn)
{
	this->start();
	const std::string log = this->openAutomap();
	EXPECT_NE(log.find("Error: Couldn't create UI texture for automap cursor."), std::string::npos) << log;
	ASSERT_EQ(this->getTopMostContextName(), "Automap");
	EXPECT_EQ(AutomapUI::state.cursorTextureID, -1);
	EXPECT_GE(AutomapUI::state.automapTextureID, 0);
	Game &game = this->game();
	EXPECT_EQ(game.uiManager.getImageTextureID(game.cursorImageElementID), game.defaultCursorTextureID);
}
