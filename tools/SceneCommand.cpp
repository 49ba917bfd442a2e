#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "DevCommand.h"
#include "ToolGameRun.h"

#include "Game/Game.h"
#include "Interface/MainMenuUiMVC.h"

namespace
{
	constexpr char NAME[] = "scene";
	constexpr char USAGE[] = "<game folder> <map> <file.png>";
	constexpr uint32_t PLACE_SEED = 1; // Every run of a map reaches the same place.

	// A map as the main menu's quick start reaches it.
	struct ScenePlace
	{
		int testType;
		std::string name;
		std::optional<DovraInteriorType> interiorType;
		MapType mapType;
	};

	// "city", "wild", "dungeon" (a generated one) or the .MIF file of a premade dungeon.
	std::optional<ScenePlace> findPlace(const std::string &map)
	{
		if (map == "city")
		{
			return ScenePlace { MainMenuUiModel::TestType_City, MainMenuUiModel::RandomCity, std::nullopt, MapType::City };
		}
		else if (map == "wild")
		{
			return ScenePlace { MainMenuUiModel::TestType_Wilderness, MainMenuUiModel::WildPlaceholderName, std::nullopt,
				                MapType::Wilderness };
		}
		else if (map == "dungeon")
		{
			return ScenePlace { MainMenuUiModel::TestType_Dungeon, MainMenuUiModel::RandomNamedDungeon, DovraInteriorType::Dungeon,
				                MapType::Interior };
		}
		else if (map.ends_with(".MIF"))
		{
			return ScenePlace { MainMenuUiModel::TestType_MainQuest, map, DovraInteriorType::Dungeon, MapType::Interior };
		}

		return std::nullopt;
	}

	int runScene(const std::vector<std::string> &args)
	{
		const std::optional<ScenePlace> place = (args.size() == 3) ? findPlace(args[1]) : std::nullopt;
		if (!place.has_value())
		{
			std::fprintf(stderr, "Usage: gvtool %s %s\n  <map> is city, wild, dungeon or a premade dungeon's .MIF file.\n", NAME, USAGE);
			return 2;
		}

		// The first frame queues the map as the quick start does; its late tick applies the change and its render
		// stage draws the scene.
		ToolGameRun::Settings settings;
		settings.gameFolder = args[0];
		settings.frameCount = 1;
		settings.pngPath = args[2];
		settings.extraMiscOptions = "ShowIntro=false\n";
		settings.onInputStage = [&place](Game &game, int frame)
		{
			if (frame != 1)
			{
				return;
			}

			game.random.init(PLACE_SEED);
			MainMenuUiController::onQuickStartButtonSelected(game, place->testType, 0, place->name, place->interiorType,
			                                                 DovraWeatherType::Clear, place->mapType,
			                                                 []() { return std::optional<uint32_t>(PLACE_SEED); });
			if (!game.gameState.hasPendingSceneChange())
			{
				std::fprintf(stderr, "Couldn't make the map \"%s\"; the main menu is drawn instead.\n", place->name.c_str());
				return;
			}

			game.shouldRenderScene = true;
		};

		return ToolGameRun::run(settings);
	}

	const DevCommandRegistration registration(
	    { NAME, USAGE,
	      "Starts the game from the game folder, enters a map as the main menu's quick start does (a random city, the wilderness, a "
	      "generated dungeon or a premade dungeon's .MIF file) and writes the first frame drawn after the scene change as a PNG "
	      "file.",
	      runScene });
} // namespace
