#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "CryptRoom.h"
#include "RandomInputReach.h"
#include "ReachGuide.h"
#include "ReachWalker.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Collision/RayCastHit.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityDefinition.h"
#include "Game/EntityEncounterSpawnInfo.h"
#include "Game/Game.h"
#include "Interface/CharacterCreationState.h"
#include "Interface/CharacterLevelUpState.h"
#include "Interface/ChooseAttributesUiState.h"
#include "Interface/GameWorldUiConversationLists.h"
#include "Interface/GameWorldUiState.h"
#include "Interface/MainMenuUiMVC.h"
#include "Interface/MainMenuUiState.h"
#include "Interface/ProvinceMapUiMVC.h"
#include "Interface/ProvinceMapUiState.h"
#include "Player/PlayerLogic.h"
#include "Player/WeaponAnimationLibrary.h"
#include "Player/WeaponAnimationUtils.h"
#include "Voxels/VoxelChunkManager.h"
#include "Voxels/VoxelUtils.h"
#include "World/MapDefinition.h"
#include "WorldMap/LocationDefinition.h"
#include "WorldMap/LocationMainQuestDungeonDefinitionType.h"
#include "WorldMap/ProvinceDefinition.h"
#include "WorldMap/ProvinceLibrary.h"

namespace TestKit
{
	namespace
	{
		using Guide = RandomPlayer::Guide;
		using Screen = RandomPlayer::Screen;

		// The walker's generator is seeded apart from the guide's.
		constexpr uint32_t WALKER_SEED_MASK = 0x5A5A5A5A;

		// A mission that reaches nothing new for this long gives its aims up.
		constexpr int IDLE_FRAMES_LIMIT = 2400;

		constexpr const char *TAVERN_MAP_NAME = "Tavern";
		constexpr const char *EQUIPMENT_STORE_MAP_NAME = "EquipmentStore";
		constexpr const char *EQUIPMENT_STORE_BUY_MAP_NAME = "EquipmentStoreBuy";

		bool hasPrefix(const std::string &text, const char *prefix)
		{
			return text.rfind(prefix, 0) == 0;
		}

		bool isReached(const std::set<std::string> &reached, const std::string &entry)
		{
			return reached.count(entry) > 0;
		}

		bool isScreenReached(const std::set<std::string> &reached, const char *name)
		{
			return isReached(reached, std::string(RandomInputReach::SCREEN_PREFIX) + name);
		}

		bool isActReached(const std::set<std::string> &reached, const std::string &act)
		{
			return isReached(reached, std::string(RandomInputReach::ACT_PREFIX) + act);
		}

		bool isMapScreen(const std::string &contextName)
		{
			return (contextName == "WorldMap") || hasPrefix(contextName, "ProvinceMap") || (contextName == "MainQuestSplash");
		}

		// The game world and what opens over it while a game runs.
		bool isGameWorldFamily(const std::string &contextName)
		{
			return hasPrefix(contextName, "GameWorld");
		}

		MapType getMapType(const Game &game)
		{
			return game.gameState.getActiveMapDef().getMapType();
		}

		DovraInteriorType getInteriorType(const Game &game)
		{
			const MapDefinition &mapDef = game.gameState.getActiveMapDef();
			return (mapDef.getMapType() == MapType::Interior) ? mapDef.getSubDefinition().interior.interiorType : DovraInteriorType::None;
		}

		bool isInputMapActive(const Game &game, const char *name)
		{
			for (const InputActionMap &map : game.inputManager.getInputActionMaps())
			{
				if (map.active && (map.name == name))
				{
					return true;
				}
			}

			return false;
		}

		bool isWeaponSheathed(const Player &player)
		{
			const WeaponAnimationDefinition &animDef =
			    WeaponAnimationLibrary::getInstance().getDefinition(player.getEquippedWeaponAnimationDefID());
			int sheathedIndex = -1;
			return animDef.tryGetStateIndex(WeaponAnimationUtils::STATE_SHEATHED, &sheathedIndex) &&
			       (player.weaponAnimInst.currentStateIndex == sheathedIndex);
		}

		const EntityDefinition &getEntityDef(const Game &game, EntityInstanceID id)
		{
			const EntityChunkManager &entityChunkManager = game.sceneManager.entityChunkManager;
			return entityChunkManager.getEntityDef(entityChunkManager.getEntity(id).defID);
		}

		bool isAlive(const Game &game, EntityInstanceID id)
		{
			const EntityChunkManager &entityChunkManager = game.sceneManager.entityChunkManager;
			const EntityInstance &entityInst = entityChunkManager.getEntity(id);
			return (entityInst.combatStateID < 0) || !entityChunkManager.getCombatState(entityInst.combatStateID).isDying;
		}

		bool isCitizen(const Game &game, EntityInstanceID id)
		{
			return (getEntityDef(game, id).type == EntityDefinitionType::Citizen) && isAlive(game, id);
		}

		bool isShopkeeper(const Game &game, EntityInstanceID id)
		{
			const EntityDefinition &entityDef = getEntityDef(game, id);
			return (entityDef.type == EntityDefinitionType::StaticNPC) &&
			       (entityDef.staticNpc.type == StaticNpcEntityDefinitionType::Shopkeeper);
		}

		bool isLivingGuard(const Game &game, EntityInstanceID id)
		{
			return CityGuardEntityDefinitionPredicate(getEntityDef(game, id)) && isAlive(game, id);
		}

		bool isLockedChest(const Game &game, EntityInstanceID id)
		{
			const EntityChunkManager &entityChunkManager = game.sceneManager.entityChunkManager;
			const EntityInstance &entityInst = entityChunkManager.getEntity(id);
			return (getEntityDef(game, id).type == EntityDefinitionType::Container) && (entityInst.lockStateID >= 0) &&
			       entityChunkManager.getLockState(entityInst.lockStateID).isLocked;
		}

		bool isLootable(const Game &game, EntityInstanceID id)
		{
			const EntityChunkManager &entityChunkManager = game.sceneManager.entityChunkManager;
			const EntityInstance &entityInst = entityChunkManager.getEntity(id);
			const EntityDefinition &entityDef = getEntityDef(game, id);
			if ((entityInst.itemInventoryInstID < 0) ||
			    ((entityInst.lockStateID >= 0) && entityChunkManager.getLockState(entityInst.lockStateID).isLocked))
			{
				return false;
			}

			if (entityDef.type == EntityDefinitionType::Container)
			{
				return true;
			}

			return (entityDef.type == EntityDefinitionType::Enemy) && (entityInst.combatStateID >= 0) &&
			       entityChunkManager.getCombatState(entityInst.combatStateID).isDead &&
			       !entityChunkManager.getCombatState(entityInst.combatStateID).hasBeenLootedBefore;
		}

