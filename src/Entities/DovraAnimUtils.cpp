#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#include "DovraAnimUtils.h"
#include "EntityAnimationDefinition.h"
#include "EntityAnimationUtils.h"

#include "Assets/ExeData.h"
#include "Assets/INFFile.h"
#include "Assets/TextureManager.h"
#include "Stats/CharacterClassLibrary.h"
#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	constexpr double ANIM_TEXELS_PER_UNIT = 128.0;

	// Sprite heights are scaled by 200 / 256 in integer steps.
	constexpr int ANIM_TALL_PIXEL_NUMERATOR = 200;

	// Tall effects are stretched by the double just above 1.2, not by 1.2 itself: the results differ in the last bit.
	const double VFX_TALL_FACTOR = std::bit_cast<double>(uint64_t { 0x3FF3333333333334 });

	constexpr double CREATURE_SECONDS_PER_FRAME = 1.0 / 12.0;
	constexpr double CREATURE_LOOK_SECONDS_PER_FRAME = 1.0 / 8.0;
	constexpr double HUMAN_SECONDS_PER_FRAME = 1.0 / 12.0;
	constexpr double ATTACK_SECONDS_PER_FRAME = 1.0 / 14.0;
	constexpr double DEATH_SECONDS_PER_FRAME = 1.0 / 12.0;
	constexpr double VFX_SECONDS_PER_FRAME = 1.0 / 12.0;

	constexpr int CREATURE_ATTACK_FIRST_INDEX = 8;
	constexpr int CREATURE_ATTACK_IMAGE_COUNT = 4;
	constexpr int CREATURE_DEATH_DIRECTION_ID = 6;
	constexpr int ATTACK_DIRECTION_ID = 1;
	constexpr int HUMAN_TEMPLATE_BASIC = 0;
	constexpr int HUMAN_TEMPLATE_ATTACK = 1;

	enum class AnimSizeRule
	{
		Creature, // Scaled by the creature's scale, then made tall.
		Person,   // Made tall.
		Plain,
		Vfx // Made tall, then 1.2 times taller for tall effects.
	};

	struct AnimFrameSize
	{
		double width, height;
	};

	// Sizes in texels come from files and scales from the executable: the integer steps are 64-bit so that no
	// product overflows.
	int64_t makeTallTexels(int64_t height)
	{
		return (height * ANIM_TALL_PIXEL_NUMERATOR) / 256;
	}

	AnimFrameSize makeAnimFrameSize(AnimSizeRule rule, int width, int height, int creatureScale = 256, bool isTall = false)
	{
		switch (rule)
		{
		case AnimSizeRule::Creature:
		{
			const int64_t scaledWidth = (int64_t { width } * creatureScale) / 256;
			const int64_t scaledHeight = (int64_t { height } * creatureScale) / 256;
			return { scaledWidth / ANIM_TEXELS_PER_UNIT, makeTallTexels(scaledHeight) / ANIM_TEXELS_PER_UNIT };
		}
		case AnimSizeRule::Person:
			return { width / ANIM_TEXELS_PER_UNIT, makeTallTexels(height) / ANIM_TEXELS_PER_UNIT };
		case AnimSizeRule::Plain:
			return { width / ANIM_TEXELS_PER_UNIT, height / ANIM_TEXELS_PER_UNIT };
		case AnimSizeRule::Vfx:
		{
			const double tallHeight = makeTallTexels(height) / ANIM_TEXELS_PER_UNIT;
			return { width / ANIM_TEXELS_PER_UNIT, isTall ? (tallHeight * VFX_TALL_FACTOR) : tallHeight };
		}
		}

		DebugCrash("Unhandled return: " + std::to_string(static_cast<int>(rule)));
	}

	// A creature's scale from the executable; 0 stands for 256.
	int getCreatureScale(int creatureID, const ExeData &exeData)
	{
		const int scale = exeData.entities.creatureScales[creatureID - 1];
		return (scale == 0) ? 256 : scale;
	}

	// The file's metadata when it has at least one image. A file without images can show nothing and is taken
	// as missing, so that no image index is read from it.
	const TextureFileMetadata *tryGetAnimMetadata(const std::string &filename, const char *what, TextureManager &textureManager)
	{
		const std::optional<int> metadataID = textureManager.tryGetMetadataID(filename.c_str());
		if (!metadataID.has_value() || (textureManager.getMetadata(*metadataID).getTextureCount() == 0))
		{
			DebugLogWarningFormat("Couldn't get %s texture file metadata for \"%s\".", what, filename.c_str());
			return nullptr;
		}

		return &textureManager.getMetadata(*metadataID);
	}

	// The file that view direction 1 to 8 shows and whether it is drawn mirrored.
	int getFileDirectionID(int directionID)
	{
		return (directionID <= 5) ? directionID : (10 - directionID);
	}

	bool isDirectionMirrored(int directionID)
	{
		return directionID >= 6;
	}

	// The keyframe list of one direction: the table's images, where an index past the file's images shows image 0.
	void addDirectionKeyframes(int stateIndex, int directionID, const std::string &filename, const TextureFileMetadata &metadata,
	                           Span<const int> frameIndices, AnimSizeRule sizeRule, int creatureScale,
	                           EntityAnimationDefinition *outAnimDef)
	{
		const int listIndex = outAnimDef->addKeyframeList(stateIndex, isDirectionMirrored(directionID));
		if (listIndex < 0)
		{
			return;
		}

		for (const int tableIndex : frameIndices)
		{
			const int imageIndex = (tableIndex < metadata.getTextureCount()) ? tableIndex : 0;
			const AnimFrameSize size =
			    makeAnimFrameSize(sizeRule, metadata.getWidth(imageIndex), metadata.getHeight(imageIndex), creatureScale);
			outAnimDef->addKeyframe(listIndex, TextureAsset(std::string(filename), imageIndex), size.width, size.height);
		}
	}

	// A single-list state showing the given images of one file.
	void addSingleListState(const char *stateName, double secondsPerFrame, const std::string &filename, const TextureFileMetadata &metadata,
	                        int firstImage, int imageCount, AnimSizeRule sizeRule, int creatureScale, EntityAnimationDefinition *outAnimDef)
	{
		const int stateIndex = outAnimDef->addState(stateName, imageCount * secondsPerFrame, false);
		const int listIndex = outAnimDef->addKeyframeList(stateIndex, false);
		for (int i = firstImage; i < (firstImage + imageCount); i++)
		{
			const AnimFrameSize size = makeAnimFrameSize(sizeRule, metadata.getWidth(i), metadata.getHeight(i), creatureScale);
			outAnimDef->addKeyframe(listIndex, TextureAsset(std::string(filename), i), size.width, size.height);
		}
	}

	// A basic state's length comes from its first direction's keyframes; a state with no direction keeps 0.
	void setBasicStateSeconds(int stateIndex, double secondsPerFrame, const std::string &missingListOwner,
	                          EntityAnimationDefinition *outAnimDef)
	{
		EntityAnimationDefinitionState &state = outAnimDef->states[stateIndex];
		if (state.keyframeListCount == 0)
		{
			DebugLogWarning("Missing keyframe list for " + missingListOwner + " to determine total seconds from.");
			return;
		}

		state.seconds = outAnimDef->keyframeLists[state.keyframeListsIndex].keyframeCount * secondsPerFrame;
	}

	std::string quoteAnimText(const std::string &text)
	{
		return "\"" + text + "\"";
	}

	std::string quoteAnimText(int value)
	{
		return quoteAnimText(std::to_string(value));
	}

	// Why a file name substitution failed, as "<what> \"<name>\" (<direction>)."
	std::string describeFilename(const std::string &what, const std::string &filename, int directionID)
	{
		return what + " " + quoteAnimText(filename) + " (" + std::to_string(directionID) + ").";
	}

	// A human enemy's file for a direction from one of the templates: direction, type and gender substituted in
	// that order, then upper-cased. The warnings name the step that failed; `isAttack` makes them errors.
	bool tryMakeHumanFilename(int templateIndex, int directionID, int typeIndex, bool isMale, const ExeData &exeData, bool isAttack,
	                          std::string *outFilename)
	{
		const ExeDataEntities &entities = exeData.entities;
		std::string filename = entities.humanFilenameTemplates[templateIndex];
		const auto fail = [&](const char *step)
		{
			const std::string what = std::string(isAttack ? "Couldn't set human attack filename " : "Couldn't set human filename ") + step;
			const std::string message = describeFilename(what, filename, directionID);
			if (isAttack)
			{
				DebugLogError(message);
			}
			else
			{
				DebugLogWarning(message);
			}

			return false;
		};

		if (!DovraAnimUtils::trySetDynamicEntityFilenameDirection(filename, directionID))
		{
			return fail("direction");
		}

		if (!DovraAnimUtils::trySetHumanFilenameType(filename, entities.humanFilenameTypes[typeIndex]))
		{
			return fail("type");
		}

		// Type 0 has only male sprites.
		if (!DovraAnimUtils::trySetHumanFilenameGender(filename, isMale || (typeIndex == 0)))
		{
			return fail("gender");
		}

		*outFilename = String::toUppercase(filename);
		return true;
	}

	bool tryAddCreatureAttackState(const std::string &baseFilename, int creatureScale, TextureManager &textureManager,
	                               EntityAnimationDefinition *outAnimDef)
	{
		std::string filename = baseFilename;
		if (!DovraAnimUtils::trySetDynamicEntityFilenameDirection(filename, ATTACK_DIRECTION_ID))
		{
			DebugLogError(describeFilename("Couldn't set creature filename direction", filename, ATTACK_DIRECTION_ID));
			return false;
		}

		const TextureFileMetadata *metadata = tryGetAnimMetadata(filename, "creature attack", textureManager);
		if (metadata == nullptr)
		{
			return false;
		}

		constexpr int requiredCount = CREATURE_ATTACK_FIRST_INDEX + CREATURE_ATTACK_IMAGE_COUNT;
		if (metadata->getTextureCount() < requiredCount)
		{
			DebugLogWarningFormat("Creature attack file \"%s\" has %d images; the attack needs images %d to %d.", filename.c_str(),
			                      metadata->getTextureCount(), CREATURE_ATTACK_FIRST_INDEX, requiredCount - 1);
			return false;
		}

		addSingleListState(EntityAnimationUtils::STATE_ATTACK, ATTACK_SECONDS_PER_FRAME, filename, *metadata, CREATURE_ATTACK_FIRST_INDEX,
		                   CREATURE_ATTACK_IMAGE_COUNT, AnimSizeRule::Creature, creatureScale, outAnimDef);
		return true;
	}

	bool tryAddCreatureDeathState(const std::string &baseFilename, int creatureScale, TextureManager &textureManager,
	                              EntityAnimationDefinition *outAnimDef)
	{
		std::string filename = baseFilename;
		if (!DovraAnimUtils::trySetDynamicEntityFilenameDirection(filename, CREATURE_DEATH_DIRECTION_ID))
		{
			DebugLogError(describeFilename("Couldn't set creature filename direction", filename, CREATURE_DEATH_DIRECTION_ID));
			return false;
		}

		const TextureFileMetadata *metadata = tryGetAnimMetadata(filename, "creature death", textureManager);
		if (metadata == nullptr)
		{
			return false;
		}

		addSingleListState(EntityAnimationUtils::STATE_DEATH, DEATH_SECONDS_PER_FRAME, filename, *metadata, 0, metadata->getTextureCount(),
		                   AnimSizeRule::Creature, creatureScale, outAnimDef);
		return true;
	}

	bool tryAddHumanAttackState(int typeIndex, bool isMale, const ExeData &exeData, TextureManager &textureManager,
	                            EntityAnimationDefinition *outAnimDef)
	{
		std::string filename;
		if (!tryMakeHumanFilename(HUMAN_TEMPLATE_ATTACK, ATTACK_DIRECTION_ID, typeIndex, isMale, exeData, true, &filename))
		{
			return false;
		}

		const TextureFileMetadata *metadata = tryGetAnimMetadata(filename, "human attack", textureManager);
		if (metadata == nullptr)
		{
			return false;
		}

		addSingleListState(EntityAnimationUtils::STATE_ATTACK, ATTACK_SECONDS_PER_FRAME, filename, *metadata, 0,
		                   metadata->getTextureCount(), AnimSizeRule::Person, 256, outAnimDef);
		return true;
	}

	bool tryAddHumanDeathState(TextureManager &textureManager, EntityAnimationDefinition *outAnimDef)
	{
		const std::string filename = DovraAnimUtils::HumanDeathFilename;
		const TextureFileMetadata *metadata = tryGetAnimMetadata(filename, "human death", textureManager);
		if (metadata == nullptr)
		{
			return false;
		}

		const int stateIndex = outAnimDef->addState(EntityAnimationUtils::STATE_DEATH, DEATH_SECONDS_PER_FRAME, false);
		const int listIndex = outAnimDef->addKeyframeList(stateIndex, false);
		const AnimFrameSize size = makeAnimFrameSize(AnimSizeRule::Plain, metadata->getWidth(0), metadata->getHeight(0));
		outAnimDef->addKeyframe(listIndex, TextureAsset(std::string(filename)), size.width, size.height);
		return true;
	}
} // namespace

