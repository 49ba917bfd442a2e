#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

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

#include "debug/Debug.h"

namespace
{
	void logUnbuiltCallback(const char *namespaceName, const char *functionName)
	{
		DebugLogWarningFormat("%s.%s isn't built yet; nothing happens.", namespaceName, functionName);
	}

	// The names a screen publishes, before the screen itself exists.
	template<size_t ButtonCount, size_t InputActionCount>
	struct ScreenCallbackNames
	{
		const char *namespaceName;
		std::array<const char*, ButtonCount> buttonNames;
		std::array<const char*, InputActionCount> inputActionNames;
	};

	// One stand-in function per name, so that a plain function pointer still knows what it stands for.
	template<const auto &Screen, size_t Index>
	void unbuiltButtonCallback(MouseButtonType)
	{
		logUnbuiltCallback(Screen.namespaceName, Screen.buttonNames[Index]);
	}

	template<const auto &Screen, size_t Index>
	void unbuiltInputActionCallback(const InputActionCallbackValues&)
	{
		logUnbuiltCallback(Screen.namespaceName, Screen.inputActionNames[Index]);
	}

	constexpr bool isSameCallbackName(const char *a, const char *b)
	{
		while ((*a != '\0') && (*a == *b))
		{
			a++;
			b++;
		}

		return *a == *b;
	}

	// A screen built in part keeps the order of its names: its own function where it has one, else the stand-in.
	template<const auto &Screen, const auto &BuiltButtons, size_t Index>
	constexpr UiButtonCallbackEntry makePartlyBuiltButtonEntry()
	{
		for (const UiButtonCallbackEntry &entry : BuiltButtons)
		{
			if (isSameCallbackName(entry.name, Screen.buttonNames[Index]))
			{
				return entry;
			}
		}

		return UiButtonCallbackEntry { Screen.buttonNames[Index], &unbuiltButtonCallback<Screen, Index> };
	}

	template<const auto &Screen, const auto &BuiltInputActions, size_t Index>
	constexpr UiInputActionCallbackEntry makePartlyBuiltInputActionEntry()
	{
		for (const UiInputActionCallbackEntry &entry : BuiltInputActions)
		{
			if (isSameCallbackName(entry.name, Screen.inputActionNames[Index]))
			{
				return entry;
			}
		}

		return UiInputActionCallbackEntry { Screen.inputActionNames[Index], &unbuiltInputActionCallback<Screen, Index> };
	}

	template<const auto &Screen, const auto &BuiltButtons, size_t... Indices>
	constexpr std::array<UiButtonCallbackEntry, sizeof...(Indices)> makePartlyBuiltButtonEntries(std::index_sequence<Indices...>)
	{
		return { { makePartlyBuiltButtonEntry<Screen, BuiltButtons, Indices>()... } };
	}

	template<const auto &Screen, const auto &BuiltInputActions, size_t... Indices>
	constexpr std::array<UiInputActionCallbackEntry, sizeof...(Indices)> makePartlyBuiltInputActionEntries(std::index_sequence<Indices...>)
	{
		return { { makePartlyBuiltInputActionEntry<Screen, BuiltInputActions, Indices>()... } };
	}

	template<const auto &Screen, const auto &BuiltButtons, const auto &BuiltInputActions>
	struct PartlyBuiltScreenTables
	{
		static constexpr auto buttons =
			makePartlyBuiltButtonEntries<Screen, BuiltButtons>(std::make_index_sequence<Screen.buttonNames.size()>());
		static constexpr auto inputActions =
			makePartlyBuiltInputActionEntries<Screen, BuiltInputActions>(std::make_index_sequence<Screen.inputActionNames.size()>());
	};

	template<const auto &Screen, const auto &BuiltButtons, const auto &BuiltInputActions>
	constexpr ContextNamespaceCallbackEntry makePartlyBuiltEntry()
	{
		using Tables = PartlyBuiltScreenTables<Screen, BuiltButtons, BuiltInputActions>;
		return ContextNamespaceCallbackEntry { Screen.namespaceName, Tables::buttons.data(), static_cast<int>(Tables::buttons.size()),
			Tables::inputActions.data(), static_cast<int>(Tables::inputActions.size()) };
	}

	constexpr std::array<UiButtonCallbackEntry, 0> NoBuiltButtons {};
	constexpr std::array<UiInputActionCallbackEntry, 0> NoBuiltInputActions {};

	template<const auto &Screen>
	constexpr ContextNamespaceCallbackEntry makeUnbuiltEntry()
	{
		return makePartlyBuiltEntry<Screen, NoBuiltButtons, NoBuiltInputActions>();
	}