		bool isLivingCreature(const Game &game, EntityInstanceID id)
		{
			const EntityDefinition &entityDef = getEntityDef(game, id);
			return (entityDef.type == EntityDefinitionType::Enemy) && (entityDef.enemy.type == EnemyEntityDefinitionType::Creature) &&
			       isAlive(game, id);
		}

		bool isExit(const TransitionDefinition &transitionDef)
		{
			return transitionDef.type == TransitionType::ExitInterior;
		}

		ReachWalker::TransitionFilter makeEntranceFilter(DovraInteriorType interiorType)
		{
			return [interiorType](const TransitionDefinition &transitionDef) {
				return (transitionDef.type == TransitionType::EnterInterior) &&
				       (transitionDef.prefab.interiorType == static_cast<int>(interiorType));
			};
		}

		bool isOutsideCity(const Game &game)
		{
			return getMapType(game) == MapType::City;
		}

		bool isOutsideAnywhere(const Game &game)
		{
			const MapType mapType = getMapType(game);
			return (mapType == MapType::City) || (mapType == MapType::Wilderness);
		}

		bool isInWilderness(const Game &game)
		{
			return getMapType(game) == MapType::Wilderness;
		}

		bool allowsCamping(const Game &game)
		{
			const MapType mapType = getMapType(game);
			return (mapType == MapType::Wilderness) ||
			       ((mapType == MapType::Interior) && (getInteriorType(game) != DovraInteriorType::Tavern));
		}

		bool isInTavern(const Game &game)
		{
			return getInteriorType(game) == DovraInteriorType::Tavern;
		}

		bool isInEquipmentStore(const Game &game)
		{
			return getInteriorType(game) == DovraInteriorType::Equipment;
		}

		bool isInCrypt(const Game &game)
		{
			return getInteriorType(game) == DovraInteriorType::WildDen;
		}

		// A wilderness den's way out leads back outside; the launcher's has none.
		bool isInWildernessOrItsDen(const Game &game)
		{
			return isInWilderness(game) || (isInCrypt(game) && game.gameState.isActiveMapNested());
		}

		// The launcher's lists (MainMenuUiModel): interior prefixes and cities.
		int findInteriorIndex(const char *prefix)
		{
			const auto &locations = MainMenuUiModel::InteriorLocations;
			for (size_t i = 0; i < locations.size(); i++)
			{
				if (std::get<0>(locations[i]) == prefix)
				{
					return static_cast<int>(i);
				}
			}

			return 0;
		}
	} // namespace

	ReachGuide::ReachGuide(Game &game, const std::vector<std::string> &aims, uint32_t seed)
	    : game(game), aims(aims), random(seed), walker(game, seed ^ WALKER_SEED_MASK)
	{
	}

	int ReachGuide::roll(int count)
	{
		return (count <= 1) ? 0 : static_cast<int>(this->random() % static_cast<uint32_t>(count));
	}

	void ReachGuide::chooseLauncherPlace(int count)
	{
		if (this->launcherChoice < 0)
		{
			this->launcherChoice = 1 + this->roll(count);
		}
	}

	bool ReachGuide::isOpen(const std::string &aim, const std::set<std::string> &reached) const
	{
		return !isReached(reached, aim) && (std::find(this->givenUp.begin(), this->givenUp.end(), aim) == this->givenUp.end());
	}

	bool ReachGuide::wants(const std::string &entry) const
	{
		return (std::find(this->aims.begin(), this->aims.end(), entry) != this->aims.end()) && this->isOpen(entry, *this->reachedNow);
	}

	const std::vector<std::string> &ReachGuide::getGivenUp() const
	{
		return this->givenUp;
	}

	ReachGuide::Mission ReachGuide::getMission(const std::string &entry)
	{
		using namespace RandomInputReach;
		const std::string act = ACT_PREFIX;
		if (hasPrefix(entry, SCREEN_PREFIX))
		{
			const std::string name = entry.substr(std::strlen(SCREEN_PREFIX));
			if (hasPrefix(name, "Choose") || (name == "Cinematic") || (name == "Image") || (name == "ImageSequence") ||
			    (name == "TextCinematic") || (name == "MainMenu"))
			{
				return Mission::Creation;
			}

			if (hasPrefix(name, "LevelUp"))
			{
				return Mission::LevelUp;
			}

			if (hasPrefix(name, "ProvinceMapDisease") || (name == "GameWorldLootPopUp"))
			{
				return Mission::Crypt;
			}

			if ((name == "WorldMap") || hasPrefix(name, "ProvinceMap") || (name == "MainQuestSplash"))
			{
				return Mission::Map;
			}

			if (name == "GameWorldConversationModal")
			{
				return Mission::Tavern;
			}

			if (name == "GameWorldShopkeeperBackground")
			{
				return Mission::Store;
			}

			return Mission::WorldScreens;
		}

		const std::string name = entry.substr(std::strlen(ACT_PREFIX));
		if ((name == STEAL_IN_A_CITY) || (name == BE_CAUGHT) || (name == FIGHT_GUARDS))
		{
			return Mission::Crime;
		}

		if (name == STEAL_IN_THE_WILDERNESS)
		{
			return Mission::WildTheft;
		}

		if ((name == PICK_A_CHESTS_LOCK) || (name == LOOT))
		{
			return Mission::Crypt;
		}

		if (name == LEVEL_UP)
		{
			return Mission::LevelUp;
		}

		if ((name == TALK) || (name == REST_IN_A_TAVERN) || (name == DIE))
		{
			return Mission::Tavern;
		}

		if ((name == BUY) || (name == SELL))
		{
			return Mission::Store;
		}

		if (name == CAMP)
		{
			return Mission::WorldScreens;
		}

		if (name == TRAVEL)
		{
			return Mission::Map;
		}

		if (hasPrefix(name, ENTER_PREFIX))
		{
			return Mission::Buildings;
		}

		return Mission::None;
	}

	const char *ReachGuide::getMissionName(Mission mission)
	{
		constexpr const char *NAMES[] = { "none",      "new character", "world screens", "maps",  "tavern",          "store",
			                              "buildings", "crime",         "crypt",         "level", "wilderness theft" };
		return NAMES[static_cast<int>(mission)];
	}

