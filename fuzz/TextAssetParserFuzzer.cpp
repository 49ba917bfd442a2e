#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Assets/DovraTemplateDat.h"
#include "Assets/TextAssetParser.h"
#include "kit/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

// The first byte picks the parser; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 1)
	{
		return 0;
	}

	const Span<const std::byte> bytes(reinterpret_cast<const std::byte *>(data + 1), static_cast<int>(size - 1));
	const std::string_view text = TextAssetParser::asText(bytes);
	switch (data[0] % 7)
	{
	case 0:
	{
		TextAssetParser::ArtifactTexts texts;
		TextAssetParser::parseArtifactText("ARTFACT1.DAT", bytes, &texts);
		break;
	}
	case 1:
	{
		DovraTradeText trade;
		TextAssetParser::parseTradeText("EQUIP.DAT", bytes, &trade);
		break;
	}
	case 2:
	{
		TextAssetParser::DungeonEntries entries;
		TextAssetParser::parseDungeonTxt(text, &entries);
		break;
	}
	case 3:
	{
		TextAssetParser::NameChunks chunks;
		TextAssetParser::parseNameChunks("NAMECHNK.DAT", bytes, &chunks);
		break;
	}
	case 4:
	{
		std::vector<CharacterQuestion> questions;
		TextAssetParser::parseQuestionTxt(text, &questions);
		break;
	}
	case 5:
	{
		TextAssetParser::SpellMakerDescriptions descriptions;
		TextAssetParser::parseSpellMakerDescriptions("SPELLMKR.TXT", text, &descriptions);
		break;
	}
	default:
	{
		// Every entry that the lists hold can be looked up.
		DovraTemplateDat templateDat;
		templateDat.initFromText(text);
		if (!templateDat.getEntryLists().empty())
		{
			for (const DovraTemplateDatEntry &entry : templateDat.getEntryLists().front())
			{
				static_cast<void>(templateDat.getEntry(entry.key));
			}
		}
		break;
	}
	}

	return 0;
}
