#include <cmath>
#include <limits>
#include <optional>

#include "DialogueFunctions.h"
#include "DialogueManager.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/TextAssetLibrary.h"
#include "Game/Game.h"
#include "Math/DovraRandom.h"
#include "Stats/CharacterRaceLibrary.h"
#include "World/Chunk.h"
#include "World/DovraInteriorType.h"
#include "WorldMap/DovraLocationUtils.h"
#include "WorldMap/ProvinceLibrary.h"

#include "debug/Debug.h"

namespace
{
	constexpr int CenterProvinceID = 8;
	constexpr int RulerTitlesPerGender = 7;
	constexpr int CenterProvinceRulerTitle = 6;
	constexpr int ProvinceCityStateCount = 8;
	constexpr int OccupationValueCount = 100;
	constexpr int OccupationKey = 262;
	constexpr int DoctrineBaseKey = 263;
	constexpr int JokeKey = 363;
	constexpr int OtherProvinceBaseKey = 364;

	const ExeData &getDialogueExeData()
	{
		return BinaryAssetLibrary::getInstance().getExeData();
	}

	const EntityInstance &getDialogueNpc(Game &game)
	{
		return game.sceneManager.entityChunkManager.getEntity(game.dialogueManager.entityInstID);
	}

	// The value the NPC's instance ID fixes for it: which occupation and which doctrine entry.
	int getDialogueNpcSeedIndex(Game &game)
	{
		const uint32_t instanceID = static_cast<uint32_t>(getDialogueNpc(game).instanceID);
		return DialogueFunctions::peekDovraValue(instanceID) % OccupationValueCount;
	}

	// Sets the subject gender from the NPC's dialogue state; unknown when it has none.
	void setDialogueGenderFromNpc(Game &game)
	{
		const EntityInstance &entity = getDialogueNpc(game);
		DialogueManager &dialogueManager = game.dialogueManager;
		if (entity.dialogueStateID < 0)
		{
			DebugLogErrorFormat("Dialogue NPC %d has no dialogue state to give a gender.", entity.instanceID);
			dialogueManager.subjectGender = -1;
			return;
		}

		dialogueManager.subjectGender = game.sceneManager.entityChunkManager.getDialogueState(entity.dialogueStateID).isMale ? 0 : 1;
	}

	// Tavern patrons and such have no name component: empty, with an error line.
	std::string getDialogueNpcName(Game &game)
	{
		const EntityInstance &entity = getDialogueNpc(game);
		if (entity.npcNameID < 0)
		{
			DebugLogErrorFormat("Dialogue NPC %d has no name.", entity.instanceID);
			return std::string();
		}

		return game.sceneManager.entityChunkManager.getNpcName(entity.npcNameID).name;
	}

	std::string getFirstWord(const std::string &text)
	{
		return text.substr(0, text.find(' '));
	}

	const LocationCityDefinition &getDialogueCityDef(Game &game)
	{
		return game.gameState.getLocationDefinition().getCityDef();
	}

	std::string getDialoguePronoun(Game &game, const std::array<std::string, 3> &words, const char *code, const char *placeholder)
	{
		const int gender = game.dialogueManager.subjectGender;
		if ((gender < 0) || (gender >= static_cast<int>(words.size())))
		{
			DebugLogErrorFormat("Dialogue gender is not set for %s.", code);
			return placeholder;
		}

		return words[gender];
	}