	void ReachGuide::beginMission(Mission mission)
	{
		this->mission = mission;
		this->idleFrames = 0;
		this->launcherChoice = -1;
		this->stepFrames = 0;
		this->lastStep.clear();
		this->walker.reset();
		this->dismissedPopUps = 0;
		this->wildDoor.reset();
	}

	std::optional<ReachWalker::Target> ReachGuide::findWildDoor(const ReachWalker::TransitionFilter &accepts)
	{
		if (!isInWilderness(this->game))
		{
			this->wildDoor.reset();
			return std::nullopt;
		}

		const std::optional<ReachWalker::Target> door = this->walker.findNearestTransition(accepts);
		if (door.has_value())
		{
			this->wildDoor = door;
		}

		return this->wildDoor;
	}

	RandomPlayer::Guide ReachGuide::plan(const Screen &screen, const std::set<std::string> &reached)
	{
		this->frame++;
		this->reachedNow = &reached;
		if (reached.size() != this->reachedCount)
		{
			this->reachedCount = reached.size();
			this->idleFrames = 0;
		}
		else
		{
			this->idleFrames++;
		}

		for (int attempt = 0; attempt < 2; attempt++)
		{
			// The missions go in their order: each leaves the game where the next can begin.
			Mission openMission = Mission::None;
			for (const std::string &aim : this->aims)
			{
				const Mission aimMission = getMission(aim);
				if (this->isOpen(aim, reached) && (aimMission != Mission::None) &&
				    ((openMission == Mission::None) || (static_cast<int>(aimMission) < static_cast<int>(openMission))))
				{
					openMission = aimMission;
				}
			}

			if (openMission == Mission::None)
			{
				return Guide();
			}

			if (openMission != this->mission)
			{
				this->beginMission(openMission);
			}

			if ((this->idleFrames <= IDLE_FRAMES_LIMIT) && (openMission != Mission::None))
			{
				break;
			}

			// Nothing came of the mission for long: its aims are given up for this run.
			for (const std::string &aim : this->aims)
			{
				if (!isReached(reached, aim) && (getMission(aim) == openMission) &&
				    (std::find(this->givenUp.begin(), this->givenUp.end(), aim) == this->givenUp.end()))
				{
					this->givenUp.push_back(aim);
				}
			}

			this->idleFrames = 0;
		}

		// A spoken scene is listened to whatever the mission: the guide waits while the voice turns the pages.
		Guide guide = (screen.contextName == "TextCinematic") ? this->planCreation(screen, reached) : this->planMission(screen, reached);
		if (guide.kind == Guide::Kind::None)
		{
			guide = makeWait("look on");
		}

		this->stepFrames = (guide.description == this->lastStep) ? (this->stepFrames + 1) : 0;
		this->lastStep = guide.description;
		guide.description = std::string(getMissionName(this->mission)) + ": " + guide.description;
		return guide;
	}

	RandomPlayer::Guide ReachGuide::planMission(const Screen &screen, const std::set<std::string> &reached)
	{
		switch (this->mission)
		{
		case Mission::Creation:
			return this->planCreation(screen, reached);
		case Mission::WorldScreens:
			return this->planWorldScreens(screen, reached);
		case Mission::Map:
			return this->planMap(screen, reached);
		case Mission::Tavern:
			return this->planTavern(screen, reached);
		case Mission::Store:
			return this->planStore(screen, reached);
		case Mission::Buildings:
			return this->planBuildings(screen, reached);
		case Mission::Crime:
			return this->planCrime(screen, reached);
		case Mission::WildTheft:
			return this->planWildTheft(screen, reached);
		case Mission::Crypt:
			return this->planCrypt(screen, reached);
		case Mission::LevelUp:
			return this->planLevelUp(screen, reached);
		default:
			return Guide();
		}
	}

	RandomPlayer::Guide ReachGuide::makeKey(SDL_Keycode keycode, const std::string &why)
	{
		Guide guide;
		guide.kind = Guide::Kind::Key;
		guide.keycode = keycode;
		guide.description = why;
		return guide;
	}

	RandomPlayer::Guide ReachGuide::makeWait(const std::string &why)
	{
		Guide guide;
		guide.kind = Guide::Kind::Wait;
		guide.description = why;
		return guide;
	}

	std::optional<RandomPlayer::Guide> ReachGuide::tryClick(const Screen &screen, const std::string &namePart, const std::string &why) const
	{
		// An exact name first, then a name holding it.
		auto target = std::find_if(screen.targets.begin(), screen.targets.end(),
		                           [&namePart](const RandomPlayer::Target &candidate) { return candidate.name == namePart; });
		if (target == screen.targets.end())
		{
			target = std::find_if(screen.targets.begin(), screen.targets.end(),
			                      [&namePart](const RandomPlayer::Target &candidate)
			                      { return candidate.name.find(namePart) != std::string::npos; });
		}

		if (target == screen.targets.end())
		{
			return std::nullopt;
		}

		Guide guide;
		guide.kind = Guide::Kind::Click;
		guide.rect = target->rect;
		guide.description = why;
		return guide;
	}

	RandomPlayer::Guide ReachGuide::makeClick(const Screen &screen, const std::string &name, const std::string &why) const
	{
		const std::optional<Guide> guide = this->tryClick(screen, name, why);
		return guide.has_value() ? *guide : makeWait(why + " (nothing to click)");
	}

	std::optional<RandomPlayer::Guide> ReachGuide::leaveForMainMenu(const Screen &screen)
	{
		const std::string &name = screen.contextName;
		if (name == "MainMenu")
		{
			return std::nullopt;
		}

		if (name == "PauseMenu")
		{
			return this->makeClick(screen, "PauseMenuNewButton", "leave for the main menu");
		}

		if (name == "MainQuestSplash")
		{
			return this->makeClick(screen, "ExitButton", "leave the splash");
		}

		if (name == "LevelUp")
		{
			return this->makeClick(screen, "DoneButton", "leave the level-up");
		}

		if (name == GameWorldUI::ConversationModalContextName)
		{
			return makeKey(SDLK_e, "leave the conversation");
		}

		return makeKey(SDLK_ESCAPE, "leave for the main menu");
	}

