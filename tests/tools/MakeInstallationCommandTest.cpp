#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraLevelLibrary.h"
#include "Assets/ExeData.h"
#include "Assets/ExeDataEntities.h"
#include "Assets/ExeFieldValue.h"
#include "Assets/ExeKeyInfo.h"
#include "Assets/INFFile.h"
#include "Assets/MIFFile.h"
#include "Assets/NameRules.h"
#include "Assets/TextAssetLibrary.h"
#include "Audio/MusicDefinition.h"
#include "Audio/MusicLibrary.h"
#include "Audio/SoundLibrary.h"
#include "Interface/CharacterCreationState.h"
#include "Interface/CharacterUiState.h"
#include "Interface/ChooseAttributesUiMVC.h"
#include "Interface/ChooseAttributesUiState.h"
#include "Interface/ChooseClassUiState.h"
#include "Interface/CinematicLibrary.h"
#include "Interface/ConversationListBoxType.h"
#include "Interface/ConversationMessageBoxType.h"
#include "Interface/DialogueDirections.h"
#include "Interface/FastTravelUiMVC.h"
#include "Interface/GameWorldUiConversation.h"
#include "Interface/GameWorldUiConversationLists.h"
#include "Interface/GameWorldUiReactions.h"
#include "Interface/GameWorldUiServices.h"
#include "Interface/GameWorldUiState.h"
#include "Interface/GameWorldUiStaticNpc.h"
#include "Interface/MainMenuUiMVC.h"
#include "Interface/MainMenuUiState.h"
#include "Interface/PauseMenuUiState.h"
#include "Items/ItemDefinition.h"
#include "Items/ItemInventory.h"
#include "Items/ItemLibrary.h"
#include "Player/DovraPlayerUtils.h"
#include "Sky/DovraSkyUtils.h"
#include "Weather/WeatherType.h"
#include "World/DovraCityUtils.h"
#include "World/DovraInteriorUtils.h"
#include "World/DovraWildUtils.h"
#include "WorldMap/DovraCityType.h"
#include "WorldMap/DovraLocationUtils.h"
#include "WorldMap/ProvinceDefinition.h"
#include "WorldMap/ProvinceLibrary.h"
#include "kit/DialogueTemplates.h"
#include "utilities/Buffer2D.h"
#include "utilities/Singleton.h"
#include "utilities/Span2D.h"
#include "utilities/String.h"
#include "vfs/Manager.h"

#include "Collision/PhysicsBroadPhaseLayerInterface.h"
#include "Collision/PhysicsObjectLayerPairFilter.h"
#include "Collision/PhysicsObjectVsBroadPhaseLayerFilter.h"
#include "Entities/DovraEntityUtils.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityDefinition.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Entities/EntityDefinitionType.h"
#include "Game/DovraEncounterUtils.h"
#include "Game/EntityEncounterSpawnInfo.h"
#include "Game/FramePacer.h"
#include "Game/Game.h"
#include "Game/OriginalGameLocator.h"
#include "Math/Color.h"
#include "Math/DovraRandom.h"
#include "Math/Rect.h"
#include "Math/Vector2f.h"
#include "Math/Vector2i.h"
#include "Math/Vector3i.h"
#include "Rendering/LockedTexture.h"
#include "Rendering/Renderer.h"
#include "UI/DovraFontName.h"
#include "UI/FontDefinition.h"
#include "UI/FontLibrary.h"
#include "UI/TextRenderTextureGenInfo.h"
#include "UI/TextRenderUtils.h"
#include "UI/UiElement.h"
#include "UI/UiListBox.h"
#include "UI/UiManager.h"
#include "UI/UiTextBox.h"
#include "Voxels/VoxelTriggerDefinition.h"
#include "World/LevelDefinition.h"
#include "World/LevelEntityPlacementDefinition.h"
#include "World/LevelInfoDefinition.h"
#include "World/LevelVoxelPlacementDefinition.h"
#include "World/LockDefinition.h"
#include "World/MapDefinition.h"
#include "World/TransitionDefinition.h"
#include "kit/BootedGame.h"
#include "kit/CommandRun.h"
#include "kit/CompleteInstallation.h"
#include "kit/QuickStartGame.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"

namespace
{
	namespace fs = std::filesystem;

