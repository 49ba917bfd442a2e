#include <cmath>

#include "RandomInputReach.h"
#include "ReachWatcher.h"
#include "ViewRay.h"

#include "Collision/RayCastHit.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityDefinition.h"
#include "Game/EntityEncounterSpawnInfo.h"
#include "Game/Game.h"
#include "Interface/CinematicLibrary.h"
#include "Interface/GameWorldUiState.h"
#include "Interface/TextCinematicUiState.h"
#include "Player/PlayerLogic.h"
#include "World/MapDefinition.h"

namespace TestKit
{
	namespace
	{
		// Within this distance of the player a guard's blow or a blow at a guard is a fight with the guards.
		constexpr double GUARD_FIGHT_DISTANCE = 4.0;

		bool isOutside(MapType mapType)
		{
			return (mapType == MapType::City) || (mapType == MapType::Wilderness);
		}

		bool isTravelScreen(const std::string &contextName)
		{
			return (contextName == "WorldMap") || (contextName.rfind("ProvinceMap", 0) == 0);
		}
	} // namespace

	ReachWatcher::ReachWatcher(Game &game) : game(game) {}

	ReachWatcher::Look ReachWatcher::look() const
	{
		Look now;
		const UiManager &uiManager = this->game.uiManager;
		const int topID = uiManager.getTopMostActiveContext();
		now.topContext = (topID >= 0) ? uiManager.getContext(topID).name : std::string();

		const GameState &gameState = this->game.gameState;
		const MapDefinition &mapDef = gameState.getActiveMapDef();
		now.mapType = mapDef.getMapType();
		if (now.mapType == MapType::Interior)
		{
			now.interiorType = static_cast<int>(mapDef.getSubDefinition().interior.interiorType);
		}

		now.provinceIndex = gameState.getProvinceIndex();
		now.locationIndex = gameState.getLocationIndex();

		const Player &player = this->game.player;
		now.gold = player.gold;
		for (int i = 0; i < player.inventory.getTotalSlotCount(); i++)
		{
			const ItemInstance &item = player.inventory.getSlot(i);
			now.itemCount += item.isValid() ? item.stackAmount : 0;
		}

		now.level = player.level;
		now.health = player.currentHealth;
		now.stealMode = (GameWorldUI::state.game != nullptr) && (GameWorldUI::state.interactionType == GameWorldInteractionType::Steal);
		now.guardsArmed = std::isfinite(this->game.gameState.getGuardSpawnState().remainingSeconds);
		now.resting = gameState.isResting();
		now.hasTavernRoom = (gameState.getTavernRoomType() >= 0) && (gameState.getTavernRoomSecondsLeft() > 0.0);
		for (const int contextID : uiManager.getActiveContextIDs())
		{
			now.shopOpen = now.shopOpen || (uiManager.getContext(contextID).name == GameWorldUI::ShopkeeperBackgroundContextName);
		}

		const TextCinematicUiState &cinematic = TextCinematicUI::state;
		if ((now.topContext == TextCinematicUI::ContextName) && (cinematic.textCinematicDefinitionIndex >= 0))
		{
			now.deathScene =
			    CinematicLibrary::getInstance().getTextCinematic(cinematic.textCinematicDefinitionIndex).kind == TextCinematicKind::Death;
		}

		if ((now.mapType != MapType::None) && !gameState.hasPendingSceneChange())
		{
			const EntityChunkManager &entityChunkManager = this->game.sceneManager.entityChunkManager;
			const Double3 playerPosition = player.getFeetPosition();
			for (int i = 0; i < entityChunkManager.getChunkCount(); i++)
			{
				for (const EntityInstanceID id : entityChunkManager.getChunkAtIndex(i).entityIDs)
				{
					const EntityInstance &entityInst = entityChunkManager.getEntity(id);
					const EntityDefinition &entityDef = entityChunkManager.getEntityDef(entityInst.defID);
					if ((entityInst.lockStateID >= 0) && (entityDef.type == EntityDefinitionType::Container))
					{
						now.containerLocks[id] = entityChunkManager.getLockState(entityInst.lockStateID).isLocked;
					}

					if ((entityInst.combatStateID >= 0) && CityGuardEntityDefinitionPredicate(entityDef))
					{
						const EntityCombatState &combatState = entityChunkManager.getCombatState(entityInst.combatStateID);
						now.guardHealths[id] = combatState.currentHealth;
						const Double3 offset = entityChunkManager.getPosition(entityInst.positionID) - playerPosition;
						now.guardNear = now.guardNear || (!combatState.isDead && (std::hypot(offset.x, offset.z) <= GUARD_FIGHT_DISTANCE));
					}
				}
			}
		}

		return now;
	}

	void ReachWatcher::reach(const std::string &entry)
	{
		if (this->reached.insert(entry).second)
		{
			this->newlyReached.push_back(entry);
		}
	}

	void ReachWatcher::noteScreens(const Look &now)
	{
		const UiManager &uiManager = this->game.uiManager;
		for (const int contextID : uiManager.getActiveContextIDs())
		{
			const std::string &name = uiManager.getContext(contextID).name;
			if (name != UiManager::GlobalContextName)
			{
				this->reach(RandomInputReach::SCREEN_PREFIX + name);
			}
		}

		if (!now.topContext.empty() && (now.topContext != UiManager::GlobalContextName))
		{
			this->reach(RandomInputReach::SCREEN_PREFIX + now.topContext);
		}
	}

	void ReachWatcher::noteScreen(const std::string &contextName)
	{
		if (!contextName.empty() && (contextName != UiManager::GlobalContextName))
		{
			this->reach(RandomInputReach::SCREEN_PREFIX + contextName);
		}
	}