	std::optional<RandomPlayer::Guide> ReachGuide::backToTheWorld(const Screen &screen)
	{
		const std::string &name = screen.contextName;
		if (name == GameWorldUI::ContextName)
		{
			return std::nullopt;
		}

		if (name == "PauseMenu")
		{
			return this->makeClick(screen, "PauseMenuResumeButton", "back to the world");
		}

		if (name == "MainQuestSplash")
		{
			return this->makeClick(screen, "ExitButton", "leave the splash");
		}

		if (name == GameWorldUI::ConversationModalContextName)
		{
			// A list closes with the conversation by Escape; a box by its exit key.
			const bool isList = this->tryClick(screen, GameWorldUI::ConversationListBoxName, "").has_value();
			return makeKey(isList ? SDLK_ESCAPE : SDLK_e, "leave the conversation");
		}

		if (name == GameWorldUI::TextPopUpContextName)
		{
			return this->makeClick(screen, GameWorldUI::TextPopUpBackButtonName, "close the pop-up");
		}

		return makeKey(SDLK_ESCAPE, "back to the world");
	}

	std::optional<RandomPlayer::Guide> ReachGuide::startIn(const Screen &screen, int testType, int testIndex, int testIndex2,
	                                                       bool (*accepts)(const Game &game))
	{
		const bool inGame = getMapType(this->game) != MapType::None;
		if (inGame && accepts(this->game) && (screen.contextName != "MainMenu"))
		{
			return std::nullopt;
		}

		if (screen.contextName != "MainMenu")
		{
			return this->leaveForMainMenu(screen);
		}

		const MainMenuUiState &state = MainMenuUI::state;
		if (state.testType != testType)
		{
			return this->makeClick(screen, "TestTypeDownButton", "choose the launcher's type");
		}

		if (state.testIndex != testIndex)
		{
			return this->makeClick(screen, "TestIndexDownButton", "choose the launcher's place");
		}

		if ((testType == MainMenuUiModel::TestType_Interior) && (state.testIndex2 != testIndex2))
		{
			return this->makeClick(screen, "TestIndex2UpButton", "choose the launcher's variant");
		}

		return this->makeClick(screen, "TestButton", "start by the launcher");
	}

	RandomPlayer::Guide ReachGuide::goAndUse(const Screen &screen, const ReachWalker::Target &target, bool swings, const std::string &what)
	{
		if (screen.contextName != GameWorldUI::ContextName)
		{
			const std::optional<Guide> back = this->backToTheWorld(screen);
			return back.has_value() ? *back : makeWait(what);
		}

		return this->walker.approach(screen, target, swings, what);
	}

	RandomPlayer::Guide ReachGuide::explore(const Screen &screen, const std::string &what)
	{
		if (screen.contextName != GameWorldUI::ContextName)
		{
			const std::optional<Guide> back = this->backToTheWorld(screen);
			return back.has_value() ? *back : makeWait(what);
		}

		return this->walker.explore(what);
	}

	RandomPlayer::Guide ReachGuide::giveAttributePoint(const Screen &screen)
	{
		// The arrows show beside the attribute chosen last; otherwise an attribute is chosen.
		const std::optional<Guide> up = this->tryClick(screen, "UpButton", "give a point");
		if (up.has_value())
		{
			return *up;
		}

		constexpr const char *ATTRIBUTES[] = { "Strength", "Intelligence", "Willpower",   "Agility",
			                                   "Speed",    "Endurance",    "Personality", "Luck" };
		return this->makeClick(screen, std::string(ATTRIBUTES[this->roll(8)]) + "Button", "choose an attribute");
	}

	RandomPlayer::Guide ReachGuide::planCreation(const Screen &screen, const std::set<std::string> &reached)
	{
		const std::string &name = screen.contextName;
		if (name == "MainMenu")
		{
			return this->makeClick(screen, "NewGameButton", "begin a new game");
		}

		if ((name == "Image") || (name == "Cinematic") || (name == "ImageSequence"))
		{
			return (this->stepFrames < 30) ? makeWait("watch") : this->makeClick(screen, "SkipButton", "skip");
		}

		if (name == "ChooseClassCreation")
		{
			return this->makeClick(screen, "SelectButton", "select a class");
		}

		if (name == "ChooseClass")
		{
			return this->makeClick(screen, "ChooseClassListBox", "pick a class");
		}

		if (name == "ChooseName")
		{
			if (!screen.textInput)
			{
				return makeWait("wait for the name's entry");
			}

			Guide guide;
			guide.kind = Guide::Kind::Text;
			guide.text = "tarn";
			guide.description = "type a name";
			return guide;
		}

		if (name == "ChooseGender")
		{
			return this->makeClick(screen, (this->roll(2) == 0) ? "MaleButton" : "FemaleButton", "pick a gender");
		}

		if (name == "ChooseRace")
		{
			if (screen.mapPlaces.empty())
			{
				return makeWait("look for the provinces");
			}

			Guide guide;
			guide.kind = Guide::Kind::Click;
			guide.rect = screen.mapPlaces[this->roll(static_cast<int>(screen.mapPlaces.size()))];
			guide.description = "pick a province";
			return guide;
		}

		if (name == "ChooseRaceProvinceConfirm")
		{
			// Now and then the answer is no, and the map shows again.
			return this->makeClick(screen, (this->roll(4) == 0) ? "Cancel" : "Accept", "answer the province's question");
		}

		if (hasPrefix(name, "ChooseRace") || hasPrefix(name, "ChooseAttributesInitial") || hasPrefix(name, "ChooseAttributesRemaining") ||
		    hasPrefix(name, "ChooseAttributesPortrait"))
		{
			return screen.targets.empty() ? makeKey(SDLK_ESCAPE, "close the pop-up")
			                              : this->makeClick(screen, screen.targets.front().name, "read on");
		}

		if (name == "ChooseAttributesSaveReroll")
		{
			return makeKey((this->roll(6) == 0) ? SDLK_r : SDLK_s, "save the attributes");
		}

		if (name == "ChooseAttributes")
		{
			const CharacterCreationState &record = this->game.getCharacterCreationState();
			if ((record.bonusPoints > 0) && !isScreenReached(reached, "ChooseAttributesRemainingPointsPopUp"))
			{
				return this->makeClick(screen, "DoneButton", "try to save with points left");
			}

			if (record.bonusPoints > 0)
			{
				return this->giveAttributePoint(screen);
			}

			if (ChooseAttributesUI::state.attributesAreSaved && (this->roll(3) == 0))
			{
				return this->makeClick(screen, "PortraitButton", "change the portrait");
			}

			return this->makeClick(screen, "DoneButton", "done with the attributes");
		}

		if (name == "TextCinematic")
		{
			if (BinaryAssetLibrary::getInstance().getExeData().isFloppyVersion && (this->stepFrames > 40))
			{
				return this->makeClick(screen, "SkipButton", "turn the page");
			}

			// The voice turns the pages: it is listened to without a key pressed.
			Guide guide = makeWait("listen to the vision");
			guide.quiet = true;
			return guide;
		}

		const std::optional<Guide> leave = this->leaveForMainMenu(screen);
		return leave.has_value() ? *leave : makeWait("look on");
	}