	TestKit::CommandRun makeInstallation(const TestKit::TempDirectory &temp, const std::string &folder, const std::string &edition)
	{
		return TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "make-installation", folder, edition }, temp,
		                                { "XDG_CONFIG_HOME=" + temp.file("config") });
	}

	// Every file under the folder with its bytes.
	std::map<std::string, std::string> readTree(const std::string &folder)
	{
		std::map<std::string, std::string> files;
		for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder))
		{
			if (entry.is_regular_file())
			{
				std::ifstream stream(entry.path(), std::ios::binary);
				files[fs::relative(entry.path(), folder).string()] =
				    std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
			}
		}

		return files;
	}

	void addUnique(std::vector<std::string> &names, const std::string &name)
	{
		if (!name.empty() && (std::find(names.begin(), names.end(), name) == names.end()))
		{
			names.push_back(name);
		}
	}

	// Every image an exterior's sky can name: each climate's distant land, the animated land, the clouds, the sun, the
	// large stars, the moons and the lightning bolts.
	void addSkyFilenames(const ExeDataLocations &locations, std::vector<std::string> &names)
	{
		for (const DovraSkyUtils::LandTraits &traits : DovraSkyUtils::LandTraitsMappings)
		{
			for (int number = 1; number <= traits.variation; number++)
			{
				addUnique(names, DovraSkyUtils::makeNumberedFilename(locations.distantMountainFilenames[traits.filenameIndex], traits.position,
				                                                     traits.maxDigits, number));
			}
		}

		for (const std::string &name : locations.animDistantMountainFilenames)
		{
			addUnique(names, String::toUppercase(name));
		}

		for (int number = 1; number <= DovraSkyUtils::CLOUD_VARIATION; number++)
		{
			addUnique(names, DovraSkyUtils::makeNumberedFilename(locations.cloudFilename, DovraSkyUtils::CLOUD_POSITION,
			                                                     DovraSkyUtils::CLOUD_MAX_DIGITS, number));
		}

		addUnique(names, String::toUppercase(locations.sunFilename));
		for (int type = 0; type < DovraSkyUtils::LARGE_STAR_TYPE_COUNT; type++)
		{
			addUnique(names, DovraSkyUtils::makeLargeStarFilename(locations.starFilename, type));
		}

		for (const std::string &name : locations.moonFilenames)
		{
			addUnique(names, String::toUppercase(name));
		}

		for (int number = 1; number <= DovraSkyUtils::LIGHTNING_BOLT_COUNT; number++)
		{
			addUnique(names, DovraSkyUtils::makeLightningBoltFilename(number));
		}
	}

	// Every level file the program names: the cities' (each location's, the city blocks and the wilderness blocks), whose
	// level infos go by climate and weather, and the interiors' (the main-quest dungeons, the random dungeons' blocks and
	// every building's variants), whose levels name their own.
	void addLevelFilenames(const ExeData &exeData, std::vector<std::string> &exteriorNames, std::vector<std::string> &interiorNames)
	{
		const ProvinceLibrary &provinceLibrary = ProvinceLibrary::getInstance();
		for (int p = 0; p < provinceLibrary.getDefinitionCount(); p++)
		{
			const ProvinceDefinition &provinceDef = provinceLibrary.getDefinition(p);
			for (int i = 0; i < provinceDef.getLocationCount(); i++)
			{
				const LocationDefinition &locationDef = provinceDef.getLocationDef(i);
				if (locationDef.getType() == LocationDefinitionType::City)
				{
					addUnique(exteriorNames, locationDef.getCityDef().mifName);
				}
				else if (locationDef.getType() == LocationDefinitionType::MainQuestDungeon)
				{
					addUnique(interiorNames, locationDef.getMainQuestDungeonDef().mifName);
				}
			}
		}

		addUnique(exteriorNames, String::toUppercase(exeData.locations.centerProvinceCityMifName));
		for (const std::string &name : DovraLevelLibrary::makeCityBlockMifNames())
		{
			addUnique(exteriorNames, name);
		}

		for (int blockNumber = 1; blockNumber <= DovraLevelLibrary::WILDERNESS_BLOCK_COUNT; blockNumber++)
		{
			addUnique(exteriorNames, DovraLevelLibrary::makeWildernessBlockName(blockNumber));
		}

		addUnique(interiorNames, String::toUppercase(exeData.locations.startDungeonMifName));
		addUnique(interiorNames, String::toUppercase(exeData.locations.finalDungeonMifName));
		addUnique(interiorNames, DovraInteriorUtils::DUNGEON_MIF_NAME);
		for (const std::string &prefix : exeData.locations.menuMifPrefixes)
		{
			for (int variant = 1; !prefix.empty() && (variant <= 8); variant++)
			{
				addUnique(interiorNames, String::toUppercase(prefix) + std::to_string(variant) + ".MIF");
			}
		}
	}

	// Every file a level info names: its textures, its flats' images and its sounds.
	void addInfFilenames(const INFFile &inf, std::vector<std::string> &names)
	{
		for (const INFVoxelTexture &texture : inf.getVoxelTextures())
		{
			addUnique(names, String::toUppercase(texture.filename));
		}

		for (const INFFlatTexture &texture : inf.getFlatTextures())
		{
			addUnique(names, String::toUppercase(texture.filename));
		}

		for (const auto &[index, sound] : inf.getSounds())
		{
			addUnique(names, String::toUppercase(sound));
		}
	}

	// Every file the program builds a name for from the executable's tables and its own data: the sky's images, the
	// exteriors' level infos, the level files and what their level infos name, the music and the sounds.
	std::vector<std::string> collectNamedFiles(const ExeData &exeData)
	{
		std::vector<std::string> names;
		addSkyFilenames(exeData.locations, names);

		std::vector<std::string> infNames;
		for (const DovraClimateType climate : { DovraClimateType::Temperate, DovraClimateType::Desert, DovraClimateType::Mountain })
		{
			for (const WeatherType weather : { WeatherType::Clear, WeatherType::Overcast, WeatherType::Rain, WeatherType::Snow })
			{
				// Snow doesn't fall in the desert.
				if ((climate != DovraClimateType::Desert) || (weather != WeatherType::Snow))
				{
					addUnique(infNames, DovraCityUtils::makeCityInfName(climate, weather));
					addUnique(infNames, DovraWildUtils::makeWildInfName(climate, weather));
				}
			}
		}

		std::vector<std::string> levelNames, interiorNames;
		addLevelFilenames(exeData, levelNames, interiorNames);
		for (const std::string &name : interiorNames)
		{
			MIFFile mif;
			if (mif.init(name.c_str()))
			{
				for (const MIFLevel &level : mif.getLevels())
				{
					addUnique(infNames, String::toUppercase(level.getInfo()));
				}
			}
		}

		for (const std::string &name : infNames)
		{
			INFFile inf;
			if (inf.init(name.c_str()))
			{
				addInfFilenames(inf, names);
			}
		}

		names.insert(names.end(), infNames.begin(), infNames.end());
		names.insert(names.end(), levelNames.begin(), levelNames.end());
		names.insert(names.end(), interiorNames.begin(), interiorNames.end());

		const MusicLibrary &musicLibrary = MusicLibrary::getInstance();
		for (int type = static_cast<int>(MusicType::CharacterCreation); type <= static_cast<int>(MusicType::Weather); type++)
		{
			for (int i = 0; i < musicLibrary.getMusicDefinitionCount(static_cast<MusicType>(type)); i++)
			{
				addUnique(names, musicLibrary.getMusicDefinition(static_cast<MusicType>(type), i)->filename);
			}
		}

		for (const std::string &name : SoundLibrary::getInstance().getFilenames())
		{
			addUnique(names, name);
		}

		for (const std::string &name : exeData.entities.creatureSoundNames)
		{
			addUnique(names, String::toUppercase(name));
		}

		return names;
	}

	// Every TEMPLATE.DAT key the program reads: the text cinematics' narrations, the race descriptions, the who-are-you
	// answers of every personality, the rumours, the directions, the occupations, doctrines, jokes and other-province
	// rumours, the arrival greetings, the pickpocket's purses and the tavern patrons' lines.
	std::vector<int> collectTemplateDatKeys(const ExeData &exeData)
	{
		std::vector<int> keys;
		const CinematicLibrary &cinematicLibrary = CinematicLibrary::getInstance();
		for (int i = 0; i < cinematicLibrary.getTextCinematicCount(); i++)
		{
			keys.push_back(cinematicLibrary.getTextCinematic(i).templateDatKey);
		}

		using namespace TestKit::DialogueTemplates;
		for (int race = 0; race < RACE_COUNT; race++)
		{
			keys.push_back(RACE_KEY + race);
		}

		for (int personality = 0; personality <= MAX_PERSONALITY; personality++)
		{
			keys.push_back(GameWorldUI::WHO_ARE_YOU_GREETING_KEY + personality);
			keys.push_back(GameWorldUI::WHO_ARE_YOU_AGAIN_KEY + personality);
		}

		keys.insert(keys.end(), { GameWorldUI::GENERAL_RUMOR_ODD_KEY, GameWorldUI::GENERAL_RUMOR_EVEN_KEY, GameWorldUI::CITIZEN_WORK_RUMOR_KEY,
		                          GameWorldUI::TAVERN_WORK_RUMOR_KEY, DialogueDirections::FAR_TEMPLATE_KEY,
		                          DialogueDirections::MIDDLE_TEMPLATE_KEY, DialogueDirections::NEARBY_TEMPLATE_KEY, OCCUPATION_KEY, JOKE_KEY,
		                          FastTravelUiModel::TOWN_GREETING_KEY, FastTravelUiModel::VILLAGE_GREETING_KEY,
		                          DovraPlayerUtils::PICKPOCKET_JUNK_ENTRY_ID, GameWorldUiController::TAVERN_PATRON_TEMPLATE_KEY });
		for (int key = DOCTRINE_KEY; key < JOKE_KEY; key++)
		{
			keys.push_back(key);
		}

		for (int province = 0; province < (DovraLocationUtils::PROVINCE_COUNT - 1); province++)
		{
			keys.push_back(RUMOUR_KEY + province);
		}

		const ProvinceLibrary &provinceLibrary = ProvinceLibrary::getInstance();
		for (int p = 0; p < provinceLibrary.getDefinitionCount(); p++)
		{
			const ProvinceDefinition &provinceDef = provinceLibrary.getDefinition(p);
			for (int i = 0; i < provinceDef.getLocationCount(); i++)
			{
				const LocationDefinition &locationDef = provinceDef.getLocationDef(i);
				if ((locationDef.getType() == LocationDefinitionType::City) &&
				    (locationDef.getCityDef().cityType == DovraCityType::CityState))
				{
					keys.push_back(FastTravelUiModel::getGreetingKey(p, i, DovraCityType::CityState));
				}
			}
		}

		for (int gold = 0; gold < exeData.thieving.thievingPickpocketMaxGold; gold++)
		{
			keys.push_back(DovraPlayerUtils::PICKPOCKET_GOLD_FIRST_ENTRY_ID + gold);
		}

		return keys;
	}

	constexpr int QUICK_START_SEED_COUNT = 10;

	// The program's start-up (in-process) with the command's installation of an edition as its game folder.
	class BootedInstallationTest : public testing::Test
	{
	protected:
		// They outlive the game's physics world.
		PhysicsBroadPhaseLayerInterface broadPhaseLayerInterface;
		PhysicsObjectVsBroadPhaseLayerFilter objectVsBroadPhaseLayerFilter;
		PhysicsObjectLayerPairFilter objectLayerPairFilter;

		TestKit::BootedGame booted { false };
		TestKit::TempDirectory temp;
		TestKit::CommandRun run;
		std::string log;

		// A quick start gives the player physics characters, which go before the game.
		void TearDown() override { this->booted.game->player.freePhysics(); }

		std::string getFolder() const
		{
			const std::string &gamePath = this->booted.folders.getGamePath();
			return gamePath.substr(0, gamePath.size() - 1);
		}

		// Writes the installation in place of the start-up folders' own and starts the game on it, without the intro and
		// with the options lines given.
		void bootEdition(bool floppyVersion, const std::string &optionsLines = std::string())
		{
			std::string error;
			bool started = false;
			this->log = TestKit::captureStderr(
			    [&]()
			    {
				    started = this->booted.boot(floppyVersion, &error,
				                                [this, floppyVersion, &optionsLines]()
				                                {
					                                fs::remove_all(this->getFolder());
					                                this->run =
					                                    makeInstallation(this->temp, this->getFolder(), floppyVersion ? "floppy" : "cd");
					                                this->booted.folders.writeChangesFile("[Misc]\nShowIntro=false\n" + optionsLines);
				                                });
			    });

			ASSERT_EQ(this->run.status, 0) << this->run.errors;
			ASSERT_TRUE(started) << error << this->log;
		}
	};

	class MakeInstallationCommandTest : public BootedInstallationTest, public testing::WithParamInterface<bool>
	{
	protected:
		void boot() { this->bootEdition(GetParam()); }
	};

	// Starts a conversation as a click on a citizen does, with the first citizen standing in the scene; false when none
	// stands there.
	bool talkToFirstCitizen(Game &game)
	{
		const EntityChunkManager &entityChunkManager = game.sceneManager.entityChunkManager;
		for (int i = 0; i < entityChunkManager.getChunkCount(); i++)
		{
			for (const EntityInstanceID id : entityChunkManager.getChunkAtIndex(i).entityIDs)
			{
				if (entityChunkManager.getEntityDef(entityChunkManager.getEntity(id).defID).type == EntityDefinitionType::Citizen)
				{
					GameWorldUiReactions(game).startConversation(id);
					return true;
				}
			}
		}

		return false;
	}

	// Every conversation list with the box it is opened from.
	const std::pair<ConversationMessageBoxType, ConversationListBoxType> ConversationLists[] = {
		{ ConversationMessageBoxType::NpcGeneral, ConversationListBoxType::WhereIs },
		{ ConversationMessageBoxType::EquipmentStore, ConversationListBoxType::EquipmentStoreBuyWeapons },
		{ ConversationMessageBoxType::EquipmentStore, ConversationListBoxType::EquipmentStoreBuyArmor },
		{ ConversationMessageBoxType::EquipmentStore, ConversationListBoxType::EquipmentStoreSell },
		{ ConversationMessageBoxType::EquipmentStore, ConversationListBoxType::EquipmentStoreRepair },
		{ ConversationMessageBoxType::MagesGuild, ConversationListBoxType::MagesGuildBuyPotions },
		{ ConversationMessageBoxType::MagesGuild, ConversationListBoxType::MagesGuildBuyMagicItems },
		{ ConversationMessageBoxType::MagesGuild, ConversationListBoxType::MagesGuildBuySpells },
		{ ConversationMessageBoxType::Tavern, ConversationListBoxType::TavernBuyDrinks },
		{ ConversationMessageBoxType::Tavern, ConversationListBoxType::TavernGetRoom },
		{ ConversationMessageBoxType::Temple, ConversationListBoxType::TempleCure }
	};

	// From the main menu, a quick start into a random city (seed 1) in clear weather.
	void quickStartACity(Game &game)
	{
		game.setNextContext(MainMenuUI::ContextName);
		game.handleContextChanges();
		game.random.init(1);
		MainMenuUiController::onQuickStartButtonSelected(game, MainMenuUiModel::TestType_City, 0, MainMenuUiModel::RandomCity, std::nullopt,
		                                                 DovraWeatherType::Clear, MapType::City,
		                                                 []() { return std::optional<uint32_t>(1); });
	}

	// Quick-starts into a random city (seed 1) in the frame loop's frame 1 and runs `inCity` in frame 3, when the city's
	// citizens stand in it.
	void runInQuickStartedCity(TestKit::BootedGame &booted, int frameCount, const std::function<void(int frame)> &inCity)
	{
		Game &game = *booted.game;
		booted.runFramesAtInput(frameCount, TestKit::FakeFrameClock().makeHost(),
		                        [&](int frame)
		                        {
			                        if (frame == 1)
			                        {
				                        quickStartACity(game);
			                        }
			                        else if (frame >= 3)
			                        {
				                        inCity(frame);
			                        }
		                        });
	}

	// The main menu's quick starts in groups that run apart.
	enum class QuickStartGroup
	{
		MainQuest,           // The start dungeon, the staff dungeons and the final dungeon.
		InteriorsFirstHalf,  // Every variant of the first half of the menu's buildings...
		InteriorsSecondHalf, // ...and of the second.
		Exteriors,           // The imperial city, random cities, towns and villages, and the wilderness.
		Dungeons             // Random named and wild dungeons.
	};

	// A selection of the main menu's test launcher (test type, location and variant) and the seed of the quick
	// start's draws.
	struct QuickStartChoice
	{
		int testType;
		int testIndex;
		int testIndex2;
		uint32_t seed;
	};

	// Every selection of the group. A seed draws the same player, and so the same province, for every place: each
	// choice has a seed of its own.
	std::vector<QuickStartChoice> makeQuickStartChoices(QuickStartGroup group)
	{
		std::vector<QuickStartChoice> choices;
		auto add = [&choices](int testType, int testIndex, int testIndex2, int seedCount)
		{
			for (int i = 0; i < seedCount; i++)
			{
				choices.push_back({ testType, testIndex, testIndex2, static_cast<uint32_t>(choices.size()) });
			}
		};

		switch (group)
		{
		case QuickStartGroup::MainQuest:
			for (int i = 0; i < MainMenuUiModel::getTestLocationCount(MainMenuUiModel::TestType_MainQuest); i++)
			{
				add(MainMenuUiModel::TestType_MainQuest, i, 0, 1);
			}

			break;
		case QuickStartGroup::InteriorsFirstHalf:
		case QuickStartGroup::InteriorsSecondHalf:
		{
			const int half = static_cast<int>(MainMenuUiModel::InteriorLocations.size()) / 2;
			const bool isFirstHalf = group == QuickStartGroup::InteriorsFirstHalf;
			for (int i = isFirstHalf ? 0 : half; i < (isFirstHalf ? half : static_cast<int>(MainMenuUiModel::InteriorLocations.size()));
			     i++)
			{
				const auto [first, last] = std::get<1>(MainMenuUiModel::InteriorLocations[i]);
				for (int variant = first; variant <= last; variant++)
				{
					add(MainMenuUiModel::TestType_Interior, i, variant, 1);
				}
			}

			break;
		}
		case QuickStartGroup::Exteriors:
			// The imperial city is always the same place; the random draws reach every other province.
			for (int i = 0; i < static_cast<int>(MainMenuUiModel::CityLocations.size()); i++)
			{
				add(MainMenuUiModel::TestType_City, i, 0,
				    (MainMenuUiModel::CityLocations[i] == MainMenuUiModel::ImperialMIF) ? 1 : QUICK_START_SEED_COUNT);
			}

			add(MainMenuUiModel::TestType_Wilderness, 0, 0, QUICK_START_SEED_COUNT);
			break;
		case QuickStartGroup::Dungeons:
			for (int i = 0; i < static_cast<int>(MainMenuUiModel::DungeonLocations.size()); i++)
			{
				add(MainMenuUiModel::TestType_Dungeon, i, 0, QUICK_START_SEED_COUNT);
			}

			break;
		}

		return choices;
	}

	// What the Test button starts for the selection, the place's name from the menu's own model, with the choice's
	// seed in place of the random device's so that a run can be repeated.
	void selectQuickStart(Game &game, const QuickStartChoice &choice)
	{
		const std::string name = MainMenuUiModel::getSelectedTestName(game, choice.testType, choice.testIndex, choice.testIndex2);
		const MapType mapType = MainMenuUiModel::getTestMapType(choice.testType);
		const std::optional<DovraInteriorType> interiorType = MainMenuUiModel::getTestInteriorType(choice.testType, choice.testIndex);
		std::fprintf(stderr, "Quick start into %s, seed %u.\n", name.c_str(), choice.seed);
		game.random.init(choice.seed);
		const uint32_t seed = choice.seed;
		MainMenuUiController::onQuickStartButtonSelected(game, choice.testType, choice.testIndex, name, interiorType,
		                                                 DovraWeatherType::Clear, mapType,
		                                                 [seed]() { return std::optional<uint32_t>(seed); });
	}

	// Each error line of the log after the quick start it came in.
	std::string findErrorLines(const std::string &log)
	{
		std::string errors, start;
		size_t lineStart = 0;
		while (lineStart < log.size())
		{
			const size_t lineEnd = std::min(log.find('\n', lineStart), log.size());
			const std::string line = log.substr(lineStart, lineEnd - lineStart);
			if (line.starts_with("Quick start into "))
			{
				start = line;
			}
			else if (line.find("Error: ") != std::string::npos)
			{
				errors += start + " " + line + "\n";
			}

			lineStart = lineEnd + 1;
		}

		return errors;
	}

	// Every quick start of a group on the installation of an edition.
	using QuickStartParam = std::tuple<bool, QuickStartGroup>;
	class MakeInstallationQuickStartTest : public BootedInstallationTest, public testing::WithParamInterface<QuickStartParam>
	{
	};

	std::string nameQuickStartGroup(const testing::TestParamInfo<QuickStartParam> &info)
	{
		constexpr const char *groupNames[] = { "MainQuest", "InteriorsFirstHalf", "InteriorsSecondHalf", "Exteriors", "Dungeons" };
		return std::string(std::get<0>(info.param) ? "Floppy" : "CD") + groupNames[static_cast<int>(std::get<1>(info.param))];
	}

	// The attribute screen of a new character, "Player", of the first class and race, asked for as the next context.
	void openTheAttributeScreen(Game &game)
	{
		auto record = std::make_unique<CharacterCreationState>();
		record->classDefID = 0;
		std::snprintf(record->name, sizeof(record->name), "%s", "Player");
		record->male = true;
		record->raceID = 0;
		game.setCharacterCreationState(std::move(record));
		game.setNextContext(ChooseAttributesUI::ContextName);
	}
} // namespace

// The command writes the edition into a new folder, and the program's start-up, with the folder as its game folder,
// finds that edition there and opens the main menu without an error line.
TEST_P(MakeInstallationCommandTest, WritesAnInstallationTheProgramStartsFrom)
{
	const bool floppyVersion = GetParam();
	ASSERT_NO_FATAL_FAILURE(this->boot());
	this->log += TestKit::captureStderr([this]() { this->booted.runFrames(3, TestKit::FakeFrameClock().makeHost()); });

	const std::string folder = this->getFolder();
	EXPECT_NE(this->run.output.find("edition's synthetic installation into \"" + folder + "\": "), std::string::npos) << this->run.output;
	EXPECT_NE(this->run.output.find("    [Misc]\n    DovraPaths=" + folder + "\n"), std::string::npos) << this->run.output;
	EXPECT_NE(this->run.output.find(this->temp.file("config") + "/Greyvault/options/options-changes.txt"), std::string::npos)
	    << this->run.output;

	std::optional<OriginalGameLocation> location;
	TestKit::captureStderr([&]() { location = OriginalGameLocator::find(folder); });
	ASSERT_TRUE(location.has_value());
	EXPECT_EQ(location->isFloppyVersion, floppyVersion);
	EXPECT_TRUE(fs::exists(folder + "/GLOBAL.BSA"));
	EXPECT_EQ(fs::exists(folder + "/SPEECH/1400_00A.VOC"), !floppyVersion);

	const std::string edition = floppyVersion ? "Floppy disk" : "CD";
	EXPECT_NE(this->log.find("] " + edition + " version assets found in \"" + folder + "\".\n"), std::string::npos) << this->log;
	EXPECT_EQ(this->log.find("Error: "), std::string::npos) << this->log;
	const UiManager &uiManager = this->booted.game->uiManager;
	EXPECT_EQ(uiManager.getContext(uiManager.getTopMostActiveContext()).name, "MainMenu") << this->log;
}