	void ReachWatcher::compare(const Look &before, const Look &after, bool isInput)
	{
		using namespace RandomInputReach;
		const std::string act = ACT_PREFIX;
		const bool sameGame = (before.topContext != "MainMenu") && (after.topContext != "MainMenu") && (after.mapType != MapType::None);

		// A click on a person with steal mode on ends it: the theft was tried.
		if (isInput && before.stealMode && !after.stealMode && this->citizenUnderClick)
		{
			if (after.mapType == MapType::City)
			{
				this->reach(act + STEAL_IN_A_CITY);
			}
			else if (after.mapType == MapType::Wilderness)
			{
				this->reach(act + STEAL_IN_THE_WILDERNESS);
			}
		}

		// Guards called by a player's input: a theft or a lock pick that went wrong (a killing calls them from the
		// world's step).
		if (isInput && sameGame && after.guardsArmed && !before.guardsArmed)
		{
			this->reach(act + BE_CAUGHT);
		}

		for (const auto &[id, isLocked] : before.containerLocks)
		{
			const auto afterLock = after.containerLocks.find(id);
			if (isLocked && (afterLock != after.containerLocks.end()) && !afterLock->second)
			{
				this->reach(act + PICK_A_CHESTS_LOCK);
			}
		}

		const bool gotSomething = (after.itemCount > before.itemCount) || (after.gold > before.gold);
		if (sameGame && (before.topContext == GameWorldUI::LootPopUpContextName) && gotSomething)
		{
			this->reach(act + LOOT);
		}

		if ((before.topContext == GameWorldUI::ContextName) && (after.topContext == GameWorldUI::ConversationModalContextName))
		{
			this->reach(act + TALK);
		}

		if (sameGame && before.shopOpen && (after.gold < before.gold) && (after.itemCount > before.itemCount))
		{
			this->reach(act + BUY);
		}

		if (sameGame && before.shopOpen && (after.gold > before.gold) && (after.itemCount < before.itemCount))
		{
			this->reach(act + SELL);
		}

		if (sameGame && after.resting && !before.resting)
		{
			const bool inTavern =
			    (after.mapType == MapType::Interior) && (after.interiorType == static_cast<int>(DovraInteriorType::Tavern));
			this->reach(act + ((inTavern && after.hasTavernRoom) ? REST_IN_A_TAVERN : CAMP));
		}

		const bool moved = (before.provinceIndex != after.provinceIndex) || (before.locationIndex != after.locationIndex);
		if (sameGame && moved && (before.mapType != MapType::None) &&
		    (isTravelScreen(before.topContext) || (after.topContext == "MainQuestSplash")))
		{
			this->reach(act + TRAVEL);
		}

		if (sameGame && !moved && isOutside(before.mapType) && (before.topContext == GameWorldUI::ContextName) &&
		    (after.mapType == MapType::Interior))
		{
			const BuildingKind *kind = findBuildingKind(static_cast<DovraInteriorType>(after.interiorType));
			if (kind != nullptr)
			{
				this->reach(act + ENTER_PREFIX + kind->name);
			}
		}

		bool guardHit = false;
		for (const auto &[id, health] : before.guardHealths)
		{
			const auto afterHealth = after.guardHealths.find(id);
			guardHit = guardHit || ((afterHealth != after.guardHealths.end()) && (afterHealth->second < health));
		}

		if (sameGame && (guardHit || ((after.health < before.health) && before.guardNear)))
		{
			this->reach(act + FIGHT_GUARDS);
		}

		if (sameGame && (after.level > before.level) && (before.level > 0))
		{
			this->reach(act + LEVEL_UP);
		}

		if (after.deathScene)
		{
			this->reach(act + DIE);
		}
	}

	void ReachWatcher::lookBeforeInput(const Clicks &clicks)
	{
		const Look now = this->look();
		if (this->hasLast)
		{
			this->compare(this->last, now, false);
		}

		this->noteScreens(now);
		this->last = now;
		this->hasLast = true;

		// What each click meets, as the game will see it when it hears the click.
		this->citizenUnderClick = false;
		const GameState &gameState = this->game.gameState;
		if ((now.mapType == MapType::None) || gameState.hasPendingSceneChange() || clicks.points.empty())
		{
			return;
		}

		for (const Int2 &point : clicks.points)
		{
			RayCastHit hit;
			if (ViewRay::cast(this->game, point, &hit) && (hit.type == RayCastHitType::Entity) && (hit.t <= PlayerLogic::TALK_DISTANCE))
			{
				const EntityChunkManager &entityChunkManager = this->game.sceneManager.entityChunkManager;
				const EntityInstance &entityInst = entityChunkManager.getEntity(hit.entityHit.id);
				this->citizenUnderClick =
				    this->citizenUnderClick || (entityChunkManager.getEntityDef(entityInst.defID).type == EntityDefinitionType::Citizen);
			}
		}
	}

	void ReachWatcher::lookAfterInput()
	{
		const Look now = this->look();
		this->compare(this->last, now, true);
		this->noteScreens(now);
		this->last = now;
	}

	void ReachWatcher::lookAfterFrame()
	{
		const Look now = this->look();
		this->compare(this->last, now, false);
		this->noteScreens(now);
		this->last = now;
	}

	std::vector<std::string> ReachWatcher::takeNewlyReached()
	{
		std::vector<std::string> taken;
		taken.swap(this->newlyReached);
		return taken;
	}

	const std::set<std::string> &ReachWatcher::getReached() const
	{
		return this->reached;
	}
} // namespace TestKit
