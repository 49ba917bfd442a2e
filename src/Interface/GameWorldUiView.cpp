#include <algorithm>
#include <cmath>
#include <numbers>

#include "GameWorldUiView.h"

#include "Assets/DovraPaletteName.h"
#include "Assets/TextureUtils.h"
#include "Player/Player.h"
#include "Rendering/Renderer.h"
#include "Stats/CharacterRaceLibrary.h"
#include "Voxels/VoxelFrustumCullingChunk.h"
#include "World/Chunk.h"

#include "debug/Debug.h"

namespace
{
	constexpr double GAME_WORLD_CLASSIC_SCENE_HEIGHT = 147.0;
	constexpr double GAME_WORLD_ORIGINAL_HEIGHT = 200.0;
	constexpr double GAME_WORLD_ORIGINAL_WIDTH = 320.0;
	constexpr int GAME_WORLD_HURT_TEXTURE_WIDTH = 320;

	// x, y, width, height of each steering region in the 320 x 200 layout.
	constexpr int GameWorldCursorRegionEdges[GameWorldUiView::CURSOR_REGION_COUNT][4] = {
		{ 0, 0, 141, 49 },   { 141, 0, 38, 49 },  { 179, 0, 141, 49 },  { 0, 49, 90, 70 },    { 90, 49, 140, 70 },
		{ 230, 49, 90, 70 }, { 0, 119, 141, 28 }, { 141, 119, 38, 28 }, { 179, 119, 141, 28 }
	};

	// The eight texels of the reticle's cross.
	constexpr int GameWorldReticleTexels[8][2] = { { 0, 3 }, { 1, 3 }, { 5, 3 }, { 6, 3 }, { 3, 0 }, { 3, 1 }, { 3, 5 }, { 3, 6 } };

	uint32_t getQuadtreeNodeColor(VisibilityType visibilityType)
	{
		switch (visibilityType)
		{
		case VisibilityType::Outside:
			return GameWorldUiView::QUADTREE_OUTSIDE_COLOR;
		case VisibilityType::Inside:
			return GameWorldUiView::QUADTREE_INSIDE_COLOR;
		case VisibilityType::Partial:
			return GameWorldUiView::QUADTREE_PARTIAL_COLOR;
		}

		return 0;
	}
} // namespace

int GameWorldUiView::getStatusBarHeight(double current, double maximum)
{
	// Also false for NaN: the division would give no number to convert; likewise a NaN height below.
	if (!(maximum > 0.0))
	{
		return 0;
	}

	const double height = std::round((static_cast<double>(STATUS_BARS_HEIGHT) * current) / maximum);
	if (!(height >= 1.0))
	{
		return 0;
	}

	return static_cast<int>(std::min(height, static_cast<double>(STATUS_BARS_HEIGHT)));
}

TextureAsset GameWorldUiView::getPlayerPortraitTextureAsset(bool male, int raceID, int portraitIndex)
{
	const CharacterRaceLibrary &raceLibrary = CharacterRaceLibrary::getInstance();
	DebugAssertIndex(raceID, raceLibrary.getDefinitionCount());
	const CharacterRaceDefinition &raceDef = raceLibrary.getDefinition(raceID);
	return TextureAsset(male ? raceDef.maleGameUiHeadsFilename : raceDef.femaleGameUiHeadsFilename, portraitIndex);
}

int GameWorldUiView::allocStatusBarsTexture(TextureManager &, Renderer &renderer)
{
	const int textureID = renderer.createUiTexture(STATUS_BARS_WIDTH, STATUS_BARS_HEIGHT);
	if (textureID < 0)
	{
		DebugLogError("Couldn't create status bars texture.");
		return -1;
	}

	const LockedTexture lockedTexture = renderer.lockUiTexture(textureID);
	if (!lockedTexture.isValid())
	{
		DebugLogError("Couldn't lock status bars texture.");
		return textureID;
	}

	DebugAssert(lockedTexture.bytesPerTexel == 4);
	const Span2D<uint32_t> texels = lockedTexture.getTexels32();
	std::fill(texels.begin(), texels.end(), 0u);
	renderer.unlockUiTexture(textureID);
	return textureID;
}

void GameWorldUiView::updateStatusBarsTexture(int textureID, const Player &player, Renderer &renderer)
{
	const LockedTexture lockedTexture = renderer.lockUiTexture(textureID);
	if (!lockedTexture.isValid())
	{
		DebugLogError("Couldn't lock status bars texture for updating.");
		return;
	}

	DebugAssert(lockedTexture.bytesPerTexel == 4);
	const Span2D<uint32_t> texels = lockedTexture.getTexels32();
	std::fill(texels.begin(), texels.end(), 0u);

	struct Bar
	{
		double current, maximum;
		int x;
		uint32_t color;
	};

	const Bar bars[] = { { player.currentHealth, player.maxHealth, HEALTH_BAR_X, HEALTH_BAR_COLOR },
		                 { player.currentStamina, player.maxStamina, STAMINA_BAR_X, STAMINA_BAR_COLOR },
		                 { player.currentSpellPoints, player.maxSpellPoints, SPELL_POINTS_BAR_X, SPELL_POINTS_BAR_COLOR } };
	for (const Bar &bar : bars)
	{
		const int height = GameWorldUiView::getStatusBarHeight(bar.current, bar.maximum);
		for (int y = STATUS_BARS_HEIGHT - height; y < STATUS_BARS_HEIGHT; y++)
		{
			for (int x = bar.x; x < (bar.x + STATUS_BAR_WIDTH); x++)
			{
				texels.set(x, y, bar.color);
			}
		}
	}

	renderer.unlockUiTexture(textureID);
}

