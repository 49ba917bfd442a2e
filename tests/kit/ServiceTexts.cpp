#include <string>
#include <vector>

#include "ServiceTexts.h"
#include "TextAssetWriter.h"

namespace TestKit
{
	namespace
	{
		std::vector<uint8_t> makeQualityBandsPlant(const ServiceTexts::QualityBands &bands)
		{
			std::vector<uint8_t> bytes;
			for (const auto &[low, high] : bands)
			{
				bytes.push_back(low);
				bytes.push_back(high);
			}

			return bytes;
		}
	} // namespace

	std::string ServiceTexts::makeRumorTemplate(int key)
	{
		return "rumour " + std::to_string(key) + " for %pcf";
	}

	ExePlants ServiceTexts::makeTextPlants()
	{
		ExePlants plants;
		for (const auto &[key, text] : { std::pair<const char *, const char *>("EquipmentStealSuccess", EquipmentStealSuccess),
		                                 { "TavernSneakIntoRoomUnsuccessful", TavernSneakIntoRoomUnsuccessful },
		                                 { "TavernSneakIntoRoomSuccessful", TavernSneakIntoRoomSuccessful },
		                                 { "CitizenRumorsModalWorkAskInTown", CitizenRumorsModalWorkAskInTown },
		                                 { "TempleReceiveBlessing", TempleReceiveBlessing },
		                                 { "TempleReceiveHealing", TempleReceiveHealing },
		                                 { "TemplePlayerIsFullHealth", TemplePlayerIsFullHealth } })
		{
			plants[{ "Services", key }] = makeExeTextsPlant({ text });
		}

		return plants;
	}

	void ServiceTexts::add(SyntheticInstallation &installation)
	{
		ExePlants &plants = installation.exePlants;
		auto plant = [&plants](const char *key, std::vector<uint8_t> bytes) {
			plants.insert_or_assign({ "Services", key }, std::move(bytes));
		};
		plant("ServiceQualityChances", std::vector<uint8_t>(QualityChances.begin(), QualityChances.end()));
		plant("CityStateServiceQualities", makeQualityBandsPlant(CityStateQualities));
		plant("TownServiceQualities", makeQualityBandsPlant(TownQualities));
		plant("VillageServiceQualities", makeQualityBandsPlant(VillageQualities));
		for (auto &[id, bytes] : makeTextPlants())
		{
			plants.insert_or_assign(id, std::move(bytes));
		}

		plant("TavernRoomTypes", makeExeTextsPlant(std::vector<std::string>(TavernRoomTypes.begin(), TavernRoomTypes.end())));

		std::vector<TextAssetWriter::TemplateEntry> &templates = installation.assets.templates;
		for (const int key : { GENERAL_RUMOR_ODD_KEY, CITIZEN_WORK_RUMOR_KEY, GENERAL_RUMOR_EVEN_KEY, TAVERN_WORK_RUMOR_KEY })
		{
			templates.push_back({ key, 0, TextAssetWriter::makeTemplateLines({ makeRumorTemplate(key) }) });
		}

		installation.files["TEMPLATE.DAT"] = TextAssetWriter::writeTemplateDat(templates);
	}
} // namespace TestKit
