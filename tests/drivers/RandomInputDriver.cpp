// Plays the synthetic installation with random input from a seed: the real frame loop (Game::loop after Game::init,
// as the program starts) on the program's own renderer, fed each frame the events a RandomPlayer makes, pushed into
// SDL's queue. Its account of the run, frame by frame ("frame N [screen]: events"), goes to standard error among the
// game's log lines, so that a failure shows what led to it. The frame clock moves by the frame pacing alone (and by the slow frames the
// player's seed asks for), and the game's random generators are seeded from the seed, so a seed plays the same run again.
//
//   greyvault_random_input --seed N [--edition cd|floppy] [--renderer software|vulkan] [--frames N] [--window WxH]
//                          [--aim ENTRY,ENTRY...] [--log-at-frame N TEXT]...
//
// It writes "frame N reach: ENTRY" the first time the run reaches an entry of tests/kit/RandomInputReach.h (a screen, an
// act). --aim names entries ("screen:LevelUp", "act:die") that the player pursues in order, guided by the driver's
// reading of the game (tests/kit/ReachGuide.h), among its stray inputs; "frame N aim: ..." tells each step.
//
// Exit status 0 when the frame loop ended (by the player's Exit or at the frame count); a fatal error ends the process
// as it ends the program. Vulkan needs an X server and lavapipe (DISPLAY, SDL_VIDEODRIVER=x11, VK_ICD_FILENAMES).
// --log-at-frame writes TEXT as an error line through the program's log at frame N, after the frame's account, for the
// tests of what a failure shows.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "SDL.h"

#include "kit/BootedGame.h"
#include "kit/CompleteInstallation.h"
#include "kit/PumpedInputState.h"
#include "kit/RandomInputReach.h"
#include "kit/RandomPlayer.h"
#include "kit/ReachGuide.h"
#include "kit/ReachWatcher.h"
#include "kit/ViewRay.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/WorldMapMask.h"
#include "Collision/RayCastHit.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityDefinition.h"
#include "Game/Game.h"
#include "Interface/ChooseRaceUiState.h"
#include "Interface/GameWorldUiState.h"
#include "Interface/ProvinceMapUiState.h"
#include "Interface/WorldMapUiMVC.h"
#include "Interface/WorldMapUiState.h"
#include "UI/UiElementType.h"
#include "Utilities/Platform.h"
#include "Voxels/VoxelChunk.h"
#include "Voxels/VoxelChunkManager.h"
#include "Weather/WeatherDefinition.h"
#include "World/MapDefinition.h"
#include "World/TransitionDefinition.h"
#include "World/TransitionType.h"
#include "WorldMap/LocationDefinition.h"
#include "WorldMap/LocationInstance.h"
#include "WorldMap/ProvinceDefinition.h"
#include "WorldMap/ProvinceInstance.h"
#include "WorldMap/ProvinceLibrary.h"
#include "debug/Debug.h"

namespace
{
	struct Arguments
	{
		uint32_t seed = 1;
		bool floppyVersion = false;
		bool vulkan = false;
		int frameCount = 3000;
		std::string windowSize; // "WxH"; empty for the default.
		std::vector<std::string> aims; // RandomInputReach's entries.
		// The frames of error lines to log, and their text.
		std::vector<std::pair<int, std::string>> loggedErrors;
	};

