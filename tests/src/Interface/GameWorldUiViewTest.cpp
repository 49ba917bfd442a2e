#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "gtest/gtest.h"

#include "Interface/GameWorldUiView.h"
#include "Player/Player.h"
#include "Rendering/RenderCamera.h"
#include "Voxels/VoxelFrustumCullingChunk.h"
#include "kit/TestPatterns.h"
#include "kit/UiTestRig.h"

namespace
{
	using TestKit::captureStderr;

	// The window of the view tests' renderer; textures are made in it, never drawn.
	class GameWorldUiViewTest : public testing::Test
	{
	protected:
		TestKit::UiTestRig rig;

		void SetUp() override { ASSERT_TRUE(this->rig.init()); }

		Renderer &renderer() { return *this->rig.renderer; }

		// The bars' texels of one column, bottom up, as a count of the set ones.
		int countBarTexels(int textureID, int x, uint32_t color)
		{
			int count = 0;
			for (int y = 0; y < GameWorldUiView::STATUS_BARS_HEIGHT; y++)
			{
				const uint32_t texel = this->rig.getTexel(textureID, x, y);
				EXPECT_TRUE((texel == 0) || (texel == color)) << x << ", " << y;
				count += (texel == color) ? 1 : 0;
			}

			return count;
		}
	};
} // namespace

TEST(GameWorldUiView, CursorRegionsScaleEveryEdgeUp)
{
	const std::array<Rect, 9> classic = GameWorldUiView::makeNativeCursorRegions(320, 200);
	const std::array<Rect, 9> doubled = GameWorldUiView::makeNativeCursorRegions(640, 400);
	for (int i = 0; i < 9; i++)
	{
		EXPECT_EQ(doubled[i].x, classic[i].x * 2) << i;
		EXPECT_EQ(doubled[i].y, classic[i].y * 2) << i;
		EXPECT_EQ(doubled[i].width, classic[i].width * 2) << i;
		EXPECT_EQ(doubled[i].height, classic[i].height * 2) << i;
	}

	// The bands tile the classic scene view: 141 + 38 + 141 across, 49 + 70 + 28 down.
	EXPECT_EQ(classic[4].x, 90);
	EXPECT_EQ(classic[4].width, 140);
	EXPECT_EQ(classic[8].x + classic[8].width, 320);
	EXPECT_EQ(classic[8].y + classic[8].height, 147);

	// ceil(141 x 641 / 320) = 283, ceil(49 x 401 / 200) = 99.
	const std::array<Rect, 9> odd = GameWorldUiView::makeNativeCursorRegions(641, 401);
	EXPECT_EQ(odd[1].x, 283);
	EXPECT_EQ(odd[1].width, 77);
	EXPECT_EQ(odd[3].y, 99);
	EXPECT_EQ(odd[6].height, 57);
}

TEST(GameWorldUiView, CompassSliderFollowsTheYaw)
{
	// atan2(-cos a, -sin a) = 0 needs cos a = 0 with sin a < 0: a = 270 degrees.
	EXPECT_EQ(GameWorldUiView::getCompassSliderX(270.0), -96);

	// a = 0: atan2(-1, -0) = -pi/2, k = -64 + 240 = 176.
	EXPECT_EQ(GameWorldUiView::getCompassSliderX(0.0), 144 - 176);

	// a = 90: atan2(-0, -1) = -pi, k = -128 + 240 = 112.
	EXPECT_EQ(GameWorldUiView::getCompassSliderX(90.0), 144 - 112);

	std::set<int> positions;
	for (int yaw = 0; yaw < 360; yaw++)
	{
		const int x = GameWorldUiView::getCompassSliderX(static_cast<double>(yaw));
		EXPECT_GE(x, 144 - 255) << yaw;
		EXPECT_LE(x, 144) << yaw;
		positions.insert(x);
	}

	EXPECT_GT(positions.size(), 200u);
}

TEST(GameWorldUiView, BarHeightsRoundAwayFromZeroWithinTheBar)
{
	struct BarCase
	{
		double current, maximum;
		int height;
	};

	const double nan = std::numeric_limits<double>::quiet_NaN();
	const BarCase cases[] = { { 13.0, 26.0, 13 }, { 0.5, 26.0, 1 },  { 0.49, 26.0, 0 },   { 26.0, 26.0, 26 },
		                      { 40.0, 26.0, 26 }, { -5.0, 26.0, 0 }, { 50.0, 100.0, 13 }, { 0.0, 0.0, 0 },
		                      { 5.0, 0.0, 0 },    { 5.0, -1.0, 0 },  { nan, 10.0, 0 },    { 5.0, nan, 0 } };

	for (const BarCase &barCase : cases)
	{
		EXPECT_EQ(GameWorldUiView::getStatusBarHeight(barCase.current, barCase.maximum), barCase.height)
		    << barCase.current << " of " << barCase.maximum;
	}
}

