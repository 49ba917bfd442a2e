#ifndef UI_TEST_RIG_H
#define UI_TEST_RIG_H

#include <memory>
#include <string>

#include "GameFolder.h"
#include "RecordingInputListenerRegistry.h"
#include "RecordingRenderBackend.h"
#include "Assets/TextureManager.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"
#include "UI/UiManager.h"

namespace TestKit
{
	// What UI manager tests and benchmarks draw with: a window on the test video driver, a renderer over
	// the recording backend and the process font library holding two block fonts. In both, every
	// printable character is 4 pixels of ink over the font's full height and 5 pixels wide (the space is
	// as wide and blank), so a line of n characters is 5n pixels wide.
	class UiTestRig
	{
	public:
		static constexpr const char *FONT_7 = "TEST7.DAT"; // 7 pixels high.
		static constexpr const char *FONT_8 = "TEST8.DAT"; // 8 pixels high.
		static constexpr int GLYPH_WIDTH = 5;
		static constexpr int GLYPH_INK_WIDTH = 4;

		GameFolder folder;
		Window window;
		std::unique_ptr<Renderer> renderer;
		RecordingRenderBackend *backend = nullptr; // Owned by the renderer.
		RecordingInputListenerRegistry inputRegistry;
		TextureManager textureManager;
		UiManager uiManager;

		UiTestRig();
		UiTestRig(const UiTestRig&) = delete;
		~UiTestRig();

		UiTestRig &operator=(const UiTestRig&) = delete;

		// Window, renderer and fonts; false when one of them failed.
		bool init(int windowWidth = 320, int windowHeight = 200);

		// Writes the two block fonts into the folder and loads them into the process font library in place of any it
		// held; false when they don't load. Whoever loads them empties the library when done, as the rig's destructor does.
		static bool loadFonts(const GameFolder &folder);

		// The frame update at the window's size with the 16:10 letterbox.
		bool update(double dt = 0.0);

		// Texels of a UI texture as 32-bit colours; fatal for an unknown texture.
		uint32_t getTexel(int textureID, int x, int y) const;

		// The first and last row (-1 when none) and the first column of a texture with any non-zero texel.
		int findFirstInkRow(int textureID) const;
		int findLastInkRow(int textureID) const;
		int findFirstInkColumn(int textureID) const;
	};
}

#endif