	// The name of the nearest building of the interior type whose entrance lies in the chunks around the NPC.
	std::string getNearestBuildingName(Game &game, DovraInteriorType interiorType, const char *fallback)
	{
		const Double2 npcPosition = game.dialogueManager.getEntityPosition();
		const auto toChunk = [](double coordinate) { return static_cast<int>(std::floor(std::floor(coordinate) / Chunk::WIDTH)); };
		const Int2 npcChunk(toChunk(npcPosition.x), toChunk(npcPosition.y));
		const VoxelChunkManager &voxelChunkManager = game.sceneManager.voxelChunkManager;

		const VoxelChunk *nearestChunk = nullptr;
		Int3 nearestVoxel;
		double nearestDistanceSqr = std::numeric_limits<double>::infinity();
		for (int chunkZ = npcChunk.y - 1; chunkZ <= npcChunk.y + 1; chunkZ++)
		{
			for (int chunkX = npcChunk.x - 1; chunkX <= npcChunk.x + 1; chunkX++)
			{
				const Int2 chunkPosition(chunkX, chunkZ);
				if (voxelChunkManager.tryGetChunkIndex(chunkPosition) < 0)
				{
					continue;
				}

				const VoxelChunk &chunk = voxelChunkManager.getChunkAtPosition(chunkPosition);
				for (const auto &[voxel, transitionDefID] : chunk.getTransitionDefPositions())
				{
					const TransitionDefinition &transitionDef = chunk.getTransitionDef(transitionDefID);
					if ((transitionDef.type != TransitionType::EnterInterior) ||
					    (transitionDef.prefab.interiorType != static_cast<int>(interiorType)))
					{
						continue;
					}

					const double dx = (chunkX * Chunk::WIDTH) + voxel.x + 0.50 - npcPosition.x;
					const double dz = (chunkZ * Chunk::DEPTH) + voxel.z + 0.50 - npcPosition.y;
					const double distanceSqr = (dx * dx) + (dz * dz);
					if (distanceSqr < nearestDistanceSqr)
					{
						nearestChunk = &chunk;
						nearestVoxel = voxel;
						nearestDistanceSqr = distanceSqr;
					}
				}
			}
		}

		if (nearestChunk == nullptr)
		{
			return fallback;
		}

		VoxelChunk::VoxelBuildingNameID buildingNameID = -1;
		if (!nearestChunk->tryGetBuildingNameID(nearestVoxel.x, 1, nearestVoxel.z, &buildingNameID))
		{
			const Int2 &chunkPosition = nearestChunk->getPosition();
			DebugLogErrorFormat("Couldn't get building name at voxel (%d, %d, %d).", (chunkPosition.x * Chunk::WIDTH) + nearestVoxel.x, 1,
			                    (chunkPosition.y * Chunk::DEPTH) + nearestVoxel.z);
			return std::string();
		}

		return nearestChunk->getBuildingName(buildingNameID);
	}
} // namespace

int DialogueFunctions::peekDovraValue(uint32_t state)
{
	return DovraRandom(state).next();
}

std::string DialogueFunctions::get_cn(Game &game)
{
	const GameState &gameState = game.gameState;
	const MapType mapType = gameState.getActiveMapDef().getMapType();
	const bool isInWild = (mapType == MapType::Wilderness) || ((mapType == MapType::Interior) && gameState.isActiveMapNested() &&
	                                                           (gameState.getPrevMapDef().getMapType() == MapType::Wilderness));
	return isInWild ? gameState.getProvinceDefinition().getName() : gameState.getLocationDefinition().getName();
}

std::string DialogueFunctions::get_cn2(Game &game)
{
	const GameState &gameState = game.gameState;
	const LocationDefinition &currentDef = gameState.getLocationDefinition();
	const DovraCityType cityType = currentDef.getCityDef().cityType;
	const ProvinceLibrary &provinceLibrary = ProvinceLibrary::getInstance();
	const Int2 currentPoint = DovraLocationUtils::makeGlobalPoint(Int2(currentDef.getScreenX(), currentDef.getScreenY()),
	                                                              gameState.getProvinceDefinition().getGlobalRect());

	const LocationDefinition *nearestDef = nullptr;
	int nearestDistance = 0;
	for (int provinceIndex = 0; provinceIndex < provinceLibrary.getDefinitionCount(); provinceIndex++)
	{
		const ProvinceDefinition &provinceDef = provinceLibrary.getDefinition(provinceIndex);
		for (int locationIndex = 0; locationIndex < provinceDef.getLocationCount(); locationIndex++)
		{
			const LocationDefinition &locationDef = provinceDef.getLocationDef(locationIndex);
			const bool isCurrent = (provinceIndex == gameState.getProvinceIndex()) && (locationIndex == gameState.getLocationIndex());
			if (isCurrent || (locationDef.getType() != LocationDefinitionType::City) || (locationDef.getCityDef().cityType != cityType))
			{
				continue;
			}

			const Int2 point =
			    DovraLocationUtils::makeGlobalPoint(Int2(locationDef.getScreenX(), locationDef.getScreenY()), provinceDef.getGlobalRect());
			const int dx = std::abs(point.x - currentPoint.x);
			const int dy = std::abs(point.y - currentPoint.y);
			const int distance = std::max(dx, dy) + (std::min(dx, dy) / 4);
			if ((nearestDef == nullptr) || (distance < nearestDistance))
			{
				nearestDef = &locationDef;
				nearestDistance = distance;
			}
		}
	}

	if (nearestDef == nullptr)
	{
		DebugLogErrorFormat("Couldn't find closest matching location to %s.", currentDef.getName().c_str());
		return std::string();
	}

	return nearestDef->getName();
}

