#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Interface/GameWorldUiConversation.h"
#include "Interface/GameWorldUiConversationLists.h"
#include "UI/FontDefinition.h"
#include "UI/FontLibrary.h"
#include "UI/RenderElement2D.h"
#include "UI/TextRenderUtils.h"
#include "UI/UiManager.h"
#include "UI/UiTextBox.h"
#include "kit/ExeImageBuilder.h"
#include "kit/StaticNpcHall.h"

#include "GameWorldUiTestFixture.h"

#include "utilities/Singleton.h"
#include "utilities/Span.h"

namespace
{
	constexpr int GOLD_LINE_WEAPON_PRICE = 3;
	constexpr int GOLD_LINE_START_GOLD = 1234;

	// The gold line's label, planted when not empty; empty keeps the kit's own text, "Services.PlayerGoldRemaining",
	// which is wider than the 15 "W" the line's texture is sized for.
	struct GoldLineCase
	{
		const char *label;
		bool amountFits;
	};

	// The kit's hall entered as an equipment store whose first weapon costs 3, with the label of the case; the UI drawn
	// into the recording backend as a frame draws it.
	class GameWorldConversationGoldLineTest : public GameWorldUiTest, public testing::WithParamInterface<GoldLineCase>
	{
	protected:
		void beforeBoot() override
		{
			TestKit::SyntheticInstallation &installation = this->booted.folders.installation;
			TestKit::StaticNpcHall::add(installation);
			std::vector<uint8_t> weaponPrices(18, 50);
			weaponPrices[0] = GOLD_LINE_WEAPON_PRICE;
			installation.exePlants[{ "Equipment", "WeaponBasePrices" }] = weaponPrices;
			const std::string label = GetParam().label;
			if (!label.empty())
			{
				installation.exePlants[{ "Services", "PlayerGoldRemaining" }] = TestKit::makeExeTextsPlant({ label });
			}
		}

		void drawUi()
		{
			Game &game = this->game();
			bool updated = false;
			TestKit::captureStderr(
			    [&game, &updated]()
			    {
				    updated = game.uiManager.update(0.0, game.renderer, game.textureManager, game.window.getPixelDimensions(),
				                                    game.window.getLetterboxAspectRatio());
			    });
			EXPECT_TRUE(updated);
		}

		// B then W from the shop's box: the weapons list with the gold line under it, drawn. The gold line's texels as the
		// backend holds them; empty when its texture isn't among the drawn elements.
		std::vector<std::byte> openWeaponsAndReadGoldLine()
		{
			this->pressKey(SDLK_b);
			this->pressKey(SDLK_w);
			EXPECT_GE(this->getElement(GameWorldUI::ConversationListBoxName), 0);
			this->drawUi();

			const UiManager &uiManager = this->game().uiManager;
			const int textureID = uiManager.getTextBox(this->getElement(GameWorldUI::ConversationPlayerGoldTextBoxName)).textureID;
			const Span<const RenderElement2D> drawn = uiManager.getRenderElements();
			const bool isDrawn =
			    std::any_of(drawn.begin(), drawn.end(), [textureID](const RenderElement2D &element) { return element.id == textureID; });
			EXPECT_TRUE(isDrawn) << "The gold line's texture isn't drawn.";
			const TestKit::RecordingRenderBackend::TextureRecord *record = this->booted.backend->tryGetUiTexture(textureID);
			EXPECT_NE(record, nullptr);
			return (isDrawn && (record != nullptr)) ? record->texels : std::vector<std::byte>();
		}
	};
} // namespace

// The weapons list's gold line drawn after a purchase shows the amount left when label and amount fit its texture
// (15 "W" wide); a longer label pushes the amount past the texture's edges, so that line looks the same after it.
TEST_P(GameWorldConversationGoldLineTest, ThePurchaseRedrawsTheGoldLine)
{
	ASSERT_NE(this->booted.backend, nullptr);
	this->startInStaticNpcHall(DovraInteriorType::Equipment);
	Game &game = this->game();
	game.player.inventory.clear();
	game.player.gold = GOLD_LINE_START_GOLD;

	this->talkTo(TestKit::StaticNpcHall::SHOPKEEPER);
	ASSERT_EQ(this->getConversationTitle(), getServices().equipmentModalTitle);
	const std::vector<std::byte> before = this->openWeaponsAndReadGoldLine();
	ASSERT_FALSE(before.empty());
	EXPECT_TRUE(std::any_of(before.begin(), before.end(), [](std::byte b) { return b != std::byte { 0 }; })) << "Nothing drawn.";

	const std::function<void(MouseButtonType)> buy =
	    game.uiManager.getListBox(this->getElement(GameWorldUI::ConversationListBoxName)).items.at(0).callback;
	TestKit::captureStderr([&buy]() { buy(MouseButtonType::Left); });
	ASSERT_EQ(game.player.gold, GOLD_LINE_START_GOLD - GOLD_LINE_WEAPON_PRICE);
	this->drawUi(); // A frame with the pop-up up.
	this->pressKey(SDLK_ESCAPE);
	ASSERT_EQ(this->getConversationTitle(), getServices().equipmentModalTitle);

	const std::vector<std::byte> after = this->openWeaponsAndReadGoldLine();
	ASSERT_FALSE(after.empty());
	EXPECT_EQ(this->getText(GameWorldUI::ConversationPlayerGoldTextBoxName),
	          getServices().playerGoldRemaining + std::to_string(GOLD_LINE_START_GOLD - GOLD_LINE_WEAPON_PRICE));
	EXPECT_EQ(after != before, GetParam().amountFits);

	// Why: the line is centred in its texture, and only a text no wider than the texture is drawn whole.
	const UiTextBox &goldLine = game.uiManager.getTextBox(this->getElement(GameWorldUI::ConversationPlayerGoldTextBoxName));
	const FontDefinition &font = Singleton<FontLibrary>::getInstance().getDefinition(goldLine.fontDefIndex);
	EXPECT_EQ(TextRenderUtils::getLinePixelWidth(goldLine.text, font, nullptr) <= goldLine.textureWidth, GetParam().amountFits);
}

INSTANTIATE_TEST_SUITE_P(Labels, GameWorldConversationGoldLineTest,
                         testing::Values(GoldLineCase { "Gold: ", true }, GoldLineCase { "", false }),
                         [](const testing::TestParamInfo<GoldLineCase> &info) { return info.param.amountFits ? "Fits" : "Cut"; });
