#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Game/Game.h"
#include "UI/UiCallbackTables.h"
#include "UI/UiContext.h"
#include "UI/UiContextDefinition.h"
#include "UI/UiLibrary.h"
#include "UI/UiScreenTable.h"
#include "kit/BootedGame.h"
#include "kit/TestPatterns.h"

namespace
{
	using TestKit::captureStderr;

	// Every screen's context, in the order of the registry; each has the layout of its name.
	const char *const SCREEN_CONTEXT_NAMES[] = {
		"Automap",       "Character",  "CharacterEquipment", "ChooseAttributes", "ChooseClass", "ChooseClassCreation",
		"ChooseGender",  "ChooseName", "ChooseRace",         "Cinematic",        "GameWorld",   "Image",
		"ImageSequence", "LevelUp",    "LoadSave",           "Logbook",          "MainMenu",    "MainQuestSplash",
		"Options",       "PauseMenu",  "ProvinceMap",        "TextCinematic",    "WorldMap"
	};
	constexpr int SCREEN_CONTEXT_COUNT = static_cast<int>(std::size(SCREEN_CONTEXT_NAMES));

	// The layout files the program ships, in name order.
	std::vector<std::string> getShippedLayoutPaths()
	{
		std::vector<std::string> paths;
		for (const std::filesystem::directory_entry &entry :
		     std::filesystem::directory_iterator(std::string(GREYVAULT_SOURCE_DIR) + "/data/ui"))
		{
			if (entry.path().extension() == ".txt")
			{
				paths.push_back(entry.path().string());
			}
		}

		std::sort(paths.begin(), paths.end());
		return paths;
	}
} // namespace

// Each context has its row in the screen table, which the UI manager registers, with a begin, end and update function
// of its own; its callbacks sit under the namespace of the same place and name.
TEST(ScreenTablesTest, EveryContextHasItsThreeScreenFunctions)
{
	const Span<const UiScreenRegistration> rows = UiScreenTable::getRegistrations();
	const Span<const ContextNamespaceCallbackEntry> namespaces = UiCallbackTables::getContextNamespaceCallbacks();
	ASSERT_EQ(SCREEN_CONTEXT_COUNT, rows.getCount());
	ASSERT_EQ(SCREEN_CONTEXT_COUNT, namespaces.getCount());

	std::set<UiScreenRegistration::BeginFunc> beginFuncs;
	std::set<UiScreenRegistration::EndFunc> endFuncs;
	std::set<UiScreenRegistration::UpdateFunc> updateFuncs;
	for (int i = 0; i < SCREEN_CONTEXT_COUNT; i++)
	{
		const std::string name = SCREEN_CONTEXT_NAMES[i];
		SCOPED_TRACE(name);
		const UiScreenRegistration &row = rows[i];
		EXPECT_EQ(name, row.contextName);
		EXPECT_EQ(name + "UI", namespaces[i].namespaceName);
		ASSERT_NE(nullptr, row.beginFunc);
		ASSERT_NE(nullptr, row.endFunc);
		ASSERT_NE(nullptr, row.updateFunc);
		beginFuncs.insert(row.beginFunc);
		endFuncs.insert(row.endFunc);
		updateFuncs.insert(row.updateFunc);
	}

	// No screen borrows another's functions.
	EXPECT_EQ(static_cast<size_t>(SCREEN_CONTEXT_COUNT), beginFuncs.size());
	EXPECT_EQ(static_cast<size_t>(SCREEN_CONTEXT_COUNT), endFuncs.size());
	EXPECT_EQ(static_cast<size_t>(SCREEN_CONTEXT_COUNT), updateFuncs.size());
}

// Every shipped layout is one context's, named after it, and reads without a line of complaint; made into a context in
// the program started from either edition's installation, every picture, palette and font it names is found, so every
// element it defines is made.
TEST(ScreenTablesTest, EveryShippedLayoutLoadsAgainstBothEditions)
{
	const std::vector<std::string> paths = getShippedLayoutPaths();
	std::vector<UiContextDefinition> definitions(paths.size());
	std::vector<std::string> layoutNames;
	for (size_t i = 0; i < paths.size(); i++)
	{
		SCOPED_TRACE(paths[i]);
		bool read = false;
		const std::string log = captureStderr([&]() { read = UiLibrary::tryReadFile(paths[i], &definitions[i]); });
		ASSERT_TRUE(read) << log;
		EXPECT_EQ("", log);
		EXPECT_EQ(definitions[i].name + ".txt", std::filesystem::path(paths[i]).filename().string());
		layoutNames.push_back(definitions[i].name);
	}

	EXPECT_EQ(std::vector<std::string>(std::begin(SCREEN_CONTEXT_NAMES), std::end(SCREEN_CONTEXT_NAMES)), layoutNames);

	for (const bool floppyVersion : { false, true })
	{
		SCOPED_TRACE(floppyVersion ? "floppy edition" : "CD edition");
		TestKit::BootedGame booted;
		bool started = false;
		std::string error;
		const std::string bootLog = captureStderr([&]() { started = booted.boot(floppyVersion, &error); });
		ASSERT_TRUE(started) << error << bootLog;
		Game &game = *booted.game;

		for (const UiContextDefinition &definition : definitions)
		{
			SCOPED_TRACE(definition.name);
			int contextID = -1;
			const std::string log = captureStderr(
			    [&]() { contextID = game.uiManager.createContext(definition, game.inputManager, game.textureManager, game.renderer); });
			ASSERT_GE(contextID, 0) << log;
			EXPECT_EQ("", log);

			const UiContext &context = game.uiManager.getContext(contextID);
			EXPECT_EQ(definition.images.size(), context.imageElementIDs.size());
			EXPECT_EQ(definition.textBoxes.size(), context.textBoxElementIDs.size());
			EXPECT_EQ(definition.listBoxes.size(), context.listBoxElementIDs.size());
			EXPECT_EQ(definition.buttons.size(), context.buttonElementIDs.size());
			EXPECT_EQ(definition.inputListeners.size(), context.inputActionListenerIDs.size());
			for (const int imageID : context.imageElementIDs)
			{
				EXPECT_GE(game.uiManager.getImageTextureID(imageID), 0) << game.uiManager.getElement(imageID).name;
			}

			game.uiManager.freeContext(contextID, game.inputManager, game.renderer);
		}
	}
}
