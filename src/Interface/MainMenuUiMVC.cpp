#include <chrono>
#include <exception>
#include <iterator>
#include <memory>
#include <numeric>
#include <random>

#include "CharacterCreationState.h"
#include "CinematicUiState.h"
#include "CinematicUtils.h"
#include "ImageSequenceUiState.h"
#include "MainMenuUiMVC.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraTextureSequenceName.h"
#include "Audio/MusicLibrary.h"
#include "Game/Game.h"
#include "WorldMap/DovraLocationUtils.h"
#include "WorldMap/ProvinceDefinition.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	constexpr uint32_t SHUFFLE_SEED_MODULUS = 2147483647; // The generator's own modulus, 2^31 - 1.
	constexpr const char *ChooseClassCreationContextName = "ChooseClassCreation";

	std::string getMainQuestTestName(int testIndex)
	{
		const BinaryAssetLibrary &binaryAssetLibrary = BinaryAssetLibrary::getInstance();
		const ExeDataLocations &exeLocations = binaryAssetLibrary.getExeData().locations;
		if (testIndex == 0)
		{
			return String::toUppercase(exeLocations.startDungeonMifName);
		}

		if (testIndex == (MainMenuUiModel::MainQuestLocationCount - 1))
		{
			return String::toUppercase(exeLocations.finalDungeonMifName);
		}

		// Two dungeons per staff province: dungeon 1 (the odd entry), then dungeon 0.
		const int staffSlot = (testIndex - 1) / 2;
		DebugAssertIndex(staffSlot, static_cast<int>(exeLocations.staffProvinces.size()));
		const int provinceID = exeLocations.staffProvinces[staffSlot];
		const int dungeonNumber = testIndex & 1;
		const DovraProvinceData &province = binaryAssetLibrary.getCityDataFile().getProvinceData(provinceID);
		const uint32_t seed = DovraLocationUtils::getDungeonSeed(dungeonNumber, provinceID, province);
		return String::toUppercase(DovraLocationUtils::getMainQuestDungeonMifName(seed));
	}

	// Looping, or silence after the warning when no definition was found.
	void playMusicOrWarn(Game &game, const MusicDefinition *musicDef, const char *missingWarning)
	{
		if (musicDef != nullptr)
		{
			game.audioManager.playMusic(musicDef->filename, true);
		}
		else
		{
			DebugLogWarning(missingWarning);
			game.audioManager.stopMusic();
		}
	}

	uint32_t makeShuffleSeed(const MainMenuUiModel::SeedSource &seedSource)
	{
		std::optional<uint32_t> value = seedSource();
		if (!value.has_value())
		{
			DebugLogWarning("Couldn't read the random device; the location shuffle is seeded from the clock.");
			value = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
		}

		const uint32_t seed = *value % SHUFFLE_SEED_MODULUS;
		return (seed == 0) ? 1 : seed;
	}
}

std::string MainMenuUiModel::getTestTypeName(int testType)
{
	switch (testType)
	{
	case TestType_MainQuest:
		return "Main Quest";
	case TestType_Interior:
		return "Interior";
	case TestType_City:
		return "City";
	case TestType_Wilderness:
		return "Wilderness";
	case TestType_Dungeon:
		return "Dungeon";
	default:
		DebugCrash("Unhandled return: " + std::to_string(testType));
	}
}

int MainMenuUiModel::getTestLocationCount(int testType)
{
	switch (testType)
	{
	case TestType_MainQuest:
		return MainQuestLocationCount;
	case TestType_Interior:
		return static_cast<int>(InteriorLocations.size());
	case TestType_City:
		return static_cast<int>(CityLocations.size());
	case TestType_Wilderness:
		return static_cast<int>(WildernessLocations.size());
	case TestType_Dungeon:
		return static_cast<int>(DungeonLocations.size());
	default:
		DebugCrash("Unhandled return: " + std::to_string(testType));
	}
}

std::string MainMenuUiModel::getSelectedTestName(Game&, int testType, int testIndex, int testIndex2)
{
	switch (testType)
	{
	case TestType_MainQuest:
		return getMainQuestTestName(testIndex);
	case TestType_Interior:
		return std::get<0>(InteriorLocations.at(testIndex)) + std::to_string(testIndex2) + ".MIF";
	case TestType_City:
		return CityLocations.at(testIndex);
	case TestType_Wilderness:
		return WildernessLocations.at(testIndex);
	case TestType_Dungeon:
		return DungeonLocations.at(testIndex);
	default:
		DebugCrash("Unhandled return: " + std::to_string(testType));
	}
}

