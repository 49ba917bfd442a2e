#include <functional>
#include <set>
#include <string>

#include "gtest/gtest.h"

#include "Interface/GameWorldUiConversation.h"
#include "Interface/GameWorldUiConversationLists.h"
#include "Interface/GameWorldUiServices.h"
#include "Interface/GameWorldUiState.h"
#include "UI/UiCallbackTables.h"

TEST(UiCallbackTablesTest, EveryScreenListsItsCallbacks)
{
	const Span<const ContextNamespaceCallbackEntry> screens = UiCallbackTables::getContextNamespaceCallbacks();
	ASSERT_EQ(23, screens.getCount());
	EXPECT_STREQ("AutomapUI", screens[0].namespaceName);
	EXPECT_STREQ("GameWorldUI", screens[10].namespaceName);
	EXPECT_STREQ("WorldMapUI", screens[22].namespaceName);
	EXPECT_EQ(41, screens[10].buttonCallbackCount);
	EXPECT_EQ(49, screens[10].inputActionCallbackCount);

	// Every name of a screen is its own function: none is shared, none is missing.
	int buttonCount = 0;
	int inputActionCount = 0;
	std::set<const void*> functions;
	for (const ContextNamespaceCallbackEntry &screen : screens)
	{
		std::set<std::string> names;
		for (int i = 0; i < screen.buttonCallbackCount; i++)
		{
			EXPECT_TRUE(names.insert(screen.buttonCallbacks[i].name).second) << screen.namespaceName << "." << screen.buttonCallbacks[i].name;
			ASSERT_NE(nullptr, screen.buttonCallbacks[i].callback);
			functions.insert(reinterpret_cast<const void*>(screen.buttonCallbacks[i].callback));
		}

		names.clear();
		for (int i = 0; i < screen.inputActionCallbackCount; i++)
		{
			EXPECT_TRUE(names.insert(screen.inputActionCallbacks[i].name).second)
			    << screen.namespaceName << "." << screen.inputActionCallbacks[i].name;
			ASSERT_NE(nullptr, screen.inputActionCallbacks[i].callback);
			functions.insert(reinterpret_cast<const void*>(screen.inputActionCallbacks[i].callback));
		}

		buttonCount += screen.buttonCallbackCount;
		inputActionCount += screen.inputActionCallbackCount;
	}

	EXPECT_EQ(143, buttonCount);
	EXPECT_EQ(77, inputActionCount);
	EXPECT_EQ(static_cast<size_t>(143 + 77), functions.size());
}

