#include <string>

#include "SDL_keyboard.h"

#include "gtest/gtest.h"

#include "Input/InputActionMap.h"
#include "Input/InputActionMapName.h"
#include "kit/TestPatterns.h"

#include "debug/Debug.h"

namespace
{
	// One binding in SDL's own key names, e.g. "StrafeLeft=held LCtrl+A" or "Inspect=mouse left".
	std::string describe(const InputActionDefinition &definition)
	{
		std::string text = definition.name + "=";
		if (definition.stateType == InputStateType::Held)
		{
			text += "held ";
		}
		else if (definition.stateType == InputStateType::Released)
		{
			text += "released ";
		}

		if (!definition.isKeyOrButton)
		{
			text += "not-key-or-button ";
		}

		if (definition.type == InputActionType::MouseButton)
		{
			return text + ((definition.value == static_cast<int>(MouseButtonType::Left)) ? "mouse left" : "mouse right");
		}
		else if (definition.type != InputActionType::Key)
		{
			return text + "type " + std::to_string(static_cast<int>(definition.type));
		}

		if (definition.keyModifiers == KMOD_LCTRL)
		{
			text += "LCtrl+";
		}
		else if (definition.keyModifiers != 0)
		{
			text += "mods " + std::to_string(definition.keyModifiers) + "+";
		}

		return text + SDL_GetKeyName(static_cast<SDL_Keycode>(definition.value));
	}

	std::string describe(const InputActionMap &map)
	{
		std::string text;
		for (const InputActionDefinition &definition : map.definitions)
		{
			text += (text.empty() ? "" : " ") + describe(definition);
		}

		return text;
	}
}

TEST(InputActionMapTest, DefaultMapsHoldTheirBindingsInOrder)
{
	struct Expected
	{
		const char *mapName;
		const char *bindings;
	};

	const Expected expectedMaps[] =
	{
		{ "Common", "Accept=Return Back=Escape Skip=Escape Screenshot=PrintScreen Backspace=Backspace DebugProfiler=F4" },
		{ "Automap", "Automap=N" },
		{ "Camping", "CampManualHours=C CampUntilHealed=U" },
		{ "CharacterCreation", "SaveAttributes=S RerollAttributes=R" },
		{ "CharacterEquipment", "CharacterSheet=Tab" },
		{ "CharacterSheet", "CharacterSheet=Tab" },
		{ "EquipmentStore", "EquipmentStoreBuy=B EquipmentStoreSell=S EquipmentStoreRepair=R EquipmentStoreSteal=T EquipmentStoreExit=E" },
		{ "EquipmentStoreBuy", "EquipmentStoreBuyWeapon=W EquipmentStoreBuyArmor=A" },
		{ "GameWorld",
			"MoveForward=held W MoveBackward=held S TurnLeft=held A TurnRight=held D StrafeLeft=held LCtrl+A StrafeRight=held LCtrl+D "
			"Jump=held Space Activate=E Inspect=mouse left Automap=N Camp=R CastMagic=C CharacterSheet=Tab Logbook=L PauseMenu=Escape "
			"PlayerPosition=F2 Status=V Steal=P ToggleCompass=F8 ToggleWeapon=F UseItem=U WorldMap=M" },
		{ "Logbook", "Logbook=L" },
		{ "MagesGuild", "MagesGuildBuy=B MagesGuildDetectMagic=D MagesGuildSpellmaker=S MagesGuildSteal=T MagesGuildExit=E" },
		{ "MagesGuildBuy", "MagesGuildBuyPotions=P MagesGuildBuyMagicItems=M MagesGuildBuySpells=S" },
		{ "MagesGuildSteal", "MagesGuildStealPotions=P MagesGuildStealMagicItems=M" },
		{ "MainMenu", "NewGame=S LoadGame=L ExitGame=E TestGame=F" },
		{ "NpcGeneral", "NpcWhoAreYou=W NpcWhereIs=H NpcRumors=R NpcExit=E" },
		{ "NpcRumors", "NpcRumorsGeneral=G NpcRumorsWork=W" },
		{ "Tavern", "TavernBuyDrinks=B TavernGetRoom=G TavernSneakIntoRoom=S TavernRumors=R TavernExit=E" },
		{ "TavernRumors", "TavernRumorsGeneral=G TavernRumorsWork=W" },
		{ "Temple", "TempleBless=B TempleCure=C TempleHeal=H TempleExit=E" },
		{ "WorldMap", "WorldMap=M" }
	};

	ASSERT_EQ(InputActionMapName::COUNT, 20);
	for (int i = 0; i < InputActionMapName::COUNT; i++)
	{
		const Expected &expected = expectedMaps[i];
		EXPECT_STREQ(InputActionMapName::Names[i], expected.mapName);

		const InputActionMap map = MakeInputActionMapFromDefault(expected.mapName);
		EXPECT_EQ(map.name, expected.mapName);
		EXPECT_EQ(describe(map), expected.bindings) << expected.mapName;

		// Only "Common" is live from the start, and also while text is typed.
		const bool isCommon = i == 0;
		EXPECT_EQ(map.active, isCommon) << expected.mapName;
		EXPECT_EQ(map.allowedDuringTextEntry, isCommon) << expected.mapName;
	}
}

TEST(InputActionMapTest, UnknownNamesGiveAnEmptyInactiveMap)
{
	for (const char *name : { "common", "Global", "GameWorld " })
	{
		InputActionMap map;
		const std::string log = TestKit::captureStderr([&]() { map = MakeInputActionMapFromDefault(name); });
		EXPECT_NE(log.find(std::string("Error: Unrecognized default map name \"") + name + "\"."), std::string::npos) << log;
		EXPECT_EQ(map.name, name);
		EXPECT_TRUE(map.definitions.empty());
		EXPECT_FALSE(map.active);
		EXPECT_FALSE(map.allowedDuringTextEntry);
	}
}

TEST(InputActionMapDeathTest, NoNameIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	const std::string pattern = TestKit::assertionPattern("!String::isNullOrEmpty(mapName)");
	EXPECT_EXIT(MakeInputActionMapFromDefault(nullptr), testing::ExitedWithCode(1), pattern);
	EXPECT_EXIT(MakeInputActionMapFromDefault(""), testing::ExitedWithCode(1), pattern);
}
