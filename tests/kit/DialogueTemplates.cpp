#include <utility>

#include "DialogueTemplates.h"
#include "TextAssetWriter.h"

#include "Interface/DialogueDirections.h"
#include "Interface/GameWorldUiServices.h"
#include "Player/DovraPlayerUtils.h"

namespace TestKit
{
	std::string DialogueTemplates::makeValue(const char *prefix, int number)
	{
		return std::string(prefix) + " " + std::to_string(number);
	}

	void DialogueTemplates::add(SyntheticInstallation &installation)
	{
		std::vector<TextAssetWriter::TemplateEntry> &templates = installation.assets.templates;
		std::vector<std::string> occupations;
		for (int i = 0; i < 100; i++)
		{
			occupations.push_back(makeValue("occupation", i));
		}

		templates.push_back({ OCCUPATION_KEY, 0, TextAssetWriter::makeTemplateLines(occupations) });
		for (int key = DOCTRINE_KEY; key < JOKE_KEY; key++)
		{
			templates.push_back({ key, 0, TextAssetWriter::makeTemplateLines({ makeValue("doctrine", key) }) });
		}

		templates.push_back({ JOKE_KEY, 0, TextAssetWriter::makeTemplateLines({ "a joke", "another joke" }) });
		for (int key = RUMOUR_KEY; key < (RUMOUR_KEY + 8); key++)
		{
			templates.push_back({ key, 0, TextAssetWriter::makeTemplateLines({ makeValue("rumour", key) }) });
		}

		for (int offset = 0; offset <= MAX_PERSONALITY; offset++)
		{
			for (const auto &[key, prefix] : { std::pair<int, const char *>(GREETING_KEY, "greeting"), { AGAIN_KEY, "again" } })
			{
				templates.push_back({ key + offset, 0, TextAssetWriter::makeTemplateLines({ makeValue(prefix, key + offset) }) });
			}
		}

		auto addNamed = [&templates](const char *prefix, int key)
		{ templates.push_back({ key, 0, TextAssetWriter::makeTemplateLines({ makeValue(prefix, key) }) }); };
		for (const int key : { DialogueDirections::FAR_TEMPLATE_KEY, DialogueDirections::MIDDLE_TEMPLATE_KEY,
		                       DialogueDirections::NEARBY_TEMPLATE_KEY })
		{
			addNamed("directions", key);
		}

		for (int key = DovraPlayerUtils::PICKPOCKET_GOLD_FIRST_ENTRY_ID; key <= DovraPlayerUtils::PICKPOCKET_JUNK_ENTRY_ID; key++)
		{
			addNamed("purse", key);
		}

		templates.push_back({ PATRON_KEY, 0, TextAssetWriter::makeTemplateLines({ "Drink with me, %pcf.", "Leave me be." }) });
		templates.push_back({ EMPTY_KEY, 0, {} });
		installation.files["TEMPLATE.DAT"] = TextAssetWriter::writeTemplateDat(templates);
	}

	void DialogueTemplates::addRumours(SyntheticInstallation &installation)
	{
		std::vector<TextAssetWriter::TemplateEntry> &templates = installation.assets.templates;
		for (const int key : { GameWorldUI::GENERAL_RUMOR_ODD_KEY, GameWorldUI::GENERAL_RUMOR_EVEN_KEY, GameWorldUI::CITIZEN_WORK_RUMOR_KEY,
		                       GameWorldUI::TAVERN_WORK_RUMOR_KEY })
		{
			templates.push_back({ key, 0, TextAssetWriter::makeTemplateLines({ makeValue("rumour", key) }) });
		}

		installation.files["TEMPLATE.DAT"] = TextAssetWriter::writeTemplateDat(templates);
	}
} // namespace TestKit
