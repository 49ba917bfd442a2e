#include <vector>

#include "UiScreenTable.h"

#include "Interface/AutomapUiState.h"
#include "Interface/CharacterEquipmentUiState.h"
#include "Interface/CharacterUiState.h"
#include "Interface/ChooseAttributesUiState.h"
#include "Interface/ChooseClassCreationUiState.h"
#include "Interface/ChooseClassUiState.h"
#include "Interface/ChooseGenderUiState.h"
#include "Interface/ChooseNameUiState.h"
#include "Interface/ChooseRaceUiState.h"
#include "Interface/CinematicUiState.h"
#include "Interface/GameWorldUiState.h"
#include "Interface/ImageSequenceUiState.h"
#include "Interface/ImageUiState.h"
#include "Interface/LevelUpUiState.h"
#include "Interface/LoadSaveUiState.h"
#include "Interface/LogbookUiState.h"
#include "Interface/MainMenuUiState.h"
#include "Interface/MainQuestSplashUiState.h"
#include "Interface/OptionsUiState.h"
#include "Interface/PauseMenuUiState.h"
#include "Interface/ProvinceMapUiState.h"
#include "Interface/TextCinematicUiState.h"
#include "Interface/WorldMapUiState.h"

Span<const UiScreenRegistration> UiScreenTable::getRegistrations()
{
	// One row per screen, sorted by context name; each screen adds its own row when it is built.
	static const std::vector<UiScreenRegistration> registrations = {
		{ AutomapUI::ContextName, AutomapUI::create, AutomapUI::destroy, AutomapUI::update },
		{ CharacterUI::ContextName, CharacterUI::create, CharacterUI::destroy, CharacterUI::update },
		{ CharacterEquipmentUI::ContextName, CharacterEquipmentUI::create, CharacterEquipmentUI::destroy, CharacterEquipmentUI::update },
		{ ChooseAttributesUI::ContextName, ChooseAttributesUI::create, ChooseAttributesUI::destroy, ChooseAttributesUI::update },
		{ ChooseClassUI::ContextName, ChooseClassUI::create, ChooseClassUI::destroy, ChooseClassUI::update },
		{ ChooseClassCreationUI::ContextName, ChooseClassCreationUI::create, ChooseClassCreationUI::destroy,
		  ChooseClassCreationUI::update },
		{ ChooseGenderUI::ContextName, ChooseGenderUI::create, ChooseGenderUI::destroy, ChooseGenderUI::update },
		{ ChooseNameUI::ContextName, ChooseNameUI::create, ChooseNameUI::destroy, ChooseNameUI::update },
		{ ChooseRaceUI::ContextName, ChooseRaceUI::create, ChooseRaceUI::destroy, ChooseRaceUI::update },
		{ CinematicUI::ContextName, CinematicUI::create, CinematicUI::destroy, CinematicUI::update },
		{ GameWorldUI::ContextName, GameWorldUI::create, GameWorldUI::destroy, GameWorldUI::update },
		{ ImageUI::ContextName, ImageUI::create, ImageUI::destroy, ImageUI::update },
		{ ImageSequenceUI::ContextName, ImageSequenceUI::create, ImageSequenceUI::destroy, ImageSequenceUI::update },
		{ LevelUpUI::ContextName, LevelUpUI::create, LevelUpUI::destroy, LevelUpUI::update },
		{ LoadSaveUI::ContextName, LoadSaveUI::create, LoadSaveUI::destroy, LoadSaveUI::update },
		{ LogbookUI::ContextName, LogbookUI::create, LogbookUI::destroy, LogbookUI::update },
		{ MainMenuUI::ContextName, MainMenuUI::create, MainMenuUI::destroy, MainMenuUI::update },
		{ MainQuestSplashUI::ContextName, MainQuestSplashUI::create, MainQuestSplashUI::destroy, MainQuestSplashUI::update },
		{ OptionsUI::ContextName, OptionsUI::create, OptionsUI::destroy, OptionsUI::update },
		{ PauseMenuUI::ContextName, PauseMenuUI::create, PauseMenuUI::destroy, PauseMenuUI::update },
		{ ProvinceMapUI::ContextName, ProvinceMapUI::create, ProvinceMapUI::destroy, ProvinceMapUI::update },
		{ TextCinematicUI::ContextName, TextCinematicUI::create, TextCinematicUI::destroy, TextCinematicUI::update },
		{ WorldMapUI::ContextName, WorldMapUI::create, WorldMapUI::destroy, WorldMapUI::update }
	};

	return makeSpan(registrations);
}