TEST(GameWorldUiView, HurtOverlayKeepsTheSceneViewsShape)
{
	// 1920 x 1080 classic: the scene view is ceil(0.735 x 1080) = 794 high.
	EXPECT_EQ(GameWorldUiView::getPlayerHurtTextureHeight(1920.0 / 794.0, false), 132);
	EXPECT_EQ(GameWorldUiView::getPlayerHurtTextureHeight(320.0 / 147.0, false), 147);
	EXPECT_EQ(GameWorldUiView::getPlayerHurtTextureHeight(1.6, true), 200);

	// A minimised window: no height, an infinite or undefined aspect ratio.
	EXPECT_EQ(GameWorldUiView::getPlayerHurtTextureHeight(1920.0 / 0.0, false), 1);
	EXPECT_EQ(GameWorldUiView::getPlayerHurtTextureHeight(0.0 / 0.0, true), 1);
	EXPECT_EQ(GameWorldUiView::getPlayerHurtTextureHeight(1e9, false), 1);
}

TEST(GameWorldUiView, StatusGradientNamesTheWorstCondition)
{
	Player player;
	player.maxHealth = 100.0;
	struct GradientCase
	{
		double health;
		double drunkenness;
		int diseaseID;
		int index;
	};

	const GradientCase cases[] = { { 100.0, 0.0, -1, 0 }, { 15.0, 1.0, 12, 3 }, { -1.0, 0.0, -1, 3 }, { 16.0, 0.5, 12, 2 },
		                           { 16.0, 0.4, 12, 1 },  { 200.0, 0.0, 0, 1 }, { 16.0, 0.49, -1, 0 } };
	for (const GradientCase &gradientCase : cases)
	{
		player.currentHealth = gradientCase.health;
		player.drunkenness = gradientCase.drunkenness;
		player.diseaseID = gradientCase.diseaseID;
		EXPECT_EQ(GameWorldUiView::getStatusGradientIndex(player), gradientCase.index) << gradientCase.health;
	}
}

TEST_F(GameWorldUiViewTest, StatusBarsGrowFromTheBottomInTheirColumns)
{
	const int textureID = GameWorldUiView::allocStatusBarsTexture(this->rig.textureManager, this->renderer());
	ASSERT_GE(textureID, 0);
	EXPECT_EQ(this->renderer().tryGetUiTextureDims(textureID), Int2(24, 26));
	EXPECT_EQ(this->rig.findFirstInkRow(textureID), -1);

	Player player;
	player.maxHealth = 26.0;
	player.currentHealth = 13.0;
	player.maxStamina = 26.0;
	player.currentStamina = 0.5;
	player.maxSpellPoints = 0.0; // A class without spell points.
	player.currentSpellPoints = 0.0;
	GameWorldUiView::updateStatusBarsTexture(textureID, player, this->renderer());
	for (int x = 0; x < 4; x++)
	{
		EXPECT_EQ(this->countBarTexels(textureID, x, GameWorldUiView::HEALTH_BAR_COLOR), 13);
		EXPECT_EQ(this->countBarTexels(textureID, 10 + x, GameWorldUiView::STAMINA_BAR_COLOR), 1);
		EXPECT_EQ(this->countBarTexels(textureID, 20 + x, GameWorldUiView::SPELL_POINTS_BAR_COLOR), 0);
	}

	EXPECT_EQ(this->rig.getTexel(textureID, 0, 13), GameWorldUiView::HEALTH_BAR_COLOR);
	EXPECT_EQ(this->rig.getTexel(textureID, 0, 12), 0u);
	EXPECT_EQ(this->rig.getTexel(textureID, 10, 25), GameWorldUiView::STAMINA_BAR_COLOR);
	for (const int x : { 4, 9, 14, 19 })
	{
		EXPECT_EQ(this->countBarTexels(textureID, x, 0), 26) << x; // Clear between the bars.
	}

	// A redraw replaces the old bars: above the maximum full, negative empty.
	player.currentHealth = 30.0;
	player.currentStamina = -1.0;
	player.maxSpellPoints = 20.0;
	player.currentSpellPoints = 10.0;
	GameWorldUiView::updateStatusBarsTexture(textureID, player, this->renderer());
	EXPECT_EQ(this->countBarTexels(textureID, 3, GameWorldUiView::HEALTH_BAR_COLOR), 26);
	EXPECT_EQ(this->countBarTexels(textureID, 13, GameWorldUiView::STAMINA_BAR_COLOR), 0);
	EXPECT_EQ(this->countBarTexels(textureID, 23, GameWorldUiView::SPELL_POINTS_BAR_COLOR), 13);
	this->renderer().freeUiTexture(textureID);
}

