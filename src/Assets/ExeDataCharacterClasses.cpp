#include "ExeDataCharacterClasses.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataCharacterClasses>, 12> CHARACTER_CLASSES_FIELDS = {
		{ makeExeField<ExeReader::Int8Array, &ExeDataCharacterClasses::allowedArmors>("AllowedArmors"),
		  makeExeField<ExeReader::Int16Array, &ExeDataCharacterClasses::allowedShields>("AllowedShields"),
		  makeExeField<ExeReader::TerminatedLists, &ExeDataCharacterClasses::allowedShieldsLists, 0xFF>("AllowedShieldsLists"),
		  makeExeField<ExeReader::Int16Array, &ExeDataCharacterClasses::allowedWeapons>("AllowedWeapons"),
		  makeExeField<ExeReader::TerminatedLists, &ExeDataCharacterClasses::allowedWeaponsLists, 0xFF>("AllowedWeaponsLists"),
		  makeExeField<ExeReader::StringArray, &ExeDataCharacterClasses::classNames>("ClassNames"),
		  makeExeField<ExeReader::Int8Array, &ExeDataCharacterClasses::classNumbersToIDs>("ClassNumbersToIDs"),
		  makeExeField<ExeReader::Int8Array, &ExeDataCharacterClasses::healthDice>("HealthDice"),
		  makeExeField<ExeReader::Int16Array, &ExeDataCharacterClasses::initialExperienceCaps>("InitialExperienceCaps"),
		  makeExeField<ExeReader::Int8Array, &ExeDataCharacterClasses::thievingDivisors>("ThievingDivisors"),
		  makeExeField<ExeReader::StringArray, &ExeDataCharacterClasses::preferredAttributes>("PreferredAttributes"),
		  makeExeField<ExeReader::Int8Array, &ExeDataCharacterClasses::magicClassIntelligenceMultipliers>(
		      "MagicClassIntelligenceMultipliers") }
	};

	// Each distinct nonzero reference names one list, in the order the lists lie in the executable; more
	// references than lists would hand users indices past the end, so such data is refused.
	template <size_t N, size_t ListCount>
	void initListIndices(std::array<int, N> &indices, const std::array<uint16_t, N> &references,
	                     const std::array<std::vector<uint8_t>, ListCount> &lists, const char *key)
	{
		const int listCount = ExeDataReaders::initIndexArray(Span<int>(indices.data(), static_cast<int>(N)),
		                                                     Span<const uint16_t>(references.data(), static_cast<int>(N)));
		if (listCount > static_cast<int>(lists.size()))
		{
			DebugCrashFormat("\"%s\" (section \"%s\") refers to %d lists but there are only %d.", key,
			                 ExeDataCharacterClasses::SECTION_NAME, listCount, static_cast<int>(lists.size()));
		}
	}
} // namespace

bool ExeDataCharacterClasses::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	if (!ExeSection::init(*this, SECTION_NAME, CHARACTER_CLASSES_FIELDS, exeBytes, keyValueFile))
	{
		return false;
	}

	initListIndices(this->allowedShieldsIndices, this->allowedShields, this->allowedShieldsLists, "AllowedShields");
	initListIndices(this->allowedWeaponsIndices, this->allowedWeapons, this->allowedWeaponsLists, "AllowedWeapons");
	return true;
}

ExeSectionInfo ExeDataCharacterClasses::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, CHARACTER_CLASSES_FIELDS);
}

bool ExeDataCharacterClasses::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, CHARACTER_CLASSES_FIELDS, key, outValue);
}