TEST(UiCallbackTablesTest, NamesResolveByNamespaceThenFunction)
{
	struct ResolveCase
	{
		const char *namespaceName;
		const char *functionName;
		bool isButton;
		bool resolves;
	};

	const ResolveCase cases[] =
	{
		{ "AutomapUI", "onExitButtonSelected", true, true },
		{ "AutomapUI", "onExitInputAction", false, true },
		{ "LevelUpUI", "onCharacterSheetInputAction", true, false }, // An input action isn't a button.
		{ "LevelUpUI", "onCharacterSheetInputAction", false, true },
		{ "ChooseNameUI", "onAcceptInputAction", true, false }, // No buttons at all.
		{ "ChooseRaceUI", "onBackButtonSelected", true, false },
		{ "LoadSaveUI", "onBackInputAction", false, true },
		{ "automapUI", "onExitButtonSelected", true, false }, // Case matters.
		{ "AutomapUI", "onexitbuttonselected", true, false },
		{ "AutomapUI", "", true, false },
		{ "", "onExitButtonSelected", true, false },
		{ "Automap", "onExitButtonSelected", true, false } // The context name is not the namespace.
	};

	for (const ResolveCase &resolveCase : cases)
	{
		SCOPED_TRACE(std::string(resolveCase.namespaceName) + "." + resolveCase.functionName);
		const bool resolved = resolveCase.isButton ?
			(UiCallbackTables::findButtonCallback(resolveCase.namespaceName, resolveCase.functionName) != nullptr) :
			(UiCallbackTables::findInputActionCallback(resolveCase.namespaceName, resolveCase.functionName) != nullptr);
		EXPECT_EQ(resolveCase.resolves, resolved);
	}

	// The namespace picks the table.
	const UiButtonCallback gameWorldScrollUp = UiCallbackTables::findButtonCallback("GameWorldUI", "onScrollUpButtonSelected");
	const UiButtonCallback chooseClassScrollUp = UiCallbackTables::findButtonCallback("ChooseClassUI", "onScrollUpButtonSelected");
	ASSERT_NE(nullptr, gameWorldScrollUp);
	ASSERT_NE(nullptr, chooseClassScrollUp);
	EXPECT_NE(gameWorldScrollUp, chooseClassScrollUp);

	// The conversation's lists, where-is and services answer from their own files' functions.
	EXPECT_EQ(UiCallbackTables::findButtonCallback("GameWorldUI", "onNpcWhereIsButtonSelected"), &GameWorldUI::onNpcWhereIsButtonSelected);
	EXPECT_EQ(UiCallbackTables::findInputActionCallback("GameWorldUI", "onTavernBuyDrinksInputAction"),
	          &GameWorldUI::onTavernBuyDrinksInputAction);
	EXPECT_EQ(UiCallbackTables::findButtonCallback("GameWorldUI", "onNpcTempleBlessButtonSelected"), &GameWorldUI::onNpcTempleBlessButtonSelected);
	EXPECT_EQ(UiCallbackTables::findInputActionCallback("GameWorldUI", "onTempleBlessInputAction"), &GameWorldUI::onTempleBlessInputAction);

	// The game world answers with its own functions, in the same places.
	EXPECT_EQ(UiCallbackTables::findButtonCallback("GameWorldUI", "onCampButtonSelected"), &GameWorldUI::onCampButtonSelected);
	EXPECT_EQ(UiCallbackTables::findInputActionCallback("GameWorldUI", "onCampInputAction"), &GameWorldUI::onCampInputAction);
	EXPECT_EQ(UiCallbackTables::findButtonCallback("GameWorldUI", "onNpcRumorsButtonSelected"), &GameWorldUI::onNpcRumorsButtonSelected);
	EXPECT_EQ(UiCallbackTables::findInputActionCallback("GameWorldUI", "onTavernExitInputAction"), &GameWorldUI::onTavernExitInputAction);
	EXPECT_EQ(UiCallbackTables::findButtonCallback("GameWorldUI", "onNpcTempleCureButtonSelected"), &GameWorldUI::onNpcTempleCureButtonSelected);
	EXPECT_EQ(UiCallbackTables::findInputActionCallback("GameWorldUI", "onTavernBuyDrinksInputAction"),
	          &GameWorldUI::onTavernBuyDrinksInputAction);
	const ContextNamespaceCallbackEntry &gameWorld = UiCallbackTables::getContextNamespaceCallbacks()[10];
	EXPECT_STREQ(gameWorld.buttonCallbacks[8].name, "onCampButtonSelected");
	EXPECT_STREQ(gameWorld.inputActionCallbacks[11].name, "onCampInputAction");

	// The game world's own 11 buttons and 15 actions lead, in their order, before the conversation's.
	for (size_t i = 0; i < 11; i++)
	{
		EXPECT_STREQ(gameWorld.buttonCallbacks[i].name, GameWorldUI::ButtonCallbacks[i].name);
		EXPECT_EQ(gameWorld.buttonCallbacks[i].callback, GameWorldUI::ButtonCallbacks[i].callback);
	}

	for (size_t i = 0; i < 15; i++)
	{
		EXPECT_STREQ(gameWorld.inputActionCallbacks[i].name, GameWorldUI::InputActionCallbacks[i].name);
		EXPECT_EQ(gameWorld.inputActionCallbacks[i].callback, GameWorldUI::InputActionCallbacks[i].callback);
	}
}