// The main menu's quick start into the start dungeon builds its level without an error line: the door, the locked door
// with its key in a trigger, the trigger's text, a creature and loot, and the stairs up and down.
TEST_P(MakeInstallationCommandTest, TheStartDungeonHasItsStairsDoorsLockTriggersCreatureAndLoot)
{
	ASSERT_NO_FATAL_FAILURE(this->boot());
	Game &game = *this->booted.game;
	game.physicsSystem.Init(Game::MAX_PHYSICS_BODIES, this->broadPhaseLayerInterface, this->objectVsBroadPhaseLayerFilter,
	                        this->objectLayerPairFilter);
	const std::string questLog = TestKit::captureStderr([&game]() { TestKit::quickStartIntoStartDungeon(game); });

	EXPECT_EQ(questLog.find("Error: "), std::string::npos) << questLog;
	const MapDefinition &mapDef = game.gameState.getActiveMapDef();
	ASSERT_EQ(mapDef.getLevelCount(), 2) << questLog;
	const LevelDefinition &level = mapDef.getLevel(0);
	const LevelInfoDefinition &levelInfo = mapDef.getLevelInfoForLevel(0);

	// The level's X is the file's row, its Z the column.
	ASSERT_EQ(level.getLockPlacements().size(), 1u);
	ASSERT_EQ(levelInfo.getLockDefCount(), 1);
	const LockDefinition &lock = levelInfo.getLockDef(0);
	EXPECT_EQ(Int2(lock.z, lock.x), TestKit::CompleteInstallation::StartDungeonLockedDoor);
	EXPECT_EQ(lock.lockLevel, 1);

	using TextTrigger = std::pair<Int2, std::string>;
	using KeyTrigger = std::pair<Int2, int>;
	std::vector<TextTrigger> texts;
	std::vector<KeyTrigger> keys;
	for (int i = 0; i < levelInfo.getTriggerDefCount(); i++)
	{
		const VoxelTriggerDefinition &trigger = levelInfo.getTriggerDef(i);
		const Int2 point(trigger.z, trigger.x);
		if (trigger.keyID >= 0)
		{
			keys.emplace_back(point, trigger.keyID);
		}
		else
		{
			texts.emplace_back(point, trigger.text);
			EXPECT_TRUE(trigger.isSingleShot);
		}
	}

	EXPECT_EQ(texts, (std::vector<TextTrigger> { { TestKit::CompleteInstallation::StartDungeonTextTrigger,
	                                               std::string(TestKit::CompleteInstallation::StartDungeonText) + "\n" } }));
	EXPECT_EQ(keys, (std::vector<KeyTrigger> { { TestKit::CompleteInstallation::StartDungeonKeyTrigger, lock.keyID } }));
	EXPECT_EQ(level.getDoorPlacements().size(), 1u); // Both doors are of one definition.

	// The creature, the treasure pile and the key on its trigger, each where the layout puts it.
	std::vector<std::pair<EntityDefinitionType, Int2>> entities;
	for (const LevelEntityPlacementDefinition &placement : level.getEntityPlacements())
	{
		for (const Double2 &position : placement.positions)
		{
			entities.emplace_back(levelInfo.getEntityDef(placement.id).type,
			                      Int2(static_cast<int>(std::floor(position.y)), static_cast<int>(std::floor(position.x))));
		}
	}

	std::sort(entities.begin(), entities.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
	using TestKit::CompleteInstallation::StartDungeonCreature, TestKit::CompleteInstallation::StartDungeonLoot;
	EXPECT_EQ(entities, (std::vector<std::pair<EntityDefinitionType, Int2>> {
	                        { EntityDefinitionType::Enemy, StartDungeonCreature },
	                        { EntityDefinitionType::Item, TestKit::CompleteInstallation::StartDungeonKeyTrigger },
	                        { EntityDefinitionType::Container, StartDungeonLoot } }));

	// Level 0 goes up and down, level 1 only up, each stair where the layout puts it.
	using Stairs = std::pair<bool, Int2>;
	auto getStairs = [&mapDef](int levelIndex)
	{
		std::vector<Stairs> stairs;
		const LevelInfoDefinition &info = mapDef.getLevelInfoForLevel(levelIndex);
		for (const LevelTransitionPlacementDefinition &placement : mapDef.getLevel(levelIndex).getTransitionPlacements())
		{
			for (const Int3 &voxel : placement.voxels)
			{
				stairs.emplace_back(info.getTransitionDef(placement.id).isLevelUp, Int2(voxel.z, voxel.x));
			}
		}

		std::sort(stairs.begin(), stairs.end(), [](const Stairs &a, const Stairs &b) { return a.first < b.first; });
		return stairs;
	};

	using TestKit::CompleteInstallation::StartDungeonStairsDown, TestKit::CompleteInstallation::StartDungeonStairsUp;
	EXPECT_EQ(getStairs(0), (std::vector<Stairs> { { false, StartDungeonStairsDown }, { true, StartDungeonStairsUp } }));
	EXPECT_EQ(getStairs(1), (std::vector<Stairs> { { true, StartDungeonStairsDown } }));

	// The player starts in the middle of the start voxel, clear of the corridor's walls.
	const Int2 &start = TestKit::CompleteInstallation::StartDungeonStart;
	ASSERT_GE(mapDef.getStartPointCount(), 1);
	EXPECT_EQ(mapDef.getStartPoint(0), Double2(start.y + 0.5, start.x + 0.5));
}

// Each quick start of the main menu's test launcher, made as the player makes it (the quick start, the game world it
// opened standing a while, the pause menu and its New back to the main menu the next one is made from), runs without
// an error line: inside, the stand's two minutes bring the checks of the passing minutes, an encounter's among them.
// The exteriors reach every province (the centre through the imperial city, the others through the random draws, the
// animated distant land among them).
TEST_P(MakeInstallationQuickStartTest, EveryQuickStartStandsAWhileWithoutAnErrorLine)
{
	// The many frames are drawn quickly, and kindly to a busy machine: in a window of the original's size, by one thread.
	const auto [floppyVersion, group] = GetParam();
	ASSERT_NO_FATAL_FAILURE(this->bootEdition(floppyVersion, "[Graphics]\nScreenWidth=320\nScreenHeight=200\nRenderThreadsMode=0\n"));
	const std::vector<QuickStartChoice> choices = makeQuickStartChoices(group);

	// The quick start's game world stands through frames as long as the loop allows (1/15 s, 13 game seconds a
	// second). Inside, 150 of them pass 130 game seconds, from the quick start's 6:45 into 6:47: two minutes' checks.
	// Outside, where the checks come only at night (a city) or on the hour (the wilderness), 15 of them pass 13 seconds.
	const bool isExterior = group == QuickStartGroup::Exteriors;
	const int standFrames = isExterior ? 15 : 150;
	const int standMinutes = isExterior ? 0 : 2;
	const int framesPerStart = standFrames + 3;
	struct Reached
	{
		MapType mapType;
		int minutes;
		std::string context;
	};

	Game &game = *this->booted.game;
	TestKit::FakeFrameClock clock;
	std::vector<Reached> reached;
	std::set<int> provinces;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    this->booted.runFrames(static_cast<int>(choices.size() * framesPerStart) + 1, clock.makeHost(),
		                           [&](int frame, FrameStage stage)
		                           {
			                           const int index = (frame - 1) / framesPerStart;
			                           const int step = (frame - 1) % framesPerStart;
			                           if ((stage != FrameStage::Input) || (index >= static_cast<int>(choices.size())))
			                           {
				                           return;
			                           }

			                           if (step == 0)
			                           {
				                           if (index == 0)
				                           {
					                           game.setNextContext(MainMenuUI::ContextName);
					                           game.handleContextChanges();
				                           }

				                           selectQuickStart(game, choices[index]);
			                           }
			                           else if (step <= standFrames)
			                           {
				                           clock.now += FramePacer::MAX_DELTA_NANOSECONDS;
			                           }
			                           else if (step == (standFrames + 1))
			                           {
				                           const UiManager &uiManager = game.uiManager;
				                           reached.push_back({ game.gameState.getActiveMapDef().getMapType(),
				                                               game.gameState.getClock().minutes,
				                                               uiManager.getContext(uiManager.getTopMostActiveContext()).name });
				                           provinces.insert(game.gameState.getProvinceIndex());
				                           game.setNextContext(PauseMenuUI::ContextName);
			                           }
			                           else
			                           {
				                           PauseMenuUI::onNewGameButtonSelected(MouseButtonType::Left);
			                           }
		                           });
	    });

	EXPECT_EQ(findErrorLines(log), "");
	ASSERT_EQ(reached.size(), choices.size());
	for (size_t i = 0; i < choices.size(); i++)
	{
		const int testType = choices[i].testType;
		const MapType expectedMapType =
		    (testType == MainMenuUiModel::TestType_City)
		        ? MapType::City
		        : ((testType == MainMenuUiModel::TestType_Wilderness) ? MapType::Wilderness : MapType::Interior);
		SCOPED_TRACE(MainMenuUiModel::getSelectedTestName(game, testType, choices[i].testIndex, choices[i].testIndex2) + ", seed " +
		             std::to_string(choices[i].seed));
		EXPECT_EQ(reached[i].context, "GameWorld");
		EXPECT_EQ(reached[i].mapType, expectedMapType);
		EXPECT_EQ(reached[i].minutes, MainMenuUiController::QUICK_START_MINUTES + standMinutes);
	}

	if (group == QuickStartGroup::Exteriors)
	{
		EXPECT_EQ(provinces.size(), static_cast<size_t>(DovraLocationUtils::PROVINCE_COUNT));
	}
}

INSTANTIATE_TEST_SUITE_P(Groups, MakeInstallationQuickStartTest,
                         testing::Combine(testing::Bool(), testing::Values(QuickStartGroup::MainQuest, QuickStartGroup::InteriorsFirstHalf,
                                                                           QuickStartGroup::InteriorsSecondHalf, QuickStartGroup::Exteriors,
                                                                           QuickStartGroup::Dungeons)),
                         nameQuickStartGroup);

// Every conversation box and list of the shops, the temple, the tavern and the citizens, and the rumours of the
// citizens' and the tavern's boxes, each opened in a conversation with a citizen of a quick-started random city, run a
// frame without an error line.
TEST_P(MakeInstallationCommandTest, EveryConversationRunsWithoutAnErrorLine)
{
	ASSERT_NO_FATAL_FAILURE(this->boot());
	Game &game = *this->booted.game;
	auto talkToCitizen = [&game]() { return talkToFirstCitizen(game); };

	struct Conversation
	{
		std::string name;
		std::function<void()> open;
	};

	std::vector<Conversation> conversations;
	for (int type = static_cast<int>(ConversationMessageBoxType::NpcGeneral); type <= static_cast<int>(ConversationMessageBoxType::Temple);
	     type++)
	{
		const auto box = static_cast<ConversationMessageBoxType>(type);
		conversations.push_back({ GameWorldUI::getConversationMessageBoxTypeName(box), [box, &talkToCitizen]()
		                          {
			                          ASSERT_TRUE(talkToCitizen());
			                          GameWorldUI::showConversationMessageBox(box);
		                          } });
	}

	using Box = ConversationMessageBoxType;
	using List = ConversationListBoxType;
	for (const std::pair<Box, List> &boxAndList : ConversationLists)
	{
		const Box box = boxAndList.first;
		const List list = boxAndList.second;
		conversations.push_back({ "list " + std::to_string(static_cast<int>(list)), [box, list, &game, &talkToCitizen]()
		                          {
			                          ASSERT_TRUE(talkToCitizen());
			                          game.player.diseaseID = (list == List::TempleCure) ? 10 : game.player.diseaseID;
			                          GameWorldUI::showConversationMessageBox(box);
			                          GameWorldUI::showConversationListBox(list);
		                          } });
	}

	const std::pair<Box, UiButtonCallback> rumours[] = { { Box::NpcRumors, GameWorldUI::onNpcRumorsGeneralButtonSelected },
		                                                 { Box::NpcRumors, GameWorldUI::onNpcRumorsWorkButtonSelected },
		                                                 { Box::TavernRumors, GameWorldUI::onNpcTavernRumorsGeneralButtonSelected },
		                                                 { Box::TavernRumors, GameWorldUI::onNpcTavernRumorsWorkButtonSelected } };
	for (int i = 0; i < static_cast<int>(std::size(rumours)); i++)
	{
		const Box box = rumours[i].first;
		const UiButtonCallback button = rumours[i].second;
		conversations.push_back({ "rumour " + std::to_string(i), [box, button, &talkToCitizen]()
		                          {
			                          ASSERT_TRUE(talkToCitizen());
			                          GameWorldUI::showConversationMessageBox(box);
			                          button(MouseButtonType::Left);
		                          } });
	}

	// The quick start in frame 1, its game world from frame 2; from frame 3 each conversation: the frame the one before
	// ends (its pop-up first) and it opens in, and one that draws it.
	constexpr int firstConversationFrame = 3;
	constexpr int framesPerConversation = 2;
	int opened = 0;
	bool popUpOpen = false;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    const int frameCount = firstConversationFrame + static_cast<int>(conversations.size() * framesPerConversation) + 1;
		    runInQuickStartedCity(this->booted, frameCount,
		                          [&](int frame)
		                          {
			                          if (((frame - firstConversationFrame) % framesPerConversation) != 0)
			                          {
				                          return;
			                          }

			                          if (opened > 0)
			                          {
				                          if (popUpOpen)
				                          {
					                          game.uiManager.disableTopMostContext();
				                          }

				                          GameWorldUI::onCloseConversationButtonSelected(MouseButtonType::Left);
			                          }

			                          const int index = (frame - firstConversationFrame) / framesPerConversation;
			                          if (index < static_cast<int>(conversations.size()))
			                          {
				                          std::fprintf(stderr, "Conversation %s.\n", conversations[index].name.c_str());
				                          conversations[index].open();
				                          popUpOpen = conversations[index].name.starts_with("rumour");
				                          opened++;
			                          }
		                          });
	    });

	EXPECT_EQ(opened, static_cast<int>(conversations.size())) << log;
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
}

