#include <algorithm>
#include <cstring>

#include "RandomInputReach.h"

namespace TestKit
{
	namespace
	{
		// Every context the program makes: the layouts' and the pop-ups' made in code.
		constexpr const char *SCREENS[] = { "MainMenu",
			                                "Image",
			                                "ImageSequence",
			                                "Cinematic",
			                                "ChooseClassCreation",
			                                "ChooseClass",
			                                "ChooseName",
			                                "ChooseGender",
			                                "ChooseRace",
			                                "ChooseRaceInitialPopUp",
			                                "ChooseRaceProvinceConfirm",
			                                "ChooseRaceProvinceConfirmed1",
			                                "ChooseRaceProvinceConfirmed2",
			                                "ChooseRaceProvinceConfirmed3",
			                                "ChooseRaceProvinceConfirmed4",
			                                "ChooseAttributes",
			                                "ChooseAttributesInitialPopUp",
			                                "ChooseAttributesSaveReroll",
			                                "ChooseAttributesRemainingPointsPopUp",
			                                "ChooseAttributesPortraitPopUp",
			                                "TextCinematic",
			                                "GameWorld",
			                                "GameWorldTextPopUp",
			                                "GameWorldLootPopUp",
			                                "GameWorldCampModal",
			                                "GameWorldCampManualHoursModal",
			                                "GameWorldConversationModal",
			                                "GameWorldShopkeeperBackground",
			                                "Automap",
			                                "Logbook",
			                                "Character",
			                                "CharacterEquipment",
			                                "CharacterEquipmentItemDetail",
			                                "CharacterEquipmentDropItemModal",
			                                "PauseMenu",
			                                "Options",
			                                "LoadSave",
			                                "LoadSavePopUp",
			                                "WorldMap",
			                                "ProvinceMap",
			                                "ProvinceMapTextPopUp",
			                                "ProvinceMapSearchInputPopUp",
			                                "ProvinceMapSearchResultsPopUp",
			                                "ProvinceMapDiseaseWarningPopUp",
			                                "MainQuestSplash",
			                                "LevelUp",
			                                "LevelUpRemainingPointsPopUp" };

		constexpr const char *ACTS[] = { RandomInputReach::STEAL_IN_A_CITY,
			                             RandomInputReach::STEAL_IN_THE_WILDERNESS,
			                             RandomInputReach::PICK_A_CHESTS_LOCK,
			                             RandomInputReach::LOOT,
			                             RandomInputReach::TALK,
			                             RandomInputReach::BUY,
			                             RandomInputReach::SELL,
			                             RandomInputReach::REST_IN_A_TAVERN,
			                             RandomInputReach::CAMP,
			                             RandomInputReach::TRAVEL,
			                             RandomInputReach::BE_CAUGHT,
			                             RandomInputReach::FIGHT_GUARDS,
			                             RandomInputReach::LEVEL_UP,
			                             RandomInputReach::DIE };
	} // namespace

	const std::vector<RandomInputReach::BuildingKind> &RandomInputReach::getBuildingKinds()
	{
		static const std::vector<BuildingKind> kinds = { { "equipment-store", DovraInteriorType::Equipment, false },
			                                             { "house", DovraInteriorType::House, false },
			                                             { "mages-guild", DovraInteriorType::MagesGuild, false },
			                                             { "mansion", DovraInteriorType::Mansion, false },
			                                             { "palace", DovraInteriorType::Palace, false },
			                                             { "tavern", DovraInteriorType::Tavern, false },
			                                             { "temple", DovraInteriorType::Temple, false },
			                                             { "wild-den", DovraInteriorType::WildDen, true },
			                                             { "wild-keep", DovraInteriorType::WildKeep, true } };
		return kinds;
	}

	const RandomInputReach::BuildingKind *RandomInputReach::findBuildingKind(DovraInteriorType interiorType)
	{
		const std::vector<BuildingKind> &kinds = getBuildingKinds();
		const auto kind = std::find_if(kinds.begin(), kinds.end(),
		                               [interiorType](const BuildingKind &candidate) { return candidate.interiorType == interiorType; });
		return (kind != kinds.end()) ? &*kind : nullptr;
	}

	const std::vector<std::string> &RandomInputReach::getEntries()
	{
		static const std::vector<std::string> entries = []()
		{
			std::vector<std::string> all;
			for (const char *screen : SCREENS)
			{
				all.push_back(std::string(SCREEN_PREFIX) + screen);
			}

			for (const char *act : ACTS)
			{
				all.push_back(std::string(ACT_PREFIX) + act);
			}

			for (const BuildingKind &kind : getBuildingKinds())
			{
				all.push_back(std::string(ACT_PREFIX) + ENTER_PREFIX + kind.name);
			}

			return all;
		}();

		return entries;
	}

	std::string RandomInputReach::toAimName(const std::string &entry)
	{
		std::string name = entry;
		const size_t space = name.find(' ');
		if (space != std::string::npos)
		{
			name[space] = ':';
		}

		return name;
	}

	std::string RandomInputReach::fromAimName(const std::string &aimName)
	{
		std::string entry = aimName;
		const size_t colon = entry.find(':');
		if (colon != std::string::npos)
		{
			entry[colon] = ' ';
		}

		return entry;
	}

	std::set<std::string> RandomInputReach::findReached(const std::vector<std::string> &lines)
	{
		std::set<std::string> reached;
		for (const std::string &line : lines)
		{
			const size_t mark = line.find(MARK);
			if ((line.rfind("frame ", 0) == 0) && (mark != std::string::npos))
			{
				reached.insert(line.substr(mark + std::strlen(MARK)));
			}
		}

		return reached;
	}
} // namespace TestKit