	bool parseArguments(int argc, char **argv, Arguments *outArguments)
	{
		for (int i = 1; i < argc; i++)
		{
			const std::string name = argv[i];
			if ((i + 1) >= argc)
			{
				return false;
			}

			const std::string value = argv[++i];
			if (name == "--log-at-frame")
			{
				if ((i + 1) >= argc)
				{
					return false;
				}

				outArguments->loggedErrors.emplace_back(std::atoi(value.c_str()), argv[++i]);
			}
			else if (name == "--seed")
			{
				outArguments->seed = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
			}
			else if (name == "--edition")
			{
				outArguments->floppyVersion = value == "floppy";
			}
			else if (name == "--renderer")
			{
				outArguments->vulkan = value == "vulkan";
			}
			else if (name == "--frames")
			{
				outArguments->frameCount = std::atoi(value.c_str());
			}
			else if (name == "--window")
			{
				outArguments->windowSize = value;
			}
			else if (name == "--aim")
			{
				size_t begin = 0;
				while (begin <= value.size())
				{
					const size_t end = std::min(value.find(',', begin), value.size());
					if (end > begin)
					{
						outArguments->aims.push_back(TestKit::RandomInputReach::fromAimName(value.substr(begin, end - begin)));
					}

					begin = end + 1;
				}
			}
			else
			{
				return false;
			}
		}

		return outArguments->frameCount > 0;
	}

	// A seed of its own for each use of the run's seed, another for each edition and renderer.
	uint32_t deriveSeed(const Arguments &arguments, uint32_t use)
	{
		const uint64_t run =
		    (static_cast<uint64_t>(arguments.seed) << 2) | (arguments.floppyVersion ? 2u : 0u) | (arguments.vulkan ? 1u : 0u);
		uint64_t value = (run << 8) ^ (use * 0x9E3779B97F4A7C15ull);
		value ^= value >> 31;
		value *= 0xBF58476D1CE4E5B9ull;
		value ^= value >> 29;
		return static_cast<uint32_t>(value) | 1u;
	}

	constexpr int AIMED_FRAMES_PER_SECOND = 20;

	// The player's options file: the window's size (unless given), and some seeds show the intro, take the modern interface
	// or draw at a lower resolution.
	std::string makeOptions(const Arguments &arguments)
	{
		const uint32_t roll = deriveSeed(arguments, 1);
		std::string text = "[Graphics]\n";
		text += std::string("GraphicsAPI=") + (arguments.vulkan ? "0" : "1") + "\n";
		if (!arguments.aims.empty())
		{
			// Aims take the player far: fewer frames a second, of fewer pixels, make the same time of play cheaper to draw.
			text += "TargetFPS=" + std::to_string(AIMED_FRAMES_PER_SECOND) + "\n";
		}

		// An aimed seed plays long: it takes one of the smaller windows.
		constexpr const char *WINDOW_SIZES[] = { "1280x720", "640x400", "800x600", "1024x640" };
		const size_t windowIndex = arguments.aims.empty() ? ((roll >> 12) % std::size(WINDOW_SIZES)) : (1 + ((roll >> 12) % 2));
		const std::string windowSize = arguments.windowSize.empty() ? WINDOW_SIZES[windowIndex] : arguments.windowSize;
		const size_t separator = windowSize.find('x');
		if (separator != std::string::npos)
		{
			text += "ScreenWidth=" + windowSize.substr(0, separator) + "\nScreenHeight=" + windowSize.substr(separator + 1) + "\n";
		}

		text += std::string("ModernInterface=") + (((roll % 5) == 0) ? "true" : "false") + "\n";
		text += std::string("ResolutionScale=") + ((!arguments.aims.empty() || (((roll >> 4) % 3) == 0)) ? "0.5" : "1.0") + "\n";
		text += "\n[Misc]\n";
		// The intro's title shows only when the program starts: a seed aimed at it has it on.
		const bool aimsAtIntro = std::find(arguments.aims.begin(), arguments.aims.end(), "screen Image") != arguments.aims.end();
		text += std::string("ShowIntro=") + ((aimsAtIntro || (((roll >> 8) % 4) == 0)) ? "true" : "false") + "\n";
		if (arguments.vulkan)
		{
			text += "EnableValidationLayers=true\n";
		}

		return text;
	}

	// The game world's cursor region in the middle of the scene, where a click reaches into the world.
	constexpr int GAME_WORLD_MIDDLE_CURSOR_REGION = 4;

	// Maps the classic screen into the window, column by column and row by row: the middle of the window pixels that
	// show a classic pixel.
	class ClassicToWindow
	{
	private:
		Int2 windowSize;
		std::vector<int> columns, rows; // -1 where no window pixel shows it.