std::string DialogueFunctions::get_ct(Game &game)
{
	const LocationDefinition &locationDef = game.gameState.getLocationDefinition();
	if (locationDef.getType() != LocationDefinitionType::City)
	{
		return std::string();
	}

	return getDialogueExeData().locations.locationTypesLowercase[static_cast<int>(locationDef.getCityDef().cityType)];
}

std::string DialogueFunctions::get_di(Game &game)
{
	const std::optional<int> &directionName = game.dialogueManager.directionName;
	const std::array<std::string, 8> &directions = getDialogueExeData().dialogue.cardinalDirections;
	if (!directionName.has_value() || (*directionName < 0) || (*directionName >= static_cast<int>(directions.size())))
	{
		DebugLogError("Dialogue direction is not set for %di.");
		return "<missing direction>";
	}

	return directions[*directionName];
}

std::string DialogueFunctions::get_doc(Game &game)
{
	return game.dialogueManager.getRandomTemplateDatEntryValue(DoctrineBaseKey + getDialogueNpcSeedIndex(game));
}

std::string DialogueFunctions::get_en(Game &game)
{
	return getNearestBuildingName(game, DovraInteriorType::Equipment, "<no nearby equipment store>");
}

std::string DialogueFunctions::get_fn(Game &game)
{
	setDialogueGenderFromNpc(game);
	return getFirstWord(getDialogueNpcName(game));
}

std::string DialogueFunctions::get_g(Game &game)
{
	return getDialoguePronoun(game, getDialogueExeData().dialogue.subjectPronouns, "%g", "<missing subject gender>");
}

std::string DialogueFunctions::get_g2(Game &game)
{
	return getDialoguePronoun(game, getDialogueExeData().dialogue.objectPronouns, "%g2", "<missing object gender>");
}

std::string DialogueFunctions::get_g3(Game &game)
{
	return getDialoguePronoun(game, getDialogueExeData().dialogue.possessivePronouns, "%g3", "<missing possessive gender>");
}

std::string DialogueFunctions::get_hc(Game &game)
{
	return ProvinceLibrary::getInstance().getDefinition(game.player.raceID).getName();
}

std::string DialogueFunctions::get_jok(Game &game)
{
	return game.dialogueManager.getRandomTemplateDatEntryValue(JokeKey);
}

std::string DialogueFunctions::get_lp(Game &game)
{
	return game.gameState.getProvinceDefinition().getName();
}

std::string DialogueFunctions::get_n(Game &game)
{
	setDialogueGenderFromNpc(game);
	return getDialogueNpcName(game);
}

std::string DialogueFunctions::get_nt(Game &game)
{
	const MapDefinition &activeMapDef = game.gameState.getActiveMapDef();
	if (activeMapDef.getMapType() == MapType::Interior)
	{
		return activeMapDef.getSubDefinition().interior.displayName;
	}

	return getNearestBuildingName(game, DovraInteriorType::Tavern, "<no nearby tavern>");
}

std::string DialogueFunctions::get_oc(Game &game)
{
	const DovraTemplateDatEntry &entry = TextAssetLibrary::getInstance().getTemplateDat().getEntry(OccupationKey);
	if (entry.values.empty())
	{
		DebugLogErrorFormat("TEMPLATE.DAT entry %d has no values.", OccupationKey);
		return std::string();
	}

	return entry.values[getDialogueNpcSeedIndex(game) % static_cast<int>(entry.values.size())];
}

