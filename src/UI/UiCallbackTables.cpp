#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "UiCallbackTables.h"

#include "Interface/AutomapUiState.h"
#include "Interface/CharacterEquipmentUiState.h"
#include "Interface/CharacterUiState.h"
#include "Interface/ChooseAttributesUiState.h"
#include "Interface/ChooseClassCreationUiState.h"
#include "Interface/ChooseClassUiState.h"
#include "Interface/ChooseGenderUiState.h"
#include "Interface/ChooseNameUiState.h"
#include "Interface/ChooseRaceUiState.h"
#include "Interface/CinematicUiState.h"
#include "Interface/GameWorldUiConversation.h"
#include "Interface/GameWorldUiConversationLists.h"
#include "Interface/GameWorldUiServices.h"
#include "Interface/GameWorldUiState.h"
#include "Interface/ImageSequenceUiState.h"
#include "Interface/ImageUiState.h"
#include "Interface/LevelUpUiState.h"
#include "Interface/LoadSaveUiState.h"
#include "Interface/LogbookUiState.h"
#include "Interface/MainMenuUiState.h"
#include "Interface/MainQuestSplashUiState.h"
#include "Interface/OptionsUiState.h"
#include "Interface/PauseMenuUiState.h"
#include "Interface/ProvinceMapUiState.h"
#include "Interface/TextCinematicUiState.h"
#include "Interface/WorldMapUiState.h"

namespace
{
	// A screen's row comes from the screen's own tables (arrays of entries).
	template<typename ButtonEntries, typename InputActionEntries>
	constexpr ContextNamespaceCallbackEntry makeScreenEntry(const char *namespaceName, const ButtonEntries &buttons,
		const InputActionEntries &inputActions)
	{
		return ContextNamespaceCallbackEntry { namespaceName, std::data(buttons), static_cast<int>(std::size(buttons)),
			std::data(inputActions), static_cast<int>(std::size(inputActions)) };
	}

	template<typename Entry, size_t... Counts>
	constexpr std::array<Entry, (Counts + ...)> joinCallbackEntries(const Entry (&...tables)[Counts])
	{
		std::array<Entry, (Counts + ...)> joined {};
		auto next = joined.begin();
		((next = std::copy(std::begin(tables), std::end(tables), next)), ...);
		return joined;
	}

	// The game world's callbacks come from the screen and its conversations.
	constexpr auto GameWorldButtons = joinCallbackEntries(GameWorldUI::ButtonCallbacks, GameWorldUI::ConversationButtonCallbacks,
		GameWorldUI::ConversationListButtonCallbacks, GameWorldUI::ConversationServiceButtonCallbacks);
	constexpr auto GameWorldInputActions = joinCallbackEntries(GameWorldUI::InputActionCallbacks,
		GameWorldUI::ConversationInputActionCallbacks, GameWorldUI::ConversationListInputActionCallbacks,
		GameWorldUI::ConversationServiceInputActionCallbacks);