// The synthetic fonts are as tall as the original's, for which the layouts are made: TEENYFNT.DAT's 8 pixels fill the
// shops' lists 72 and 56 high with 9 and 7 rows, DOVRAFNT.DAT's 9 the where-is list's 81 and the drinks' 54, FONT_A.DAT's
// 11 the rooms' 44, CHARFNT.DAT's 8 with 3 between fit 10 rows in the inventory's 108, FONT_C.DAT's 14 stand on the
// shop's title strip 20 high and FONT_D.DAT's 7 fit the class description's 10 lines in its box. So each list of a
// citizen's conversation in a quick-started city shows whole rows, none cut by its edge, and the gold line under a
// shop's list shows whole.
TEST_P(MakeInstallationCommandTest, TheFontsAreAsTallAsTheListsAndTheGoldLineExpect)
{
	ASSERT_NO_FATAL_FAILURE(this->boot());
	const FontLibrary &fontLibrary = Singleton<FontLibrary>::getInstance();
	const std::pair<const char *, int> heights[] = { { DovraFontName::A, 11 },   { DovraFontName::Dovra, 9 }, { DovraFontName::B, 6 },
		                                             { DovraFontName::C, 14 },   { DovraFontName::Char, 8 },  { DovraFontName::D, 7 },
		                                             { DovraFontName::Four, 7 }, { DovraFontName::S, 5 },     { DovraFontName::Teeny, 8 } };
	for (const auto &[name, height] : heights)
	{
		int index = -1;
		ASSERT_TRUE(fontLibrary.tryGetDefinitionIndex(name, &index)) << name;
		EXPECT_EQ(fontLibrary.getDefinition(index).getCharacterHeight(), height) << name;
	}

	Game &game = *this->booted.game;
	std::vector<std::string> cut;
	int overflowing = 0;
	auto checkList = [&](ConversationListBoxType type)
	{
		const std::string name = "list " + std::to_string(static_cast<int>(type));
		const UiManager &uiManager = game.uiManager;
		const int listID = uiManager.getElementByName(GameWorldUI::ConversationListBoxName);
		const Rect list = uiManager.getTransformGlobalRect(listID);
		const int listBottom = list.y + list.height;
		for (int i = 0; i < uiManager.getListBoxItemCount(listID); i++)
		{
			const Rect row = uiManager.getListBoxItemGlobalRect(listID, i);
			overflowing += ((row.y + row.height) > listBottom) ? 1 : 0;
			if ((row.y < listBottom) && ((row.y + row.height) > listBottom))
			{
				cut.push_back(name + " row " + std::to_string(i));
			}
		}

		if (type != ConversationListBoxType::WhereIs)
		{
			const UiTextBox &goldLine = uiManager.getTextBox(uiManager.getElementByName(GameWorldUI::ConversationPlayerGoldTextBoxName));
			const FontDefinition &font = fontLibrary.getDefinition(goldLine.fontDefIndex);
			if ((TextRenderUtils::getLinePixelWidth(goldLine.text, font, nullptr) > goldLine.textureWidth) ||
			    (font.getCharacterHeight() > goldLine.textureHeight))
			{
				cut.push_back(name + " gold line \"" + goldLine.text + "\"");
			}
		}
	};

	int checked = 0;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    runInQuickStartedCity(this->booted, 4,
		                          [&](int frame)
		                          {
			                          if (frame != 3)
			                          {
				                          return;
			                          }

			                          game.player.diseaseID = 10; // So that the temple's cure has a row.
			                          for (const auto &[box, list] : ConversationLists)
			                          {
				                          if (!talkToFirstCitizen(game))
				                          {
					                          return;
				                          }

				                          GameWorldUI::showConversationMessageBox(box);
				                          GameWorldUI::showConversationListBox(list);
				                          checkList(list);
				                          GameWorldUI::onCloseConversationButtonSelected(MouseButtonType::Left);
				                          checked++;
			                          }
		                          });
	    });

	ASSERT_EQ(checked, static_cast<int>(std::size(ConversationLists))) << log;
	EXPECT_GT(overflowing, 0) << "No list has more rows than it shows.";
	EXPECT_EQ(cut, std::vector<std::string>());
}

namespace
{
	// The readers of texts, whose every value a player may be shown.
	bool isTextReader(ExeReader reader)
	{
		return (reader == ExeReader::String) || (reader == ExeReader::StringFixedLength) || (reader == ExeReader::StringArray) ||
		       (reader == ExeReader::StridedStrings);
	}

	// Which texels of a UI texture hold a colour, as the renderer holds them after the UI's last redraw.
	Buffer2D<bool> readUiInk(Renderer &renderer, int textureID)
	{
		Buffer2D<bool> ink;
		const LockedTexture locked = renderer.lockUiTexture(textureID);
		if (!locked.isValid())
		{
			ADD_FAILURE() << "Texture " << textureID << " can't be read.";
			return ink;
		}

		const Span2D<uint32_t> texels = locked.getTexels32();
		ink.init(locked.width, locked.height);
		for (int y = 0; y < locked.height; y++)
		{
			for (int x = 0; x < locked.width; x++)
			{
				ink.set(x, y, texels.get(x, y) != 0);
			}
		}

		renderer.unlockUiTexture(textureID);
		return ink;
	}

	// The same, for one line of text drawn alone at (x, y) in a texture of the size.
	Buffer2D<bool> drawInk(std::string_view line, const FontDefinition &font, int x, int y, int width, int height)
	{
		Buffer2D<uint32_t> texels(width, height);
		texels.fill(0);
		TextRenderUtils::drawTextLine(line, font, x, y, Color(255, 255, 255, 255), nullptr, nullptr, Span2D<uint32_t>(texels));
		Buffer2D<bool> ink(width, height);
		for (int row = 0; row < height; row++)
		{
			for (int column = 0; column < width; column++)
			{
				ink.set(column, row, texels.get(column, row) != 0);
			}
		}

		return ink;
	}

	// Each pair of the context's active text boxes whose boxes overlap (a label over its value), as "A over B".
	std::vector<std::string> findOverlappingTextBoxes(const UiManager &uiManager, const char *contextName)
	{
		std::vector<std::string> overlaps;
		const int contextID = uiManager.getContextByName(contextName);
		if (contextID < 0)
		{
			return { std::string("no context ") + contextName };
		}

		const std::vector<int> &ids = uiManager.getContext(contextID).textBoxElementIDs;
		for (size_t i = 0; i < ids.size(); i++)
		{
			for (size_t k = i + 1; k < ids.size(); k++)
			{
				const UiElement &first = uiManager.getElement(ids[i]);
				const UiElement &second = uiManager.getElement(ids[k]);
				const Rect a = uiManager.getTransformGlobalRect(ids[i]);
				const Rect b = uiManager.getTransformGlobalRect(ids[k]);
				const bool overlap =
				    (a.x < (b.x + b.width)) && (b.x < (a.x + a.width)) && (a.y < (b.y + b.height)) && (b.y < (a.y + a.height));
				if (first.active && second.active && overlap)
				{
					overlaps.push_back(std::string(contextName) + ": " + first.name + " over " + second.name);
				}
			}
		}

		return overlaps;
	}
} // namespace

// Every text of the executable has a value a player can see, in every list of every section (a list added later is
// held to it too): a blank class name is a row a player can pick, a blank lock message a click on a locked door that
// shows nothing. A text read with its length is a text, not the kit's reader pattern of a line break and a zero byte.
TEST_P(MakeInstallationCommandTest, EveryTextOfTheExecutableHasAValue)
{
	ASSERT_NO_FATAL_FAILURE(this->boot());
	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	std::vector<std::string> faults;
	int checked = 0;
	for (const ExeSectionInfo &section : ExeData::getLayout())
	{
		for (const ExeKeyInfo &info : section.keys)
		{
			ExeFieldValue value;
			if (!isTextReader(info.reader) || !exeData.tryDescribe(section.name, info.key, &value))
			{
				continue;
			}

			for (size_t i = 0; i < value.strings.size(); i++)
			{
				const std::string &text = value.strings[i];
				const std::string name = std::string(section.name) + "." + info.key + "[" + std::to_string(i) + "] \"" + text + "\"";
				if (text.find_first_not_of(' ') == std::string::npos)
				{
					faults.push_back(name + " is blank");
				}
				else if ((text.find('\0') != std::string::npos) || (text.back() == '\n'))
				{
					faults.push_back(name + " holds a zero byte or ends its line");
				}

				checked++;
			}
		}
	}

	EXPECT_GT(checked, 900);
	EXPECT_EQ(faults, std::vector<std::string>());
}

namespace
{
	// An executable text the program fills with values: the directives it fills, in the order it fills them, and
	// whether it fills every occurrence of each (else the first one after the previous directive).
	struct FilledExeText
	{
		const char *section;
		const char *key;
		int index; // The text's index in its list; 0 for a key of one text.
		std::vector<std::string> directives;
		bool everyOccurrence = false;
	};

	const FilledExeText FilledExeTexts[] = {
		{ "Camping", "SingularHourRemaining", 0, { "%u" } },
		{ "Camping", "PluralHoursRemaining", 0, { "%u" } },
		{ "Camping", "SingularHourPassed", 0, { "%u" } },
		{ "Camping", "PluralHoursPassed", 0, { "%u" } },
		{ "CharacterCreation", "ChooseName", 0, { "%s" }, true },
		{ "CharacterCreation", "ChooseRace", 0, { "%s", "%s" } },
		{ "CharacterCreation", "ConfirmRace", 0, { "%s", "%s" } },
		{ "CharacterCreation", "ConfirmedRace1", 0, { "%s", "%s", "%s", "%s" } },
		{ "CharacterCreation", "ConfirmedRace3", 0, { "%s", "%s" } },
		{ "CityGeneration", "CityTemplateFilenames", 0, { "%d" }, true },
		{ "CityGeneration", "CityTemplateFilenames", 1, { "%d" }, true },
		{ "CityGeneration", "CityTemplateFilenames", 2, { "%d" }, true },
		{ "CityGeneration", "CityTemplateFilenames", 3, { "%d" }, true },
		{ "CityGeneration", "CityTemplateFilenames", 4, { "%d" }, true },
		{ "CityGeneration", "CityTemplateFilenames", 5, { "%d" }, true },
		{ "Equipment", "DropItem", 0, { "%s" } },
		{ "Equipment", "AlreadyEquippedItem", 0, { "%s" } },
		{ "Equipment", "ClassForbiddenItem", 0, { "%s" } },
		{ "Equipment", "ItemDetailCondition", 0, { "%s" } },
		{ "Equipment", "ItemDetailWeapon", 0, { "%d", "%d" } },
		{ "Equipment", "ItemDetailArmor", 0, { "%d" } },
		{ "Equipment", "ItemDetailArmorNoWeight", 0, { "%d" } },
		{ "Equipment", "ItemDetailChargesLeft", 0, { "%d" } },
		{ "Equipment", "ItemDetailStatBonus", 0, { "%d", "%s" } },
		{ "Items", "BagOfGoldPieces", 0, { "%u" } },
		{ "Services", "EquipmentStealSuccess", 0, { "%s" }, true },
		{ "Services", "TavernSneakIntoRoomSuccessful", 0, { "%s" } },
		{ "Services", "TavernRoomRented", 0, { "%s" } },
		{ "Services", "TavernConsumeDrink", 0, { "%s" }, true },
		{ "Services", "TempleReceiveCuring", 0, { "%s" } },
		{ "Services", "TempleReceiveHealing", 0, { "%s" } },
		{ "Services", "TemplePlayerIsFullHealth", 0, { "%s" } },
		{ "Services", "TemplePlayerIsNotDiseased", 0, { "%s" } },
		{ "Status", "PopUp", 0, { "%s", "%s", "%s", "%d", "%d" } },
		{ "Status", "Date", 0, { "%s", "%u%s", "%s", "%d" } },
		{ "Status", "Disease", 0, { "%s" } },
		{ "Status", "Effect", 0, { "%s" } },
		{ "Status", "KeyPickedUp", 0, { "%s" } },
		{ "Status", "DoorUnlockedWithKey", 0, { "%s" } },
		{ "Status", "EnemyCorpseEmptyInventory", 0, { "%s" } },
		{ "Status", "EnemyCorpseGold", 0, { "%u" } },
		{ "Status", "CitizenCorpseGold", 0, { "%d" } },
		{ "Travel", "LocationFormatTexts", 0, { "%s", "%s" } },
		{ "Travel", "LocationFormatTexts", 1, { "%s", "%s" } },
		{ "Travel", "LocationFormatTexts", 2, { "%s", "%s", "%s" } },
		{ "Travel", "DayPrediction", 1, { "%d" } },
		{ "Travel", "DistancePrediction", 0, { "%d" } },
		{ "Travel", "AlreadyAtDestination", 0, { "%s" } },
		{ "Travel", "ArrivalPopUpDays", 0, { "%d" } },
		{ "UI", "CurrentWorldPosition", 0, { "%d", "%d" } },
		{ "UI", "InspectedEntityName", 0, { "%s" } },
	};

	// What is wrong with the text as the program fills it: a directive it fills that the text lacks, or a directive left
	// in the text after filling, which a player would see in place of a value. Empty when nothing is.
	std::string findFillFault(const std::string &text, const FilledExeText &filled)
	{
		constexpr const char *value = "1";
		std::string result = text;
		size_t position = 0;
		for (const std::string &directive : filled.directives)
		{
			const size_t found = result.find(directive, position);
			if (found == std::string::npos)
			{
				return "lacks " + directive + ((position > 0) ? " after the directives before it" : "");
			}

			result.replace(found, directive.size(), value);
			position = found + 1;
			if (filled.everyOccurrence)
			{
				result = String::replace(result, directive, value);
			}
		}

		const size_t left = result.find('%');
		return (left == std::string::npos) ? std::string() : "keeps \"" + result.substr(left, 2) + "\", which nothing fills";
	}
} // namespace

// Every text of the executable that the program fills with values holds the directives it fills, in that order, and no
// other: a text without them shows its placeholder where the journey's days, a price or a name belong.
TEST_P(MakeInstallationCommandTest, EveryFilledTextOfTheExecutableHoldsItsDirectives)
{
	ASSERT_NO_FATAL_FAILURE(this->boot());
	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	std::vector<std::string> faults;
	for (const FilledExeText &filled : FilledExeTexts)
	{
		const std::string name = std::string(filled.section) + "." + filled.key + "[" + std::to_string(filled.index) + "]";
		ExeFieldValue value;
		if (!exeData.tryDescribe(filled.section, filled.key, &value) || (filled.index >= static_cast<int>(value.strings.size())))
		{
			faults.push_back(name + " isn't a text of the executable");
			continue;
		}

		const std::string &text = value.strings[static_cast<size_t>(filled.index)];
		const std::string fault = findFillFault(text, filled);
		if (!fault.empty())
		{
			faults.push_back(name + " \"" + String::replace(text, '\r', '|') + "\" " + fault);
		}
	}

	EXPECT_EQ(faults, std::vector<std::string>());
}

namespace
{
	// How the program shows a text of the executable, and so what it must hold. The texts past Sentence are shown unfilled,
	// so that a directive or a dialogue code in one would show as it is.
	enum class Shown
	{
		Name,       // A name or a few words, alone or inside another text: letters, spaces, apostrophes, hyphens, commas.
		Sentence,   // Words and the marks of a sentence, filled, its line breaks where the screen takes them.
		Line,       // One line as it stands: a line break would be cut off, or a '\r' run two words together.
		Raw,        // As it stands: a '\n' breaks the line, a '\r' shows nothing and runs two words together.
		EndedLine,  // One line ended by a '\r', which the screen drops.
		EndedLines, // Lines parted by '\r's, which the screen turns into line breaks, ended by one that it drops.
	};

	struct PlayerReadText
	{
		const char *section;
		const char *key;
		Shown shown;
	};

