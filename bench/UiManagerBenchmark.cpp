#include <cstdlib>
#include <string>

#include "benchmark/benchmark.h"

#include "kit/UiTestRig.h"

namespace
{
	// A rig on the test video driver, so that the benchmarks never open a real window.
	bool initRig(TestKit::UiTestRig &rig, benchmark::State &state)
	{
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		if (!rig.init())
		{
			state.SkipWithError("Couldn't set up the UI test rig.");
			return false;
		}

		rig.uiManager.createContext(UiContextInitInfo(UiManager::GlobalContextName, 100));
		return true;
	}

	std::string makeTextBlock(int lineCount, int columnCount, char first)
	{
		std::string text;
		for (int line = 0; line < lineCount; line++)
		{
			for (int column = 0; column < columnCount; column++)
			{
				text += static_cast<char>(first + ((line + column) % 26));
			}

			if (line + 1 < lineCount)
			{
				text += '\n';
			}
		}

		return text;
	}

	// A changed 10-line, 65-column text box redrawn by each frame update (alternating two texts).
	void BM_TextBoxRedraw(benchmark::State &state)
	{
		TestKit::UiTestRig rig;
		if (!initRig(rig, state))
		{
			return;
		}

		const int contextID = rig.uiManager.createContext(UiContextInitInfo("Screen", 0));
		const std::string texts[2] = { makeTextBlock(10, 65, 'a'), makeTextBlock(10, 65, 'A') };
		UiElementInitInfo elementInfo;
		elementInfo.name = "Text";
		UiTextBoxInitInfo textBoxInfo;
		textBoxInfo.text = texts[0];
		textBoxInfo.fontName = TestKit::UiTestRig::FONT_7;
		textBoxInfo.alignment = TextAlignment::MiddleCenter;
		textBoxInfo.shadow = TextRenderShadowInfo(1, 1, Color(0, 0, 0, 255));
		textBoxInfo.lineSpacing = 1;
		const int elementID = rig.uiManager.createTextBox(elementInfo, textBoxInfo, contextID, *rig.renderer);

		int index = 0;
		for (auto _ : state)
		{
			index ^= 1;
			rig.uiManager.setTextBoxText(elementID, texts[index]);
			rig.update();
		}

		state.SetItemsProcessed(state.iterations());
	}

	// A list box whose rows fill its 320 x 200 texture (20 rows of 60 characters) with 200 more rows below,
	// scrolled and redrawn by each frame update.
	void BM_ListBoxRedraw(benchmark::State &state)
	{
		TestKit::UiTestRig rig;
		if (!initRig(rig, state))
		{
			return;
		}

		const int contextID = rig.uiManager.createContext(UiContextInitInfo("Screen", 0));
		UiElementInitInfo elementInfo;
		elementInfo.name = "List";
		elementInfo.size = Int2(320, 200);
		elementInfo.sizeType = UiTransformSizeType::Manual;
		UiListBoxInitInfo listBoxInfo;
		listBoxInfo.textureWidth = 320;
		listBoxInfo.textureHeight = 200;
		listBoxInfo.columnPixelOffsets = { 0, 150 };
		listBoxInfo.itemPixelSpacing = 2;
		listBoxInfo.fontName = TestKit::UiTestRig::FONT_8;
		listBoxInfo.highlightedTextColor = Color(255, 255, 0, 255);
		const int elementID = rig.uiManager.createListBox(elementInfo, listBoxInfo, contextID, *rig.renderer);
		for (int i = 0; i < 220; i++)
		{
			UiListBoxItem item;
			item.init(makeTextBlock(1, 30, 'a'), std::nullopt, nullptr);
			item.texts.push_back(makeTextBlock(1, 30, 'A' + static_cast<char>(i % 26)));
			rig.uiManager.insertBackListBoxItem(elementID, std::move(item));
		}

		int step = 0;
		for (auto _ : state)
		{
			// Down to a row boundary and back, so that every frame draws a full box.
			if (((step++) % 2) == 0)
			{
				rig.uiManager.scrollListBoxDown(elementID);
			}
			else
			{
				rig.uiManager.scrollListBoxUp(elementID);
			}

			rig.update();
		}

		state.SetItemsProcessed(state.iterations());
	}

	// The frame update of 1,000 elements with nothing to redraw: content sizes and the draw list, sorted
	// over five contexts. Also the press hit test over the top-most context's buttons.
	void BM_UiUpdateDrawList1000(benchmark::State &state)
	{
		TestKit::UiTestRig rig;
		if (!initRig(rig, state))
		{
			return;
		}

		const int textureIDs[4] = { rig.renderer->createUiTexture(8, 8), rig.renderer->createUiTexture(16, 8),
			rig.renderer->createUiTexture(32, 32), rig.renderer->createUiTexture(64, 16) };
		int contextIDs[5];
		for (int i = 0; i < 5; i++)
		{
			contextIDs[i] = rig.uiManager.createContext(UiContextInitInfo("Context" + std::to_string(i), 4 - i));
		}

		for (int i = 0; i < 1000; i++)
		{
			UiElementInitInfo info;
			info.name = "Element" + std::to_string(i);
			info.position = Int2((i * 7) % 320, (i * 13) % 200);
			info.pivot = static_cast<UiPivotType>(i % 9);
			info.drawOrder = (i * 31) % 17;
			info.renderSpace = ((i % 10) == 0) ? UiRenderSpace::Native : UiRenderSpace::Classic;
			info.sizeType = ((i % 2) == 0) ? UiTransformSizeType::Content : UiTransformSizeType::Manual;
			info.size = Int2(10, 10);
			const int contextID = contextIDs[i % 5];
			if ((i % 4) == 3)
			{
				rig.uiManager.createButton(info, UiButtonInitInfo(), contextID);
			}
			else
			{
				rig.uiManager.createImage(info, textureIDs[i % 4], contextID, *rig.renderer);
			}
		}

		rig.update();
		const int drawnCount = rig.uiManager.getRenderElements().getCount();
		for (auto _ : state)
		{
			rig.uiManager.update(0.016, *rig.renderer, rig.textureManager, Int2(1920, 1080), 1.6);
			benchmark::DoNotOptimize(rig.uiManager.getRenderElements().getCount());
		}

		state.counters["drawn"] = drawnCount;
		state.SetItemsProcessed(state.iterations() * 1000);
	}

	void BM_UiMousePress1000(benchmark::State &state)
	{
		TestKit::UiTestRig rig;
		if (!initRig(rig, state))
		{
			return;
		}

		const int contextID = rig.uiManager.createContext(UiContextInitInfo("Screen", 0));
		for (int i = 0; i < 1000; i++)
		{
			UiElementInitInfo info;
			info.name = "Button" + std::to_string(i);
			info.position = Int2((i * 7) % 320, (i * 13) % 200);
			info.size = Int2(3, 3);
			rig.uiManager.createButton(info, UiButtonInitInfo(), contextID);
		}

		int pointIndex = 0;
		for (auto _ : state)
		{
			// Mostly misses, so that every button is tried.
			rig.uiManager.handleMouseButtonPressed(MouseButtonType::Left, Int2(319 - (pointIndex % 5), 199 - (pointIndex % 3)));
			pointIndex++;
		}

		state.SetItemsProcessed(state.iterations());
	}
}

BENCHMARK(BM_TextBoxRedraw);
BENCHMARK(BM_ListBoxRedraw);
BENCHMARK(BM_UiUpdateDrawList1000);
BENCHMARK(BM_UiMousePress1000);