double DovraAnimUtils::getStaticFlatScale(int flatIndex, const INFFile &inf)
{
	const INFFlat &flat = inf.getFlat(flatIndex);
	if (flat.flags[2])
	{
		return 3.84;
	}
	else if (flat.flags[6])
	{
		return 1.92;
	}
	else
	{
		return 1.0;
	}
}

bool DovraAnimUtils::tryAddStaticEntityAnimState(int flatIndex, const char *stateName, double secondsPerFrame, bool isLooping,
                                                 const INFFile &inf, TextureManager &textureManager, EntityAnimationDefinition *outAnimDef)
{
	const INFFlat &flat = inf.getFlat(flatIndex);
	const int flatTextureCount = static_cast<int>(inf.getFlatTextures().size());
	if ((flat.textureIndex < 0) || (flat.textureIndex >= flatTextureCount))
	{
		// The level names an image its .INF doesn't list.
		DebugLogWarningFormat("Invalid flat texture index %d for flat %d.", flat.textureIndex, flatIndex);
		return false;
	}

	const std::string &filename = inf.getFlatTexture(flat.textureIndex).filename;
	const size_t dotIndex = filename.rfind('.');
	if (filename.empty() || (dotIndex == std::string::npos) || (dotIndex == (filename.size() - 1)))
	{
		return true;
	}

	const std::optional<int> metadataID = textureManager.tryGetMetadataID(filename.c_str());
	if (!metadataID.has_value())
	{
		DebugLogWarning("Couldn't get static anim texture file metadata for \"" + filename + "\".");
		return false;
	}

	const TextureFileMetadata &metadata = textureManager.getMetadata(*metadataID);
	const int imageCount = metadata.getTextureCount();
	const int stateIndex = outAnimDef->addState(stateName, imageCount * secondsPerFrame, isLooping);
	if (stateIndex < 0)
	{
		return false;
	}

	const int keyframeListIndex = outAnimDef->addKeyframeList(stateIndex, false);
	if (keyframeListIndex < 0)
	{
		return false;
	}

	const double scale = DovraAnimUtils::getStaticFlatScale(flatIndex, inf);
	for (int i = 0; i < imageCount; i++)
	{
		const double width = (metadata.getWidth(i) * scale) / ANIM_TEXELS_PER_UNIT;
		const double height = (metadata.getHeight(i) * scale) / ANIM_TEXELS_PER_UNIT;
		outAnimDef->addKeyframe(keyframeListIndex, TextureAsset(filename, i), width, height);
	}

	return true;
}