	// Every text of the executable that the program shows a player, alone or inside another one, and how it shows it:
	// the menus (the conversation boxes and the camp box), the pop-ups, the action texts, the lists' rows, the screens'
	// texts and the names put together into others (a building's from its prefix and suffix, an item's from its
	// material and kind).
	const PlayerReadText PlayerReadTexts[] = {
		{ "Calendar", "MonthNames", Shown::Name },
		{ "Calendar", "TimesOfDay", Shown::Name },
		{ "Calendar", "WeekdayNames", Shown::Name },
		{ "Camping", "SingularHourPassed", Shown::Sentence },
		{ "Camping", "PluralHoursPassed", Shown::Sentence },
		{ "Camping", "SingularHourRemaining", Shown::Sentence },
		{ "Camping", "PluralHoursRemaining", Shown::Sentence },
		{ "Camping", "ModalTitle", Shown::EndedLine },
		{ "Camping", "ModalRestManualHours", Shown::EndedLine },
		{ "Camping", "ModalRestUntilHealed", Shown::EndedLine },
		{ "Camping", "HoursToRest", Shown::Line },
		{ "Camping", "DoneRestingHealed", Shown::Raw },
		{ "Camping", "DoneRestingWakeUp", Shown::Raw },
		{ "Camping", "EnemiesNearbyBeforeResting", Shown::Raw },
		{ "Camping", "EnemiesNearbyAfterResting", Shown::Raw },
		{ "Camping", "AlreadyFullyRested", Shown::Raw },
		{ "Camping", "CampingNotAllowed", Shown::Raw },
		{ "Camping", "TavernBedNotRented", Shown::Raw },
		{ "CharacterClasses", "ClassNames", Shown::Name },
		{ "CharacterClasses", "PreferredAttributes", Shown::Name },
		{ "CharacterCreation", "ChooseClassCreation", Shown::Sentence },
		{ "CharacterCreation", "ChooseClassCreationGenerate", Shown::Sentence },
		{ "CharacterCreation", "ChooseClassCreationSelect", Shown::Sentence },
		{ "CharacterCreation", "ChooseClassList", Shown::Sentence },
		{ "CharacterCreation", "ChooseName", Shown::Sentence },
		{ "CharacterCreation", "ChooseGender", Shown::Sentence },
		{ "CharacterCreation", "ChooseGenderMale", Shown::Sentence },
		{ "CharacterCreation", "ChooseGenderFemale", Shown::Sentence },
		{ "CharacterCreation", "ChooseRace", Shown::Sentence },
		{ "CharacterCreation", "ConfirmRace", Shown::Sentence },
		{ "CharacterCreation", "ConfirmedRace1", Shown::Sentence },
		{ "CharacterCreation", "ConfirmedRace2", Shown::Sentence },
		{ "CharacterCreation", "ConfirmedRace3", Shown::Sentence },
		{ "CharacterCreation", "ConfirmedRace4", Shown::Sentence },
		{ "CharacterCreation", "DistributeClassPoints", Shown::Sentence },
		{ "CharacterCreation", "ChooseAttributes", Shown::Sentence },
		{ "CharacterCreation", "ChooseAttributesSave", Shown::Sentence },
		{ "CharacterCreation", "ChooseAttributesReroll", Shown::Sentence },
		{ "CharacterCreation", "ChooseAttributesBonusPointsRemaining", Shown::Raw },
		{ "CharacterCreation", "ChooseAppearance", Shown::Sentence },
		{ "CityGeneration", "TavernPrefixes", Shown::Name },
		{ "CityGeneration", "TavernMarineSuffixes", Shown::Name },
		{ "CityGeneration", "TavernSuffixes", Shown::Name },
		{ "CityGeneration", "TemplePrefixes", Shown::Name },
		{ "CityGeneration", "Temple1Suffixes", Shown::Name },
		{ "CityGeneration", "Temple2Suffixes", Shown::Name },
		{ "CityGeneration", "Temple3Suffixes", Shown::Name },
		{ "CityGeneration", "EquipmentPrefixes", Shown::Name },
		{ "CityGeneration", "EquipmentSuffixes", Shown::Name },
		{ "CityGeneration", "MagesGuildMenuName", Shown::Name },
		{ "Dialogue", "NeighborWarPeace", Shown::Name },
		{ "Dialogue", "SubjectPronouns", Shown::Name },
		{ "Dialogue", "ObjectPronouns", Shown::Name },
		{ "Dialogue", "PossessivePronouns", Shown::Name },
		{ "Dialogue", "CardinalDirections", Shown::Name },
		{ "Dialogue", "DirectionIsCityOnly", Shown::Raw },
		{ "Entities", "AttributeNames", Shown::Name },
		{ "Entities", "CreatureNames", Shown::Name },
		{ "Entities", "FinalBossName", Shown::Name },
		{ "Equipment", "MaterialNames", Shown::Name },
		{ "Equipment", "ItemConditionNames", Shown::Name },
		{ "Equipment", "ArmorNames", Shown::Name },
		{ "Equipment", "PlateArmorNames", Shown::Name },
		{ "Equipment", "ChainArmorNames", Shown::Name },
		{ "Equipment", "LeatherArmorNames", Shown::Name },
		{ "Equipment", "WeaponNames", Shown::Name },
		{ "Equipment", "SpellcastingItemNames", Shown::Name },
		{ "Equipment", "SpellcastingItemAttackSpellNames", Shown::Name },
		{ "Equipment", "SpellcastingItemDefensiveSpellNames", Shown::Name },
		{ "Equipment", "SpellcastingItemMiscSpellNames", Shown::Name },
		{ "Equipment", "EnhancementItemNames", Shown::Name },
		{ "Equipment", "EnhancementItemAttributeNames", Shown::Name },
		{ "Equipment", "PotionNames", Shown::Name },
		{ "Equipment", "UnidentifiedPotionName", Shown::Name },
		{ "Equipment", "BodyPartNames", Shown::Name },
		{ "Equipment", "DropItem", Shown::Sentence },
		{ "Equipment", "DropItemPermanent", Shown::Sentence },
		{ "Equipment", "DropItemNoRoom", Shown::Sentence },
		{ "Equipment", "DropItemNotDroppable", Shown::Sentence },
		{ "Equipment", "AlreadyEquippedItem", Shown::Sentence },
		{ "Equipment", "UnequippableItem", Shown::Sentence },
		{ "Equipment", "ClassForbiddenItem", Shown::Sentence },
		{ "Equipment", "ItemDetailCondition", Shown::Sentence },
		{ "Equipment", "ItemDetailWeapon", Shown::Sentence },
		{ "Equipment", "ItemDetailArmor", Shown::Sentence },
		{ "Equipment", "ItemDetailArmorNoWeight", Shown::Sentence },
		{ "Equipment", "ItemDetailChargesLeft", Shown::Sentence },
		{ "Equipment", "ItemDetailStatBonus", Shown::Sentence },
		{ "Equipment", "ItemDetailPotion", Shown::Sentence },
		{ "Items", "GoldPiece", Shown::Name },
		{ "Items", "BagOfGoldPieces", Shown::Sentence },
		{ "Locations", "CharCreationProvinceNames", Shown::Name },
		{ "Locations", "LocationTypes", Shown::Name },
		{ "Locations", "LocationTypesLowercase", Shown::Name },
		{ "Locations", "StartDungeonName", Shown::Name },
		{ "Locations", "RulerTitles", Shown::Name },
		{ "Locations", "CenterProvinceRulerName", Shown::Name },
		{ "Logbook", "IsEmpty", Shown::Raw },
		{ "Quests", "MainQuestItemNames", Shown::Name },
		{ "Races", "SingularNames", Shown::Name },
		{ "Races", "PluralNames", Shown::Name },
		{ "Services", "PalaceClosedAtNight", Shown::Raw },
		{ "Services", "EquipmentModalTitle", Shown::Line },
		{ "Services", "EquipmentModalBuy", Shown::Line },
		{ "Services", "EquipmentModalSell", Shown::Line },
		{ "Services", "EquipmentModalRepair", Shown::Line },
		{ "Services", "EquipmentModalSteal", Shown::Line },
		{ "Services", "EquipmentModalExit", Shown::Line },
		{ "Services", "EquipmentBuyModalTitle", Shown::Line },
		{ "Services", "EquipmentBuyModalWeapons", Shown::Line },
		{ "Services", "EquipmentBuyModalArmor", Shown::Line },
		{ "Services", "EquipmentStealSuccess", Shown::Sentence },
		{ "Services", "MagesGuildModalTitle", Shown::Line },
		{ "Services", "MagesGuildModalBuy", Shown::Line },
		{ "Services", "MagesGuildModalDetectMagic", Shown::Line },
		{ "Services", "MagesGuildModalSpellmaker", Shown::Line },
		{ "Services", "MagesGuildModalSteal", Shown::Line },
		{ "Services", "MagesGuildModalExit", Shown::Line },
		{ "Services", "MagesGuildPickItemModalTitle", Shown::Line },
		{ "Services", "MagesGuildPickItemModalPotions", Shown::Line },
		{ "Services", "MagesGuildPickItemModalMagicItems", Shown::Line },
		{ "Services", "MagesGuildPickItemModalSpells", Shown::Line },
		{ "Services", "TavernModalTitle", Shown::Line },
		{ "Services", "TavernModalBuyDrinks", Shown::Line },
		{ "Services", "TavernModalGetARoom", Shown::Line },
		{ "Services", "TavernModalSneakIntoARoom", Shown::Line },
		{ "Services", "TavernModalRumors", Shown::Line },
		{ "Services", "TavernModalExit", Shown::Line },
		{ "Services", "TavernDrinks", Shown::Name },
		{ "Services", "TavernRoomTypes", Shown::Name },
		{ "Services", "TavernSneakIntoRoomUnsuccessful", Shown::Sentence },
		{ "Services", "TavernSneakIntoRoomSuccessful", Shown::Sentence },
		{ "Services", "TavernRoomRented", Shown::Sentence },
		{ "Services", "TavernConsumeDrink", Shown::Sentence },
		{ "Services", "TempleModalTitle", Shown::Line },
		{ "Services", "TempleModalBless", Shown::Line },
		{ "Services", "TempleModalCure", Shown::Line },
		{ "Services", "TempleModalHeal", Shown::Line },
		{ "Services", "TempleModalExit", Shown::Line },
		{ "Services", "TempleReceiveBlessing", Shown::Sentence },
		{ "Services", "TempleReceiveCuring", Shown::Sentence },
		{ "Services", "TempleReceiveHealing", Shown::Sentence },
		{ "Services", "TemplePlayerIsFullHealth", Shown::Sentence },
		{ "Services", "TemplePlayerIsNotDiseased", Shown::Sentence },
		{ "Services", "CitizenModalTitle", Shown::Line },
		{ "Services", "CitizenModalWhoAreYou", Shown::Line },
		{ "Services", "CitizenModalWhereIs", Shown::Line },
		{ "Services", "CitizenModalRumors", Shown::Line },
		{ "Services", "CitizenModalExit", Shown::Line },
		{ "Services", "CitizenRumorsModalTitle", Shown::Line },
		{ "Services", "CitizenRumorsModalGeneral", Shown::Line },
		{ "Services", "CitizenRumorsModalWork", Shown::Line },
		{ "Services", "CitizenRumorsModalWorkAskOutside", Shown::Raw },
		{ "Services", "CitizenRumorsModalWorkAskInTown", Shown::Raw },
		{ "Services", "CitizenWhereIsOptionsCity", Shown::Name },
		{ "Services", "CitizenWhereIsOptionsWilderness", Shown::Name },
		{ "Services", "PlayerGoldRemaining", Shown::Sentence },
		{ "Status", "PopUp", Shown::Sentence },
		{ "Status", "Date", Shown::Sentence },
		{ "Status", "Disease", Shown::Sentence },
		{ "Status", "DiseaseNames", Shown::Name },
		{ "Status", "Effect", Shown::Sentence },
		{ "Status", "EffectsList", Shown::Name },
		{ "Status", "EffectNames", Shown::Name },
		{ "Status", "KeyNames", Shown::Name },
		{ "Status", "KeyPickedUp", Shown::Sentence },
		{ "Status", "DoorUnlockedWithKey", Shown::Sentence },
		{ "Status", "LockDifficultyMessages", Shown::Line },
		{ "Status", "StaminaExhaustedRecover", Shown::Sentence },
		{ "Status", "StaminaExhaustedDeath", Shown::Sentence },
		{ "Status", "StaminaDrowning", Shown::Sentence },
		{ "Status", "StaminaDrowningParalyzed", Shown::Sentence },
		{ "Status", "EnemyCorpseEmptyInventory", Shown::Sentence },
		{ "Status", "EnemyCorpseGold", Shown::Sentence },
		{ "Status", "CitizenCorpseGold", Shown::Sentence },
		{ "Status", "ReadyToLevelUp", Shown::Raw },
		{ "Thieving", "ThievingInteractionType", Shown::Line },
		{ "Thieving", "ThievingSuccess", Shown::Line },
		{ "Thieving", "ThievingSuccessChest", Shown::Line },
		{ "Thieving", "ThievingFailure", Shown::Line },
		{ "Thieving", "ThievingFailureChest", Shown::Line },
		{ "Travel", "LocationFormatTexts", Shown::Sentence },
		{ "Travel", "DayPrediction", Shown::Sentence },
		{ "Travel", "DistancePrediction", Shown::Sentence },
		{ "Travel", "ArrivalDatePrediction", Shown::Sentence },
		{ "Travel", "AlreadyAtDestination", Shown::Sentence },
		{ "Travel", "NoDestination", Shown::EndedLines },
		{ "Travel", "DiseaseRiskOfDeath", Shown::EndedLines },
		{ "Travel", "DiseaseRiskOfDeathYes", Shown::Sentence },
		{ "Travel", "DiseaseRiskOfDeathNo", Shown::Sentence },
		{ "Travel", "ArrivalPopUpLocation", Shown::Sentence },
		{ "Travel", "ArrivalPopUpDate", Shown::Sentence },
		{ "Travel", "ArrivalPopUpDays", Shown::Sentence },
		{ "Travel", "ArrivalCenterProvinceLocation", Shown::Sentence },
		{ "Travel", "SearchTitleText", Shown::Line },
		{ "Travel", "NotAllowedToTravel", Shown::Raw },
		{ "Travel", "NotSafeToTravel", Shown::Raw },
		{ "UI", "CurrentWorldPosition", Shown::Sentence },
		{ "UI", "InspectedEntityName", Shown::Sentence },
	};