	RandomPlayer::Guide ReachGuide::planWorldScreens(const Screen &screen, const std::set<std::string> &reached)
	{
		const std::optional<Guide> start = this->startIn(screen, MainMenuUiModel::TestType_Wilderness, 0, 0, allowsCamping);
		if (start.has_value())
		{
			return *start;
		}

		const std::string &name = screen.contextName;
		const auto needs = [&reached](const char *screenName) { return !isScreenReached(reached, screenName); };
		if (name == "Character")
		{
			return (needs("CharacterEquipment") || needs("CharacterEquipmentItemDetail") || needs("CharacterEquipmentDropItemModal"))
			           ? this->makeClick(screen, "NextPageButton", "turn to the equipment")
			           : makeKey(SDLK_ESCAPE, "close the sheet");
		}

		if (name == "CharacterEquipment")
		{
			if (needs("CharacterEquipmentItemDetail"))
			{
				Guide guide = this->makeClick(screen, "CharacterEquipmentInventoryListBox", "ask about an item");
				guide.button = SDL_BUTTON_RIGHT;
				return guide;
			}

			if (needs("CharacterEquipmentDropItemModal"))
			{
				return this->makeClick(screen, "DropButton", "drop an item");
			}

			return makeKey(SDLK_ESCAPE, "close the equipment");
		}

		if (name == "PauseMenu")
		{
			if (needs("Options"))
			{
				return this->makeClick(screen, "PauseMenuOptionsButton", "open the options");
			}

			if (needs("LoadSave") || needs("LoadSavePopUp"))
			{
				return this->makeClick(screen, (this->roll(2) == 0) ? "PauseMenuLoadButton" : "PauseMenuSaveButton", "open the saves");
			}

			return this->makeClick(screen, "PauseMenuResumeButton", "resume");
		}

		if ((name == "LoadSave") && needs("LoadSavePopUp") && !screen.targets.empty())
		{
			return this->makeClick(screen, screen.targets[this->roll(static_cast<int>(screen.targets.size()))].name, "pick a slot");
		}

		if (name == GameWorldUI::CampModalContextName)
		{
			return this->makeClick(screen, GameWorldUI::CampModalManualHoursButtonName, "rest some hours");
		}

		if (name == GameWorldUI::CampManualHoursModalContextName)
		{
			if (!screen.textInput)
			{
				return makeWait("wait for the hours' entry");
			}

			Guide guide;
			guide.kind = Guide::Kind::Text;
			guide.text = std::to_string(1 + this->roll(3));
			guide.description = "type the hours";
			return guide;
		}

		if (name != GameWorldUI::ContextName)
		{
			const std::optional<Guide> back = this->backToTheWorld(screen);
			return back.has_value() ? *back : makeWait("look on");
		}

		if (this->game.gameState.isResting())
		{
			return makeWait("rest");
		}

		// From the game world, what is still to be seen.
		const std::pair<const char *, SDL_Keycode> opened[] = { { "GameWorldTextPopUp", SDLK_v },
			                                                    { "Automap", SDLK_n },
			                                                    { "Logbook", SDLK_l },
			                                                    { "Character", SDLK_TAB },
			                                                    { "CharacterEquipment", SDLK_TAB },
			                                                    { "CharacterEquipmentItemDetail", SDLK_TAB },
			                                                    { "CharacterEquipmentDropItemModal", SDLK_TAB },
			                                                    { "PauseMenu", SDLK_ESCAPE },
			                                                    { "Options", SDLK_ESCAPE },
			                                                    { "LoadSave", SDLK_ESCAPE },
			                                                    { "LoadSavePopUp", SDLK_ESCAPE },
			                                                    { "GameWorldCampModal", SDLK_r },
			                                                    { "GameWorldCampManualHoursModal", SDLK_r } };
		for (const auto &[screenName, keycode] : opened)
		{
			if (needs(screenName))
			{
				return makeKey(keycode, std::string("open ") + screenName);
			}
		}

		return makeKey(SDLK_r, "camp");
	}

	RandomPlayer::Guide ReachGuide::planMap(const Screen &screen, const std::set<std::string> &reached)
	{
		this->chooseLauncherPlace(3);

		// The maps are where this mission goes on; elsewhere it needs a game outside.
		if (!isMapScreen(screen.contextName))
		{
			const std::optional<Guide> start =
			    this->startIn(screen, MainMenuUiModel::TestType_City, this->launcherChoice, 0, isOutsideAnywhere);
			if (start.has_value())
			{
				return *start;
			}
		}

		const auto needs = [&reached](const char *screenName) { return !isScreenReached(reached, screenName); };
		return this->planJourney(screen, needs("ProvinceMapSearchInputPopUp") || needs("ProvinceMapSearchResultsPopUp"),
		                         needs("MainQuestSplash"));
	}