bool DovraAnimUtils::tryMakeDynamicEntityCreatureAnims(int creatureID, const ExeData &exeData, TextureManager &textureManager,
                                                       EntityAnimationDefinition *outAnimDef)
{
	DebugAssert(creatureID >= 1);
	DebugAssert(creatureID <= static_cast<int>(exeData.entities.creatureAnimationFilenames.size()));
	outAnimDef->setInitialStateName(EntityAnimationUtils::STATE_IDLE);

	DovraAnimUtils::tryAddDynamicEntityCreatureBasicAnimState(creatureID, EntityAnimationUtils::STATE_IDLE, CREATURE_SECONDS_PER_FRAME,
	                                                          true, makeIndices(CreatureIdleIndices), exeData, textureManager, outAnimDef);
	DovraAnimUtils::tryAddDynamicEntityCreatureBasicAnimState(creatureID, EntityAnimationUtils::STATE_LOOK, CREATURE_LOOK_SECONDS_PER_FRAME,
	                                                          false, makeIndices(CreatureLookIndices), exeData, textureManager, outAnimDef);
	DovraAnimUtils::tryAddDynamicEntityCreatureBasicAnimState(creatureID, EntityAnimationUtils::STATE_WALK, CREATURE_SECONDS_PER_FRAME,
	                                                          true, makeIndices(CreatureWalkIndices), exeData, textureManager, outAnimDef);

	const std::string filename = String::toUppercase(exeData.entities.creatureAnimationFilenames[creatureID - 1]);
	const int creatureScale = getCreatureScale(creatureID, exeData);
	if (!tryAddCreatureAttackState(filename, creatureScale, textureManager, outAnimDef))
	{
		DebugLogWarning("Couldn't add attack anim for creature ID " + quoteAnimText(creatureID) + ".");
		return false;
	}

	if (!tryAddCreatureDeathState(filename, creatureScale, textureManager, outAnimDef))
	{
		DebugLogWarning("Couldn't add death anim for creature ID " + quoteAnimText(creatureID) + ".");
		return false;
	}

	outAnimDef->populateLinearizedIndices();
	return true;
}