	// The texts of the executable that no player reads: the names of files, and the texts the program never reads.
	const std::pair<const char *, const char *> UnreadTexts[] = {
		{ "Calendar", "HolidayNames" },
		{ "Camping", "DoneRestingTimesUp" },
		{ "CharacterCreation", "ClassQuestionsIntro" },
		{ "CharacterCreation", "SuggestedClass" },
		{ "CityGeneration", "CityTemplateFilenames" },
		{ "Entities", "CreatureSoundNames" },
		{ "Entities", "CreatureAnimationFilenames" },
		{ "Entities", "MaleCitizenAnimationFilenames" },
		{ "Entities", "FemaleCitizenAnimationFilenames" },
		{ "Entities", "HumanFilenameTypes" },
		{ "Entities", "HumanFilenameTemplates" },
		{ "Entities", "CFAHumansWithWeaponAnimations" },
		{ "Entities", "CFAWeaponAnimations" },
		{ "Entities", "EffectAnimations" },
		{ "Equipment", "ArmorEnchantmentNames" },
		{ "Equipment", "WeaponEnchantmentNames" },
		{ "Equipment", "WeaponAnimationFilenames" },
		{ "Equipment", "DropItemRequiredByQuest" },
		{ "Equipment", "ItemDetailWeight" },
		{ "Equipment", "ItemDetailUsesLeft" },
		{ "Equipment", "StaffPieceCount" },
		{ "Locations", "ProvinceNames" },
		{ "Locations", "ProvinceImgFilenames" },
		{ "Locations", "MenuMifPrefixes" },
		{ "Locations", "CenterProvinceCityMifName" },
		{ "Locations", "StartDungeonMifName" },
		{ "Locations", "FinalDungeonMifName" },
		{ "Locations", "DistantMountainFilenames" },
		{ "Locations", "AnimDistantMountainFilenames" },
		{ "Locations", "CloudFilename" },
		{ "Locations", "SunFilename" },
		{ "Locations", "MoonFilenames" },
		{ "Locations", "StarFilename" },
		{ "Quests", "StaffPieces" },
		{ "Services", "EquipmentItemEquippedWhenSelling" },
		{ "Services", "EquipmentItemEquippedWhenSellingYes" },
		{ "Services", "EquipmentItemEquippedWhenSellingNo" },
		{ "Services", "MagesGuildItemAlreadyIdentified" },
		{ "Services", "MagesGuildItemIdentifyCost" },
		{ "Services", "TavernRoomsAvailable" },
		{ "Services", "TavernRoomRentNumberOfDays" },
		{ "Services", "TavernRoomRentalCost" },
		{ "Services", "TavernRoomRentedRemainingHours" },
		{ "Services", "TavernFreeRoom" },
		{ "Services", "TempleDonationAmount" },
		{ "Services", "TempleServiceCost" },
		{ "Status", "Fortify" },
		{ "Travel", "StaffDungeonSplashes" },
		{ "Travel", "NotAllowedToTravelInBoat" },
	};

	// Each on a line of its own: a long list shows whole, as a container's printout doesn't.
	std::string joinLines(const std::vector<std::string> &lines)
	{
		std::string text;
		for (const std::string &line : lines)
		{
			text += line + "\n";
		}

		return text;
	}

	// What keeps the text from showing as the program shows it; empty when nothing does.
	std::string findShownTextFault(const std::string &text, Shown shown)
	{
		if (shown == Shown::Name)
		{
			return TestKit::findNameFault(text);
		}

		const std::string fault = TestKit::findTextFault(text);
		if (!fault.empty())
		{
			return fault;
		}

		if ((shown != Shown::Sentence) && (text.find('%') != std::string::npos))
		{
			return "holds a '%', which nothing fills";
		}

		const bool hasReturn = text.find('\r') != std::string::npos;
		const bool hasLineFeed = text.find('\n') != std::string::npos;
		const bool endsInReturn = !text.empty() && (text.back() == '\r');
		switch (shown)
		{
		case Shown::Line:
			return (hasReturn || hasLineFeed) ? "breaks the line it shows on" : std::string();
		case Shown::Raw:
			return hasReturn ? "holds a '\\r', which runs its words together" : std::string();
		case Shown::EndedLine:
			return (!endsInReturn || (std::count(text.begin(), text.end(), '\r') > 1) || hasLineFeed)
			           ? "isn't one line ended by the '\\r' the screen drops"
			           : std::string();
		case Shown::EndedLines:
			return (!endsInReturn || hasLineFeed) ? "isn't lines ended by the '\\r' the screen drops" : std::string();
		default:
			return std::string();
		}
	}
} // namespace

// Every text of the executable that a player reads reads as a game's: names made of words, not the kit's placeholder
// that names its key (a tavern's entrance that reads "TavernPrefixes[3] TavernSuffixes[22]", a store's menu titled
// "Services.EquipmentModalTitle"), sentences made of words, and line breaks where the program makes lines of them.
// A temple's name is its prefix and suffix run together, so each prefix ends in the space that parts them. Every text
// of the executable is either read or named among those no player reads, so that a text added later is sorted too.
TEST_P(MakeInstallationCommandTest, EveryTextAPlayerReadsIsMadeOfWords)
{
	ASSERT_NO_FATAL_FAILURE(this->boot());
	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	std::vector<std::string> faults;
	for (const PlayerReadText &read : PlayerReadTexts)
	{
		const std::string name = std::string(read.section) + "." + read.key;
		ExeFieldValue value;
		if (!exeData.tryDescribe(read.section, read.key, &value) || value.strings.empty())
		{
			faults.push_back(name + " isn't a text of the executable");
			continue;
		}

		// One line a key: how many of its texts don't read, and the first of them.
		std::string firstFault;
		int faultCount = 0;
		for (size_t i = 0; i < value.strings.size(); i++)
		{
			const std::string &text = value.strings[i];
			const std::string fault = findShownTextFault(text, read.shown);
			if (firstFault.empty() && !fault.empty())
			{
				// A name's fault quotes it already.
				const std::string shownText = String::replace(String::replace(text, '\r', '|'), '\n', '/');
				firstFault = "[" + std::to_string(i) + "] " + ((read.shown == Shown::Name) ? "" : ("\"" + shownText + "\" ")) + fault;
			}

			faultCount += fault.empty() ? 0 : 1;
		}

		if (faultCount > 0)
		{
			faults.push_back(name + ": " + std::to_string(faultCount) + " of " + std::to_string(value.strings.size()) + ", first " +
			                 firstFault);
		}
	}

	for (const std::string &prefix : exeData.cityGeneration.templePrefixes)
	{
		if (!prefix.ends_with(' '))
		{
			faults.push_back("CityGeneration.TemplePrefixes \"" + prefix + "\" runs into its suffix");
		}
	}

	std::set<std::pair<std::string, std::string>> sorted(std::begin(UnreadTexts), std::end(UnreadTexts));
	for (const PlayerReadText &read : PlayerReadTexts)
	{
		sorted.emplace(read.section, read.key);
	}

	for (const ExeSectionInfo &section : ExeData::getLayout())
	{
		for (const ExeKeyInfo &info : section.keys)
		{
			if (isTextReader(info.reader) && !sorted.contains({ section.name, info.key }))
			{
				faults.push_back(std::string(section.name) + "." + info.key + " is neither read nor named unread");
			}
		}
	}

	EXPECT_TRUE(faults.empty()) << joinLines(faults);
}

// The names the program makes of the name chunks for people of every race, men and women (a citizen's, a ruler's, a
// tavern keeper's), are made of words, each beginning with a capital: not of the chunks' codes ("c35n2c36n0").
TEST_P(MakeInstallationCommandTest, EveryGeneratedNameIsMadeOfWords)
{
	ASSERT_NO_FATAL_FAILURE(this->boot());
	const TextAssetLibrary &textAssetLibrary = TextAssetLibrary::getInstance();
	constexpr int seedCount = 16;
	std::vector<std::string> faults;
	int named = 0;
	for (int raceID = 0; raceID < NameRules::RACE_COUNT; raceID++)
	{
		for (const bool isMale : { true, false })
		{
			// One line a race and gender: how many of its names don't read, and the first of them.
			std::string firstFault;
			int faultCount = 0;
			for (uint32_t seed = 0; seed < static_cast<uint32_t>(seedCount); seed++)
			{
				DovraRandom random((seed * 7919) + 1);
				const std::string name = textAssetLibrary.generateNpcName(raceID, isMale, random);
				std::string fault = TestKit::findNameFault(name);
				for (size_t i = 0; fault.empty() && (i < name.size()); i++)
				{
					const bool startsWord = (i == 0) || (name[i - 1] == ' ');
					fault = (startsWord && (std::isupper(static_cast<unsigned char>(name[i])) == 0))
					            ? ("\"" + name + "\" has a word without its capital")
					            : "";
				}

				firstFault = (firstFault.empty() && !fault.empty()) ? fault : firstFault;
				faultCount += fault.empty() ? 0 : 1;
				named++;
			}

			if (faultCount > 0)
			{
				faults.push_back("race " + std::to_string(raceID) + (isMale ? ", men: " : ", women: ") + std::to_string(faultCount) +
				                 " of " + std::to_string(seedCount) + ", first " + firstFault);
			}
		}
	}

	EXPECT_EQ(named, NameRules::RACE_COUNT * 2 * seedCount);
	EXPECT_TRUE(faults.empty()) << joinLines(faults);
}

namespace
{
	// What keeps a text box's text from showing whole inside the box drawn behind it, on the screen: a text wider or taller
	// than its texture (cut off), a text box reaching past the box, or a box past the screen. Empty when nothing does.
	std::string findTextOutsideItsBox(const UiManager &uiManager, const std::string &textBoxName, const std::string &boxName)
	{
		const int textBoxID = uiManager.getElementByName(textBoxName.c_str());
		const int boxID = uiManager.getElementByName(boxName.c_str());
		if ((textBoxID < 0) || (boxID < 0))
		{
			return "no " + textBoxName + " or " + boxName;
		}

		const UiTextBox &textBox = uiManager.getTextBox(textBoxID);
		const FontDefinition &font = Singleton<FontLibrary>::getInstance().getDefinition(textBox.fontDefIndex);
		const TextRenderTextureGenInfo drawn = TextRenderUtils::makeTextureGenInfo(
		    textBox.text, font, textBox.shadow.has_value() ? &*textBox.shadow : nullptr, textBox.lineSpacing);
		const Rect text = uiManager.getTransformGlobalRect(textBoxID);
		const Rect box = uiManager.getTransformGlobalRect(boxID);
		const auto isInside = [](const Rect &inner, const Rect &outer)
		{
			return (inner.x >= outer.x) && (inner.y >= outer.y) && ((inner.x + inner.width) <= (outer.x + outer.width)) &&
			       ((inner.y + inner.height) <= (outer.y + outer.height));
		};

		const std::string quoted = "\"" + String::replace(textBox.text, '\n', '/') + "\"";
		if ((drawn.width > textBox.textureWidth) || (drawn.height > textBox.textureHeight))
		{
			return quoted + " is " + std::to_string(drawn.width) + " x " + std::to_string(drawn.height) + " in a text box of " +
			       std::to_string(textBox.textureWidth) + " x " + std::to_string(textBox.textureHeight);
		}

		if (!isInside(text, box))
		{
			return quoted + " reaches past its box " + boxName;
		}

		return isInside(box, Rect(0, 0, 320, 200)) ? std::string() : (quoted + "'s box " + boxName + " reaches past the screen");
	}
} // namespace

// Every menu and pop-up of the game world shows its texts whole inside the box behind them, on the screen: the title
// and options of each conversation box, the camp box's, the hours prompt, each pop-up of resting, camping, the palace,
// a new level, travel refused and the where-is answers, and each action text of thieving and of a lock's difficulty.
TEST_P(MakeInstallationCommandTest, EveryMenuAndPopUpShowsItsTextsInsideItsBox)
{
	ASSERT_NO_FATAL_FAILURE(this->boot());
	Game &game = *this->booted.game;
	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	std::vector<std::string> faults;
	int checked = 0;
	auto check = [&](const std::string &what, const std::string &textBoxName, const std::string &boxName)
	{
		const std::string fault = findTextOutsideItsBox(game.uiManager, textBoxName, boxName);
		if (!fault.empty())
		{
			faults.push_back(what + ": " + fault);
		}

		checked++;
	};

	const std::pair<const std::string *, const char *> popUps[] = {
		{ &exeData.camping.doneRestingHealed, DovraFontName::A },
		{ &exeData.camping.doneRestingWakeUp, DovraFontName::A },
		{ &exeData.camping.enemiesNearbyBeforeResting, DovraFontName::A },
		{ &exeData.camping.enemiesNearbyAfterResting, DovraFontName::A },
		{ &exeData.camping.alreadyFullyRested, DovraFontName::A },
		{ &exeData.camping.campingNotAllowed, DovraFontName::A },
		{ &exeData.camping.tavernBedNotRented, DovraFontName::A },
		{ &exeData.services.palaceClosedAtNight, DovraFontName::Dovra },
		{ &exeData.status.readyToLevelUp, DovraFontName::Dovra },
		{ &exeData.travel.notSafeToTravel, DovraFontName::Dovra },
		{ &exeData.travel.notAllowedToTravel, DovraFontName::Dovra },
		{ &exeData.dialogue.directionIsCityOnly, GameWorldUI::ConversationListPopUpFontName },
		{ &exeData.services.citizenRumorsModalWorkAskOutside, GameWorldUI::ConversationListPopUpFontName },
		{ &exeData.services.citizenRumorsModalWorkAskInTown, GameWorldUI::ConversationListPopUpFontName }
	};

	std::vector<std::string> actionTexts = { exeData.thieving.thievingInteractionType, exeData.thieving.thievingSuccess,
		                                     exeData.thieving.thievingSuccessChest, exeData.thieving.thievingFailure,
		                                     exeData.thieving.thievingFailureChest };
	actionTexts.insert(actionTexts.end(), exeData.status.lockDifficultyMessages.begin(), exeData.status.lockDifficultyMessages.end());

	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    runInQuickStartedCity(
		        this->booted, 4,
		        [&](int frame)
		        {
			        if (frame != 3)
			        {
				        return;
			        }

			        UiManager &uiManager = game.uiManager;
			        for (int type = static_cast<int>(ConversationMessageBoxType::NpcGeneral);
			             type <= static_cast<int>(ConversationMessageBoxType::Temple); type++)
			        {
				        const auto box = static_cast<ConversationMessageBoxType>(type);
				        const std::string name = GameWorldUI::getConversationMessageBoxTypeName(box);
				        if (!talkToFirstCitizen(game))
				        {
					        faults.push_back("no citizen to talk to");
					        return;
				        }

				        GameWorldUI::showConversationMessageBox(box);
				        check(name + " title", GameWorldUI::ConversationTitleTextBoxName, GameWorldUI::ConversationTitleImageName);
				        const std::string prefix = GameWorldUI::ConversationButtonNamePrefix;
				        for (int row = 0; uiManager.getElementByName((prefix + std::to_string(row) + "TextBox").c_str()) >= 0; row++)
				        {
					        check(name + " option " + std::to_string(row), prefix + std::to_string(row) + "TextBox",
					              prefix + std::to_string(row) + "Image");
				        }

				        GameWorldUI::onCloseConversationButtonSelected(MouseButtonType::Left);
			        }

			        GameWorldUI::showCampModal();
			        check("camp title", GameWorldUI::CampModalTitleTextBoxName, GameWorldUI::CampModalTitleImageName);
			        check("camp hours", GameWorldUI::CampModalManualHoursTextBoxName, GameWorldUI::CampModalManualHoursImageName);
			        check("camp until healed", GameWorldUI::CampModalUntilHealedTextBoxName, GameWorldUI::CampModalUntilHealedImageName);
			        uiManager.disableTopMostContext();
			        GameWorldUI::onPauseChanged(false);

			        GameWorldUI::showCampManualHoursModal();
			        check("hours prompt", GameWorldUI::CampManualHoursModalTextBoxName, GameWorldUI::CampManualHoursModalImageName);
			        check("hours typed", GameWorldUI::CampManualHoursModalInputTextBoxName, GameWorldUI::CampManualHoursModalImageName);
			        uiManager.disableTopMostContext();
			        game.inputManager.setTextInputMode(false);
			        GameWorldUI::onPauseChanged(false);

			        for (const auto &[text, fontName] : popUps)
			        {
				        GameWorldUI::showTextPopUp(*text, fontName, TextAlignment::MiddleCenter);
				        check("pop-up", GameWorldUI::TextPopUpTextBoxName, GameWorldUI::TextPopUpImageName);
				        GameWorldUI::closeTopMostPopUp();
			        }

			        // The action text's box is as wide as its worst case, wider than the screen; the text, centred in it, shows whole
			        // on the screen.
			        const int actionTextBoxID = uiManager.getElementByName(GameWorldUI::ActionTextBoxName);
			        for (const std::string &text : actionTexts)
			        {
				        GameWorldUiReactions(game).showActionText(text, 1.0);
				        const UiTextBox &textBox = uiManager.getTextBox(actionTextBoxID);
				        const FontDefinition &font = Singleton<FontLibrary>::getInstance().getDefinition(textBox.fontDefIndex);
				        const int width =
				            TextRenderUtils::getLinePixelWidth(text, font, textBox.shadow.has_value() ? &*textBox.shadow : nullptr);
				        const Rect box = uiManager.getTransformGlobalRect(actionTextBoxID);
				        const int left = box.x + ((box.width - width) / 2);
				        if ((text.find_first_of("\r\n") != std::string::npos) || (width > textBox.textureWidth) || (left < 0) ||
				            ((left + width) > 320))
				        {
					        faults.push_back("action text \"" + text + "\" is " + std::to_string(width) + " wide from x " +
					                         std::to_string(left));
				        }

				        checked++;
			        }
		        });
	    });

	// Ten boxes of a title and at least two options each.
	EXPECT_GE(checked, (10 * 3) + 3 + 2 + static_cast<int>(std::size(popUps)) + static_cast<int>(actionTexts.size())) << log;
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
	EXPECT_TRUE(faults.empty()) << joinLines(faults);
}

