#include <string>

#include "MapGenerationLayers.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/INFFile.h"
#include "Entities/DovraAnimUtils.h"
#include "Entities/EntityAnimationUtils.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	// Personality of *ITEM 16 to 31.
	constexpr int PERSONALITY_TYPES[] = { 6, 4, 1, 2, 2, 3, 7, 7, 12, 12, 11, 11, 9, 5, 8, 10 };

	constexpr double STATIC_SECONDS_PER_FRAME = 1.0 / 12.0;

	// What a flat becomes, in the order the kinds are chosen.
	enum class FlatKind
	{
		Creature,
		HumanEnemy,
		Personality,
		Shopkeeper,
		TavernPatron,
		Ruler,
		Pile,
		Holder,
		Key,
		QuestItem,
		Decoration,
		WildTransition
	};

	std::optional<int> getShopkeeperType(DovraInteriorType interiorType)
	{
		switch (interiorType)
		{
		case DovraInteriorType::Equipment:
			return 0;
		case DovraInteriorType::MagesGuild:
			return 1;
		case DovraInteriorType::Tavern:
			return 2;
		case DovraInteriorType::Temple:
			return 3;
		default:
			return std::nullopt;
		}
	}

	std::optional<int> findFlatWithItem(const INFFile &inf, int itemIndex)
	{
		const std::vector<INFFlat> &flats = inf.getFlats();
		for (int i = 0; i < static_cast<int>(flats.size()); i++)
		{
			if (flats[i].itemIndex.has_value() && (*flats[i].itemIndex == itemIndex))
			{
				return i;
			}
		}

		return std::nullopt;
	}

	// A state from one flat's image file; a flat the .INF doesn't list fails like a missing file.
	bool tryAddStaticState(const std::optional<int> &flatIndex, const char *stateName, const INFFile &inf,
		TextureManager &textureManager, EntityAnimationDefinition *animDef)
	{
		if (!flatIndex.has_value() || (*flatIndex < 0) || (*flatIndex >= static_cast<int>(inf.getFlats().size())))
		{
			return false;
		}

		return DovraAnimUtils::tryAddStaticEntityAnimState(*flatIndex, stateName, STATIC_SECONDS_PER_FRAME, true, inf,
			textureManager, animDef);
	}

	bool tryMakeStaticAnims(int flatIndex, FlatKind kind, bool isRuler, bool isStreetlight, const std::optional<bool> &rulerIsMale,
		const INFFile &inf, TextureManager &textureManager, EntityAnimationDefinition *animDef)
	{
		if (isRuler)
		{
			// Whatever kind the item index gives it, a palace's first two flats show the ruler.
			const int rulerFlatIndex = *rulerIsMale ? 0 : 1;
			animDef->setInitialStateName(EntityAnimationUtils::STATE_IDLE);
			if (!tryAddStaticState(rulerFlatIndex, EntityAnimationUtils::STATE_IDLE, inf, textureManager, animDef))
			{
				DebugLogWarningFormat("Couldn't add ruler idle anim state for ID \"%d\".", rulerFlatIndex);
				return false;
			}
		}
		else if (isStreetlight)
		{
			constexpr int idleFlatIndex = 30;
			constexpr int activeFlatIndex = 29;
			animDef->setInitialStateName(EntityAnimationUtils::STATE_IDLE);
			if (!tryAddStaticState(idleFlatIndex, EntityAnimationUtils::STATE_IDLE, inf, textureManager, animDef))
			{
				DebugLogWarningFormat("Couldn't add streetlight idle anim state for ID \"%d\".", idleFlatIndex);
				return false;
			}

			if (!tryAddStaticState(activeFlatIndex, EntityAnimationUtils::STATE_ACTIVATED, inf, textureManager, animDef))
			{
				DebugLogWarningFormat("Couldn't add streetlight active anim state for ID \"%d\".", activeFlatIndex);
				return false;
			}
		}
		else if (kind != FlatKind::Holder)
		{
			animDef->setInitialStateName(EntityAnimationUtils::STATE_IDLE);
			if (!tryAddStaticState(flatIndex, EntityAnimationUtils::STATE_IDLE, inf, textureManager, animDef))
			{
				DebugLogWarningFormat("Couldn't add idle anim state for ID \"%d\".", flatIndex);
				return false;
			}
		}
		else
		{
			// Every holder starts open; the locked look comes from the .INF's locked-holder flat.
			animDef->setInitialStateName(EntityAnimationUtils::STATE_UNLOCKED);
			const std::optional<int> lockedFlatIndex = findFlatWithItem(inf, 7);
			if (!tryAddStaticState(lockedFlatIndex, EntityAnimationUtils::STATE_LOCKED, inf, textureManager, animDef))
			{
				DebugLogWarningFormat("Couldn't add locked anim state for ID \"%d\".", lockedFlatIndex.value_or(-1));
				return false;
			}

			const std::optional<int> unlockedFlatIndex = findFlatWithItem(inf, 8);
			if (!tryAddStaticState(unlockedFlatIndex, EntityAnimationUtils::STATE_UNLOCKED, inf, textureManager, animDef))
			{
				DebugLogWarningFormat("Couldn't add unlocked anim state for ID \"%d\".", unlockedFlatIndex.value_or(-1));
				return false;
			}
		}

		return true;
	}
}