bool DovraAnimUtils::tryMakeDynamicEntityHumanAnims(int charClassID, bool isMale, const CharacterClassLibrary &charClassLibrary,
                                                    const ExeData &exeData, TextureManager &textureManager,
                                                    EntityAnimationDefinition *outAnimDef)
{
	outAnimDef->setInitialStateName(EntityAnimationUtils::STATE_IDLE);
	int typeIndex;
	if (!DovraAnimUtils::getHumanEnemyProperties(charClassID, charClassLibrary, &typeIndex))
	{
		return false;
	}

	DovraAnimUtils::tryAddDynamicEntityHumanBasicAnimState(charClassID, isMale, EntityAnimationUtils::STATE_IDLE, HUMAN_SECONDS_PER_FRAME,
	                                                       true, makeIndices(HumanIdleIndices), charClassLibrary, exeData, textureManager,
	                                                       outAnimDef);
	DovraAnimUtils::tryAddDynamicEntityHumanBasicAnimState(charClassID, isMale, EntityAnimationUtils::STATE_WALK, HUMAN_SECONDS_PER_FRAME,
	                                                       true, makeIndices(HumanWalkIndices), charClassLibrary, exeData, textureManager,
	                                                       outAnimDef);

	if (!tryAddHumanAttackState(typeIndex, isMale, exeData, textureManager, outAnimDef))
	{
		DebugLogWarning("Couldn't add attack anim for character class " + quoteAnimText(charClassID) + ".");
		return false;
	}

	if (!tryAddHumanDeathState(textureManager, outAnimDef))
	{
		DebugLogWarning("Couldn't add death anim for character class " + quoteAnimText(charClassID) + ".");
		return false;
	}

	outAnimDef->populateLinearizedIndices();
	return true;
}