		static std::vector<int> makeLine(int windowLength, int classicLength, const std::function<int(int)> &toClassic)
		{
			std::vector<int> first(classicLength, -1), last(classicLength, -1);
			for (int i = 0; i < windowLength; i++)
			{
				const int classic = toClassic(i);
				if ((classic >= 0) && (classic < classicLength))
				{
					first[classic] = (first[classic] < 0) ? i : first[classic];
					last[classic] = i;
				}
			}

			std::vector<int> middles(classicLength, -1);
			for (int i = 0; i < classicLength; i++)
			{
				middles[i] = (first[i] < 0) ? -1 : ((first[i] + last[i]) / 2);
			}

			return middles;
		}

	public:
		void update(const Window &window)
		{
			const Int2 size = window.getPixelDimensions();
			if (size == this->windowSize)
			{
				return;
			}

			this->windowSize = size;
			this->columns = makeLine(size.x, 320, [&](int x) { return window.nativeToOriginal(Int2(x, size.y / 2)).x; });
			this->rows = makeLine(size.y, 200, [&](int y) { return window.nativeToOriginal(Int2(size.x / 2, y)).y; });
		}

		// The rectangle in window pixels; empty when the classic rectangle shows nowhere.
		Rect toWindow(const Rect &classic) const
		{
			const int left = std::clamp(classic.x, 0, 319);
			const int top = std::clamp(classic.y, 0, 199);
			const int right = std::clamp(classic.x + std::max(classic.width, 1) - 1, 0, 319);
			const int bottom = std::clamp(classic.y + std::max(classic.height, 1) - 1, 0, 199);
			if ((this->columns[left] < 0) || (this->rows[top] < 0) || (this->columns[right] < 0) || (this->rows[bottom] < 0))
			{
				return Rect();
			}

			return Rect(this->columns[left], this->rows[top], this->columns[right] - this->columns[left] + 1,
			            this->rows[bottom] - this->rows[top] + 1);
		}
	};

	// The game world's view is looked at through a grid of its points, and its middle.
	constexpr int SIGHT_COLUMNS = 16;
	constexpr int SIGHT_ROWS = 9;

	std::optional<TestKit::RandomPlayer::SightKind> classifyVoxelHit(const RayCastHit &hit, const VoxelChunkManager &voxelChunkManager)
	{
		using SightKind = TestKit::RandomPlayer::SightKind;
		const Int3 &voxel = hit.voxelHit.voxel.voxel;
		const VoxelChunk &chunk = voxelChunkManager.getChunkAtPosition(hit.voxelHit.voxel.chunk);
		const VoxelTraitsDefinition &traitsDef = chunk.getTraitsDef(chunk.getTraitsDefID(voxel.x, voxel.y, voxel.z));
		if (traitsDef.type == DovraVoxelType::Door)
		{
			return SightKind::Door;
		}

		VoxelChunk::VoxelTransitionDefID transitionDefID;
		if (!chunk.tryGetTransitionDefID(voxel.x, voxel.y, voxel.z, &transitionDefID))
		{
			return std::nullopt;
		}

		switch (chunk.getTransitionDef(transitionDefID).type)
		{
		case TransitionType::CityGate:
			return SightKind::Gate;
		case TransitionType::EnterInterior:
			return SightKind::Entrance;
		case TransitionType::ExitInterior:
			return SightKind::Exit;
		case TransitionType::InteriorLevelChange:
			return SightKind::Stairs;
		default:
			return std::nullopt;
		}
	}

	std::optional<TestKit::RandomPlayer::SightKind> classifyEntityHit(const RayCastHit &hit, const EntityChunkManager &entityChunkManager)
	{
		using SightKind = TestKit::RandomPlayer::SightKind;
		const EntityInstance &entityInst = entityChunkManager.getEntity(hit.entityHit.id);
		switch (entityChunkManager.getEntityDef(entityInst.defID).type)
		{
		case EntityDefinitionType::Citizen:
		case EntityDefinitionType::StaticNPC:
			return SightKind::Person;
		case EntityDefinitionType::Item:
		case EntityDefinitionType::Container:
			return SightKind::Thing;
		case EntityDefinitionType::Enemy:
			return SightKind::Creature;
		case EntityDefinitionType::Transition:
			return SightKind::Entrance;
		default:
			return std::nullopt;
		}
	}