	// A built screen's row comes from the screen's own tables (arrays of entries), in place of its stand-ins below.
	template<typename ButtonEntries, typename InputActionEntries>
	constexpr ContextNamespaceCallbackEntry makeBuiltEntry(const char *namespaceName, const ButtonEntries &buttons,
		const InputActionEntries &inputActions)
	{
		return ContextNamespaceCallbackEntry { namespaceName, std::data(buttons), static_cast<int>(std::size(buttons)),
			std::data(inputActions), static_cast<int>(std::size(inputActions)) };
	}

	constexpr ScreenCallbackNames<41, 49> GameWorldNames
	{
		"GameWorldUI",
		{
			"onCharacterSheetButtonSelected", "onWeaponToggleButtonSelected", "onMapButtonSelected",
			"onStealButtonSelected", "onStatusButtonSelected", "onMagicButtonSelected", "onLogbookButtonSelected",
			"onUseItemButtonSelected", "onCampButtonSelected", "onScrollUpButtonSelected", "onScrollDownButtonSelected",
			"onCloseConversationButtonSelected", "onNpcWhoAreYouButtonSelected", "onNpcWhereIsButtonSelected",
			"onNpcRumorsButtonSelected", "onNpcRumorsGeneralButtonSelected", "onNpcRumorsWorkButtonSelected",
			"onNpcEquipmentBuyButtonSelected", "onNpcEquipmentSellButtonSelected", "onNpcEquipmentRepairButtonSelected",
			"onNpcEquipmentStealButtonSelected", "onNpcEquipmentBuyWeaponsButtonSelected",
			"onNpcEquipmentBuyArmorButtonSelected", "onNpcMagesGuildBuyButtonSelected",
			"onNpcMagesGuildDetectMagicButtonSelected", "onNpcMagesGuildSpellmakerButtonSelected",
			"onNpcMagesGuildStealButtonSelected", "onNpcMagesGuildBuyPotionsButtonSelected",
			"onNpcMagesGuildBuyMagicItemsButtonSelected", "onNpcMagesGuildBuySpellsButtonSelected",
			"onNpcMagesGuildStealPotionsButtonSelected", "onNpcMagesGuildStealMagicItemsButtonSelected",
			"onNpcTavernBuyDrinksButtonSelected", "onNpcTavernGetARoomButtonSelected",
			"onNpcTavernSneakIntoARoomButtonSelected", "onNpcTavernRumorsButtonSelected",
			"onNpcTavernRumorsGeneralButtonSelected", "onNpcTavernRumorsWorkButtonSelected",
			"onNpcTempleBlessButtonSelected", "onNpcTempleCureButtonSelected", "onNpcTempleHealButtonSelected"
		},
		{
			"onActivateInputAction", "onInspectInputAction", "onCharacterSheetInputAction", "onToggleWeaponInputAction",
			"onAutomapInputAction", "onWorldMapInputAction", "onStealInputAction", "onStatusInputAction",
			"onCastMagicInputAction", "onLogbookInputAction", "onUseItemInputAction", "onCampInputAction",
			"onToggleCompassInputAction", "onPlayerPositionInputAction", "onPauseMenuInputAction",
			"onNpcWhoAreYouInputAction", "onNpcWhereIsInputAction", "onNpcRumorsInputAction", "onNpcExitInputAction",
			"onNpcRumorsGeneralInputAction", "onNpcRumorsWorkInputAction", "onEquipmentStoreBuyInputAction",
			"onEquipmentStoreSellInputAction", "onEquipmentStoreRepairInputAction", "onEquipmentStoreStealInputAction",
			"onEquipmentStoreExitInputAction", "onEquipmentStoreBuyWeaponInputAction",
			"onEquipmentStoreBuyArmorInputAction", "onMagesGuildBuyInputAction", "onMagesGuildDetectMagicInputAction",
			"onMagesGuildSpellmakerInputAction", "onMagesGuildStealInputAction", "onMagesGuildExitInputAction",
			"onMagesGuildBuyPotionsInputAction", "onMagesGuildBuyMagicItemsInputAction",
			"onMagesGuildBuySpellsInputAction", "onMagesGuildStealPotionsInputAction",
			"onMagesGuildStealMagicItemsInputAction", "onTavernBuyDrinksInputAction", "onTavernGetRoomInputAction",
			"onTavernSneakIntoRoomInputAction", "onTavernRumorsInputAction", "onTavernExitInputAction",
			"onTavernRumorsGeneralInputAction", "onTavernRumorsWorkInputAction", "onTempleBlessInputAction",
			"onTempleCureInputAction", "onTempleHealInputAction", "onTempleExitInputAction"
		}
	};

	template<typename Entry, size_t... Counts>
	constexpr std::array<Entry, (Counts + ...)> joinCallbackEntries(const Entry (&...tables)[Counts])
	{
		std::array<Entry, (Counts + ...)> joined {};
		auto next = joined.begin();
		((next = std::copy(std::begin(tables), std::end(tables), next)), ...);
		return joined;
	}