std::string DialogueFunctions::get_oth(Game &game)
{
	const int provinceID = game.gameState.getProvinceIndex();
	const int offset = (provinceID == CenterProvinceID) ? game.random.next(CenterProvinceID) : provinceID;
	return game.dialogueManager.getRandomTemplateDatEntryValue(OtherProvinceBaseKey + offset);
}

std::string DialogueFunctions::get_pcf(Game &game)
{
	game.dialogueManager.subjectGender = game.player.male ? 0 : 1;
	return game.player.firstName;
}

std::string DialogueFunctions::get_pcn(Game &game)
{
	game.dialogueManager.subjectGender = game.player.male ? 0 : 1;
	return game.player.displayName;
}

std::string DialogueFunctions::get_ra(Game &game)
{
	return CharacterRaceLibrary::getInstance().getDefinition(game.player.raceID).singularName;
}

std::string DialogueFunctions::get_rcn(Game &game)
{
	const int locationIndex = peekDovraValue(game.dovraRandom.getState()) % ProvinceCityStateCount;
	return game.gameState.getProvinceDefinition().getLocationDef(locationIndex).getName();
}

std::string DialogueFunctions::get_rf(Game &game)
{
	const LocationCityDefinition &cityDef = getDialogueCityDef(game);
	game.dialogueManager.subjectGender = cityDef.rulerIsMale ? 0 : 1;
	const int provinceID = game.gameState.getProvinceIndex();
	if (provinceID == CenterProvinceID)
	{
		return getDialogueExeData().locations.centerProvinceRulerName;
	}

	DovraRandom rulerRandom(cityDef.rulerSeed);
	return getFirstWord(TextAssetLibrary::getInstance().generateNpcName(provinceID, cityDef.rulerIsMale, rulerRandom));
}

std::string DialogueFunctions::get_rpn(Game &game)
{
	const ProvinceLibrary &provinceLibrary = ProvinceLibrary::getInstance();
	const int provinceIndex = peekDovraValue(game.dovraRandom.getState()) % provinceLibrary.getDefinitionCount();
	return provinceLibrary.getDefinition(provinceIndex).getName();
}

std::string DialogueFunctions::get_sn(Game &game)
{
	const int provinceID = game.gameState.getProvinceIndex();
	if (provinceID == CenterProvinceID)
	{
		// The centre province has no race of its own to draw names from.
		DebugLogError("No sibling name for the center province (%sn).");
		return std::string();
	}

	DovraRandom npcRandom(static_cast<uint32_t>(getDialogueNpc(game).instanceID));
	return getFirstWord(TextAssetLibrary::getInstance().generateNpcName(provinceID, false, npcRandom));
}

std::string DialogueFunctions::get_st(Game &game)
{
	const GameState &gameState = game.gameState;
	const LocationCityDefinition &cityDef = getDialogueCityDef(game);
	const int quarter = gameState.getLocationGlobalQuarter(gameState.getProvinceIndex(), gameState.getLocationIndex());
	const uint32_t weather = static_cast<uint32_t>(gameState.getWeathers()[quarter]) % 8;
	const uint32_t seed = (cityDef.citySeed & ~0xFFu) | (((cityDef.citySeed & 0xFFu) + weather) & 0xFFu);
	return getDialogueExeData().dialogue.neighborWarPeace[peekDovraValue(seed) % 2];
}

std::string DialogueFunctions::get_t(Game &game)
{
	const LocationCityDefinition &cityDef = getDialogueCityDef(game);
	int titleIndex = CenterProvinceRulerTitle;
	if (game.gameState.getProvinceIndex() != CenterProvinceID)
	{
		switch (cityDef.cityType)
		{
		case DovraCityType::Village:
			titleIndex = 0;
			break;
		case DovraCityType::CityState:
			titleIndex = 5;
			break;
		case DovraCityType::Town:
			titleIndex = 1 + (peekDovraValue(game.dovraRandom.getState()) % 4);
			break;
		}
	}

	return getDialogueExeData().locations.rulerTitles[cityDef.rulerIsMale ? titleIndex : (RulerTitlesPerGender + titleIndex)];
}

std::string DialogueFunctions::get_tem(Game &game)
{
	return getNearestBuildingName(game, DovraInteriorType::Temple, "<no nearby temple>");
}

