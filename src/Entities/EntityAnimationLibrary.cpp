#include <algorithm>
#include <string>
#include <utility>

#include "CreatureDefinitionLibrary.h"
#include "DovraAnimUtils.h"
#include "EntityAnimationLibrary.h"
#include "EntityAnimationUtils.h"

#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Stats/CharacterClassLibrary.h"
#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	// Where each kind of effect starts in the executable's effect animations.
	constexpr int SPELL_EXPLOSION_FIRST_EFFECT = 0;
	constexpr int SPELL_PROJECTILE_FIRST_EFFECT = 12;
	constexpr int MELEE_STRIKE_FIRST_EFFECT = 24;

	constexpr double CITIZEN_IDLE_SECONDS_PER_FRAME = 1.0 / 3.0;
	constexpr double CITIZEN_WALK_SECONDS_PER_FRAME = 1.0 / 12.0;

	template <typename Entry, typename Predicate>
	std::optional<int> findAnimDefID(const std::vector<Entry> &entries, const Predicate &predicate)
	{
		const auto iter = std::find_if(entries.begin(), entries.end(), predicate);
		if (iter == entries.end())
		{
			return std::nullopt;
		}

		return iter->defID;
	}

	int requireAnimDefID(const std::optional<int> &defID, const char *conditionText)
	{
		Debug::assertCondition(__FILE__, __LINE__, defID.has_value(), conditionText);
		return *defID;
	}

	EntityAnimationDefinition makeCitizenAnimDef(bool isMale, int fileClimateIndex, const ExeData &exeData, TextureManager &textureManager)
	{
		EntityAnimationDefinition animDef;
		animDef.setInitialStateName(EntityAnimationUtils::STATE_IDLE);
		DovraAnimUtils::tryAddDynamicEntityCitizenBasicAnimState(
		    EntityAnimationUtils::STATE_IDLE, CITIZEN_IDLE_SECONDS_PER_FRAME, true, fileClimateIndex, isMale,
		    DovraAnimUtils::makeIndices(DovraAnimUtils::CitizenIdleIndices), exeData, textureManager, &animDef);
		DovraAnimUtils::tryAddDynamicEntityCitizenBasicAnimState(
		    EntityAnimationUtils::STATE_WALK, CITIZEN_WALK_SECONDS_PER_FRAME, true, fileClimateIndex, isMale,
		    DovraAnimUtils::makeIndices(DovraAnimUtils::CitizenWalkIndices), exeData, textureManager, &animDef);
		animDef.populateLinearizedIndices();
		return animDef;
	}

	// One keyframe showing the whole file. A missing file still gives the definition, with no state.
	EntityAnimationDefinition makePlayerItemDropContainerAnimDef(TextureManager &textureManager)
	{
		const std::string filename = DovraAnimUtils::PlayerItemDropContainerFilename;
		EntityAnimationDefinition animDef;
		animDef.setInitialStateName(EntityAnimationUtils::STATE_IDLE);
		const std::optional<int> metadataID = textureManager.tryGetMetadataID(filename.c_str());
		if (!metadataID.has_value() || (textureManager.getMetadata(*metadataID).getTextureCount() == 0))
		{
			DebugLogWarning("Couldn't get player item drop container anim texture file metadata for \"" + filename + "\".");
			DebugLogError("Couldn't create animation definition for player item drop container \"" + filename + "\".");
			return animDef;
		}

		const TextureFileMetadata &metadata = textureManager.getMetadata(*metadataID);
		const int stateIndex = animDef.addState(EntityAnimationUtils::STATE_IDLE, 0.0, false);
		const int listIndex = animDef.addKeyframeList(stateIndex, false);
		animDef.addKeyframe(listIndex, TextureAsset(std::string(filename)), metadata.getWidth(0) / 128.0, metadata.getHeight(0) / 128.0);
		animDef.populateLinearizedIndices();
		return animDef;
	}
} // namespace