	// What the game world's view shows at each point of the grid that a player would make out: doors, gates, stairs,
	// people, things and creatures, with how far they are.
	std::vector<TestKit::RandomPlayer::Sight> lookAtTheView(Game &game)
	{
		std::vector<TestKit::RandomPlayer::Sight> sights;
		const GameState &gameState = game.gameState;
		if ((gameState.getActiveMapDef().getMapType() == MapType::None) || gameState.hasPendingSceneChange())
		{
			return sights;
		}

		const SceneManager &sceneManager = game.sceneManager;
		const Int2 sceneView = game.window.getSceneViewDimensions();
		std::vector<Int2> points = { Int2(sceneView.x / 2, sceneView.y / 2) };
		for (int row = 0; row < SIGHT_ROWS; row++)
		{
			for (int column = 0; column < SIGHT_COLUMNS; column++)
			{
				points.emplace_back(((column * 2 + 1) * sceneView.x) / (SIGHT_COLUMNS * 2),
				                    ((row * 2 + 1) * sceneView.y) / (SIGHT_ROWS * 2));
			}
		}

		for (const Int2 &point : points)
		{
			RayCastHit hit;
			if (!TestKit::ViewRay::cast(game, point, &hit))
			{
				continue;
			}

			const std::optional<TestKit::RandomPlayer::SightKind> kind = (hit.type == RayCastHitType::Voxel)
			                                                                 ? classifyVoxelHit(hit, sceneManager.voxelChunkManager)
			                                                                 : classifyEntityHit(hit, sceneManager.entityChunkManager);
			if (kind.has_value())
			{
				sights.push_back({ *kind, point, hit.t });
			}
		}

		return sights;
	}

	// Where a click on the world map picks each province: a point of its mask, in classic points, with the province.
	const std::vector<std::pair<int, Int2>> &getProvincePoints()
	{
		static std::vector<std::pair<int, Int2>> points;
		if (!points.empty())
		{
			return points;
		}

		const auto &masks = BinaryAssetLibrary::getInstance().getWorldMapMasks();
		for (int i = 0; i < WorldMapUiModel::PROVINCE_MASK_COUNT; i++)
		{
			std::vector<Int2> inside;
			const Rect rect = masks[i].getRect();
			for (int y = rect.y; y < (rect.y + rect.height); y += 2)
			{
				for (int x = rect.x; x < (rect.x + rect.width); x += 2)
				{
					if (WorldMapUiModel::getClickedMaskIndex(masks, Int2(x, y)) == i)
					{
						inside.emplace_back(x, y);
					}
				}
			}

			if (!inside.empty())
			{
				points.emplace_back(i, inside[inside.size() / 2]);
			}
		}

		return points;
	}