bool MapGeneration::tryMakeEntityDefFromDovraFlat(int flatIndex, MapType mapType, const std::optional<DovraInteriorType> &interiorType,
	const std::optional<int> &transitionDefID, const std::optional<bool> &rulerIsMale, const INFFile &inf,
	const CharacterClassLibrary &charClassLibrary, const EntityDefinitionLibrary &entityDefLibrary,
	const BinaryAssetLibrary &binaryAssetLibrary, TextureManager &textureManager, EntityDefinition *outDef)
{
	return MapGeneration::tryMakeEntityDefFromDovraFlat(flatIndex, mapType, interiorType, transitionDefID, rulerIsMale, inf,
		charClassLibrary, entityDefLibrary, binaryAssetLibrary, binaryAssetLibrary.getExeData(), textureManager, outDef);
}

bool MapGeneration::tryMakeEntityDefFromDovraFlat(int flatIndex, MapType mapType, const std::optional<DovraInteriorType> &interiorType,
	const std::optional<int> &transitionDefID, const std::optional<bool> &rulerIsMale, const INFFile &inf,
	const CharacterClassLibrary &charClassLibrary, const EntityDefinitionLibrary &entityDefLibrary,
	const BinaryAssetLibrary & /* the animation builders read exeData */, const ExeData &exeData, TextureManager &textureManager,
	EntityDefinition *outDef)
{
	const std::vector<INFFlat> &flats = inf.getFlats();
	if ((flatIndex < 0) || (flatIndex >= static_cast<int>(flats.size())))
	{
		// The level names a flat its .INF doesn't have.
		DebugLogWarningFormat("FLAT %d isn't in the .INF's %d flats.", flatIndex, static_cast<int>(flats.size()));
		return false;
	}

	const INFFlat &flat = flats[flatIndex];
	const int item = flat.itemIndex.has_value() ? static_cast<int>(*flat.itemIndex) : -1;
	const bool isRuler = interiorType.has_value() && (*interiorType == DovraInteriorType::Palace) && ((flatIndex == 0) || (flatIndex == 1));
	const bool isStreetlight = (mapType == MapType::City) && ((flatIndex == 29) || (flatIndex == 30));
	const std::optional<int> shopkeeperType = (interiorType.has_value() && (item == 15)) ? getShopkeeperType(*interiorType) : std::nullopt;

	FlatKind kind;
	if (((item >= 32) && (item <= 54)) || (item == 73))
	{
		kind = FlatKind::Creature;
	}
	else if ((item >= 55) && (item <= 72))
	{
		kind = FlatKind::HumanEnemy;
	}
	else if ((item >= 16) && (item <= 31))
	{
		kind = FlatKind::Personality;
	}
	else if (shopkeeperType.has_value())
	{
		kind = FlatKind::Shopkeeper;
	}
	else if ((item >= 83) && (item <= 90))
	{
		kind = FlatKind::TavernPatron;
	}
	else if (isRuler)
	{
		kind = FlatKind::Ruler;
	}
	else if ((item >= 2) && (item <= 6))
	{
		kind = FlatKind::Pile;
	}
	else if ((item == 7) || (item == 8))
	{
		kind = FlatKind::Holder;
	}
	else if (item == 1)
	{
		kind = FlatKind::Key;
	}
	else if (item == 13)
	{
		kind = FlatKind::QuestItem;
	}
	else if ((item == 15) && (mapType == MapType::Wilderness))
	{
		kind = FlatKind::WildTransition;
	}
	else
	{
		kind = FlatKind::Decoration;
	}

	const bool isDynamic = (kind == FlatKind::Creature) || (kind == FlatKind::HumanEnemy);

	// Level data the engine can't place: skip the flat rather than end the program.
	if (isRuler && !isDynamic && !rulerIsMale.has_value())
	{
		DebugLogWarningFormat("Palace FLAT %d needs the ruler's sex, which isn't known here.", flatIndex);
		return false;
	}

	if ((kind == FlatKind::WildTransition) && !transitionDefID.has_value())
	{
		DebugLogWarningFormat("Wilderness FLAT %d is an entrance without a transition here.", flatIndex);
		return false;
	}

	const int creatureID = (item == 73) ? 24 : (item - 31);
	EntityAnimationDefinition animDef;
	if (kind == FlatKind::Creature)
	{
		if (!DovraAnimUtils::tryMakeDynamicEntityCreatureAnims(creatureID, exeData, textureManager, &animDef))
		{
			DebugLogWarningFormat("Couldn't make dynamic entity anims for flat %d.", flatIndex);
			return false;
		}
	}
	else if (kind == FlatKind::HumanEnemy)
	{
		if (!DovraAnimUtils::tryMakeDynamicEntityHumanAnims(item - 55, true, charClassLibrary, exeData, textureManager, &animDef))
		{
			DebugLogWarningFormat("Couldn't make dynamic entity anims for flat %d.", flatIndex);
			return false;
		}
	}
	else if (!tryMakeStaticAnims(flatIndex, kind, isRuler, isStreetlight, rulerIsMale, inf, textureManager, &animDef))
	{
		DebugLogWarningFormat("Couldn't make static entity anims for flat %d.", flatIndex);
		return false;
	}

	animDef.populateLinearizedIndices();
	Debug::assertCondition(__FILE__, __LINE__, animDef.initialStateName[0] != '\0',
		"!String::isNullOrEmpty(entityAnimDef.initialStateName)");

	switch (kind)
	{
	case FlatKind::Creature:
	{
		// The library's definition with its own animation; the one above only had to build.
		int libraryDefID;
		if (!entityDefLibrary.tryGetDefinitionID(EntityDefinitionKey::makeCreature(creatureID - 1), &libraryDefID))
		{
			DebugLogWarningFormat("Couldn't get creature definition %d from library.", creatureID - 1);
			return false;
		}

		*outDef = entityDefLibrary.getDefinition(libraryDefID);
		break;
	}
	case FlatKind::HumanEnemy:
		outDef->initEnemyHuman(true, item - 55, std::move(animDef));
		break;
	case FlatKind::Personality:
		outDef->initStaticNpcGeneral(PERSONALITY_TYPES[item - 16], std::move(animDef));
		break;
	case FlatKind::Shopkeeper:
		outDef->initStaticNpcShopkeeper(*shopkeeperType, std::move(animDef));
		break;
	case FlatKind::TavernPatron:
		outDef->initStaticNpcTavernPatron(std::move(animDef));
		break;
	case FlatKind::Ruler:
		outDef->initStaticNpcRuler(std::move(animDef));
		break;
	case FlatKind::Pile:
		outDef->initContainerPile(true, std::move(animDef));
		break;
	case FlatKind::Holder:
		outDef->initContainerHolder(item == 7, std::move(animDef));
		break;
	case FlatKind::Key:
		outDef->initItemKey(std::move(animDef));
		break;
	case FlatKind::QuestItem:
		outDef->initItemQuestItem(flat.yOffset, std::move(animDef));
		break;
	case FlatKind::Decoration:
		outDef->initDecoration(flat.yOffset, DovraAnimUtils::getStaticFlatScale(flatIndex, inf), flat.flags[0], flat.flags[4],
			flat.flags[5], isStreetlight, flat.flags[1], flat.lightIntensity.value_or(0), std::move(animDef));
		break;
	case FlatKind::WildTransition:
		outDef->initTransition(*transitionDefID, std::move(animDef));
		break;
	}

	return true;
}