void EntityAnimationLibrary::init(const ExeData &exeData, const CharacterClassLibrary &charClassLibrary, TextureManager &textureManager)
{
	this->definitions.clear();
	this->creatureDefIDs.clear();
	this->humanEnemyDefIDs.clear();
	this->citizenDefIDs.clear();
	this->containerDefIDs.clear();
	this->vfxDefIDs.clear();

	const auto addDefinition = [this](EntityAnimationDefinition &&animDef)
	{
		this->definitions.emplace_back(std::move(animDef));
		return static_cast<int>(this->definitions.size()) - 1;
	};

	for (int creatureID = 1; creatureID <= CreatureDefinitionLibrary::CREATURE_COUNT; creatureID++)
	{
		EntityAnimationDefinition animDef;
		if (!DovraAnimUtils::tryMakeDynamicEntityCreatureAnims(creatureID, exeData, textureManager, &animDef))
		{
			DebugLogErrorFormat("Couldn't create animation definition for creature %d.", creatureID);
			continue;
		}

		this->creatureDefIDs.push_back({ creatureID - 1, addDefinition(std::move(animDef)) });
	}

	for (int charClassID = 0; charClassID < charClassLibrary.getDefinitionCount(); charClassID++)
	{
		EntityAnimationDefinition maleAnimDef, femaleAnimDef;
		if (!DovraAnimUtils::tryMakeDynamicEntityHumanAnims(charClassID, true, charClassLibrary, exeData, textureManager, &maleAnimDef))
		{
			DebugLogError("Couldn't create animation definition for male human enemy " + std::to_string(charClassID) + ".");
			continue;
		}

		if (!DovraAnimUtils::tryMakeDynamicEntityHumanAnims(charClassID, false, charClassLibrary, exeData, textureManager, &femaleAnimDef))
		{
			DebugLogError("Couldn't create animation definition for female human enemy " + std::to_string(charClassID) + ".");
			continue;
		}

		this->humanEnemyDefIDs.push_back({ true, charClassID, addDefinition(std::move(maleAnimDef)) });
		this->humanEnemyDefIDs.push_back({ false, charClassID, addDefinition(std::move(femaleAnimDef)) });
	}

	// Male citizens read the climates' files in reverse.
	for (int climateType = 0; climateType < CLIMATE_COUNT; climateType++)
	{
		const int maleDefID = addDefinition(makeCitizenAnimDef(true, (CLIMATE_COUNT - 1) - climateType, exeData, textureManager));
		const int femaleDefID = addDefinition(makeCitizenAnimDef(false, climateType, exeData, textureManager));
		this->citizenDefIDs.push_back({ true, climateType, maleDefID });
		this->citizenDefIDs.push_back({ false, climateType, femaleDefID });
	}

	this->containerDefIDs.push_back({ true, addDefinition(makePlayerItemDropContainerAnimDef(textureManager)) });

	struct VfxRun
	{
		VfxEntityAnimationType type;
		int firstEffect; // -1: the bow's arrow.
		int count;
		bool isLooping, isTall;
		const char *errorText;
	};

	const VfxRun vfxRuns[] = { { VfxEntityAnimationType::SpellProjectile, SPELL_PROJECTILE_FIRST_EFFECT, SPELL_VFX_COUNT, true, true,
		                         "Couldn't create VFX animation definition for spell projectile " },
		                       { VfxEntityAnimationType::SpellExplosion, SPELL_EXPLOSION_FIRST_EFFECT, SPELL_VFX_COUNT, false, true,
		                         "Couldn't create VFX animation definition for spell explosion " },
		                       { VfxEntityAnimationType::MeleeStrike, MELEE_STRIKE_FIRST_EFFECT, MELEE_STRIKE_VFX_COUNT, false, false,
		                         "Couldn't create VFX animation definition for melee strike " },
		                       { VfxEntityAnimationType::BowProjectile, -1, 1, true, true,
		                         "Couldn't create VFX animation definition for bow projectile " } };

	for (const VfxRun &run : vfxRuns)
	{
		for (int index = 0; index < run.count; index++)
		{
			const std::string filename = (run.firstEffect >= 0)
			                                 ? String::toUppercase(exeData.entities.effectAnimations[run.firstEffect + index])
			                                 : DovraAnimUtils::BowProjectileFilename;
			EntityAnimationDefinition animDef;
			if (!DovraAnimUtils::tryMakeVfxAnim(filename, run.isLooping, run.isTall, textureManager, &animDef))
			{
				DebugLogError(run.errorText + ("\"" + filename + "\"."));
				continue;
			}

			this->vfxDefIDs.push_back({ run.type, index, addDefinition(std::move(animDef)) });
		}
	}
}

