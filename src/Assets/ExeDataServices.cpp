#include "ExeDataServices.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataServices>, 74> SERVICES_FIELDS = {
		{ makeExeField<ExeReader::Int8Array, &ExeDataServices::tavernRoomHealModifiers>("TavernRoomHealModifiers"),
		  makeExeField<ExeReader::Int8Array, &ExeDataServices::serviceQualityChances>("ServiceQualityChances"),
		  makeExeField<ExeReader::Int8PairArray, &ExeDataServices::cityStateServiceQualities>("CityStateServiceQualities"),
		  makeExeField<ExeReader::Int8PairArray, &ExeDataServices::townServiceQualities>("TownServiceQualities"),
		  makeExeField<ExeReader::Int8PairArray, &ExeDataServices::villageServiceQualities>("VillageServiceQualities"),
		  makeExeField<ExeReader::String, &ExeDataServices::palaceClosedAtNight>("PalaceClosedAtNight"),
		  makeExeField<ExeReader::String, &ExeDataServices::equipmentModalTitle>("EquipmentModalTitle"),
		  makeExeField<ExeReader::String, &ExeDataServices::equipmentModalBuy>("EquipmentModalBuy"),
		  makeExeField<ExeReader::String, &ExeDataServices::equipmentModalSell>("EquipmentModalSell"),
		  makeExeField<ExeReader::String, &ExeDataServices::equipmentModalRepair>("EquipmentModalRepair"),
		  makeExeField<ExeReader::String, &ExeDataServices::equipmentModalSteal>("EquipmentModalSteal"),
		  makeExeField<ExeReader::String, &ExeDataServices::equipmentModalExit>("EquipmentModalExit"),
		  makeExeField<ExeReader::String, &ExeDataServices::equipmentBuyModalTitle>("EquipmentBuyModalTitle"),
		  makeExeField<ExeReader::String, &ExeDataServices::equipmentBuyModalWeapons>("EquipmentBuyModalWeapons"),
		  makeExeField<ExeReader::String, &ExeDataServices::equipmentBuyModalArmor>("EquipmentBuyModalArmor"),
		  makeExeField<ExeReader::String, &ExeDataServices::equipmentStealSuccess>("EquipmentStealSuccess"),
		  makeExeField<ExeReader::String, &ExeDataServices::equipmentItemEquippedWhenSelling>("EquipmentItemEquippedWhenSelling"),
		  makeExeField<ExeReader::String, &ExeDataServices::equipmentItemEquippedWhenSellingYes>("EquipmentItemEquippedWhenSellingYes"),
		  makeExeField<ExeReader::String, &ExeDataServices::equipmentItemEquippedWhenSellingNo>("EquipmentItemEquippedWhenSellingNo"),
		  makeExeField<ExeReader::String, &ExeDataServices::magesGuildModalTitle>("MagesGuildModalTitle"),
		  makeExeField<ExeReader::String, &ExeDataServices::magesGuildModalBuy>("MagesGuildModalBuy"),
		  makeExeField<ExeReader::String, &ExeDataServices::magesGuildModalDetectMagic>("MagesGuildModalDetectMagic"),
		  makeExeField<ExeReader::String, &ExeDataServices::magesGuildModalSpellmaker>("MagesGuildModalSpellmaker"),
		  makeExeField<ExeReader::String, &ExeDataServices::magesGuildModalSteal>("MagesGuildModalSteal"),
		  makeExeField<ExeReader::String, &ExeDataServices::magesGuildModalExit>("MagesGuildModalExit"),
		  makeExeField<ExeReader::String, &ExeDataServices::magesGuildItemAlreadyIdentified>("MagesGuildItemAlreadyIdentified"),
		  makeExeField<ExeReader::String, &ExeDataServices::magesGuildItemIdentifyCost>("MagesGuildItemIdentifyCost"),
		  makeExeField<ExeReader::String, &ExeDataServices::magesGuildPickItemModalTitle>("MagesGuildPickItemModalTitle"),
		  makeExeField<ExeReader::String, &ExeDataServices::magesGuildPickItemModalPotions>("MagesGuildPickItemModalPotions"),
		  makeExeField<ExeReader::String, &ExeDataServices::magesGuildPickItemModalMagicItems>("MagesGuildPickItemModalMagicItems"),
		  makeExeField<ExeReader::String, &ExeDataServices::magesGuildPickItemModalSpells>("MagesGuildPickItemModalSpells"),
		  makeExeField<ExeReader::String, &ExeDataServices::tavernModalTitle>("TavernModalTitle"),
		  makeExeField<ExeReader::String, &ExeDataServices::tavernModalBuyDrinks>("TavernModalBuyDrinks"),
		  makeExeField<ExeReader::String, &ExeDataServices::tavernModalGetARoom>("TavernModalGetARoom"),
		  makeExeField<ExeReader::String, &ExeDataServices::tavernModalSneakIntoARoom>("TavernModalSneakIntoARoom"),
		  makeExeField<ExeReader::String, &ExeDataServices::tavernModalRumors>("TavernModalRumors"),
		  makeExeField<ExeReader::String, &ExeDataServices::tavernModalExit>("TavernModalExit"),
		  makeExeField<ExeReader::StringArray, &ExeDataServices::tavernDrinks>("TavernDrinks"),
		  makeExeField<ExeReader::Int8Array, &ExeDataServices::tavernDrinkGoldPrices>("TavernDrinkGoldPrices"),
		  makeExeField<ExeReader::StringArray, &ExeDataServices::tavernRoomTypes>("TavernRoomTypes"),
		  makeExeField<ExeReader::String, &ExeDataServices::tavernRoomsAvailable>("TavernRoomsAvailable"),
		  makeExeField<ExeReader::String, &ExeDataServices::tavernSneakIntoRoomUnsuccessful>("TavernSneakIntoRoomUnsuccessful"),
		  makeExeField<ExeReader::String, &ExeDataServices::tavernSneakIntoRoomSuccessful>("TavernSneakIntoRoomSuccessful"),
		  makeExeField<ExeReader::String, &ExeDataServices::tavernRoomRentNumberOfDays>("TavernRoomRentNumberOfDays"),
		  makeExeField<ExeReader::String, &ExeDataServices::tavernRoomRented>("TavernRoomRented"),
		  makeExeField<ExeReader::String, &ExeDataServices::tavernRoomRentalCost>("TavernRoomRentalCost"),
		  makeExeField<ExeReader::String, &ExeDataServices::tavernRoomRentedRemainingHours>("TavernRoomRentedRemainingHours"),
		  makeExeField<ExeReader::String, &ExeDataServices::tavernConsumeDrink>("TavernConsumeDrink"),
		  makeExeField<ExeReader::String, &ExeDataServices::tavernFreeRoom>("TavernFreeRoom"),
		  makeExeField<ExeReader::String, &ExeDataServices::templeModalTitle>("TempleModalTitle"),
		  makeExeField<ExeReader::String, &ExeDataServices::templeModalBless>("TempleModalBless"),
		  makeExeField<ExeReader::String, &ExeDataServices::templeModalCure>("TempleModalCure"),
		  makeExeField<ExeReader::String, &ExeDataServices::templeModalHeal>("TempleModalHeal"),
		  makeExeField<ExeReader::String, &ExeDataServices::templeModalExit>("TempleModalExit"),
		  makeExeField<ExeReader::String, &ExeDataServices::templeReceiveBlessing>("TempleReceiveBlessing"),
		  makeExeField<ExeReader::String, &ExeDataServices::templeReceiveCuring>("TempleReceiveCuring"),
		  makeExeField<ExeReader::String, &ExeDataServices::templeReceiveHealing>("TempleReceiveHealing"),
		  makeExeField<ExeReader::String, &ExeDataServices::templePlayerIsFullHealth>("TemplePlayerIsFullHealth"),
		  makeExeField<ExeReader::String, &ExeDataServices::templeDonationAmount>("TempleDonationAmount"),
		  makeExeField<ExeReader::String, &ExeDataServices::templePlayerIsNotDiseased>("TemplePlayerIsNotDiseased"),
		  makeExeField<ExeReader::String, &ExeDataServices::templeServiceCost>("TempleServiceCost"),
		  makeExeField<ExeReader::String, &ExeDataServices::citizenModalTitle>("CitizenModalTitle"),
		  makeExeField<ExeReader::String, &ExeDataServices::citizenModalWhoAreYou>("CitizenModalWhoAreYou"),
		  makeExeField<ExeReader::String, &ExeDataServices::citizenModalWhereIs>("CitizenModalWhereIs"),
		  makeExeField<ExeReader::String, &ExeDataServices::citizenModalRumors>("CitizenModalRumors"),
		  makeExeField<ExeReader::String, &ExeDataServices::citizenModalExit>("CitizenModalExit"),
		  makeExeField<ExeReader::String, &ExeDataServices::citizenRumorsModalTitle>("CitizenRumorsModalTitle"),
		  makeExeField<ExeReader::String, &ExeDataServices::citizenRumorsModalGeneral>("CitizenRumorsModalGeneral"),
		  makeExeField<ExeReader::String, &ExeDataServices::citizenRumorsModalWork>("CitizenRumorsModalWork"),
		  makeExeField<ExeReader::String, &ExeDataServices::citizenRumorsModalWorkAskOutside>("CitizenRumorsModalWorkAskOutside"),
		  makeExeField<ExeReader::String, &ExeDataServices::citizenRumorsModalWorkAskInTown>("CitizenRumorsModalWorkAskInTown"),
		  makeExeField<ExeReader::StringArray, &ExeDataServices::citizenWhereIsOptionsCity>("CitizenWhereIsOptionsCity"),
		  makeExeField<ExeReader::StringArray, &ExeDataServices::citizenWhereIsOptionsWilderness>("CitizenWhereIsOptionsWilderness"),
		  makeExeField<ExeReader::String, &ExeDataServices::playerGoldRemaining>("PlayerGoldRemaining") }
	};
}

bool ExeDataServices::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, SERVICES_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataServices::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, SERVICES_FIELDS);
}

bool ExeDataServices::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, SERVICES_FIELDS, key, outValue);
}