TEST_F(GameWorldUiViewTest, HurtOverlayIsACheckerboardAndTheReticleACrossWithAGap)
{
	const int hurtID = GameWorldUiView::allocPlayerHurtTexture(1920.0 / 794.0, false, this->renderer());
	EXPECT_EQ(this->renderer().tryGetUiTextureDims(hurtID), Int2(320, 132));
	for (const Int2 &texel : { Int2(0, 0), Int2(1, 1), Int2(319, 131), Int2(2, 0) })
	{
		EXPECT_EQ(this->rig.getTexel(hurtID, texel.x, texel.y), GameWorldUiView::PLAYER_HURT_COLOR) << texel.x << ", " << texel.y;
	}

	for (const Int2 &texel : { Int2(1, 0), Int2(0, 1), Int2(318, 131) })
	{
		EXPECT_EQ(this->rig.getTexel(hurtID, texel.x, texel.y), 0u) << texel.x << ", " << texel.y;
	}

	// A window of no height still gets an overlay.
	const int flatID = GameWorldUiView::allocPlayerHurtTexture(1920.0 / 0.0, false, this->renderer());
	EXPECT_EQ(this->renderer().tryGetUiTextureDims(flatID), Int2(320, 1));

	const int reticleID = GameWorldUiView::allocModernModeReticleTexture(this->renderer());
	EXPECT_EQ(this->renderer().tryGetUiTextureDims(reticleID), Int2(7, 7));
	int crossCount = 0;
	for (int y = 0; y < 7; y++)
	{
		for (int x = 0; x < 7; x++)
		{
			const bool onCross = ((x == 3) || (y == 3)) && ((std::abs(x - 3) >= 2) || (std::abs(y - 3) >= 2));
			EXPECT_EQ(this->rig.getTexel(reticleID, x, y), onCross ? GameWorldUiView::RETICLE_COLOR : 0u) << x << ", " << y;
			crossCount += onCross ? 1 : 0;
		}
	}

	EXPECT_EQ(crossCount, 8);
	for (const int id : { hurtID, flatID, reticleID })
	{
		this->renderer().freeUiTexture(id);
	}
}

TEST_F(GameWorldUiViewTest, QuadtreeLevelsLieSideBySideAndShowEveryNodesVisibility)
{
	DebugVoxelVisibilityQuadtreeState state = GameWorldUiView::allocDebugVoxelVisibilityQuadtreeState(this->renderer());
	const int expectedOffsets[] = { 126, 124, 120, 112, 96, 64, 0 };
	for (int level = 0; level < 7; level++)
	{
		ASSERT_GE(state.textureIDs[level], 0);
		EXPECT_EQ(state.textureDims[level], Int2(1 << level, 1 << level));
		EXPECT_EQ(state.textureXOffsets[level], expectedOffsets[level]) << level;
	}

	// A camera inside the chunk's edge sees part of it: every kind of node is there.
	auto chunk = std::make_unique<VoxelFrustumCullingChunk>();
	chunk->init(Int2(0, 0), 3, 1.0);
	RenderCamera camera;
	camera.init(Double3(0.5, 1.5, -0.5), 0.0, 0.0, 90.0, 1.0, 1.0);
	chunk->update(camera);
	const Int2 playerLeaf(2, 5);
	GameWorldUiView::updateDebugVoxelVisibilityQuadtree(state, *chunk, playerLeaf.x, playerLeaf.y, this->renderer());

	std::set<uint32_t> seenColors;
	for (int level = 0; level < 7; level++)
	{
		const int side = 1 << level;
		for (int row = 0; row < side; row++)
		{
			for (int column = 0; column < side; column++)
			{
				uint32_t expected = 0;
				if (level == 6)
				{
					const bool isPlayer = (column == playerLeaf.x) && (row == playerLeaf.y);
					expected = isPlayer ? GameWorldUiView::QUADTREE_PLAYER_COLOR
					                    : (chunk->isLeafVisible(column, row) ? GameWorldUiView::QUADTREE_INSIDE_COLOR
					                                                         : GameWorldUiView::QUADTREE_OUTSIDE_COLOR);
				}
				else
				{
					const VisibilityType type =
					    chunk->getInternalNodeVisibilityType(VoxelFrustumCullingChunk::getGlobalNodeIndex(level, column, row));
					expected = (type == VisibilityType::Outside)  ? GameWorldUiView::QUADTREE_OUTSIDE_COLOR
					           : (type == VisibilityType::Inside) ? GameWorldUiView::QUADTREE_INSIDE_COLOR
					                                              : GameWorldUiView::QUADTREE_PARTIAL_COLOR;
				}

				// Columns run mirrored.
				ASSERT_EQ(this->rig.getTexel(state.textureIDs[level], side - 1 - column, row), expected)
				    << "level " << level << " node " << column << ", " << row;
				seenColors.insert(expected);
			}
		}
	}

	EXPECT_EQ(seenColors.size(), 4u);
	EXPECT_EQ(this->rig.getTexel(state.textureIDs[6], 63 - 2, 5), GameWorldUiView::QUADTREE_PLAYER_COLOR);

	// Drawn along the bottom-left corner at twice the size.
	std::array<RenderElement2D, 7> elements;
	ASSERT_EQ(GameWorldUiView::makeDebugVoxelVisibilityQuadtreeElements(state, Int2(640, 400), elements), 7);
	EXPECT_EQ(elements[6].rect.x, 0);
	EXPECT_EQ(elements[6].rect.y, 400 - 128);
	EXPECT_EQ(elements[0].rect.x, 252);
	EXPECT_EQ(elements[0].rect.width, 2);

	GameWorldUiView::freeDebugVoxelVisibilityQuadtreeState(state, this->renderer());
	EXPECT_EQ(state.textureIDs[3], -1);
}