// The class list's title is one line that shows whole in its box: every glyph's top and bottom row are inked, so the
// title's ink spans the font's height.
TEST_P(MakeInstallationCommandTest, TheClassListsTitleShowsWhole)
{
	ASSERT_NO_FATAL_FAILURE(this->boot());
	Game &game = *this->booted.game;
	std::string title;
	int firstInkRow = -1;
	int lastInkRow = -1;
	int fontHeight = 0;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    // The class list opens in frame 1 and is drawn at its end; frame 2 reads the title.
		    this->booted.runFrames(3, TestKit::FakeFrameClock().makeHost(),
		                           [&](int frame, FrameStage stage)
		                           {
			                           if ((stage == FrameStage::Input) && (frame == 1))
			                           {
				                           game.setCharacterCreationState(std::make_unique<CharacterCreationState>());
				                           game.setNextContext(ChooseClassUI::ContextName);
			                           }
			                           else if ((stage == FrameStage::Input) && (frame == 2))
			                           {
				                           const UiManager &uiManager = game.uiManager;
				                           const UiTextBox &box =
				                               uiManager.getTextBox(uiManager.getElementByName(ChooseClassUI::TitleTextBoxName));
				                           title = box.text;
				                           fontHeight =
				                               Singleton<FontLibrary>::getInstance().getDefinition(box.fontDefIndex).getCharacterHeight();
				                           const Buffer2D<bool> ink = readUiInk(game.renderer, box.textureID);
				                           for (int y = 0; y < ink.getHeight(); y++)
				                           {
					                           for (int x = 0; x < ink.getWidth(); x++)
					                           {
						                           if (ink.get(x, y))
						                           {
							                           firstInkRow = (firstInkRow < 0) ? y : firstInkRow;
							                           lastInkRow = y;
						                           }
					                           }
				                           }
			                           }
		                           });
	    });

	EXPECT_EQ(title, BinaryAssetLibrary::getInstance().getExeData().characterCreation.chooseClassList) << log;
	EXPECT_EQ(title.find_first_of(std::string("\r\n\0", 3)), std::string::npos) << "\"" << title << "\"";
	EXPECT_GE(firstInkRow, 0) << log;
	EXPECT_EQ(lastInkRow - firstInkRow + 1, fontHeight) << "Ink from row " << firstInkRow << " to " << lastInkRow;
}

// No two characters of a synthetic font look alike, so that a changed text shows as changed: the shops' gold line
// after a purchase, say, where only a digit changes.
TEST_P(MakeInstallationCommandTest, EveryCharacterOfAFontLooksItsOwn)
{
	ASSERT_NO_FATAL_FAILURE(this->boot());
	const FontLibrary &fontLibrary = Singleton<FontLibrary>::getInstance();
	std::vector<std::string> alike;
	for (const char *name : { DovraFontName::A, DovraFontName::Dovra, DovraFontName::B, DovraFontName::C, DovraFontName::Char,
	                          DovraFontName::D, DovraFontName::Four, DovraFontName::S, DovraFontName::Teeny })
	{
		int index = -1;
		ASSERT_TRUE(fontLibrary.tryGetDefinitionIndex(name, &index)) << name;
		const FontDefinition &font = fontLibrary.getDefinition(index);
		auto isSame = [](const Buffer2D<bool> &a, const Buffer2D<bool> &b)
		{ return (a.getWidth() == b.getWidth()) && (a.getHeight() == b.getHeight()) && std::equal(a.begin(), a.end(), b.begin()); };
		for (int first = 1; first < font.getCharacterCount(); first++) // The space (0) is blank.
		{
			for (int second = first + 1; second < font.getCharacterCount(); second++)
			{
				if (isSame(font.getCharacter(first), font.getCharacter(second)))
				{
					alike.push_back(std::string(name) + ": '" + static_cast<char>(32 + first) + "' and '" + static_cast<char>(32 + second) +
					                "'");
				}
			}
		}
	}

	EXPECT_EQ(alike, std::vector<std::string>());
}

// Every conversation list shows each column inside its own, as the equipment store's buy lists their price
// (right-aligned in ten characters) before "gp" and "gp" inside the list: each text of each row, the rows scrolled out
// too, ends before the next column (the list's edge for the last), and each row the list draws in a quick-started city
// is its columns' texts each drawn alone at its column.
TEST_P(MakeInstallationCommandTest, EveryListShowsEachColumnInsideItsOwn)
{
	ASSERT_NO_FATAL_FAILURE(this->boot());
	Game &game = *this->booted.game;
	const FontLibrary &fontLibrary = Singleton<FontLibrary>::getInstance();
	std::vector<std::string> faults;
	int rowsChecked = 0;
	auto checkList = [&](const std::string &name)
	{
		const UiManager &uiManager = game.uiManager;
		const UiListBox &list = uiManager.getListBox(uiManager.getElementByName(GameWorldUI::ConversationListBoxName));
		const FontDefinition &font = fontLibrary.getDefinition(list.fontDefIndex);
		const Buffer2D<bool> drawn = readUiInk(game.renderer, list.textureID);
		const int width = drawn.getWidth();
		for (int i = 0; i < static_cast<int>(list.items.size()); i++)
		{
			const std::vector<std::string> &texts = list.items[i].texts;
			const size_t columnCount = std::min(texts.size(), list.columnPixelOffsets.size());
			for (size_t c = 0; c < columnCount; c++)
			{
				const int x = list.columnPixelOffsets[c];
				const int end = ((c + 1) < list.columnPixelOffsets.size()) ? list.columnPixelOffsets[c + 1] : width;
				const int textWidth = TextRenderUtils::getLinePixelWidth(texts[c], font, nullptr);
				if ((x + textWidth) > end)
				{
					faults.push_back(name + " row " + std::to_string(i) + " column " + std::to_string(c) + " \"" + texts[c] + "\" is " +
					                 std::to_string(textWidth) + " pixels wide in a column of " + std::to_string(end - x));
				}
			}

			const int y = static_cast<int>(list.getItemCurrentLocalY(i));
			if ((y < 0) || ((y + font.getCharacterHeight()) > drawn.getHeight()))
			{
				continue; // Scrolled out or cut by the list's edge.
			}

			Buffer2D<bool> expected(width, drawn.getHeight());
			expected.fill(false);
			for (size_t c = 0; c < columnCount; c++)
			{
				const int x = list.columnPixelOffsets[c];
				const Buffer2D<bool> column = drawInk(texts[c], font, x, y, width, drawn.getHeight());
				for (int row = y; row < (y + font.getCharacterHeight()); row++)
				{
					for (int k = 0; k < width; k++)
					{
						expected.set(k, row, expected.get(k, row) || column.get(k, row));
					}
				}
			}

			bool same = true;
			for (int row = y; row < (y + font.getCharacterHeight()); row++)
			{
				for (int k = 0; k < width; k++)
				{
					same = same && (expected.get(k, row) == drawn.get(k, row));
				}
			}

			if (!same)
			{
				faults.push_back(name + " row " + std::to_string(i) + " isn't drawn as its columns");
			}

			rowsChecked++;
		}
	};

	const int listCount = static_cast<int>(std::size(ConversationLists));
	int listsChecked = 0;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    // A list opens in frame 3 or later and is drawn at that frame's end; the next frame reads it and closes it. The
		    // player is sick, so that the temple's cure has a row.
		    runInQuickStartedCity(this->booted, listCount + 4,
		                          [&](int frame)
		                          {
			                          const int index = frame - 3;
			                          if ((index > 0) && (index <= listCount))
			                          {
				                          checkList("list " + std::to_string(static_cast<int>(ConversationLists[index - 1].second)));
				                          GameWorldUI::onCloseConversationButtonSelected(MouseButtonType::Left);
				                          listsChecked++;
			                          }

			                          if ((index < listCount) && talkToFirstCitizen(game))
			                          {
				                          game.player.diseaseID = 10;
				                          GameWorldUI::showConversationMessageBox(ConversationLists[index].first);
				                          GameWorldUI::showConversationListBox(ConversationLists[index].second);
			                          }
		                          });
	    });

	EXPECT_EQ(listsChecked, listCount) << log;
	EXPECT_GE(rowsChecked, 14 + listCount) << log;
	EXPECT_EQ(faults, std::vector<std::string>());
}

// The attribute screen's and the character sheet's labels leave room for their values: no two text boxes of either
// screen overlap, each as wide as the longer of its text and the widest text it is made for.
TEST_P(MakeInstallationCommandTest, TheAttributeLabelsLeaveRoomForTheirValues)
{
	ASSERT_NO_FATAL_FAILURE(this->boot());
	Game &game = *this->booted.game;
	std::vector<std::string> overlaps;
	std::vector<std::string> opened;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    // The attribute screen in frame 1, read in frame 2; a quick start in frame 3 and its character sheet in frame 5,
		    // read in frame 6.
		    this->booted.runFramesAtInput(7, TestKit::FakeFrameClock().makeHost(),
		                                  [&](int frame)
		                                  {
			                                  const UiManager &uiManager = game.uiManager;
			                                  if (frame == 1)
			                                  {
				                                  openTheAttributeScreen(game);
			                                  }
			                                  else if ((frame == 2) || (frame == 6))
			                                  {
				                                  const char *name =
				                                      (frame == 2) ? ChooseAttributesUI::ContextName : CharacterUI::ContextName;
				                                  opened.push_back(uiManager.getContext(uiManager.getTopMostActiveContext()).name);
				                                  const std::vector<std::string> found = findOverlappingTextBoxes(uiManager, name);
				                                  overlaps.insert(overlaps.end(), found.begin(), found.end());
				                                  if (frame == 2)
				                                  {
					                                  ChooseAttributesUI::onInitialPopUpBackButtonSelected(MouseButtonType::Left);
				                                  }
			                                  }
			                                  else if (frame == 3)
			                                  {
				                                  game.setCharacterCreationState(nullptr);
				                                  quickStartACity(game);
			                                  }
			                                  else if (frame == 5)
			                                  {
				                                  game.setNextContext(CharacterUI::ContextName);
			                                  }
		                                  });
	    });

	EXPECT_EQ(opened, (std::vector<std::string> { ChooseAttributesUI::ContextName_InitialPopUp, CharacterUI::ContextName })) << log;
	EXPECT_EQ(overlaps, std::vector<std::string>());
}