	// The game world's callbacks come from the screen and its conversations.
	constexpr auto GameWorldBuiltButtons = joinCallbackEntries(GameWorldUI::ButtonCallbacks, GameWorldUI::ConversationButtonCallbacks,
		GameWorldUI::ConversationListButtonCallbacks, GameWorldUI::ConversationServiceButtonCallbacks);
	constexpr auto GameWorldBuiltInputActions = joinCallbackEntries(GameWorldUI::InputActionCallbacks,
		GameWorldUI::ConversationInputActionCallbacks, GameWorldUI::ConversationListInputActionCallbacks,
		GameWorldUI::ConversationServiceInputActionCallbacks);

	constexpr ContextNamespaceCallbackEntry ContextNamespaceCallbacks[] = {
		makeBuiltEntry(AutomapUI::NamespaceString, AutomapUI::ButtonCallbacks, AutomapUI::InputActionCallbacks),
		makeBuiltEntry(CharacterUI::NamespaceString, CharacterUI::ButtonCallbacks, CharacterUI::InputActionCallbacks),
		makeBuiltEntry(CharacterEquipmentUI::NamespaceString, CharacterEquipmentUI::ButtonCallbacks,
		               CharacterEquipmentUI::InputActionCallbacks),
		makeBuiltEntry(ChooseAttributesUI::NamespaceString, ChooseAttributesUI::ButtonCallbacks,
		               ChooseAttributesUI::InputActionCallbacks),
		makeBuiltEntry(ChooseClassUI::NamespaceString, ChooseClassUI::ButtonCallbacks, ChooseClassUI::InputActionCallbacks),
		makeBuiltEntry(ChooseClassCreationUI::NamespaceString, ChooseClassCreationUI::ButtonCallbacks,
		               ChooseClassCreationUI::InputActionCallbacks),
		makeBuiltEntry(ChooseGenderUI::NamespaceString, ChooseGenderUI::ButtonCallbacks, ChooseGenderUI::InputActionCallbacks),
		makeBuiltEntry(ChooseNameUI::NamespaceString, ChooseNameUI::ButtonCallbacks, ChooseNameUI::InputActionCallbacks),
		makeBuiltEntry(ChooseRaceUI::NamespaceString, ChooseRaceUI::ButtonCallbacks, ChooseRaceUI::InputActionCallbacks),
		makeBuiltEntry(CinematicUI::NamespaceString, CinematicUI::ButtonCallbacks, CinematicUI::InputActionCallbacks),
		makePartlyBuiltEntry<GameWorldNames, GameWorldBuiltButtons, GameWorldBuiltInputActions>(),
		makeBuiltEntry(ImageUI::NamespaceString, ImageUI::ButtonCallbacks, ImageUI::InputActionCallbacks),
		makeBuiltEntry(ImageSequenceUI::NamespaceString, ImageSequenceUI::ButtonCallbacks, ImageSequenceUI::InputActionCallbacks),
		makeBuiltEntry(LevelUpUI::NamespaceString, LevelUpUI::ButtonCallbacks, LevelUpUI::InputActionCallbacks),
		makeBuiltEntry(LoadSaveUI::NamespaceString, LoadSaveUI::ButtonCallbacks, LoadSaveUI::InputActionCallbacks),
		makeBuiltEntry(LogbookUI::NamespaceString, LogbookUI::ButtonCallbacks, LogbookUI::InputActionCallbacks),
		makeBuiltEntry(MainMenuUI::NamespaceString, MainMenuUI::ButtonCallbacks, MainMenuUI::InputActionCallbacks),
		makeBuiltEntry(MainQuestSplashUI::NamespaceString, MainQuestSplashUI::ButtonCallbacks, MainQuestSplashUI::InputActionCallbacks),
		makeBuiltEntry(OptionsUI::NamespaceString, OptionsUI::ButtonCallbacks, OptionsUI::InputActionCallbacks),
		makeBuiltEntry(PauseMenuUI::NamespaceString, PauseMenuUI::ButtonCallbacks, PauseMenuUI::InputActionCallbacks),
		makeBuiltEntry(ProvinceMapUI::NamespaceString, ProvinceMapUI::ButtonCallbacks, ProvinceMapUI::InputActionCallbacks),
		makeBuiltEntry(TextCinematicUI::NamespaceString, TextCinematicUI::ButtonCallbacks, TextCinematicUI::InputActionCallbacks),
		makeBuiltEntry(WorldMapUI::NamespaceString, WorldMapUI::ButtonCallbacks, WorldMapUI::InputActionCallbacks)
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