// clang-format off
#define DIALOGUE_DEFINE_SELF_CODE(name) std::string DialogueFunctions::get_##name(Game&) { return "%" #name; }
DIALOGUE_SELF_CODES(DIALOGUE_DEFINE_SELF_CODE)
#undef DIALOGUE_DEFINE_SELF_CODE

#define DIALOGUE_MAPPING(name) Mapping { "%" #name, get_##name }
// clang-format on
const std::array<DialogueFunctions::Mapping, DialogueFunctions::MAPPING_COUNT> DialogueFunctions::FunctionMappings = {
	DIALOGUE_MAPPING(a),   DIALOGUE_MAPPING(adj), DIALOGUE_MAPPING(adn), DIALOGUE_MAPPING(adv), DIALOGUE_MAPPING(amn),
	DIALOGUE_MAPPING(an),  DIALOGUE_MAPPING(at),  DIALOGUE_MAPPING(art), DIALOGUE_MAPPING(apr), DIALOGUE_MAPPING(arc),
	DIALOGUE_MAPPING(ba),  DIALOGUE_MAPPING(ccs), DIALOGUE_MAPPING(cll), DIALOGUE_MAPPING(cn),  DIALOGUE_MAPPING(cn2),
	DIALOGUE_MAPPING(cp),  DIALOGUE_MAPPING(ct),  DIALOGUE_MAPPING(da),  DIALOGUE_MAPPING(de),  DIALOGUE_MAPPING(des),
	DIALOGUE_MAPPING(di),  DIALOGUE_MAPPING(dit), DIALOGUE_MAPPING(doc), DIALOGUE_MAPPING(ds),  DIALOGUE_MAPPING(du),
	DIALOGUE_MAPPING(dnl), DIALOGUE_MAPPING(ef),  DIALOGUE_MAPPING(en),  DIALOGUE_MAPPING(fq),  DIALOGUE_MAPPING(fn),
	DIALOGUE_MAPPING(g),   DIALOGUE_MAPPING(g2),  DIALOGUE_MAPPING(g3),  DIALOGUE_MAPPING(hc),  DIALOGUE_MAPPING(hod),
	DIALOGUE_MAPPING(jok), DIALOGUE_MAPPING(lp),  DIALOGUE_MAPPING(mi),  DIALOGUE_MAPPING(mn),  DIALOGUE_MAPPING(mpr),
	DIALOGUE_MAPPING(mt),  DIALOGUE_MAPPING(n),   DIALOGUE_MAPPING(nap), DIALOGUE_MAPPING(nc),  DIALOGUE_MAPPING(ne),
	DIALOGUE_MAPPING(nh),  DIALOGUE_MAPPING(nhd), DIALOGUE_MAPPING(non), DIALOGUE_MAPPING(nr),  DIALOGUE_MAPPING(nt),
	DIALOGUE_MAPPING(o),   DIALOGUE_MAPPING(oap), DIALOGUE_MAPPING(oc),  DIALOGUE_MAPPING(omq), DIALOGUE_MAPPING(opp),
	DIALOGUE_MAPPING(oth), DIALOGUE_MAPPING(pcn), DIALOGUE_MAPPING(pcf), DIALOGUE_MAPPING(pre), DIALOGUE_MAPPING(qc),
	DIALOGUE_MAPPING(qt),  DIALOGUE_MAPPING(qf),  DIALOGUE_MAPPING(qmn), DIALOGUE_MAPPING(r),   DIALOGUE_MAPPING(ra),
	DIALOGUE_MAPPING(rcn), DIALOGUE_MAPPING(rf),  DIALOGUE_MAPPING(rpn), DIALOGUE_MAPPING(sn),  DIALOGUE_MAPPING(st),
	DIALOGUE_MAPPING(suf), DIALOGUE_MAPPING(t),   DIALOGUE_MAPPING(tan), DIALOGUE_MAPPING(tc),  DIALOGUE_MAPPING(tem),
	DIALOGUE_MAPPING(tg),  DIALOGUE_MAPPING(ti),  DIALOGUE_MAPPING(tl),  DIALOGUE_MAPPING(tq),  DIALOGUE_MAPPING(tt)
};
#undef DIALOGUE_MAPPING