	RandomPlayer::Guide ReachGuide::planJourney(const Screen &screen, bool searches, bool seeksSplash)
	{
		const std::string &name = screen.contextName;
		const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
		const int staffProvince = exeData.locations.staffProvinces[0];
		const bool hasDestination = this->game.gameState.getTravelData().has_value();
		if (name == "MainQuestSplash")
		{
			return this->makeClick(screen, "ExitButton", "leave the splash");
		}

		if (name == "WorldMap")
		{
			if (hasDestination)
			{
				return makeWait("journey");
			}

			if (screen.mapPlaces.empty())
			{
				return makeWait("look at the world map");
			}

			size_t choice = static_cast<size_t>(this->roll(static_cast<int>(screen.mapPlaces.size())));
			if (seeksSplash)
			{
				const auto staff = std::find(screen.mapPlaceIDs.begin(), screen.mapPlaceIDs.end(), staffProvince);
				choice =
				    (staff != screen.mapPlaceIDs.end()) ? static_cast<size_t>(std::distance(screen.mapPlaceIDs.begin(), staff)) : choice;
			}

			Guide guide;
			guide.kind = Guide::Kind::Click;
			guide.rect = screen.mapPlaces[choice];
			guide.description = "pick a province";
			return guide;
		}

		if (name == "ProvinceMapSearchInputPopUp")
		{
			Guide guide;
			guide.kind = Guide::Kind::Text;
			guide.text = "location";
			guide.description = "search the province";
			return screen.textInput ? guide : makeWait("wait for the search's entry");
		}

		if (name == "ProvinceMapSearchResultsPopUp")
		{
			return this->makeClick(screen, "ProvinceMapSearchResultsListBox", "pick a search result");
		}

		if (name == "ProvinceMapTextPopUp")
		{
			return (this->stepFrames < 10) ? makeWait("read the estimate")
			                               : this->makeClick(screen, "ProvinceMapTextPopUpBackButton", "close the estimate");
		}

		if (name == "ProvinceMapDiseaseWarningPopUp")
		{
			return this->makeClick(screen, ProvinceMapUI::DiseaseNoButtonName, "stay for the disease");
		}

		if (name == "ProvinceMap")
		{
			if (searches)
			{
				Guide guide;
				guide.kind = Guide::Kind::Click;
				guide.rect = screen.searchButton;
				guide.description = "search";
				return screen.searchButton.isEmpty() ? makeWait("look for the search") : guide;
			}

			if (!hasDestination)
			{
				if (screen.mapPlaces.empty())
				{
					return makeKey(SDLK_ESCAPE, "back to the world map");
				}

				// The main quest's dungeon of the province, when it is still to be seen.
				size_t choice = static_cast<size_t>(this->roll(static_cast<int>(screen.mapPlaces.size())));
				const ProvinceDefinition &provinceDef = ProvinceLibrary::getInstance().getDefinition(ProvinceMapUI::state.provinceID);
				for (size_t i = 0; seeksSplash && (i < screen.mapPlaceIDs.size()); i++)
				{
					const LocationDefinition &locationDef = provinceDef.getLocationDef(screen.mapPlaceIDs[i]);
					if ((locationDef.getType() == LocationDefinitionType::MainQuestDungeon) &&
					    (locationDef.getMainQuestDungeonDef().type == LocationMainQuestDungeonDefinitionType::Second))
					{
						choice = i;
					}
				}

				Guide guide;
				guide.kind = Guide::Kind::Click;
				guide.rect = screen.mapPlaces[choice];
				guide.description = "pick a place";
				return guide;
			}

			Guide guide;
			guide.kind = Guide::Kind::Click;
			guide.rect = screen.travelButton;
			guide.description = "travel";
			return guide;
		}

		if (name == GameWorldUI::ContextName)
		{
			return makeKey(SDLK_m, "open the world map");
		}

		const std::optional<Guide> back = this->backToTheWorld(screen);
		return back.has_value() ? *back : makeWait("look on");
	}

	RandomPlayer::Guide ReachGuide::planTavern(const Screen &screen, const std::set<std::string> &reached)
	{
		this->chooseLauncherPlace(8);

		const std::optional<Guide> start =
		    this->startIn(screen, MainMenuUiModel::TestType_Interior, findInteriorIndex("TAVERN"), this->launcherChoice, isInTavern);
		if (start.has_value())
		{
			return *start;
		}

		const std::string &name = screen.contextName;
		const bool hasRoom = (this->game.gameState.getTavernRoomType() >= 0) && (this->game.gameState.getTavernRoomSecondsLeft() > 0.0);
		const bool wantsRest = !isActReached(reached, RandomInputReach::REST_IN_A_TAVERN);
		if (name == GameWorldUI::ConversationModalContextName)
		{
			// A list shows over the box, whose keys stay bound.
			const std::optional<Guide> row = this->tryClick(screen, GameWorldUI::ConversationListBoxName, "choose from the list");
			if (row.has_value())
			{
				return *row;
			}

			if (isInputMapActive(this->game, TAVERN_MAP_NAME))
			{
				if (wantsRest && hasRoom)
				{
					return makeKey(SDLK_e, "leave to rest");
				}

				return makeKey(wantsRest ? SDLK_g : SDLK_b, wantsRest ? "ask for a room" : "ask for a drink");
			}

			return makeKey(SDLK_e, "leave the conversation");
		}

		if (name == GameWorldUI::TextPopUpContextName)
		{
			return this->makeClick(screen, GameWorldUI::TextPopUpBackButtonName, "read on");
		}

		if ((name == GameWorldUI::CampModalContextName) || (name == GameWorldUI::CampManualHoursModalContextName))
		{
			if (name == GameWorldUI::CampModalContextName)
			{
				return this->makeClick(screen, GameWorldUI::CampModalManualHoursButtonName, "rest some hours");
			}

			Guide guide;
			guide.kind = Guide::Kind::Text;
			guide.text = "2";
			guide.description = "type the hours";
			return screen.textInput ? guide : makeWait("wait for the hours' entry");
		}

		if (name != GameWorldUI::ContextName)
		{
			const std::optional<Guide> back = this->backToTheWorld(screen);
			return back.has_value() ? *back : makeWait("look on");
		}

		if (this->game.gameState.isResting())
		{
			return makeWait("rest");
		}

		if (wantsRest && hasRoom)
		{
			return makeKey(SDLK_r, "rest in the room");
		}

		const std::optional<ReachWalker::Target> keeper = this->walker.findNearestEntity(isShopkeeper);
		return keeper.has_value() ? this->goAndUse(screen, *keeper, false, "the keeper") : makeWait("look for the keeper");
	}

