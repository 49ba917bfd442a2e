#include "ExeDataStatus.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataStatus>, 20> STATUS_FIELDS = {
		{ makeExeField<ExeReader::String, &ExeDataStatus::popUp>("PopUp"),
		  makeExeField<ExeReader::String, &ExeDataStatus::date>("Date"),
		  makeExeField<ExeReader::String, &ExeDataStatus::fortify>("Fortify"),
		  makeExeField<ExeReader::String, &ExeDataStatus::disease>("Disease"),
		  makeExeField<ExeReader::StringArray, &ExeDataStatus::diseaseNames>("DiseaseNames"),
		  makeExeField<ExeReader::String, &ExeDataStatus::effect>("Effect"),
		  makeExeField<ExeReader::StringArray, &ExeDataStatus::effectsList>("EffectsList"),
		  makeExeField<ExeReader::StringArray, &ExeDataStatus::effectNames>("EffectNames"),
		  makeExeField<ExeReader::StringArray, &ExeDataStatus::keyNames>("KeyNames"),
		  makeExeField<ExeReader::String, &ExeDataStatus::keyPickedUp>("KeyPickedUp"),
		  makeExeField<ExeReader::String, &ExeDataStatus::doorUnlockedWithKey>("DoorUnlockedWithKey"),
		  makeExeField<ExeReader::StringArray, &ExeDataStatus::lockDifficultyMessages>("LockDifficultyMessages"),
		  makeExeField<ExeReader::String, &ExeDataStatus::staminaExhaustedRecover>("StaminaExhaustedRecover"),
		  makeExeField<ExeReader::String, &ExeDataStatus::staminaExhaustedDeath>("StaminaExhaustedDeath"),
		  makeExeField<ExeReader::String, &ExeDataStatus::staminaDrowning>("StaminaDrowning"),
		  makeExeField<ExeReader::String, &ExeDataStatus::staminaDrowningParalyzed>("StaminaDrowningParalyzed"),
		  makeExeField<ExeReader::String, &ExeDataStatus::enemyCorpseEmptyInventory>("EnemyCorpseEmptyInventory"),
		  makeExeField<ExeReader::String, &ExeDataStatus::enemyCorpseGold>("EnemyCorpseGold"),
		  makeExeField<ExeReader::String, &ExeDataStatus::citizenCorpseGold>("CitizenCorpseGold"),
		  makeExeField<ExeReader::String, &ExeDataStatus::readyToLevelUp>("ReadyToLevelUp") }
	};
}

bool ExeDataStatus::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, STATUS_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataStatus::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, STATUS_FIELDS);
}

bool ExeDataStatus::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, STATUS_FIELDS, key, outValue);
}