	// What the player sees at the start of a frame: the top-most context, the keys of the active input maps, and the
	// buttons and lists of the top-most context; in the game world where a click acts, on the maps what a click picks.
	TestKit::RandomPlayer::Screen readScreen(Game &game, ClassicToWindow &classicToWindow)
	{
		TestKit::RandomPlayer::Screen screen;
		const UiManager &uiManager = game.uiManager;
		const int contextID = uiManager.getTopMostActiveContext();
		screen.contextName = (contextID >= 0) ? uiManager.getContext(contextID).name : std::string();
		for (const InputActionMap &map : game.inputManager.getInputActionMaps())
		{
			if (!map.active)
			{
				continue;
			}

			for (const InputActionDefinition &definition : map.definitions)
			{
				if ((definition.type == InputActionType::Key) && definition.isKeyOrButton)
				{
					screen.keys.push_back({ static_cast<SDL_Keycode>(definition.value), definition.keyModifiers });
				}
			}
		}

		classicToWindow.update(game.window);
		const bool mayExit = (screen.contextName == "MainMenu") || (screen.contextName == "PauseMenu");
		for (const UiElementType type : { UiElementType::Button, UiElementType::ListBox })
		{
			for (const int elementID : uiManager.getTopMostActiveElementsOfType(type))
			{
				const UiElement &element = uiManager.getElement(elementID);
				const Rect rect = uiManager.getTransformGlobalRect(elementID);
				const Rect windowRect = (element.renderSpace == UiRenderSpace::Classic) ? classicToWindow.toWindow(rect) : rect;
				if (windowRect.isEmpty())
				{
					continue;
				}

				screen.targets.push_back({ element.name, windowRect });
				if (mayExit && (std::strstr(element.name, "Exit") != nullptr))
				{
					screen.exitTargets.push_back(windowRect);
				}
			}
		}

		screen.modernInterface = game.options.getGraphics_ModernInterface();
		if (screen.contextName == GameWorldUI::ContextName)
		{
			if (!screen.modernInterface)
			{
				screen.worldTargets.push_back(GameWorldUI::state.nativeCursorRegions[GAME_WORLD_MIDDLE_CURSOR_REGION]);
			}

			const Int2 sceneView = game.window.getSceneViewDimensions();
			screen.viewCentre = Int2(sceneView.x / 2, sceneView.y / 2);
		}
		else if ((screen.contextName == WorldMapUI::ContextName) || (screen.contextName == ChooseRaceUI::ContextName))
		{
			for (const auto &[provinceID, point] : getProvincePoints())
			{
				screen.mapPlaces.push_back(classicToWindow.toWindow(Rect(point.x, point.y, 1, 1)));
				screen.mapPlaceIDs.push_back(provinceID);
			}
		}
		else if (screen.contextName == ProvinceMapUI::ContextName)
		{
			// The shown province's places the player knows.
			const int provinceID = ProvinceMapUI::state.provinceID;
			const ProvinceDefinition &provinceDef = ProvinceLibrary::getInstance().getDefinition(provinceID);
			const ProvinceInstance &provinceInst = game.gameState.getWorldMapInstance().getProvinceInstance(provinceID);
			for (int i = 0; i < provinceInst.getLocationCount(); i++)
			{
				const LocationInstance &locationInst = provinceInst.getLocationInstance(i);
				const LocationDefinition &locationDef = provinceDef.getLocationDef(locationInst.getLocationDefIndex());
				if (locationInst.isVisible())
				{
					screen.mapPlaces.push_back(classicToWindow.toWindow(Rect(locationDef.getScreenX(), locationDef.getScreenY(), 1, 1)));
					screen.mapPlaceIDs.push_back(i);
				}
			}

			const auto toButton = [&](int left, int right)
			{
				return classicToWindow.toWindow(
				    Rect(left, ProvinceMapUI::BUTTON_TOP, right - left + 1, ProvinceMapUI::BUTTON_BOTTOM - ProvinceMapUI::BUTTON_TOP + 1));
			};

			screen.travelButton = toButton(ProvinceMapUI::TRAVEL_BUTTON_LEFT, ProvinceMapUI::TRAVEL_BUTTON_RIGHT);
			screen.searchButton = toButton(ProvinceMapUI::SEARCH_BUTTON_LEFT, ProvinceMapUI::SEARCH_BUTTON_RIGHT);
		}

		screen.windowSize = game.window.getPixelDimensions();
		screen.frameSeconds = 1.0 / static_cast<double>(game.options.getGraphics_TargetFPS());
		screen.textInput = SDL_IsTextInputActive() == SDL_TRUE;
		return screen;
	}

