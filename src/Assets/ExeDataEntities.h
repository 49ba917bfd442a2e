#ifndef EXE_DATA_ENTITIES_H
#define EXE_DATA_ENTITIES_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "Entities" section of the exe-strings file; each field is named after its key.
struct ExeDataEntities
{
	static constexpr char SECTION_NAME[] = "Entities";

	std::array<std::string, 8> attributeNames;
	std::array<std::string, 23> creatureNames;
	std::array<int8_t, 24> creatureLevels {};
	std::array<std::pair<uint16_t, uint16_t>, 24> creatureHitPoints {};
	std::array<uint32_t, 24> creatureBaseExperience {};
	std::array<int8_t, 24> creatureExperienceMultipliers {};
	std::array<int8_t, 24> creatureSounds {};
	std::array<std::string, 26> creatureSoundNames;
	std::array<std::pair<uint8_t, uint8_t>, 24> creatureDamages {};
	std::array<uint16_t, 24> creatureMagicEffects {};
	std::array<uint16_t, 24> creatureScales {};
	std::array<int8_t, 24> creatureYOffsets {};
	std::array<int8_t, 24> creatureHasNoCorpse {};
	std::array<int8_t, 24> creatureBlood {};
	std::array<int8_t, 24> creatureDiseaseChances {};
	std::array<std::array<uint8_t, 8>, 24> creatureAttributes {};
	std::array<uint32_t, 24> creatureLootChances {};
	std::array<uint8_t, 4> diseaseGivingCreatureIDs {};
	std::array<std::vector<uint8_t>, 4> creatureDiseaseLists;
	std::array<uint8_t, 3> randomHealingTimeDiseaseIDs {};
	std::array<uint8_t, 7> undeadCreatureIDs {};
	std::array<std::string, 24> creatureAnimationFilenames;
	std::string finalBossName;
	std::array<uint8_t, 3> humanEnemyGoldChances {};
	std::array<uint8_t, 3> humanEnemyExperienceMultipliers {};
	std::array<uint8_t, 4> humanEnemyChainCapableClasses {};
	std::array<uint8_t, 4> humanEnemyPrimaryArmorSlots {};
	std::array<uint8_t, 3> humanEnemySecondaryArmorSlots {};
	std::array<std::array<uint8_t, 8>, 16> raceAttributes {};
	std::array<std::array<uint8_t, 8>, 9> guardAttributes {};
	std::array<uint8_t, 3> guardTypeChances {};
	std::array<uint8_t, 3> guardLevelMinimums {};
	std::array<uint8_t, 4> guardArmorIDs {};
	std::array<uint8_t, 3> guardShieldIDs {};
	std::array<uint8_t, 13> enemyEncounterChances {};
	std::array<std::array<uint8_t, 3>, 85> enemyEncounterTable {};
	std::array<std::array<uint8_t, 85>, 14> enemyEncounterTableIndices {};
	std::array<std::string, 3> maleCitizenAnimationFilenames;
	std::array<std::string, 3> femaleCitizenAnimationFilenames;
	std::array<std::string, 7> humanFilenameTypes;
	std::array<std::string, 3> humanFilenameTemplates;
	std::array<std::string, 4> cfaHumansWithWeaponAnimations;
	std::array<std::string, 12> cfaWeaponAnimations;
	std::array<std::string, 27> effectAnimations;
	std::array<uint8_t, 16> citizenColorBase {};
	std::array<uint8_t, 10> citizenSkinColors {};

	// False (with a warning, nothing read) when the file has no "Entities" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
