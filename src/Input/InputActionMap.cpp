#include <cstring>

#include "InputActionMap.h"
#include "InputActionMapName.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	constexpr InputStateType Performed = InputStateType::Performed;
	constexpr InputStateType Held = InputStateType::Held;

	// One binding of the table below: a key unless it names a mouse button.
	struct Binding
	{
		const char *name;
		SDL_Keycode keycode;
		InputStateType stateType;
		uint16_t keyModifiers;
		bool isMouseButton;
		MouseButtonType mouseButton;

		Binding(const char *name, SDL_Keycode keycode, InputStateType stateType = Performed, uint16_t keyModifiers = 0)
			: name(name), keycode(keycode), stateType(stateType), keyModifiers(keyModifiers), isMouseButton(false),
			mouseButton(MouseButtonType::Left) { }

		Binding(const char *name, MouseButtonType mouseButton)
			: name(name), keycode(SDLK_UNKNOWN), stateType(Performed), keyModifiers(0), isMouseButton(true), mouseButton(mouseButton) { }
	};

	struct DefaultMap
	{
		const char *name;
		std::vector<Binding> bindings;
	};

	// The wheel is bound nowhere.
	const DefaultMap DefaultMaps[] =
	{
		{ InputActionMapName::Common,
			{ { "Accept", SDLK_RETURN }, { "Back", SDLK_ESCAPE }, { "Skip", SDLK_ESCAPE }, { "Screenshot", SDLK_PRINTSCREEN },
			  { "Backspace", SDLK_BACKSPACE }, { "DebugProfiler", SDLK_F4 } } },
		{ InputActionMapName::Automap, { { "Automap", SDLK_n } } },
		{ InputActionMapName::Camping, { { "CampManualHours", SDLK_c }, { "CampUntilHealed", SDLK_u } } },
		{ InputActionMapName::CharacterCreation, { { "SaveAttributes", SDLK_s }, { "RerollAttributes", SDLK_r } } },
		{ InputActionMapName::CharacterEquipment, { { "CharacterSheet", SDLK_TAB } } },
		{ InputActionMapName::CharacterSheet, { { "CharacterSheet", SDLK_TAB } } },
		{ InputActionMapName::EquipmentStore,
			{ { "EquipmentStoreBuy", SDLK_b }, { "EquipmentStoreSell", SDLK_s }, { "EquipmentStoreRepair", SDLK_r },
			  { "EquipmentStoreSteal", SDLK_t }, { "EquipmentStoreExit", SDLK_e } } },
		{ InputActionMapName::EquipmentStoreBuy, { { "EquipmentStoreBuyWeapon", SDLK_w }, { "EquipmentStoreBuyArmor", SDLK_a } } },
		{ InputActionMapName::GameWorld,
			{ { "MoveForward", SDLK_w, Held }, { "MoveBackward", SDLK_s, Held }, { "TurnLeft", SDLK_a, Held },
			  { "TurnRight", SDLK_d, Held }, { "StrafeLeft", SDLK_a, Held, KMOD_LCTRL }, { "StrafeRight", SDLK_d, Held, KMOD_LCTRL },
			  { "Jump", SDLK_SPACE, Held },
			  { "Activate", SDLK_e }, { "Inspect", MouseButtonType::Left }, { "Automap", SDLK_n }, { "Camp", SDLK_r },
			  { "CastMagic", SDLK_c }, { "CharacterSheet", SDLK_TAB }, { "Logbook", SDLK_l }, { "PauseMenu", SDLK_ESCAPE },
			  { "PlayerPosition", SDLK_F2 }, { "Status", SDLK_v }, { "Steal", SDLK_p }, { "ToggleCompass", SDLK_F8 },
			  { "ToggleWeapon", SDLK_f }, { "UseItem", SDLK_u }, { "WorldMap", SDLK_m } } },
		{ InputActionMapName::Logbook, { { "Logbook", SDLK_l } } },
		{ InputActionMapName::MagesGuild,
			{ { "MagesGuildBuy", SDLK_b }, { "MagesGuildDetectMagic", SDLK_d }, { "MagesGuildSpellmaker", SDLK_s },
			  { "MagesGuildSteal", SDLK_t }, { "MagesGuildExit", SDLK_e } } },
		{ InputActionMapName::MagesGuildBuy,
			{ { "MagesGuildBuyPotions", SDLK_p }, { "MagesGuildBuyMagicItems", SDLK_m }, { "MagesGuildBuySpells", SDLK_s } } },
		{ InputActionMapName::MagesGuildSteal, { { "MagesGuildStealPotions", SDLK_p }, { "MagesGuildStealMagicItems", SDLK_m } } },
		{ InputActionMapName::MainMenu, { { "NewGame", SDLK_s }, { "LoadGame", SDLK_l }, { "ExitGame", SDLK_e }, { "TestGame", SDLK_f } } },
		{ InputActionMapName::NpcGeneral,
			{ { "NpcWhoAreYou", SDLK_w }, { "NpcWhereIs", SDLK_h }, { "NpcRumors", SDLK_r }, { "NpcExit", SDLK_e } } },
		{ InputActionMapName::NpcRumors, { { "NpcRumorsGeneral", SDLK_g }, { "NpcRumorsWork", SDLK_w } } },
		{ InputActionMapName::Tavern,
			{ { "TavernBuyDrinks", SDLK_b }, { "TavernGetRoom", SDLK_g }, { "TavernSneakIntoRoom", SDLK_s }, { "TavernRumors", SDLK_r },
			  { "TavernExit", SDLK_e } } },
		{ InputActionMapName::TavernRumors, { { "TavernRumorsGeneral", SDLK_g }, { "TavernRumorsWork", SDLK_w } } },
		{ InputActionMapName::Temple,
			{ { "TempleBless", SDLK_b }, { "TempleCure", SDLK_c }, { "TempleHeal", SDLK_h }, { "TempleExit", SDLK_e } } },
		{ InputActionMapName::WorldMap, { { "WorldMap", SDLK_m } } }
	};
}

InputActionMap::InputActionMap()
	: allowedDuringTextEntry(false), active(false) { }

InputActionMap MakeInputActionMapFromDefault(const char *mapName)
{
	DebugAssert(!String::isNullOrEmpty(mapName));

	InputActionMap map;
	map.name = mapName;
	map.allowedDuringTextEntry = map.name == InputActionMapName::Common;
	map.active = map.allowedDuringTextEntry;

	for (const DefaultMap &defaultMap : DefaultMaps)
	{
		if (std::strcmp(defaultMap.name, mapName) != 0)
		{
			continue;
		}

		for (const Binding &binding : defaultMap.bindings)
		{
			map.definitions.emplace_back(binding.isMouseButton ?
				InputActionDefinition::makeMouseButton(binding.name, binding.stateType, binding.mouseButton) :
				InputActionDefinition::makeKey(binding.name, binding.stateType, binding.keycode, binding.keyModifiers));
		}

		return map;
	}

	DebugLogErrorFormat("Unrecognized default map name \"%s\".", mapName);
	return map;
}
