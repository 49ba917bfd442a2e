#include <algorithm>

#include "DialogueFunctions.h"
#include "DialogueManager.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/TextAssetLibrary.h"
#include "Game/Game.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	// Menu types of the where-is options, city list then wilderness list; the first three open a sub-list.
	constexpr std::array<DovraMenuType, DialogueManager::WHERE_IS_ENTRY_COUNT> CityWhereIsMenuTypes = {
		DovraMenuType::Tavern,    DovraMenuType::Temple, DovraMenuType::Equipment, DovraMenuType::MagesGuild, DovraMenuType::Palace,
		DovraMenuType::CityGates, DovraMenuType::Tavern, DovraMenuType::Temple,    DovraMenuType::Equipment
	};
	constexpr std::array<DovraMenuType, DialogueManager::WHERE_IS_ENTRY_COUNT> WildWhereIsMenuTypes = {
		DovraMenuType::Tavern, DovraMenuType::Temple, DovraMenuType::Equipment, DovraMenuType::MagesGuild, DovraMenuType::Palace,
		DovraMenuType::None,   DovraMenuType::Tavern, DovraMenuType::Temple,    DovraMenuType::Dungeon
	};
	constexpr int WhereIsSubListCount = 3;

	std::array<DialogueDirectionsEntry, DialogueManager::WHERE_IS_ENTRY_COUNT>
	makeWhereIsEntries(const std::array<std::string, DialogueManager::WHERE_IS_ENTRY_COUNT> &names,
	                   const std::array<DovraMenuType, DialogueManager::WHERE_IS_ENTRY_COUNT> &menuTypes)
	{
		std::array<DialogueDirectionsEntry, DialogueManager::WHERE_IS_ENTRY_COUNT> entries;
		for (int i = 0; i < DialogueManager::WHERE_IS_ENTRY_COUNT; i++)
		{
			entries[i] = DialogueDirectionsEntry { names[i], menuTypes[i], i < WhereIsSubListCount };
		}

		return entries;
	}

	// The first mapping whose code equals the text, or -1.
	int findDialogueMappingIndex(std::string_view candidate)
	{
		for (int i = 0; i < DialogueFunctions::MAPPING_COUNT; i++)
		{
			if (candidate == DialogueFunctions::FunctionMappings[i].code)
			{
				return i;
			}
		}

		return -1;
	}
} // namespace

DialogueManager::DialogueManager()
{
	this->entityInstID = -1;
	this->subjectGender = -1;
	this->game = nullptr;
}

void DialogueManager::init(Game &game)
{
	this->game = &game;
	const ExeDataServices &services = BinaryAssetLibrary::getInstance().getExeData().services;
	this->cityWhereIsEntries = makeWhereIsEntries(services.citizenWhereIsOptionsCity, CityWhereIsMenuTypes);
	this->wildWhereIsEntries = makeWhereIsEntries(services.citizenWhereIsOptionsWilderness, WildWhereIsMenuTypes);
}

const std::array<DialogueDirectionsEntry, DialogueManager::WHERE_IS_ENTRY_COUNT> &DialogueManager::getCityWhereIsEntries() const
{
	return this->cityWhereIsEntries;
}

const std::array<DialogueDirectionsEntry, DialogueManager::WHERE_IS_ENTRY_COUNT> &DialogueManager::getWildWhereIsEntries() const
{
	return this->wildWhereIsEntries;
}

void DialogueManager::resetConversation()
{
	this->entityInstID = -1;
	this->subjectGender = -1;
	this->directionName.reset();
}

std::string DialogueManager::getSubstitutedText(const char *text)
{
	DebugAssert(this->entityInstID >= 0);
	Game &game = this->getGame();
	return DialogueManager::substituteCodes(text, [&game](int mappingIndex)
	                                        { return DialogueFunctions::FunctionMappings[mappingIndex].function(game); });
}

std::string DialogueManager::substituteCodes(std::string_view text, const CodeEvaluator &evaluate)
{
	std::string result(text);
	int substitutionCount = 0;
	size_t position = result.find('%');
	while (position != std::string::npos)
	{
		const size_t maxLength = std::min<size_t>(DialogueFunctions::MAX_CODE_LENGTH, result.size() - position);
		size_t advance = 1;
		for (size_t length = maxLength; length >= 2; length--)
		{
			const int mappingIndex = findDialogueMappingIndex(std::string_view(result).substr(position, length));
			if (mappingIndex >= 0)
			{
				if (substitutionCount == MAX_SUBSTITUTIONS)
				{
					DebugLogErrorFormat("Stopped after %d dialogue code substitutions in \"%s\".", MAX_SUBSTITUTIONS,
					                    std::string(text).c_str());
					return String::distributeNewlines(result, LINE_LENGTH);
				}

				result.replace(position, length, evaluate(mappingIndex));
				substitutionCount++;
				advance = length;
				break;
			}
		}

		position += advance;
		position = (position < result.size()) ? result.find('%', position) : std::string::npos;
	}

	return String::distributeNewlines(result, LINE_LENGTH);
}

const std::string &DialogueManager::getRandomTemplateDatEntryValue(int key) const
{
	static const std::string emptyValue;
	const DovraTemplateDatEntry &entry = TextAssetLibrary::getInstance().getTemplateDat().getEntry(key);
	if (entry.values.empty())
	{
		DebugLogErrorFormat("TEMPLATE.DAT entry %d has no values.", key);
		return emptyValue;
	}

	const int index = this->getGame().random.next() % static_cast<int>(entry.values.size());
	return entry.values[index];
}

Double2 DialogueManager::getEntityPosition() const
{
	const EntityChunkManager &entityChunkManager = this->getGame().sceneManager.entityChunkManager;
	const EntityInstance &entity = entityChunkManager.getEntity(this->entityInstID);
	const Double3 &position = entityChunkManager.getPosition(entity.positionID);
	return Double2(position.x, position.z);
}

Game &DialogueManager::getGame() const
{
	DebugAssert(this->game != nullptr);
	return *this->game;
}