bool DovraAnimUtils::tryMakeVfxAnim(const std::string &filename, bool isLooping, bool isTall, TextureManager &textureManager,
                                    EntityAnimationDefinition *outAnimDef)
{
	DebugAssert(outAnimDef->stateCount == 0);
	outAnimDef->setInitialStateName(EntityAnimationUtils::STATE_IDLE);
	const TextureFileMetadata *metadata = tryGetAnimMetadata(filename, "VFX anim", textureManager);
	if (metadata == nullptr)
	{
		return false;
	}

	const int imageCount = metadata->getTextureCount();
	const int stateIndex = outAnimDef->addState(EntityAnimationUtils::STATE_IDLE, imageCount * VFX_SECONDS_PER_FRAME, isLooping);
	const int listIndex = outAnimDef->addKeyframeList(stateIndex, false);
	for (int i = 0; i < imageCount; i++)
	{
		const AnimFrameSize size = makeAnimFrameSize(AnimSizeRule::Vfx, metadata->getWidth(i), metadata->getHeight(i), 256, isTall);
		outAnimDef->addKeyframe(listIndex, TextureAsset(std::string(filename), i), size.width, size.height);
	}

	outAnimDef->populateLinearizedIndices();
	return true;
}

void DovraAnimUtils::tryAddDynamicEntityCreatureBasicAnimState(int creatureID, const char *stateName, double secondsPerFrame,
                                                               bool isLooping, Span<const int> frameIndices, const ExeData &exeData,
                                                               TextureManager &textureManager, EntityAnimationDefinition *outAnimDef)
{
	const int stateIndex = outAnimDef->addState(stateName, 0.0, isLooping);
	if (stateIndex < 0)
	{
		return;
	}

	const std::string baseFilename = String::toUppercase(exeData.entities.creatureAnimationFilenames[creatureID - 1]);
	const int creatureScale = getCreatureScale(creatureID, exeData);
	for (int directionID = 1; directionID <= Directions; directionID++)
	{
		const int fileDirectionID = getFileDirectionID(directionID);
		std::string filename = baseFilename;
		const TextureFileMetadata *metadata = nullptr;
		if (!DovraAnimUtils::trySetDynamicEntityFilenameDirection(filename, fileDirectionID))
		{
			DebugLogWarning(describeFilename("Couldn't set creature filename direction", filename, fileDirectionID));
		}
		else
		{
			metadata = tryGetAnimMetadata(filename, "creature anim", textureManager);
		}

		if (metadata == nullptr)
		{
			DebugLogWarning("Couldn't add creature anim keyframe list for creature ID " + quoteAnimText(creatureID) + " direction " +
			                quoteAnimText(directionID) + ".");
			continue;
		}

		addDirectionKeyframes(stateIndex, directionID, filename, *metadata, frameIndices, AnimSizeRule::Creature, creatureScale,
		                      outAnimDef);
	}

	setBasicStateSeconds(stateIndex, secondsPerFrame, "creature ID " + quoteAnimText(creatureID), outAnimDef);
}