	constexpr ContextNamespaceCallbackEntry ContextNamespaceCallbacks[] = {
		makeScreenEntry(AutomapUI::NamespaceString, AutomapUI::ButtonCallbacks, AutomapUI::InputActionCallbacks),
		makeScreenEntry(CharacterUI::NamespaceString, CharacterUI::ButtonCallbacks, CharacterUI::InputActionCallbacks),
		makeScreenEntry(CharacterEquipmentUI::NamespaceString, CharacterEquipmentUI::ButtonCallbacks,
		               CharacterEquipmentUI::InputActionCallbacks),
		makeScreenEntry(ChooseAttributesUI::NamespaceString, ChooseAttributesUI::ButtonCallbacks,
		               ChooseAttributesUI::InputActionCallbacks),
		makeScreenEntry(ChooseClassUI::NamespaceString, ChooseClassUI::ButtonCallbacks, ChooseClassUI::InputActionCallbacks),
		makeScreenEntry(ChooseClassCreationUI::NamespaceString, ChooseClassCreationUI::ButtonCallbacks,
		               ChooseClassCreationUI::InputActionCallbacks),
		makeScreenEntry(ChooseGenderUI::NamespaceString, ChooseGenderUI::ButtonCallbacks, ChooseGenderUI::InputActionCallbacks),
		makeScreenEntry(ChooseNameUI::NamespaceString, ChooseNameUI::ButtonCallbacks, ChooseNameUI::InputActionCallbacks),
		makeScreenEntry(ChooseRaceUI::NamespaceString, ChooseRaceUI::ButtonCallbacks, ChooseRaceUI::InputActionCallbacks),
		makeScreenEntry(CinematicUI::NamespaceString, CinematicUI::ButtonCallbacks, CinematicUI::InputActionCallbacks),
		makeScreenEntry(GameWorldUI::NamespaceString, GameWorldButtons, GameWorldInputActions),
		makeScreenEntry(ImageUI::NamespaceString, ImageUI::ButtonCallbacks, ImageUI::InputActionCallbacks),
		makeScreenEntry(ImageSequenceUI::NamespaceString, ImageSequenceUI::ButtonCallbacks, ImageSequenceUI::InputActionCallbacks),
		makeScreenEntry(LevelUpUI::NamespaceString, LevelUpUI::ButtonCallbacks, LevelUpUI::InputActionCallbacks),
		makeScreenEntry(LoadSaveUI::NamespaceString, LoadSaveUI::ButtonCallbacks, LoadSaveUI::InputActionCallbacks),
		makeScreenEntry(LogbookUI::NamespaceString, LogbookUI::ButtonCallbacks, LogbookUI::InputActionCallbacks),
		makeScreenEntry(MainMenuUI::NamespaceString, MainMenuUI::ButtonCallbacks, MainMenuUI::InputActionCallbacks),
		makeScreenEntry(MainQuestSplashUI::NamespaceString, MainQuestSplashUI::ButtonCallbacks, MainQuestSplashUI::InputActionCallbacks),
		makeScreenEntry(OptionsUI::NamespaceString, OptionsUI::ButtonCallbacks, OptionsUI::InputActionCallbacks),
		makeScreenEntry(PauseMenuUI::NamespaceString, PauseMenuUI::ButtonCallbacks, PauseMenuUI::InputActionCallbacks),
		makeScreenEntry(ProvinceMapUI::NamespaceString, ProvinceMapUI::ButtonCallbacks, ProvinceMapUI::InputActionCallbacks),
		makeScreenEntry(TextCinematicUI::NamespaceString, TextCinematicUI::ButtonCallbacks, TextCinematicUI::InputActionCallbacks),
		makeScreenEntry(WorldMapUI::NamespaceString, WorldMapUI::ButtonCallbacks, WorldMapUI::InputActionCallbacks)
	};

	const ContextNamespaceCallbackEntry *findScreen(std::string_view namespaceName)
	{
		for (const ContextNamespaceCallbackEntry &entry : ContextNamespaceCallbacks)
		{
			if (namespaceName == entry.namespaceName)
			{
				return &entry;
			}
		}

		return nullptr;
	}

	// Button and input action entries alike: { name, callback }.
	template<typename Entry>
	auto findCallback(const Entry *entries, int count, std::string_view functionName) -> decltype(entries->callback)
	{
		for (int i = 0; i < count; i++)
		{
			if (functionName == entries[i].name)
			{
				return entries[i].callback;
			}
		}

		return nullptr;
	}
}

Span<const ContextNamespaceCallbackEntry> UiCallbackTables::getContextNamespaceCallbacks()
{
	return Span<const ContextNamespaceCallbackEntry>(ContextNamespaceCallbacks, static_cast<int>(std::size(ContextNamespaceCallbacks)));
}

UiButtonCallback UiCallbackTables::findButtonCallback(std::string_view namespaceName, std::string_view functionName)
{
	const ContextNamespaceCallbackEntry *screen = findScreen(namespaceName);
	return (screen != nullptr) ? findCallback(screen->buttonCallbacks, screen->buttonCallbackCount, functionName) : nullptr;
}

UiInputActionCallback UiCallbackTables::findInputActionCallback(std::string_view namespaceName, std::string_view functionName)
{
	const ContextNamespaceCallbackEntry *screen = findScreen(namespaceName);
	return (screen != nullptr) ? findCallback(screen->inputActionCallbacks, screen->inputActionCallbackCount, functionName) : nullptr;
}