	RandomPlayer::Guide ReachGuide::planStore(const Screen &screen, const std::set<std::string> &reached)
	{
		this->chooseLauncherPlace(8);

		const std::optional<Guide> start =
		    this->startIn(screen, MainMenuUiModel::TestType_Interior, findInteriorIndex("EQUIP"), this->launcherChoice, isInEquipmentStore);
		if (start.has_value())
		{
			return *start;
		}

		const std::string &name = screen.contextName;
		const bool wantsBuy = !isActReached(reached, RandomInputReach::BUY);
		if (name == GameWorldUI::ConversationModalContextName)
		{
			const std::optional<Guide> row = this->tryClick(screen, GameWorldUI::ConversationListBoxName, "choose from the list");
			if (row.has_value())
			{
				return *row;
			}

			if (isInputMapActive(this->game, EQUIPMENT_STORE_BUY_MAP_NAME))
			{
				return makeKey((this->roll(2) == 0) ? SDLK_w : SDLK_a, "ask for weapons or armour");
			}

			if (isInputMapActive(this->game, EQUIPMENT_STORE_MAP_NAME))
			{
				return makeKey(wantsBuy ? SDLK_b : SDLK_s, wantsBuy ? "buy" : "sell");
			}

			return makeKey(SDLK_e, "leave the conversation");
		}

		if (name == GameWorldUI::TextPopUpContextName)
		{
			return this->makeClick(screen, GameWorldUI::TextPopUpBackButtonName, "read on");
		}

		if (name != GameWorldUI::ContextName)
		{
			const std::optional<Guide> back = this->backToTheWorld(screen);
			return back.has_value() ? *back : makeWait("look on");
		}

		const std::optional<ReachWalker::Target> keeper = this->walker.findNearestEntity(isShopkeeper);
		return keeper.has_value() ? this->goAndUse(screen, *keeper, false, "the keeper") : makeWait("look for the keeper");
	}

	RandomPlayer::Guide ReachGuide::planBuildings(const Screen &screen, const std::set<std::string> &)
	{
		this->chooseLauncherPlace(3);

		// Inside: out again by the way out; from a wilderness den with a disease its creatures pass on, which the crypt
		// mission then travels with rather than walking to a den again.
		if ((getMapType(this->game) == MapType::Interior) && isGameWorldFamily(screen.contextName))
		{
			if (isInWildernessOrItsDen(this->game) && (this->game.player.diseaseID < 0) &&
			    this->wants(std::string(RandomInputReach::SCREEN_PREFIX) + ProvinceMapUI::DiseaseWarningContextName))
			{
				const std::optional<ReachWalker::Target> creature = this->walker.findNearestEntity(isLivingCreature);
				if (creature.has_value())
				{
					return this->goAndUse(screen, *creature, false, "a creature");
				}
			}

			const std::optional<ReachWalker::Target> exit = this->walker.findNearestTransition(isExit);
			if (exit.has_value())
			{
				return this->goAndUse(screen, *exit, false, "the way out");
			}
		}

		using Kind = RandomInputReach::BuildingKind;
		const std::vector<Kind> &kinds = RandomInputReach::getBuildingKinds();

		// The kinds of the first place the seed still seeks one in: the city's, then the wilderness's.
		const auto isSought = [this](const Kind &kind)
		{ return this->wants(std::string(RandomInputReach::ACT_PREFIX) + RandomInputReach::ENTER_PREFIX + kind.name); };
		const bool inCity = std::any_of(kinds.begin(), kinds.end(), [&](const Kind &kind) { return !kind.isWild && isSought(kind); });
		const std::optional<Guide> start =
		    inCity ? this->startIn(screen, MainMenuUiModel::TestType_City, this->launcherChoice, 0, isOutsideCity)
		           : this->startIn(screen, MainMenuUiModel::TestType_Wilderness, 0, 0, isInWilderness);
		if (start.has_value())
		{
			return *start;
		}

		for (const Kind &kind : kinds)
		{
			if ((kind.isWild == inCity) || !isSought(kind))
			{
				continue;
			}

			const std::optional<ReachWalker::Target> entrance =
			    kind.isWild ? this->findWildDoor(makeEntranceFilter(kind.interiorType))
			                : this->walker.findNearestTransition(makeEntranceFilter(kind.interiorType));
			if (entrance.has_value())
			{
				return this->goAndUse(screen, *entrance, false, std::string("the ") + kind.name + "'s door");
			}
		}

		return this->explore(screen, "look for the buildings");
	}

	RandomPlayer::Guide ReachGuide::planCrime(const Screen &screen, const std::set<std::string> &reached)
	{
		this->chooseLauncherPlace(3);

		const std::optional<Guide> start = this->startIn(screen, MainMenuUiModel::TestType_City, this->launcherChoice, 0, isOutsideCity);
		if (start.has_value())
		{
			return *start;
		}

		if (screen.contextName != GameWorldUI::ContextName)
		{
			const std::optional<Guide> back = this->backToTheWorld(screen);
			return back.has_value() ? *back : makeWait("look on");
		}

		const Player &player = this->game.player;
		const bool wantsTheft =
		    !isActReached(reached, RandomInputReach::STEAL_IN_A_CITY) || !isActReached(reached, RandomInputReach::BE_CAUGHT);
		if (wantsTheft)
		{
			if (GameWorldUI::state.interactionType != GameWorldInteractionType::Steal)
			{
				return makeKey(SDLK_p, "steal mode");
			}

			const std::optional<ReachWalker::Target> citizen = this->walker.findNearestEntity(isCitizen);
			return citizen.has_value() ? this->goAndUse(screen, *citizen, false, "a person to rob") : makeWait("look for a person");
		}

		// Then violence, which calls the guards; and the guards fight.
		if (isWeaponSheathed(player))
		{
			return makeKey(SDLK_f, "draw the weapon");
		}

		const std::optional<ReachWalker::Target> guard = this->walker.findNearestEntity(isLivingGuard);
		if (guard.has_value())
		{
			return this->goAndUse(screen, *guard, true, "a guard");
		}

		if (std::isfinite(this->game.gameState.getGuardSpawnState().remainingSeconds))
		{
			return makeWait("wait for the guards");
		}

		const std::optional<ReachWalker::Target> citizen = this->walker.findNearestEntity(isCitizen);
		return citizen.has_value() ? this->goAndUse(screen, *citizen, true, "a person") : makeWait("look for a person");
	}

	RandomPlayer::Guide ReachGuide::planWildTheft(const Screen &screen, const std::set<std::string> &)
	{
		const std::optional<Guide> start = this->startIn(screen, MainMenuUiModel::TestType_Wilderness, 0, 0, isInWilderness);
		if (start.has_value())
		{
			return *start;
		}

		if (screen.contextName != GameWorldUI::ContextName)
		{
			const std::optional<Guide> back = this->backToTheWorld(screen);
			return back.has_value() ? *back : makeWait("look on");
		}

		if (GameWorldUI::state.interactionType != GameWorldInteractionType::Steal)
		{
			return makeKey(SDLK_p, "steal mode");
		}

		const std::optional<ReachWalker::Target> citizen = this->walker.findNearestEntity(isCitizen);
		return citizen.has_value() ? this->goAndUse(screen, *citizen, false, "a person to rob") : makeWait("look for a person");
	}