void DovraAnimUtils::tryAddDynamicEntityHumanBasicAnimState(int charClassID, bool isMale, const char *stateName, double secondsPerFrame,
                                                            bool isLooping, Span<const int> frameIndices,
                                                            const CharacterClassLibrary &charClassLibrary, const ExeData &exeData,
                                                            TextureManager &textureManager, EntityAnimationDefinition *outAnimDef)
{
	int typeIndex;
	if (!DovraAnimUtils::getHumanEnemyProperties(charClassID, charClassLibrary, &typeIndex))
	{
		return;
	}

	const int stateIndex = outAnimDef->addState(stateName, 0.0, isLooping);
	if (stateIndex < 0)
	{
		return;
	}

	for (int directionID = 1; directionID <= Directions; directionID++)
	{
		const int fileDirectionID = getFileDirectionID(directionID);
		std::string filename;
		const TextureFileMetadata *metadata = nullptr;
		if (tryMakeHumanFilename(HUMAN_TEMPLATE_BASIC, fileDirectionID, typeIndex, isMale, exeData, false, &filename))
		{
			metadata = tryGetAnimMetadata(filename, "human anim", textureManager);
		}

		if (metadata == nullptr)
		{
			DebugLogWarning("Couldn't add human anim keyframe list for character class " + quoteAnimText(charClassID) + " direction " +
			                quoteAnimText(directionID) + ".");
			continue;
		}

		addDirectionKeyframes(stateIndex, directionID, filename, *metadata, frameIndices, AnimSizeRule::Person, 256, outAnimDef);
	}

	setBasicStateSeconds(stateIndex, secondsPerFrame, "character class " + quoteAnimText(charClassID), outAnimDef);
}