	std::string describeLocation(const GameState &gameState)
	{
		if ((gameState.getProvinceIndex() < 0) || (gameState.getLocationIndex() < 0))
		{
			return "nowhere";
		}

		const ProvinceDefinition &provinceDef = gameState.getProvinceDefinition();
		const LocationDefinition &locationDef = gameState.getLocationDefinition();
		std::string kind = "main-quest dungeon";
		if (locationDef.getType() == LocationDefinitionType::City)
		{
			const LocationCityDefinition &cityDef = locationDef.getCityDef();
			constexpr const char *CITY_TYPE_NAMES[] = { "city-state", "town", "village" };
			kind = std::string(cityDef.premade ? "premade " : "") + CITY_TYPE_NAMES[static_cast<int>(cityDef.cityType)];
		}
		else if (locationDef.getType() == LocationDefinitionType::Dungeon)
		{
			kind = "dungeon";
		}

		return kind + " \"" + locationDef.getName() + "\" (location " + std::to_string(gameState.getLocationIndex()) + " of province " +
		       std::to_string(gameState.getProvinceIndex()) + " \"" + provinceDef.getName() + "\")";
	}

	std::string describeWeather(const WeatherDefinition &weatherDef)
	{
		switch (weatherDef.type)
		{
		case WeatherType::Clear:
			return "clear";
		case WeatherType::Overcast:
			return weatherDef.overcast.heavyFog ? "overcast, heavy fog" : "overcast";
		case WeatherType::Rain:
			return weatherDef.rain.thunderstorm ? "rain, thunderstorm" : "rain";
		case WeatherType::Snow:
			return std::string(weatherDef.snow.overcast ? "snow, overcast" : "snow") + (weatherDef.snow.heavyFog ? ", heavy fog" : "");
		default:
			return "weather " + std::to_string(static_cast<int>(weatherDef.type));
		}
	}

	// Where the player is: the map's kind (an interior's type and level), the location and its province, and outside the
	// weather; empty before a game.
	std::string describePlace(const GameState &gameState)
	{
		const MapDefinition &mapDef = gameState.getActiveMapDef();
		switch (mapDef.getMapType())
		{
		case MapType::Interior:
		{
			constexpr const char *INTERIOR_TYPE_NAMES[] = { "wild den", "dungeon", "equipment store", "house",  "mages guild",
				                                            "mansion",  "palace",  "tavern",          "temple", "wild keep" };
			const MapDefinitionInterior &interior = mapDef.getSubDefinition().interior;
			const int interiorType = static_cast<int>(interior.interiorType);
			const std::string typeName = ((interiorType >= 0) && (interiorType < static_cast<int>(std::size(INTERIOR_TYPE_NAMES))))
			                                 ? INTERIOR_TYPE_NAMES[interiorType]
			                                 : ("type " + std::to_string(interiorType));
			return "interior, " + typeName + (interior.displayName.empty() ? "" : (" \"" + interior.displayName + "\"")) + ", level " +
			       std::to_string(gameState.getActiveLevelIndex()) + ", at " + describeLocation(gameState);
		}
		case MapType::City:
			return "city, " + describeLocation(gameState) + ", " + describeWeather(gameState.getWeatherDefinition());
		case MapType::Wilderness:
			return "wilderness, by " + describeLocation(gameState) + ", " + describeWeather(gameState.getWeatherDefinition());
		default:
			return std::string();
		}
	}

	// The account's lines go where the log's do, in order with them.
	void printLine(const std::string &line)
	{
		Debug::write((line + "\n").c_str());
	}
} // namespace

