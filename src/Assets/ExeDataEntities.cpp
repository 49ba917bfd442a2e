#include "ExeDataEntities.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataEntities>, 46> ENTITIES_FIELDS = {
		{ makeExeField<ExeReader::StringArray, &ExeDataEntities::attributeNames>("AttributeNames"),
		  makeExeField<ExeReader::StringArray, &ExeDataEntities::creatureNames>("CreatureNames"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::creatureLevels>("CreatureLevels"),
		  makeExeField<ExeReader::Int16PairArray, &ExeDataEntities::creatureHitPoints>("CreatureHitPoints"),
		  makeExeField<ExeReader::Int32Array, &ExeDataEntities::creatureBaseExperience>("CreatureBaseExperience"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::creatureExperienceMultipliers>("CreatureExperienceMultipliers"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::creatureSounds>("CreatureSounds"),
		  makeExeField<ExeReader::StringArray, &ExeDataEntities::creatureSoundNames>("CreatureSoundNames"),
		  makeExeField<ExeReader::Int8PairArray, &ExeDataEntities::creatureDamages>("CreatureDamages"),
		  makeExeField<ExeReader::Int16Array, &ExeDataEntities::creatureMagicEffects>("CreatureMagicEffects"),
		  makeExeField<ExeReader::Int16Array, &ExeDataEntities::creatureScales>("CreatureScales"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::creatureYOffsets>("CreatureYOffsets"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::creatureHasNoCorpse>("CreatureHasNoCorpse"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::creatureBlood>("CreatureBlood"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::creatureDiseaseChances>("CreatureDiseaseChances"),
		  makeExeField<ExeReader::Int8Rows, &ExeDataEntities::creatureAttributes>("CreatureAttributes"),
		  makeExeField<ExeReader::Int32Array, &ExeDataEntities::creatureLootChances>("CreatureLootChances"),
		  makeExeField<ExeReader::StringArray, &ExeDataEntities::creatureAnimationFilenames>("CreatureAnimationFilenames"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::diseaseGivingCreatureIDs>("DiseaseGivingCreatureIDs"),
		  makeExeField<ExeReader::TerminatedLists, &ExeDataEntities::creatureDiseaseLists, 0xFF>("CreatureDiseaseLists"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::randomHealingTimeDiseaseIDs>("RandomHealingTimeDiseaseIDs"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::undeadCreatureIDs>("UndeadCreatureIDs"),
		  makeExeField<ExeReader::String, &ExeDataEntities::finalBossName>("FinalBossName"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::humanEnemyGoldChances>("HumanEnemyGoldChances"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::humanEnemyExperienceMultipliers>("HumanEnemyExperienceMultipliers"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::humanEnemyChainCapableClasses>("HumanEnemyChainCapableClasses"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::humanEnemyPrimaryArmorSlots>("HumanEnemyPrimaryArmorSlots"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::humanEnemySecondaryArmorSlots>("HumanEnemySecondaryArmorSlots"),
		  makeExeField<ExeReader::Int8Rows, &ExeDataEntities::raceAttributes>("RaceAttributes"),
		  makeExeField<ExeReader::Int8Rows, &ExeDataEntities::guardAttributes>("GuardAttributes"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::guardTypeChances>("GuardTypeChances"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::guardLevelMinimums>("GuardLevelMinimums"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::guardArmorIDs>("GuardArmorIDs"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::guardShieldIDs>("GuardShieldIDs"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::enemyEncounterChances>("EnemyEncounterChances"),
		  makeExeField<ExeReader::Int8Rows, &ExeDataEntities::enemyEncounterTable>("EnemyEncounterTable"),
		  makeExeField<ExeReader::Int8Rows, &ExeDataEntities::enemyEncounterTableIndices>("EnemyEncounterTableIndices"),
		  makeExeField<ExeReader::StringArray, &ExeDataEntities::maleCitizenAnimationFilenames>("MaleCitizenAnimationFilenames"),
		  makeExeField<ExeReader::StringArray, &ExeDataEntities::femaleCitizenAnimationFilenames>("FemaleCitizenAnimationFilenames"),
		  makeExeField<ExeReader::StringArray, &ExeDataEntities::humanFilenameTypes>("HumanFilenameTypes"),
		  makeExeField<ExeReader::StringArray, &ExeDataEntities::humanFilenameTemplates>("HumanFilenameTemplates"),
		  makeExeField<ExeReader::StringArray, &ExeDataEntities::cfaHumansWithWeaponAnimations>("CFAHumansWithWeaponAnimations"),
		  makeExeField<ExeReader::StringArray, &ExeDataEntities::cfaWeaponAnimations>("CFAWeaponAnimations"),
		  makeExeField<ExeReader::StringArray, &ExeDataEntities::effectAnimations>("EffectAnimations"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::citizenColorBase>("CitizenColorBase"),
		  makeExeField<ExeReader::Int8Array, &ExeDataEntities::citizenSkinColors>("CitizenSkinColors") }
	};
}

bool ExeDataEntities::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, ENTITIES_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataEntities::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, ENTITIES_FIELDS);
}

bool ExeDataEntities::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, ENTITIES_FIELDS, key, outValue);
}
