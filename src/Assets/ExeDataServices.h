#ifndef EXE_DATA_SERVICES_H
#define EXE_DATA_SERVICES_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "Services" section of the exe-strings file; each field is named after its key.
struct ExeDataServices
{
	static constexpr char SECTION_NAME[] = "Services";

	std::array<int8_t, 7> tavernRoomHealModifiers {};
	std::array<uint8_t, 4> serviceQualityChances {};
	std::array<std::pair<uint8_t, uint8_t>, 4> cityStateServiceQualities {};
	std::array<std::pair<uint8_t, uint8_t>, 4> townServiceQualities {};
	std::array<std::pair<uint8_t, uint8_t>, 4> villageServiceQualities {};
	std::string palaceClosedAtNight;
	std::string equipmentModalTitle;
	std::string equipmentModalBuy;
	std::string equipmentModalSell;
	std::string equipmentModalRepair;
	std::string equipmentModalSteal;
	std::string equipmentModalExit;
	std::string equipmentBuyModalTitle;
	std::string equipmentBuyModalWeapons;
	std::string equipmentBuyModalArmor;
	std::string equipmentStealSuccess;
	std::string equipmentItemEquippedWhenSelling;
	std::string equipmentItemEquippedWhenSellingYes;
	std::string equipmentItemEquippedWhenSellingNo;
	std::string magesGuildModalTitle;
	std::string magesGuildModalBuy;
	std::string magesGuildModalDetectMagic;
	std::string magesGuildModalSpellmaker;
	std::string magesGuildModalSteal;
	std::string magesGuildModalExit;
	std::string magesGuildItemAlreadyIdentified;
	std::string magesGuildItemIdentifyCost;
	std::string magesGuildPickItemModalTitle;
	std::string magesGuildPickItemModalPotions;
	std::string magesGuildPickItemModalMagicItems;
	std::string magesGuildPickItemModalSpells;
	std::string tavernModalTitle;
	std::string tavernModalBuyDrinks;
	std::string tavernModalGetARoom;
	std::string tavernModalSneakIntoARoom;
	std::string tavernModalRumors;
	std::string tavernModalExit;
	std::array<std::string, 21> tavernDrinks;
	std::array<uint8_t, 21> tavernDrinkGoldPrices {};
	std::array<std::string, 5> tavernRoomTypes;
	std::string tavernRoomsAvailable;
	std::string tavernSneakIntoRoomUnsuccessful;
	std::string tavernSneakIntoRoomSuccessful;
	std::string tavernRoomRentNumberOfDays;
	std::string tavernRoomRented;
	std::string tavernRoomRentalCost;
	std::string tavernRoomRentedRemainingHours;
	std::string tavernConsumeDrink;
	std::string tavernFreeRoom;
	std::string templeModalTitle;
	std::string templeModalBless;
	std::string templeModalCure;
	std::string templeModalHeal;
	std::string templeModalExit;
	std::string templeReceiveBlessing;
	std::string templeReceiveCuring;
	std::string templeReceiveHealing;
	std::string templePlayerIsFullHealth;
	std::string templeDonationAmount;
	std::string templePlayerIsNotDiseased;
	std::string templeServiceCost;
	std::string citizenModalTitle;
	std::string citizenModalWhoAreYou;
	std::string citizenModalWhereIs;
	std::string citizenModalRumors;
	std::string citizenModalExit;
	std::string citizenRumorsModalTitle;
	std::string citizenRumorsModalGeneral;
	std::string citizenRumorsModalWork;
	std::string citizenRumorsModalWorkAskOutside;
	std::string citizenRumorsModalWorkAskInTown;
	std::array<std::string, 9> citizenWhereIsOptionsCity;
	std::array<std::string, 9> citizenWhereIsOptionsWilderness;
	std::string playerGoldRemaining;

	// False (with a warning, nothing read) when the file has no "Services" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