int main(int argc, char **argv)
{
	Arguments arguments;
	if (!parseArguments(argc, argv, &arguments))
	{
		std::fputs("Usage: greyvault_random_input --seed N [--edition cd|floppy] [--renderer software|vulkan] [--frames N] [--window WxH] "
		           "[--aim ENTRY,ENTRY...] [--log-at-frame N TEXT]...\n",
		           stderr);
		return 2;
	}

	TestKit::BootedGame booted(false);
	TestKit::StartUpFolders &folders = booted.folders;

	// Screenshots go where SDL's preferences path is: under the run's own home.
	const std::string homePath = folders.getHomePath();
	setenv("HOME", homePath.c_str(), 1);
	setenv("XDG_DATA_HOME", (homePath + "data").c_str(), 1);

	const std::string options = makeOptions(arguments);
	std::string error;
	if (!TestKit::CompleteInstallation::add(folders.installation, &error))
	{
		std::fprintf(stderr, "Couldn't make the installation: %s\n", error.c_str());
		return 2;
	}

	// The CD edition speaks its cinematics from loose files beside the archive.
	bool wroteClips = true;
	const bool started = booted.boot(arguments.floppyVersion, &error,
	                                 [&]()
	                                 {
		                                 folders.writeChangesFile(options);
		                                 wroteClips = arguments.floppyVersion ||
		                                              TestKit::CompleteInstallation::writeSpeechClips(folders.getGamePath());
		                                 Debug::init(Platform::getLogPath().c_str());
	                                 });
	if (!wroteClips)
	{
		std::fprintf(stderr, "Couldn't write the voice clips.\n");
		return 2;
	}

	if (!started)
	{
		std::fprintf(stderr, "Start-up failed. %s\n", error.c_str());
		return 1;
	}

	Game &game = *booted.game;
	game.random.init(deriveSeed(arguments, 2));
	game.dovraRandom = DovraRandom(deriveSeed(arguments, 3));

	// The quick start's random places follow the seed as well.
	std::mt19937 quickStartGenerator(deriveSeed(arguments, 5));
	game.quickStartSeedSource = [&quickStartGenerator]() { return std::optional<uint32_t>(quickStartGenerator()); };

	TestKit::PumpedInputState input;
	game.inputManager.setStateSource(input.makeSource());
	TestKit::RandomPlayer player(deriveSeed(arguments, 4));
	TestKit::ReachWatcher watcher(game);
	TestKit::ReachGuide guide(game, arguments.aims, deriveSeed(arguments, 6));

	std::string optionsLine = options;
	std::replace(optionsLine.begin(), optionsLine.end(), '\n', ' ');
	std::string aimsLine;
	for (const std::string &aim : arguments.aims)
	{
		aimsLine += (aimsLine.empty() ? "; aims " : ", ") + aim;
	}

	printLine("Seed " + std::to_string(arguments.seed) + ", " + (arguments.floppyVersion ? "floppy" : "CD") + " edition, " +
	          (arguments.vulkan ? "Vulkan" : "software") + " renderer, " + std::to_string(arguments.frameCount) + " frames; options " +
	          optionsLine + aimsLine);

	TestKit::FakeFrameClock clock;
	FrameLoopHost host = clock.makeHost();
	ClassicToWindow classicToWindow;
	int frame = 0;
	int64_t slowness = 0;
	std::string lastContextName, lastPlace, lastAim;

	// The screen changes while the frame's events are handled, each after the event that brought it.
	std::string lastPolled, changes;
	auto getContextName = [&game]()
	{
		const int contextID = game.uiManager.getTopMostActiveContext();
		return (contextID >= 0) ? game.uiManager.getContext(contextID).name : std::string();
	};

	input.afterPoll = [&](const SDL_Event &event) { lastPolled = TestKit::RandomPlayer::describe(event); };
	const auto printReached = [&]()
	{
		for (const std::string &entry : watcher.takeNewlyReached())
		{
			printLine("frame " + std::to_string(frame) + TestKit::RandomInputReach::MARK + entry);
		}
	};

	input.beforePoll = [&]()
	{
		const std::string contextName = getContextName();
		watcher.noteScreen(contextName);
		if (!lastPolled.empty() && (contextName != lastContextName))
		{
			changes += std::string(changes.empty() ? "" : ", ") + "after " + lastPolled + " [" + contextName + "]";
			lastContextName = contextName;
		}

		lastPolled.clear();
	};

	host.onStageBegin = [&](FrameStage stage)
	{
		if ((stage == FrameStage::Tick) && !changes.empty())
		{
			printLine("frame " + std::to_string(frame) + " screens: " + changes);
			changes.clear();
		}

		if (stage == FrameStage::Tick)
		{
			watcher.lookAfterInput();
			printReached();
		}

		if (stage == FrameStage::Tick)
		{
			// Left in SDL's queue by the input stage (behind a queued scene change) for the next frame.
			const int waiting = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
			if (waiting > 0)
			{
				printLine("frame " + std::to_string(frame) + ": " + std::to_string(waiting) + " events wait for the next frame");
			}
		}

		if (stage == FrameStage::CleanUp)
		{
			watcher.lookAfterFrame();
			printReached();

			// The frame took longer than its pace.
			slowness = player.makeExtraFrameNanoseconds();
			clock.now += slowness;
			return;
		}

		if (stage != FrameStage::Input)
		{
			return;
		}

		frame++;
		const std::string place = describePlace(game.gameState);
		if (place != lastPlace)
		{
			// A journey's end comes from the world map.
			const bool travelled = !place.empty() && (lastContextName == WorldMapUI::ContextName);
			printLine("frame " + std::to_string(frame) + " place: " + (place.empty() ? "none" : place) + (travelled ? "; travelled" : ""));
			lastPlace = place;
		}

		TestKit::RandomPlayer::Screen screen = readScreen(game, classicToWindow);
		screen.guide = guide.plan(screen, watcher.getReached());
		if ((screen.guide.kind == TestKit::RandomPlayer::Guide::Kind::None) && (screen.contextName == GameWorldUI::ContextName))
		{
			// What the view shows, for the player's own aims; a guided player follows the guide's reading instead.
			screen.sights = lookAtTheView(game);
		}

		std::vector<SDL_Event> events;
		if (frame >= arguments.frameCount)
		{
			SDL_Event quit = {};
			quit.type = SDL_QUIT;
			events.push_back(quit);
		}
		else
		{
			events = player.play(screen);
			const std::string aim = player.describeAim();
			if (aim != lastAim)
			{
				printLine("frame " + std::to_string(frame) + " aim: " + (aim.empty() ? "none" : aim));
				lastAim = aim;
			}
		}

		// Where the frame's clicks act on the world, for the watcher to see what they meet.
		TestKit::ReachWatcher::Clicks clicks;
		if (screen.contextName == GameWorldUI::ContextName)
		{
			for (const SDL_Event &event : events)
			{
				if (!screen.modernInterface && (event.type == SDL_MOUSEBUTTONDOWN) && (event.button.button == SDL_BUTTON_LEFT))
				{
					clicks.points.emplace_back(event.button.x, event.button.y);
				}
				else if (screen.modernInterface && (event.type == SDL_KEYDOWN) && (event.key.keysym.sym == SDLK_e))
				{
					clicks.points.push_back(screen.viewCentre);
				}
			}
		}

		watcher.lookBeforeInput(clicks);
		printReached();

		std::string line;
		for (const SDL_Event &event : events)
		{
			if (!input.push(event))
			{
				printLine("SDL refused an event: " + std::string(SDL_GetError()));
				std::exit(2);
			}

			line += (line.empty() ? "" : ", ") + TestKit::RandomPlayer::describe(event);
		}

		if (!events.empty() || (screen.contextName != lastContextName))
		{
			const std::string slow = (slowness > 0) ? (" after " + std::to_string(slowness / 1000000) + " ms") : std::string();
			printLine("frame " + std::to_string(frame) + slow + " [" + screen.contextName + "]" + (line.empty() ? "" : ": " + line));
		}

		lastContextName = screen.contextName;
		for (const auto &[loggedFrame, text] : arguments.loggedErrors)
		{
			if (loggedFrame == frame)
			{
				DebugLogError(text);
			}
		}
	};

	game.loop(host);
	for (const std::string &aim : guide.getGivenUp())
	{
		printLine("Aim given up: " + TestKit::RandomInputReach::toAimName(aim));
	}

	printLine("The frame loop ended at frame " + std::to_string(frame) + ".");
	booted.game = nullptr;
	Debug::shutdown();
	return 0;
}
