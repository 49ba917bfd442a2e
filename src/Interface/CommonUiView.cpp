#include "CommonUiView.h"

#include "Assets/DovraPaletteName.h"
#include "Assets/TextureAsset.h"
#include "Assets/TextureUtils.h"

#include "debug/Debug.h"

namespace
{
	constexpr char DEFAULT_CURSOR_FILENAME[] = "DOVRARW.IMG";
}

int CommonUiView::allocDefaultCursorTexture(TextureManager &textureManager, Renderer &renderer)
{
	int textureID = -1;
	if (!TextureUtils::tryAllocUiTexture(TextureAsset(DEFAULT_CURSOR_FILENAME), TextureAsset(DovraPaletteName::Default), textureManager,
		renderer, &textureID))
	{
		DebugCrash("Couldn't create UI texture for default cursor.");
	}

	return textureID;
}
