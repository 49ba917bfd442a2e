#include <utility>

#include "CharacterCreationState.h"
#include "CharacterSheetUiMVC.h"
#include "ChooseAttributesUiMVC.h"
#include "CinematicLibrary.h"
#include "CinematicUtils.h"
#include "TextCinematicUiState.h"

#include "Audio/MusicDefinition.h"
#include "Audio/MusicUtils.h"
#include "Game/Game.h"
#include "Math/DovraRandom.h"
#include "Stats/CharacterRaceLibrary.h"
#include "World/MapDefinition.h"
#include "World/MapGenerationInteriorInfo.h"
#include "WorldMap/DovraLocationUtils.h"
#include "WorldMap/LocationDefinition.h"
#include "WorldMap/ProvinceDefinition.h"
#include "WorldMap/ProvinceLibrary.h"

#include "debug/Debug.h"

namespace
{
	constexpr const char *NewGameTextCinematicContextName = "TextCinematic";
	constexpr const char *NewGameGameWorldContextName = "GameWorld";

	// Everything the start needs, found before anything changes.
	struct NewGameStart
	{
		int locationIndex = -1;
		MapDefinition mapDef;
		int visionIndex = -1;
		double secondsPerImage = 0.0;
	};

	bool tryPrepareNewGame(Game &game, NewGameStart &start)
	{
		const ProvinceDefinition &provinceDef = ProvinceLibrary::getInstance().getDefinition(DovraLocationUtils::CENTER_PROVINCE_ID);
		const std::optional<int> locationIndex = ChooseAttributesUiModel::findStartDungeonLocationIndex(provinceDef);
		if (!locationIndex.has_value())
		{
			DebugLogError("Couldn't find start dungeon location definition.");
			return false;
		}

		start.locationIndex = *locationIndex;
		const std::string mifName = provinceDef.getLocationDef(start.locationIndex).getMainQuestDungeonDef().mifName;
		MapGenerationInteriorInfo interiorInfo;
		interiorInfo.type = MapGenerationInteriorType::Prefab;
		interiorInfo.prefab.init(mifName, DovraInteriorType::Dungeon, std::nullopt, std::string(), std::nullopt);
		if (!start.mapDef.initInterior(interiorInfo, game.textureManager))
		{
			DebugLogErrorFormat("Couldn't init MapDefinition for start dungeon \"%s\".", mifName.c_str());
			return false;
		}

		const CinematicLibrary &cinematicLibrary = CinematicLibrary::getInstance();
		const std::optional<int> visionIndex = cinematicLibrary.tryFindTextCinematic(
		    [](const TextCinematicDefinition &def) { return (def.kind == TextCinematicKind::MainQuest) && (def.variant == 0); });
		if (!visionIndex.has_value())
		{
			DebugLogError("Couldn't find main quest start text cinematic definition.");
			return false;
		}

		start.visionIndex = *visionIndex;
		const std::string &animationFilename = cinematicLibrary.getTextCinematic(start.visionIndex).animationFilename;
		const std::optional<double> secondsPerImage = CinematicUtils::tryGetSecondsPerImage(animationFilename.c_str(), game.textureManager);
		if (!secondsPerImage.has_value())
		{
			DebugLogErrorFormat("Couldn't get texture file metadata for main quest start cinematic \"%s\".", animationFilename.c_str());
			return false;
		}

		start.secondsPerImage = *secondsPerImage;
		return true;
	}

	void playNewGameMusic(Game &game, const MusicDefinition *musicDef, const char *missingWarning)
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
} // namespace

int ChooseAttributesUiModel::rollDie(DovraRandom &dovraRandom)
{
	return (dovraRandom.next() % DIE_FACES) + 1;
}

int ChooseAttributesUiModel::rollDice(int count, DovraRandom &dovraRandom)
{
	int sum = 0;
	for (int i = 0; i < count; i++)
	{
		sum += rollDie(dovraRandom);
	}

	return sum;
}

int ChooseAttributesUiModel::getStartingGold(int randomValue)
{
	return (randomValue % GOLD_RANGE) + MIN_GOLD;
}

std::optional<int> ChooseAttributesUiModel::findStartDungeonLocationIndex(const ProvinceDefinition &provinceDef)
{
	for (int i = 0; i < provinceDef.getLocationCount(); i++)
	{
		const LocationDefinition &locationDef = provinceDef.getLocationDef(i);
		if ((locationDef.getType() == LocationDefinitionType::MainQuestDungeon) &&
		    (locationDef.getMainQuestDungeonDef().type == LocationMainQuestDungeonDefinitionType::Start))
		{
			return i;
		}
	}

	return std::nullopt;
}

std::string ChooseAttributesUiModel::getHeadsFilename(const CharacterCreationState &record)
{
	const CharacterRaceDefinition &raceDef = CharacterRaceLibrary::getInstance().getDefinition(record.raceID);
	return record.male ? raceDef.maleCharSheetHeadsFilename : raceDef.femaleCharSheetHeadsFilename;
}

Int2 ChooseAttributesUiView::getHeadOffset(Game &game)
{
	const CharacterCreationState &record = game.getCharacterCreationState();
	return CharacterSheetUiView::getMetadataOffset(TextureAsset(ChooseAttributesUiModel::getHeadsFilename(record), record.portraitID),
	                                               game);
}

bool ChooseAttributesUiController::tryStartNewGame(Game &game)
{
	NewGameStart start;
	if (!tryPrepareNewGame(game, start))
	{
		return false;
	}

	GameState &gameState = game.gameState;
	gameState.init(game.dovraRandom);
	gameState.queueMapDefChange(std::move(start.mapDef), std::nullopt, std::nullopt, Int2::Zero,
	                            GameState::WorldMapLocationIDs { DovraLocationUtils::CENTER_PROVINCE_ID, start.locationIndex }, true,
	                            std::nullopt);

	const CharacterCreationState &record = game.getCharacterCreationState();
	Player &player = game.player;
	player.init(record.name, record.male, record.raceID, record.classDefID, record.portraitID, record.attributes, record.maxHealth,
	            record.maxStamina, record.maxSpellPoints, record.gold, game.options.getMisc_GhostMode(), game.physicsSystem);
	player.yaw = 0.0;
	player.pitch = 0.0;
	player.updateCameraFrame();

	game.setCharacterCreationState(nullptr);

	Game *gamePtr = &game;
	TextCinematicUiInitInfo::init(start.visionIndex, start.secondsPerImage,
	                              [gamePtr]() { ChooseAttributesUiController::onVisionFinished(*gamePtr); });
	game.setNextContext(NewGameTextCinematicContextName);
	playNewGameMusic(game, MusicUtils::getMainQuestCinematicGoodMusicDefinition(game.random), "Missing vision music.");
	return true;
}

void ChooseAttributesUiController::onVisionFinished(Game &game)
{
	game.setNextContext(NewGameGameWorldContextName);
	playNewGameMusic(game, MusicUtils::getRandomDungeonMusicDefinition(game.random), "Missing dungeon music.");
}