MapType MainMenuUiModel::getTestMapType(int testType)
{
	switch (testType)
	{
	case MainMenuUiModel::TestType_MainQuest:
	case MainMenuUiModel::TestType_Interior:
	case MainMenuUiModel::TestType_Dungeon:
		return MapType::Interior;
	case MainMenuUiModel::TestType_City:
		return MapType::City;
	case MainMenuUiModel::TestType_Wilderness:
		return MapType::Wilderness;
	default:
		DebugCrash("Unhandled return: " + std::to_string(testType));
	}
}

std::optional<DovraInteriorType> MainMenuUiModel::getTestInteriorType(int testType, int testIndex)
{
	switch (MainMenuUiModel::getTestMapType(testType))
	{
	case MapType::Interior:
		return (testType == MainMenuUiModel::TestType_Interior) ? std::get<2>(MainMenuUiModel::InteriorLocations.at(testIndex))
		                                                        : DovraInteriorType::Dungeon;
	default:
		return std::nullopt;
	}
}

std::optional<uint32_t> MainMenuUiModel::readRandomDevice()
{
	try
	{
		std::random_device device("/dev/urandom");
		return static_cast<uint32_t>(device());
	}
	catch (const std::exception&)
	{
		return std::nullopt;
	}
}

std::vector<int> MainMenuUiModel::makeShuffledLocationIndices(const ProvinceDefinition &provinceDef, const SeedSource &seedSource)
{
	std::vector<int> indices(provinceDef.getLocationCount());
	std::iota(indices.begin(), indices.end(), 0);

	std::minstd_rand generator(makeShuffleSeed(seedSource));
	const int count = static_cast<int>(indices.size());
	for (int i = 0; i < (count - 1); i++)
	{
		std::uniform_int_distribution<int> distribution(i, count - 1);
		const int j = distribution(generator);
		if (j != i)
		{
			std::swap(indices[i], indices[j]);
		}
	}

	return indices;
}

int MainMenuUiModel::getRandomCityLocationIndex(const ProvinceDefinition &provinceDef, const SeedSource &seedSource)
{
	for (const int index : makeShuffledLocationIndices(provinceDef, seedSource))
	{
		if (provinceDef.getLocationDef(index).getType() == LocationDefinitionType::City)
		{
			return index;
		}
	}

	return -1;
}

void MainMenuUiController::onNewGameButtonSelected(Game &game)
{
	const char *filename = DovraTextureSequenceName::OpeningScroll;
	const std::optional<double> secondsPerImage = CinematicUtils::tryGetSecondsPerImage(filename, game.textureManager);
	if (!secondsPerImage.has_value())
	{
		DebugLogErrorFormat("Couldn't get texture file metadata for opening scroll animation \"%s\".", filename);
		return;
	}

	CinematicUiInitInfo::init(filename, filename, *secondsPerImage, [&game]() { MainMenuUiController::onNewGameScrollFinished(game); });
	game.setNextContext(CinematicUI::ContextName);

	auto isIntroMusic = [](const MusicDefinition &musicDef) { return musicDef.cinematicType == CinematicMusicType::Intro; };
	const MusicDefinition *musicDef =
	    MusicLibrary::getInstance().getRandomMusicDefinitionIf(MusicType::Cinematic, game.random, isIntroMusic);
	playMusicOrWarn(game, musicDef, "Missing intro music.");
}

void MainMenuUiController::onNewGameScrollFinished(Game &game)
{
	constexpr int pageCount = static_cast<int>(std::size(NewGamePageFilenames));
	std::string paletteNames[pageCount];
	std::string filenames[pageCount];
	double durations[pageCount];
	for (int i = 0; i < pageCount; i++)
	{
		paletteNames[i] = NewGamePaletteName;
		filenames[i] = NewGamePageFilenames[i];
		durations[i] = NEW_GAME_PAGE_SECONDS;
	}

	ImageSequenceUiInitInfo::init(Span<const std::string>(paletteNames, pageCount), Span<const std::string>(filenames, pageCount),
	                              Span<const double>(durations, pageCount),
	                              [&game]() { MainMenuUiController::onNewGamePagesFinished(game); });
	game.setNextContext(ImageSequenceUI::ContextName);
}

void MainMenuUiController::onNewGamePagesFinished(Game &game)
{
	game.setCharacterCreationState(std::make_unique<CharacterCreationState>());
	game.setNextContext(ChooseClassCreationContextName);

	const MusicDefinition *musicDef = MusicLibrary::getInstance().getRandomMusicDefinition(MusicType::CharacterCreation, game.random);
	playMusicOrWarn(game, musicDef, "Missing character creation music.");
}