std::optional<int> EntityAnimationLibrary::tryGetCreatureAnimDefID(int creatureIndex) const
{
	return findAnimDefID(this->creatureDefIDs,
	                     [creatureIndex](const CreatureEntry &entry) { return entry.creatureIndex == creatureIndex; });
}

std::optional<int> EntityAnimationLibrary::tryGetHumanEnemyAnimDefID(bool male, int charClassID) const
{
	return findAnimDefID(this->humanEnemyDefIDs, [male, charClassID](const HumanEnemyEntry &entry)
	                     { return (entry.male == male) && (entry.charClassID == charClassID); });
}

std::optional<int> EntityAnimationLibrary::tryGetCitizenAnimDefID(bool male, int climateType) const
{
	return findAnimDefID(this->citizenDefIDs, [male, climateType](const CitizenEntry &entry)
	                     { return (entry.male == male) && (entry.climateType == climateType); });
}

std::optional<int> EntityAnimationLibrary::tryGetPlayerItemDropContainerAnimDefID() const
{
	return findAnimDefID(this->containerDefIDs, [](const ContainerEntry &entry) { return entry.isPlayerItemDrop; });
}

std::optional<int> EntityAnimationLibrary::tryGetVfxAnimDefID(VfxEntityAnimationType type, int index) const
{
	const int entryIndex = (type == VfxEntityAnimationType::BowProjectile) ? 0 : index;
	return findAnimDefID(this->vfxDefIDs,
	                     [type, entryIndex](const VfxEntry &entry) { return (entry.type == type) && (entry.index == entryIndex); });
}

int EntityAnimationLibrary::getCreatureAnimDefID(int creatureIndex) const
{
	return requireAnimDefID(this->tryGetCreatureAnimDefID(creatureIndex), "iter != this->creatureDefIDs.end()");
}

int EntityAnimationLibrary::getHumanEnemyAnimDefID(bool male, int charClassID) const
{
	return requireAnimDefID(this->tryGetHumanEnemyAnimDefID(male, charClassID), "iter != this->humanEnemyDefIDs.end()");
}

int EntityAnimationLibrary::getCitizenAnimDefID(bool male, int climateType) const
{
	return requireAnimDefID(this->tryGetCitizenAnimDefID(male, climateType), "iter != this->citizenDefIDs.end()");
}

int EntityAnimationLibrary::getPlayerItemDropContainerAnimDefID() const
{
	return requireAnimDefID(this->tryGetPlayerItemDropContainerAnimDefID(), "iter != this->containerDefIDs.end()");
}

int EntityAnimationLibrary::getVfxAnimDefID(VfxEntityAnimationType type, int index) const
{
	return requireAnimDefID(this->tryGetVfxAnimDefID(type, index), "iter != this->vfxDefIDs.end()");
}

int EntityAnimationLibrary::getDefinitionCount() const
{
	return static_cast<int>(this->definitions.size());
}

const EntityAnimationDefinition &EntityAnimationLibrary::getDefinition(int id) const
{
	DebugAssertIndex(id, this->getDefinitionCount());
	return this->definitions[id];
}