int GameWorldUiView::allocArrowCursorTexture(int index, TextureManager &textureManager, Renderer &renderer)
{
	int textureID = -1;
	if (!TextureUtils::tryAllocUiTexture(TextureAsset(ArrowCursorsFilename, index), TextureAsset(DovraPaletteName::Default), textureManager,
	                                     renderer, &textureID))
	{
		DebugCrash("Couldn't create UI texture for arrow cursor " + std::to_string(index) + ".");
	}

	return textureID;
}

int GameWorldUiView::getPlayerHurtTextureHeight(double aspectRatio, bool fullHeight)
{
	const double sceneHeight = fullHeight ? GAME_WORLD_ORIGINAL_HEIGHT : GAME_WORLD_CLASSIC_SCENE_HEIGHT;
	const double height = sceneHeight / (aspectRatio / (GAME_WORLD_ORIGINAL_WIDTH / sceneHeight));

	// A window of no height has an infinite (or undefined) aspect ratio; the overlay keeps one row.
	if (!(height >= 1.0))
	{
		return 1;
	}

	return static_cast<int>(std::min(height, GAME_WORLD_ORIGINAL_WIDTH * GAME_WORLD_ORIGINAL_HEIGHT));
}

int GameWorldUiView::allocPlayerHurtTexture(double aspectRatio, bool fullHeight, Renderer &renderer)
{
	const int width = GAME_WORLD_HURT_TEXTURE_WIDTH;
	const int height = GameWorldUiView::getPlayerHurtTextureHeight(aspectRatio, fullHeight);
	const int textureID = renderer.createUiTexture(width, height);
	if (textureID < 0)
	{
		DebugCrash("Couldn't create player hurt texture.");
	}

	const LockedTexture lockedTexture = renderer.lockUiTexture(textureID);
	DebugAssert(lockedTexture.bytesPerTexel == 4);
	const Span2D<uint32_t> texels = lockedTexture.getTexels32();
	DebugAssertMsg(texels.isViewContiguous(), "this->isContiguous");
	for (int y = 0; y < height; y++)
	{
		for (int x = 0; x < width; x++)
		{
			texels.set(x, y, (((x + y) % 2) == 0) ? PLAYER_HURT_COLOR : 0);
		}
	}

	renderer.unlockUiTexture(textureID);
	return textureID;
}

int GameWorldUiView::allocModernModeReticleTexture(Renderer &renderer)
{
	const int textureID = renderer.createUiTexture(RETICLE_SIZE, RETICLE_SIZE);
	if (textureID < 0)
	{
		DebugCrash("Couldn't create modern mode cursor texture.");
	}

	const LockedTexture lockedTexture = renderer.lockUiTexture(textureID);
	DebugAssert(lockedTexture.bytesPerTexel == 4);
	const Span2D<uint32_t> texels = lockedTexture.getTexels32();
	std::fill(texels.begin(), texels.end(), 0u);
	for (const auto &texel : GameWorldReticleTexels)
	{
		texels.set(texel[0], texel[1], RETICLE_COLOR);
	}

	renderer.unlockUiTexture(textureID);
	return textureID;
}

std::array<Rect, GameWorldUiView::CURSOR_REGION_COUNT> GameWorldUiView::makeNativeCursorRegions(int width, int height)
{
	const double xScale = static_cast<double>(width) / GAME_WORLD_ORIGINAL_WIDTH;
	const double yScale = static_cast<double>(height) / GAME_WORLD_ORIGINAL_HEIGHT;
	auto scaleX = [xScale](int value) { return static_cast<int>(std::ceil(static_cast<double>(value) * xScale)); };
	auto scaleY = [yScale](int value) { return static_cast<int>(std::ceil(static_cast<double>(value) * yScale)); };

	std::array<Rect, CURSOR_REGION_COUNT> regions;
	for (int i = 0; i < CURSOR_REGION_COUNT; i++)
	{
		const auto &edges = GameWorldCursorRegionEdges[i];
		regions[i] = Rect(scaleX(edges[0]), scaleY(edges[1]), scaleX(edges[2]), scaleY(edges[3]));
	}

	return regions;
}

int GameWorldUiView::getCompassSliderX(double yawDegrees)
{
	const double yaw = yawDegrees * (std::numbers::pi / 180.0);
	const double angle = std::atan2(-std::cos(yaw), -std::sin(yaw));
	const int k = static_cast<int>(std::round((angle / (2.0 * std::numbers::pi)) * 256.0) + 240.0);
	return 144 - (((k % 256) + 256) % 256);
}