void DovraAnimUtils::tryAddDynamicEntityCitizenBasicAnimState(const char *stateName, double secondsPerFrame, bool isLooping,
                                                              int fileClimateIndex, bool isMale, Span<const int> frameIndices,
                                                              const ExeData &exeData, TextureManager &textureManager,
                                                              EntityAnimationDefinition *outAnimDef)
{
	const ExeDataEntities &entities = exeData.entities;
	const auto &filenames = isMale ? entities.maleCitizenAnimationFilenames : entities.femaleCitizenAnimationFilenames;
	DebugAssertIndex(fileClimateIndex, static_cast<int>(filenames.size()));

	const int stateIndex = outAnimDef->addState(stateName, 0.0, isLooping);
	if (stateIndex < 0)
	{
		return;
	}

	const std::string baseFilename = String::toUppercase(filenames[fileClimateIndex]);
	for (int directionID = 1; directionID <= Directions; directionID++)
	{
		const int fileDirectionID = getFileDirectionID(directionID);
		std::string filename = baseFilename;
		const TextureFileMetadata *metadata = nullptr;
		if (!DovraAnimUtils::trySetDynamicEntityFilenameDirection(filename, fileDirectionID))
		{
			DebugLogError(describeFilename("Couldn't set citizen filename direction", filename, fileDirectionID));
		}
		else
		{
			metadata = tryGetAnimMetadata(filename, "citizen anim", textureManager);
		}

		if (metadata == nullptr)
		{
			DebugLogWarning("Couldn't make citizen anim states for direction " + quoteAnimText(directionID) + ".");
			continue;
		}

		addDirectionKeyframes(stateIndex, directionID, filename, *metadata, frameIndices, AnimSizeRule::Person, 256, outAnimDef);
	}

	setBasicStateSeconds(stateIndex, secondsPerFrame, "citizen ID " + quoteAnimText(fileClimateIndex), outAnimDef);
}

bool DovraAnimUtils::trySetDynamicEntityFilenameDirection(std::string &filename, int animDirectionID)
{
	DebugAssert(animDirectionID >= 1);
	DebugAssert(animDirectionID <= Directions);

	// An empty name comes from the executable's tables and has no '@' either.
	const size_t index = filename.find('@');
	if (index == std::string::npos)
	{
		DebugLogError("Couldn't replace direction in " + quoteAnimText(filename) + ".");
		return false;
	}

	filename[index] = static_cast<char>('0' + animDirectionID);
	return true;
}

bool DovraAnimUtils::trySetHumanFilenameType(std::string &filename, const std::string &type)
{
	if (filename.empty())
	{
		DebugLogError("Need human anim filename.");
		return false;
	}

	if (type.size() != 3)
	{
		DebugLogError("Invalid human type string " + quoteAnimText(type) + ".");
		return false;
	}

	const size_t index = filename.find("XXX");
	if (index == std::string::npos)
	{
		DebugLogError("Couldn't replace type in " + quoteAnimText(filename) + ".");
		return false;
	}

	filename.replace(index, type.size(), type);
	return true;
}

bool DovraAnimUtils::trySetHumanFilenameGender(std::string &filename, bool isMale)
{
	if (filename.empty())
	{
		DebugLogError("Need human anim filename.");
		return false;
	}

	filename[0] = isMale ? '0' : '1';
	return true;
}

bool DovraAnimUtils::getHumanEnemyProperties(int charClassID, const CharacterClassLibrary &charClassLibrary, int *outTypeIndex)
{
	int charClassDefID;
	if (!charClassLibrary.tryGetDefinitionIndexIf([charClassID](const CharacterClassDefinition &def) { return def.classID == charClassID; },
	                                              &charClassDefID))
	{
		DebugLogWarning("Couldn't get character class definition for index " + quoteAnimText(charClassID) + ".");
		return false;
	}

	const CharacterClassDefinition &def = charClassLibrary.getDefinition(charClassDefID);
	const auto allowsArmor = [&def](int material)
	{ return std::find(def.allowedArmors.begin(), def.allowedArmors.end(), material) != def.allowedArmors.end(); };

	// Plate, chain or leather wearers by their best armour; the rest by magic and two class numbers.
	constexpr int MAGE_CLASS_TYPE_INDEX = 4;
	constexpr int UNARMORED_CLASS_ID_A = 12;
	constexpr int UNARMORED_CLASS_ID_B = 15;
	if (allowsArmor(0))
	{
		*outTypeIndex = 0;
	}
	else if (allowsArmor(1))
	{
		*outTypeIndex = 1;
	}
	else if (allowsArmor(2))
	{
		*outTypeIndex = 2;
	}
	else if (def.castsMagic)
	{
		*outTypeIndex = MAGE_CLASS_TYPE_INDEX;
	}
	else if (def.classID == UNARMORED_CLASS_ID_A)
	{
		*outTypeIndex = 5;
	}
	else if (def.classID == UNARMORED_CLASS_ID_B)
	{
		*outTypeIndex = 6;
	}
	else
	{
		*outTypeIndex = 3;
	}

	return true;
}