	RandomPlayer::Guide ReachGuide::planCrypt(const Screen &screen, const std::set<std::string> &)
	{
		this->chooseLauncherPlace(8);

		// A disease caught from the crypt's creatures, then a journey that the province map warns of.
		const bool seeksWarning = this->wants(std::string(RandomInputReach::SCREEN_PREFIX) + ProvinceMapUI::DiseaseWarningContextName);
		const bool seeksLoot = this->wants(std::string(RandomInputReach::ACT_PREFIX) + RandomInputReach::PICK_A_CHESTS_LOCK) ||
		                       this->wants(std::string(RandomInputReach::ACT_PREFIX) + RandomInputReach::LOOT) ||
		                       this->wants(std::string(RandomInputReach::SCREEN_PREFIX) + GameWorldUI::LootPopUpContextName);
		const bool isDiseased = this->game.player.diseaseID >= 0;
		const std::string &name = screen.contextName;
		const bool canLeave = isOutsideAnywhere(this->game) || this->game.gameState.isActiveMapNested();
		if (seeksWarning && isDiseased && (!seeksLoot || canLeave))
		{
			if (isMapScreen(name))
			{
				return this->planJourney(screen, false, false);
			}

			if (this->game.gameState.isActiveMapNested() && (getMapType(this->game) == MapType::Interior) &&
			    (name == GameWorldUI::ContextName))
			{
				const std::optional<ReachWalker::Target> exit = this->walker.findNearestTransition(isExit);
				return exit.has_value() ? this->goAndUse(screen, *exit, false, "the way out") : makeWait("look for the way out");
			}

			if (isOutsideAnywhere(this->game))
			{
				return this->planJourney(screen, false, false);
			}
		}

		// The chest and the pile in the launcher's den, which has no way out; then a disease from a wilderness den, whose
		// way out leads back there.
		const std::optional<Guide> start = seeksLoot
		                                       ? this->startIn(screen, MainMenuUiModel::TestType_Interior,
		                                                       findInteriorIndex(CryptRoom::MIF_PREFIX), this->launcherChoice, isInCrypt)
		                                       : this->startIn(screen, MainMenuUiModel::TestType_Wilderness, 0, 0, isInWildernessOrItsDen);
		if (start.has_value())
		{
			return *start;
		}

		if (isInWilderness(this->game) && (name == GameWorldUI::ContextName))
		{
			const std::optional<ReachWalker::Target> entrance = this->findWildDoor(makeEntranceFilter(DovraInteriorType::WildDen));
			return entrance.has_value() ? this->goAndUse(screen, *entrance, false, "the den's door")
			                            : this->explore(screen, "look for a den");
		}

		if (name == GameWorldUI::LootPopUpContextName)
		{
			const std::optional<Guide> row = this->tryClick(screen, GameWorldUI::LootPopUpListBoxName, "take an item");
			return row.has_value() ? *row : makeKey(SDLK_ESCAPE, "close the loot");
		}

		if (name == GameWorldUI::TextPopUpContextName)
		{
			return this->makeClick(screen, GameWorldUI::TextPopUpBackButtonName, "read on");
		}

		if (name != GameWorldUI::ContextName)
		{
			const std::optional<Guide> back = this->backToTheWorld(screen);
			return back.has_value() ? *back : makeWait("look on");
		}

		if (seeksWarning && !seeksLoot)
		{
			// Near a creature without a blow, until one of its blows lands.
			const std::optional<ReachWalker::Target> creature = this->walker.findNearestEntity(isLivingCreature);
			if (creature.has_value())
			{
				return this->goAndUse(screen, *creature, false, "a creature");
			}
		}

		if (this->wants(std::string(RandomInputReach::ACT_PREFIX) + RandomInputReach::PICK_A_CHESTS_LOCK))
		{
			const std::optional<ReachWalker::Target> chest = this->walker.findNearestEntity(isLockedChest);
			if (chest.has_value())
			{
				if (GameWorldUI::state.interactionType != GameWorldInteractionType::Steal)
				{
					return makeKey(SDLK_p, "steal mode");
				}

				return this->goAndUse(screen, *chest, false, "a locked chest");
			}
		}

		const std::optional<ReachWalker::Target> loot = this->walker.findNearestEntity(isLootable);
		if (loot.has_value())
		{
			return this->goAndUse(screen, *loot, false, "loot");
		}

		return makeWait("look about");
	}

	RandomPlayer::Guide ReachGuide::planLevelUp(const Screen &screen, const std::set<std::string> &reached)
	{
		this->chooseLauncherPlace(8);

		const std::string &name = screen.contextName;
		if (name == "LevelUp")
		{
			const CharacterLevelUpState *levelUp = this->game.charLevelUpState.get();
			if ((levelUp != nullptr) && (levelUp->bonusPoints > 0) && isScreenReached(reached, "LevelUpRemainingPointsPopUp"))
			{
				return this->giveAttributePoint(screen);
			}

			return this->makeClick(screen, "DoneButton", "done with the level");
		}

		if (name == "LevelUpRemainingPointsPopUp")
		{
			return screen.targets.empty() ? makeKey(SDLK_ESCAPE, "close the pop-up")
			                              : this->makeClick(screen, screen.targets.front().name, "read on");
		}

		const std::optional<Guide> start = this->startIn(screen, MainMenuUiModel::TestType_Interior,
		                                                 findInteriorIndex(CryptRoom::MIF_PREFIX), this->launcherChoice, isInCrypt);
		if (start.has_value())
		{
			return *start;
		}

		if (name == GameWorldUI::TextPopUpContextName)
		{
			return this->makeClick(screen, GameWorldUI::TextPopUpBackButtonName, "read on");
		}

		if (name != GameWorldUI::ContextName)
		{
			const std::optional<Guide> back = this->backToTheWorld(screen);
			return back.has_value() ? *back : makeWait("look on");
		}

		const std::optional<ReachWalker::Target> creature = this->walker.findNearestEntity(isLivingCreature);
		if (!creature.has_value())
		{
			return makeWait("look for creatures");
		}

		if (isWeaponSheathed(this->game.player))
		{
			return makeKey(SDLK_f, "draw the weapon");
		}

		return this->goAndUse(screen, *creature, true, "a creature");
	}
} // namespace TestKit