int GameWorldUiView::getStatusGradientIndex(const Player &player)
{
	const double healthRatio = std::min(player.currentHealth / player.maxHealth, 1.0);
	if ((healthRatio < 0.0) || (healthRatio <= 0.15))
	{
		return 3;
	}
	else if (player.drunkenness >= 0.5)
	{
		return 2;
	}
	else if (player.diseaseID >= 0)
	{
		return 1;
	}

	return 0;
}

DebugVoxelVisibilityQuadtreeState GameWorldUiView::allocDebugVoxelVisibilityQuadtreeState(Renderer &renderer)
{
	DebugVoxelVisibilityQuadtreeState state;
	for (int level = 0; level < DebugVoxelVisibilityQuadtreeState::LEVEL_COUNT; level++)
	{
		const int size = VoxelFrustumCullingChunk::NODES_PER_SIDE[level];
		const int textureID = renderer.createUiTexture(size, size);
		if (textureID < 0)
		{
			DebugLogErrorFormat("Couldn't allocate voxel visibility quadtree debug texture %d.", level);
			continue;
		}

		state.textureIDs[level] = textureID;
		state.textureDims[level] = renderer.tryGetUiTextureDims(textureID).value_or(Int2::Zero);
	}

	// The deepest level at x 0, each shallower one after the ones below it.
	int xOffset = 0;
	for (int level = DebugVoxelVisibilityQuadtreeState::LEVEL_COUNT - 1; level >= 0; level--)
	{
		state.textureXOffsets[level] = xOffset;
		xOffset += state.textureDims[level].x;
	}

	return state;
}

void GameWorldUiView::freeDebugVoxelVisibilityQuadtreeState(DebugVoxelVisibilityQuadtreeState &state, Renderer &renderer)
{
	for (int &textureID : state.textureIDs)
	{
		if (textureID >= 0)
		{
			renderer.freeUiTexture(textureID);
			textureID = -1;
		}
	}

	state.textureDims.fill(Int2::Zero);
	state.textureXOffsets.fill(0);
}

void GameWorldUiView::updateDebugVoxelVisibilityQuadtree(const DebugVoxelVisibilityQuadtreeState &state,
                                                         const VoxelFrustumCullingChunk &chunk, int playerLeafX, int playerLeafZ,
                                                         Renderer &renderer)
{
	for (int level = 0; level < DebugVoxelVisibilityQuadtreeState::LEVEL_COUNT; level++)
	{
		const int textureID = state.textureIDs[level];
		if (textureID < 0)
		{
			continue;
		}

		const LockedTexture lockedTexture = renderer.lockUiTexture(textureID);
		if (!lockedTexture.isValid())
		{
			continue;
		}

		const Span2D<uint32_t> texels = lockedTexture.getTexels32();
		const int side = VoxelFrustumCullingChunk::NODES_PER_SIDE[level];
		const int width = std::min(side, texels.getWidth());
		const int height = std::min(side, texels.getHeight());
		const bool isLeafLevel = level == VoxelFrustumCullingChunk::LEAF_LEVEL;
		const bool *leafTests = chunk.getLeafNodeFrustumTests().begin();
		for (int row = 0; row < height; row++)
		{
			// Each texture row is written through one pointer: the view's bounds are those of the whole row.
			uint32_t *texelRow = &texels.get(0, row);
			for (int column = 0; column < width; column++)
			{
				uint32_t color = 0;
				if (isLeafLevel)
				{
					const bool isPlayerLeaf = (column == playerLeafX) && (row == playerLeafZ);
					color = isPlayerLeaf ? QUADTREE_PLAYER_COLOR
					                     : (leafTests[column + (row * Chunk::WIDTH)] ? QUADTREE_INSIDE_COLOR : QUADTREE_OUTSIDE_COLOR);
				}
				else
				{
					const int globalNodeIndex = VoxelFrustumCullingChunk::GLOBAL_NODE_OFFSETS[level] + column + (row * side);
					color = getQuadtreeNodeColor(chunk.getInternalNodeVisibilityType(globalNodeIndex));
				}

				texelRow[width - 1 - column] = color;
			}
		}

		renderer.unlockUiTexture(textureID);
	}
}

int GameWorldUiView::makeDebugVoxelVisibilityQuadtreeElements(
    const DebugVoxelVisibilityQuadtreeState &state, const Int2 &windowDims,
    std::array<RenderElement2D, DebugVoxelVisibilityQuadtreeState::LEVEL_COUNT> &outElements)
{
	int count = 0;
	for (int level = 0; level < DebugVoxelVisibilityQuadtreeState::LEVEL_COUNT; level++)
	{
		const int textureID = state.textureIDs[level];
		if (textureID < 0)
		{
			continue;
		}

		const Int2 size = state.textureDims[level] * DEBUG_QUADTREE_PIXELS_PER_TEXEL;
		const Rect rect(state.textureXOffsets[level] * DEBUG_QUADTREE_PIXELS_PER_TEXEL, windowDims.y - size.y, size.x, size.y);
		outElements[count] = RenderElement2D(textureID, rect, Rect());
		count++;
	}

	return count;
}