// Character creation's end: Done on the attribute screen after the save queues the start dungeon, opens the vision
// with its dream music, and the vision's end opens the game world with dungeon music, all without an error line and
// without a missing music's warning.
TEST_P(MakeInstallationCommandTest, CharacterCreationEndsInTheVisionAndTheStartDungeonWithTheirMusic)
{
	ASSERT_NO_FATAL_FAILURE(this->boot());
	Game &game = *this->booted.game;
	std::string visionMusic, dungeonMusic, contextAfterDone, contextAfterVision;
	bool queued = false;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    // The attribute screen opens in frame 1, Done in frame 2, the vision in frame 3, its end in frame 4.
		    this->booted.runFramesAtInput(6, TestKit::FakeFrameClock().makeHost(),
		                                  [&](int frame)
		                                  {
			                                  if (frame == 1)
			                                  {
				                                  openTheAttributeScreen(game);
			                                  }
			                                  else if (frame == 2)
			                                  {
				                                  // The prompt closed, the bonus points spent, the attributes saved, and Done.
				                                  ChooseAttributesUI::onInitialPopUpBackButtonSelected(MouseButtonType::Left);
				                                  while (game.getCharacterCreationState().bonusPoints > 0)
				                                  {
					                                  ChooseAttributesUI::onPrimaryAttributeButtonUpDownSelected(0, true);
				                                  }

				                                  ChooseAttributesUI::onDoneButtonSelected(MouseButtonType::Left);
				                                  ChooseAttributesUI::onSaveRerollSaveButtonSelected(MouseButtonType::Left);
				                                  ChooseAttributesUI::onDoneButtonSelected(MouseButtonType::Left);
				                                  queued = game.gameState.hasPendingSceneChange();
				                                  visionMusic = game.audioManager.getCurrentMusicFilename();
				                                  contextAfterDone = game.getNextContextName();
			                                  }
			                                  else if (frame == 4)
			                                  {
				                                  ChooseAttributesUiController::onVisionFinished(game);
				                                  dungeonMusic = game.audioManager.getCurrentMusicFilename();
				                                  contextAfterVision = game.getNextContextName();
			                                  }
		                                  });
	    });

	EXPECT_TRUE(queued) << log;
	EXPECT_EQ(contextAfterDone, "TextCinematic") << log;
	EXPECT_EQ(contextAfterVision, "GameWorld") << log;
	auto musicOf = [](MusicType type, auto predicate)
	{
		std::vector<std::string> names;
		const MusicLibrary &musicLibrary = MusicLibrary::getInstance();
		for (int i = 0; i < musicLibrary.getMusicDefinitionCount(type); i++)
		{
			const MusicDefinition &definition = *musicLibrary.getMusicDefinition(type, i);
			if (predicate(definition))
			{
				names.push_back(definition.filename);
			}
		}

		return names;
	};

	EXPECT_THAT(musicOf(MusicType::Cinematic, [](const MusicDefinition &d) { return d.cinematicType == CinematicMusicType::DreamGood; }),
	            testing::Contains(visionMusic))
	    << log;
	EXPECT_THAT(musicOf(MusicType::Interior, [](const MusicDefinition &d) { return d.interiorType == InteriorMusicType::Dungeon; }),
	            testing::Contains(dungeonMusic))
	    << log;
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
	EXPECT_EQ(log.find("Missing vision music."), std::string::npos) << log;
	EXPECT_EQ(log.find("Missing dungeon music."), std::string::npos) << log;
	EXPECT_EQ(game.gameState.getActiveMapDef().getMapType(), MapType::Interior) << log;
}

// The installation holds every file the program builds a name for from the executable's tables, and every TEMPLATE.DAT
// entry the program reads has a text.
TEST_P(MakeInstallationCommandTest, HoldsEveryNamedFileAndTemplateEntry)
{
	ASSERT_NO_FATAL_FAILURE(this->boot());
	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	std::vector<std::string> names;
	TestKit::captureStderr([&]() { names = collectNamedFiles(exeData); });
	ASSERT_GT(names.size(), 500u);
	std::vector<std::string> missing;
	for (const std::string &name : names)
	{
		bool inGlobalBSA = false;
		if (VFS::Manager::get().open(name.c_str(), &inGlobalBSA) == nullptr)
		{
			missing.push_back(name);
		}
	}

	EXPECT_EQ(missing, std::vector<std::string>());

	const std::vector<std::vector<DovraTemplateDatEntry>> &lists = TextAssetLibrary::getInstance().getTemplateDat().getEntryLists();
	ASSERT_FALSE(lists.empty());
	std::vector<int> missingKeys;
	for (const int key : collectTemplateDatKeys(exeData))
	{
		const auto found = std::find_if(lists.front().begin(), lists.front().end(),
		                                [key](const DovraTemplateDatEntry &entry) { return entry.key == key; });
		if ((found == lists.front().end()) || found->values.empty())
		{
			missingKeys.push_back(key);
		}
	}

	EXPECT_EQ(missingKeys, std::vector<int>());
}

// Every row of the encounter table, whichever the place and hour ask for, gives an entry for each level the roll
// gives (0 to 23: the player's level counts up to 19, the roll adds up to 4), and the entry names an enemy the
// game has.
TEST_P(MakeInstallationCommandTest, EveryEncounterRowGivesAnEnemyOfEachLevel)
{
	ASSERT_NO_FATAL_FAILURE(this->boot());
	const ExeDataEntities &entities = BinaryAssetLibrary::getInstance().getExeData().entities;
	const EntityDefinitionLibrary &entityDefLibrary = EntityDefinitionLibrary::getInstance();
	auto isEnemy = [&entityDefLibrary](int spawnID)
	{
		const EntityEncounterSpawnInfo::Predicate predicate = MakeOriginalSpawnEntityDefinitionPredicate(spawnID);
		for (int i = 0; i < entityDefLibrary.getDefinitionCount(); i++)
		{
			if (predicate(entityDefLibrary.getDefinition(i)))
			{
				return entityDefLibrary.getDefinition(i).type == EntityDefinitionType::Enemy;
			}
		}

		return false;
	};

	constexpr int maxLevel = 23;
	DovraRandom random;
	std::vector<std::string> missing;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    for (int row = 0; row < DovraEncounterUtils::ENCOUNTER_ROW_COUNT; row++)
		    {
			    for (int level = 0; level <= maxLevel; level++)
			    {
				    const int entry = DovraEncounterUtils::chooseEntry(row, level, entities, random);
				    if ((entry < 0) || !isEnemy(entities.enemyEncounterTable[entry][1]))
				    {
					    missing.push_back("row " + std::to_string(row) + " level " + std::to_string(level));
				    }
			    }
		    }
	    });

	EXPECT_EQ(missing, std::vector<std::string>()) << log;
}

// The city guards that a crime brings carry their type's armour and shield from the executable's guard tables: each entry
// names a piece of the equipment, so every guard type's loot is made without an error line.
TEST_P(MakeInstallationCommandTest, EveryGuardTypeCarriesArmourAndAShieldOfTheEquipment)
{
	ASSERT_NO_FATAL_FAILURE(this->boot());
	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	DovraRandom random;
	for (int guardType = 0; guardType < DovraEntityUtils::GUARD_TYPE_COUNT; guardType++)
	{
		ItemInventory inventory;
		const std::string log = TestKit::captureStderr([&]() { DovraEntityUtils::addGuardLoot(guardType, exeData, random, inventory); });
		EXPECT_EQ(log.find("Error: "), std::string::npos) << "Guard type " << guardType << ":\n" << log;

		int armourCount = 0;
		int shieldCount = 0;
		for (int i = 0; i < inventory.getTotalSlotCount(); i++)
		{
			const ItemInstance &item = inventory.getSlot(i);
			if (item.isValid())
			{
				const ItemType type = ItemLibrary::getInstance().getDefinition(item.defID).type;
				armourCount += (type == ItemType::Armor) ? 1 : 0;
				shieldCount += (type == ItemType::Shield) ? 1 : 0;
			}
		}

		EXPECT_GT(armourCount, 0) << "Guard type " << guardType;
		EXPECT_EQ(shieldCount, 1) << "Guard type " << guardType;
	}
}

// A caught thief in a city of each kind, a new character, meets the guards most times but not every time: the
// executable's chance of no guards lets the roll through. The guards it brings are of every tier, the weakest the most
// often, and of levels a new character can stand against, a city-state's above a town's above a village's.
TEST_P(MakeInstallationCommandTest, ACaughtTheftBringsGuardsMostTimesButNotAlways)
{
	ASSERT_NO_FATAL_FAILURE(this->boot());
	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	constexpr int rollsPerCityType = 200;
	constexpr int maxGuardLevel = 15;
	int lowestLevelOfTheCityTypeBefore = maxGuardLevel + 1;
	for (const DovraCityType cityType : { DovraCityType::CityState, DovraCityType::Town, DovraCityType::Village })
	{
		DovraRandom random;
		int guardCount = 0;
		std::array<int, 3> tierCounts = {};
		int lowestLevel = std::numeric_limits<int>::max();
		int highestLevel = std::numeric_limits<int>::min();
		const std::string log = TestKit::captureStderr(
		    [&]()
		    {
			    for (int i = 0; i < rollsPerCityType; i++)
			    {
				    const std::optional<DovraEncounterUtils::GuardRoll> guards =
				        DovraEncounterUtils::rollGuards(false, 1, static_cast<int>(cityType), exeData, random);
				    if (guards.has_value())
				    {
					    guardCount++;
					    tierCounts.at(static_cast<size_t>(guards->tier))++;
					    lowestLevel = std::min(lowestLevel, guards->level);
					    highestLevel = std::max(highestLevel, guards->level);
				    }
			    }
		    });

		const std::string name = "City type " + std::to_string(static_cast<int>(cityType));
		EXPECT_GT(guardCount, rollsPerCityType / 2) << name;
		EXPECT_LT(guardCount, rollsPerCityType) << name;
		EXPECT_EQ(log.find("Error: "), std::string::npos) << name << ":\n" << log;
		EXPECT_TRUE((tierCounts[0] > tierCounts[1]) && (tierCounts[1] > tierCounts[2]) && (tierCounts[2] > 0))
		    << name << ": tiers " << tierCounts[0] << ", " << tierCounts[1] << ", " << tierCounts[2];
		EXPECT_GE(lowestLevel, 1) << name;
		EXPECT_LE(highestLevel, maxGuardLevel) << name;
		EXPECT_LT(lowestLevel, lowestLevelOfTheCityTypeBefore) << name;
		lowestLevelOfTheCityTypeBefore = lowestLevel;
	}
}

// A game's every item has a name a list can show: a blank one is a row a player can't see or pick out, as in a
// loot pile whose rows stay blank while its items are taken.
TEST_P(MakeInstallationCommandTest, EveryItemHasAName)
{
	ASSERT_NO_FATAL_FAILURE(this->boot());
	const ItemLibrary &itemLibrary = ItemLibrary::getInstance();
	ASSERT_GT(itemLibrary.getDefinitionCount(), 200);
	std::vector<std::string> blank;
	std::set<std::string> names;
	for (int i = 0; i < itemLibrary.getDefinitionCount(); i++)
	{
		const std::string name = itemLibrary.getDefinition(i).getDisplayNameWithoutQty();
		if (name.find_first_not_of(' ') == std::string::npos)
		{
			blank.push_back(std::to_string(i) + " \"" + name + "\"");
		}

		names.insert(name);
	}

	EXPECT_EQ(blank, std::vector<std::string>());
	EXPECT_EQ(static_cast<int>(names.size()), itemLibrary.getDefinitionCount()) << "Two items share a name.";
}

INSTANTIATE_TEST_SUITE_P(Editions, MakeInstallationCommandTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) { return info.param ? std::string("Floppy") : std::string("CD"); });

// A second run replaces the first one's files, the other edition's executable among them, and keeps the player's own,
// even where the first one's list names them.
TEST(MakeInstallationCommand, ASecondRunReplacesTheFirstKeepingOtherFiles)
{
	TestKit::TempDirectory temp;
	const std::string folder = temp.file("game");
	ASSERT_EQ(makeInstallation(temp, folder, "cd").status, 0);
	temp.writeFile("game/NAMES.DAT", "saves");

	const TestKit::CommandRun again = makeInstallation(temp, folder, "cd");
	ASSERT_EQ(again.status, 0) << again.errors;

	// A file named in the list that the command never writes is no file of the installation's.
	std::ofstream(folder + "/SYNTHETIC-INSTALLATION.txt", std::ios::app) << "../outside.txt\nNAMES.DAT\n";
	temp.writeFile("outside.txt", "mine");
	const TestKit::CommandRun floppy = makeInstallation(temp, folder + "/", "floppy");
	ASSERT_EQ(floppy.status, 0) << floppy.errors;
	EXPECT_NE(floppy.output.find("Wrote the floppy edition's synthetic installation into \"" + folder + "\": 2 files, "), std::string::npos)
	    << floppy.output;

	const std::map<std::string, std::string> files = readTree(folder);
	std::vector<std::string> names;
	for (const auto &[name, bytes] : files)
	{
		names.push_back(name);
	}

	EXPECT_EQ(names, (std::vector<std::string> { "A.EXE", "GLOBAL.BSA", "NAMES.DAT", "SYNTHETIC-INSTALLATION.txt" }));
	EXPECT_EQ(files.at("NAMES.DAT"), "saves");
	EXPECT_TRUE(fs::exists(temp.file("outside.txt")));
	EXPECT_FALSE(fs::exists(folder + "/SPEECH"));
	std::optional<OriginalGameLocation> location;
	TestKit::captureStderr([&]() { location = OriginalGameLocator::find(folder); });
	ASSERT_TRUE(location.has_value());
	EXPECT_TRUE(location->isFloppyVersion);
}

// A folder with anyone else's file is left as it is: a foreign folder, or a foreign file where the installation
// would write.
TEST(MakeInstallationCommand, RefusesAFolderWithFilesItDidNotWrite)
{
	struct Case
	{
		const char *name;
		bool earlierInstallation;
		const char *foreignFile;
		const char *expectedError;
	};

	const Case cases[] = {
		{ "a foreign folder", false, "notes.txt", "isn't empty and holds no synthetic installation" },
		{ "a foreign file in the way", true, "ACD.EXE", "holds \"ACD.EXE\", which the earlier synthetic installation didn't write" },
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		TestKit::TempDirectory temp;
		const std::string folder = temp.file("game");
		if (testCase.earlierInstallation)
		{
			ASSERT_EQ(makeInstallation(temp, folder, "floppy").status, 0);
		}

		temp.writeFile(std::string("game/") + testCase.foreignFile, "mine");
		const std::map<std::string, std::string> before = readTree(folder);

		const TestKit::CommandRun run = makeInstallation(temp, folder, "cd");
		EXPECT_EQ(run.status, 1);
		EXPECT_NE(run.errors.find(testCase.expectedError), std::string::npos) << run.errors;
		EXPECT_NE(run.errors.find("nothing was written"), std::string::npos) << run.errors;
		EXPECT_EQ(readTree(folder), before);
	}
}

TEST(MakeInstallationCommand, ABadEditionOrMissingArgumentIsAUsageError)
{
	TestKit::TempDirectory temp;
	for (const std::vector<std::string> &arguments :
	     { std::vector<std::string> { "make-installation", temp.file("game"), "dvd" }, std::vector<std::string> { "make-installation" } })
	{
		const TestKit::CommandRun run = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, arguments, temp);
		EXPECT_EQ(run.status, 2);
		EXPECT_NE(run.errors.find("Usage: gvtool make-installation <folder> <floppy|cd>"), std::string::npos) << run.errors;
	}

	EXPECT_FALSE(fs::exists(temp.file("game")));
}
